#include "platform/curl_http.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

namespace tvx {

namespace {

#ifndef TRONIVEX_VERSION
#define TRONIVEX_VERSION "dev"
#endif

// curl_global_init is not thread-safe; it runs once, before the first worker starts.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body as it arrives, up to the limit.
struct BodySink {
  std::string* body;
  size_t limit;
  bool overflowed = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  if (n > sink->limit - sink->body->size()) {
    // Returning less than was given aborts the transfer (CURLE_WRITE_ERROR).
    sink->overflowed = true;
    return 0;
  }
  sink->body->append(data, n);
  return n;
}

// curl takes its times as long milliseconds (seconds for the low-speed window).
template <class Duration>
long CountOf(Duration d) {
  return d.count() < 0 ? 0L : static_cast<long>(d.count());
}

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpLimits& limits) : limits_(limits) {
    InitCurlOnce();
    worker_ = std::thread([this] { Run(); });
  }

  ~CurlHttpClient() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    stop_.store(true);
    wake_.notify_all();
    worker_.join();
  }

  void Get(const std::string& url, std::function<void(const HttpResponse&)> done) override {
    const uint64_t id = nextId_++;
    // Callbacks never leave this thread: the worker sees only the id and the address.
    callbacks_.emplace(id, std::move(done));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back({id, url});
    }
    wake_.notify_one();
  }

  void DeliverCompleted() override {
    std::deque<std::pair<uint64_t, HttpResponse>> finished;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished.swap(finished_);
    }
    for (auto& [id, response] : finished) {
      auto it = callbacks_.find(id);
      if (it == callbacks_.end()) continue;
      auto done = std::move(it->second);
      callbacks_.erase(it);
      // A callback may start new requests; they are delivered by a later call.
      if (done) done(response);
    }
  }

  bool Idle() const override { return callbacks_.empty(); }

 private:
  struct Request {
    uint64_t id;
    std::string url;
  };

  void Run() {
    CURL* curl = curl_easy_init();
    for (;;) {
      Request request;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
        if (stopping_) break;
        request = std::move(requests_.front());
        requests_.pop_front();
      }
      HttpResponse response = Perform(curl, request.url);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.emplace_back(request.id, std::move(response));
      }
    }
    if (curl != nullptr) curl_easy_cleanup(curl);
  }

  // Called by curl during a transfer (also while connecting); a non-zero return
  // aborts it, so destruction never waits for a slow server.
  static int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
  }

  HttpResponse Perform(CURL* curl, const std::string& url) {
    HttpResponse response;
    if (curl == nullptr) {
      response.networkError = true;
      response.error = "curl could not be initialised";
      return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_reset(curl);  // keeps the connection cache between requests
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CountOf(limits_.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, CountOf(limits_.totalTimeout));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, CountOf(limits_.lowSpeedTime));
    // A body the server announces as too long is refused before it is sent; one
    // of unknown length is cut off by AppendBody once it gets there.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tronivex/" TRONIVEX_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    BodySink sink{&response.body, limits_.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop_);

    const CURLcode code = curl_easy_perform(curl);
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED) {
      // The server answered; only what it sent is not taken.
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      response.status = status != 0 ? status : 200;
      response.tooLarge = true;
      response.error = "the response is longer than " + std::to_string(limits_.maxBodyBytes) + " bytes";
      std::string().swap(response.body);
      return response;
    }
    if (code != CURLE_OK) {
      response.networkError = true;
      response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
      response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
      std::string().swap(response.body);
      return response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Only HTTP has a status; a file that was read is as good as a 200.
    response.status = status != 0 ? status : 200;
    return response;
  }

  const HttpLimits limits_;

  // Main thread only.
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, std::function<void(const HttpResponse&)>> callbacks_;

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> requests_;
  std::deque<std::pair<uint64_t, HttpResponse>> finished_;
  bool stopping_ = false;

  std::atomic<bool> stop_{false};  // read by curl's progress callback
  std::thread worker_;             // last: starts after everything above exists
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient(const HttpLimits& limits) {
  return std::make_unique<CurlHttpClient>(limits);
}

}  // namespace tvx
