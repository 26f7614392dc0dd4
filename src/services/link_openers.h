#pragma once
// Buttons that open outside pages in the system browser. Addresses are set by the
// scene setup; an empty one is handed over unchanged.
#include <string>

#include "platform/behaviour.h"

namespace tvx {

class SocialNetworkOpener : public Behaviour {
 public:
  std::string instagramurl;
  std::string twitterurl;
  void OpenInstagram();
  void OpenTwitter();
};

class PrivacyPolicyOpener : public Behaviour {
 public:
  std::string url;
  void OpenUrl();
};

}  // namespace tvx
