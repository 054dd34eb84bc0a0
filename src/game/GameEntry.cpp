// Start-up and shutdown of the game, in the order written at the top of GameEntry.h.
#include "GameEntry.h"

#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "Mgr/UIMgr.h"
#include "TovaskAdMgr.h"
#include "audio/OneShot.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "ui/Root.h"

// Brings the game up to its login page and takes it down again. OnStarted makes this object the
// current entry before any manager is set up, and opens the login page only after the resource,
// data and audio managers have had their Init. OnDestroyed ends the page managers before the view
// manager.
void GameEntry::OnStarted() {
  IntanceSlot::Current().entry = this;
  BeginHosting();
  ao = engine::PhoneBridge::Create(TovaskAdMgr::kAdBridgeClass);
  engine::Device::Current().SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  SetUpUiToolkit();
  Mgr::UIMgr::Instance().Init();
  InitUiMgrs();
  Mgr::ResMgr::Instance().Init();
  Mgr::DataMgr::Instance().Init();
  Mgr::AudioMgr::Instance()->Init();
  Mgr::UIMgr::Instance().Open<HotFix::UI::LoginPageView>(false);
  // Set last, so an exception in an earlier step leaves it false.
  started_ = true;
}

void GameEntry::OnDestroyed() {
  Mgr::ResMgr::Instance().UnInit();
  Mgr::DataMgr::Instance().UnInit();
  UnInitUiMgrs();
  Mgr::UIMgr::Instance().UnInit();
}

void GameEntry::SetUpUiToolkit() {
  ui::Root& root = ui::Root::Instance();
  root.SetContentScaleFactor(ui::kDesignWidth, ui::kDesignHeight, ui::ScreenMatchMode::MatchHeight);
  // Runs before ResMgr's Init in OnStarted, so this lookup cannot depend on what Init does.
  std::shared_ptr<audio::Clip> click = Mgr::ResMgr::Instance().Get<audio::Clip>(kClickSound);
  if (!click)
    if (engine::Resources* resources = engine::Resources::CurrentOrNull())
      engine::Log::Warning(std::string(kClickSound) + ": " + resources->LastError() +
                           "; buttons click silently");
  // The handler holds its own reference to the clip, which is null after a failed load.
  root.SetClickSound([click] { audio::PlayOneShot(click); });
  root.SetTooltipWindow(kTooltipWindow);
}

void GameEntry::InitUiMgrs() {
  HotFix::UI::HomePageMgr::Instance().Init();
}

void GameEntry::UnInitUiMgrs() {
  HotFix::UI::HomePageMgr::Instance().UnInit();
}
