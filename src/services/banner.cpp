/*
 * Takes the identifiers from the settings and, on Start, passes them to the platform's advertising
 * client, or logs and stops when there is none.
 */
#include "services/banner.h"

#include "platform/ads_push.h"
#include "platform/runtime.h"

namespace tvx {

Banner::Banner() : Banner(LoadServiceSettings()) {}

Banner::Banner(const ServiceSettings& settings) : AppID(settings.adAppId), BannerID(settings.adBannerId) {}

void Banner::Start() {
  AdsClient* ads = runtime().platform().ads;
  if (!ads) {
    Log("No advertising client: banner not shown");
    return;
  }
  ads->Initialize(AppID);
  ads->CreateBottomBanner(BannerID);
  ads->LoadBanner();
}

}  // namespace tvx
