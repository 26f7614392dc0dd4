/*
 * Finds the trimmed value between a start and an end tag, by plain search or through an index of
 * tag positions built in one pass. The constructor splits tags into head and number by the same
 * rules as KeyOf; if the two disagreed, lookups would miss tags that are there. A lookup resolves
 * the head through a hash table, then searches that head's sorted occurrences for the first one in
 * scope. Needles that are not tag-shaped, and texts too long to index, go to plain search. Results
 * are positions in the whole text, so one can be the scope of the next lookup.
 */
#include "storage/tag_lookup.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/string_hash.h"

namespace tvx {

namespace {

// Length of the white-space character that starts at `i`, or 0.
size_t WhiteSpaceAt(std::string_view s, size_t i) {
  // Reading past the end gives 0, which matches no white-space byte, so a sequence cut off by the
  // end of the text does not count.
  const auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  const unsigned c = at(i);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c == 0xC2) return at(i + 1) == 0x85 || at(i + 1) == 0xA0 ? 2 : 0;
  if (c == 0xE1) return at(i + 1) == 0x9A && at(i + 2) == 0x80 ? 3 : 0;
  if (c == 0xE3) return at(i + 1) == 0x80 && at(i + 2) == 0x80 ? 3 : 0;
  if (c == 0xE2) {
    const unsigned c1 = at(i + 1), c2 = at(i + 2);
    if (c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    if (c1 == 0x81 && c2 == 0x9F) return 3;
  }
  return 0;
}

// Length of the white-space character that ends just before `end`, or 0.
size_t WhiteSpaceEndingAt(std::string_view s, size_t end) {
  // The length found must equal the length tried, so that the character ends exactly at `end`. For
  // a text ending in C2 A0, length 1 sees A0 alone and fails, and length 2 matches.
  for (size_t len = 1; len <= 3 && len <= end; ++len)
    if (WhiteSpaceAt(s, end - len) == len) return len;
  return 0;
}

}  // namespace

TextRange TrimWhiteSpace(std::string_view text, TextRange r) {
  // Cut at the range's end, so that a character reaching past it is not taken for white space and
  // begin cannot overtake end.
  const std::string_view part = text.substr(0, r.end);
  while (r.begin < r.end) {
    const size_t n = WhiteSpaceAt(part, r.begin);
    if (n == 0) break;
    r.begin += n;
  }
  while (r.end > r.begin) {
    // The view starts at the trimmed begin, so this step cannot reach back before it. A range of
    // nothing but white space is already empty here and skips the loop.
    const size_t n = WhiteSpaceEndingAt(text.substr(r.begin, r.end - r.begin), r.end - r.begin);
    if (n == 0) break;
    r.end -= n;
  }
  return r;
}

std::string_view TrimWhiteSpace(std::string_view text) {
  const TextRange r = TrimWhiteSpace(text, TextRange{0, text.size()});
  return text.substr(r.begin, r.size());
}

std::optional<std::string> GetIndex(std::string_view indexx, std::string_view startstring,
                                    std::string_view endstring) {
  const size_t start = indexx.find(startstring);
  if (start == std::string_view::npos) return std::nullopt;
  // The end is sought only after the start, so an earlier end tag is ignored: "</A><A>5</A>" gives
  // "5".
  const std::string_view rest = indexx.substr(start + startstring.size());
  const size_t end = rest.find(endstring);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(TrimWhiteSpace(rest.substr(0, end)));
}

// ---- TagIndex ----

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The constructor, HeadId and Grow must all hash a head alike, or a stored head would not be found
// again.
uint64_t HashOf(std::string_view s) { return ShortStringHash(s); }

// Digits of a number that is not negative; 0 has one.
size_t DecimalLength(int32_t n) {
  size_t len = 1;
  while (n >= 10) {
    n /= 10;
    ++len;
  }
  return len;
}

}  // namespace

