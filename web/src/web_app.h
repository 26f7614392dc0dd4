#pragma once
// The app in a browser tab: SDL2 on the page's canvas with a WebGL 2 context, Dear
// ImGui on top, and one frame per animation frame of the browser (the browser owns
// the loop, so there is no blocking frame loop as on the desktop). The front end's
// input mapping and renderers are the desktop ones.
#include <string>

#include "frontend/input_mapper.h"

namespace tvx {

class Runtime;

// Opens the canvas window and starts the frame loop; returns at once. False when
// no WebGL 2 context is to be had. `runtime` must live as long as the page.
bool StartWebApp(Runtime& runtime);

// The running app's runtime (null before StartWebApp), its view sizes and the
// frames drawn so far.
Runtime* RunningWebApp();
ViewSize WebAppView();
unsigned WebAppFrames();

}  // namespace tvx
