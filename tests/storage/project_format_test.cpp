// The project file layout and the read plan, on texts alone.
#include "storage/project_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace tvx {
namespace {

// Checks that a project document survives being written to text and read back, and that damaged or
// rearranged text fails in a defined way. SampleDocument builds the input, ProjectText writes it,
// ReadProjectText reads it and ExpectSameDocument compares the outcome with the source. Header,
// Component and Wire instead assemble compact text by hand, so sections can be reordered or
// disagree with their counts. The last test feeds written and randomly damaged texts to both
// readers and demands equal results.
ProjectDocument SampleDocument(int components, int wires) {
  ProjectDocument d;
  d.name = "Sample";
  d.cameraX = 1.5f;
  d.cameraY = -2;
  d.cameraZ = -10;
  d.cameraSize = 12.25f;
  // Odd indexes are NOT, even ones AND. The multiples of 0.5 and 1.25 are exact in a float, so a
  // round trip can be compared without tolerance.
  for (int i = 0; i < components; ++i)
    d.components.push_back({i % 2 ? "NOT" : "AND", 0.5f * i, -1.25f * i, 0});
  // The wires form a ring: with 3 components, wire 2 runs from "2" to "0". The max prevents a
  // modulo by zero when there are no components; each wire then runs from "0" to "0".
  for (int j = 0; j < wires; ++j)
    d.wires.push_back({std::to_string(j % std::max(components, 1)), "Y",
                       std::to_string((j + 1) % std::max(components, 1)), j % 2 ? "B" : "A"});
  return d;
}

// Splits at '\n' only, so a '\r' would stay in its line, and a final newline adds no empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

void ExpectSameDocument(const ProjectDocument& a, const ProjectDocument& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.cameraX, b.cameraX);
  EXPECT_EQ(a.cameraY, b.cameraY);
  EXPECT_EQ(a.cameraZ, b.cameraZ);
  EXPECT_EQ(a.cameraSize, b.cameraSize);
  // The sizes are fatal checks because the loop indexes both lists. A mismatch ends this helper,
  // not the test that called it.
  ASSERT_EQ(a.components.size(), b.components.size());
  for (size_t i = 0; i < a.components.size(); ++i) {
    EXPECT_EQ(a.components[i].type, b.components[i].type) << i;
    EXPECT_EQ(a.components[i].x, b.components[i].x) << i;
    EXPECT_EQ(a.components[i].y, b.components[i].y) << i;
    EXPECT_EQ(a.components[i].z, b.components[i].z) << i;
    EXPECT_EQ(a.components[i].label, b.components[i].label) << i;
  }
  ASSERT_EQ(a.wires.size(), b.wires.size());
  for (size_t j = 0; j < a.wires.size(); ++j) {
    EXPECT_EQ(a.wires[j].from, b.wires[j].from) << j;
    EXPECT_EQ(a.wires[j].fromChild, b.wires[j].fromChild) << j;
    EXPECT_EQ(a.wires[j].target, b.wires[j].target) << j;
    EXPECT_EQ(a.wires[j].targetChild, b.wires[j].targetChild) << j;
  }
}

TEST(ProjectLayout, NewProjectTemplateExactly) {
  ProjectDocument d;
  d.name = "  Lamp  ";
  // Just the name was set, so the camera size of 15 is the document's own default. The name is
  // written with its outer spaces.
  EXPECT_EQ(ProjectText(d),
            "<TRONIVEX>\n<PROJECTNAME>\n  Lamp  \n</PROJECTNAME>\n<COMPONENTCOUNT>\n0\n</COMPONENTCOUNT>\n"
            "<NODECOUNT>\n0\n</NODECOUNT>\n<CAMERA>\n<POSX>\n0\n</POSX>\n<POSY>\n0\n</POSY>\n<POSZ>\n0\n</POSZ>\n"
            "<orthographicSize>\n15\n</orthographicSize>\n</CAMERA>\n<NODE>\n<NODECOUNT>\n0\n</NODECOUNT>\n"
            "</NODE>\n</TRONIVEX>\n");
  const ProjectReadResult r = ReadProjectText(ProjectText(d));
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.document.name, "Lamp");  // read back trimmed
  EXPECT_EQ(r.document.cameraSize, 15);
  EXPECT_TRUE(r.document.components.empty());
  EXPECT_TRUE(r.document.wires.empty());
}

