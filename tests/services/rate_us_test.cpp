// The rating prompt: counted per load of the main menu, shown on every fifth until
// the user once chooses to rate.
#include <optional>
#include <vector>

#include "services/rate_us.h"
#include "services/services_fixture.h"
#include "services/services_setup.h"

namespace tvx::testing {
namespace {

// Loads the menu scene repeatedly and checks the rating prompt through the preference store and
// the recorded system calls. SetUp registers the scene once per test, and each LoadMenu builds it
// again from the same settings, while "isRated" and "OpenCount" stay in prefs from one load to the
// next. The tests therefore set or delete those keys first, load, and then tap buttons by object
// name.
constexpr const char* kStore = "https://store.example/tronivex";

class RateUsTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServiceSettings settings;
    settings.storeUrl = kStore;
    Register([settings](Scene& s) { AddMenuServices(s, settings); });
  }
  // One load of the menu and its first frame; whether the prompt is up.
  bool LoadMenu() {
    LoadServices();
    Frames(1);
    // The result of Find is used unchecked, so the panel has to exist in the scene even while it
    // is hidden.
    return Find("RateUsPanel")->activeSelf();
  }
  int OpenCount() const { return prefs.GetInt("OpenCount"); }
};

TEST_F(RateUsTest, CountsLoadsAndPromptsOnEveryFifthUntilRated) {
  struct Case {
    const char* name;
    std::optional<std::string> isRated;
    std::optional<int> openCount;
    std::vector<bool> shown;  // per load
    std::vector<int> counts;  // "OpenCount" after each load
  };
  // A shown prompt leaves the count at 0: a stored 12 prompts at once and stores 0, and the next
  // load stores 1. Only the exact text "Yes" stops both counting and prompting.
  const Case cases[] = {
      {"fresh store", {}, {}, {false, false, false, false, true, false}, {1, 2, 3, 4, 0, 1}},
      {"stored above the threshold", {}, 12, {true, false}, {0, 1}},
      {"rated", "Yes", 3, {false, false, false}, {3, 3, 3}},
      {"rated in another letter case", "yes", 3, {false, true}, {4, 0}},
      {"rated with a space", "Yes ", 4, {true}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unset optional means that the key is absent, and prefs outlives each case, so both keys
    // go first.
    prefs.DeleteKey("isRated");
    prefs.DeleteKey("OpenCount");
    if (c.isRated) prefs.SetString("isRated", *c.isRated);
    if (c.openCount) prefs.SetInt("OpenCount", *c.openCount);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE("load " + std::to_string(i + 1));
      EXPECT_EQ(LoadMenu(), c.shown[i]);
      EXPECT_EQ(OpenCount(), c.counts[i]);
    }
  }
}

TEST_F(RateUsTest, AnsweringThePrompt) {
  struct Case {
    const char* button;
    std::string isRated;              // afterwards
    std::vector<std::string> opened;  // addresses handed to the system
    bool promptsAgainOnFifthLoad;
  };
  const Case cases[] = {
      {"RateNowButton", "Yes", {kStore}, false},
      {"LaterButton", "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    prefs.DeleteKey("isRated");
    prefs.SetInt("OpenCount", 4);
    // The second case expects no opened address, though the first opened the store on this same
    // recorder.
    system.Reset();
    ASSERT_TRUE(LoadMenu());
    Tap(c.button);
    EXPECT_FALSE(Find("RateUsPanel")->activeSelf());
    EXPECT_EQ(prefs.GetString("isRated"), c.isRated);
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_EQ(system.OpenedUrls(), c.opened);
    std::vector<bool> shown;
    // Counting restarts from 0, so four loads stay quiet and the fifth shows whether the answer
    // was final.
    for (int i = 0; i < 5; ++i) shown.push_back(LoadMenu());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, c.promptsAgainOnFifthLoad}));
  }
}

TEST_F(RateUsTest, StandAloneRateButtonOpensTheStoreAndLeavesTheCountAlone) {
  prefs.SetInt("OpenCount", 2);
  EXPECT_FALSE(LoadMenu());  // 3
  Tap("RateButton");
  EXPECT_EQ(system.OpenedUrls(), std::vector<std::string>{kStore});
  EXPECT_EQ(OpenCount(), 3);
  EXPECT_FALSE(prefs.HasKey("isRated"));
  EXPECT_FALSE(LoadMenu());  // 4
  EXPECT_TRUE(LoadMenu());   // 5: still prompted
}

}  // namespace
}  // namespace tvx::testing
