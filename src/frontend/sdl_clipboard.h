#pragma once
// The window system's clipboard through SDL: what is copied outlives the app.
#include <string>

#include "platform/clipboard.h"

namespace tvx {

class SdlClipboard : public Clipboard {
 public:
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

}  // namespace tvx
