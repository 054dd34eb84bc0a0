// The ad bridge: a behaviour on a scene object of its own, "TovaskAdMgr", which the scene set-up
// makes (no start-up code creates it). It holds one phone-side object of the ad service's bridge
// class and turns the game's "OnClickAdBtn" event into the two calls the service wants, "Init"
// (channel, application id) and "Show" (placement id), Init again before every Show. The service
// calls back "OnReward" by name on this scene object through the engine's message facility, once
// per earned reward; that raises "OnAdReward" for the home page. A failed, skipped or closed ad
// calls nothing back.
//
// Life: created -> the bridge object is made and the scene object survives scene loads; started
// -> listens to "OnClickAdBtn"; destroyed -> stops listening.
//
// Settings: the application id and the placement id are ROLLGAME_AD_APP_ID and
// ROLLGAME_AD_PLACEMENT_ID when set and not empty, else the built-in defaults; they are passed to
// the service only, never logged. Main thread only; nothing here throws.
#pragma once

#include <memory>
#include <string>

#include "engine/PhoneBridge.h"
#include "engine/Scene.h"

class TovaskAdMgr : public engine::Behaviour {
 public:
  // The phone-side class of the ad service's bridge.
  static constexpr const char* kAdBridgeClass = "com.tovask.qmrt.ShowAds";
  // The scene object the service's callback addresses.
  static constexpr const char* kObjectName = "TovaskAdMgr";
  static constexpr const char* kChannel = "xiaomi";
  static constexpr const char* kInitMethod = "Init";
  static constexpr const char* kShowMethod = "Show";
  // The callback's method name.
  static constexpr const char* kRewardMethod = "OnReward";
  static constexpr const char* kAppIdVariable = "ROLLGAME_AD_APP_ID";
  static constexpr const char* kPlacementIdVariable = "ROLLGAME_AD_PLACEMENT_ID";
  static constexpr const char* kDefaultAppId = "27316";
  static constexpr const char* kDefaultPlacementId = "51840";

  // The ad settings, read at each call.
  static std::string AdAppId();
  static std::string AdPlacementId();

  // The ad request: Init, then Show, on the bridge object.
  void OnClickAdBtn();
  // The service's callback: the player earned a reward.
  void OnReward();

  engine::PhoneObject* Bridge() const { return bridge_.get(); }

 protected:
  void OnCreated() override;
  void OnStarted() override;
  void OnDestroyed() override;
  void OnMessage(const std::string& method, const std::string& argument) override;

 private:
  std::unique_ptr<engine::PhoneObject> bridge_;
  bool listening_ = false;
};
