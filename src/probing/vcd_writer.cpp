/*
 * Writes a dump as a header, the starting levels, then changes in time order: Open or Start,
 * Initial, Change as often as needed, Close. Signals are known by their index in the header's
 * names, and out_ points at the stream only between Start and Close.
 */
#include "probing/vcd_writer.h"

namespace tvx {

// Base 94, lowest digit first: 0 is "!", 93 is "~", 94 is "!" followed by a double quote.
std::string VcdWriter::Identifier(size_t i) {
  constexpr size_t kDigits = '~' - '!' + 1;
  std::string id;
  do {
    id += static_cast<char>('!' + i % kDigits);
    i /= kDigits;
  } while (i > 0);
  return id;
}

std::string VcdWriter::Name(const std::string& path) {
  std::string name = path;
  for (char& ch : name)
    if (ch == '/' || ch == ' ' || ch == '\t') ch = '_';
  return name;
}

bool VcdWriter::Open(const std::string& path, const std::string& scope, const std::vector<std::string>& names) {
  file_.open(path, std::ios::out | std::ios::trunc);
  if (!file_) return false;
  return Start(file_, scope, names);
}

bool VcdWriter::Start(std::ostream& out, const std::string& scope, const std::vector<std::string>& names) {
  out_ = &out;
  out << "$version tronivex-sim $end\n";
  out << "$timescale 1us $end\n";
  out << "$scope module " << scope << " $end\n";
  for (size_t i = 0; i < names.size(); ++i) out << "$var wire 1 " << Identifier(i) << ' ' << names[i] << " $end\n";
  out << "$upscope $end\n";
  out << "$enddefinitions $end\n";
  return static_cast<bool>(out);
}

void VcdWriter::Initial(const std::vector<char>& levels) {
  std::ostream& out = *out_;
  out << "#0\n$dumpvars\n";
  for (size_t i = 0; i < levels.size(); ++i) out << levels[i] << Identifier(i) << '\n';
  out << "$end\n";
  // So a change at time 0 writes no second "#0".
  lastTime_ = 0;
}

void VcdWriter::Change(uint64_t timeUs, size_t i, char level) {
  std::ostream& out = *out_;
  // Changes in frames that did not advance the clock (a paused simulation still
  // computes) stay at the last time stamp: VCD times only increase.
  if (timeUs > lastTime_) {
    out << '#' << timeUs << '\n';
    lastTime_ = timeUs;
  }
  out << level << Identifier(i) << '\n';
}

bool VcdWriter::Close() {
  if (out_ == nullptr) return false;
  // Flushed before the check, so that a write still in the buffer can fail in time.
  out_->flush();
  const bool ok = static_cast<bool>(*out_);
  // A second Close returns false.
  out_ = nullptr;
  if (!file_.is_open()) return ok;
  file_.close();
  return ok && !file_.fail();
}

}  // namespace tvx
