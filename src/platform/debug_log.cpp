#include "platform/debug_log.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace tvx {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One write is one line: line breaks inside the text become spaces, so a reader of
// the file or the capture can rely on "one entry, one line". A line over `cap` keeps
// its first part and says how long it was.
std::string OneLine(std::string_view text, size_t cap) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string line;
  if (text.size() <= cap) {
    line.assign(text);
  } else {
    const std::string marker = " \u2026 [cut: " + std::to_string(text.size()) + " bytes in all]";
    size_t keep = cap > marker.size() ? cap - marker.size() : 0;
    // Not in the middle of a UTF-8 character (at most three bytes back).
    for (int i = 0; i < 3 && keep > 0 && IsUtf8Continuation(text[keep]); ++i) --keep;
    line.reserve(keep + marker.size());
    line.assign(text.substr(0, keep));
    line += marker;
  }
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

DebugLog::~DebugLog() { CloseFile(); }

void DebugLog::SetLimits(const DebugLogLimits& limits) {
  limits_ = limits;
  limits_.lineBytes = std::max<size_t>(limits_.lineBytes, 64);  // room for the cut marker
}

void DebugLog::Write(std::string_view text) {
  if (!echo_ && file_ == nullptr && !capture_) return;
  // Most lines are short and have no line break: written without a copy.
  std::string copy;
  std::string_view line = text;
  if (line.size() > limits_.lineBytes || line.find_first_of("\r\n") != std::string_view::npos) {
    copy = OneLine(text, limits_.lineBytes);
    line = copy;
  }
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) WriteToFile(line);
  if (capture_) Capture(line);
}

void DebugLog::WriteToFile(std::string_view line) {
  const size_t bytes = line.size() + 1;
  if (rotates_ && fileBytes_ > 0 && fileBytes_ + bytes > limits_.fileBytes) Rotate();
  if (file_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  fileBytes_ += bytes;
  dirty_ = true;
}

void DebugLog::Capture(std::string_view line) {
  captured_.emplace_back(line);
  capturedBytes_ += line.size() + 1;
  if (capturedBytes_ <= limits_.captureBytes) return;
  // Down to half in one erase, so dropping costs little per line; the newest line stays.
  size_t drop = 0;
  while (drop + 1 < captured_.size() && capturedBytes_ > limits_.captureBytes / 2) {
    capturedBytes_ -= captured_[drop].size() + 1;
    ++drop;
  }
  captured_.erase(captured_.begin(), captured_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void DebugLog::ClearCaptured() {
  captured_.clear();
  capturedBytes_ = 0;
}

void DebugLog::Flush() {
  // Once per frame rather than per line: one frame may log many lines.
  if (file_ != nullptr && dirty_) std::fflush(file_);
  dirty_ = false;
}

bool DebugLog::OpenFile(const std::string& path) {
  CloseFile();
  path_ = path;
  Reopen("ae");
  if (rotates_ && fileBytes_ > limits_.fileBytes) Rotate();  // left over from earlier runs
  return file_ != nullptr;
}

void DebugLog::Rotate() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  const bool moved = std::rename(path_.c_str(), (path_ + ".1").c_str()) == 0;
  Reopen(moved ? "ae" : "we");
}

void DebugLog::Reopen(const char* mode) {
  // "e": close on exec, so programs we start (the browser opener) do not inherit it.
  file_ = std::fopen(path_.c_str(), mode);
  rotates_ = false;
  fileBytes_ = 0;
  dirty_ = false;
  struct stat st {};
  if (file_ != nullptr && ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) {
    rotates_ = true;
    fileBytes_ = static_cast<size_t>(st.st_size);
  }
}

void DebugLog::CloseFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  rotates_ = false;
  fileBytes_ = 0;
  dirty_ = false;
}

}  // namespace tvx
