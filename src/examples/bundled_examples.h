#pragma once
// The example projects that ship with the app (examples/ beside it), described as
// data: each part is a catalogue component at a place on the workspace, each wire
// joins an output pin of one part to an input pin of another. The files are never
// written by hand: BuildExampleCircuit places the parts through the component
// factory and wires them with the pin presses a user makes, and the project
// writer saves the result (GenerateBundledExampleFiles), so a shipped example is
// always a circuit the app itself can make, save and load.
//
// Parts become the project's components in the order listed, so part i is
// component section i of the file (and the component named "i" once loaded).
#include <optional>
#include <string>
#include <vector>

namespace tvx {

class Scene;
struct ComponentTemplates;

struct ExamplePart {
  std::string role;  // what the part does in this circuit ("A", "Sum", "FF0")
  std::string type;  // catalogue type name
  float x = 0, y = 0;
  std::string label = {};  // shown beside the part; every input and output has one
};

struct ExampleWire {
  std::string from, fromPin;  // part role, output pin name
  std::string to, toPin;      // part role, input pin name
};

struct BundledExample {
  std::string fileName;     // in examples/
  std::string projectName;  // the name inside the file; also the name in the examples list
  std::vector<ExamplePart> parts;
  std::vector<ExampleWire> wires;
};

// Every bundled example, in the order the examples index lists them.
const std::vector<BundledExample>& BundledExamples();
const BundledExample* FindBundledExample(const std::string& fileName);
// The section number of the part with this role, or none.
std::optional<int> PartIndex(const BundledExample& example, const std::string& role);

// Builds `example` on a fresh workspace (BuildWorkspaceBase): names the project,
// places every part through the factory (with its label) and makes every wire as a user's two taps
// on its pins in "GenerateLine" mode do (Connect); the mode is "null" afterwards. Returns why it could
// not (an unknown type or pin, a refused wire), or an empty text.
std::string BuildExampleCircuit(Scene& scene, const ComponentTemplates& templates, const BundledExample& example);

// The bundled examples index: count, then address and name of each example. The
// addresses are the file names, relative to the index.
inline constexpr const char* kExamplesIndexFileName = "index";
std::string BundledExamplesIndexText();

struct GeneratedExampleFile {
  std::string fileName;
  std::string text;
};
// Every example built and saved through the project writer on a scratch runtime
// whose data directory is `scratchDir`, followed by the index. On failure returns
// what was made so far and sets `failure`.
std::vector<GeneratedExampleFile> GenerateBundledExampleFiles(const std::string& scratchDir, std::string& failure);

}  // namespace tvx
