/*
 * Checks label texts and stores them on components. The first non-empty SetLabel creates the
 * record; taking the label away only empties its text, so LabelOf returns an empty string both
 * without a record and with a cleared one.
 */
#include "simulation/component_label.h"

#include "platform/object.h"
#include "platform/watched.h"

namespace tvx {

namespace {

size_t CodePoints(std::string_view text) {
  size_t n = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, two bytes, and counts as one.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::optional<std::string> LabelRefusal(std::string_view text) {
  if (text.find_first_of("<>") != std::string_view::npos) return std::string("A label cannot hold < or >");
  // Line feed, carriage return, vertical tab, form feed, and NEL, LS and PS.
  if (text.find_first_of("\n\r\v\f") != std::string_view::npos || text.find("\xC2\x85") != std::string_view::npos ||
      text.find("\xE2\x80\xA8") != std::string_view::npos || text.find("\xE2\x80\xA9") != std::string_view::npos)
    return std::string("A label is one line");
  if (CodePoints(text) > kLabelMaxCharacters)
    return "A label has at most " + std::to_string(kLabelMaxCharacters) + " characters";
  return std::nullopt;
}

const std::string& LabelOf(const Object& component) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  const ComponentLabel* label = component.Get<ComponentLabel>();
  return label != nullptr ? label->text : kNone;
}

void SetLabel(Object& component, std::string text) {
  ComponentLabel* label = component.Get<ComponentLabel>();
  if (label == nullptr) {
    if (text.empty()) return;
    label = component.Add<ComponentLabel>();
  }
  // An unchanged text returns before the notes below, so it does not count as an edit.
  if (label->text == text) return;
  label->text = std::move(text);
  WatchedEdits::Note();  // the file and the edit history see a renamed part as a change
  TouchedObjects::Note(&component, TouchedAs::kWritten);
}

}  // namespace tvx
