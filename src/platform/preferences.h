#pragma once
// Text and integer values by key that survive restarts.
#include <memory>
#include <string>

namespace tvx {

class FileSystem;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
};

// Kept in memory only (tests).
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();
// A JSON file written atomically (temp file + rename) after every change; a missing
// or corrupt file reads as empty. So does one that is not a regular file of at most
// kMaxSettingsFileBytes, with one line on stderr.
std::unique_ptr<PreferenceStore> MakeJsonPreferenceStore(const std::string& path);
// The same, reading and writing through `files` (which must outlive the store), so
// tests can inject write failures.
std::unique_ptr<PreferenceStore> MakeJsonPreferenceStore(FileSystem& files, const std::string& path);

}  // namespace tvx