TEST(ProjectLayout, SectionsAndEntriesLineByLine) {
  const ProjectDocument d = SampleDocument(2, 1);
  const std::vector<std::string> lines = Lines(ProjectText(d));
  const std::vector<std::string> component1 = {"<COMPONENT1>", "<TYPE>",  "NOT",    "</TYPE>", "<POSX>",
                                               "0.5",          "</POSX>", "<POSY>", "-1.25",   "</POSY>",
                                               "<POSZ>",       "0",       "</POSZ>", "</COMPONENT1>"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 24 + 14, lines.begin() + 24 + 28), component1);
  const std::vector<std::string> wire0 = {"<FROM0>",   "0", "</FROM0>",   "<FROMCHILD0>",   "Y", "</FROMCHILD0>",
                                          "<TARGET0>", "1", "</TARGET0>", "<TARGETCHILD0>", "A", "</TARGETCHILD0>"};
  // Four lines open the wire section: its NODE tag and a three-line count. It starts at 52, so the
  // first wire is at 56.
  const size_t wiresAt = 24 + 28 + 4;
  EXPECT_EQ(std::vector<std::string>(lines.begin() + wiresAt, lines.begin() + wiresAt + 12), wire0);
  EXPECT_EQ(lines[wiresAt - 4], "<NODE>");
  EXPECT_EQ(lines[wiresAt - 2], "1");  // the wire count again
}

TEST(ProjectLayout, LineCountAndRoundTrip) {
  // The sizes cover empty lists, wires without components, and indexes of one, two and three
  // digits.
  for (auto [n, m] : {std::pair{0, 0}, {1, 0}, {0, 1}, {3, 2}, {12, 11}, {101, 250}}) {
    const ProjectDocument d = SampleDocument(n, m);
    const std::string text = ProjectText(d);
    // Thirty lines are fixed, a component adds 14 and a wire 12: for 3 and 2 that is 30 + 42 + 24
    // = 96.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30 + 14 * n + 12 * m) << n << " " << m;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const ProjectReadResult r = ReadProjectText(text);
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_EQ(r.componentCount, n);
    EXPECT_EQ(r.nodeCount, m);
    ExpectSameDocument(r.document, d);
  }
}

TEST(ProjectRead, LineEndsIndentationBlankLinesAndMarkReadTheSame) {
  const ProjectDocument d = SampleDocument(3, 2);
  const std::string text = ProjectText(d);
  std::string crlf, indented;
  for (const std::string& line : Lines(text)) {
    crlf += line + "\r\n";
    // Puts white space around each value and blank lines after it, so the document comes back
    // unchanged only if values are trimmed.
    indented += "\t  " + line + "   \n\n \r\n";
  }
  for (const std::string& variant : {crlf, indented, "\xEF\xBB\xBF" + text}) {
    const ProjectReadResult r = ReadProjectText(variant);
    ASSERT_TRUE(r.ok()) << r.failure;
    ExpectSameDocument(r.document, d);
  }
}

