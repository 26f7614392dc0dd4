#include "storage/project_builder.h"

#include <algorithm>
#include <exception>

#include "names/app_names.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/component_factory.h"
#include "simulation/pin_records.h"
#include "storage/project_format.h"
#include "storage/save_project.h"
#include "wiring/line_maker_v2.h"
#include "wiring/pin_click.h"
#include "wiring/editor_mode.h"

namespace tvx {

namespace {

ModeV2* EditorMode(Scene& scene) {
  Object* controller = scene.Find(kControllerName);
  return controller != nullptr ? controller->Get<ModeV2>() : nullptr;
}

// The section number a wire end names: plain decimal text exactly as the loader
// names components ("0", "12"; not "012", "+1" or " 1"), below `count`.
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
  // 1. Wiring mode, so that the replayed presses select pins.
  if (ModeV2* mode = EditorMode(scene)) mode->SelectedMode = "GenerateLine";
  loadIncomplete = false;
  loadIncompleteWhy.clear();
  // 2.
  FROM.clear();
  FROMCHILD.clear();
  TARGET.clear();
  TARGETCHILD.clear();
  ComponentList.clear();
  ComponentObj.clear();
  ComponentPOSX.clear();
  ComponentPOSY.clear();
  ComponentPOSZ.clear();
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

  ComponentList.reserve(read.document.components.size());
  ComponentPOSX.reserve(read.document.components.size());
  ComponentPOSY.reserve(read.document.components.size());
  ComponentPOSZ.reserve(read.document.components.size());
  for (ComponentRecord& c : read.document.components) {
    ComponentList.push_back(std::move(c.type));
    ComponentPOSX.push_back(c.x);
    ComponentPOSY.push_back(c.y);
    ComponentPOSZ.push_back(c.z);
  }
  FROM.reserve(read.document.wires.size());
  FROMCHILD.reserve(read.document.wires.size());
  TARGET.reserve(read.document.wires.size());
  TARGETCHILD.reserve(read.document.wires.size());
  for (WireRecord& w : read.document.wires) {
    FROM.push_back(std::move(w.from));
    FROMCHILD.push_back(std::move(w.fromChild));
    TARGET.push_back(std::move(w.target));
    TARGETCHILD.push_back(std::move(w.targetChild));
  }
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
  if (!ComponentList.empty() && templates == nullptr) return Fail(scene, "there are no component templates");
  std::vector<Object*> bySection(ComponentList.size(), nullptr);
  ComponentObj.reserve(ComponentObj.size() + ComponentList.size());
  for (size_t i = 0; i < ComponentList.size(); ++i) {
    bySection[i] = GenerateCompoNamed(scene, project, *templates, ComponentObj, ComponentList[i], ComponentPOSX[i],
                                      ComponentPOSY[i], ComponentPOSZ[i], std::to_string(i));
  }

  // 12.
  refusedWires_.clear();
  if (!ReplayWires(scene, bySection)) return false;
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
    const std::string quoted = "\"" + ComponentList[i].substr(0, 40) + "\"";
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

bool ProjectBuilder::ReplayWires(Scene& scene, const std::vector<Object*>& bySection) {
  // The pin hole a wire end names: component (by section number, among this
  // load's components) / pin object / "PinHole".
  const auto pinHole = [&](const std::string& component, const std::string& pin) -> Object* {
    const std::optional<size_t> section = SectionNumber(component, bySection.size());
    Object* c = section ? bySection[*section] : nullptr;
    Object* p = c != nullptr ? c->FindChild(pin) : nullptr;
    return p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
  };
  const auto press = [&](int32_t j, const std::string& component, const std::string& pin) {
    Object* hole = pinHole(component, pin);
    PinClick* click = hole != nullptr ? hole->Get<PinClick>() : nullptr;
    if (click == nullptr) {
      return Fail(scene, "wire " + std::to_string(j) + ": there is no pin " + component + "/" + pin);
    }
    click->Press();
    return true;
  };
  // A wire's two pin holes, their records and the input's component were made
  // long before its turn comes, and in a large circuit are out of the cache by
  // then. Done one wire at a time, every one of those reads waits for the one
  // before. So the wires are replayed in small batches, and each batch first only
  // looks its pin holes up and reads what the presses will read, for all its wires
  // at once: the reads of different wires do not wait on each other, so their
  // cache misses overlap. The presses then look the pin holes up again themselves,
  // exactly as before, now from the cache; the first pass changes nothing.
  const auto readAhead = [&](const std::string& component, const std::string& pin) -> uintptr_t {
    Object* hole = pinHole(component, pin);
    if (hole == nullptr) return 0;
    uintptr_t seen = reinterpret_cast<uintptr_t>(hole->Get<Sprite>());  // the last record: all are read
    if (Object* c = hole->parent() != nullptr ? hole->parent()->parent() : nullptr)
      seen ^= reinterpret_cast<uintptr_t>(c->Get<ConnectorObject>());
    return seen;
  };
  Object* controller = scene.Find(kControllerName);
  LineMakerV2* maker = controller != nullptr ? controller->Get<LineMakerV2>() : nullptr;
  constexpr int32_t kBatch = 16;
  uintptr_t seen = 0;
  for (int32_t begin = 0; begin < NodeCount; begin += kBatch) {
    const int32_t end = std::min(NodeCount, begin + kBatch);
    for (int32_t j = begin; j < end; ++j)
      seen ^= readAhead(FROM[j], FROMCHILD[j]) ^ readAhead(TARGET[j], TARGETCHILD[j]);
    for (int32_t j = begin; j < end; ++j) {
      const size_t wiresBefore = scene.CountWithTag(kLineTag);
      if (!press(j, FROM[j], FROMCHILD[j])) return false;
      if (!press(j, TARGET[j], TARGETCHILD[j])) return false;
      if (maker == nullptr) return Fail(scene, "the workspace has no wire maker");
      maker->GenerateLine();
      if (scene.CountWithTag(kLineTag) == wiresBefore) refusedWires_.push_back(j);
    }
  }
  readAheadSeen_ = seen;  // kept, so the reads ahead are not left out as unused
  return true;
}

}  // namespace tvx
