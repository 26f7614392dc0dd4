#pragma once
// The adapters of the browser build. The data directory lives on IndexedDB (IDBFS):
// the page mounts it and reads it in before the first scene, and every change that
// must survive a reload (a save, a new or deleted project, a preference) asks for
// the directory to be written back. HTTP goes through the browser's fetch, opening
// an address opens a new tab, and quitting replaces the page with a closed notice.
#include <memory>
#include <string>

#include "platform/platform_services.h"

namespace tvx {

// Mounts IDBFS at `dataDir` and reads it in; `ready` runs on the main thread once
// the files are there (or, when IndexedDB is unavailable, with an empty directory
// that lasts only as long as the page).
void MountWebDataDir(const std::string& dataDir, void (*ready)());

// Asks for the data directory to be written back to IndexedDB. Requests made while
// a write is running are folded into one more write after it.
void RequestWebDataSync();

// For an ending page, which cannot wait for IndexedDB: keeps what changed since the
// last write back in localStorage; the next start puts it back.
void KeepUnsavedWebData();

// The full set of adapters rooted at `dataDir` (already mounted).
std::unique_ptr<PlatformServices> MakeWebPlatform(const std::string& dataDir);

}  // namespace tvx