TEST(ProjectLayout, LabelFollowsPositionOnlyWhenThere) {
  ProjectDocument d = SampleDocument(3, 1);
  const std::string unlabelled = ProjectText(d);
  d.components[1].label = "Sum out";
  const std::string text = ProjectText(d);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30 + 14 * 3 + 12 + 3);
  const std::vector<std::string> lines = Lines(text);
  const size_t component1 = 24 + 14;
  EXPECT_EQ(lines[component1], "<COMPONENT1>");
  EXPECT_EQ(lines[component1 + 12], "</POSZ>");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + component1 + 13, lines.begin() + component1 + 17),
            (std::vector<std::string>{"<LABEL>", "Sum out", "</LABEL>", "</COMPONENT1>"}));
  // Taking the label away again gives back the file as it was, byte for byte.
  d.components[1].label.clear();
  EXPECT_EQ(ProjectText(d), unlabelled);

  for (const std::string& variant : {text, "\xEF\xBB\xBF" + text}) {
    const ProjectReadResult r = ReadProjectText(variant);
    ASSERT_TRUE(r.ok()) << r.failure;
    // The label was cleared for the byte comparison, but the text still holds it, so the expected
    // document needs it back.
    d.components[1].label = "Sum out";
    ExpectSameDocument(r.document, d);
  }
}

TEST(ProjectRead, LabelBelongsToItsOwnSection) {
  // A label written by hand elsewhere in the file (before the component sections,
  // in the wire section) labels nothing; one inside a section labels that one.
  ProjectDocument d = SampleDocument(2, 1);
  d.components[0].label = "In";
  std::string text = ProjectText(d);
  text.insert(text.find("<COMPONENT0>"), "<LABEL>\nstray\n</LABEL>\n");
  // Looked up after the first insertion, which shifted the text. This label lies behind component
  // 1, which must still come back without one.
  text.insert(text.find("<FROM0>"), "<LABEL>\nwire\n</LABEL>\n");
  for (const ProjectReadResult& r : {ReadProjectText(text), ReadProjectTextByPlan(text)}) {
    ASSERT_TRUE(r.ok()) << r.failure;
    ASSERT_EQ(r.document.components.size(), 2u);
    EXPECT_EQ(r.document.components[0].label, "In");
    EXPECT_EQ(r.document.components[1].label, "");
    EXPECT_EQ(r.document.wires[0].fromChild, "Y");
  }
}

// Texts built by hand to test the scopes of the read plan.
std::string Header(const std::string& n, const std::string& m, const std::string& camera) {
  return "<PROJECTNAME>P</PROJECTNAME><COMPONENTCOUNT>" + n + "</COMPONENTCOUNT><NODECOUNT>" + m +
         "</NODECOUNT>" + camera;
}
const std::string kCamera = "<CAMERA><POSX>1</POSX><POSY>2</POSY><POSZ>3</POSZ><orthographicSize>4</orthographicSize></CAMERA>";
std::string Component(int i, const std::string& type, const std::string& x) {
  const std::string k = std::to_string(i);
  return "<COMPONENT" + k + "><TYPE>" + type + "</TYPE><POSX>" + x + "</POSX><POSY>0</POSY><POSZ>0</POSZ></COMPONENT" +
         k + ">";
}
// A wire has no enclosing tag; the index in its four tag names is what holds the fields together.
std::string Wire(int j, const std::string& from, const std::string& target) {
  const std::string k = std::to_string(j);
  return "<FROM" + k + ">" + from + "</FROM" + k + "><FROMCHILD" + k + ">Y</FROMCHILD" + k + "><TARGET" + k + ">" +
         target + "</TARGET" + k + "><TARGETCHILD" + k + ">A</TARGETCHILD" + k + ">";
}

