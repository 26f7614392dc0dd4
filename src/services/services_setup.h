#pragma once
// The app services as the scenes carry them. Each call adds its own canvas, drawn
// above the scene's other UI, so the order in which a scene builder calls it does
// not matter.
#include "services/service_settings.h"

namespace tvx {

class Scene;

// Main menu: "RateUsManager" with the "RateUsPanel" prompt, the "VersionLabel",
// the link buttons ("RateButton", "InstagramButton", "TwitterButton",
// "PrivacyButton"), "Banner" and "PushNotifications".
void AddMenuServices(Scene& scene);
void AddMenuServices(Scene& scene, const ServiceSettings& settings);

// Example workspace: "InternetCheck" with its "InternetCheckPanel" notice.
void AddExampleWorkspaceServices(Scene& scene);

}  // namespace tvx
