#include "platform/debug_log.h"

#include <string>

namespace tvx {

namespace {

// One write is one line: line breaks inside the text become spaces, so a reader of
// the file or the capture can rely on "one entry, one line".
std::string OneLine(std::string_view text) {
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

}  // namespace

DebugLog::~DebugLog() { CloseFile(); }

void DebugLog::Write(std::string_view text) {
  if (!echo_ && file_ == nullptr && !capture_) return;
  // Most lines have no line break: write them without a copy.
  std::string copy;
  std::string_view line = text;
  if (line.find_first_of("\r\n") != std::string_view::npos) {
    copy = OneLine(text);
    line = copy;
  }
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    dirty_ = true;
  }
  if (capture_) captured_.emplace_back(line);
}

void DebugLog::Flush() {
  // Once per frame rather than per line: a circuit of decoders logs every frame.
  if (file_ != nullptr && dirty_) std::fflush(file_);
  dirty_ = false;
}

bool DebugLog::OpenFile(const std::string& path) {
  CloseFile();
  // "e": close on exec, so programs we start (the browser opener) do not inherit it.
  file_ = std::fopen(path.c_str(), "ae");
  return file_ != nullptr;
}

void DebugLog::CloseFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

}  // namespace tvx
