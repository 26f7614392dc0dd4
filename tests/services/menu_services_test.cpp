// The main menu's other services: push subscription, banner, version label, link
// buttons, the settings they read, and what happens without the adapters.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gmock/gmock.h>

#include "platform/scene.h"
#include "services/banner.h"
#include "services/service_settings.h"
#include "services/services_fixture.h"
#include "services/services_setup.h"

namespace tvx::testing {
namespace {

using ::testing::ElementsAre;

// One address is left empty to stand for a link that is not configured, and the privacy address
// has a query with "&", so that any escaping or cutting on the way would show.
ServiceSettings TestSettings() {
  ServiceSettings s;
  s.adAppId = "app-123";
  s.adBannerId = "unit-456";
  s.storeUrl = "https://store.example/app";
  s.instagramUrl = "https://instagram.example/tronivex";
  s.twitterUrl = "";  // not configured
  s.privacyUrl = "https://tronivex.example/privacy?lang=en&x=1";
  return s;
}

class MenuServicesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    Register([](Scene& s) { AddMenuServices(s, TestSettings()); });
  }
};

TEST_F(MenuServicesTest, PushSubscribesOncePerTokenLogsMessagesAndLetsGoOnDestroy) {
  LoadServices();
  EXPECT_EQ(push.TokenHandlerCount(), 0u) << "handlers come with the first frame";
  Frames(1);
  EXPECT_EQ(push.TokenHandlerCount(), 1u);
  EXPECT_EQ(push.MessageHandlerCount(), 1u);

  push.FireToken("token-a");
  push.FireToken("token-b");
  // Two tokens give two subscriptions to the same topic, one for each token.
  EXPECT_THAT(push.Topics(), ElementsAre("/topics/all", "/topics/all"));
  push.FireMessage({"news@tronivex"});
  EXPECT_TRUE(Logged("Received a new message from: news@tronivex"));

  // Leaving the scene destroys the service, and its handlers must go with it. A token fired
  // afterwards adds no topic, so the count stays at 2.
  rt.LoadScene(1);
  Frames(1);
  EXPECT_EQ(push.TokenHandlerCount(), 0u);
  EXPECT_EQ(push.MessageHandlerCount(), 0u);
  push.FireToken("token-c");
  EXPECT_EQ(push.Topics().size(), 2u);

  LoadServices();  // the next load subscribes again, still once per token
  Frames(1);
  push.FireToken("token-d");
  // Three and not four: a handler surviving from the first load would have subscribed a second
  // time for token-d.
  EXPECT_EQ(push.Topics().size(), 3u);
}

TEST_F(MenuServicesTest, BannerHandsItsIdentifiersToTheAdvertisingClientBeforeTheFirstFrame) {
  LoadServices();
  Frames(1);
  std::vector<std::string> ads;
  // Keeps only the advertising client's lines, in the order they were logged. The match below is
  // exact, so a repeated or misplaced step fails as well.
  for (const auto& l : services->log->Captured())
    if (l.rfind("Ads: ", 0) == 0) ads.push_back(l);
  EXPECT_THAT(ads, ElementsAre("Ads: initialise app-123", "Ads: create bottom banner unit-456", "Ads: load banner"));
}

TEST_F(MenuServicesTest, VersionLabelShowsThePlatformTextUnchanged) {
  // The spaces at both ends are there to show any trimming.
  system.SetVersion(" 2.0.1-rc1 (build 7) ");
  LoadServices();
  EXPECT_EQ(Find("VersionLabel")->Get<UiText>()->text, " 2.0.1-rc1 (build 7) ");
}

TEST_F(MenuServicesTest, LinkButtonsHandTheirAddressesOverUnchanged) {
  struct Case {
    const char* button;
    std::string url;
  };
  const ServiceSettings s = TestSettings();
  const Case cases[] = {
      {"InstagramButton", s.instagramUrl},
      {"PrivacyButton", s.privacyUrl},
      {"RateButton", s.storeUrl},
  };
  LoadServices();
  Frames(1);
  // The rating panel is switched off so that it cannot get in the way of the taps.
  Find("RateUsPanel")->SetActive(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Clears the addresses opened so far. The exact comparison then fails both for a wrong address
    // and for one tap that opens two.
    system.Reset();
    Tap(c.button);
    EXPECT_EQ(system.OpenedUrls(), std::vector<std::string>{c.url});
  }
}

// Quiet by default: a link without an address is not shown (the others close up
// at the right end of the bar), and without a store page the rating prompt never
// comes up nor counts the loads.
class QuietServicesTest : public ServicesFixture {
 protected:
  void SetUp() override {
    // Captures the fixture and not a copy of the settings, so each load builds the menu from
    // whatever the test has assigned by then.
    Register([this](Scene& s) { AddMenuServices(s, settings); });
  }
  ServiceSettings settings;
};

