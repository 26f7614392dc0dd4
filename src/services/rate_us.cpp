/*
 * Counts scene loads in the preference store and switches the rating panel on when the count
 * reaches five. Either answer on the panel resets the count, and choosing to rate also ends the
 * counting. The manager and the panel work together through the two preference keys, the panel's
 * active flag and its AppLink.
 */
#include "services/rate_us.h"

#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "services/open_address.h"

namespace tvx {

namespace {

constexpr const char* kOpenCount = "OpenCount";
constexpr const char* kIsRated = "isRated";
constexpr int kLoadsPerPrompt = 5;

}  // namespace

void RateUsManager::Awake() {
  Object* panel = Rateuspanel.get();
  // Hidden before any check, so each early return below leaves the panel off.
  if (panel) panel->SetActive(false);
  // Without a store page to go to, the prompt never asks, nor counts towards asking.
  if (const RateUsPanel* prompt = panel != nullptr ? panel->Get<RateUsPanel>() : nullptr;
      prompt != nullptr && prompt->AppLink.empty())
    return;
  PreferenceStore* prefs = runtime().platform().prefs;
  if (!prefs) {
    Log("No preference store: rating prompt not counted");
    return;
  }
  if (prefs->GetString(kIsRated) == "Yes") return;  // exact text: "yes" is not rated
  prefs->SetInt(kOpenCount, prefs->GetInt(kOpenCount) + 1);
  // Starting from 0, four loads store 1 to 4; the fifth stores 5, which resets the count to 0 and
  // shows the panel.
  if (prefs->GetInt(kOpenCount) >= kLoadsPerPrompt) {
    prefs->SetInt(kOpenCount, 0);
    if (panel) panel->SetActive(true);
  }
}

void RateUsPanel::Later() {
  if (PreferenceStore* prefs = runtime().platform().prefs) prefs->SetInt(kOpenCount, 0);
  object()->SetActive(false);
}

void RateUsPanel::Ratetheapp() {
  // Without a store the panel still closes and the page still opens, but the answer is not
  // remembered.
  if (PreferenceStore* prefs = runtime().platform().prefs) {
    prefs->SetString(kIsRated, "Yes");
    prefs->SetInt(kOpenCount, 0);
  }
  object()->SetActive(false);
  OpenAddress(*this, AppLink);
}

void RateUs::Rate() { OpenAddress(*this, AppLink); }

}  // namespace tvx
