// Standard error captured around opening the sound device: what is written meanwhile is taken,
// standard error is put back, the lines reach the log only when ROLLGAME_AUDIO_LOG asks, and an
// opening on a machine without a sound card leaves the terminal to the game's own warning.
#include "audio/sdl/StderrCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/sdl/SdlOutput.h"
#include "engine/Log.h"
#include "engine/Loop.h"

namespace fs = std::filesystem;

namespace {

// Standard error sent to a file of its own for the test's length.
class StderrToFile {
 public:
  StderrToFile()
      : path_(fs::temp_directory_path() / ("rollgame-stderr-" + std::to_string(::getpid()))) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrToFile() {
    Restore();
    fs::remove(path_);
  }
  std::string Restore() {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
    }
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path path_;
  int saved_ = -1;
};

void WriteRaw(const char* text) {
  ssize_t written = ::write(2, text, std::char_traits<char>::length(text));
  (void)written;
}

TEST(StderrCapture, TakesWhatIsWrittenAndPutsStandardErrorBack) {
  StderrToFile terminal;
  std::string taken;
  {
    audio::StderrCapture capture;
    WriteRaw("ALSA lib pcm.c: Unknown PCM default\n");
    std::fprintf(stderr, "buffered line\n");
    taken = capture.Take();
    EXPECT_EQ(capture.Take(), "") << "taken once";
    WriteRaw("after\n");
  }
  EXPECT_EQ(taken, "ALSA lib pcm.c: Unknown PCM default\nbuffered line\n");
  EXPECT_EQ(terminal.Restore(), "after\n");
}

TEST(StderrCapture, TheLinesReachTheLogOnlyWhenAskedFor) {
  for (const char* setting : {"", "0", "1"}) {
    SCOPED_TRACE(std::string("ROLLGAME_AUDIO_LOG=") + setting);
    ::setenv("ROLLGAME_AUDIO_LOG", setting, 1);
    StderrToFile terminal;
    engine::LogCapture log;
    {
      audio::StderrCapture capture;
      WriteRaw("first\n\nsecond\n");
      capture.TakeAndLog("sound library");
    }
    EXPECT_EQ(terminal.Restore(), "");
    std::vector<std::string> expected;
    if (std::string(setting) == "1") expected = {"sound library: first", "sound library: second"};
    EXPECT_EQ(log.Warnings(), expected);
  }
  ::unsetenv("ROLLGAME_AUDIO_LOG");
}

// On this machine's real device, whatever it is: with a sound card the device opens, without one
// the libraries complain; either way nothing of theirs reaches the terminal.
TEST(StderrCapture, OpeningTheRealDeviceWritesNothingToTheTerminal) {
  engine::Loop loop;
  ::unsetenv("ROLLGAME_AUDIO_LOG");
  ::unsetenv("SDL_AUDIODRIVER");
  StderrToFile terminal;
  std::string error;
  std::shared_ptr<audio::SdlOutput> output =
      audio::SdlOutput::Open(audio::SdlOutput::kAnyRealDevice, error);
  output.reset();
  EXPECT_EQ(terminal.Restore(), "")
      << "the device " << (error.empty() ? "opened" : "failed: " + error);
}

}  // namespace