// "<X12>" gives ("<X", 12) and "<X0>" gives ("<X", 0), but "<X012>" keeps its digits in the head
// as ("<X012", none), so it is never confused with "<X12>".
std::optional<TagIndex::Key> TagIndex::KeyOf(std::string_view tag) {
  if (tag.size() < 2 || tag.front() != '<' || tag.back() != '>') return std::nullopt;
  for (size_t i = 1; i + 1 < tag.size(); ++i)
    if (tag[i] == '<' || tag[i] == '>') return std::nullopt;
  const std::string_view body = tag.substr(0, tag.size() - 1);  // without the ">"
  size_t digits = 0;
  while (digits < body.size() - 1 && IsDigit(body[body.size() - 1 - digits])) ++digits;
  const std::string_view number = body.substr(body.size() - digits);
  if (digits == 0 || digits > 9 || (digits > 1 && number[0] == '0')) return Key{body, -1};
  // At most nine digits get here, so the value is at most 999999999 and fits.
  int32_t n = 0;
  for (char c : number) n = n * 10 + (c - '0');
  return Key{body.substr(0, body.size() - digits), n};
}

// Linear probing: an empty slot ends the search. The table is kept at most half full, so there is
// one to reach. Without an index there are no slots, and the answer is -1.
int64_t TagIndex::HeadId(std::string_view head) const {
  if (slots_.empty()) return -1;
  for (uint64_t slot = HashOf(head) & mask_;; slot = (slot + 1) & mask_) {
    const int32_t id = slots_[slot];
    if (id < 0) return -1;
    const Head& h = heads_[id];
    if (h.length == head.size() && text_.substr(h.at, h.length) == head) return id;
  }
}

TagIndex::TagIndex(std::string_view text) : text_(text) {
  if (text.size() >= std::numeric_limits<uint32_t>::max()) return;  // lookups fall back to search
  indexed_ = true;
  // The mask is the slot count less one, and the count stays a power of two, so `hash & mask_`
  // picks a slot.
  mask_ = 63;
  slots_.assign(mask_ + 1, -1);
  const size_t n = text.size();
  const char* data = text.data();
  size_t i = 0;
  // Files repeat one sequence of heads per section, so the head that followed the
  // previous tag's head last time is the likely one: it is tried before the table.
  std::vector<int32_t> follower;  // per head id
  int32_t previous = -1;
  while (i < n) {
    const void* lt = std::memchr(data + i, '<', n - i);
    if (lt == nullptr) break;
    const size_t open = static_cast<const char*>(lt) - data;
    size_t close = open + 1;
    while (close < n && data[close] != '<' && data[close] != '>') ++close;
    // The scan met neither bracket up to the end of the text, so no later tag can exist either.
    if (close == n) break;
    // In "<A<B>" the scan stops at the second "<", and starting again there finds "<B>".
    if (data[close] == '<') {  // this "<" starts no tag; the next one may
      i = close;
      continue;
    }
    i = close + 1;
    // The key of data[open, close]: the scan above already knows the tag holds no
    // other "<" or ">", so only the number at the end is left to read (as KeyOf).
    size_t headEnd = close;  // the body is [open, close), without the ">"
    while (headEnd - 1 > open && close - headEnd < 10 && IsDigit(data[headEnd - 1])) --headEnd;
    const size_t digits = close - headEnd;
    int32_t number = -1;
    // Same cases as in KeyOf. The count above stops at ten digits, which is enough to tell that
    // there are too many.
    if (digits == 0 || digits > 9 || (digits > 1 && data[headEnd] == '0')) {
      headEnd = close;
    } else {
      number = 0;
      for (size_t k = headEnd; k < close; ++k) number = number * 10 + (data[k] - '0');
    }
    const std::string_view head(data + open, headEnd - open);
    // Find or add the head.
    int32_t id = previous >= 0 ? follower[previous] : -1;
    // The follower is only a guess, so its text is compared before it is used; a wrong guess falls
    // through to the table.
    if (id >= 0) {
      const Head& h = heads_[id];
      if (h.length != head.size() || std::memcmp(data + h.at, head.data(), head.size()) != 0) id = -1;
    }
    if (id < 0) {
      uint64_t slot = HashOf(head) & mask_;
      // Ends either on the matching head or on an empty slot, and `slot` is then where the new
      // head goes.
      while ((id = slots_[slot]) >= 0) {
        const Head& h = heads_[id];
        if (h.length == head.size() && std::memcmp(data + h.at, head.data(), head.size()) == 0) break;
        slot = (slot + 1) & mask_;
      }
      if (id < 0) {
        id = static_cast<int32_t>(heads_.size());
        slots_[slot] = id;
        // A head is stored as position and length in the text, not as a copy. The size check at
        // the top makes both fit in 32 bits.
        heads_.push_back({static_cast<uint32_t>(open), static_cast<uint32_t>(head.size()), {}});
        follower.push_back(-1);
        if (2 * heads_.size() > mask_) Grow();  // keep the table at most half full
      }
    }
    if (previous >= 0) follower[previous] = id;
    previous = id;
    heads_[id].occurrences.push_back({number, static_cast<uint32_t>(open)});
  }
  // Occurrences come in text order; numbered ones are usually in number order too.
  for (Head& h : heads_)
    if (!std::is_sorted(h.occurrences.begin(), h.occurrences.end()))
      std::sort(h.occurrences.begin(), h.occurrences.end());
}

