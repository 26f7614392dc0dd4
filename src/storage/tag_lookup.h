#pragma once
// The tag lookup of project files and of the examples index: the value between
// the first start tag and the next end tag after it, trimmed.
//
// GetIndex does one lookup by plain search. TagIndex answers any number of lookups
// over one text from an index of its tags built once, so reading a whole project
// costs O(size · log size) instead of one scan of the file per value; its answers
// equal GetIndex's on every input, values that contain tag text included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// A part of a text, [begin, end).
struct TextRange {
  size_t begin = 0;
  size_t end = 0;
  size_t size() const { return end - begin; }
};

// Removes white space at both ends: ASCII white space (tab, line feed, vertical
// tab, form feed, carriage return, space) and the UTF-8 encoded Unicode spaces
// (U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string_view TrimWhiteSpace(std::string_view text);
TextRange TrimWhiteSpace(std::string_view text, TextRange range);

// 1. the first occurrence of `startstring` in `indexx` (exact match), else none;
// 2. the first occurrence of `endstring` in the rest after it, else none;
// 3. the text between them, trimmed (possibly empty).
std::optional<std::string> GetIndex(std::string_view indexx, std::string_view startstring,
                                    std::string_view endstring);

// Not for use from several threads at once: lookups remember where they ended.
class TagIndex {
 public:
  // Indexes `text`, which must outlive this object and stay unchanged.
  explicit TagIndex(std::string_view text);

  std::string_view text() const { return text_; }
  TextRange whole() const { return {0, text_.size()}; }
  std::string_view View(TextRange r) const { return text_.substr(r.begin, r.size()); }

  // GetIndex over the part `scope` of the text: the trimmed value's range.
  std::optional<TextRange> Lookup(TextRange scope, std::string_view startTag, std::string_view endTag) const;
  std::optional<std::string_view> LookupText(TextRange scope, std::string_view startTag,
                                             std::string_view endTag) const;
  // The same for the numbered tags startHead + n + ">" and endHead + n + ">", e.g.
  // ("<COMPONENT", "</COMPONENT", 3), without composing the tag texts.
  std::optional<TextRange> LookupNumbered(TextRange scope, std::string_view startHead, std::string_view endHead,
                                          int32_t n) const;

  // First occurrence of `needle` lying wholly inside `scope`, as its start.
  std::optional<size_t> FindFirst(TextRange scope, std::string_view needle) const;

  // Tags and heads looked up many times, resolved once. They refer to the texts
  // given (which must outlive them) and to this index only.
  struct PreparedTag {
    std::string_view text;
    int64_t head = -1;    // head id, -1 when the index has no such head
    int32_t number = -1;
    bool keyed = false;   // false: not tag-shaped, found by plain search
  };
  struct PreparedHead {
    std::string_view head;
    int64_t id = -1;
    bool plain = false;  // false: composed into text and looked up as such
  };
  PreparedTag Prepare(std::string_view tag) const;
  PreparedHead PrepareHead(std::string_view head) const;
  std::optional<size_t> FindFirst(TextRange scope, const PreparedTag& tag) const;
  std::optional<TextRange> Lookup(TextRange scope, const PreparedTag& start, const PreparedTag& end) const;
  std::optional<TextRange> LookupNumbered(TextRange scope, const PreparedHead& start, const PreparedHead& end,
                                          int32_t n) const;

 private:
  // A tag is "<" + anything but "<" and ">" + ">": every occurrence of one starts at
  // a "<" whose first following ">" comes before any further "<". Those spans are
  // disjoint, so finding them all is one pass over the text.
  //
  // A tag is keyed by its head and number: "<COMPONENT12>" is ("<COMPONENT", 12),
  // "<POSX>" is ("<POSX", none). Digits count as the number only in their plain
  // form (no leading zero, at most nine), so each tag text has exactly one key.
  // Per head, the occurrences are kept sorted by (number, position): a file has a
  // few dozen heads however many components it holds.
  struct Key {
    std::string_view head;
    int32_t number;  // -1: none
  };
  struct Occurrence {
    int32_t number;
    uint32_t at;
    friend bool operator<(const Occurrence& a, const Occurrence& b) {
      return a.number != b.number ? a.number < b.number : a.at < b.at;
    }
  };
  static std::optional<Key> KeyOf(std::string_view tag);  // none when not tag-shaped
  int64_t HeadId(std::string_view head) const;             // -1 when absent
  void Grow();
  std::optional<size_t> FindKey(TextRange scope, int64_t head, int32_t number, size_t tagLength) const;
  std::optional<size_t> Search(TextRange scope, std::string_view needle) const;  // plain search

  std::string_view text_;
  bool indexed_ = false;  // false for texts too long for 32-bit positions
  struct Head {
    uint32_t at;      // position of the head text's first occurrence
    uint32_t length;
    std::vector<Occurrence> occurrences;
    mutable size_t hint = 0;  // where the last lookup ended (lookups are single-threaded)
  };
  std::vector<Head> heads_;
  std::vector<int32_t> slots_;  // open-addressing table of head ids; -1 = empty
  uint64_t mask_ = 0;
};

}  // namespace tvx