TEST(ProjectRead, ScopesKeepLikeTagsApart) {
  // Components before the camera: each POSX comes from its own section.
  const std::string text = "<PROJECTNAME>P</PROJECTNAME><COMPONENTCOUNT>2</COMPONENTCOUNT><NODECOUNT>11</NODECOUNT>" +
                           Component(1, "OR", "7") + Component(0, "AND", "6") + kCamera + "<NODE><NODECOUNT>99</NODECOUNT>" +
                           [] {
                             std::string wires;
                             // Wires are written from 10 down to 0, so their order in the result
                             // has to come from the tags. FROM10 stands ahead of FROM1, where a
                             // lookup by prefix would meet it first.
                             for (int j = 10; j >= 0; --j) wires += Wire(j, std::to_string(j % 2), std::to_string(j));
                             return wires;
                           }() +
                           "</NODE>";
  const ProjectReadResult r = ReadProjectText(text);
  ASSERT_TRUE(r.ok()) << r.failure;
  // A search over the whole text would find the 7 of component 1 first.
  EXPECT_EQ(r.document.cameraX, 1);
  EXPECT_EQ(r.document.cameraSize, 4);
  ASSERT_EQ(r.document.components.size(), 2u);
  EXPECT_EQ(r.document.components[0].type, "AND");
  EXPECT_EQ(r.document.components[0].x, 6);
  EXPECT_EQ(r.document.components[1].x, 7);
  EXPECT_EQ(r.nodeCount, 11);  // the header copy, not the 99 of the wire section
  ASSERT_EQ(r.document.wires.size(), 11u);
  for (int j = 0; j <= 10; ++j) {  // <FROM1> is neither <FROMCHILD1> nor <FROM10>
    EXPECT_EQ(r.document.wires[j].from, std::to_string(j % 2)) << j;
    EXPECT_EQ(r.document.wires[j].target, std::to_string(j)) << j;
  }
}

TEST(ProjectRead, CountsAgainstSections) {
  const std::string components = Component(0, "AND", "0") + Component(1, "OR", "1");
  const std::string wires = Wire(0, "0", "1") + Wire(1, "1", "0");
  // The text holds two components and two wires in each row; just the header counts change. The
  // expected sizes are what the document holds afterwards, on failure too.
  const struct {
    const char* name;
    std::string n, m;
    bool ok;
    size_t components, wires;
    bool headerRead;
    size_t unreadComponents = 0, unreadWires = 0;  // what the counts leave out
  } cases[] = {
      {"as written", "2", "2", true, 2, 2, true},
      {"N smaller", "1", "2", true, 1, 2, true, 1, 0},
      {"M smaller", "2", "1", true, 2, 1, true, 0, 1},
      {"N zero", "0", "2", true, 0, 2, true, 2, 0},
      {"M zero", "2", "0", true, 2, 0, true, 0, 2},
      {"N negative", "-3", "2", true, 0, 2, true, 2, 0},
      {"M negative", "2", "-1", true, 2, 0, true, 0, 2},
      {"N larger", "3", "2", false, 2, 0, true},
      {"M larger", "2", "3", false, 2, 2, true},
      {"N not a number", "two", "2", false, 0, 0, false},
      {"N with spaces", " 2 ", "2", true, 2, 2, true},
  };
  for (const auto& c : cases) {
    // Too small a count is accepted and the surplus reported: N of 1 reads one component and
    // leaves one unread. A negative count acts as zero. Too large a count fails but keeps what was
    // read: N of 3 gives two components and no wires, M of 3 gives both wires.
    const ProjectReadResult r = ReadProjectText(Header(c.n, c.m, kCamera) + components + "<NODE>" + wires + "</NODE>");
    EXPECT_EQ(r.ok(), c.ok) << c.name << ": " << r.failure;
    EXPECT_EQ(r.document.components.size(), c.components) << c.name;
    EXPECT_EQ(r.document.wires.size(), c.wires) << c.name;
    EXPECT_EQ(r.headerRead, c.headerRead) << c.name;
    EXPECT_EQ(r.unreadComponents, c.unreadComponents) << c.name;
    EXPECT_EQ(r.unreadWires, c.unreadWires) << c.name;
  }
  // The wire section must be there even when there are no wires to read.
  const ProjectReadResult noNode = ReadProjectText(Header("0", "0", kCamera));
  EXPECT_FALSE(noNode.ok());
  EXPECT_TRUE(noNode.headerRead);
}

