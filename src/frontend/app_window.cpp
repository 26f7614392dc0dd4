/*
 * Owns the SDL window, its OpenGL context and the ImGui backends, and drives the runtime through
 * them. Open has to succeed before Run is called. Each pass of Run hands waiting events to the
 * input mapper, steps the runtime by the time passed, has Render turn world and UI into ImGui draw
 * lists, and sleeps for what is left of the frame. The view size is measured once at the start of
 * a pass, so input, layout and drawing in that pass agree on it.
 */
#include "frontend/app_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/app_setup.h"
#include "frontend/fonts.h"
#include "frontend/input_mapper.h"
#include "frontend/palette.h"
#include "frontend/pointer_feedback.h"
#include "frontend/ui_dump.h"
#include "frontend/ui_renderer.h"
#include "frontend/selection_overlay.h"
#include "frontend/timing_panel_view.h"
#include "frontend/view_scale.h"
#include "frontend/world_renderer.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/system_services.h"
#include "platform/ui.h"

namespace tvx {

namespace {
// A frame longer than this (a stall, a dragged window) advances time by this much.
constexpr double kMaxFrameTime = 0.1;
// Frames the workspace gets to save and leave when the window is closed.
constexpr int kFramesToLeave = 90;
}  // namespace

struct AppWindow::State {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool imgui = false;
  // Must stay declared before `world` and `ui`: members are constructed in this order, and both
  // renderers are constructed from it.
  Fonts fonts;
  WorldRenderer world{fonts};
  UiRenderer ui{fonts};
  InputMapper input;
  ViewScaleKeeper viewScale;
  UiDump dump;
  SDL_Cursor* arrow = nullptr;
  SDL_Cursor* hand = nullptr;
  SDL_Cursor* beam = nullptr;
  SDL_Cursor* current = nullptr;
  int refreshRate = 60;
  int lastTriangles = 0;
  double worldMs = 0, presentMs = 0;  // last frame: building the world's shapes, drawing and presenting

