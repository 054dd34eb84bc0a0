// The desktop ad service stand-in (see ShowAdsDesktop.h).
#include "Desktop/ShowAdsDesktop.h"

#include "HotFix/UI/HomePageMgr.h"
#include "TovaskAdMgr.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "ui/Package.h"

// Answers the game's ad calls with a local overlay. Register puts this class behind the bridge
// name, Call accepts Init and then Show, and the overlay reports its end to OnAdEnd, which sends
// the reward message only for an ad watched through. Show is refused until an Init with two texts
// has been accepted.
void ShowAdsDesktop::Register() {
  engine::PhoneBridge::RegisterClass(TovaskAdMgr::kAdBridgeClass, [](const std::string& name) {
    return std::make_unique<ShowAdsDesktop>(name);
  });
}

void ShowAdsDesktop::Unregister() {
  engine::PhoneBridge::UnregisterClass(TovaskAdMgr::kAdBridgeClass);
}

ShowAdsDesktop* ShowAdsDesktop::Find() {
  engine::Scene* scene = engine::Scene::CurrentOrNull();
  TovaskAdMgr* ads = scene ? scene->FindBehaviour<TovaskAdMgr>() : nullptr;
  // The cast also yields null for a phone object of another class, so callers need one null check.
  return ads ? dynamic_cast<ShowAdsDesktop*>(ads->Bridge()) : nullptr;
}

void ShowAdsDesktop::Call(const std::string& method, const std::vector<std::string>& arguments) {
  // Comes before the checks, so refused and unknown calls reach the base class too.
  PhoneObject::Call(method, arguments);
  if (method == TovaskAdMgr::kInitMethod) {
    if (arguments.size() != 2) {
      engine::Log::Warning("ShowAds: Init wants a channel and an application id");
      return;
    }
    channel_ = arguments[0];
    appId_ = arguments[1];
    initialised_ = true;
  } else if (method == TovaskAdMgr::kShowMethod) {
    if (!initialised_) {
      engine::Log::Warning("ShowAds: Show before Init; no ad");
      return;
    }
    Show();
  } else {
    engine::Log::Warning("ShowAds: no method " + method);
  }
}

void ShowAdsDesktop::Show() {
  // The overlay is built at the first Show and reused. If building throws, ad_ stays null and the
  // next Show tries again.
  if (!ad_) {
    try {
      ad_ = std::make_unique<AdView>([this](AdView::End end) { OnAdEnd(end); });
    } catch (const ui::PackageError& e) {
      engine::Log::Error(std::string("ShowAds: no ad: ") + e.what());
      return;
    }
  }
  ad_->Show();
}

void ShowAdsDesktop::OnAdEnd(AdView::End end) {
  const bool watched = end == AdView::End::Watched;
  if (watched)
    engine::PhoneBridge::SendMessage(TovaskAdMgr::kObjectName, TovaskAdMgr::kRewardMethod, "");
  if (engine::trace::On())
    engine::trace::Emit("ad", {{"result", watched ? "reward" : "closed"},
                               {"count", HotFix::UI::HomePageMgr::Instance().adWatchCount()}});
}
