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

}  // namespace tvx::bench
