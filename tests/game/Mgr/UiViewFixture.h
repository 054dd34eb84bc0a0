// Test fixture of the game's views: a virtual-clock loop, the shipped assets, a fresh UI root,
// a freshly initialised view manager and no tips component, so each case starts from nothing.
#pragma once

#include <gtest/gtest.h>

#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "ui/Root.h"

class UiViewFixture : public ::testing::Test {
 protected:
  UiViewFixture() : resources_(ROLLGAME_ASSETS_DIR) {
    engine::Resources::SetCurrent(&resources_);
    Mgr::UIMgr::Instance().UnInit();
    ui::Root::Reset();
    Mgr::TipsMgr::Instance().Clear();
    Mgr::UIMgr::Instance().Init();
  }
  ~UiViewFixture() override {
    Mgr::UIMgr::Instance().UnInit();
    Mgr::TipsMgr::Instance().Clear();
    ui::Root::Reset();
  }

  Mgr::UIMgr& uiMgr() { return Mgr::UIMgr::Instance(); }
  ui::Root& root() { return ui::Root::Instance(); }

  engine::Loop loop_{engine::ClockMode::Virtual};
  engine::Resources resources_;
};
