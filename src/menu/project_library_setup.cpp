/*
 * Builds the main menu's object tree in code and wires it together: two project columns, four
 * dialogs over a shared backdrop, and a controller object for the library's behaviours. Helpers
 * make the repeated shapes (rows, columns, dialog cards), and AddMainMenu calls them in dependency
 * order, because button handlers and row templates copy references to dialogs that must already
 * exist. Handlers hold object references and look the object up when pressed, or are bound to a
 * behaviour through CallOn. Positions are offsets from an anchor, with y pointing up, so negative
 * values go down from a top edge.
 */
#include "menu/project_library_setup.h"

#include <functional>
#include <string>
#include <vector>

#include "names/app_names.h"
#include "platform/key_action.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/system_services.h"
#include "platform/templates.h"
#include "platform/ui_builder.h"
#include "platform/ui_column_tabs.h"
#include "platform/ui_fit.h"
#include "platform/ui.h"
#include "menu/project_bin_panel.h"
#include "menu/project_library.h"
#include "menu/project_library_create.h"
#include "menu/project_library_open.h"
#include "menu/panel_controller.h"

namespace tvx {

namespace {

constexpr Color kAccent{0.25f, 0.55f, 1.0f, 1};
constexpr Color kPlain{0.24f, 0.26f, 0.31f, 1};
constexpr Color kDanger{0.80f, 0.24f, 0.22f, 1};
constexpr Color kDimText{0.59f, 0.62f, 0.69f, 1};
constexpr Color kColumn{0.11f, 0.12f, 0.15f, 0.96f};
constexpr Color kCard{0.15f, 0.16f, 0.20f, 0.99f};
constexpr Color kEntry{0.18f, 0.20f, 0.24f, 1};

constexpr Vec2 kColumnSize{560, 800};
constexpr float kColumnTop = -150;  // below the title
// Sits 20 above the bottom of an 800 high column, so its top is at 710 and 90 units remain for the
// title. The width leaves 20 on either side of the 560 wide column.
constexpr Vec2 kListSize{520, 690};
constexpr float kEntryWidth = 520;
constexpr float kEntryHeight = 72;

// Calls CreateProject.OpenPanel on the create dialog, while it exists, and puts
// the keyboard on its name field.
std::function<void()> OpenCreatePanel(ObjRef createPanel, ObjRef nameField) {
  return [createPanel, nameField] {
    Object* p = createPanel.get();
    auto* create = p ? p->Get<CreateProject>() : nullptr;
    // With no panel or no CreateProject on it, nothing opens and the keyboard focus is left alone.
    if (!create) return;
    create->OpenPanel();
    if (nameField) p->scene().runtime().SetFocusedTextInput(nameField.get());
  };
}

// An entry row: icon, then its label as the first child.
Object* EntryRow(Scene& scene, const std::string& name, const std::string& text, const std::string& sprite,
                 Color color) {
  Object* o = UiBox(scene, name, nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, kEntryHeight});
  o->Add<UiButton>()->color = color;
  // The label has to be created before the icon, because OpenProjectButton::OPENPROJECT reads the
  // project's name from child 0. It starts at 72, after the icon's 22 to 56, and is 520 - 96 = 424
  // wide, which leaves 24 free at the right edge.
  UiLabel(scene, "Label", o, {0, 0.5f}, {0, 0.5f}, {72, 0}, {kEntryWidth - 96, kEntryHeight}, text, 24,
          UiText::Align::Left);
  UiIcon(scene, "Icon", o, {0, 0.5f}, {0, 0.5f}, {22, 0}, {34, 34}, sprite);
  return o;
}

// The two lists get separate sets of templates that differ only in their container. The create
// dialog and its name field are passed in because the "New project" row opens that dialog and
// focuses that field.
ProjectListTemplates EntryTemplates(ObjRef container, ObjRef createPanel, ObjRef nameField) {
  ProjectListTemplates t;
  t.Container = container;
  t.Gap = Template("Gap", [](Scene& scene) {
    return UiBox(scene, "Gap", nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, 4});
  });
  t.ProjectObj = Template("ProjectEntry", [](Scene& scene) {
    // The label is empty at this point; a press on the row copies whatever text the label holds by
    // then into the open panel, so that text must be the project's name.
    Object* o = EntryRow(scene, "ProjectEntry", "", "Icon.File", kEntry);
    o->Add<OpenProjectButton>();
    o->Get<UiButton>()->onClick = CallOn(o, &OpenProjectButton::OPENPROJECT);
    return o;
  });
  t.CreateObj = Template("CreateEntry", [createPanel, nameField](Scene& scene) {
    Object* o = EntryRow(scene, "CreateEntry", "New project", "Icon.Plus", Color{0.16f, 0.26f, 0.42f, 1});
    o->Get<UiButton>()->onClick = OpenCreatePanel(createPanel, nameField);
    return o;
  });
  t.NoProject = Template("NoProjectEntry", [](Scene& scene) {
    Object* o = UiBox(scene, "NoProjectEntry", nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, 140});
    UiLabel(scene, "Label", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {kEntryWidth, 40}, "No projects yet", 24,
            UiText::Align::Center, kDimText);
    UiLabel(scene, "Hint", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -28}, {kEntryWidth, 30}, "Start one with New project", 18,
            UiText::Align::Center, kDimText);
    return o;
  });
  return t;
}

