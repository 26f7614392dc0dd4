/*
 * Ties the behaviour to the platform's push client for as long as its object lives. Both handlers
 * are keyed by this behaviour, and the client that took them is remembered so that removal reaches
 * that same client. Each token leads to a topic subscription; a message goes no further than the
 * log.
 */
#include "services/push_notifications.h"

#include "platform/ads_push.h"
#include "platform/runtime.h"

namespace tvx {

void PushNotificationController::Start() {
  PushClient* push = runtime().platform().push;
  if (!push) {
    Log("No push client: notifications not subscribed");
    return;
  }
  // Keyed by this behaviour; removed in OnDestroy before the behaviour goes.
  push->AddTokenHandler(this, [this](const std::string& token) { OnTokenReceived(token); });
  push->AddMessageHandler(this, [this](const PushMessage& e) { OnMessageReceived(e); });
  registeredWith_ = push;
}

// A null registeredWith_ means that nothing is registered, so a call without a successful Start,
// or a second call, does nothing.
void PushNotificationController::OnDestroy() {
  if (!registeredWith_) return;
  registeredWith_->RemoveTokenHandler(this);
  registeredWith_->RemoveMessageHandler(this);
  registeredWith_ = nullptr;
}

void PushNotificationController::OnTokenReceived(const std::string& /*token*/) {
  if (PushClient* push = runtime().platform().push) push->Subscribe(kTopic);
}

void PushNotificationController::OnMessageReceived(const PushMessage& e) {
  Log("Received a new message from: " + e.from);
}

}  // namespace tvx
