// Test fixture of the pop-ups and the ad bridge: a whole session (GameSession.h) started headless
// over the shipped assets as the window starts it (the root behaviour and the ad bridge on their
// own scene objects, the desktop ad service registered), a fresh data folder, the session's
// recording device, a recording sound output, and the run trace written to a file of the case
// that the test may read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/TempDir.h"
#include "Support/TestSession.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Device.h"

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
  std::shared_ptr<audio::HeadlessOutput> output_ = std::make_shared<audio::HeadlessOutput>();
  GameSession session_{TestOptionsIn((dir_.Path() / "data").string(), {.output = output_})};
  engine::Loop& loop_ = session_.Loop();
  engine::Scene* scene_ = &session_.Scene();
  engine::HeadlessDevice& device_ = engine::DefaultHeadlessDevice();
  GameEntry* entry_ = session_.Entry();
  TovaskAdMgr* ads_ = nullptr;
  std::string tracePath_;

 private:
  std::vector<std::unique_ptr<int>> counters_;
};
