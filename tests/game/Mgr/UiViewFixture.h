// Test fixture of the game's views: a session of its own (GameSession.h) without the game on its
// scene, over the shipped assets and a fresh data folder, with the view manager initialised, so
// each case starts from nothing (and a view that saves or plays a sound finds what it needs).
#pragma once

#include <gtest/gtest.h>

#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "ui/Root.h"

class UiViewFixture : public ::testing::Test {
 protected:
  UiViewFixture() { Mgr::UIMgr::Instance().Init(); }

  Mgr::UIMgr& uiMgr() { return Mgr::UIMgr::Instance(); }
  ui::Root& root() { return ui::Root::Instance(); }

  TempDir data_{"rollgame-views"};
  GameSession session_{TestOptionsIn(data_.Str(), {.withGame = false})};
  engine::Loop& loop_ = session_.Loop();
  engine::Scene& scene_ = session_.Scene();
};
