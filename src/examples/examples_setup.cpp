/*
 * Builds the objects behind the examples: a scrolling column for the main menu, and the opener,
 * labels and "Keep a copy" button of the example workspace. Components are joined through plain
 * fields and click handlers, so an object must be created before the one that points to it. In the
 * menu, OnlineExamples gets its address, its container and the templates for its entries, and a
 * click on an entry goes to that entry's LoadExample. In the workspace, the copy button is given
 * both the opener and the saver.
 */
#include "examples/examples_setup.h"

#include <cassert>

#include "names/app_names.h"
#include "names/app_names.h"
#include "examples/keep_a_copy.h"
#include "examples/leave_example.h"
#include "examples/load_example.h"
#include "examples/online_examples.h"
#include "examples/open_example.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_column_tabs.h"
#include "storage/project_component_list.h"
#include "storage/save_project.h"

namespace tvx {

namespace {

// The main menu's look: the third column beside "Recent" and "All projects".
constexpr Color kColumn{0.11f, 0.12f, 0.15f, 0.96f};
constexpr Color kEntry{0.18f, 0.20f, 0.24f, 1};
constexpr Color kAccent{0.25f, 0.55f, 1.0f, 1};
constexpr Color kDimText{0.59f, 0.62f, 0.69f, 1};
// Offsets from the canvas's top left corner, where a negative y goes down.
constexpr float kColumnLeft = 1300;
constexpr float kColumnTop = -150;
constexpr Vec2 kColumnSize{560, 800};
// The list stands 20 above the column's bottom, so 800 - 20 - 690 leaves 90 at the top for the
// title, which ends 70 down. Its width leaves 20 on either side.
constexpr Vec2 kListSize{520, 690};
constexpr float kEntryWidth = 520;
constexpr float kEntryHeight = 72;

// A one-message entry: an icon over a dim line of text. With `retryList`, a
// "RetryButton" below the text fetches that list's index again.
Object* NoticeEntry(Scene& scene, const std::string& name, const std::string& sprite, const std::string& text,
                    const std::string& hint, const ObjRef* retryList = nullptr) {
  // With a button the box grows by twice the lift, from 170 to 240, and the contents move up by
  // 35: the hint's centre goes from -48 to -13, clear of the button centred at -80.
  const float lift = retryList != nullptr ? 35 : 0;
  Object* o = UiBox(scene, name, nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, 170 + 2 * lift});
  UiLabel(scene, "Label", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -14 + lift}, {kEntryWidth, 36}, text, 22,
          UiText::Align::Center, kDimText);
  UiLabel(scene, "Hint", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -48 + lift}, {kEntryWidth, 28}, hint, 17,
          UiText::Align::Center, kDimText);
  UiIcon(scene, "Icon", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40 + lift}, {48, 48}, sprite);
  // The reference is read here, while the entry is being built, so the pointer need not outlive
  // this call; the click handler is given the object itself.
  if (retryList != nullptr)
    MakeUiButton(o, "RetryButton", "Retry", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {180, 56}, kAccent,
                 CallOn(retryList->get(), &OnlineExamples::Retry));
  return o;
}

// Gives the list a template for each kind of row it can show. The rows are made without a parent,
// and the click handlers are attached as each row is built.
void SetEntryTemplates(OnlineExamples& list) {
  list.Gap = Template("Gap", [](Scene& scene) {
    return UiBox(scene, "Gap", nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, 4});
  });
  list.ProjectObj = Template("ExampleEntry", [](Scene& scene) {
    Object* o = UiBox(scene, "ExampleEntry", nullptr, {0.5f, 1}, {0.5f, 1}, {}, {kEntryWidth, kEntryHeight});
    auto* button = o->Add<UiButton>();
    button->color = kEntry;
    // The first child carries the name.
    UiLabel(scene, "Label", o, {0, 0.5f}, {0, 0.5f}, {72, 0}, {kEntryWidth - 96, kEntryHeight}, "", 24,
            UiText::Align::Left);
    // The icon covers 22 to 56 from the left, the label starts at 72 and ends at 496, 24 short of
    // the right edge.
    UiIcon(scene, "Icon", o, {0, 0.5f}, {0, 0.5f}, {22, 0}, {34, 34}, "Icon.Download");
    auto* load = o->Add<LoadExample>();
    load->SceneNum = kExampleWorkspaceScene;
    button->onClick = [load] { load->LoadExampleProject(); };  // same object, same lifetime
    return o;
  });
  list.LoadingObj = Template("LoadingEntry", [](Scene& scene) {
    return NoticeEntry(scene, "LoadingEntry", "Icon.Spinner", "Loading examples\xE2\x80\xA6", "");
  });
  // Captured by value in the two templates that offer a retry, since this local is gone once the
  // function returns while the templates stay with the list.
  const ObjRef self(list.object());
  list.NoProject = Template("NoExampleEntry", [self](Scene& scene) {
    return NoticeEntry(scene, "NoExampleEntry", "Icon.NoNetwork", "No examples available",
                       "Check the connection and come back", &self);
  });
  list.LoadFailedObj = Template("LoadFailedEntry", [self](Scene& scene) {
    return NoticeEntry(scene, "LoadFailedEntry", "Icon.NoNetwork", "The examples could not be loaded",
                       "The examples index could not be read", &self);
  });
}

}  // namespace

