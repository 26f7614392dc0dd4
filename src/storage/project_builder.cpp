#include "storage/project_builder.h"

#include <algorithm>
#include <array>
#include <utility>
#include <exception>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/component_factory.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"
#include "storage/project_format.h"
#include "storage/save_project.h"
#include "wiring/connect.h"
#include "wiring/line_maker_v2.h"
#include "wiring/pin_click.h"
#include "wiring/editor_mode.h"

namespace tvx {

namespace {

ModeV2* EditorMode(Scene& scene) {
  Object* controller = scene.Find(kControllerName);
  return controller != nullptr ? controller->Get<ModeV2>() : nullptr;
}

}  // namespace

std::optional<std::string> ProjectBuilder::GetIndex(std::string_view indexx, std::string_view startstring,
                                                    std::string_view endstring) {
  return tvx::GetIndex(indexx, startstring, endstring);
}

Object* ProjectBuilder::GenerateCompo(Scene& scene, std::string_view Compoo, float xx, float yy, float zz) {
  if (templates == nullptr) return nullptr;
  return tvx::GenerateCompo(scene, *templates, ComponentObj, Compoo, xx, yy, zz);
}

bool ProjectBuilder::Fail(Scene& scene, std::string why) {
  loadFailed = true;
  loadFailure = std::move(why);
  scene.runtime().Log("The project could not be loaded: " + loadFailure);
  if (SaveProject* saver = WorkspaceSaver(scene)) {
    saver->loadFailed = true;
    saver->loadFailure = loadFailure;
  }
  return false;
}

void ProjectBuilder::Begin(Scene& scene) {
  // 1. Wiring mode, as a user makes wires in (and the mode a failed load leaves).
  if (ModeV2* mode = EditorMode(scene)) mode->SelectedMode = "GenerateLine";
  loadIncomplete = false;
  loadIncompleteWhy.clear();
  // 2.
  ComponentObj.clear();
}

bool ProjectBuilder::LoadFromText(Scene& scene, std::string text) {
  try {
    Begin(scene);
    scene.runtime().Log(text);
    index = std::move(text);
    return BuildFromIndex(scene);
  } catch (const std::exception& e) {
    return Fail(scene, std::string("an error occurred while building: ") + e.what());
  } catch (...) {
    return Fail(scene, "an error occurred while building");
  }
}

bool ProjectBuilder::BuildFromIndex(Scene& scene) {
  ++builds;
  if (EditorMode(scene) == nullptr) return Fail(scene, "the workspace has no editor mode");
  // 5., 7., 8.: all reading comes first; the scene changes only after it.
  ProjectReadResult read = ReadProjectText(index);
  if (read.nameRead) {
    ProjectNamee = read.document.name;
    scene.runtime().Log(ProjectNamee);
  }
  if (!read.headerRead) return Fail(scene, read.failure);
  ComponentCount = read.componentCount;
  NodeCount = read.nodeCount;
  CameraX = read.document.cameraX;
  CameraY = read.document.cameraY;
  CameraZ = read.document.cameraZ;
  CameraSize = read.document.cameraSize;

  // 6.
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return Fail(scene, "the workspace has no project object");
  project->SetName(ProjectNamee);
  if (onProjectNamed) onProjectNamed(ProjectNamee);

  if (!read.ok()) return Fail(scene, read.failure);

  // 9.
  Object* cameraObject = scene.Find(kMainCameraName);
  if (cameraObject == nullptr) cameraObject = scene.MainCameraObject();
  Camera* camera = cameraObject != nullptr ? cameraObject->Get<Camera>() : nullptr;
  if (camera == nullptr) return Fail(scene, "the workspace has no camera");
  cameraObject->SetWorldPosition({CameraX, CameraY, CameraZ});
  camera->orthographicSize = CameraSize;

  // 10., 11. Each component takes the number of its section, so a type name
  // outside the catalogue leaves a gap instead of shifting later wires onto other
  // components. The factory creates it under that name right away: nothing runs
  // between creating the components and naming them that could tell the
  // difference, and the scene indexes each name once instead of twice.
  const std::vector<ComponentRecord>& components = read.document.components;
  if (!components.empty() && templates == nullptr) return Fail(scene, "there are no component templates");
  std::vector<Object*> bySection(components.size(), nullptr);
  ComponentObj.reserve(ComponentObj.size() + components.size());
  scene.ReserveNames(components.size());
  for (size_t i = 0; i < components.size(); ++i) {
    const ComponentRecord& c = components[i];
    bySection[i] =
        GenerateCompoNamed(scene, project, *templates, ComponentObj, c.type, c.x, c.y, c.z, std::to_string(i));
    if (bySection[i] != nullptr && !c.label.empty()) SetLabel(*bySection[i], c.label);
  }

  // 12.
  refusedWires_.clear();
  if (!BuildWires(scene, read.document.wires, bySection)) return false;
  // 13.
  EditorMode(scene)->SelectedMode = "null";
  NoteWhatWasLeftOut(scene, read, bySection);
  return true;
}

namespace {

// "2 parts", "1 part".
std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void ProjectBuilder::NoteWhatWasLeftOut(Scene& scene, const ProjectReadResult& read,
                                        const std::vector<Object*>& bySection) {
  std::vector<std::string> reasons;
  // Parts of a kind this version does not know, named (the first three kinds).
  size_t unknown = 0;
  std::vector<std::string> kinds;
  for (size_t i = 0; i < bySection.size(); ++i) {
    if (bySection[i] != nullptr) continue;
    ++unknown;
    const std::string quoted = "\"" + read.document.components[i].type.substr(0, 40) + "\"";
    if (kinds.size() < 3 && std::find(kinds.begin(), kinds.end(), quoted) == kinds.end()) kinds.push_back(quoted);
  }
  if (unknown > 0) {
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
    reasons.push_back(Counted(unknown, "part", "parts") + " of an unknown kind (" + list + ")");
  }
  if (!refusedWires_.empty()) {
    std::string which;
    for (size_t k = 0; k < refusedWires_.size() && k < 3; ++k)
      which += (k == 0 ? "" : ", ") + std::to_string(refusedWires_[k]);
    if (refusedWires_.size() > 3) which += ", ...";
    reasons.push_back(Counted(refusedWires_.size(), "wire", "wires") + " the connection rules refuse (entry " + which +
                      ")");
  }
  if (read.unreadComponents > 0)
    reasons.push_back(Counted(read.unreadComponents, "component section", "component sections") +
                      " past the component count of " + std::to_string(read.componentCount));
  if (read.unreadWires > 0)
    reasons.push_back(Counted(read.unreadWires, "wire entry", "wire entries") + " past the wire count of " +
                      std::to_string(read.nodeCount));
  if (reasons.empty()) return;
  loadIncomplete = true;
  loadIncompleteWhy.clear();
  for (const std::string& r : reasons) loadIncompleteWhy += (loadIncompleteWhy.empty() ? "" : "; ") + r;
  scene.runtime().Log("The project was not fully loaded: " + loadIncompleteWhy);
  if (SaveProject* saver = WorkspaceSaver(scene)) {
    saver->loadIncomplete = true;
    saver->loadIncompleteWhy = loadIncompleteWhy;
  }
}

bool ProjectBuilder::BuildWires(Scene& scene, const std::vector<WireRecord>& wires,
                                const std::vector<Object*>& bySection) {
  // The pin hole a wire end names: component (by section number, among this
  // load's components) / pin object / "PinHole", one that takes presses.
  const auto wireEnd = [&](const std::string& component, const std::string& pin) -> Object* {
    const std::optional<size_t> section = SectionNumber(component, bySection.size());
    Object* c = section ? bySection[*section] : nullptr;
    Object* p = c != nullptr ? c->FindChild(pin) : nullptr;
    Object* hole = p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
    return hole != nullptr && hole->Get<PinClick>() != nullptr ? hole : nullptr;
  };
  const auto noPin = [&](size_t j, const std::string& component, const std::string& pin) {
    return Fail(scene, "wire " + std::to_string(j) + ": there is no pin " + component + "/" + pin);
  };
  Object* controller = scene.Find(kControllerName);
  LineMakerV2* maker = controller != nullptr ? controller->Get<LineMakerV2>() : nullptr;
  const bool selects = controller != nullptr && controller->Get<SelectedPins>() != nullptr;
  const Connector connect(scene);

  // A wire's two pin holes, their records and the input's component were made
  // long before its turn comes, and in a large circuit are out of the cache by
  // then. Done one wire at a time, every one of those reads waits for the one
  // before. So the wires are made in small batches, and each batch first finds
  // the pin holes of all its wires and reads the records the connection reads:
  // the reads of different wires do not wait on each other, so their cache misses
  // overlap. Making a wire adds nothing a later lookup of the batch could find
  // (wire objects live under pin holes, not beside pin objects).
  constexpr size_t kBatch = 16;
  std::array<std::pair<Object*, Object*>, kBatch> ends{};
  uintptr_t seen = 0;
  for (size_t begin = 0; begin < wires.size(); begin += kBatch) {
    const size_t end = std::min(wires.size(), begin + kBatch);
    for (size_t j = begin; j < end; ++j) {
      Object* from = wireEnd(wires[j].from, wires[j].fromChild);
      Object* to = wireEnd(wires[j].target, wires[j].targetChild);
      ends[j - begin] = {from, to};
      for (Object* hole : {from, to}) {
        if (hole == nullptr) continue;
        seen ^= reinterpret_cast<uintptr_t>(hole->Get<Sprite>());  // the last record: all are read
        if (Object* c = hole->parent() != nullptr ? hole->parent()->parent() : nullptr)
          seen ^= reinterpret_cast<uintptr_t>(c->Get<ConnectorObject>());
      }
    }
    for (size_t j = begin; j < end; ++j) {
      const WireRecord& w = wires[j];
      auto [from, to] = ends[j - begin];
      if (from == nullptr) return noPin(j, w.from, w.fromChild);
      if (to == nullptr) {
        // The first tap of the entry was made before its second end was missed:
        // that pin stays selected, as a user's single tap leaves it.
        from->Get<PinClick>()->Press();
        return noPin(j, w.target, w.targetChild);
      }
      if (maker == nullptr || !selects) {
        // Not a whole workspace: the two presses are all that happens.
        from->Get<PinClick>()->Press();
        to->Get<PinClick>()->Press();
        if (maker == nullptr) return Fail(scene, "the workspace has no wire maker");
        refusedWires_.push_back(static_cast<int32_t>(j));
        continue;
      }
      if (!connect(from, to).connected()) refusedWires_.push_back(static_cast<int32_t>(j));
    }
  }
  readAheadSeen_ = seen;  // kept, so the reads ahead are not left out as unused
  return true;
}

}  // namespace tvx
