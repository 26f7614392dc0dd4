/*
 * Carries out system requests by running small pieces of JavaScript in the page. Only quitting
 * keeps state here, a flag that makes later calls do nothing.
 */
#include "web_system.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>

namespace tvx {

namespace {

// Compares what stands before the first colon, lowercased and without whitespace, so " Java
// Script:x" is matched as "javascript".
bool IsScriptAddress(const std::string& url) {
  std::string head;
  for (char c : url) {
    if (c == ':') break;
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return head == "javascript" || head == "data" || head == "vbscript";
}

}  // namespace

void WebSystemServices::OpenUrl(const std::string& url) {
  if (url.empty() || IsScriptAddress(url)) return;
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

bool WebSystemServices::OfferDownload(const std::string& fileName, const std::string& text) {
  EM_ASM({
    var url = URL.createObjectURL(new Blob([UTF8ToString($1)], { type: "text/plain" }));
    var a = document.createElement("a");
    a.href = url;
    a.download = UTF8ToString($0);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 1000);
  }, fileName.c_str(), text.c_str());
  // True means the download was offered; whether the browser saved the file is not known here.
  return true;
}

void WebSystemServices::Quit() {
  // The page's closed notice is asked for once, however often Quit is called.
  if (quit_) return;
  quit_ = true;
  EM_ASM({
    if (typeof window.tronivexClosed === "function") window.tronivexClosed();
  });
}

std::string WebSystemServices::VersionText() const {
#ifdef TRONIVEX_VERSION
  return TRONIVEX_VERSION;
#else
  return "dev";
#endif
}

bool WebSystemServices::IsNetworkReachable() const {
  return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace tvx