TEST(ProjectRead, EveryTruncationFailsCleanlyUntilTheWireSectionEnds) {
  const std::string text = ProjectText(SampleDocument(3, 2));
  const std::vector<std::string> lines = Lines(text);
  // For 3 components and 2 wires there are 96 lines, and the closing NODE tag has index 94.
  // Prefixes of up to 94 lines must fail; 95 is enough, so the final closing tag is not required.
  const size_t nodeEnd = std::find(lines.begin(), lines.end(), "</NODE>") - lines.begin();
  std::string prefix;
  for (size_t k = 0; k <= lines.size(); ++k) {
    const ProjectReadResult r = ReadProjectText(prefix);
    EXPECT_EQ(r.ok(), k > nodeEnd) << "first " << k << " lines: " << r.failure;
    if (!r.ok()) {
      EXPECT_FALSE(r.failure.empty());
    }
    // Grows after the check, so round k reads exactly k lines, starting with the empty text.
    if (k < lines.size()) prefix += lines[k] + "\n";
  }
}

TEST(ProjectRead, ValuesHoldingTagTextMisleadLaterLookups) {
  // A name holding "<CAMERA>": the camera section starts inside the name, and still
  // reaches the real camera values after it.
  ProjectDocument d = SampleDocument(1, 0);
  d.name = "A <CAMERA> B";
  ProjectReadResult r = ReadProjectText(ProjectText(d));
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.document.cameraX, d.cameraX);
  // One that brings its own camera values takes them.
  d.name = "<CAMERA><POSX>99</POSX>";
  r = ReadProjectText(ProjectText(d));
  ASSERT_TRUE(r.ok()) << r.failure;
  // The 99 stands ahead of the real 1.5 within the camera section, and the first match wins.
  EXPECT_EQ(r.document.cameraX, 99);
  // One that closes its own tag early cuts the name short.
  d.name = "x</PROJECTNAME>";
  r = ReadProjectText(ProjectText(d));
  EXPECT_EQ(r.document.name, "x");
  // A type name holding an end tag makes that component's section end early.
  d = SampleDocument(2, 0);
  d.components[0].type = "AND</COMPONENT0>";
  r = ReadProjectText(ProjectText(d));
  // Component 0 now ends before its position, so there is no POSX to read. The counts and camera
  // had been read by then.
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.headerRead);
}

TEST(ProjectRead, NumbersThatDoNotParseStopTheRead) {
  ProjectDocument d = SampleDocument(1, 0);
  std::string text = ProjectText(d);
  const std::string bad = [&] {
    std::string t = text;
    // The tag and its newline are 19 characters long, so this is where the value starts. The
    // replacement runs to the next newline and swaps 12.25 as a whole.
    const size_t at = t.find("<orthographicSize>\n") + 19;
    t.replace(at, t.find('\n', at) - at, "12,5.5.5");
    return t;
  }();
  const ProjectReadResult r = ReadProjectText(bad);
  EXPECT_FALSE(r.ok());
  // The camera is part of the header, so a bad size leaves it unread although the name and counts
  // are well formed.
  EXPECT_FALSE(r.headerRead);
  EXPECT_NE(r.failure.find("camera size"), std::string::npos) << r.failure;
}

// Texts laid out as the writer lays them out are read in one pass; everything else
// by the plan. Whatever the text, both must give the same result, failures and
// their reasons included: checked on written files and on files changed at random
// places by the kinds of damage that matter (stray "<" or ">", tags out of place,
// spaces of every kind, counts that disagree, cut-off text).
void ExpectSameRead(const std::string& text, const std::string& what) {
  const ProjectReadResult fast = ReadProjectText(text);
  const ProjectReadResult plan = ReadProjectTextByPlan(text);
  ASSERT_EQ(fast.failure, plan.failure) << what;
  ASSERT_EQ(fast.nameRead, plan.nameRead) << what;
  ASSERT_EQ(fast.headerRead, plan.headerRead) << what;
  ASSERT_EQ(fast.componentCount, plan.componentCount) << what;
  ASSERT_EQ(fast.nodeCount, plan.nodeCount) << what;
  ASSERT_EQ(fast.unreadComponents, plan.unreadComponents) << what;
  ASSERT_EQ(fast.unreadWires, plan.unreadWires) << what;
  ExpectSameDocument(fast.document, plan.document);
  // Differences found by ExpectSameDocument do not say which text caused them; this adds it.
  // HasFailure covers the whole test so far, so after one difference later texts report too, and
  // the first report is the one to read.
  ASSERT_FALSE(::testing::Test::HasFailure()) << what;
}

