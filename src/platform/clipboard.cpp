/*
 * Picks the platform's clipboard, or one in-memory fallback shared by later calls.
 */
#include "platform/clipboard.h"

#include "platform/platform.h"

namespace tvx {

Clipboard& ClipboardOf(const Platform& platform) {
  static MemoryClipboard own;
  return platform.clipboard != nullptr ? *platform.clipboard : own;
}

}  // namespace tvx