  ViewSize Sizes() const { return ViewSizeOf(window); }
  void SetCursor(SDL_Cursor* c) {
    // A cursor that could not be created is null and leaves the present one in place; asking for
    // the current one again costs no SDL call.
    if (c && c != current) {
      SDL_SetCursor(c);
      current = c;
    }
  }
  void Render(Runtime& rt, const ViewSize& v);
};

AppWindow::AppWindow() : state_(std::make_unique<State>()) {}

// Undoes Open from the last step back and copes with an Open that stopped halfway, since each
// handle is tested first. The ImGui backends go before the GL context, because the OpenGL backend
// still deletes its GL objects through it.
AppWindow::~AppWindow() {
  State& s = *state_;
  if (s.imgui) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  for (SDL_Cursor* c : {s.arrow, s.hand, s.beam})
    if (c) SDL_FreeCursor(c);
  if (s.gl) SDL_GL_DeleteContext(s.gl);
  if (s.window) SDL_DestroyWindow(s.window);
  SDL_Quit();
}

bool AppWindow::Open(const WindowOptions& options) {
  State& s = *state_;
  s.options = options;
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // still filtered out: fingers come as finger events
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // On Android the back button then arrives as a key event instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "tronivex: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth comes from the order of the draw lists alone, so neither a depth nor a stencil buffer is
  // requested, and Render clears only colour.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  int w = options.width, h = options.height;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
    if (mode.refresh_rate > 0) s.refreshRate = mode.refresh_rate;
    // If either size is missing, both are replaced by four fifths of the display, within limits:
    // 1920 x 1080 gives 1536 x 864, while 3840 x 2160 would give 3072 x 1728 and is held to 1600 x
    // 1000.
    if (w <= 0 || h <= 0) {
      w = std::clamp(mode.w * 4 / 5, 800, 1600);
      h = std::clamp(mode.h * 4 / 5, 560, 1000);
    }
  }
  // Reached with no usable size only when the display mode could not be read.
  if (w <= 0 || h <= 0) w = 1280, h = 800;
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    std::fprintf(stderr, "tronivex: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(s.window, 640, 400);
  s.gl = SDL_GL_CreateContext(s.window);
  if (!s.gl) {
    std::fprintf(stderr, "tronivex: cannot create an OpenGL 3.3 context: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(s.window, s.gl);
  // Adaptive vsync where the driver has it, else plain vsync.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the app picks its own cursors
  ImGui_ImplSDL2_InitForOpenGL(s.window, s.gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Set once both backends are initialised; the destructor shuts them down only when this is true.
  s.imgui = true;
  s.fonts.Load();

  s.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  s.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  s.beam = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
  SDL_StartTextInput();
  return true;
}

void AppWindow::State::Render(Runtime& rt, const ViewSize& v) {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Everything is laid out in drawable pixels, like the runtime's screen.
  io.DisplaySize = ImVec2(static_cast<float>(v.drawableW), static_cast<float>(v.drawableH));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();

  const double time = rt.unscaledTime();
  // Within one list, later shapes cover earlier ones, so the calls below run from the bottom layer
  // to the top. The UI goes to the foreground list and so covers all of them.
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  const auto t0 = std::chrono::steady_clock::now();
  world.Draw(back, rt, time);
  DrawSelectionOverlay(back, rt);
  DrawTimingPanel(back, rt);
  worldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  DrawPointerFeedback(back, rt, input, fonts);

  UiPointer pointer;
  if (input.mouseInside()) {
    Object* hit = rt.HitTestUi(input.mouse());
    // Anything else that is hit counts as no hover and shows the arrow. A button that is not
    // interactable is still passed on as hovered, but without the hand cursor.
    if (hit && (hit->Get<UiButton>() || hit->Get<UiTextInput>())) pointer.hovered = hit;
    SetCursor(!hit                                                         ? arrow
              : hit->Get<UiTextInput>()                                    ? beam
              : hit->Get<UiButton>() && hit->Get<UiButton>()->interactable ? hand
                                                                           : arrow);
  }
  pointer.pressed = input.pressedUi();
  ui.Draw(ImGui::GetForegroundDrawList(), rt, pointer, time);

  if (options.stats) {
    char line[160];
    std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  sprites %zu  wires %zu", 1000.0 * io.DeltaTime, io.Framerate,
                  world.spritesDrawn(), world.linesDrawn());
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    ImVec2 size = fonts.Measure(line, 16);
    fg->AddRectFilled({8, 8}, {20 + size.x, 16 + size.y}, IM_COL32(0, 0, 0, 160), 6);
    fonts.Draw(fg, {14, 12}, IM_COL32(200, 255, 200, 255), line, 16);
  }

  ImGui::Render();
  // The totals exist only after ImGui::Render; three indices make one triangle.
  lastTriangles = ImGui::GetDrawData()->TotalIdxCount / 3;
  glViewport(0, 0, v.drawableW, v.drawableH);
  const ImU32 clear = WorldRenderer::BackgroundColor(rt);
  // Each channel is one byte of the packed colour, scaled to 0..1: 51 becomes 0.2.
  glClearColor(((clear >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f, ((clear >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
               ((clear >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const auto t1 = std::chrono::steady_clock::now();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // With vsync the swap may block until the display is ready, so presentMs can include waiting as
  // well as drawing.
  SDL_GL_SwapWindow(window);
  presentMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
}

void AppWindow::ApplyScreenSize(Runtime& rt) const {
  const ViewSize v = state_->Sizes();
  rt.SetScreenSize(v.drawableW, v.drawableH);
  rt.SetPixelsPerDp(v.PixelRatio());
}

void AppWindow::Run(Runtime& rt) {
  State& s = *state_;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto statsSince = last;
  int statsFrames = 0;
  double statsWorst = 0;
  // Rates below 30 Hz are paced as 30, so the period is at most 33.3 ms; at 60 Hz it is 16.7 ms.
  const double framePeriod = 1.0 / std::max(30, s.refreshRate);
  // Negative means no close was requested, and 0 ends the loop right after the next Step.
  int leaving = -1;  // frames left to save and leave after the window was closed

  for (;;) {
    const ViewSize v = s.Sizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        // A second close request while the countdown runs does not start it again.
        if (leaving < 0) {
          // Closing the window leaves a workspace the way the back key does, so
          // the project is saved before the app ends.
          if (rt.sceneIndex() == kWorkspaceScene) {
            rt.PushKeyDown(Key::Leave);
            leaving = kFramesToLeave;
          } else {
            leaving = 0;
          }
        }
        continue;
      }
      s.input.Handle(e, rt, v);
    }
    // Read after the events and before Step, so the comparison below notices a scene change made
    // by this Step.
    const int sceneBefore = rt.sceneIndex();

    const auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    dt = std::clamp(dt, 0.0, kMaxFrameTime);

    s.viewScale.Apply(rt, v.drawableW, v.drawableH);
    // A window point is about a density-independent pixel; HiDPI screens have more.
    rt.SetPixelsPerDp(v.PixelRatio());
    rt.Step(dt);
    s.input.SyncTextInput(rt);
    if (rt.platform().system && rt.platform().system->QuitRequested()) break;
    if (leaving == 0) break;
    // Leaving the workspace ends the countdown early; otherwise it runs out, so a workspace that
    // never leaves cannot keep the app open. Set to 90, it reaches 0 in the 90th pass, and the
    // loop ends in the 91st after its Step.
    if (leaving > 0) {
      --leaving;
      if (rt.sceneIndex() != sceneBefore && sceneBefore == kWorkspaceScene) leaving = 0;
    }

    const bool hidden = (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    // A minimised or hidden window skips only the drawing; the runtime has been stepped all the
    // same.
    if (!hidden) s.Render(rt, v);
    s.dump.AfterFrame(rt, v);

    // Without a blocking swap (no vsync, a hidden window) keep to the display rate.
    const double spent = std::chrono::duration<double>(Clock::now() - now).count();
    // Hidden, the loop runs at about 20 passes a second. Visible at 60 Hz, a pass that took 6 ms
    // sleeps about 10.7 ms, while one that blocked in the swap for the whole period does not
    // sleep.
    const double wait = (hidden ? 0.05 : framePeriod) - spent;
    if (wait > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(wait));

    if (s.options.stats) {
      ++statsFrames;
      // `dt` is clamped already, so the worst frame reported never exceeds 100 ms, however long
      // the stall was.
      statsWorst = std::max(statsWorst, dt);
      const double span = std::chrono::duration<double>(Clock::now() - statsSince).count();
      if (span >= 3) {
        std::fprintf(stderr,
                     "tronivex: %.1f fps, worst frame %.1f ms, %zu sprites, %zu wires, %d triangles, "
                     "world %.1f ms, present %.1f ms\n",
                     statsFrames / span, statsWorst * 1000, s.world.spritesDrawn(), s.world.linesDrawn(),
                     s.lastTriangles, s.worldMs, s.presentMs);
        // The three-second window starts afresh, so each line reports only the frames since the
        // line before.
        statsSince = Clock::now();
        statsFrames = 0;
        statsWorst = 0;
      }
    }
  }
}

}  // namespace tvx
