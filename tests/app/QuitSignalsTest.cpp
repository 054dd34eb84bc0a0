// The signals that end a running game (Ctrl-C, a shutdown, a closed terminal) end it as its close
// button does: the game runs its shutdown and exits by itself with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>

#include "RunRollgame.h"
#include "Support/TempDir.h"

namespace {

TEST(QuitSignals, EachEndsTheGameCleanly) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir data;
    // A window on SDL's off-screen driver, so that the game runs for real time; the GL drivers'
    // own allocations are not ours to report.
    const pid_t pid = StartRollgame({"play", "--data-dir", data.Str(), "--run-for", "120"},
                                    {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(WaitUntilFolderLocked(data.Path())) << "the game never started playing";
    ::kill(pid, signal);
    bool timedOut = false;
    const int status = WaitForChild(pid, 60, timedOut);
    EXPECT_FALSE(timedOut) << "the signal did not end the game";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
