#pragma once
// The app's scenes as far as examples need them, on the test platform (files in
// a temp directory, log captured, real libcurl HTTP): scene 1 the main menu with
// its project library and the examples list, scene 2 the project workspace,
// scene 3 the example workspace. Plus a loopback HTTP server the test fills.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "workspace/workspace_scene.h"
#include "examples/examples_setup.h"
#include "examples/open_example.h"
#include "platform/curl_http.h"
#include "platform/debug_log.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "menu/project_library_setup.h"
#include "storage/storage_setup.h"

namespace tvx::testing {

inline constexpr double kFrame = 1.0 / 60;

// An HTTP server on 127.0.0.1 (a free port) that answers GETs from a table of
// path → (status, body) and records the paths asked for. `onRequest` runs on the
// server's thread before the answer. Streams (ServeStream) send their body in
// pieces without announcing its length, as a server that never ends or one that
// drips does.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::function<void(const std::string&)> hook;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req.path);
        hook = onRequest_;
      }
      if (hook) hook(req.path);
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto stream = streams_.find(req.path); stream != streams_.end()) {
        res.status = stream->second.status;
        auto sent = std::make_shared<size_t>(0);  // this answer's bytes so far
        // Not text: httplib would compress it, and the count below is of what goes in.
        res.set_chunked_content_provider("application/octet-stream",
                                         [this, spec = stream->second, sent](size_t, httplib::DataSink& sink) {
                                           return SendPiece(spec, *sent, sink);
                                         });
        return;
      }
      auto it = pages_.find(req.path);
      if (it == pages_.end()) {
        res.status = 404;
        res.set_content("<html><body>404 Not Found</body></html>", "text/html");
      } else {
        res.status = it->second.status;
        res.set_content(it->second.body, it->second.type);
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LoopbackServer() {
    stopping_ = true;  // streams end at their next piece
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // `type` text/... is sent compressed when the client asks for it; "application/
  // octet-stream" is sent as it is (compressing megabytes takes the server seconds).
  void Serve(const std::string& path, std::string body, int status = 200, std::string type = "text/plain") {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[path] = {status, std::move(body), std::move(type)};
  }
  // A body of `total` bytes of `fill`, `piece` bytes at a time with `pause`
  // before each piece after the first.
  void ServeStream(const std::string& path, size_t total, size_t piece, std::chrono::milliseconds pause,
                   char fill = 'x', int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_[path] = {total, piece, pause, fill, status};
  }
  // Bytes all streams have handed to the connection so far.
  size_t streamed() const { return streamed_.load(); }
  void OnRequest(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onRequest_ = std::move(hook);
  }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  struct Page {
    int status;
    std::string body;
    std::string type;
  };
  struct Stream {
    size_t total;
    size_t piece;
    std::chrono::milliseconds pause;
    char fill;
    int status;
  };
  // One piece of a stream; false ends the answer (the client has gone, or the
  // server stops).
  bool SendPiece(const Stream& spec, size_t& sent, httplib::DataSink& sink) {
    if (sent > 0 && spec.pause.count() > 0) std::this_thread::sleep_for(spec.pause);
    if (stopping_) return false;
    const std::string piece(std::min(spec.piece, spec.total - sent), spec.fill);
    if (!sink.write(piece.data(), piece.size())) return false;
    sent += piece.size();
    streamed_ += piece.size();
    if (sent == spec.total) sink.done();
    return true;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> streamed_{0};
  mutable std::mutex mutex_;
  std::map<std::string, Stream> streams_;
  std::map<std::string, Page> pages_;
  std::vector<std::string> requests_;
  std::function<void(const std::string&)> onRequest_;
};

// A port on 127.0.0.1 that nothing listens on: bound, then let go.
inline int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// The test platform, with the real HTTP client under `limits`.
inline std::unique_ptr<PlatformServices> TestPlatformWith(const std::string& dir, const HttpLimits& limits) {
  auto services = MakeTestPlatform(dir);
  services->http = MakeCurlHttpClient(limits);
  return services;
}

class ExamplesApp {
 public:
  static constexpr int kMenu = 1, kWorkspace = 2, kExampleWorkspace = 3;

  explicit ExamplesApp(const HttpLimits& limits = {}) : services(TestPlatformWith(dir.path(), limits)) {
    rt.RegisterScene("Splash", [](Scene&) {});
    rt.RegisterScene("MainMenu", [this](Scene& s) {
      AddMainMenu(s);
      AddExamplesList(s, examplesUrl);
    });
    rt.RegisterScene("Workspace", [this](Scene& s) {
      BuildWorkspaceBase(s, templates);
      AddProjectStorage(s, templates);
    });
    rt.RegisterScene("ExampleWorkspace", [this](Scene& s) {
      BuildWorkspaceBase(s, templates);
      if (withTopBarLabel) {  // as the app's top bar has it
        Object* canvas = s.CreateObject("WorkspaceCanvas");
        canvas->Add<UiCanvas>();
        s.CreateObject("ProjectName", canvas)->Add<UiText>();
      }
      AddExampleWorkspace(s, templates, examplesUrl);
    });
  }

  Scene& scene() { return rt.scene(); }
  Object* Find(const std::string& name) { return rt.scene().Find(name); }
  PreferenceStore& prefs() { return *services->prefs; }
  const std::vector<std::string>& Log() const { return services->log->Captured(); }
  int LogCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Log()) n += l == line ? 1 : 0;
    return n;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Steps frames until `done` holds (or 10 s of real time pass, for requests in
  // flight); returns whether it held.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      rt.Step(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  // Steps until every request has been delivered, then one frame more.
  bool SettleHttp() {
    const bool idle = StepUntil([this] { return services->http->Idle(); });
    Frames(1);
    return idle;
  }

  // Opens `address` in the example workspace, as an examples list entry does.
  OpenExample* OpenExampleAt(const std::string& address) {
    prefs().SetString("ProjectUrl", address);
    rt.LoadSceneNow(kExampleWorkspace);
    return Find("OpenExample")->Get<OpenExample>();
  }

  // A touch down and up at the centre of the UI object's screen rectangle.
  void Tap(Object* o) {
    ASSERT_NE(o, nullptr);
    const Rect r = ScreenRectOf(o, rt);
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    rt.PushTouchDown(0, centre);
    rt.PushTouchUp(0, centre);
    rt.Step(kFrame);
  }

  std::string examplesUrl;        // the address the menu's list fetches
  bool withTopBarLabel = false;   // the example workspace has a "ProjectName" label of its own
  TempDir dir;
  std::unique_ptr<PlatformServices> services;
  ComponentTemplates templates = MakeComponentTemplates();
  Runtime rt{services->view()};
};

}  // namespace tvx::testing
