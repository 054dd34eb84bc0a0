// Runs the rollgame binary as a child process for the whole-program tests, with its own
// environment and a fresh data folder, and collects its exit status and output.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Support/TempDir.h"

struct RunResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out, err;
};

// env sets variables for the child; an empty value removes the variable. SDL's offscreen video and
// dummy audio drivers are set unless env says otherwise.
RunResult RunRollgame(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});
