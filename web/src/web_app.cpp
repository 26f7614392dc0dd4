#include "web_app.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "frontend/fonts.h"
#include "frontend/input_mapper.h"
#include "frontend/pointer_feedback.h"
#include "frontend/selection_overlay.h"
#include "frontend/timing_panel_view.h"
#include "frontend/ui_renderer.h"
#include "frontend/view_scale.h"
#include "frontend/world_renderer.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/ui.h"
#include "storage/save_project.h"
#include "list_swipe.h"
#include "web_history.h"
#include "web_platform.h"

namespace tvx {

namespace {

// A frame longer than this (a background tab, a stall) advances time by this much.
constexpr double kMaxFrameTime = 0.1;

struct WebApp {
  Runtime* rt = nullptr;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  Fonts fonts;
  WorldRenderer world{fonts};
  UiRenderer ui{fonts};
  InputMapper input;
  ListSwipe swipe;
  ViewScaleKeeper viewScale;
  std::vector<SDL_Event> events;
  double last = 0;
  bool keyboardShown = false;
  int shownScene = -1;
  unsigned frames = 0;
  std::string reopenPath;  // what kReopenPathKey holds

  void KeepReopenPath();

  ViewSize Sizes() const { return ViewSizeOf(window); }

  void Frame();
  void Render(const ViewSize& v);
  void SyncKeyboard();
};

std::unique_ptr<WebApp> g_app;

void WebApp::Render(const ViewSize& v) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels, like the runtime's screen.
  io.DisplaySize = ImVec2(static_cast<float>(v.drawableW), static_cast<float>(v.drawableH));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();

  const double time = rt->unscaledTime();
  world.Draw(ImGui::GetBackgroundDrawList(), *rt, time);
  DrawSelectionOverlay(ImGui::GetBackgroundDrawList(), *rt);
  DrawPointerFeedback(ImGui::GetBackgroundDrawList(), *rt, input, fonts);
  DrawTimingPanel(ImGui::GetBackgroundDrawList(), *rt);
  UiPointer pointer;
  pointer.pressed = input.pressedUi();
  ui.Draw(ImGui::GetForegroundDrawList(), *rt, pointer, time);

  ImGui::Render();
  glViewport(0, 0, v.drawableW, v.drawableH);
  const ImU32 clear = WorldRenderer::BackgroundColor(*rt);
  glClearColor(((clear >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f, ((clear >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
               ((clear >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// While a project is open its file is what a reload opens again; back in the
// menu, a reload starts there. Follows the saver, whose file changes when it
// saves a copy.
void WebApp::KeepReopenPath() {
  std::string path = reopenPath;
  if (rt->sceneIndex() == kWorkspaceScene) {
    const SaveProject* saver = WorkspaceSaver(rt->scene());
    if (saver != nullptr && !saver->loadFailed) path = saver->openedPath;
  } else if (rt->sceneIndex() == kMainMenuScene) {
    path.clear();
  }
  if (path == reopenPath) return;
  reopenPath = path;
  if (PreferenceStore* prefs = rt->platform().prefs) prefs->SetString(kReopenPathKey, reopenPath);
}

// The browser shows its on-screen keyboard only for a focused text element: the
// page keeps a hidden one that is focused while a text field of the app is.
void WebApp::SyncKeyboard() {
  const bool want = rt->focusedTextInput() != nullptr;
  if (want == keyboardShown) return;
  keyboardShown = want;
  EM_ASM({ if (typeof window.tronivexKeyboard === "function") window.tronivexKeyboard($0 !== 0); }, want ? 1 : 0);
}

void WebApp::Frame() {
  const ViewSize v = Sizes();
  events.clear();
  swipe.TakeDeferred(events);
  for (const SDL_Event& held : events) input.Handle(held, *rt, v);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    events.clear();
    swipe.Filter(e, *rt, v, events);
    for (const SDL_Event& now : events) input.Handle(now, *rt, v);
  }

  const double now = emscripten_get_now() / 1000.0;
  const double dt = std::clamp(now - last, 0.0, kMaxFrameTime);
  last = now;

  viewScale.Apply(*rt, v.drawableW, v.drawableH);
  // A CSS pixel is about a density-independent pixel; dense screens have more.
  rt->SetPixelsPerDp(v.PixelRatio());
  rt->Step(dt);
  SyncKeyboard();
  KeepReopenPath();
  SyncWebHistory(*rt);
  if (rt->sceneIndex() != shownScene) {
    // The page shows its own controls (project files) over some scenes.
    shownScene = rt->sceneIndex();
    EM_ASM({ if (typeof window.tronivexScene === "function") window.tronivexScene($0); }, shownScene);
  }
  if (rt->platform().system && rt->platform().system->QuitRequested()) {
    emscripten_cancel_main_loop();
    RequestWebDataSync();
    return;
  }
  Render(v);
  ++frames;
}

void FrameThunk() { g_app->Frame(); }

}  // namespace

Runtime* RunningWebApp() { return g_app ? g_app->rt : nullptr; }

ViewSize WebAppView() { return g_app ? g_app->Sizes() : ViewSize{}; }

unsigned WebAppFrames() { return g_app ? g_app->frames : 0; }

bool StartWebApp(Runtime& runtime) {
  g_app = std::make_unique<WebApp>();
  WebApp& s = *g_app;
  s.rt = &runtime;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // still filtered out: fingers come as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tronivex: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  // The canvas is sized by the page (the whole window); SDL follows its CSS size and
  // the device pixel ratio, so the drawable is in device pixels.
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const int w = std::max(1, static_cast<int>(cssW)), h = std::max(1, static_cast<int>(cssH));
  s.window = SDL_CreateWindow("Tronivex", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    std::fprintf(stderr, "tronivex: cannot open the canvas: %s\n", SDL_GetError());
    return false;
  }
  s.gl = SDL_GL_CreateContext(s.window);
  if (!s.gl) {
    std::fprintf(stderr, "tronivex: cannot create a WebGL 2 context: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.gl);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
  ImGui_ImplOpenGL3_Init("#version 300 es");
  s.fonts.Load();

  runtime.SetScreenSize(s.Sizes().drawableW, s.Sizes().drawableH);
  runtime.SetPixelsPerDp(s.Sizes().PixelRatio());
  // A page that ended with a project open opens it again.
  PreferenceStore* prefs = runtime.platform().prefs;
  FileSystem* files = runtime.platform().files;
  s.reopenPath = prefs != nullptr ? prefs->GetString(kReopenPathKey) : std::string();
  if (!s.reopenPath.empty() && files != nullptr && files->FileExists(s.reopenPath)) {
    prefs->SetString(kOpeningPathKey, s.reopenPath);
    runtime.LoadSceneNow(kWorkspaceScene);
  } else {
    runtime.LoadSceneNow(0);
  }
  s.last = emscripten_get_now() / 1000.0;
  emscripten_set_main_loop(&FrameThunk, 0, false);
  return true;
}

}  // namespace tvx
