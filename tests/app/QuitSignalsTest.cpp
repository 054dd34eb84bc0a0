// The signals that end a running game (Ctrl-C, a shutdown, a closed terminal) end it as its close
// button does: the game runs its shutdown and exits by itself with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Support/TempDir.h"

namespace {

// Waits until the game holds its data folder's lock, so the signal comes while it plays.
bool WaitUntilPlaying(const TempDir& data) {
  for (int i = 0; i < 1500; ++i) {
    const int fd = ::open(data.Str().c_str(), O_RDONLY | O_DIRECTORY);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) ::close(fd);
    if (held) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The status of pid, which is killed when it has not ended within the timeout.
int WaitFor(pid_t pid, int seconds, bool& timedOut) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

TEST(QuitSignals, EachEndsTheGameCleanly) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir data;
    pid_t pid = fork();
    if (pid == 0) {
      // A window on SDL's off-screen driver, so that the game runs for real time.
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // the GL drivers' own allocations
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(ROLLGAME_BINARY, ROLLGAME_BINARY, "play", "--data-dir", data.Str().c_str(), "--run-for",
            "120", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(WaitUntilPlaying(data));
    ::kill(pid, signal);
    bool timedOut = false;
    const int status = WaitFor(pid, 60, timedOut);
    EXPECT_FALSE(timedOut) << "the signal did not end the game";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
