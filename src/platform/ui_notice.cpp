/*
 * Shows a message on a card near the bottom of the screen, with an optional action button.
 * ShowNotice finds the notice by its object's name, or builds it on first use, and later calls
 * refill the same card. Update counts the seconds down and then hides the card; a press on the
 * button hides it too and runs the stored action.
 */
#include "platform/ui_notice.h"

#include <utility>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fit.h"

namespace tvx {

namespace {

constexpr const char* kNoticeObject = "UiNotice";

UiNotice* MakeNotice(Scene& scene) {
  Object* canvas = scene.CreateObject(kNoticeObject);
  canvas->Add<UiCanvas>()->sortOrder = 200;  // above menus and dialogs
  auto* notice = canvas->Add<UiNotice>();
  Object* card = UiBox(scene, "NoticeCard", canvas, {0.5f, 0}, {0.5f, 0}, {0, 150}, {900, 84});
  auto* look = card->Add<UiPanel>();
  look->color = Color{0.10f, 0.11f, 0.14f, 0.96f};
  look->cornerRadius = 14;
  // Keeps the card at the bottom on a portrait screen, where the fitter would otherwise move it to
  // the top half.
  card->Add<UiFitToScreen>()->topInPortrait = false;
  UiText* text = UiLabel(scene, "NoticeText", card, {0, 0.5f}, {0, 0.5f}, {28, 0}, {680, 70}, "", 22,
                         UiText::Align::Left);
  // On the 900 unit card the text spans 28 to 708 and the button 714 to 884, so they do not
  // overlap.
  Object* action = MakeUiButton(card, "NoticeAction", "", {1, 0.5f}, {1, 0.5f}, {-16, 0}, {170, 56},
                                CallOn(canvas, &UiNotice::PressAction));
  notice->Card = card;
  notice->Text = text->object();
  notice->Action = action;
  card->SetActive(false);
  return notice;
}

}  // namespace

void UiNotice::Show(const std::string& text, double seconds, const std::string& actionLabel,
                    std::function<void()> action) {
  Object* card = Card.get();
  if (card == nullptr) return;
  if (Object* t = Text.get())
    if (UiText* label = t->Get<UiText>()) label->text = text;
  // An action without a label is dropped, and a new notice replaces the action of the one before.
  action_ = actionLabel.empty() ? std::function<void()>() : std::move(action);
  if (Object* a = Action.get()) {
    a->SetActive(static_cast<bool>(action_));
    if (Object* l = a->FindChild("Label"))
      if (UiText* label = l->Get<UiText>()) label->text = actionLabel;
  }
  // With zero or less there is no countdown: the card stays until Hide, a press or another Show.
  secondsLeft_ = seconds;
  card->SetActive(true);
}

void UiNotice::Hide() {
  secondsLeft_ = 0;
  action_ = nullptr;
  if (Object* card = Card.get()) card->SetActive(false);
}

void UiNotice::Update() {
  if (secondsLeft_ <= 0) return;
  secondsLeft_ -= runtime().unscaledDeltaTime();
  if (secondsLeft_ <= 0) Hide();
}

std::string UiNotice::shown() const {
  const Object* card = Card.get();
  const Object* t = Text.get();
  const UiText* label = t != nullptr ? t->Get<UiText>() : nullptr;
  return card != nullptr && card->activeSelf() && label != nullptr ? label->text : std::string();
}

void UiNotice::PressAction() {
  // Taken out first because Hide clears action_, and run last so that a notice shown by the action
  // itself is not hidden at once.
  std::function<void()> action = std::move(action_);
  Hide();
  if (action) action();
}

UiNotice* FindNotice(const Scene& scene) {
  Object* o = scene.Find(kNoticeObject);
  return o != nullptr ? o->Get<UiNotice>() : nullptr;
}

void ShowNotice(Scene& scene, const std::string& text, double seconds, const std::string& actionLabel,
                std::function<void()> action) {
  UiNotice* notice = FindNotice(scene);
  if (notice == nullptr) notice = MakeNotice(scene);
  notice->Show(text, seconds, actionLabel, std::move(action));
}

std::string ShownNotice(const Scene& scene) {
  const UiNotice* notice = FindNotice(scene);
  return notice != nullptr ? notice->shown() : std::string();
}

}  // namespace tvx
