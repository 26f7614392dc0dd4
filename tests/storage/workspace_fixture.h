#pragma once
// A workspace scene as the app builds it for storage: the workspace base plus the
// project storage setup, on a test platform in a temporary data directory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/faulty_filesystem.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/temp_dir.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "simulation/component_factory.h"
#include "simulation/pin_records.h"
#include "storage/open_project.h"
#include "storage/project_format.h"
#include "storage/save_project.h"
#include "storage/storage_setup.h"
#include "wiring/pin_click.h"
#include "wiring/editor_mode.h"

namespace tvx::testing {

class StorageWorkspace {
 public:
  StorageWorkspace() : StorageWorkspace(std::string()) {}
  // A second instance of the app on the data directory `dataDir` (its own when empty).
  explicit StorageWorkspace(const std::string& dataDir)
      : services_(MakeTestPlatform(dataDir.empty() ? dir_.path() : dataDir)), templates_(MakeComponentTemplates()) {
    // Every file access goes through a FaultyFileSystem, so a test can make any write fail.
    auto faulty = std::make_unique<FaultyFileSystem>(std::move(services_->files));
    faulty_ = faulty.get();
    services_->files = std::move(faulty);
    runtime_ = std::make_unique<Runtime>(services_->view());
    runtime_->RegisterScene("Workspace", [this](Scene& s) {
      BuildWorkspaceBase(s, templates_);
      AddProjectStorage(s, templates_);
      if (alsoBuild) alsoBuild(s);
    });
  }

  // More of the app's workspace (the notice card, the autosave), set before Open.
  std::function<void(Scene&)> alsoBuild;

  // Starts (or restarts) the workspace with "OpeningPath" set to `path`.
  void Open(const std::string& path) {
    services_->prefs->SetString(kOpeningPathKey, path);
    runtime_->LoadSceneNow(0);
  }
  void OpenProjectNamed(const std::string& name) { Open(ProjectPath(name)); }
  // Opens a new project, as the main menu creates one: the empty project file.
  void OpenNew(const std::string& name) {
    ProjectDocument d;
    d.name = name;
    WriteProject(name, ProjectText(d));
    OpenProjectNamed(name);
  }

  // Writes a project file into the projects directory.
  std::string WriteProject(const std::string& name, const std::string& text) {
    files().CreateDirectory(ProjectsDirectory(dataDir()));
    const std::string path = ProjectPath(name);
    files().WriteText(path, text);
    return path;
  }
  std::string ProjectPath(const std::string& name) const { return *ProjectFilePath(dataDir(), name); }
  std::optional<std::string> ReadProject(const std::string& name) const { return files().ReadText(ProjectPath(name)); }

  // A component placed as the factory places it (default name, last child).
  Object* Place(const std::string& type, float x = 0, float y = 0) {
    std::vector<ObjRef> created;
    return GenerateCompo(scene(), templates_, created, type, x, y, 0);
  }
  Object* PinHole(const std::string& component, const std::string& pin) const {
    return scene().FindPath(component + "/" + pin + "/PinHole");
  }
  Object* PinHole(Object* component, const std::string& pin) const {
    Object* p = component->FindChild(pin);
    return p != nullptr ? p->FindChild("PinHole") : nullptr;
  }
  // The two taps a user makes in wiring mode.
  void Connect(Object* from, const std::string& fromPin, Object* to, const std::string& toPin) {
    SetMode("GenerateLine");
    PinHole(from, fromPin)->Get<PinClick>()->Press();
    PinHole(to, toPin)->Get<PinClick>()->Press();
  }
  void SetMode(EditorModeValue m) { scene().Find("Controller")->Get<ModeV2>()->SelectedMode = std::move(m); }
  EditorModeValue Mode() const { return scene().Find("Controller")->Get<ModeV2>()->SelectedMode; }

  Scene& scene() const { return runtime_->scene(); }
  Runtime& runtime() { return *runtime_; }
  const ComponentTemplates& templates() const { return templates_; }
  Object* project() const { return scene().FindWithTag("Project"); }
  SaveProject& saver() const { return *scene().Find(kSaveProjectObjectName)->Get<SaveProject>(); }
  OpenProject& loader() const { return *scene().Find("OpenProject")->Get<OpenProject>(); }
  FaultyFileSystem& faults() { return *faulty_; }
  FileSystem& files() const { return *faulty_; }
  PreferenceStore& prefs() { return *services_->prefs; }
  const std::string& dataDir() const { return faulty_->DataDir(); }
  const std::vector<std::string>& log() const { return services_->log->Captured(); }
  void ClearLog() { services_->log->ClearCaptured(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Step(1.0 / 60);
  }

 private:
  TempDir dir_;
  std::unique_ptr<PlatformServices> services_;
  FaultyFileSystem* faulty_ = nullptr;
  ComponentTemplates templates_;
  std::unique_ptr<Runtime> runtime_;
};

// The text of a project file as the writer lays it out, camera at its defaults.
inline std::string Project(const std::string& name, std::vector<ComponentRecord> components,
                           std::vector<WireRecord> wires = {}) {
  ProjectDocument d;
  d.name = name;
  d.components = std::move(components);
  d.wires = std::move(wires);
  return ProjectText(d);
}

// What a saved project file says, with the wires as a set (the scene may list wire
// objects in another order than the file that built them).
struct SavedCircuit {
  ProjectDocument document;
  std::vector<std::string> wires;  // "from/pin->target/pin", sorted

  static SavedCircuit Of(const std::string& text) {
    SavedCircuit c;
    ProjectReadResult r = ReadProjectText(text);
    c.document = std::move(r.document);
    for (const WireRecord& w : c.document.wires)
      c.wires.push_back(w.from + "/" + w.fromChild + "->" + w.target + "/" + w.targetChild);
    std::sort(c.wires.begin(), c.wires.end());
    return c;
  }
};

}  // namespace tvx::testing
