// Test fixture of the board screen: a whole session (GameSession.h) on the virtual clock, whose
// game starts through the root behaviour (without the ad bridge), the real "HomePage" package,
// the shipped sounds and a copy of the shipped tables (any of which a case may replace before
// Start), with a fresh data folder, a recording sound output, the session's recording device
// and a seeded random source.
//
//   Start()      the root behaviour starts: managers up, login page open
//   Login()      presses the real login button; the home page opens and builds its board
//   LoginAndSettle()  and lets the opening finish, closing the directions page if it opened
//   Roll()       presses the real roll button
//   Settle()     advances the clock until the home page is idle again
//
// Tips shown are read from the tips list; sounds requested from the headless output.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataSaveMgr.h"
#include "GameEntry.h"
#include "HotFix/UI/ConfirmPageView.h"
#include "HotFix/UI/DirectionsViewPage.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "HotFix/UI/LoginPageView.h"
#include "Mgr/CommonComp.h"
#include "Mgr/TipsMgr.h"
#include "Mgr/UIMgr.h"
#include "Support/TempDir.h"
#include "Support/TempGameFiles.h"
#include "Support/TestSession.h"
#include "Utils/UIUtils.h"
#include "audio/Clip.h"
#include "audio/OneShot.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "ui/List.h"
#include "ui/Root.h"

