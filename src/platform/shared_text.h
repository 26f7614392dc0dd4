#pragma once
// A text that many records hold alike (a sprite's picture name, the picture names
// a pin hole chooses from): each distinct text is stored once for the process and
// a SharedText is a pointer to it, 8 bytes in place of a 32-byte string in every
// record. It reads like a const std::string and assigns from any text; equal
// texts are one copy, so comparing two SharedTexts compares pointers. The stored
// texts live until the process ends; hold here only texts drawn from a small set
// (names of pictures and kinds), never text the user types.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace tvx {

// The one stored copy of `text`, made on first use; the empty text is EmptyText().
const std::string& InternText(std::string_view text);
inline const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

class SharedText {
 public:
  SharedText() : text_(&EmptyText()) {}
  SharedText(std::string_view text) : text_(&InternText(text)) {}  // NOLINT: assigned like a string
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}  // NOLINT
  SharedText(const char* text) : SharedText(std::string_view(text)) {}  // NOLINT

  const std::string& str() const { return *text_; }
  operator const std::string&() const { return *text_; }  // NOLINT: reads as the string
  operator std::string_view() const { return *text_; }    // NOLINT
  const char* c_str() const { return text_->c_str(); }
  const char* data() const { return text_->data(); }
  size_t size() const { return text_->size(); }
  bool empty() const { return text_->empty(); }
  auto begin() const { return text_->begin(); }
  auto end() const { return text_->end(); }
  char operator[](size_t i) const { return (*text_)[i]; }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_; }
  friend bool operator==(const SharedText& a, std::string_view b) { return *a.text_ == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return *a.text_ == b; }
  friend bool operator==(const SharedText& a, const char* b) { return *a.text_ == b; }
  friend std::string operator+(const SharedText& a, std::string_view b) { return std::string(*a.text_).append(b); }
  friend std::string operator+(std::string_view a, const SharedText& b) { return std::string(a).append(*b.text_); }
  friend std::ostream& operator<<(std::ostream& os, const SharedText& t) { return os << *t.text_; }

 private:
  const std::string* text_;
};

}  // namespace tvx
