#pragma once
// Addresses and identifiers of the app services: the store page, the social network
// pages, the privacy policy and the advertising identifiers. They are the
// publisher's configuration, so they come from the build's defaults, overridden by
// the environment at start-up.
#include <string>

namespace tvx {

struct ServiceSettings {
  std::string adAppId;       // advertising application identifier
  std::string adBannerId;    // advertising banner unit identifier
  std::string storeUrl;      // the app's store page (rating)
  std::string instagramUrl;
  std::string twitterUrl;
  std::string privacyUrl;
};

// The build's defaults, without looking at the environment.
ServiceSettings DefaultServiceSettings();

// The defaults with every non-empty variable of the environment taking over:
// TRONIVEX_AD_APP_ID, TRONIVEX_AD_BANNER_ID, TRONIVEX_STORE_URL,
// TRONIVEX_INSTAGRAM_URL, TRONIVEX_TWITTER_URL, TRONIVEX_PRIVACY_URL.
ServiceSettings LoadServiceSettings();

}  // namespace tvx
