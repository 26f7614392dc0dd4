/*
 * Passes each button's address, with its behaviour, to OpenAddress, which opens it or logs.
 */
#include "services/link_openers.h"

#include "services/open_address.h"

namespace tvx {

void SocialNetworkOpener::OpenInstagram() { OpenAddress(*this, instagramurl); }
void SocialNetworkOpener::OpenTwitter() { OpenAddress(*this, twitterurl); }
void PrivacyPolicyOpener::OpenUrl() { OpenAddress(*this, url); }

}  // namespace tvx
