#pragma once
// The debug log: one plain line per write, no level, no time stamp.
// Sinks: stderr (when asked), a file in the data directory, an in-memory capture.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  void Write(std::string_view line);
  // Pushes buffered file output to disk; the runtime calls it at the end of every frame.
  void Flush();

  void SetEchoToStderr(bool on) { echo_ = on; }
  // Appends to `path`; returns false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void CloseFile();

  // In-memory capture, for tests and for tools that print the log.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<std::string>& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

 private:
  bool echo_ = false;
  bool capture_ = false;
  std::FILE* file_ = nullptr;
  bool dirty_ = false;
  std::vector<std::string> captured_;
};

}  // namespace tvx
