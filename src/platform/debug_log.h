#pragma once
// The debug log: one plain line per write, no level, no time stamp.
// Sinks: stderr (when asked), a file in the data directory, an in-memory capture.
// Every sink is bounded, however long the app runs and whatever it logs.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// A longer line is cut to its first part and " … [cut: N bytes in all]", within the
// cap. The largest line logged in normal use (a bundled project or index) is a few KB.
inline constexpr size_t kMaxLogLineBytes = size_t{64} << 10;
// Past this the file is kept as PATH.1 (replacing an older one) and a new one is
// begun, so the newest lines are always kept in about twice this much disk.
inline constexpr size_t kMaxLogFileBytes = size_t{4} << 20;
// Past this the capture drops its oldest lines, down to half of it.
inline constexpr size_t kMaxLogCaptureBytes = size_t{16} << 20;

struct DebugLogLimits {
  size_t lineBytes = kMaxLogLineBytes;  // at least 64
  size_t fileBytes = kMaxLogFileBytes;
  size_t captureBytes = kMaxLogCaptureBytes;  // line bytes plus one per line, as in the file
};

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  void Write(std::string_view line);
  // Pushes buffered file output to disk; the runtime calls it at the end of every frame.
  void Flush();

  // Small limits let a test cut, rotate and drop with a few KB.
  void SetLimits(const DebugLogLimits& limits);
  const DebugLogLimits& limits() const { return limits_; }

  void SetEchoToStderr(bool on) { echo_ = on; }
  // Appends to `path`, first moving it to PATH.1 when it is already over the file
  // limit; returns false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void CloseFile();

  // In-memory capture, for tests and for tools that print the log.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<std::string>& Captured() const { return captured_; }
  void ClearCaptured();

 private:
  void WriteToFile(std::string_view line);
  void Capture(std::string_view line);
  // Moves the file to PATH.1 and starts a new one; when the move is refused the
  // file starts over in place, so the disk stays bounded either way.
  void Rotate();
  void Reopen(const char* mode);

  DebugLogLimits limits_;
  bool echo_ = false;
  bool capture_ = false;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool rotates_ = false;  // a regular file; a device or pipe is never rotated
  size_t fileBytes_ = 0;  // what the file holds, counted as it is written
  bool dirty_ = false;
  std::vector<std::string> captured_;
  size_t capturedBytes_ = 0;
};

}  // namespace tvx
