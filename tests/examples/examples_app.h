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

#include "app/workspace_scene.h"
#include "examples/examples_setup.h"
#include "examples/open_example.h"
#include "platform/debug_log.h"
#include "platform/http.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/temp_dir.h"
#include "platform/ui.h"
#include "simulation/catalogue.h"
#include "storage/project_library_setup.h"
#include "storage/storage_setup.h"

namespace tvx::testing {

inline constexpr double kFrame = 1.0 / 60;

// An HTTP server on 127.0.0.1 (a free port) that answers GETs from a table of
// path → (status, body) and records the paths asked for. `onRequest` runs on the
// server's thread before the answer.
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
      auto it = pages_.find(req.path);
      if (it == pages_.end()) {
        res.status = 404;
        res.set_content("<html><body>404 Not Found</body></html>", "text/html");
      } else {
        res.status = it->second.first;
        res.set_content(it->second.second, "text/plain");
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~LoopbackServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool running() const { return port_ > 0 && server_.is_running(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void Serve(const std::string& path, std::string body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[path] = {status, std::move(body)};
  }
  void OnRequest(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onRequest_ = std::move(hook);
  }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  mutable std::mutex mutex_;
  std::map<std::string, std::pair<int, std::string>> pages_;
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

class ExamplesApp {
 public:
  static constexpr int kMenu = 1, kWorkspace = 2, kExampleWorkspace = 3;

  ExamplesApp() {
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
      AddExampleWorkspace(s, templates);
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
  std::unique_ptr<PlatformServices> services = MakeTestPlatform(dir.path());
  ComponentTemplates templates = MakeComponentTemplates();
  Runtime rt{services->view()};
};

}  // namespace tvx::testing
