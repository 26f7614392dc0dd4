#include "examples/example_address.h"

#include <filesystem>
#include <system_error>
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

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLocalHost(std::string_view host) {
  constexpr std::string_view kLocal = "localhost";
  if (host.size() != kLocal.size()) return false;
  for (size_t i = 0; i < host.size(); ++i)
    if ((host[i] | 0x20) != kLocal[i]) return false;
  return true;
}

// The path a file address ("file:///p", "file://localhost/p", "file:/p") makes curl
// open: without query and fragment, percent escapes decoded, dot segments removed.
// None, with the reason in `why`, when it names no local absolute path or hides a
// path character in an escape.
std::optional<std::string> LocalFilePath(std::string_view address, std::string& why) {
  std::string_view rest = address.substr(address.find(':') + 1);
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (!rest.substr(0, slash).empty() && !IsLocalHost(rest.substr(0, slash))) {
      why = "it names a file on another host";
      return std::nullopt;
    }
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') {
    why = "it names no absolute path";
    return std::nullopt;
  }
  std::string decoded;
  decoded.reserve(rest.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
    if (low < 0) {
      decoded += rest[i];
      continue;
    }
    const char c = static_cast<char>(high * 16 + low);
    // Decoded after curl has removed the dot segments, so "%2e%2e" would climb
    // out where ".." could not.
    if (c == '.' || c == '/' || c == '\\' || c == '\0') {
      why = "it hides a path character in a percent escape";
      return std::nullopt;
    }
    decoded += c;
    i += 2;
  }
  return RemoveDotSegments(decoded);
}

// The folder a file index lies in, "/" at its end.
std::optional<std::string> IndexFolder(std::string_view indexAddress) {
  std::string why;
  std::optional<std::string> path = LocalFilePath(indexAddress, why);
  if (!path) return std::nullopt;
  path->erase(path->rfind('/') + 1);
  return path;
}

// The scheme in lower case ("http" for "HTTP://h/"); empty when there is none.
std::string SchemeOf(std::string_view address) {
  std::string scheme;
  if (!HasAddressScheme(address)) return scheme;
  for (char c : address.substr(0, address.find(':'))) scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return scheme;
}

// `path` resolved through every symbolic link; none (with `error` set) when it
// cannot be.
std::optional<std::string> RealPath(const std::string& path, std::error_code& error) {
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error) return std::nullopt;
  return real.string();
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

std::optional<std::string> ExampleAddressRefusal(std::string_view indexAddress, std::string_view address) {
  if (address.empty()) return std::nullopt;
  const std::string scheme = SchemeOf(address);
  if (scheme == "http" || scheme == "https") return std::nullopt;
  if (scheme.empty()) {
    // Left relative only beside an index that is relative itself (to the page).
    if (SchemeOf(indexAddress).empty()) return std::nullopt;
    return std::string("it is not an absolute address");
  }
  if (scheme != "file") return std::string("only http, https and file addresses are followed");
  if (SchemeOf(indexAddress) != "file") return std::string("a file address is followed only from an index that is a file");
  const std::optional<std::string> folder = IndexFolder(indexAddress);
  if (!folder) return std::string("the index names no local folder");
  std::string why;
  const std::optional<std::string> path = LocalFilePath(address, why);
  if (!path) return why;
  if (path->size() <= folder->size() || path->compare(0, folder->size(), *folder) != 0)
    return std::string("it lies outside the folder of the index");
  return std::nullopt;
}

std::optional<std::string> ExampleAddressRefusalOnDisk(std::string_view indexAddress, std::string_view address) {
  if (std::optional<std::string> why = ExampleAddressRefusal(indexAddress, address)) return why;
  if (SchemeOf(address) != "file") return std::nullopt;
  std::string unused;
  const std::optional<std::string> path = LocalFilePath(address, unused);
  const std::optional<std::string> folder = IndexFolder(indexAddress);
  std::error_code error;
  const std::optional<std::string> realFolder = RealPath(*folder, error);
  if (!realFolder) return std::string("the folder of the index cannot be found");
  const std::optional<std::string> real = RealPath(*path, error);
  if (!real) {
    // Nothing there: the read fails without reading anything.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return std::nullopt;
    return std::string("it cannot be resolved");
  }
  const std::string inside = *realFolder == "/" ? *realFolder : *realFolder + "/";
  if (real->size() <= inside.size() || real->compare(0, inside.size(), inside) != 0)
    return std::string("it leads outside the folder of the index");
  return std::nullopt;
}

}  // namespace tvx
