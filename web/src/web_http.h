#pragma once
// HTTP GET through the browser (emscripten_fetch). Completions arrive from the
// browser's event loop between frames and wait in a queue until DeliverCompleted.
// An answer with any status is a response (a 404 carries its body); a request that
// got no answer (no network, refused, blocked) is a network error, and so is one
// that takes longer than limits.totalTimeout (timedOut). A body longer than
// limits.maxBodyBytes is reported tooLarge and never copied out; the browser, not
// the app, decides when it stops receiving it (the time-out bounds that).
#include <memory>

#include "platform/http.h"

namespace tvx {

std::unique_ptr<HttpClient> MakeWebHttpClient(const HttpLimits& limits = {});

}  // namespace tvx
