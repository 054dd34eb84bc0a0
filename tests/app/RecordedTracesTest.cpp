// The autoplay traces of two seeds, recorded once from a fresh folder and kept under
// tests/data/traces, must come out byte for byte the same from today's binary: any change of a
// rule, a timing, a random draw or a save point shows here as the first line that differs.
// Presentation, structure and cost work leaves them alone; a deliberate change of the rules
// records them anew (see tests/data/traces/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "RunRollgame.h"

namespace fs = std::filesystem;

namespace {

// The recorded trace, decompressed by gzip (always present where the tests build).
std::string Recorded(const std::string& name) {
  const fs::path gz = fs::path(ROLLGAME_SOURCE_DIR) / "tests/data/traces" / (name + ".trace.gz");
  EXPECT_TRUE(fs::exists(gz)) << gz;
  std::string out;
  FILE* pipe = popen(("gzip -dc '" + gz.string() + "'").c_str(), "r");
  if (!pipe) return out;
  char buf[1 << 16];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << "gzip -dc " << gz;
  return out;
}

struct Recording {
  int seed, rolls;
};

class RecordedTraces : public ::testing::TestWithParam<Recording> {};

TEST_P(RecordedTraces, AutoplayFromAFreshFolderWritesTheRecordedTrace) {
  const Recording r = GetParam();
  TempDir data;
  TempDir out;
  const fs::path trace = out.Path() / "run.trace";
  const RunResult run = RunRollgame({"play", "--headless", "--data-dir", data.Str(), "--autoplay",
                                     std::to_string(r.rolls), "--seed", std::to_string(r.seed),
                                     "--trace", trace.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string expected =
      Recorded("seed" + std::to_string(r.seed) + "-" + std::to_string(r.rolls));
  const std::string got = Slurp(trace);
  if (got == expected) return;
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  const size_t lineStart =
      expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
  const size_t line = std::count(expected.begin(), expected.begin() + lineStart, '\n') + 1;
  FAIL() << "trace differs from the recording at line " << line
         << "\nexpected: " << expected.substr(lineStart, expected.find('\n', lineStart) - lineStart)
         << "\ngot:      " << got.substr(lineStart, got.find('\n', lineStart) - lineStart);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecordedTraces,
                         ::testing::Values(Recording{1, 2000}, Recording{7, 5000}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.seed) + "Rolls" +
                                  std::to_string(info.param.rolls);
                         });

}  // namespace
