#pragma once
// The advertising and push clients of the desktop app. There is no ad network or
// push service behind them: each request becomes one log line, and tests fire push
// events by hand.
#include <string>
#include <utility>
#include <vector>

#include "platform/ads_push.h"

namespace tvx {

class DebugLog;

// Logs "Ads: initialise <appId>", "Ads: create bottom banner <unitId>", "Ads: load banner".
class LoggingAdsClient final : public AdsClient {
 public:
  explicit LoggingAdsClient(DebugLog& log) : log_(log) {}
  void Initialize(const std::string& appId) override;
  void CreateBottomBanner(const std::string& unitId) override;
  void LoadBanner() override;

 private:
  DebugLog& log_;
};

// Keeps one handler of each kind per owner (adding again replaces it) and calls them
// in the order they were added. Subscribe logs "Push: subscribe <topic>".
class StandInPushClient final : public PushClient {
 public:
  explicit StandInPushClient(DebugLog& log) : log_(log) {}

  void AddTokenHandler(const void* owner, TokenHandler h) override;
  void RemoveTokenHandler(const void* owner) override;
  void AddMessageHandler(const void* owner, MessageHandler h) override;
  void RemoveMessageHandler(const void* owner) override;
  void Subscribe(const std::string& topic) override;

  // For tests: calls every handler registered when the call starts. A handler may
  // add or remove handlers; one removed during the call is not called after that.
  void FireToken(const std::string& token);
  void FireMessage(const PushMessage& message);

  const std::vector<std::string>& Topics() const { return topics_; }
  size_t TokenHandlerCount() const { return tokenHandlers_.size(); }
  size_t MessageHandlerCount() const { return messageHandlers_.size(); }

 private:
  DebugLog& log_;
  std::vector<std::pair<const void*, TokenHandler>> tokenHandlers_;
  std::vector<std::pair<const void*, MessageHandler>> messageHandlers_;
  std::vector<std::string> topics_;
};

}  // namespace tvx
