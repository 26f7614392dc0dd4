/*
 * Copies SDL's clipboard text into a string before freeing SDL's buffer; a null result becomes
 * empty text.
 */
#include "frontend/sdl_clipboard.h"

#include <SDL.h>

namespace tvx {

std::string SdlClipboard::Text() const {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

void SdlClipboard::SetText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

}  // namespace tvx
