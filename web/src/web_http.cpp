#include "web_http.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tvx {

namespace {

class WebHttpClient;

// One request in flight; owned by the client, found again through the fetch's
// user data.
struct PendingRequest {
  WebHttpClient* client = nullptr;
  std::function<void(const HttpResponse&)> done;
  size_t maxBodyBytes = 0;
  unsigned timeoutMs = 0;  // 0: none
  double startedMs = 0;    // emscripten_get_now() when sent
};

class WebHttpClient final : public HttpClient {
 public:
  explicit WebHttpClient(const HttpLimits& limits) : limits_(limits) {}

  ~WebHttpClient() override {
    // Requests still running must not reach a client that is gone.
    for (PendingRequest* p : inFlight_) p->client = nullptr;
  }

  void Get(const std::string& url, std::function<void(const HttpResponse&)> done) override {
    const long long timeoutMs = limits_.totalTimeout.count();
    auto* request = new PendingRequest{this, std::move(done), limits_.maxBodyBytes,
                                       timeoutMs > 0 ? static_cast<unsigned>(timeoutMs) : 0u, emscripten_get_now()};
    inFlight_.push_back(request);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = request->timeoutMs;
    attr.userData = request;
    attr.onsuccess = &WebHttpClient::Finished;
    attr.onerror = &WebHttpClient::Finished;
    emscripten_fetch(&attr, url.c_str());
  }

  void DeliverCompleted() override {
    // Callbacks may start new requests; those land at the back of the queue and
    // wait for the next frame like any other.
    std::deque<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> ready;
    ready.swap(completed_);
    for (auto& [done, response] : ready)
      if (done) done(response);
  }

  bool Idle() const override { return inFlight_.empty() && completed_.empty(); }

 private:
  static void Finished(emscripten_fetch_t* fetch) {
    auto* request = static_cast<PendingRequest*>(fetch->userData);
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
      response.networkError = true;
      // A fetch that timed out ends without an answer like any other; only the
      // time it took tells it apart.
      response.timedOut =
          request->timeoutMs > 0 && emscripten_get_now() - request->startedMs >= request->timeoutMs;
      response.error = fetch->statusText[0] ? fetch->statusText : "no answer from the server";
    } else if (fetch->numBytes > request->maxBodyBytes || fetch->totalBytes > request->maxBodyBytes) {
      response.tooLarge = true;
      response.error = "the response is longer than " + std::to_string(request->maxBodyBytes) + " bytes";
    } else if (fetch->data && fetch->numBytes > 0) {
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (WebHttpClient* client = request->client) {
      std::erase(client->inFlight_, request);
      client->completed_.emplace_back(std::move(request->done), std::move(response));
    }
    delete request;
  }

  const HttpLimits limits_;
  std::vector<PendingRequest*> inFlight_;
  std::deque<std::pair<std::function<void(const HttpResponse&)>, HttpResponse>> completed_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeWebHttpClient(const HttpLimits& limits) {
  return std::make_unique<WebHttpClient>(limits);
}

}  // namespace tvx