// Works with or without the main menu: when its canvas is missing, the column gets a canvas of its
// own, and the tabs step below is skipped for want of a UiColumnTabs.
void AddExamplesList(Scene& scene, const std::string& url) {
  Object* canvas = scene.Find("MainMenuCanvas");
  if (canvas == nullptr) {
    canvas = scene.CreateObject("ExamplesCanvas");
    canvas->Add<UiCanvas>();
  }
  Object* column = UiBox(scene, "ExamplesColumn", canvas, {0, 1}, {0, 1}, {kColumnLeft, kColumnTop}, kColumnSize);
  auto* look = column->Add<UiPanel>();
  look->color = kColumn;
  look->cornerRadius = 18;
  UiLabel(scene, "Title", column, {0, 1}, {0, 1}, {28, -26}, {300, 44}, "Examples", 28, UiText::Align::Left);

  Object* list = UiBox(scene, "ExamplesList", column, {0.5f, 0}, {0.5f, 0}, {0, 20}, kListSize);
  Object* content = UiBox(scene, "Content", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kListSize);
  if (auto* tabs = canvas->Get<UiColumnTabs>()) tabs->AddColumn(column, list, "Examples", "Examples");
  auto* scroll = list->Add<UiScrollList>();
  scroll->content = content;
  scroll->spacing = 10;

  auto* examples = list->Add<OnlineExamples>();
  examples->url = url;
  // The same object the scroll list moves, so entries placed in the container scroll with it.
  examples->Container = content;
  SetEntryTemplates(*examples);
}

// Call after the workspace base is built, since the controller is looked up by name. The opener
// keeps the address of `templates`, so they must outlive it. `leave` may be null, which leaves out
// the question about leaving.
void AddExampleWorkspace(Scene& scene, const ComponentTemplates& templates, const std::string& examplesUrl,
                         LeaveExample* leave) {
  Object* controller = scene.Find(kControllerName);
  assert(controller != nullptr && "the workspace base must be built first");
  // With asserts compiled out, a missing controller ends the setup here, before anything has been
  // added.
  if (controller == nullptr) return;
  // The same numbering and writer as the project workspace, for "Keep a copy".
  if (controller->Get<ProjectComponentList>() == nullptr) controller->Add<ProjectComponentList>();
  Object* saver = scene.CreateObject(std::string(kSaveProjectObjectName));
  saver->Add<SaveProject>();

  Object* canvas = scene.CreateObject("ExampleCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 1;
  // The workspace's own project name label when its top bar has one, else a label
  // of our own in the same place.
  Object* nameLabel = scene.Find("ProjectName");
  // An object of that name without a UiText cannot show the project name, so it counts as absent.
  if (nameLabel == nullptr || nameLabel->Get<UiText>() == nullptr) {
    nameLabel = UiLabel(scene, "ProjectNameObj", canvas, {0.5f, 1}, {0.5f, 1}, {0, -24}, {900, 80}, "", 34)->object();
  }

  // Says so when the chosen example could not be opened; hidden until then.
  UiText* notice = UiLabel(scene, "ExampleNotice", canvas, {0.5f, 1}, {0.5f, 1}, {0, -112}, {900, 44}, "", 24,
                           UiText::Align::Center, kDimText);
  notice->object()->SetActive(false);

  Object* opener = scene.CreateObject("OpenExample");
  auto* open = opener->Add<OpenExample>();
  open->templates = &templates;
  open->ProjectNameObj = nameLabel;
  open->NoticeObj = notice->object();
  open->indexUrl = examplesUrl;

  Object* keepButton =
      UiBox(scene, "KeepCopyButton", canvas, {1, 1}, {1, 1}, {-24, -24}, {250, 64});
  auto* button = keepButton->Add<UiButton>();
  button->color = kAccent;
  // The label runs from 64 to 240 inside the 250 wide button, after the icon, which ends at 50.
  UiLabel(scene, "Label", keepButton, {0, 0.5f}, {0, 0.5f}, {64, 0}, {176, 64}, "Keep a copy", 22, UiText::Align::Left);
  UiIcon(scene, "Icon", keepButton, {0, 0.5f}, {0, 0.5f}, {18, 0}, {32, 32}, "Icon.Copy");
  auto* keep = keepButton->Add<KeepACopy>();
  keep->Example = opener;
  keep->SaveObj = saver;
  // The raw pointer is good for as long as the button is, because both components sit on the same
  // object.
  button->onClick = [keep] { keep->Keep(); };
  // Comes last because it is handed both the opener and the finished copy button.
  if (leave != nullptr) AddLeaveExampleQuestion(scene, *leave, opener, keepButton);
}

}  // namespace tvx
