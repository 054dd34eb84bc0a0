// Start-up and shutdown of the game, in the order written at the top of GameEntry.h.
#include "GameEntry.h"

#include "HotFix/UI/HomePageMgr.h"
#include "Mgr/DataMgr.h"
#include "Mgr/ResMgr.h"
#include "engine/Device.h"

void GameEntry::OnStarted() {
  s_intance = this;
  ao = engine::PhoneBridge::Create(kAdBridgeClass);
  engine::Device::Current().SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  SetUpUiToolkit();
  InitUiMgrs();
  Mgr::ResMgr::Instance().Init();
  Mgr::DataMgr::Instance().Init();
  started_ = true;
}

void GameEntry::OnDestroyed() {
  Mgr::ResMgr::Instance().UnInit();
  Mgr::DataMgr::Instance().UnInit();
  UnInitUiMgrs();
}

void GameEntry::SetUpUiToolkit() {}

void GameEntry::InitUiMgrs() {
  HotFix::UI::HomePageMgr::Instance().Init();
}

void GameEntry::UnInitUiMgrs() {
  HotFix::UI::HomePageMgr::Instance().UnInit();
}
