#include "storage/project_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace tvx {

std::optional<size_t> SectionNumber(std::string_view name, size_t count) {
  if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) return std::nullopt;
  uint64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n >= count) return std::nullopt;
  return static_cast<size_t>(n);
}

std::string NumberedTag(std::string_view namePart, int64_t index) {
  std::string tag(namePart);
  tag += std::to_string(index);
  tag += '>';
  return tag;
}

namespace {

// Writes the decimal digits of `n` ending just before `end`; returns where they start.
char* DigitsBefore(char* end, uint64_t n) {
  do {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return end;
}

// Every line of the layout in order, each with its line feed, to `sink`. Tags are
// literals that carry their feed; a value or number is put together with its feed
// on the stack (or, when long, in one reused buffer), so no line is copied twice.
template <class Sink>
void EmitLines(const ProjectDocument& d, Sink&& sink) {
  using namespace std::string_view_literals;
  std::string buffer;
  const auto value = [&](std::string_view v) {
    char line[64];
    if (v.size() < sizeof line) {
      std::memcpy(line, v.data(), v.size());
      line[v.size()] = '\n';
      sink(std::string_view(line, v.size() + 1));
      return;
    }
    buffer.assign(v);
    buffer += '\n';
    sink(std::string_view(buffer));
  };
  const auto number = [&](float v) {
    char line[kFloatTextMax + 1];
    char* end = WriteFloat(line, v);
    *end++ = '\n';
    sink(std::string_view(line, static_cast<size_t>(end - line)));
  };
  const auto integer = [&](int64_t v) {
    char line[24];
    char* end = line + sizeof line;
    *--end = '\n';
    char* begin = DigitsBefore(end, v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    if (v < 0) *--begin = '-';
    sink(std::string_view(begin, static_cast<size_t>(line + sizeof line - begin)));
  };
  // Heads are the layout's own ("<TARGETCHILD" at most): head, 20 digits, ">" and
  // the feed always fit.
  const auto numbered = [&](std::string_view head, uint64_t i) {
    char line[48];
    char* end = line + sizeof line;
    *--end = '\n';
    *--end = '>';
    char* begin = DigitsBefore(end, i) - head.size();
    std::memcpy(begin, head.data(), head.size());
    sink(std::string_view(begin, static_cast<size_t>(line + sizeof line - begin)));
  };
  const auto position = [&](float x, float y, float z) {
    sink("<POSX>\n"sv), number(x), sink("</POSX>\n"sv);
    sink("<POSY>\n"sv), number(y), sink("</POSY>\n"sv);
    sink("<POSZ>\n"sv), number(z), sink("</POSZ>\n"sv);
  };

  sink("<TRONIVEX>\n"sv);
  sink("<PROJECTNAME>\n"sv), value(d.name), sink("</PROJECTNAME>\n"sv);
  sink("<COMPONENTCOUNT>\n"sv), integer(static_cast<int64_t>(d.components.size())), sink("</COMPONENTCOUNT>\n"sv);
  sink("<NODECOUNT>\n"sv), integer(static_cast<int64_t>(d.wires.size())), sink("</NODECOUNT>\n"sv);
  sink("<CAMERA>\n"sv);
  position(d.cameraX, d.cameraY, d.cameraZ);
  sink("<orthographicSize>\n"sv), number(d.cameraSize), sink("</orthographicSize>\n"sv);
  sink("</CAMERA>\n"sv);
  for (size_t i = 0; i < d.components.size(); ++i) {
    const ComponentRecord& c = d.components[i];
    numbered("<COMPONENT"sv, i);
    sink("<TYPE>\n"sv), value(c.type), sink("</TYPE>\n"sv);
    position(c.x, c.y, c.z);
    if (!c.label.empty()) sink("<LABEL>\n"sv), value(c.label), sink("</LABEL>\n"sv);
    numbered("</COMPONENT"sv, i);
  }
  sink("<NODE>\n"sv);
  sink("<NODECOUNT>\n"sv), integer(static_cast<int64_t>(d.wires.size())), sink("</NODECOUNT>\n"sv);
  for (size_t j = 0; j < d.wires.size(); ++j) {
    const WireRecord& w = d.wires[j];
    numbered("<FROM"sv, j), value(w.from), numbered("</FROM"sv, j);
    numbered("<FROMCHILD"sv, j), value(w.fromChild), numbered("</FROMCHILD"sv, j);
    numbered("<TARGET"sv, j), value(w.target), numbered("</TARGET"sv, j);
    numbered("<TARGETCHILD"sv, j), value(w.targetChild), numbered("</TARGETCHILD"sv, j);
  }
  sink("</NODE>\n"sv);
  sink("</TRONIVEX>\n"sv);
}

}  // namespace

void WriteProjectLayout(const ProjectDocument& d, const std::function<void(std::string_view)>& line) {
  EmitLines(d, [&](std::string_view l) { line(l.substr(0, l.size() - 1)); });
}

void WriteProjectLines(const ProjectDocument& d, const std::function<void(std::string_view)>& line) {
  EmitLines(d, line);
}

std::string ProjectText(const ProjectDocument& document) {
  std::string text;
  // A component takes about 120 bytes, a wire about 150: one allocation, mostly.
  text.reserve(512 + 128 * document.components.size() + 160 * document.wires.size());
  EmitLines(document, [&](std::string_view l) { text += l; });
  return text;
}

std::string_view StripByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

namespace {

// A value quoted in a failure message, cut short so a huge value stays readable.
std::string Quoted(std::string_view value) {
  constexpr size_t kMax = 40;
  std::string q = "\"";
  q += value.substr(0, kMax);
  if (value.size() > kMax) q += "...";
  q += '"';
  return q;
}

// What a lookup is for, put into words only when it fails.
struct What {
  const char* label;
  int32_t index = -1;  // component or wire number, or -1
  const char* detail = "";
  std::string str() const {
    std::string s = label;
    if (index >= 0) {
      s += ' ';
      s += std::to_string(index);
    }
    if (*detail != 0) {
      s += ' ';
      s += detail;
    }
    return s;
  }
};

// How many tags head + n + ">" with n >= max(from, 0) in plain decimal form stand
// in `text`: the sections or entries a count of `from` leaves unread.
size_t CountNumberedFrom(std::string_view text, std::string_view head, int64_t from) {
  const uint64_t first = from > 0 ? static_cast<uint64_t>(from) : 0;
  size_t count = 0;
  for (size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
    size_t k = at + head.size();
    const size_t digits = k;
    uint64_t n = 0;
    while (k < text.size() && k - digits < 11 && text[k] >= '0' && text[k] <= '9') n = n * 10 + (text[k++] - '0');
    if (k == digits || k == text.size() || text[k] != '>' || (text[digits] == '0' && k - digits > 1)) continue;
    if (n >= first) ++count;
  }
  return count;
}

// The read plan, stopping at the first failure (recorded in `result.failure`).
class PlanReader {
 public:
  PlanReader(std::string_view text, ProjectReadResult& result) : index_(text), result_(result) {}

  void Run() {
    const TextRange whole = index_.whole();
    ProjectDocument& d = result_.document;
    const auto name = Text(whole, tags_.name, {"the project name"});
    if (!name) return;
    d.name = std::string(*name);
    result_.nameRead = true;
    if (!Integer(whole, tags_.componentCount, {"the component count"}, result_.componentCount)) return;
    if (!Integer(whole, tags_.nodeCount, {"the wire count"}, result_.nodeCount)) return;
    const auto camera = Section(whole, tags_.camera, {"the camera section"});
    if (!camera) return;
    if (!Float(*camera, tags_.posX, {"camera x"}, d.cameraX)) return;
    if (!Float(*camera, tags_.posY, {"camera y"}, d.cameraY)) return;
    if (!Float(*camera, tags_.posZ, {"camera z"}, d.cameraZ)) return;
    if (!Float(*camera, tags_.size, {"camera size"}, d.cameraSize)) return;
    result_.headerRead = true;

    // Room for the sections announced, bounded by what the text can hold (each
    // needs its own numbered start and end tag), so a wrong count costs nothing.
    const size_t textSize = index_.text().size();
    if (result_.componentCount > 0)
      d.components.reserve(std::min<size_t>(static_cast<size_t>(result_.componentCount), textSize / 16));
    for (int32_t i = 0; i < result_.componentCount; ++i) {
      const auto section = Numbered(whole, tags_.component, {"component section", i});
      if (!section) return;
      ComponentRecord c;
      const auto type = Text(*section, tags_.type, {"component", i, "type"});
      if (!type) return;
      c.type = std::string(*type);
      if (!Float(*section, tags_.posX, {"component", i, "x"}, c.x)) return;
      if (!Float(*section, tags_.posY, {"component", i, "y"}, c.y)) return;
      if (!Float(*section, tags_.posZ, {"component", i, "z"}, c.z)) return;
      // Optional: a component section without one has no label.
      if (const auto label = index_.Lookup(*section, tags_.label.start, tags_.label.end))
        c.label = std::string(index_.View(*label));
      d.components.push_back(std::move(c));
    }

    const auto node = Section(whole, tags_.node, {"the wire section"});
    if (!node) return;
    if (result_.nodeCount > 0)
      d.wires.reserve(std::min<size_t>(static_cast<size_t>(result_.nodeCount), node->size() / 32));
    for (int32_t j = 0; j < result_.nodeCount; ++j) {
      WireRecord w;
      if (!Into(*node, tags_.from, {"wire", j, "FROM"}, w.from)) return;
      if (!Into(*node, tags_.fromChild, {"wire", j, "FROMCHILD"}, w.fromChild)) return;
      if (!Into(*node, tags_.target, {"wire", j, "TARGET"}, w.target)) return;
      if (!Into(*node, tags_.targetChild, {"wire", j, "TARGETCHILD"}, w.targetChild)) return;
      d.wires.push_back(std::move(w));
    }
    const std::string_view text = index_.text();
    result_.unreadComponents = CountNumberedFrom(text, "<COMPONENT", result_.componentCount);
    result_.unreadWires = CountNumberedFrom(text.substr(node->begin, node->size()), "<FROM", result_.nodeCount);
  }

 private:
  // A start and end tag, resolved against the index once.
  struct Pair {
    TagIndex::PreparedTag start, end;
  };
  struct HeadPair {
    TagIndex::PreparedHead start, end;
  };
  struct Tags {
    explicit Tags(const TagIndex& x)
        : name(Of(x, "<PROJECTNAME>", "</PROJECTNAME>")),
          componentCount(Of(x, "<COMPONENTCOUNT>", "</COMPONENTCOUNT>")),
          nodeCount(Of(x, "<NODECOUNT>", "</NODECOUNT>")),
          camera(Of(x, "<CAMERA>", "</CAMERA>")),
          posX(Of(x, "<POSX>", "</POSX>")),
          posY(Of(x, "<POSY>", "</POSY>")),
          posZ(Of(x, "<POSZ>", "</POSZ>")),
          size(Of(x, "<orthographicSize>", "</orthographicSize>")),
          type(Of(x, "<TYPE>", "</TYPE>")),
          label(Of(x, "<LABEL>", "</LABEL>")),
          node(Of(x, "<NODE>", "</NODE>")),
          component(Heads(x, "<COMPONENT", "</COMPONENT")),
          from(Heads(x, "<FROM", "</FROM")),
          fromChild(Heads(x, "<FROMCHILD", "</FROMCHILD")),
          target(Heads(x, "<TARGET", "</TARGET")),
          targetChild(Heads(x, "<TARGETCHILD", "</TARGETCHILD")) {}
    static Pair Of(const TagIndex& x, std::string_view s, std::string_view e) { return {x.Prepare(s), x.Prepare(e)}; }
    static HeadPair Heads(const TagIndex& x, std::string_view s, std::string_view e) {
      return {x.PrepareHead(s), x.PrepareHead(e)};
    }
    Pair name, componentCount, nodeCount, camera, posX, posY, posZ, size, type, label, node;
    HeadPair component, from, fromChild, target, targetChild;
  };

  void Fail(std::string why) { result_.failure = std::move(why); }

  std::optional<TextRange> Section(TextRange scope, const Pair& tags, What what) {
    const std::optional<TextRange> r = index_.Lookup(scope, tags.start, tags.end);
    if (!r)
      Fail(what.str() + " is missing (" + std::string(tags.start.text) + " ... " + std::string(tags.end.text) + ")");
    return r;
  }
  std::optional<std::string_view> Text(TextRange scope, const Pair& tags, What what) {
    const std::optional<TextRange> r = Section(scope, tags, what);
    if (!r) return std::nullopt;
    return index_.View(*r);
  }
  std::optional<TextRange> Numbered(TextRange scope, const HeadPair& heads, What what) {
    const std::optional<TextRange> r = index_.LookupNumbered(scope, heads.start, heads.end, what.index);
    if (!r) {
      Fail(what.str() + " is missing (" + NumberedTag(heads.start.head, what.index) + " ... " +
           NumberedTag(heads.end.head, what.index) + ")");
    }
    return r;
  }
  bool Into(TextRange scope, const HeadPair& heads, What what, std::string& out) {
    const auto value = Numbered(scope, heads, what);
    if (!value) return false;
    out = std::string(index_.View(*value));
    return true;
  }
  bool Integer(TextRange scope, const Pair& tags, What what, int32_t& out) {
    const auto value = Text(scope, tags, what);
    if (!value) return false;
    const std::optional<int32_t> n = ParseInt(*value);
    if (!n) {
      Fail(what.str() + " is not an integer: " + Quoted(*value));
      return false;
    }
    out = *n;
    return true;
  }
  bool Float(TextRange scope, const Pair& tags, What what, float& out) {
    const auto value = Text(scope, tags, what);
    if (!value) return false;
    const std::optional<float> f = ParseFloat(*value);
    if (!f) {
      Fail(what.str() + " is not a number: " + Quoted(*value));
      return false;
    }
    out = *f;
    return true;
  }

  TagIndex index_;
  ProjectReadResult& result_;
  Tags tags_{index_};
};

}  // namespace

namespace {

// The read in one pass, for a text laid out as the writer lays it out: its tags
// are exactly the layout's, in the layout's order (any number of component
// sections, each with or without its label, and wire entries, each numbered in
// turn from 0), and there is no other
// "<" in it. Text between tags may be anything else: indentation, CR LF, blank
// lines, text where the layout has no value.
//
// Why this reads what the plan reads: every tag the plan looks up is "<", a body
// without "<" or ">", and ">". An occurrence of such a tag starts at a "<", so
// here at one of the layout's tags, and it matches there only if it is that tag
// (each holds one ">", at its end). In the layout each tag the plan looks up
// occurs once in its scope ("<NODECOUNT>" twice, and the plan wants the first),
// and its end tag is the next tag. So every lookup finds the next tag of the
// layout, and its value is the text since the tag before, trimmed alike.
class LayoutReader {
 public:
  LayoutReader(std::string_view text, ProjectReadResult& result) : text_(text), result_(result) {}

  // False when the text is not laid out that way, holds fewer sections or entries
  // than its counts, or has a number that does not parse: the plan then reads it
  // again from the start (and says why it fails, if it does).
  bool Run() {
    ProjectDocument& d = result_.document;
    if (!Tag("<TRONIVEX>") || !Tag("<PROJECTNAME>") || !Tag("</PROJECTNAME>")) return false;
    d.name = std::string(Value());
    if (!Tag("<COMPONENTCOUNT>") || !Tag("</COMPONENTCOUNT>") || !Integer(result_.componentCount)) return false;
    if (!Tag("<NODECOUNT>") || !Tag("</NODECOUNT>") || !Integer(result_.nodeCount)) return false;
    if (!Tag("<CAMERA>")) return false;
    if (!Tag("<POSX>") || !Tag("</POSX>") || !Float(d.cameraX)) return false;
    if (!Tag("<POSY>") || !Tag("</POSY>") || !Float(d.cameraY)) return false;
    if (!Tag("<POSZ>") || !Tag("</POSZ>") || !Float(d.cameraZ)) return false;
    if (!Tag("<orthographicSize>") || !Tag("</orthographicSize>") || !Float(d.cameraSize)) return false;
    if (!Tag("</CAMERA>")) return false;

    // Sections past N are laid out like the others but not read, as by the plan.
    const int64_t n = result_.componentCount;
    if (n > 0) d.components.reserve(std::min<size_t>(static_cast<size_t>(n), text_.size() / 16));
    uint32_t i = 0;
    for (; Numbered("<COMPONENT", i); ++i) {
      const bool read = i < n;
      ComponentRecord c;
      if (!Tag("<TYPE>") || !Tag("</TYPE>")) return false;
      if (read) c.type = std::string(Value());
      if (!Tag("<POSX>") || !Tag("</POSX>") || (read && !Float(c.x))) return false;
      if (!Tag("<POSY>") || !Tag("</POSY>") || (read && !Float(c.y))) return false;
      if (!Tag("<POSZ>") || !Tag("</POSZ>") || (read && !Float(c.z))) return false;
      if (Tag("<LABEL>")) {
        if (!Tag("</LABEL>")) return false;
        if (read) c.label = std::string(Value());
      }
      if (!Numbered("</COMPONENT", i)) return false;
      if (read) d.components.push_back(std::move(c));
    }
    if (n > i) return false;
    result_.unreadComponents = i - static_cast<uint32_t>(std::max<int64_t>(n, 0));

    if (!Tag("<NODE>") || !Tag("<NODECOUNT>") || !Tag("</NODECOUNT>")) return false;
    const int64_t m = result_.nodeCount;
    if (m > 0) d.wires.reserve(std::min<size_t>(static_cast<size_t>(m), text_.size() / 32));
    uint32_t j = 0;
    for (; Numbered("<FROM", j); ++j) {
      const bool read = j < m;
      WireRecord w;
      if (!Numbered("</FROM", j)) return false;
      if (read) w.from = std::string(Value());
      if (!Numbered("<FROMCHILD", j) || !Numbered("</FROMCHILD", j)) return false;
      if (read) w.fromChild = std::string(Value());
      if (!Numbered("<TARGET", j) || !Numbered("</TARGET", j)) return false;
      if (read) w.target = std::string(Value());
      if (!Numbered("<TARGETCHILD", j) || !Numbered("</TARGETCHILD", j)) return false;
      if (read) w.targetChild = std::string(Value());
      if (read) d.wires.push_back(std::move(w));
    }
    if (m > j) return false;
    result_.unreadWires = j - static_cast<uint32_t>(std::max<int64_t>(m, 0));
    if (!Tag("</NODE>") || !Tag("</TRONIVEX>")) return false;
    if (std::memchr(text_.data() + at_, '<', text_.size() - at_) != nullptr) return false;

    result_.nameRead = true;
    result_.headerRead = true;
    return true;
  }

 private:
  // Where the next "<" is, or npos. Values are short, so a few characters are
  // looked at one by one before the whole rest is searched.
  size_t NextOpen() const {
    const char* data = text_.data();
    const size_t size = text_.size();
    for (size_t k = at_, stop = std::min(size, at_ + 16); k < stop; ++k)
      if (data[k] == '<') return k;
    if (at_ + 16 >= size) return std::string_view::npos;
    const void* lt = std::memchr(data + at_ + 16, '<', size - at_ - 16);
    return lt == nullptr ? std::string_view::npos : static_cast<size_t>(static_cast<const char*>(lt) - data);
  }
  // Moves past the next tag if it is `tag`; the text between the previous tag and
  // it is then the value.
  bool Tag(std::string_view tag) {
    const size_t open = NextOpen();
    if (open == std::string_view::npos || text_.size() - open < tag.size() ||
        std::memcmp(text_.data() + open, tag.data(), tag.size()) != 0)
      return false;
    value_ = {at_, open};
    at_ = open + tag.size();
    return true;
  }
  // The same for head + n + ">", with n in its plain decimal form.
  bool Numbered(std::string_view head, uint32_t n) {
    const size_t open = NextOpen();
    const char* data = text_.data();
    const size_t size = text_.size();
    if (open == std::string_view::npos || size - open < head.size() + 2 ||
        std::memcmp(data + open, head.data(), head.size()) != 0)
      return false;
    const size_t first = open + head.size();
    size_t k = first;
    uint64_t number = 0;
    while (k < size && k - first < 11 && data[k] >= '0' && data[k] <= '9')
      number = number * 10 + static_cast<uint64_t>(data[k++] - '0');
    if (k == first || k == size || data[k] != '>' || number != n || (data[first] == '0' && k - first > 1))
      return false;
    value_ = {at_, open};
    at_ = k + 1;
    return true;
  }
  // The value, trimmed as a lookup trims it. Nearly every value starts and ends
  // with a plain character (below 0x80, not white space): then nothing is trimmed.
  std::string_view Value() const {
    TextRange r = value_;
    // Writer's values stand between two line feeds.
    if (r.size() >= 2 && text_[r.begin] == '\n' && text_[r.end - 1] == '\n') ++r.begin, --r.end;
    if (r.size() > 0 && Plain(text_[r.begin]) && Plain(text_[r.end - 1])) return text_.substr(r.begin, r.size());
    r = TrimWhiteSpace(text_, value_);
    return text_.substr(r.begin, r.size());
  }
  static bool Plain(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && u != ' ' && !(u >= '\t' && u <= '\r');
  }
  bool Integer(int32_t& out) const {
    const std::optional<int32_t> v = ParseInt(Value());
    if (v) out = *v;
    return v.has_value();
  }
  bool Float(float& out) const {
    const std::optional<float> v = ParseFloat(Value());
    if (v) out = *v;
    return v.has_value();
  }

  std::string_view text_;
  ProjectReadResult& result_;
  size_t at_ = 0;      // just past the last tag moved over
  TextRange value_{};  // the text between the last two tags
};

}  // namespace

ProjectReadResult ReadProjectTextByPlan(std::string_view text) {
  ProjectReadResult result;
  PlanReader(StripByteOrderMark(text), result).Run();
  return result;
}

ProjectReadResult ReadProjectText(std::string_view text) {
  text = StripByteOrderMark(text);
  {
    ProjectReadResult result;
    if (LayoutReader(text, result).Run()) return result;
  }
  return ReadProjectTextByPlan(text);
}

}  // namespace tvx
