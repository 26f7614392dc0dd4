/*
 * Turns advertising and push requests into log lines and keeps push handlers in lists keyed by
 * owner pointer. Adding goes through Put and removing through Drop, while FireToken and
 * FireMessage pass their argument to Fire, which walks the matching list. Token and message
 * handlers have separate lists, so one owner can be in both.
 */
#include "platform/stand_in_clients.h"

#include <algorithm>

#include "platform/debug_log.h"

namespace tvx {

namespace {

// Replaces in place, so an owner keeps its turn: after adding A, B and A again the order is still
// A, B, with A's newer handler.
template <class Handler>
void Put(std::vector<std::pair<const void*, Handler>>& handlers, const void* owner, Handler h) {
  for (auto& [key, handler] : handlers) {
    if (key == owner) {
      handler = std::move(h);
      return;
    }
  }
  handlers.emplace_back(owner, std::move(h));
}

template <class Handler>
void Drop(std::vector<std::pair<const void*, Handler>>& handlers, const void* owner) {
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                [owner](const auto& entry) { return entry.first == owner; }),
                 handlers.end());
}

// Runs the handlers registered now. Each is looked up again before its call, so one
// removed by an earlier handler is skipped, and the list may change underneath.
template <class Handler, class Arg>
void Fire(std::vector<std::pair<const void*, Handler>>& handlers, const Arg& arg) {
  // Owner keys are copied because a handler that adds or removes entries would invalidate
  // iterators into the list. With A, B and C registered, if A drops B and adds D, this call runs A
  // and C, and D waits for the next one.
  std::vector<const void*> owners;
  owners.reserve(handlers.size());
  for (const auto& entry : handlers) owners.push_back(entry.first);
  for (const void* owner : owners) {
    auto it = std::find_if(handlers.begin(), handlers.end(),
                           [owner](const auto& entry) { return entry.first == owner; });
    if (it == handlers.end() || !it->second) continue;
    Handler call = it->second;  // a copy: the handler may remove itself
    call(arg);
  }
}

}  // namespace

void LoggingAdsClient::Initialize(const std::string& appId) { log_.Write("Ads: initialise " + appId); }

void LoggingAdsClient::CreateBottomBanner(const std::string& unitId) {
  log_.Write("Ads: create bottom banner " + unitId);
}

void LoggingAdsClient::LoadBanner() { log_.Write("Ads: load banner"); }

void StandInPushClient::AddTokenHandler(const void* owner, TokenHandler h) {
  Put(tokenHandlers_, owner, std::move(h));
}

void StandInPushClient::RemoveTokenHandler(const void* owner) { Drop(tokenHandlers_, owner); }

void StandInPushClient::AddMessageHandler(const void* owner, MessageHandler h) {
  Put(messageHandlers_, owner, std::move(h));
}

void StandInPushClient::RemoveMessageHandler(const void* owner) { Drop(messageHandlers_, owner); }

void StandInPushClient::Subscribe(const std::string& topic) {
  // Repeats are kept, so subscribing to one topic twice lists it twice.
  topics_.push_back(topic);
  log_.Write("Push: subscribe " + topic);
}

void StandInPushClient::FireToken(const std::string& token) { Fire(tokenHandlers_, token); }

void StandInPushClient::FireMessage(const PushMessage& message) { Fire(messageHandlers_, message); }

}  // namespace tvx
