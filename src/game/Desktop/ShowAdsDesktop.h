// The desktop stand-in for the phone's ad service bridge class "com.tovask.qmrt.ShowAds", made
// through engine::PhoneBridge once Register() has run (the scene set-up does it). It speaks what
// the game sends: "Init" (channel, application id) and "Show" (placement id). Show plays a
// rewarded ad, the overlay of AdView; watched to the end it calls "OnReward" by name on the scene
// object "TovaskAdMgr" through the engine's message facility; closed early it calls nothing back.
//
// Refusals (no callback, a warning in the log): Show before any Init, or an Init without its two
// texts. A Show while an ad plays is skipped (the player is watching it). Every call is also
// recorded as on any phone object.
//
// Trace: {"ev": "ad", "result": "reward" | "closed", "count": <ads rewarded so far>} when an ad
// ends. Main thread only; an overlay that cannot be made (a package without "AdView") is logged
// and the ad is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Desktop/AdView.h"
#include "engine/PhoneBridge.h"

class ShowAdsDesktop : public engine::PhoneObject {
 public:
  explicit ShowAdsDesktop(std::string className) : PhoneObject(std::move(className)) {}

  // Makes this the class behind "com.tovask.qmrt.ShowAds" / goes back to a recording object.
  static void Register();
  static void Unregister();
  // The one query for this stand-in: the service behind the current scene's ad bridge (the
  // TovaskAdMgr behaviour's phone object), or null when there is no scene or no ad bridge, or
  // its object is a recording one (Register had not run when it was made).
  static ShowAdsDesktop* Find();

  void Call(const std::string& method, const std::vector<std::string>& arguments) override;

  // The overlay of the ad that plays, or null when none does.
  AdView* Playing() const { return ad_ && ad_->Showing() ? ad_.get() : nullptr; }
  const std::string& Channel() const { return channel_; }
  bool Initialised() const { return initialised_; }

 private:
  void Show();
  void OnAdEnd(AdView::End end);

  bool initialised_ = false;
  std::string channel_, appId_;
  std::unique_ptr<AdView> ad_;
};
