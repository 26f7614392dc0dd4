#pragma once
// A file system that asks for the data directory to be written back to IndexedDB
// after every change that succeeded (see RequestWebDataSync).
#include <memory>

#include "platform/filesystem.h"

namespace tvx {

std::unique_ptr<FileSystem> MakeSyncingFileSystem(std::unique_ptr<FileSystem> inner);

}  // namespace tvx
