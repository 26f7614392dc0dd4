/*
 * Turns the load and save results of the workspace's SaveProject into a card for the user. Start
 * reports a load that went wrong; after that Update compares the saver's attempt count with the
 * last one seen and reports when it has moved. KeepACopy saves on its own account and takes over
 * the new count, so Update stays silent about that save. Their messages all go through Show, which
 * fills the one card and replaces what it said before. AddProjectNotice builds the card hidden and
 * hands its parts to the behaviour, without which Show does nothing.
 */
#include "storage/project_notice.h"

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "storage/save_project.h"

namespace tvx {

namespace {

constexpr const char* kKeptAsItWas =
    "Its file is kept as it was: changes made here are not saved into it. Keep a copy to save them.";

// Null when the reference is empty or its object has no UiText, so callers test one pointer for
// both cases.
UiText* TextOf(const ObjRef& ref) {
  Object* o = ref.get();
  return o != nullptr ? o->Get<UiText>() : nullptr;
}

}  // namespace

SaveProject* ProjectNotice::Saver() const { return WorkspaceSaver(scene()); }

void ProjectNotice::Start() {
  const SaveProject* saver = Saver();
  if (saver == nullptr) return;
  // Attempts made before this point count as seen; Update reports only later ones.
  seenSaves_ = saver->saveAttempts;
  if (saver->loadFailed) {
    Show(Tone::Trouble, "This project could not be opened fully",
         "The file could not be read to the end: " + saver->loadFailure + ". " + kKeptAsItWas, true);
  } else if (saver->loadIncomplete) {
    Show(Tone::Trouble, "Not everything in this project could be opened",
         "Left out: " + saver->loadIncompleteWhy + ". " + kKeptAsItWas, true);
  }
}

void ProjectNotice::Update() {
  const SaveProject* saver = Saver();
  // The saver keeps only its latest result, so several attempts between two frames give one
  // report: with 3 seen and the count at 5, only the fifth is told.
  if (saver == nullptr || saver->saveAttempts == seenSaves_) return;
  seenSaves_ = saver->saveAttempts;
  if (!saver->saveFailure.empty()) {
    // Autosaves that keep failing for the same reason say so once.
    if (saver->lastSaveWasAutosave && saver->saveFailure == autosaveFailureShown_) return;
    // A failed manual save empties this, so the next autosave failure is shown even if its reason
    // was shown before.
    autosaveFailureShown_ = saver->lastSaveWasAutosave ? saver->saveFailure : std::string();
    Show(Tone::Trouble, "The project was not saved", "Nothing was stored: " + saver->saveFailure + ".", false);
    return;
  }
  autosaveFailureShown_.clear();
  if (!saver->saveNotice.empty()) {
    ShowProjectName();  // a file changed elsewhere: this version went to a copy of its own name
    Show(Tone::Info, "Saved as a copy", saver->saveNotice, false);
  }
}

void ProjectNotice::KeepACopy() {
  SaveProject* saver = Saver();
  if (saver == nullptr) return;
  const bool kept = saver->SaveAsCopy();
  // Without this, Update would find a new attempt on its next run and put its own message over the
  // one shown below, hiding the copy button after a failure.
  seenSaves_ = saver->saveAttempts;
  if (!kept) {
    Show(Tone::Trouble, "No copy was kept", "Nothing was stored: " + saver->saveFailure + ".", true);
    return;
  }
  ShowProjectName();
  Show(Tone::Info, "Copy kept", saver->saveNotice + " Changes from now on are saved into the copy.", false);
}

void ProjectNotice::ShowProjectName() {
  // A copy carries its own name: the workspace's label follows.
  if (Object* label = scene().Find("ProjectName"))
    if (UiText* text = label->Get<UiText>())
      if (const Object* project = scene().FindWithTag(kProjectTag)) text->text = project->name();
}

void ProjectNotice::Close() {
  if (Object* card = Card.get()) card->SetActive(false);
}

std::string ProjectNotice::shownTitle() const {
  // Closing leaves the old text in the labels, so the card's active flag decides whether it counts
  // as shown.
  const Object* card = Card.get();
  const UiText* title = TextOf(Title);
  return card != nullptr && card->activeSelf() && title != nullptr ? title->text : std::string();
}

std::string ProjectNotice::shownMessage() const {
  const Object* card = Card.get();
  const UiText* message = TextOf(Message);
  return card != nullptr && card->activeSelf() && message != nullptr ? message->text : std::string();
}

void ProjectNotice::Show(Tone tone, const std::string& title, const std::string& message, bool offerCopy) {
  Object* card = Card.get();
  if (card == nullptr) return;
  if (UiText* t = TextOf(Title)) t->text = title;
  if (UiText* m = TextOf(Message)) m->text = message;
  if (auto* look = card->Get<UiPanel>())
    look->color = tone == Tone::Trouble ? Color{0.42f, 0.16f, 0.12f, 0.97f} : Color{0.13f, 0.27f, 0.42f, 0.97f};
  if (Object* copy = CopyButton.get()) copy->SetActive(offerCopy);
  card->SetActive(true);
}

void AddProjectNotice(Scene& scene) {
  Object* canvas = scene.CreateObject("ProjectNoticeCanvas");
  canvas->Add<UiCanvas>()->sortOrder = 50;  // above the editor's controls
  // Below the top bar, so the home button stays in reach.
  Object* card = UiBox(scene, "ProjectNoticeCard", canvas, {0.5f, 1}, {0.5f, 1}, {0, -120}, {1000, 210});
  card->Add<UiPanel>()->cornerRadius = 16;
  UiText* title = UiLabel(scene, "Title", card, {0, 1}, {0, 1}, {32, -18}, {936, 44}, "", 30, UiText::Align::Left);
  UiText* message = UiLabel(scene, "Message", card, {0, 1}, {0, 1}, {32, -66}, {936, 60}, "", 22,
                            UiText::Align::Left, Color{0.95f, 0.9f, 0.88f, 1});
  // The behaviour sits beside the card, not on it, so hiding the card does not deactivate the
  // object that has to show it again.
  Object* holder = scene.CreateObject("ProjectNotice", canvas);
  auto* notice = holder->Add<ProjectNotice>();
  Object* copy = MakeUiButton(card, "KeepACopyButton", "Keep a copy", {1, 0}, {1, 0}, {-212, 16}, {220, 56},
                              CallOn(holder, &ProjectNotice::KeepACopy));
  MakeUiButton(card, "CloseNoticeButton", "Close", {1, 0}, {1, 0}, {-24, 16}, {170, 56},
               CallOn(holder, &ProjectNotice::Close));
  notice->Card = card;
  notice->Title = title->object();
  notice->Message = message->object();
  notice->CopyButton = copy;
  card->SetActive(false);
}

}  // namespace tvx
