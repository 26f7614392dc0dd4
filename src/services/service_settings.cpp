#include "services/service_settings.h"

#include <cstdlib>

namespace tvx {

namespace {

void Override(std::string& value, const char* variable) {
  if (const char* text = std::getenv(variable); text != nullptr && *text != '\0') value = text;
}

}  // namespace

ServiceSettings DefaultServiceSettings() {
  ServiceSettings s;
  // The advertising service's published sample identifiers: they never serve paid
  // ads, so a build without the publisher's own identifiers is harmless.
  s.adAppId = "ca-app-pub-3940256099942544~3347511713";
  s.adBannerId = "ca-app-pub-3940256099942544/6300978111";
  // The pages are the publisher's; a build that sets none hands empty addresses to
  // the system, which the desktop opener refuses with a log line.
  return s;
}

ServiceSettings LoadServiceSettings() {
  ServiceSettings s = DefaultServiceSettings();
  Override(s.adAppId, "TRONIVEX_AD_APP_ID");
  Override(s.adBannerId, "TRONIVEX_AD_BANNER_ID");
  Override(s.storeUrl, "TRONIVEX_STORE_URL");
  Override(s.instagramUrl, "TRONIVEX_INSTAGRAM_URL");
  Override(s.twitterUrl, "TRONIVEX_TWITTER_URL");
  Override(s.privacyUrl, "TRONIVEX_PRIVACY_URL");
  return s;
}

}  // namespace tvx
