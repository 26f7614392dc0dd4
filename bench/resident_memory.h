#pragma once
// Resident memory of this process, for benchmarks that report bytes per component.
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace tvx::bench {

inline size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The most this process has held resident so far (VmHWM), 0 when unknown.
inline size_t PeakResidentBytes() {
  size_t kb = 0;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::sscanf(line, "VmHWM: %zu kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024;
}

}  // namespace tvx::bench
