#pragma once
// The editor mode on the workspace "Controller": "Edit", "GenerateLine", "Delete",
// "Zoom", none, or the text "null", compared as exact text.
#include <optional>
#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/watched.h"

namespace tvx {

// A mode value that may be none (which equals no text).
class EditorModeValue {
 public:
  EditorModeValue() = default;
  EditorModeValue(std::string v) : value_(std::move(v)) {}  // NOLINT
  EditorModeValue(const char* v) : value_(std::string(v)) {}  // NOLINT
  EditorModeValue(const EditorModeValue&) = default;
  EditorModeValue(EditorModeValue&&) = default;
  // Every change of a mode counts as a watched write: pins redraw by it.
  EditorModeValue& operator=(const EditorModeValue& other) {
    value_ = other.value_;
    WatchedEdits::Note();
    return *this;
  }
  EditorModeValue& operator=(EditorModeValue&& other) {
    value_ = std::move(other.value_);
    WatchedEdits::Note();
    return *this;
  }
  static EditorModeValue None() { return {}; }
  bool isNone() const { return !value_; }
  bool Is(std::string_view text) const { return value_ && *value_ == text; }
  const std::string* text() const { return value_ ? &*value_ : nullptr; }
  friend bool operator==(const EditorModeValue& a, const EditorModeValue& b) { return a.value_ == b.value_; }

 private:
  std::optional<std::string> value_;
};

// Second generation: every writer in the system writes this one.
class ModeV2 : public Behaviour {
 public:
  EditorModeValue SelectedMode;
};

// First generation: read only by the first-generation pin taps and wire builder.
class Mode : public Behaviour {
 public:
  EditorModeValue SelectedMode;
};

}  // namespace tvx
