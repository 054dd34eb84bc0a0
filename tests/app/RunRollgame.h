// Runs the rollgame binary as a child process for the whole-program tests, with its own
// environment and a fresh data folder, and collects its exit status and output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Support/TempDir.h"

// The whole of a file, as bytes; empty when it cannot be read.
std::string Slurp(const std::filesystem::path& p);

struct RunResult {
  int status = -1;        // exit status; -1 when it did not exit normally
  int signal = 0;         // the signal that ended it, 0 when it exited
  bool timedOut = false;  // killed by the runner after the timeout
  std::string out, err;
};

// env sets variables for the child; an empty value removes the variable. SDL's offscreen video and
// dummy audio drivers are set unless env says otherwise. A child still running after
// timeoutSeconds is killed (SIGKILL) and reported as timedOut, so that a hang fails its test
// instead of blocking the whole run.
RunResult RunRollgame(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {}, int timeoutSeconds = 600);

// Starts the binary with args in the background, with the same environment rules as RunRollgame;
// its standard output is thrown away and its standard error goes to errFile (thrown away when
// empty). The caller ends it with WaitForChild.
pid_t StartRollgame(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env = {},
                    const std::filesystem::path& errFile = {});

// The wait status of pid. A child still running after timeoutSeconds is killed (SIGKILL) and
// timedOut is set.
int WaitForChild(pid_t pid, int timeoutSeconds, bool& timedOut);

// True as soon as a process holds the lock of the data folder (a game plays on it); false when
// none has taken it within timeoutSeconds.
bool WaitUntilFolderLocked(const std::filesystem::path& data, int timeoutSeconds = 30);

// In a forked child: SDL's off-screen video and dummy audio drivers unless already set, then env's
// variables (an empty value removes one).
void SetChildEnvironment(const std::map<std::string, std::string>& env);
// In a forked child: replaces it by binary with args; exits with 127 when that fails.
[[noreturn]] void ExecWithArgs(const std::string& binary, const std::vector<std::string>& args);