TEST_F(QuietServicesTest, LinksAndPromptWithoutAddressesAreHidden) {
  const struct {
    const char* what;
    ServiceSettings settings;
    std::vector<std::string> shown;  // link buttons left to right
  } cases[] = {
      {"all configured",
       [] {
         ServiceSettings s = TestSettings();
         s.twitterUrl = "https://twitter.example/tronivex";
         return s;
       }(),
       {"RateButton", "InstagramButton", "TwitterButton", "PrivacyButton"}},
      {"no twitter", TestSettings(), {"RateButton", "InstagramButton", "PrivacyButton"}},
      {"nothing configured", ServiceSettings{}, {}},
      {"privacy only",
       [] {
         ServiceSettings s;
         s.privacyUrl = "https://tronivex.example/privacy";
         return s;
       }(),
       {"PrivacyButton"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    settings = c.settings;
    prefs.SetInt("OpenCount", 4);  // the next load is the fifth
    LoadServices();
    Frames(1);
    std::vector<std::pair<float, std::string>> shown;
    // Goes by the position on screen and not by the order of creation. A hidden button must still
    // exist, and it counts as shown only if its parents are active too.
    for (const char* name : {"RateButton", "InstagramButton", "TwitterButton", "PrivacyButton"}) {
      Object* button = Find(name);
      ASSERT_NE(button, nullptr);
      if (button->activeInHierarchy()) shown.emplace_back(ScreenRectOf(button, rt).x, name);
    }
    // Pairs sort by their first member, so the names come out from left to right.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (const auto& [x, name] : shown) names.push_back(name);
    EXPECT_EQ(names, c.shown);
    if (!shown.empty()) {
      // Packed to the right: the last button ends where the bar ends.
      const Rect bar = ScreenRectOf(Find("LinksBar"), rt);
      const Rect last = ScreenRectOf(Find(names.back()), rt);
      EXPECT_NEAR(last.x + last.w, bar.x + bar.w, 0.5f);
    }
    const bool store = !settings.storeUrl.empty();
    EXPECT_EQ(Find("RateUsPanel")->activeSelf(), store);
    // With a store page the fifth load brings up the prompt and sets the count back to 0. Without
    // one the count keeps the 4 stored above, as the load is not counted.
    EXPECT_EQ(prefs.GetInt("OpenCount"), store ? 0 : 4);
  }
}

TEST(ServiceSettingsTest, EnvironmentOverridesNonEmptyValuesOnly) {
  // Taken before the variables are set, to give the values that the loaded settings are compared
  // with.
  const ServiceSettings defaults = DefaultServiceSettings();
  ::setenv("TRONIVEX_AD_APP_ID", "from-env", 1);
  ::setenv("TRONIVEX_PRIVACY_URL", "https://p.example", 1);
  ::setenv("TRONIVEX_AD_BANNER_ID", "", 1);
  // Loaded while the variables are set. The result is a separate object, so the variables can be
  // removed before the checks and do not leak into later tests.
  const ServiceSettings s = LoadServiceSettings();
  EXPECT_EQ(Banner().AppID, "from-env") << "fixed from the build's settings when made";
  ::unsetenv("TRONIVEX_AD_APP_ID");
  ::unsetenv("TRONIVEX_PRIVACY_URL");
  ::unsetenv("TRONIVEX_AD_BANNER_ID");
  EXPECT_EQ(s.adAppId, "from-env");
  EXPECT_EQ(s.privacyUrl, "https://p.example");
  // The variable was set but empty, which counts as not set, so the default stays.
  EXPECT_EQ(s.adBannerId, defaults.adBannerId);
  EXPECT_FALSE(defaults.adAppId.empty());
}

// Without adapters every service steps aside with a log line instead of crashing.
TEST(ServicesWithoutAdaptersTest, NothingCrashes) {
  // Declared before the runtime because the platform keeps a pointer to it. Locals are destroyed
  // in reverse order, so the log outlives the runtime that writes to it.
  DebugLog log;
  log.SetCapture(true);
  Platform bare;
  bare.log = &log;
  Runtime rt(bare);
  rt.RegisterScene("Menu", [](Scene& s) { AddMenuServices(s, TestSettings()); });
  rt.RegisterScene("Example", [](Scene& s) { AddExampleWorkspaceServices(s); });
  // Scenes are numbered in the order they were registered: 0 is the menu and 1 the example
  // workspace.
  rt.LoadSceneNow(0);
  rt.Step(kFrame);
  // Clicks the buttons directly, since there is no input adapter here to send a tap through.
  for (const char* button : {"RateButton", "InstagramButton", "PrivacyButton"})
    rt.scene().Find(button)->Get<UiButton>()->Click();
  rt.scene().Find("RateNowButton")->Get<UiButton>()->Click();
  rt.LoadScene(1);
  // More than 6 s of frames, which outlasts the 5 s quit delay, so a quit attempted without a
  // system adapter would happen within this loop.
  for (int i = 0; i < 400; ++i) rt.Step(kFrame);
  EXPECT_FALSE(rt.scene().Find("InternetCheckPanel")->activeSelf());
  EXPECT_FALSE(log.Captured().empty());
}

}  // namespace
}  // namespace tvx::testing
