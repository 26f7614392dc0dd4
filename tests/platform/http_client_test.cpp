// The libcurl HTTP client against a loopback server run by the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/curl_http.h"
#include "platform/temp_dir.h"

namespace tvx {
namespace {

using testing::TempDir;

// A port on 127.0.0.1 that nothing listens on: bound, then let go.
int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel to pick a free port, which getsockname then reads back into addr.
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Starts a fresh server for each test on its own thread. Handlers run on the server's threads
// while the test body runs on another, so the state they share is either atomic or guarded by
// slowMutex_.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello body", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(BigBody(), "application/octet-stream");
    });
    // The client also accepts file addresses given to it directly, so this route checks that a
    // server cannot steer it to one through a redirect.
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kSmallLimit, 'e'), "text/plain");
    });
    // Without a length, until the client goes (or 64 MiB, which no test reaches).
    server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream",
          [this](size_t, httplib::DataSink& sink) {
            const std::string piece(16 * 1024, 'z');
            // Returning false ends the response. The 64 MiB ceiling equals 4096 pieces of 16 KiB,
            // and stopping_ lets TearDown end a transfer that is still running.
            if (stopping_ || endlessSent_ >= (size_t{64} << 20) || !sink.write(piece.data(), piece.size())) return false;
            endlessSent_ += piece.size();
            return true;
          },
          [this](bool) { endlessEnded_ = true; });
    });
    // One byte every 50 ms, for 20 s.
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      // The provider is called again for each byte after this handler has returned, so the count
      // lives on the heap, shared by the copies of the lambda.
      auto sent = std::make_shared<int>(0);
      res.set_chunked_content_provider("text/plain", [this, sent](size_t, httplib::DataSink& sink) {
        // The first byte goes out at once and each later one waits, so data keeps moving but 400
        // bytes need about 20 s.
        if (*sent > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (stopping_ || !sink.write("d", 1)) return false;
        if (++*sent == 400) sink.done();
        return true;
      });
    });
    // Ten bytes, then nothing for 20 s.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
        // offset is the number of body bytes already sent: 0 on the first call, 10 on the second,
        // which goes on to the silent wait below.
        if (offset == 0) return sink.write("0123456789", 10);
        // Sleeping in 50 ms steps rather than once for 20 s lets stopping_ end the wait within
        // about one step, so TearDown is not held up.
        for (int i = 0; i < 400 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sink.done();
        return true;
      });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // The wait below gives up the mutex while it blocks, which lets a test read slowArrived_ and
      // ReleaseSlow set its flag in the meantime.
      std::unique_lock<std::mutex> lock(slowMutex_);
      slowArrived_ = true;
      slowCv_.notify_all();
      slowCv_.wait(lock, [this] { return slowReleased_; });
      res.set_content("late", "text/plain");
    });
    // Binding here, before the thread starts, means port_ is known to Url() and is never written
    // while another thread runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the accept loop runs.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(server_.is_running());
  }

  // The order matters: handlers still looping or waiting must be let go first, because the
  // listening thread does not finish until its workers do, and join would otherwise block on a
  // /slow request.
  void TearDown() override {
    stopping_ = true;
    ReleaseSlow();
    server_.stop();
    // The thread was never started if binding failed in SetUp, since TearDown still runs after a
    // fatal failure there.
    if (thread_.joinable()) thread_.join();
  }

  // Counting numbers ("0,1,2,...") rather than one repeated character make a lost, doubled or
  // reordered chunk change the content. The result is just over 3 MiB, 48 times kSmallLimit.
  static std::string BigBody() {
    std::string body;
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i) body += std::to_string(i) + ",";
    return body;
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Runs the frame loop's delivery step until the request has completed (up to 10 s).
  static std::optional<HttpResponse> Fetch(HttpClient& http, const std::string& url) {
    std::optional<HttpResponse> got;
    http.Get(url, [&](const HttpResponse& r) { got = r; });
    // An empty result means that no completion came in time, which callers tell apart from a
    // completed request that reports a network error.
    for (int i = 0; i < 10000 && !got; ++i) {
      http.DeliverCompleted();
      if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
  }

  void ReleaseSlow() {
    // Setting the flag under the mutex keeps the wake-up from falling between a waiter's check of
    // the flag and its going to sleep.
    std::lock_guard<std::mutex> lock(slowMutex_);
    slowReleased_ = true;
    slowCv_.notify_all();
  }

  // Shared by the /exact route and the client's limit in the size test, so that body sits exactly
  // on the boundary.
  static constexpr size_t kSmallLimit = 64 * 1024;

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> endlessSent_{0};
  std::atomic<bool> endlessEnded_{false};
  std::mutex slowMutex_;
  std::condition_variable slowCv_;
  bool slowArrived_ = false;
  bool slowReleased_ = false;
};

