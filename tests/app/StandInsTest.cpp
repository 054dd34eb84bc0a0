// The desktop stand-ins of a headless session (the ad service behind the ad bridge and the
// silent sound output) are found through the one query, FindStandIns, and go with the session
// (outside a session there is no sound output to ask, so only the ad service is looked for then).
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameSession.h"
#include "StandIns.h"
#include "Support/TempDir.h"
#include "engine/PersistentData.h"

namespace {

class StandInsTest : public ::testing::Test {
 protected:
  StandInsTest() {
    engine::PersistentData::SetOverride((dir.Path() / "data").string());
    ::setenv("ROLLGAME_CONFIG_DIR", (dir.Path() / "config").c_str(), 1);
  }
  ~StandInsTest() override {
    ::unsetenv("ROLLGAME_CONFIG_DIR");
    engine::PersistentData::ClearOverride();
  }
  TempDir dir{"rollgame-standins"};
};

TEST_F(StandInsTest, AHeadlessSessionsStandInsAreFoundByOneQuery) {
  {
    SessionOptions options;
    options.headless = true;
    GameSession session(options);
    session.Start();
    StandIns found = FindStandIns();
    EXPECT_NE(found.ads, nullptr) << "expected the desktop ad service behind the ad bridge";
    EXPECT_NE(found.silentOutput, nullptr) << "expected the silent output of a headless session";
    EXPECT_EQ(found.PlayingAd(), nullptr) << "expected no ad before the ad button";
  }
  EXPECT_EQ(ShowAdsDesktop::Find(), nullptr) << "expected the ad service to go with its session";
}

}  // namespace
