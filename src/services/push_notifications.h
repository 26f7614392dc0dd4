#pragma once
// Subscribes the device to the broadcast topic whenever the push client has a
// registration token, and logs incoming messages. Its two handlers are registered
// from before its first frame until its object is destroyed.
#include <string>

#include "platform/behaviour.h"

namespace tvx {

class PushClient;
struct PushMessage;

class PushNotificationController : public Behaviour {
 public:
  static constexpr const char* kTopic = "/topics/all";

  void Start() override;      // adds both handlers
  void OnDestroy() override;  // removes them

  // The token itself is neither kept nor sent anywhere.
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const PushMessage& e);

 private:
  PushClient* registeredWith_ = nullptr;  // the client holding our handlers, if any
};

}  // namespace tvx