TEST_F(HttpClientTest, ResponsesMatchWhatTheTransportAndServerSaid) {
  TempDir dir;
  const std::string file = dir / "index.txt";
  std::ofstream(file) << "from a file\n";
  struct Case {
    const char* name;
    std::string url;
    bool networkError;
    long status;
    std::string body;
  };
  // An HTTP error such as 404 counts as a successful exchange; a network error has status 0, no
  // body and an error text. A file that can be read reports 200. In the file rows "/" binds
  // tighter than "+", so the directory and name are joined before the scheme goes in front.
  const Case cases[] = {
      {"200 with a body", Url("/hello"), false, 200, "hello body"},
      {"404 keeps its body", Url("/missing"), false, 404, "no such page"},
      {"redirect is followed", Url("/moved"), false, 200, "hello body"},
      {"a redirect to a file is not", Url("/to-file"), true, 0, ""},
      {"large body arrives whole", Url("/big"), false, 200, BigBody()},
      {"refused port", "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", true, 0, ""},
      {"file address", "file://" + file, false, 200, "from a file\n"},
      {"missing file", "file://" + dir / "absent.txt", true, 0, ""},
      {"unsupported scheme", "gopher://127.0.0.1/", true, 0, ""},
  };
  // One client serves every row, so a failed request must also leave it fit for the next one.
  auto http = MakeCurlHttpClient();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Fetch(*http, c.url);
    ASSERT_TRUE(r.has_value()) << "no completion";
    EXPECT_EQ(r->networkError, c.networkError) << r->error;
    EXPECT_EQ(r->status, c.status);
    // Compared inside EXPECT_TRUE so that a mismatch prints the size and not megabytes of body.
    EXPECT_TRUE(r->body == c.body) << "body of " << r->body.size() << " bytes";
    EXPECT_EQ(r->error.empty(), !c.networkError);
  }
  EXPECT_TRUE(http->Idle());
}

