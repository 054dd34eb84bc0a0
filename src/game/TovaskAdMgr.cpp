// The ad bridge (see TovaskAdMgr.h).
#include "TovaskAdMgr.h"

#include <cstdlib>

#include "HotFix/Enum/GameEvents.h"
#include "engine/Log.h"
#include "ui/Root.h"

namespace {
// getenv gives null for an unset variable, so the pointer is tested before its first character.
// The result is a copy and does not depend on later changes to the environment.
std::string Setting(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  return v && *v ? v : fallback;
}
}  // namespace

std::string TovaskAdMgr::AdAppId() {
  return Setting(kAppIdVariable, kDefaultAppId);
}

std::string TovaskAdMgr::AdPlacementId() {
  return Setting(kPlacementIdVariable, kDefaultPlacementId);
}

void TovaskAdMgr::OnCreated() {
  bridge_ = engine::PhoneBridge::Create(kAdBridgeClass);
  Object().KeepAcrossSceneLoads();
}

void TovaskAdMgr::OnStarted() {
  // The callback captures this, so the listener must not outlive the object; OnDestroyed removes
  // it with the same event, owner and name.
  ui::Root::Instance().AddEventListener(HotFix::Enum::GameEvents::OnClickAdBtn, this,
                                        "OnClickAdBtn", [this] { OnClickAdBtn(); });
  listening_ = true;
}

void TovaskAdMgr::OnDestroyed() {
  // An object destroyed before it was started has registered nothing to remove.
  if (listening_)
    ui::Root::Instance().RemoveEventListener(HotFix::Enum::GameEvents::OnClickAdBtn, this,
                                             "OnClickAdBtn");
  listening_ = false;
  bridge_.reset();
}

void TovaskAdMgr::OnClickAdBtn() {
  // Without a bridge object, as after OnDestroyed, a click does nothing.
  if (!bridge_) return;
  bridge_->Call(kInitMethod, {kChannel, AdAppId()});
  bridge_->Call(kShowMethod, {AdPlacementId()});
}

void TovaskAdMgr::OnReward() {
  ui::Root::Instance().DispatchEvent(HotFix::Enum::GameEvents::OnAdReward);
}

// Calls arrive by method name; an unknown name is logged and otherwise ignored.
void TovaskAdMgr::OnMessage(const std::string& method, const std::string& argument) {
  (void)argument;
  if (method == kRewardMethod)
    OnReward();
  else
    engine::Log::Warning(std::string("TovaskAdMgr: no method ") + method +
                         " for a call from the phone side");
}
