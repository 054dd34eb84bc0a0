// Test fixture of the game's views: a virtual-clock loop, a scene, the shipped assets, a fresh
// data folder, a fresh UI root, a freshly initialised view manager and no tips component, so
// each case starts from nothing (and a view that saves or plays a sound finds what it needs).
#pragma once

#include <gtest/gtest.h>

#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/TempDir.h"
#include "Support/TempGameFiles.h"
#include "engine/Loop.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "ui/Root.h"

class UiViewFixture : public ::testing::Test {
 protected:
  UiViewFixture() : resources_(ROLLGAME_ASSETS_DIR) {
    engine::PersistentData::SetOverride(data_.Str());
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
    ResetTables();
    engine::PersistentData::ClearOverride();
  }

  Mgr::UIMgr& uiMgr() { return Mgr::UIMgr::Instance(); }
  ui::Root& root() { return ui::Root::Instance(); }

  TempDir data_{"rollgame-views"};
  engine::Loop loop_{engine::ClockMode::Virtual};
  engine::Scene scene_;
  engine::Resources resources_;
};
