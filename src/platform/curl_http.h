#pragma once
// The real HTTP client: libcurl on one worker thread. Requests run in order; their
// completions wait in a queue until DeliverCompleted runs them on the caller's thread.
// http, https (certificates checked) and file addresses; redirects are followed.
// A transfer that fails (refused connection, unknown host, TLS failure, missing
// file) is a network error; an HTTP error status is not. A successful file://
// read reports status 200.
#include <memory>

#include "platform/http.h"

namespace tvx {

std::unique_ptr<HttpClient> MakeCurlHttpClient();

}  // namespace tvx
