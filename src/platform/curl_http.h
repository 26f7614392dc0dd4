#pragma once
// The real HTTP client: libcurl on one worker thread. Requests run in order; their
// completions wait in a queue until DeliverCompleted runs them on the caller's thread.
// http, https (certificates checked) and file addresses; redirects are followed.
// A transfer that fails (refused connection, unknown host, TLS failure, missing
// file) is a network error; an HTTP error status is not. A successful file://
// read reports status 200. The limits apply to file:// reads as well: a body past
// limits.maxBodyBytes is cut off as soon as it gets there (tooLarge), a transfer
// past the time limits is a network error with timedOut.
#include <memory>

#include "platform/http.h"

namespace tvx {

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits = {});

}  // namespace tvx
