// Runs the rollgame binary as a child process for the whole-program tests, with its own
// environment and a fresh data folder, and collects its exit status and output.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out, err;
};

// env sets variables for the child; an empty value removes the variable. SDL's offscreen video and
// dummy audio drivers are set unless env says otherwise.
RunResult RunRollgame(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {});

// A temporary folder that is removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};
