#pragma once
// The desktop window: SDL2, an OpenGL 3 context with vsync, Dear ImGui on top,
// and the frame loop that feeds input to the runtime, steps it with the real
// frame time and draws its world and UI.
#include <memory>
#include <string>

struct SDL_Window;

namespace tvx {

class Runtime;

struct WindowOptions {
  std::string title = "Tronivex";
  int width = 0, height = 0;  // 0: a comfortable share of the display
  bool stats = false;         // frame-time overlay, and a line on stderr every few seconds
};

class AppWindow {
 public:
  AppWindow();
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // Creates the window and the drawing context; false (with a line on stderr) when
  // no display or OpenGL 3 is to be had.
  bool Open(const WindowOptions& options);
  // Gives the runtime the drawable size (before the first scene is built).
  void ApplyScreenSize(Runtime& runtime) const;
  // Runs frames until the app asks to quit or the window is closed.
  void Run(Runtime& runtime);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tvx
