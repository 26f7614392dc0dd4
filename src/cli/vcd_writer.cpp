/*
 * Writes level changes as VCD text: Open declares the signals, Initial gives their starting
 * levels, Change adds to them and Close reports whether everything was written. A signal is known
 * by its index in Open's names throughout.
 */
#include "cli/vcd_writer.h"

namespace tvx::cli {

std::string VcdWriter::Identifier(size_t i) {
  // The 94 printable characters from '!' to '~' serve as digits, lowest first: 0 is "!", 93 is "~"
  // and 94 is "!" followed by a double quote.
  constexpr size_t kDigits = '~' - '!' + 1;
  std::string id;
  do {
    id += static_cast<char>('!' + i % kDigits);
    i /= kDigits;
  } while (i > 0);
  return id;
}

bool VcdWriter::Open(const std::string& path, const std::string& scope, const std::vector<std::string>& names) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) return false;
  out_ << "$version tronivex-sim $end\n";
  out_ << "$timescale 1us $end\n";
  out_ << "$scope module " << scope << " $end\n";
  for (size_t i = 0; i < names.size(); ++i) out_ << "$var wire 1 " << Identifier(i) << ' ' << names[i] << " $end\n";
  out_ << "$upscope $end\n";
  out_ << "$enddefinitions $end\n";
  return static_cast<bool>(out_);
}

void VcdWriter::Initial(const std::vector<char>& levels) {
  out_ << "#0\n$dumpvars\n";
  for (size_t i = 0; i < levels.size(); ++i) out_ << levels[i] << Identifier(i) << '\n';
  out_ << "$end\n";
  lastTime_ = 0;
}

void VcdWriter::Change(uint64_t timeUs, size_t i, char level) {
  // Changes in frames that did not advance the clock (a paused simulation still
  // computes) stay at the last time stamp: VCD times only increase.
  if (timeUs > lastTime_) {
    out_ << '#' << timeUs << '\n';
    lastTime_ = timeUs;
  }
  out_ << level << Identifier(i) << '\n';
}

bool VcdWriter::Close() {
  // Buffered text may fail only when flushed, so the state is read after it.
  out_.flush();
  const bool ok = static_cast<bool>(out_);
  out_.close();
  return ok && !out_.fail();
}

}  // namespace tvx::cli
