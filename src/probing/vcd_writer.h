#pragma once
// Level changes of one-bit signals as a Value Change Dump (IEEE 1364), the file
// format waveform viewers such as GTKWave open. Times are whole microseconds.
// The runner and the app's export share it, so their files agree byte for byte.
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tvx {

class VcdWriter {
 public:
  // Writes the header: "$timescale 1us $end", one "$var wire 1 <id> <name> $end" per
  // signal inside one module scope. False when the file cannot be written.
  bool Open(const std::string& path, const std::string& scope, const std::vector<std::string>& names);
  // The same header into a stream the caller keeps alive until Close.
  bool Start(std::ostream& out, const std::string& scope, const std::vector<std::string>& names);
  // The levels at time 0. 'x' marks a signal whose pin is gone.
  void Initial(const std::vector<char>& levels);
  // A change of signal `i` to `level` ('0', '1' or 'x') at `timeUs`; times never go back.
  void Change(uint64_t timeUs, size_t i, char level);
  // False when any write failed.
  bool Close();

  // The short identifier of signal `i`: printable characters "!" to "~".
  static std::string Identifier(size_t i);
  // A signal's path ("3/Y") as a VCD name: no slashes or blanks.
  static std::string Name(const std::string& path);

 private:
  std::ofstream file_;
  std::ostream* out_ = nullptr;
  uint64_t lastTime_ = 0;
};

}  // namespace tvx