// A column card with its title and a scroll list named `listName`; returns the
// list's content object.
Object* Column(Scene& scene, Object* canvas, const std::string& name, float x, const std::string& title,
               const std::string& listName) {
  // Anchor and pivot are both the top left corner, so x is the distance from the canvas's left
  // edge to the column's left edge.
  Object* column = UiBox(scene, name, canvas, {0, 1}, {0, 1}, {x, kColumnTop}, kColumnSize);
  auto* look = column->Add<UiPanel>();
  look->color = kColumn;
  look->cornerRadius = 18;
  UiLabel(scene, "Title", column, {0, 1}, {0, 1}, {28, -26}, {300, 44}, title, 28, UiText::Align::Left);
  Object* list = UiBox(scene, listName, column, {0.5f, 0}, {0.5f, 0}, {0, 20}, kListSize);
  // Callers receive this innermost object, so its parent is the named list and its parent's parent
  // is the column card; AddMainMenu relies on that depth.
  Object* content = UiBox(scene, "Content", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kListSize);
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = content;
  scroll->spacing = 10;
  return content;
}

// Dims the menu and takes its presses while either dialog is up, so one dialog is
// never opened under the other and the lists cannot be used behind a dialog.
class DialogBackdrop : public Behaviour {
 public:
  ObjRef backdrop;
  std::vector<ObjRef> dialogs;
  void LateUpdate() override {
    bool up = false;
    // Reads each dialog's own active flag, so a dialog still counts as up during its closing
    // animation, until the last step hides it. References that no longer point to an object are
    // skipped.
    for (const ObjRef& d : dialogs) up = up || (d && d->activeSelf());
    // Sets the state only when it differs, so frames without a change cost just the comparison.
    if (backdrop && backdrop->activeSelf() != up) backdrop->SetActive(up);
  }
};

// Fitted to narrow screens; one with a text field goes to the top half of a
// portrait screen, above the keyboard.
Object* Dialog(Scene& scene, Object* canvas, const std::string& name, Vec2 size, bool hasTextField = false) {
  Object* panel = UiBox(scene, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, size);
  auto* look = panel->Add<UiPanel>();
  look->color = kCard;
  look->cornerRadius = 20;
  panel->Add<UiFitToScreen>()->topInPortrait = hasTextField;
  return panel;
}

// Returns the panel and hands back the name field through nameLabel. That one object carries both
// the text and the text input, so it serves as the keyboard focus target and as the panel
// controller's CreateProjectName.
Object* AddCreatePanel(Scene& scene, Object* canvas, ObjRef& nameLabel) {
  Object* panel = Dialog(scene, canvas, "CreatePanel", {720, 340}, true);
  panel->Add<CreateProject>();
  UiLabel(scene, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -32}, {640, 44}, "New project", 32, UiText::Align::Center);
  UiLabel(scene, "Prompt", panel, {0.5f, 1}, {0.5f, 1}, {0, -84}, {640, 30}, "Give your circuit a name", 19,
          UiText::Align::Center, kDimText);
  Object* name = UiBox(scene, "CreateProjectName", panel, {0.5f, 1}, {0.5f, 1}, {0, -134}, {620, 68});
  auto* text = name->Add<UiText>();
  text->fontSize = 26;
  text->align = UiText::Align::Left;
  auto* input = name->Add<UiTextInput>();
  input->placeholder = "Project name";
  nameLabel = name;
  // Get finds the CreateProject added at the top of this function, so that Add has to come first.
  // The label starts empty and is where Create explains a refused name.
  panel->Get<CreateProject>()->Problem =
      UiLabel(scene, "CreateProblem", panel, {0.5f, 1}, {0.5f, 1}, {0, -206}, {640, 28}, "", 19, UiText::Align::Center,
              Color{1.0f, 0.62f, 0.55f, 1})
          ->object();

  // Both buttons hang from the bottom centre: this one ends 10 left of the middle and the next
  // starts 10 right of it, a gap of 20.
  MakeUiButton(panel, "CreateCancelButton", "Cancel", {0.5f, 0}, {1, 0}, {-10, 36}, {240, 64}, kPlain,
               CallOn(panel, &CreateProject::Cancel));
  MakeUiButton(panel, "CreateButton", "Create", {0.5f, 0}, {0, 0}, {10, 36}, {240, 64}, kAccent,
               CallOn(panel, &CreateProject::Create));
  AddKeyAction(panel, Key::Enter, CallOn(panel, &CreateProject::Create));
  AddKeyAction(panel, Key::Escape, CallOn(panel, &CreateProject::Cancel));
  return panel;
}

