#pragma once
// The project file: one text file of tagged lines, UTF-8 without a byte-order mark,
// every tag and every value on a line of its own, each line ending with one line
// feed:
//
//   <TRONIVEX>
//   <PROJECTNAME> name </PROJECTNAME>
//   <COMPONENTCOUNT> N </COMPONENTCOUNT>
//   <NODECOUNT> M </NODECOUNT>
//   <CAMERA> <POSX> x </POSX> <POSY> y </POSY> <POSZ> z </POSZ>
//            <orthographicSize> size </orthographicSize> </CAMERA>
//   N times: <COMPONENTi> <TYPE> type </TYPE> <POSX>..<POSY>..<POSZ>..
//            [<LABEL> text </LABEL>] </COMPONENTi>
//   <NODE> <NODECOUNT> M </NODECOUNT>
//   M times: <FROMj> c </FROMj> <FROMCHILDj> pin </FROMCHILDj>
//            <TARGETj> c </TARGETj> <TARGETCHILDj> pin </TARGETCHILDj>
//   </NODE>
//   </TRONIVEX>
//
// 30 + 14 N + 12 M lines, and three more per labelled component: the label is
// written only when it is not empty, so a file without labels is laid out as it
// always was, and a reader that does not know the tag never looks it up. A wire end is a component section number and the name of
// a pin object inside that component. Readers do not depend on lines: each value
// is found by the tag lookup inside its scope (the whole text, the camera section,
// a component section, the wire section), so CR LF, indentation and blank lines
// read the same. No escaping: a value holding tag text confuses later lookups.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/number_text.h"
#include "storage/project_paths.h"
#include "storage/tag_lookup.h"

namespace tvx {

struct ComponentRecord {
  // Written out, so a record made without a label ({type, x, y, z}) needs none.
  ComponentRecord() = default;
  ComponentRecord(std::string type, float x, float y, float z, std::string label = {})
      : type(std::move(type)), x(x), y(y), z(z), label(std::move(label)) {}

  std::string type;  // catalogue type name
  float x = 0, y = 0, z = 0;
  std::string label;  // "" when the component has none
};

struct WireRecord {
  std::string from;         // component section number of the output pin's component
  std::string fromChild;    // output pin object name
  std::string target;       // component section number of the input pin's component
  std::string targetChild;  // input pin object name
};

// The content of one project file. The defaults are those of a new project.
struct ProjectDocument {
  std::string name;
  float cameraX = 0, cameraY = 0, cameraZ = 0;
  float cameraSize = 15;  // orthographic size
  std::vector<ComponentRecord> components;
  std::vector<WireRecord> wires;
};

// "<" + name + index + ">", e.g. NumberedTag("</FROM", 3) == "</FROM3>".
std::string NumberedTag(std::string_view namePart, int64_t index);

// The component section a wire end names: plain decimal text exactly as the
// loader names components ("0", "12"; not "012", "+1" or " 1"), below `count`.
std::optional<size_t> SectionNumber(std::string_view name, size_t count);

// Hands every line of the file, in order and without its line feed, to `line`.
void WriteProjectLayout(const ProjectDocument& document, const std::function<void(std::string_view)>& line);
// The same lines, each with its line feed, as one text per line: what a file is
// written from, one write per line, without copying a line to add its feed.
void WriteProjectLines(const ProjectDocument& document, const std::function<void(std::string_view)>& line);
// The whole file text, every line ending with "\n".
std::string ProjectText(const ProjectDocument& document);

// A leading UTF-8 byte-order mark is not part of the text.
std::string_view StripByteOrderMark(std::string_view text);

struct ProjectReadResult {
  ProjectDocument document;    // as far as it was read
  int32_t componentCount = 0;  // N as written (may be negative or disagree with the sections)
  int32_t nodeCount = 0;       // M as written in the header
  bool nameRead = false;       // the project name was read
  bool headerRead = false;     // name, N, M and the camera were read
  std::string failure;         // why the read stopped; empty when everything was read
  // In a text that was read: component sections and wire entries the counts leave
  // out (numbered N and above, M and above), which the read passes over.
  size_t unreadComponents = 0;
  size_t unreadWires = 0;
  bool ok() const { return failure.empty(); }
};

// The read plan: name, N, M (first copy), the camera section and its four values,
// then component sections 0..N-1 in the whole text, then the wire section and
// wire entries 0..M-1 inside it. Stops at the first lookup that fails or the
// first number that does not parse. The root tags and the second copy of M are
// never read. `text` is the file content (a byte-order mark is allowed).
//
// A text whose tags are exactly those the writer writes, in its order, with no
// other "<" anywhere, is read in one pass from front to back: there every lookup
// of the plan finds the next tag of the layout, so the result is the same. Any
// other text, or one whose numbers do not all parse, goes through the plan.
ProjectReadResult ReadProjectText(std::string_view text);
// The read plan alone, lookup by lookup, for any text (ReadProjectText's answer).
ProjectReadResult ReadProjectTextByPlan(std::string_view text);

}  // namespace tvx
