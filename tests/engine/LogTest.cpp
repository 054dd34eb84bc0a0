// The error and warning log and its capture.
#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace engine;

// A LogCapture takes the lines over for its scope and hands the sink back at its end, so the outer
// sink sees just "after" and neither of the two captured lines.
TEST(Log, CaptureSeesLevelsAndRestoresThePreviousSink) {
  std::vector<std::string> outer;
  auto previous = Log::SetSink([&](const LogLine& l) { outer.push_back(l.text); });
  {
    LogCapture capture;
    Log::Error("broken table");
    Log::Warning("no audio device");
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"broken table"}));
    EXPECT_EQ(capture.Warnings(), (std::vector<std::string>{"no audio device"}));
    EXPECT_TRUE(capture.Contains("audio"));
    EXPECT_FALSE(capture.Contains("video"));
  }
  Log::Error("after");
  EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
  // The outer sink refers to a local vector, so it must be replaced before the test returns.
  Log::SetSink(previous);
}
