// Test fixture of the pop-ups and the ad bridge: the game started headless over the shipped
// assets as the window starts it (the root behaviour and the ad bridge on their own scene objects,
// the desktop ad service registered), a fresh data folder, a recording device and sound output,
// and the run trace written to a file of the case that the test may read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/TempDir.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Device.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

class GameEntry;
class TovaskAdMgr;

class PopupGameFixture : public ::testing::Test {
 protected:
  PopupGameFixture();
  ~PopupGameFixture() override;

  // Counts how often a global event is raised from now on.
  int& CountEvent(const std::string& name);
  // The trace lines written so far whose "ev" is ev. Closes the trace: call it once, at the end.
  std::vector<nlohmann::json> TraceEvents(const std::string& ev);
  // The tip texts now showing.
  std::vector<std::string> Tips() const;

  TempDir dir_{"rollgame-popups"};
  engine::Loop loop_{engine::ClockMode::Virtual};
  engine::Resources resources_;
  std::shared_ptr<audio::HeadlessOutput> output_ = std::make_shared<audio::HeadlessOutput>();
  engine::HeadlessDevice device_;
  std::unique_ptr<engine::Scene> scene_;
  GameEntry* entry_ = nullptr;
  TovaskAdMgr* ads_ = nullptr;
  std::string tracePath_;

 private:
  std::vector<std::unique_ptr<int>> counters_;
};
