// The first choice of output: the silent one under the virtual clock without a word, and in
// place of a missing device with exactly one warning.
#include "audio/Output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "audio/Context.h"
#include "engine/Log.h"
#include "engine/Loop.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class OutputTest : public ::testing::Test {
 protected:
  audio::Context audio_;
};

TEST_F(OutputTest, VirtualClockGetsTheHeadlessOutputQuietly) {
  engine::Loop loop(engine::ClockMode::Virtual);
  engine::LogCapture log;
  EXPECT_STREQ(audio::Output::Current()->Name(), "headless");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(OutputTest, NoDeviceMeansSilenceAndOneWarning) {
  // Drivers that give no real device: one that does not exist, and SDL's pretend driver.
  for (const char* driver : {"no-such-driver", "dummy"}) {
    ScopedEnv env("SDL_AUDIODRIVER", driver);
    audio::Output::Use(nullptr);
    engine::Loop loop(engine::ClockMode::Wall);
    engine::LogCapture log;
    EXPECT_STREQ(audio::Output::Current()->Name(), "headless") << driver;
    audio::Output::Current();
    ASSERT_EQ(log.Warnings().size(), 1u) << driver;
    EXPECT_NE(log.Warnings()[0].find("no audio device"), std::string::npos) << log.Warnings()[0];
  }
}

TEST_F(OutputTest, UseReplacesTheCurrentOutput) {
  engine::Loop loop;
  auto first = audio::Output::Current();
  audio::Output::Use(nullptr);
  auto second = audio::Output::Current();
  EXPECT_NE(first, second);
  EXPECT_EQ(audio::Output::Current(), second);
}

}  // namespace
