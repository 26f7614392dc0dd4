// The scene setup: what each of the app's four scenes holds.
#include "app/app_setup.h"

#include <memory>
#include <utility>
#include <vector>

#include "names/app_names.h"
#include "workspace/workspace_scene.h"
#include "examples/examples_setup.h"
#include "examples/leave_example.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fit.h"
#include "services/services_setup.h"
#include "components/component_templates.h"
#include "editing/edit_commands.h"
#include "simulation/catalogue.h"
#include "menu/project_library_name_label.h"
#include "menu/project_library_setup.h"
#include "probing/probing_setup.h"
#include "storage/autosave.h"
#include "storage/project_notice.h"
#include "storage/storage_setup.h"
#include "workspace/app_exit.h"
#include "workspace/editor_ui.h"
#include "workspace/fit_view.h"
#include "workspace/workspace_forms.h"
#include "app/scene_navigation.h"

namespace tvx {

namespace {

void BuildSplash(Scene& scene) {
  scene.CreateObject("SplashController")->Add<FirstSceneController>();
  Object* canvas = scene.CreateObject("SplashCanvas");
  canvas->Add<UiCanvas>();
  UiLabel(scene, "Title", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 140}, "Tronivex", 96)
      ->object()
      ->Add<UiFitToScreen>()
      ->topInPortrait = false;
  UiLabel(scene, "Subtitle", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 60}, "Logic circuit simulator", 32,
          UiText::Align::Center, Color{0.7f, 0.75f, 0.82f, 1})
      ->object()
      ->Add<UiFitToScreen>()
      ->topInPortrait = false;
}

void BuildMainMenu(Scene& scene, const AppConfig& config) {
  AddMainMenu(scene);
  AddExamplesList(scene, config.examplesUrl);
  AddMenuServices(scene);
  // The project dialogs go above every other menu layer (lists, examples, links),
  // so what lies behind a dialog is dimmed and cannot be pressed.
  if (Object* dialogs = scene.Find("Dialogs")) {
    Object* top = scene.CreateObject("DialogCanvas");
    top->Add<UiCanvas>()->sortOrder = 100;
    dialogs->SetParent(top, false);
  }
  // The back key asks before it quits; the window's close button does not.
  scene.CreateObject("BackKey")->Add<ExitAppScript>()->Question = scene.Find(std::string(kQuitQuestionName));
}

// One list entry per catalogue kind, in the order people look for them.
std::vector<std::pair<std::string, Template>> ComponentEntries(const ComponentTemplates& templates) {
  std::vector<std::pair<std::string, Template>> entries;
  for (const CatalogueEntry& row : Catalogue()) entries.emplace_back(std::string(row.typeName), templates.*row.field);
  return entries;
}

// The top bar of a workspace: home on the left, the project name beside it.
Object* AddTopBar(Scene& scene, const std::string& homeName, std::function<void()> goHome) {
  Object* canvas = scene.CreateObject("WorkspaceCanvas");
  canvas->Add<UiCanvas>();
  MakeUiButton(canvas, homeName, "Home", {0, 1}, {0, 1}, {24, -24}, {150, 80}, std::move(goHome));
  return UiLabel(scene, "ProjectName", canvas, {0.5f, 1}, {0.5f, 1}, {0, -24}, {900, 80}, "", 34)->object();
}

void BuildWorkspace(Scene& scene, const ComponentTemplates& templates, bool autosave) {
  BuildWorkspaceBase(scene, templates);
  // The editor before the loader: the loader's final mode ("null") is then the
  // last word, whatever the editor's objects do when they wake.
  AddWorkspaceEditor(scene, ComponentEntries(templates));
  AddProjectStorage(scene, templates);
  Object* home = scene.CreateObject("GoMainMenu");
  auto* go = home->Add<GoMainMenu>();
  go->SaveObj = scene.Find("SaveProject");
  Object* label = AddTopBar(scene, "HomeButton", CallOn(home, &GoMainMenu::GoHomeScene));
  label->Add<ProjectName>();
  AddProjectNotice(scene);
  AddEditing(scene, templates);
  AddProbing(scene, templates);
  AddWorkspaceForms(scene);
  if (autosave) AddAutosave(scene);
}

void BuildExampleWorkspace(Scene& scene, const ComponentTemplates& templates, const std::string& examplesUrl) {
  BuildWorkspaceBase(scene, templates);
  AddWorkspaceEditor(scene, ComponentEntries(templates));
  // Home and the back key leave without saving, asking first when the example was changed.
  Object* nav = scene.CreateObject("Navigation");
  auto* leave = nav->Add<LeaveExample>();
  AddTopBar(scene, "HomeButton", CallOn(nav, &LeaveExample::Leave));
  AddExampleWorkspace(scene, templates, examplesUrl, leave);
  AddEditing(scene, templates);
  AddProbing(scene, templates);
  AddWorkspaceForms(scene);
  scene.CreateObject("FitExample")->Add<FitOnceBuilt>();
  // The connectivity check guards examples that come over the network; a bundled
  // example opens offline, so the check would only quit the app under the user.
  const PreferenceStore* prefs = scene.runtime().platform().prefs;
  const std::string url = prefs ? prefs->GetString(kProjectUrlKey) : "";
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) AddExampleWorkspaceServices(scene);
}

}  // namespace

void RegisterAppScenes(Runtime& runtime, const AppConfig& config) {
  // The component templates belong to the scene setup and outlive every scene.
  auto templates = std::make_shared<const ComponentTemplates>(MakeComponentTemplates());
  runtime.RegisterScene("Splash", BuildSplash);
  runtime.RegisterScene("MainMenu", [config](Scene& s) { BuildMainMenu(s, config); });
  runtime.RegisterScene("Workspace", [templates, config](Scene& s) { BuildWorkspace(s, *templates, config.autosave); });
  runtime.RegisterScene("ExampleWorkspace",
                        [templates, config](Scene& s) { BuildExampleWorkspace(s, *templates, config.examplesUrl); });
}

}  // namespace tvx