class HomePageFixture : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 20261224;

  ~HomePageFixture() override {
    std::string error;
    if (engine::trace::On()) engine::trace::Close(error);
  }

  // Replaces CfgDataJson/<file>.json of this case's resource root (before Start).
  void WriteTable(const std::string& file, const std::string& json) {
    std::ofstream(assets_ / "CfgDataJson" / (file + ".json"), std::ios::trunc) << json;
    ResetTables();
  }

  // One entry of a fixture board: a cell kind of the RollCell table (1 start, 2 coins, 3 rebuild,
  // 4 go back, 5 go ahead, 6 free roll, 7 random reward, 8 bomb, 9 rest), its weight and its
  // Parameter2.
  struct Cell {
    int kind;
    float weight = 1;
    std::string param = "";
  };
  static constexpr int kStart = 1, kCoin = 2, kRebuild = 3, kGoBack = 4, kGoAhead = 5,
                       kFreeRoll = 6, kRandom = 7, kBomb = 8, kRest = 9;
  // A board of 20 rest cells after the start cell, every weight 1.
  static std::vector<Cell> QuietBoard() {
    std::vector<Cell> cells(20, Cell{kRest});
    cells[0] = Cell{kStart};
    return cells;
  }
  // Replaces the cells of one map of the shipped RollMap table (before Start).
  void SetMap(int mapId, const std::vector<Cell>& cells) {
    auto file = assets_ / "CfgDataJson/rollmap.json";
    nlohmann::json maps = nlohmann::json::parse(std::ifstream(file));
    for (auto& m : maps) {
      if (m["Id"] != mapId) continue;
      m["Cells"] = nlohmann::json::array();
      for (const Cell& c : cells)
        m["Cells"].push_back({{"RollCellId", c.kind},
                              {"Weight", c.weight},
                              {"Parameter1", "40"},
                              {"Parameter2", c.param}});
    }
    WriteTable("rollmap", maps.dump());
  }

  // The run trace of this case: StartTrace before the action, TraceEvents after it (closes it).
  void StartTrace() {
    std::string error;
    ASSERT_TRUE(engine::trace::Open((base_.Path() / "trace.jsonl").string(), error)) << error;
  }
  std::vector<nlohmann::json> TraceEvents(const std::string& ev = "") {
    std::string error;
    EXPECT_TRUE(engine::trace::Close(error)) << error;
    std::vector<nlohmann::json> events;
    std::ifstream in(base_.Path() / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto event = nlohmann::json::parse(line);
      if (ev.empty() || event["ev"] == ev) events.push_back(event);
    }
    return events;
  }

  // Runs a task of the view to its end on the virtual clock (at most `limit` seconds).
  template <class T>
  void Await(engine::Task<T>& task, double limit = 60) {
    double waited = 0;
    while (!task.Done() && waited < limit) {
      loop_.Advance(0.05);
      waited += 0.05;
    }
    ASSERT_TRUE(task.Done()) << "the task did not end within " << limit << " s";
  }

  GameEntry& Start() {
    GameEntry& entry = scene_.CreateObject("GameEntry").AddBehaviour<GameEntry>();
    loop_.Step();
    return entry;
  }

  HotFix::UI::HomePageView& Login() {
    if (!GameEntry::Intance() || !Mgr::UIMgr::Instance().IsInit()) Start();
    auto* login = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::LoginPageView>();
    EXPECT_NE(login, nullptr) << "the login page is open";
    if (login) ui::Root::Instance().Tap(*login->m_UiComp->m_loginBtn);
    home_ = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::HomePageView>();
    EXPECT_NE(home_, nullptr) << "the login button opened the home page";
    return *home_;
  }

  // Opens the home page and lets the opening (board build, overlay, first-run gifts) finish; the
  // directions page it opens for a player who has not turned it off is closed as a player would
  // (its close button, leaving the box ticked).
  HotFix::UI::HomePageView& LoginAndSettle() {
    Login();
    Settle();
    if (auto* page = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::DirectionsViewPage>())
      ui::Root::Instance().Tap(*page->m_UiComp->m_directionsComp.m_closeBtn.m_btn);
    return *home_;
  }

  // Presses the confirm page's confirm button; false when no confirm page is open.
  bool PressConfirm() {
    auto* page = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::ConfirmPageView>();
    if (!page) return false;
    const auto& button = page->m_UiComp->m_confirmComp.m_confirmBtn;
    return button && ui::Root::Instance().Tap(*button) == button.get();
  }

  // Presses the real roll button through the UI root; false when the click reached nothing.
  bool Roll() {
    const auto& button = home_->m_UiComp.m_rollBtnComp.m_btnRoll.m_btn;
    return button && ui::Root::Instance().Tap(*button) == button.get();
  }

  // Advances the clock in small steps until the home page is idle (at most `limit` seconds).
  // Returns the seconds it took.
  double Settle(double limit = 120) {
    double waited = 0;
    loop_.Advance(0.05);
    waited += 0.05;
    while (!home_->IsIdle() && waited < limit) {
      loop_.Advance(0.05);
      waited += 0.05;
    }
    EXPECT_TRUE(home_->IsIdle()) << "the home page did not settle within " << limit << " s";
    return waited;
  }

  // The texts of the floating tips on screen now.
  std::vector<std::string> Tips() const {
    std::vector<std::string> texts;
    const auto* comp = Mgr::TipsMgr::Instance().TipsComp();
    if (!comp || !comp->m_tipsList) return texts;
    for (const auto& item : comp->m_tipsList->Children()) {
      Mgr::CommonComp::UI_CcTips2 tip(item);
      if (tip.m_title) texts.push_back(tip.m_title->Text());
    }
    return texts;
  }
  bool TipShown(const std::string& text) const {
    auto tips = Tips();
    return std::find(tips.begin(), tips.end(), text) != tips.end();
  }

  // How many times the clip of a sound was started since the last ClearSounds.
  int Played(const std::string& clip) const {
    const auto& starts = output_->Starts();
    return static_cast<int>(
        std::count_if(starts.begin(), starts.end(), [&](const auto& s) { return s.clip == clip; }));
  }
  void ClearSounds() { output_->ClearStarts(); }

  HotFix::Enum::PlayerData& Player() { return HotFix::UI::HomePageMgr::Instance().playerData(); }
  HotFix::Enum::PlayerItemData& Items() {
    return HotFix::UI::HomePageMgr::Instance().playerItemData();
  }
  HotFix::Enum::PlayerData SavedPlayer() {
    return DataSaveMgr::Instance().Load<HotFix::Enum::PlayerData>("PlayerData").ValueOr({});
  }
  HotFix::Enum::PlayerItemData SavedItems() {
    return DataSaveMgr::Instance().Load<HotFix::Enum::PlayerItemData>("PlayerItemData").ValueOr({});
  }

  // A resource root of links to the shipped assets but for a copy of the tables.
  static std::filesystem::path LinkedAssets(const std::filesystem::path& base) {
    namespace fs = std::filesystem;
    fs::path shipped = engine::Resources::DefaultRoot(), assets = base / "assets";
    fs::create_directories(assets);
    for (const auto& entry : fs::directory_iterator(shipped))
      if (entry.path().filename() != "CfgDataJson")
        fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    fs::copy(shipped / "CfgDataJson", assets / "CfgDataJson", fs::copy_options::recursive);
    return assets;
  }

  TempDir base_{"rollgame-home"};
  const std::filesystem::path assets_ = LinkedAssets(base_.Path());
  const std::filesystem::path data_ = base_.Path() / "data";
  std::shared_ptr<audio::HeadlessOutput> output_ = std::make_shared<audio::HeadlessOutput>();
  GameSession session_{TestOptionsIn(
      data_.string(), {.assets = assets_, .seed = kSeed, .output = output_, .withGame = false})};
  engine::Loop& loop_ = session_.Loop();
  engine::Scene& scene_ = session_.Scene();
  engine::HeadlessDevice& device_ = engine::DefaultHeadlessDevice();
  HotFix::UI::HomePageView* home_ = nullptr;
};
