#pragma once
// The adapters one runtime works with. The runtime does not own them.
namespace tvx {

class DebugLog;
class PreferenceStore;
class FileSystem;
class HttpClient;
class SystemServices;
class AdsClient;
class PushClient;
class Clipboard;

struct Platform {
  DebugLog* log = nullptr;
  PreferenceStore* prefs = nullptr;
  FileSystem* files = nullptr;
  HttpClient* http = nullptr;
  SystemServices* system = nullptr;
  AdsClient* ads = nullptr;
  PushClient* push = nullptr;
  Clipboard* clipboard = nullptr;  // none: the process keeps its own
};

}  // namespace tvx
