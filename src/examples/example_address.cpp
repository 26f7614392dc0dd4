#include "examples/example_address.h"

#include <vector>

namespace tvx {

namespace {

bool IsSchemeStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSchemeChar(char c) {
  return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Removes "." and ".." segments from an absolute path ("/a/./b/../c" → "/a/c");
// ".." never climbs above the root.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  size_t at = 0;
  bool endsInDirectory = false;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view segment = path.substr(at, slash - at);
    const bool last = slash == path.size();
    if (segment == ".") {
      endsInDirectory = last;
    } else if (segment == "..") {
      if (kept.size() > 1) kept.pop_back();
      endsInDirectory = last;
    } else {
      kept.push_back(segment);
      endsInDirectory = false;
    }
    at = slash + 1;
  }
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  if (endsInDirectory) out += '/';
  if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  return out;
}

}  // namespace

bool HasAddressScheme(std::string_view address) {
  if (address.empty() || !IsSchemeStart(address[0])) return false;
  for (size_t i = 1; i < address.size(); ++i) {
    if (address[i] == ':') return true;
    if (!IsSchemeChar(address[i])) return false;
  }
  return false;
}

std::string ResolveExampleAddress(std::string_view indexAddress, std::string_view entry) {
  if (entry.empty() || HasAddressScheme(entry)) return std::string(entry);

  // The index address without its query and fragment, split into its origin
  // ("http://host:80", "file://") and its path.
  std::string_view base = indexAddress.substr(0, indexAddress.find_first_of("?#"));
  std::string_view origin, path = base;
  if (const size_t scheme = base.find("://"); HasAddressScheme(base) && scheme != std::string_view::npos) {
    const size_t pathStart = base.find('/', scheme + 3);
    origin = base.substr(0, pathStart == std::string_view::npos ? base.size() : pathStart);
    path = pathStart == std::string_view::npos ? std::string_view("/") : base.substr(pathStart);
  }

  // The entry's own query and fragment are kept as they are.
  const size_t tail = entry.find_first_of("?#");
  const std::string_view entryPath = entry.substr(0, tail);
  const std::string_view entryTail = tail == std::string_view::npos ? std::string_view() : entry.substr(tail);

  if (entry.substr(0, 2) == "//") {  // another host, same scheme
    const size_t colon = base.find(':');
    return colon == std::string_view::npos ? std::string(entry) : std::string(base.substr(0, colon + 1)) + std::string(entry);
  }
  std::string joined;
  if (!entryPath.empty() && entryPath[0] == '/') {
    joined = std::string(entryPath);
  } else {
    const size_t lastSlash = path.rfind('/');
    joined = lastSlash == std::string_view::npos ? "/" : std::string(path.substr(0, lastSlash + 1));
    joined += entryPath;
  }
  if (origin.empty() && (path.empty() || path[0] != '/')) {
    // A base without a scheme and without a leading "/": keep it relative.
    const size_t lastSlash = path.rfind('/');
    return std::string(lastSlash == std::string_view::npos ? std::string_view() : path.substr(0, lastSlash + 1)) +
           std::string(entry);
  }
  return std::string(origin) + RemoveDotSegments(joined) + std::string(entryTail);
}

}  // namespace tvx
