// The secret settings (the exchange-code key word, the login-service client id and token, the ad
// service's ids) never leave the process: with marker values in them, every command runs, and no
// marker appears in any output or in any file written under the data, config or cache folder.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "RunRollgame.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> kMarkers = {
    {"ROLLGAME_EXCHANGE_KEY", "MarkerKeyWord7Q1Z"},
    {"ROLLGAME_CLIENT_ID", "MarkerClientId3K8P"},
    {"ROLLGAME_CLIENT_TOKEN", "MarkerClientToken9V2M"},
    {"ROLLGAME_AD_APP_ID", "MarkerAdAppId5R4T"},
    {"ROLLGAME_AD_PLACEMENT_ID", "MarkerAdPlacement8W6N"},
};

// Where a marker (or its bytes in UTF-16, as stored strings may be) appears, if anywhere.
bool Holds(const std::string& text, const std::string& marker) {
  std::string wide;
  for (char c : marker) wide += std::string{c, '\0'};
  return text.find(marker) != std::string::npos || text.find(wide) != std::string::npos;
}

TEST(SecretMarkers, NoCommandShowsOrStoresTheKeyOrTheToken) {
  TempDir data, config, cache;
  std::map<std::string, std::string> env = kMarkers;
  env["ROLLGAME_DATA_DIR"] = data.Str();
  env["ROLLGAME_CONFIG_DIR"] = config.Str();
  env["ROLLGAME_CACHE_DIR"] = cache.Str();
  const std::string shot = (data.Path() / "screen.png").string();
  const std::string trace = (data.Path() / "run.trace").string();

  RunResult encoded = RunRollgame({"code", "encode", "id|100|1700000000"}, env);
  ASSERT_EQ(encoded.status, 0) << encoded.err;
  const std::string code = encoded.out.substr(0, encoded.out.find('\n'));

  const std::vector<std::vector<std::string>> commands = {
      {"play", "--headless", "--run-for", "3", "--screenshot", shot},
      {"--headless", "--run-for", "1"},
      {"play", "--headless", "--autoplay", "30", "--seed", "7", "--trace", trace},
      {"save", "dump"},
      {"save", "dump", "--json"},
      {"code", "decode", code},
      {"code", "decode", "AAAAAAAAAAA="},
      {"code", "encode", ""},
      {"check"},
      {"--help"},
      {"play", "--help"},
      {"code", "--help"},
      {"--version"},
      {"play", "--run-for", "nan"},
  };
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"code encode", encoded.out + encoded.err}};
  for (const auto& args : commands) {
    RunResult r = RunRollgame(args, env);
    EXPECT_NE(r.status, -1) << args[0] << " did not exit normally";
    std::string name;
    for (const auto& a : args) name += a + " ";
    outputs.emplace_back(name, r.out + r.err);
  }
  RunResult decoded = RunRollgame({"code", "decode", code}, env);
  EXPECT_EQ(decoded.out, "id|100|1700000000\n") << "the commands ran with the marker key word";

  for (const auto& [name, text] : outputs)
    for (const auto& [setting, marker] : kMarkers)
      EXPECT_FALSE(Holds(text, marker)) << setting << " shown by `rollgame " << name << "`";
  std::size_t files = 0;
  for (const fs::path& root : {data.Path(), config.Path(), cache.Path()})
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::string bytes = Slurp(entry.path());
      for (const auto& [setting, marker] : kMarkers)
        EXPECT_FALSE(Holds(bytes, marker)) << setting << " stored in " << entry.path();
    }
  EXPECT_GE(files, 6u) << "the play runs wrote the player's files, which were searched";
}

}  // namespace