// Doubles the slots (64 become 128) and enters every head again, since its slot depends on the
// mask. Head ids stay the same, so occurrences and followers remain valid. The heads are all
// different, so no texts need comparing.
void TagIndex::Grow() {
  mask_ = 2 * mask_ + 1;
  slots_.assign(mask_ + 1, -1);
  for (size_t id = 0; id < heads_.size(); ++id) {
    uint64_t s = HashOf(text_.substr(heads_[id].at, heads_[id].length)) & mask_;
    while (slots_[s] >= 0) s = (s + 1) & mask_;
    slots_[s] = static_cast<int32_t>(id);
  }
}

std::optional<size_t> TagIndex::Search(TextRange scope, std::string_view needle) const {
  const size_t at = text_.substr(scope.begin, scope.size()).find(needle);
  if (at == std::string_view::npos) return std::nullopt;
  // The search ran on a cut-out of the text, so the scope's start is added back.
  return scope.begin + at;
}

// Needs a head id that is not negative and a scope already cut to the text; the callers check
// both.
std::optional<size_t> TagIndex::FindKey(TextRange scope, int64_t id, int32_t number, size_t tagLength) const {
  const Head& head = heads_[id];
  const std::vector<Occurrence>& list = head.occurrences;
  const Occurrence wanted{number, static_cast<uint32_t>(scope.begin)};
  // The first occurrence not before `wanted`, galloping from where the last lookup of
  // this head ended: a reader walks its sections in order, so that is nearby.
  const size_t n = list.size();
  const size_t h = std::min(head.hint, n);
  size_t lo, hi;
  // Steps 1, 2, 4, ... forward until an entry is not before `wanted`. With the hint at 10 and the
  // answer at 15, entries 11, 12 and 14 are before it and 18 is not, which leaves [15, 18) to
  // search.
  if (h < n && list[h] < wanted) {
    size_t bound = 1;
    while (h + bound < n && list[h + bound] < wanted) bound *= 2;
    lo = h + bound / 2 + 1;
    hi = std::min(h + bound, n);
  } else {
    size_t bound = 1;
    while (bound <= h && !(list[h - bound] < wanted)) bound *= 2;
    // The same going backward: with the hint at 10 and the answer at 7, entries 9 and 8 are not
    // before `wanted` but 6 is, which leaves [7, 8). A step past the front makes 0 the lower
    // bound.
    lo = bound > h ? 0 : h - bound + 1;
    hi = h - bound / 2;
  }
  const auto it = std::lower_bound(list.begin() + lo, list.begin() + hi, wanted);
  // May equal the list's size when everything is before `wanted`; the next lookup allows for that.
  head.hint = static_cast<size_t>(it - list.begin());
  // Occurrences of one tag never overlap, so the first one at or after the scope's
  // start is the only candidate: if it runs past the end, all later ones do.
  if (it == list.end() || it->number != number || it->at + tagLength > scope.end) return std::nullopt;
  return it->at;
}

TagIndex::PreparedTag TagIndex::Prepare(std::string_view tag) const {
  PreparedTag p;
  p.text = tag;
  if (!indexed_) return p;
  const std::optional<Key> key = KeyOf(tag);
  if (!key) return p;
  p.keyed = true;
  // May be -1 although the tag is keyed: the text then holds no such tag, and FindFirst answers
  // none without searching.
  p.head = HeadId(key->head);
  p.number = key->number;
  return p;
}