TEST(ProjectRead, OnePassReadEqualsThePlan) {
  ProjectDocument named = SampleDocument(4, 3);
  named.name = "  spaced \xC2\xA0name\t";
  named.components[1].type = " NOT ";
  named.wires[2].fromChild = "";
  ProjectDocument labelled = SampleDocument(5, 2);
  labelled.components[0].label = "A";
  // The literal is split because a hex escape takes in all hex digits that follow: the b and e of
  // the next part would join it.
  labelled.components[3].label = "Carry \xC3\xBC" "ber";
  std::vector<std::string> bases = {ProjectText(SampleDocument(0, 0)), ProjectText(SampleDocument(3, 2)),
                                    ProjectText(SampleDocument(12, 15)), ProjectText(named),
                                    ProjectText(labelled)};
  std::string crlf;
  for (const std::string& line : Lines(bases[1])) crlf += "  " + line + "\r\n\n";
  bases.push_back(crlf);
  bases.push_back("\xEF\xBB\xBF" + bases[2]);
  bases.push_back("leading text " + bases[1] + " trailing text");
  // The offsets 17 and 12 skip a tag and its newline, so one digit is swapped. Against 3
  // components, 0, 2 and -1 are too small, 5 is too large and x is no number. The first NODECOUNT
  // is the header's; the copy in the wire section keeps its 2.
  for (const char* n : {"0", "2", "-1", "5", " 3 ", "x"}) {
    std::string t = bases[1];
    t.replace(t.find("<COMPONENTCOUNT>\n3") + 17, 1, n);
    bases.push_back(t);
    t = bases[1];
    t.replace(t.find("<NODECOUNT>\n2") + 12, 1, n);
    bases.push_back(t);
  }
  for (size_t b = 0; b < bases.size(); ++b) ExpectSameRead(bases[b], "base " + std::to_string(b));

  // Whole tags move the borders of sections, e5 can give a number an exponent, and the no-break
  // space tests what counts as white space.
  const std::vector<std::string> pieces = {"<",         ">",          "<POSX>",     "</POSX>",   "<COMPONENT1>",
                                           "</NODE>",   "<NODE>",     "<FROM0>",    "</FROM1>",  "<NODECOUNT>",
                                           " ",         "\r\n",       "\xC2\xA0",   "x",         "7",
                                           ".",         "<CAMERA>",   "</TRONIVEX>", "<TYPE>",   "e5",
                                           "<LABEL>",   "</LABEL>"};
  // The fixed seed repeats the same edits on each run with one standard library; another may draw
  // differently, as the distributions' algorithms are not specified.
  std::mt19937 rng(3);
  for (int round = 0; round < 4000; ++round) {
    // There are 20 bases, so each gets 200 rounds. As 20 and 3 share no factor, each base meets
    // one, two and three edits.
    std::string t = bases[static_cast<size_t>(round) % bases.size()];
    const int edits = 1 + round % 3;
    // An edit can leave the text empty, and size() - 1 would then wrap around to a huge position.
    for (int e = 0; e < edits && !t.empty(); ++e) {
      const size_t at = std::uniform_int_distribution<size_t>(0, t.size() - 1)(rng);
      switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0: t.insert(at, pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)]); break;
        case 1: t.erase(at, 1); break;
        // Takes just the first byte of a piece: a tag gives a lone '<', the no-break space half a
        // character.
        case 2: t[at] = pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)][0]; break;
        default: t.resize(at); break;
      }
    }
    ExpectSameRead(t, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace tvx
