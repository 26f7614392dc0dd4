#include "storage/project_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace tvx {

std::string NumberedTag(std::string_view namePart, int64_t index) {
  std::string tag(namePart);
  tag += std::to_string(index);
  tag += '>';
  return tag;
}

void WriteProjectLayout(const ProjectDocument& d, const std::function<void(std::string_view)>& line) {
  std::string buffer;  // reused for every composed line
  const auto number = [&](float v) {
    buffer.clear();
    AppendFloat(buffer, v);
    line(buffer);
  };
  // Composed lines with a number go through a small array on the stack: no string
  // work per line. A head too long for it (never one of ours) takes the buffer.
  const auto integer = [&](int64_t v) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    line(std::string_view(digits, static_cast<size_t>(r.ptr - digits)));
  };
  const auto numbered = [&](std::string_view namePart, size_t i) {
    char tag[64];
    if (namePart.size() + 22 > sizeof tag) {
      buffer.assign(namePart);
      buffer += std::to_string(i);
      buffer += '>';
      line(buffer);
      return;
    }
    std::memcpy(tag, namePart.data(), namePart.size());
    char* end = std::to_chars(tag + namePart.size(), tag + sizeof tag - 1, i).ptr;
    *end++ = '>';
    line(std::string_view(tag, static_cast<size_t>(end - tag)));
  };
  const auto position = [&](float x, float y, float z) {
    line("<POSX>"), number(x), line("</POSX>");
    line("<POSY>"), number(y), line("</POSY>");
    line("<POSZ>"), number(z), line("</POSZ>");
  };

  line("<TRONIVEX>");
  line("<PROJECTNAME>"), line(d.name), line("</PROJECTNAME>");
  line("<COMPONENTCOUNT>"), integer(static_cast<int64_t>(d.components.size())), line("</COMPONENTCOUNT>");
  line("<NODECOUNT>"), integer(static_cast<int64_t>(d.wires.size())), line("</NODECOUNT>");
  line("<CAMERA>");
  position(d.cameraX, d.cameraY, d.cameraZ);
  line("<orthographicSize>"), number(d.cameraSize), line("</orthographicSize>");
  line("</CAMERA>");
  for (size_t i = 0; i < d.components.size(); ++i) {
    const ComponentRecord& c = d.components[i];
    numbered("<COMPONENT", i);
    line("<TYPE>"), line(c.type), line("</TYPE>");
    position(c.x, c.y, c.z);
    numbered("</COMPONENT", i);
  }
  line("<NODE>");
  line("<NODECOUNT>"), integer(static_cast<int64_t>(d.wires.size())), line("</NODECOUNT>");
  for (size_t j = 0; j < d.wires.size(); ++j) {
    const WireRecord& w = d.wires[j];
    numbered("<FROM", j), line(w.from), numbered("</FROM", j);
    numbered("<FROMCHILD", j), line(w.fromChild), numbered("</FROMCHILD", j);
    numbered("<TARGET", j), line(w.target), numbered("</TARGET", j);
    numbered("<TARGETCHILD", j), line(w.targetChild), numbered("</TARGETCHILD", j);
  }
  line("</NODE>");
  line("</TRONIVEX>");
}

std::string ProjectText(const ProjectDocument& document) {
  std::string text;
  WriteProjectLayout(document, [&](std::string_view l) {
    text += l;
    text += '\n';
  });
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
    if (index >= 0) s += " " + std::to_string(index);
    if (*detail != 0) s += std::string(" ") + detail;
    return s;
  }
};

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
    Pair name, componentCount, nodeCount, camera, posX, posY, posZ, size, type, node;
    HeadPair component, from, fromChild, target, targetChild;
  };

  void Fail(std::string why) { result_.failure = std::move(why); }

  std::optional<TextRange> Section(TextRange scope, const Pair& tags, What what) {
    const std::optional<TextRange> r = index_.Lookup(scope, tags.start, tags.end);
    if (!r) Fail("no " + what.str() + " (" + std::string(tags.start.text) + " ... " + std::string(tags.end.text) + ")");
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
      Fail("no " + what.str() + " (" + NumberedTag(heads.start.head, what.index) + " ... " +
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

ProjectReadResult ReadProjectText(std::string_view text) {
  ProjectReadResult result;
  PlanReader(StripByteOrderMark(text), result).Run();
  return result;
}

}  // namespace tvx