TagIndex::PreparedHead TagIndex::PrepareHead(std::string_view head) const {
  PreparedHead p;
  p.head = head;
  // A head ending in a digit cannot be paired with a number: "<A1" with 2 makes "<A12>", whose key
  // is ("<A", 12).
  p.plain = indexed_ && !head.empty() && head.front() == '<' && !IsDigit(head.back());
  for (size_t i = 1; p.plain && i < head.size(); ++i)
    if (head[i] == '<' || head[i] == '>') p.plain = false;
  if (p.plain) p.id = HeadId(head);
  return p;
}

std::optional<size_t> TagIndex::FindFirst(TextRange scope, const PreparedTag& tag) const {
  scope.end = std::min(scope.end, text_.size());
  // The order matters: size() is unsigned and would wrap if begin were past end.
  if (scope.begin > scope.end || tag.text.size() > scope.size()) return std::nullopt;
  if (!tag.keyed) return Search(scope, tag.text);
  if (tag.head < 0) return std::nullopt;
  return FindKey(scope, tag.head, tag.number, tag.text.size());
}

std::optional<size_t> TagIndex::FindFirst(TextRange scope, std::string_view needle) const {
  return FindFirst(scope, Prepare(needle));
}

std::optional<TextRange> TagIndex::Lookup(TextRange scope, const PreparedTag& start, const PreparedTag& end) const {
  const std::optional<size_t> s = FindFirst(scope, start);
  if (!s) return std::nullopt;
  const size_t valueBegin = *s + start.text.size();
  // The first end tag after the start tag wins, whatever lies between: "<A>1<A>2</A>" gives
  // "1<A>2".
  const std::optional<size_t> e = FindFirst({valueBegin, scope.end}, end);
  if (!e) return std::nullopt;
  return TrimWhiteSpace(text_, TextRange{valueBegin, *e});
}

std::optional<TextRange> TagIndex::Lookup(TextRange scope, std::string_view startTag,
                                          std::string_view endTag) const {
  return Lookup(scope, Prepare(startTag), Prepare(endTag));
}

std::optional<TextRange> TagIndex::LookupNumbered(TextRange scope, const PreparedHead& start,
                                                  const PreparedHead& end, int32_t n) const {
  // Numbers of ten digits have no numbered key (see KeyOf): those go by text.
  if (!start.plain || !end.plain || n < 0 || n > 999999999) {
    const std::string number = std::to_string(n);
    return Lookup(scope, std::string(start.head) + number + ">", std::string(end.head) + number + ">");
  }
  scope.end = std::min(scope.end, text_.size());
  if (scope.begin > scope.end || start.id < 0 || end.id < 0) return std::nullopt;
  const size_t digits = DecimalLength(n);
  // The 1 is for the ">": "<COMPONENT" with 12 is 10 + 2 + 1 = 13 characters.
  const size_t startLength = start.head.size() + digits + 1;
  const std::optional<size_t> s = FindKey(scope, start.id, n, startLength);
  if (!s) return std::nullopt;
  const size_t valueBegin = *s + startLength;
  const std::optional<size_t> e = FindKey({valueBegin, scope.end}, end.id, n, end.head.size() + digits + 1);
  if (!e) return std::nullopt;
  return TrimWhiteSpace(text_, TextRange{valueBegin, *e});
}

// Resolves both heads on every call; a loop over many numbers saves that by preparing them once.
std::optional<TextRange> TagIndex::LookupNumbered(TextRange scope, std::string_view startHead,
                                                  std::string_view endHead, int32_t n) const {
  return LookupNumbered(scope, PrepareHead(startHead), PrepareHead(endHead), n);
}

std::optional<std::string_view> TagIndex::LookupText(TextRange scope, std::string_view startTag,
                                                     std::string_view endTag) const {
  const std::optional<TextRange> r = Lookup(scope, startTag, endTag);
  if (!r) return std::nullopt;
  // The view points into the indexed text and is valid only as long as that text is.
  return View(*r);
}

}  // namespace tvx
