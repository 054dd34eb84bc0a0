// Command-line values that would quietly do something else are refused before anything runs: an
// empty data folder (which would mean the per-user folder) and run lengths that are not a finite
// number of seconds within the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunRollgame.h"

namespace {

TEST(OptionChecks, AnEmptyDataFolderIsRefusedAndTheDefaultFolderIsLeftAlone) {
  TempDir fallback;
  const std::vector<std::vector<std::string>> commands = {
      {"play", "--headless", "--data-dir", "", "--run-for", "0"},
      {"--headless", "--data-dir", ""},
      {"save", "dump", "--data-dir", ""},
  };
  for (const auto& args : commands) {
    RunResult r = RunRollgame(args, {{"ROLLGAME_DATA_DIR", fallback.Str()}});
    EXPECT_NE(r.status, 0) << args[0];
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("an empty path is not one"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(fallback.Path()))
        << args[0] << ": the default data folder was written to";
  }
}

TEST(OptionChecks, RunLengthsThatAreNotFiniteSecondsWithinTheLimitAreRefused) {
  for (const char* bad : {"1e308", "nan", "NaN", "inf", "-inf", "-1",
                          "2592000.5" /* just over 30 days */, "1e7", "", "3s"}) {
    TempDir data;
    RunResult r = RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--run-for", bad});
    EXPECT_NE(r.status, 0) << "--run-for '" << bad << "' was accepted";
    EXPECT_NE(r.status, -1) << "--run-for '" << bad << "' crashed the binary:\n" << r.err;
    EXPECT_NE(r.err.find("--run-for"), std::string::npos) << bad << ": " << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << bad << ": the game ran";
  }
}

TEST(OptionChecks, RunLengthsWithinTheLimitAreAccepted) {
  for (const char* good : {"0", "0.25", "2"}) {
    TempDir data;
    RunResult r = RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--run-for", good});
    EXPECT_EQ(r.status, 0) << "--run-for " << good << ": " << r.err;
  }
}

}  // namespace
