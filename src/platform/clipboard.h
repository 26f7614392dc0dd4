#pragma once
// The system clipboard as the app sees it: plain text in, plain text out. The
// desktop's is the window system's (it outlives the app); where there is none
// (tests, the runner) the process keeps one of its own.
#include <string>

namespace tvx {

struct Platform;

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// A clipboard held in memory.
class MemoryClipboard : public Clipboard {
 public:
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

// The platform's clipboard, or the process's own when it has none.
Clipboard& ClipboardOf(const Platform& platform);

}  // namespace tvx