// Works like AddCreatePanel, but the name is a plain label, filled in by the entry that was
// pressed. The panel's actions read their project from it.
Object* AddOpenPanel(Scene& scene, Object* canvas, ObjRef& nameLabel) {
  Object* panel = Dialog(scene, canvas, "OpenPanel", {720, 320});
  panel->Add<OpenProjectPanelController>();
  UiIcon(scene, "Icon", panel, {0.5f, 1}, {0.5f, 1}, {0, -28}, {44, 44}, "Icon.Folder");
  UiLabel(scene, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -80}, {640, 28}, "Open project", 18, UiText::Align::Center,
          kDimText);
  auto* name = UiLabel(scene, "OpenProjectName", panel, {0.5f, 1}, {0.5f, 1}, {0, -110}, {640, 60}, "", 34,
                       UiText::Align::Center);
  nameLabel = name->object();

  // Three buttons of 200 centred at -215, 0 and 215 leave gaps of 15 and span 630 of the panel's
  // 720.
  const Vec2 size{200, 64};
  using Panel = OpenProjectPanelController;
  MakeUiButton(panel, "DeleteButton", "Delete", {0.5f, 0}, {0.5f, 0}, {-215, 32}, size, kDanger,
               CallOn(panel, &Panel::DeleteProject));
  MakeUiButton(panel, "OpenCancelButton", "Cancel", {0.5f, 0}, {0.5f, 0}, {0, 32}, size, kPlain,
               CallOn(panel, &Panel::Cancel));
  MakeUiButton(panel, "OpenButton", "Open", {0.5f, 0}, {0.5f, 0}, {215, 32}, size, kAccent,
               CallOn(panel, &Panel::OpenProject));
  AddKeyAction(panel, Key::Escape, CallOn(panel, &Panel::Cancel));
  return panel;
}

Object* AddBinPanel(Scene& scene, Object* canvas) {
  constexpr Vec2 kSize{760, 700};
  Object* panel = Dialog(scene, canvas, "BinPanel", kSize);
  auto* bin = panel->Add<BinPanelController>();
  UiLabel(scene, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -28}, {680, 44}, "Recently deleted", 32,
          UiText::Align::Center);
  UiLabel(scene, "Hint", panel, {0.5f, 1}, {0.5f, 1}, {0, -76}, {680, 28}, "Deleted projects are kept for 30 days",
          18, UiText::Align::Center, kDimText);
  // Gives 720 x 470. Starting 116 below the top, the list ends 114 above the bottom edge; the
  // Close button reaches up to 32 + 64 = 96, so 18 stay free between them.
  const Vec2 listSize{kSize.x - 40, kSize.y - 230};
  Object* list = UiBox(scene, "BinList", panel, {0.5f, 1}, {0.5f, 1}, {0, -116}, listSize);
  Object* content = UiBox(scene, "Content", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, listSize);
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = content;
  scroll->spacing = 10;
  list->Add<UiStretchRows>()->content = content;
  bin->Content = content;
  bin->Empty = UiLabel(scene, "BinEmpty", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {680, 40}, "Nothing here", 24,
                       UiText::Align::Center, kDimText)
                   ->object();
  MakeUiButton(panel, "BinCloseButton", "Close", {0.5f, 0}, {0.5f, 0}, {0, 32}, {240, 64}, kPlain,
               CallOn(panel, &BinPanelController::Close));
  AddKeyAction(panel, Key::Escape, CallOn(panel, &BinPanelController::Close));
  // Starts hidden, so the backdrop does not count it as up; the "Recently deleted" button opens
  // it.
  panel->SetActive(false);
  return panel;
}

// Asked by the back key on the main menu; the window's close button still quits
// at once.
Object* AddQuitQuestion(Scene& scene, Object* canvas) {
  Object* panel = Dialog(scene, canvas, std::string(kQuitQuestionName), {620, 240});
  UiLabel(scene, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -40}, {560, 44}, "Quit Tronivex?", 32,
          UiText::Align::Center);
  ObjRef self = panel;
  // Cancel and Escape share this handler. It hides the panel at once, without the closing
  // animation of the create and open dialogs.
  auto hide = [self] {
    if (Object* p = self.get()) p->SetActive(false);
  };
  MakeUiButton(panel, "QuitCancelButton", "Cancel", {0.5f, 0}, {1, 0}, {-10, 32}, {240, 64}, kPlain, hide);
  // Where the platform offers no system services, the press does nothing.
  MakeUiButton(panel, "QuitButton", "Quit", {0.5f, 0}, {0, 0}, {10, 32}, {240, 64}, kDanger, [self] {
    if (Object* p = self.get())
      if (SystemServices* system = p->scene().runtime().platform().system) system->Quit();
  });
  AddKeyAction(panel, Key::Escape, hide);
  panel->SetActive(false);
  return panel;
}

}  // namespace

