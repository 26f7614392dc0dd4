#include "services/services_setup.h"

#include <string>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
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
constexpr int kServicesCanvasOrder = 20;

Object* UiBox(Scene& scene, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
             Vec2 size) {
  Object* o = scene.CreateObject(name, parent);
  PlaceUi(o, anchor, pivot, position, size);
  return o;
}

UiText* TextAt(Scene& scene, Object* parent, const std::string& name, Vec2 position, Vec2 size,
               const std::string& text, float fontSize, Color color = colors::kWhite) {
  Object* o = UiBox(scene, name, parent, {0.5f, 1}, {0.5f, 1}, position, size);
  auto* t = o->Add<UiText>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

void Icon(Scene& scene, Object* parent, const std::string& sprite, Vec2 position, float side) {
  Object* o = UiBox(scene, "Icon", parent, {0, 0.5f}, {0, 0.5f}, position, {side, side});
  o->Add<UiImage>()->sprite = sprite;
}

void Button(Object* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size,
            const std::string& text, Color color, std::function<void()> onClick) {
  Object* o = MakeUiButton(parent, name, text, anchor, pivot, position, size, std::move(onClick));
  o->Get<UiButton>()->color = color;
}

// A pill in the top bar: icon, then caption.
Object* LinkButton(Scene& scene, const std::string& name, Object* bar, float x, const std::string& sprite,
                   const std::string& caption) {
  Object* o = UiBox(scene, name, bar, {0, 0.5f}, {0, 0.5f}, {x, 0}, {156, 52});
  o->Add<UiButton>();
  Object* text = UiBox(scene, "Label", o, {0, 0.5f}, {0, 0.5f}, {52, 0}, {96, 52});
  auto* t = text->Add<UiText>();
  t->text = caption;
  t->fontSize = 19;
  t->align = UiText::Align::Left;
  Icon(scene, o, sprite, {14, 0}, 26);
  return o;
}

Object* Canvas(Scene& scene, const std::string& name, int order) {
  Object* canvas = scene.CreateObject(name);
  canvas->Add<UiCanvas>()->sortOrder = order;
  return canvas;
}

void AddRatingPrompt(Scene& scene, Object* canvas, const ServiceSettings& settings) {
  // The panel dims the screen and takes its presses; the card sits on it.
  Object* panel = UiBox(scene, "RateUsPanel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20000, 20000});
  auto* dim = panel->Add<UiPanel>();
  dim->color = Color{0, 0, 0, 0.5f};
  dim->cornerRadius = 0;
  auto* prompt = panel->Add<RateUsPanel>();
  prompt->AppLink = settings.storeUrl;
  Object* card = UiBox(scene, "Card", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {680, 360});
  auto* look = card->Add<UiPanel>();
  look->color = kCard;
  look->cornerRadius = 18;
  Object* star = UiBox(scene, "Icon", card, {0.5f, 1}, {0.5f, 1}, {0, -32}, {56, 56});
  star->Add<UiImage>()->sprite = "Icon.Star";
  TextAt(scene, card, "Title", {0, -100}, {600, 48}, "Enjoying Tronivex?", 34);
  TextAt(scene, card, "Message", {0, -156}, {600, 64},
         "If you like building circuits here, a rating in the store helps a lot.", 20, kDimText);

  Button(card, "LaterButton", {0.5f, 0}, {1, 0}, {-10, 32}, {220, 60}, "Later", kPlain,
         CallOn(panel, &RateUsPanel::Later));
  Button(card, "RateNowButton", {0.5f, 0}, {0, 0}, {10, 32}, {220, 60}, "Rate now", kAccent,
         CallOn(panel, &RateUsPanel::Ratetheapp));

  Object* manager = scene.CreateObject("RateUsManager", canvas);
  manager->Add<RateUsManager>()->Rateuspanel = panel;
}

void AddLinks(Scene& scene, Object* canvas, const ServiceSettings& settings) {
  // Top right, level with the menu's title.
  Object* bar = UiBox(scene, "LinksBar", canvas, {1, 1}, {1, 1}, {-60, -44}, {4 * 156 + 3 * 12, 52});
  auto* social = bar->Add<SocialNetworkOpener>();
  social->instagramurl = settings.instagramUrl;
  social->twitterurl = settings.twitterUrl;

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
}

void AddVersionLabel(Scene& scene, Object* canvas) {
  // Bottom left, clear of the banner, which is centred at the bottom.
  Object* o = UiBox(scene, "VersionLabel", canvas, {0, 0}, {0, 0}, {28, 20}, {260, 28});
  auto* t = o->Add<UiText>();
  t->fontSize = 16;
  t->color = kDimText;
  t->align = UiText::Align::Left;
  o->Add<VersionCheck>();
}

}  // namespace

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
  Object* icon = UiBox(scene, "Icon", notice, {0, 0.5f}, {0, 0.5f}, {32, 0}, {64, 64});
  icon->Add<UiImage>()->sprite = "Icon.NoNetwork";
  Object* title = UiBox(scene, "Title", notice, {0, 1}, {0, 1}, {124, -28}, {600, 44});
  auto* t = title->Add<UiText>();
  t->text = "No internet connection";
  t->fontSize = 30;
  t->align = UiText::Align::Left;
  Object* body = UiBox(scene, "Message", notice, {0, 1}, {0, 1}, {124, -80}, {600, 44});
  auto* m = body->Add<UiText>();
  m->text = "Please check your internet connection. The app will close in a few seconds.";
  m->fontSize = 19;
  m->color = Color{0.93f, 0.85f, 0.85f, 1};
  m->align = UiText::Align::Left;
  notice->SetActive(false);  // shown only by the check

  scene.CreateObject("InternetCheck", canvas)->Add<InternetCheck>()->InternetCheckPanel = notice;
}

}  // namespace tvx
