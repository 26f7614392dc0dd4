#include "platform/preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/filesystem.h"

namespace tvx {

namespace {

using Value = std::variant<std::string, int>;
using Values = std::map<std::string, Value>;

std::optional<int> AsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    return std::nullopt;
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

// The file is one JSON object of text and integer values. Anything else (bad JSON,
// another top-level type, values of other types or out of range) is ignored.
Values Parse(const std::string& text) {
  Values values;
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return values;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_string()) {
      values.emplace(key, v.get<std::string>());
    } else if (auto i = AsInt(v)) {
      values.emplace(key, *i);
    }
  }
  return values;
}

std::string Serialize(const Values& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : values) {
    if (const auto* s = std::get_if<std::string>(&v)) {
      doc[key] = *s;
    } else {
      doc[key] = std::get<int>(v);
    }
  }
  // Text that is not valid UTF-8 is written with replacement characters instead of
  // failing the whole file.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

class PreferenceMap : public PreferenceStore {
 public:
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* s = std::get_if<std::string>(&it->second);
    return s != nullptr ? *s : fallback;
  }

  void SetString(const std::string& key, const std::string& value) override { Set(key, value); }

  int GetInt(const std::string& key, int fallback) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* i = std::get_if<int>(&it->second);
    return i != nullptr ? *i : fallback;
  }

  void SetInt(const std::string& key, int value) override { Set(key, value); }

  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }

  void DeleteKey(const std::string& key) override {
    if (values_.erase(key) != 0) Changed();
  }

 protected:
  virtual void Changed() {}
  Values values_;

 private:
  void Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(key, std::move(value));
    Changed();
  }
};

// The file's text, read through `files`; none when there is none, or with `why`
// set when something is there that is not a small regular file. The size is
// checked before reading whenever the file system can tell it.
std::optional<std::string> ReadPreferencesText(const FileSystem& files, const std::string& path, std::string& why) {
  const std::string tooLarge = "it is larger than " + std::to_string(kMaxSettingsFileBytes) + " bytes";
  if (const std::optional<FileStamp> stamp = files.Stamp(path);
      stamp && static_cast<uint64_t>(stamp->size) > kMaxSettingsFileBytes) {
    why = tooLarge;
    return std::nullopt;
  }
  std::optional<std::string> text = files.ReadText(path);
  if (text && text->size() > kMaxSettingsFileBytes) {
    why = tooLarge;
    return std::nullopt;
  }
  if (!text) {
    // Refused: only the wording needs to know what is there.
    const std::string full = !path.empty() && path.front() == '/' ? path : files.DataDir() + "/" + path;
    struct stat st {};
    if (::stat(full.c_str(), &st) == 0) why = S_ISREG(st.st_mode) ? "it cannot be read" : "it is not a regular file";
    else if (errno != ENOENT) why = "it cannot be read";
  }
  return text;
}

// Every change rewrites the whole file through an atomic write. When the write
// fails the values stay in memory, the old file stays as it was, and the next
// change tries again.
class JsonPreferenceStore final : public PreferenceMap {
 public:
  JsonPreferenceStore(std::unique_ptr<FileSystem> owned, FileSystem& files, std::string path)
      : owned_(std::move(owned)), files_(files), path_(std::move(path)) {
    // Anything but a small regular file is ignored with one line, and the store starts empty.
    std::string why;
    if (auto text = ReadPreferencesText(files_, path_, why)) values_ = Parse(*text);
    else if (!why.empty()) std::fprintf(stderr, "tronivex: ignoring %s: %s\n", path_.c_str(), why.c_str());
  }

 private:
  void Changed() override { files_.WriteText(path_, Serialize(values_)); }

  std::unique_ptr<FileSystem> owned_;
  FileSystem& files_;
  std::string path_;
};

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore() {
  return std::make_unique<PreferenceMap>();
}

std::unique_ptr<PreferenceStore> MakeJsonPreferenceStore(const std::string& path) {
  auto files = MakeDiskFileSystem(DirectoryOf(path));
  FileSystem& ref = *files;
  // Kept absolute, so the store never depends on the working directory later on.
  const size_t slash = path.find_last_of('/');
  std::string full = ref.DataDir() + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
  return std::make_unique<JsonPreferenceStore>(std::move(files), ref, std::move(full));
}

std::unique_ptr<PreferenceStore> MakeJsonPreferenceStore(FileSystem& files, const std::string& path) {
  return std::make_unique<JsonPreferenceStore>(nullptr, files, path);
}

}  // namespace tvx
