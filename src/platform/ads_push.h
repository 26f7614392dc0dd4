#pragma once
// Advertising and push-notification clients. No ad network or push service exists
// for the desktop app: the stand-ins log what they are asked, and tests fire
// push events through them.
#include <functional>
#include <string>

namespace tvx {

class AdsClient {
 public:
  virtual ~AdsClient() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void CreateBottomBanner(const std::string& unitId) = 0;
  virtual void LoadBanner() = 0;
};

struct PushMessage {
  std::string from;
};

class PushClient {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const PushMessage&)>;
  virtual ~PushClient() = default;
  // Handlers are identified by an owner key so they can be removed again.
  virtual void AddTokenHandler(const void* owner, TokenHandler h) = 0;
  virtual void RemoveTokenHandler(const void* owner) = 0;
  virtual void AddMessageHandler(const void* owner, MessageHandler h) = 0;
  virtual void RemoveMessageHandler(const void* owner) = 0;
  virtual void Subscribe(const std::string& topic) = 0;
};

}  // namespace tvx