TEST_F(HttpClientTest, ABodyPastTheLimitIsCutOffThereAndComesBackEmptyAsTooLarge) {
  TempDir dir;
  const std::string file = dir / "long.txt";
  std::ofstream(file) << std::string(kSmallLimit + 1, 'f');
  HttpLimits limits;
  limits.maxBodyBytes = kSmallLimit;
  auto http = MakeCurlHttpClient(limits);
  struct Case {
    const char* name;
    std::string url;
    bool tooLarge;
    long status;
    std::string body;
  };
  // The limit is inclusive: 65536 bytes pass and 65537 do not. An oversized body is no network
  // error, so the status stays 200 while the body is dropped and the error text is set. /endless
  // and /dev/zero give no usable length in advance, so the client has to count bytes as they
  // arrive.
  const Case cases[] = {
      {"announced length over the limit", Url("/big"), true, 200, ""},
      {"no length, never ending", Url("/endless"), true, 200, ""},
      {"a file over the limit", "file://" + file, true, 200, ""},
      {"a file that never ends", "file:///dev/zero", true, 200, ""},
      {"exactly the limit", Url("/exact"), false, 200, std::string(kSmallLimit, 'e')},
      {"an error page under the limit", Url("/missing"), false, 404, "no such page"},
      {"the next request after a cut-off one", Url("/hello"), false, 200, "hello body"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Fetch(*http, c.url);
    ASSERT_TRUE(r.has_value()) << "no completion";
    EXPECT_FALSE(r->networkError) << r->error;
    EXPECT_FALSE(r->timedOut);
    EXPECT_EQ(r->tooLarge, c.tooLarge);
    EXPECT_EQ(r->status, c.status);
    EXPECT_TRUE(r->body == c.body) << "body of " << r->body.size() << " bytes";
    EXPECT_EQ(r->error.empty(), !c.tooLarge) << r->error;
  }
  // The endless answer stopped when the client hung up, not at the server's end.
  for (int i = 0; i < 500 && !endlessEnded_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(endlessEnded_);
  // The counter includes bytes sitting in socket buffers that the client never read, hence a bound
  // far above the 64 KiB limit yet well below the route's own 64 MiB ceiling.
  EXPECT_LT(endlessSent_.load(), size_t{16} << 20);
}

TEST_F(HttpClientTest, ADrippingOrStalledTransferEndsAsATimedOutNetworkError) {
  HttpLimits total;  // a drip moves, so only the total time stops it
  total.totalTimeout = std::chrono::milliseconds(400);
  HttpLimits lowSpeed;  // a stall is caught by the low-speed window long before
  lowSpeed.lowSpeedTime = std::chrono::seconds(1);
  // Separate clients, each with one limit changed from the defaults, so a time-out can be put down
  // to that limit.
  auto byTotal = MakeCurlHttpClient(total);
  auto byLowSpeed = MakeCurlHttpClient(lowSpeed);
  struct Case {
    const char* name;
    HttpClient& http;
    std::string url;
    bool networkError;
    bool timedOut;
    std::string body;
  };
  const Case cases[] = {
      {"a drip past the total time", *byTotal, Url("/drip"), true, true, ""},
      {"a stall past the low-speed window", *byLowSpeed, Url("/stall"), true, true, ""},
      {"a quick answer is untouched", *byTotal, Url("/hello"), false, false, "hello body"},
      {"a refused port is no time-out", *byTotal, "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/", true,
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Fetch(c.http, c.url);
    ASSERT_TRUE(r.has_value()) << "no completion";
    EXPECT_EQ(r->networkError, c.networkError) << r->error;
    EXPECT_EQ(r->timedOut, c.timedOut) << r->error;
    EXPECT_FALSE(r->tooLarge);
    EXPECT_EQ(r->body, c.body);
    // Both time-outs strike after part of the body was sent, yet the status is 0 and the partial
    // body, such as the ten bytes of /stall, is not handed over.
    EXPECT_EQ(r->status, c.networkError ? 0 : 200);
  }
}

TEST_F(HttpClientTest, CompletionsRunInOrderOnlyInsideDeliverCompletedOnTheCallingThread) {
  auto http = MakeCurlHttpClient();
  EXPECT_TRUE(http->Idle());
  struct Call {
    std::string body;
    bool inDelivery;
    std::thread::id thread;
  };
  std::vector<Call> calls;
  // Raised just around DeliverCompleted, so a callback run from inside Get or from another thread
  // between deliveries would be recorded with false.
  bool delivering = false;
  const auto record = [&](const HttpResponse& r) {
    calls.push_back({r.body, delivering, std::this_thread::get_id()});
  };
  http->Get(Url("/hello"), record);
  http->Get(Url("/missing"), record);
  http->Get(Url("/hello"), [&](const HttpResponse& r) {
    record(r);
    http->Get(Url("/missing"), record);  // a callback may start another request
  });
  // Holds however quickly the server answers, because a request counts as outstanding until its
  // completion has been delivered.
  EXPECT_FALSE(http->Idle());
  for (int i = 0; i < 10000 && calls.size() < 4; ++i) {
    delivering = true;
    http->DeliverCompleted();
    delivering = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Fatal on a mismatch, since the loop below indexes expected, which has four entries, by
  // position in calls.
  ASSERT_EQ(calls.size(), 4u);
  const char* expected[] = {"hello body", "no such page", "hello body", "no such page"};
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].body, expected[i]);
    EXPECT_TRUE(calls[i].inDelivery);
    EXPECT_EQ(calls[i].thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(http->Idle());
}

TEST_F(HttpClientTest, DestroyingWithARequestInFlightNeitherHangsNorCallsBack) {
  bool called = false;
  {
    auto http = MakeCurlHttpClient();
    // This handler blocks until TearDown releases it, so the request cannot finish while the
    // client exists.
    http->Get(Url("/slow"), [&](const HttpResponse&) { called = true; });
    http->Get(Url("/hello"), [&](const HttpResponse&) { called = true; });  // still queued
    // Waiting for the handler makes sure the request has really reached the server before the
    // client goes. The lock is declared after http and so is released first; the client is then
    // destroyed with the answer still outstanding.
    std::unique_lock<std::mutex> lock(slowMutex_);
    ASSERT_TRUE(slowCv_.wait_for(lock, std::chrono::seconds(10), [this] { return slowArrived_; }));
  }
  // Nothing here calls DeliverCompleted, so a callback could come only from the destructor or a
  // background thread.
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tvx
