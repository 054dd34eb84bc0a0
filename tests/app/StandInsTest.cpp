// The desktop stand-ins of a headless session are found by their one query.
#include "StandIns.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "GameSession.h"
#include "Support/TempDir.h"
#include "engine/PersistentData.h"

namespace {

// Points the data and config folders into a fresh temporary folder, starts a headless session
// there, and checks what a single query finds while that session is alive: an ad service and a
// silent output, with no ad playing yet.
class StandInsTest : public ::testing::Test {
 protected:
  StandInsTest() {
    engine::PersistentData::SetOverride((dir.Path() / "data").string());
    ::setenv("ROLLGAME_CONFIG_DIR", (dir.Path() / "config").c_str(), 1);
  }
  // The destructor body runs before the member dir is destroyed, so neither setting outlives the
  // folder it names.
  ~StandInsTest() override {
    ::unsetenv("ROLLGAME_CONFIG_DIR");
    engine::PersistentData::ClearOverride();
  }
  TempDir dir{"rollgame-standins"};
};

TEST_F(StandInsTest, AHeadlessSessionsStandInsAreFoundByOneQuery) {
  SessionOptions options;
  options.headless = true;
  GameSession session(options);
  session.Start();
  StandIns found = FindStandIns();
  EXPECT_NE(found.ads, nullptr) << "expected the desktop ad service behind the ad bridge";
  EXPECT_NE(found.silentOutput, nullptr) << "expected the silent output of a headless session";
  EXPECT_EQ(found.PlayingAd(), nullptr) << "expected no ad before the ad button";
}

}  // namespace