void AddMainMenu(Scene& scene) {
  Object* canvas = scene.CreateObject("MainMenuCanvas");
  canvas->Add<UiCanvas>();

  // No wider than their words, so tabs may sit beside them on narrow screens.
  UiLabel(scene, "MenuTitle", canvas, {0, 1}, {0, 1}, {60, -36}, {360, 60}, "Tronivex", 46, UiText::Align::Left);
  UiLabel(scene, "MenuSubtitle", canvas, {0, 1}, {0, 1}, {62, -92}, {360, 30}, "Logic circuit simulator", 20,
          UiText::Align::Left, kDimText);

  // The columns span 60 to 620 and 680 to 1240, which keeps them clear of the right third of the
  // 1920 wide reference, starting at 1280.
  Object* recent = Column(scene, canvas, "RecentColumn", 60, "Recent", "RecentList");
  Object* all = Column(scene, canvas, "AllProjectsColumn", 680, "All projects", "AllProjectsList");
  // Narrow screens show one column at a time; all projects first, with New project.
  auto* tabs = canvas->Add<UiColumnTabs>();
  // Passes the card and its list, reached by going up from the content object that Column
  // returned.
  tabs->AddColumn(recent->parent()->parent(), recent->parent(), "Recent", "Recent");
  tabs->AddColumn(all->parent()->parent(), all->parent(), "AllProjects", "All");
  tabs->Show(1);

  // Dialogs last, so they are drawn and hit above the lists.
  Object* dialogs = scene.CreateObject("Dialogs", canvas);
  // Created before the dialogs under the same parent, so that it lies beneath them while covering
  // the lists. The size is far beyond the reference screen, so the edges stay out of sight.
  Object* backdrop = UiBox(scene, "DialogBackdrop", dialogs, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20000, 20000});
  auto* dim = backdrop->Add<UiPanel>();
  dim->color = Color{0, 0, 0, 0.5f};
  dim->cornerRadius = 0;
  backdrop->SetActive(false);
  // Filled in by the next two calls. Templates and handlers below copy these references, so a copy
  // taken before those calls would stay empty.
  ObjRef createName, openName;
  Object* createPanel = AddCreatePanel(scene, dialogs, createName);
  Object* openPanel = AddOpenPanel(scene, dialogs, openName);
  Object* binPanel = AddBinPanel(scene, dialogs);
  Object* quitQuestion = AddQuitQuestion(scene, dialogs);
  // Sits on the dialogs' parent, which stays active; on the backdrop itself it would stop running
  // once hidden and could not show the backdrop again.
  auto* modal = dialogs->Add<DialogBackdrop>();
  modal->backdrop = backdrop;
  // A new dialog has to be added here too, or it opens without the backdrop and the lists behind
  // it stay usable.
  modal->dialogs = {createPanel, openPanel, binPanel, quitQuestion};

  // Creating is offered even when there is no project yet (no create entry then).
  MakeUiButton(all->parent()->parent(), "NewProjectButton", "New project", {1, 1}, {1, 1}, {-24, -22}, {200, 52},
               kAccent, OpenCreatePanel(createPanel, createName));
  MakeUiButton(recent->parent()->parent(), "RecentlyDeletedButton", "Recently deleted", {1, 1}, {1, 1}, {-24, -22},
               {220, 52}, kPlain, CallOn(binPanel, &BinPanelController::OpenPanel));

  // Behaviours wake in the order they are added: the directory before the listing.
  Object* controller = scene.CreateObject(std::string(kControllerName), canvas);
  controller->Add<CreateDataPath>();
  controller->Add<Projects>();
  auto* allList = controller->Add<AllProjectsController>();
  // The cast assigns only the template part of the controller and leaves the rest of the behaviour
  // as it was constructed.
  static_cast<ProjectListTemplates&>(*allList) = EntryTemplates(all, createPanel, createName);
  auto* recentList = controller->Add<RecentProjectsController>();
  static_cast<ProjectListTemplates&>(*recentList) = EntryTemplates(recent, createPanel, createName);
  // The entries and the open panel find their dialog and name label through this holder, so an
  // unset field makes their actions return early or leaves a label unfilled.
  auto* panels = controller->Add<PanelController>();
  panels->CreateProjectPanel = createPanel;
  panels->CreateProjectName = createName;
  panels->OpenProjectPanel = openPanel;
  panels->OpenProjectName = openName;
}

}  // namespace tvx
