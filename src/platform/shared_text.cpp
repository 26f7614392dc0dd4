#include "platform/shared_text.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace tvx {

const std::string& InternText(std::string_view text) {
  // A deque keeps its elements where they are as it grows; the map's keys view them.
  static std::deque<std::string> texts;
  static std::unordered_map<std::string_view, const std::string*> byText;
  static std::mutex guard;
  if (text.empty()) return EmptyText();
  std::lock_guard<std::mutex> lock(guard);
  auto it = byText.find(text);
  if (it != byText.end()) return *it->second;
  const std::string& stored = texts.emplace_back(text);
  byText.emplace(stored, &stored);
  return stored;
}

}  // namespace tvx
