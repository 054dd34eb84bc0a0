// Test support for the audio manager: a temporary resource root with the nine design tables
// (all empty but a small Audio table) and tiny WAV clips, a session of its own (GameSession.h)
// with a recording output and one audio manager on its otherwise empty scene, and a temporary
// per-user config folder, put back after the test.
//
// The Audio table of the fixture:
//   1 Coin   effect 0.5 s        5 Other  effect 0.5 s
//   2 Music  music  2 s, loops   6 Broken effect, a file that is not a sound
//   3 Fuse   effect 1 s, loops   7 Tune   music  2 s, loops
//   4 Missing effect, no file
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <stdlib.h>

#include "../../audio/WavFixture.h"
#include "Mgr/AudioMgr.h"
#include "Mgr/DataMgr.h"
#include "Support/TempDir.h"
#include "Support/TempGameFiles.h"
#include "Support/TestSession.h"
#include "audio/OneShot.h"
#include "audio/Output.h"
#include "audio/headless/HeadlessOutput.h"
#include "engine/Loop.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace audiotest {

inline constexpr int kCoin = 1, kMusic = 2, kFuse = 3, kMissing = 4, kOther = 5, kBroken = 6,
                     kTune = 7;
inline constexpr double kCoinSeconds = 0.5;

class AudioMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAssets();
    if (const char* old = std::getenv("ROLLGAME_CONFIG_DIR")) oldConfig = old;
    ::setenv("ROLLGAME_CONFIG_DIR", (root / "config").c_str(), 1);
    mgr = MakeManager();
  }
  void TearDown() override {
    if (oldConfig)
      ::setenv("ROLLGAME_CONFIG_DIR", oldConfig->c_str(), 1);
    else
      ::unsetenv("ROLLGAME_CONFIG_DIR");
  }

  // A manager on an object of its own, as the scene would carry it.
  Mgr::AudioMgr* MakeManager() {
    return &scene->CreateObject("AudioMgr").AddBehaviour<Mgr::AudioMgr>();
  }

  void WriteAssets() {
    std::filesystem::create_directories(root / "CfgDataJson");
    for (const char* table : {"rollmap", "rollcell", "rollitem", "rollreward", "rollromdomreward",
                              "rollturn", "icon", "rollstartwords"})
      std::ofstream(root / "CfgDataJson" / (std::string(table) + ".json")) << "[]";
    std::ofstream(root / "CfgDataJson/audio.json") << R"([
      {"Id": 1, "Name": "Coin", "AudioType": 2, "IsLoop": false},
      {"Id": 2, "Name": "Music", "AudioType": 1, "IsLoop": true},
      {"Id": 3, "Name": "Fuse", "AudioType": 2, "IsLoop": true},
      {"Id": 4, "Name": "Missing", "AudioType": 2, "IsLoop": false},
      {"Id": 5, "Name": "Other", "AudioType": 2, "IsLoop": false},
      {"Id": 6, "Name": "Broken", "AudioType": 2, "IsLoop": false},
      {"Id": 7, "Name": "Tune", "AudioType": 1, "IsLoop": true}
    ])";
    audio_test::WriteWav(root / "Sound/Coin.wav", kCoinSeconds);
    audio_test::WriteWav(root / "Sound/Music.wav", 2.0);
    audio_test::WriteWav(root / "Sound/Fuse.wav", 1.0);
    audio_test::WriteWav(root / "Sound/Other.wav", 0.5);
    audio_test::WriteWav(root / "Sound/Tune.wav", 2.0);
    std::ofstream(root / "Sound/Broken.wav") << "RIFF, but only in name";
  }

  static float VolumeOf(const Mgr::AudioSourceHandle& h) { return h->audiosource->Volume(); }
  static bool Playing(const Mgr::AudioSourceHandle& h) { return h->audiosource->IsPlaying(); }
  const std::vector<Mgr::AudioSourceHandle>& Effects() {
    return mgr->Pool(Mgr::GroupID::EAX)->Pool();
  }
  // Plays effect id `count` times in a row, all overlapping.
  void PlayEffects(int id, int count) {
    for (int i = 0; i < count; ++i) ASSERT_NE(mgr->PlayerEAXAudio(id, true), nullptr);
  }

  TempDir tempRoot{"rollgame-audio"};
  const std::filesystem::path root = tempRoot.Path();
  std::optional<std::string> oldConfig;
  std::shared_ptr<audio::HeadlessOutput> output = std::make_shared<audio::HeadlessOutput>();
  GameSession session{TestOptions({.assets = root, .output = output, .withGame = false})};
  engine::Loop& loop = session.Loop();
  engine::Resources* resources = &engine::Resources::Current();
  engine::Scene* scene = &session.Scene();
  Mgr::AudioMgr* mgr = nullptr;
};

}  // namespace audiotest
