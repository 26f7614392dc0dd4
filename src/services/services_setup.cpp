/*
 * Builds the service UI of two scenes in code, each on a canvas of its own that holds the boxes,
 * labels and icons and the objects carrying the service behaviours. Addresses flow from
 * ServiceSettings into public fields of those behaviours, and a button reaches its behaviour
 * through CallOn, given the object that carries it. The link bar is first laid out in full and
 * then closed up around the links that have an address. Creation order matters on the menu canvas,
 * since later children are drawn over earlier ones.
 */
#include "services/services_setup.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_fit.h"
#include "services/banner.h"
#include "services/internet_check.h"
#include "services/link_openers.h"
#include "services/push_notifications.h"
#include "services/rate_us.h"
#include "services/version_check.h"

namespace tvx {

namespace {

// Laid out for a 1920 x 1080 reference screen.
constexpr Color kAccent{0.25f, 0.55f, 1.0f, 1};
constexpr Color kPlain{0.24f, 0.26f, 0.31f, 1};
constexpr Color kDimText{0.59f, 0.62f, 0.69f, 1};
constexpr Color kCard{0.13f, 0.14f, 0.17f, 0.98f};
// Shared by both canvases; a scene canvas that must appear above the services needs a higher order
// than this.
constexpr int kServicesCanvasOrder = 20;

// A pill in the top bar: icon, then caption.
Object* LinkButton(Scene& scene, const std::string& name, Object* bar, float x, const std::string& sprite,
                   const std::string& caption) {
  Object* o = UiBox(scene, name, bar, {0, 0.5f}, {0, 0.5f}, {x, 0}, {156, 52});
  // The click action is not set here; AddLinks sets it on the returned object.
  o->Add<UiButton>();
  // The icon covers 14 to 40 across the pill, so a caption starting at 52 leaves a gap of 12; it
  // ends at 148, inside the width of 156.
  UiLabel(scene, "Label", o, {0, 0.5f}, {0, 0.5f}, {52, 0}, {96, 52}, caption, 19, UiText::Align::Left);
  UiIcon(scene, "Icon", o, {0, 0.5f}, {0, 0.5f}, {14, 0}, {26, 26}, sprite);
  return o;
}

Object* Canvas(Scene& scene, const std::string& name, int order) {
  Object* canvas = scene.CreateObject(name);
  canvas->Add<UiCanvas>()->sortOrder = order;
  return canvas;
}

// The panel and its contents come first because the manager, created last, needs a reference to
// the panel.
void AddRatingPrompt(Scene& scene, Object* canvas, const ServiceSettings& settings) {
  // The panel dims the screen and takes its presses; the card sits on it.
  Object* panel = UiBox(scene, "RateUsPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20000, 20000});
  auto* dim = panel->Add<UiPanel>();
  dim->color = Color{0, 0, 0, 0.5f};
  dim->cornerRadius = 0;
  auto* prompt = panel->Add<RateUsPanel>();
  // RateUsManager also reads this address: when it is empty, the manager hides the panel and stops
  // before counting.
  prompt->AppLink = settings.storeUrl;
  Object* card = UiBox(scene, "Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 360});
  auto* look = card->Add<UiPanel>();
  look->color = kCard;
  look->cornerRadius = 18;
  card->Add<UiFitToScreen>()->topInPortrait = false;
  UiIcon(scene, "Icon", card, {0.5f, 1}, {0.5f, 1}, {0, -32}, {56, 56}, "Icon.Star");
  UiLabel(scene, "Title", card, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 48}, "Enjoying Tronivex?", 34);
  UiLabel(scene, "Message", card, {0.5f, 1}, {0.5f, 1}, {0, -156}, {600, 64},
          "If you like building circuits here, a rating in the store helps a lot.", 20, UiText::Align::Center,
          kDimText);

  // Both buttons hang from the card's bottom centre, one by its right corner and one by its left.
  // With offsets of -10 and 10 they stand 20 apart, and 220 + 20 + 220 = 460 fits the card's width
  // of 680.
  MakeUiButton(card, "LaterButton", "Later", {0.5f, 0}, {1, 0}, {-10, 32}, {220, 60}, kPlain,
               CallOn(panel, &RateUsPanel::Later));
  MakeUiButton(card, "RateNowButton", "Rate now", {0.5f, 0}, {0, 0}, {10, 32}, {220, 60}, kAccent,
               CallOn(panel, &RateUsPanel::Ratetheapp));

  // The manager sits on an object beside the panel, not on it, so hiding the panel does not
  // deactivate the manager as well.
  Object* manager = scene.CreateObject("RateUsManager", canvas);
  manager->Add<RateUsManager>()->Rateuspanel = panel;
}

// A button whose page has no address would do nothing: it is hidden, and the
// ones left close up towards the right end of the bar.
void HideUnconfiguredLinks(Object* bar, const ServiceSettings& settings) {
  // The names must match those AddLinks gives its buttons, because a name that is not found is
  // skipped silently. The rows run from left to right as in the bar, and the repositioning below
  // relies on that order.
  const std::pair<const char*, const std::string*> links[] = {{"RateButton", &settings.storeUrl},
                                                              {"InstagramButton", &settings.instagramUrl},
                                                              {"TwitterButton", &settings.twitterUrl},
                                                              {"PrivacyButton", &settings.privacyUrl}};
  std::vector<Object*> shown;
  for (const auto& [name, address] : links) {
    Object* button = bar->FindChild(name);
    if (button == nullptr) continue;
    if (address->empty())
      button->SetActive(false);
    else
      shown.push_back(button);
  }
  // 504 is the rightmost of the four slots, and each step left is 168. Walking the list backwards
  // keeps the order: with only Instagram hidden, Privacy stays at 504, Twitter stays at 336 and
  // Rate moves from 0 to 168. With no links left the loop does nothing.
  float x = 504;
  for (auto it = shown.rbegin(); it != shown.rend(); ++it, x -= 168)
    if (auto* r = (*it)->Get<UiRect>()) r->position.x = x;
}

void AddLinks(Scene& scene, Object* canvas, const ServiceSettings& settings) {
  // Top right, level with the menu's title.
  Object* bar = UiBox(scene, "LinksBar", canvas, {1, 1}, {1, 1}, {-60, -44}, {4 * 156 + 3 * 12, 52});
  // One opener on the bar serves both social buttons, so their callbacks name the bar as target;
  // the rate and privacy buttons carry their own behaviours.
  auto* social = bar->Add<SocialNetworkOpener>();
  social->instagramurl = settings.instagramUrl;
  social->twitterurl = settings.twitterUrl;

  // Slots are 168 apart, a pill of 156 plus a gap of 12: 0, 168, 336 and 504. The last pill ends
  // at 660, which is exactly the bar's width of 4 * 156 + 3 * 12.
  Object* rate = LinkButton(scene, "RateButton", bar, 0, "Icon.Star", "Rate us");
  rate->Add<RateUs>()->AppLink = settings.storeUrl;
  rate->Get<UiButton>()->onClick = CallOn(rate, &RateUs::Rate);

  LinkButton(scene, "InstagramButton", bar, 168, "Icon.Globe", "Instagram")->Get<UiButton>()->onClick =
      CallOn(bar, &SocialNetworkOpener::OpenInstagram);
  LinkButton(scene, "TwitterButton", bar, 336, "Icon.Link", "Twitter")->Get<UiButton>()->onClick =
      CallOn(bar, &SocialNetworkOpener::OpenTwitter);
  Object* privacy = LinkButton(scene, "PrivacyButton", bar, 504, "Icon.Shield", "Privacy");
  privacy->Add<PrivacyPolicyOpener>()->url = settings.privacyUrl;
  privacy->Get<UiButton>()->onClick = CallOn(privacy, &PrivacyPolicyOpener::OpenUrl);
  // Has to follow the creation of all four buttons, as it finds them by name among the bar's
  // children.
  HideUnconfiguredLinks(bar, settings);
}

// The label starts with empty text. VersionCheck must be on the label's own object, because its
// Awake looks for the UiText there and fills it in.
void AddVersionLabel(Scene& scene, Object* canvas) {
  // Bottom left, clear of the banner, which is centred at the bottom.
  UiLabel(scene, "VersionLabel", canvas, {0, 0}, {0, 0}, {28, 20}, {260, 28}, "", 16, UiText::Align::Left, kDimText)
      ->object()
      ->Add<VersionCheck>();
}

}  // namespace

// Reads the environment on each call; the other overload uses exactly the settings it is given.
void AddMenuServices(Scene& scene) { AddMenuServices(scene, LoadServiceSettings()); }

void AddMenuServices(Scene& scene, const ServiceSettings& settings) {
  Object* canvas = Canvas(scene, "MenuServicesCanvas", kServicesCanvasOrder);
  AddLinks(scene, canvas, settings);
  AddVersionLabel(scene, canvas);
  AddRatingPrompt(scene, canvas, settings);  // last: drawn above the rest
  scene.CreateObject("Banner", canvas)->Add<Banner>(settings);
  scene.CreateObject("PushNotifications", canvas)->Add<PushNotificationController>();
}

void AddExampleWorkspaceServices(Scene& scene) {
  Object* canvas = Canvas(scene, "ExampleServicesCanvas", kServicesCanvasOrder);
  // A card at the top, leaving the home controls usable: leaving the scene in time
  // is the one way to keep the app open.
  Object* notice = UiBox(scene, "InternetCheckPanel", canvas, {0.5f, 1}, {0.5f, 1}, {0, -40}, {760, 150});
  auto* look = notice->Add<UiPanel>();
  look->color = Color{0.36f, 0.13f, 0.13f, 0.97f};
  look->cornerRadius = 16;
  UiIcon(scene, "Icon", notice, {0, 0.5f}, {0, 0.5f}, {32, 0}, {64, 64}, "Icon.NoNetwork");
  UiLabel(scene, "Title", notice, {0, 1}, {0, 1}, {124, -28}, {600, 44}, "No internet connection", 30,
          UiText::Align::Left);
  UiLabel(scene, "Message", notice, {0, 1}, {0, 1}, {124, -80}, {600, 44},
          "Please check your internet connection. The app will close in a few seconds.", 19, UiText::Align::Left,
          Color{0.93f, 0.85f, 0.85f, 1});
  notice->SetActive(false);  // shown only by the check

  // The check has its own object and only refers to the notice, so it stays active while the
  // notice is hidden.
  scene.CreateObject("InternetCheck", canvas)->Add<InternetCheck>()->InternetCheckPanel = notice;
}

}  // namespace tvx
