// Child-process runner of the whole-program tests (see RunRollgame.h).
#include "RunRollgame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

void SetChildEnvironment(const std::map<std::string, std::string>& env) {
  // The last argument 0 keeps a driver that the tests' own environment already names. The loop
  // below overwrites and runs second, so env wins over both: {"SDL_VIDEODRIVER", ""} takes the
  // off-screen default away again.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (const auto& [k, v] : env) v.empty() ? unsetenv(k.c_str()) : setenv(k.c_str(), v.c_str(), 1);
}

void ExecWithArgs(const std::string& binary, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string path = binary;
  argv.push_back(path.data());
  // execv wants writable char pointers and args is const, so the pointers go into this copy, which
  // must not change once they are taken.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and the unflushed stdio buffers
  // that the fork copied from the test process.
  _exit(127);
}

namespace {

// In the child: standard output and error go to the two paths (opened for writing, emptied), the
// environment is set up, and the binary replaces the child.
[[noreturn]] void ExecRollgame(const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env, const char* outPath,
                               const char* errPath) {
  const int out = open(outPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, 1);
  dup2(err, 2);
  SetChildEnvironment(env);
  ExecWithArgs(ROLLGAME_BINARY, args);
}

}  // namespace

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int WaitForChild(pid_t pid, int timeoutSeconds, bool& timedOut) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // waitpid gives 0 while the child still runs, so the loop polls every 20 ms. timedOut is only
  // ever set, never cleared: the caller passes it in as false.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait without WNOHANG ends soon; it reaps the child and
      // makes status report the kill.
      waitpid(pid, &status, 0);
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

RunResult RunRollgame(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env, int timeoutSeconds) {
  // Output goes to files because the parent reads nothing until the child has ended; a full pipe
  // would block the child until the timeout.
  TempDir io;
  std::filesystem::path outFile = io.Path() / "out", errFile = io.Path() / "err";
  pid_t pid = fork();
  if (pid == 0) ExecRollgame(args, env, outFile.c_str(), errFile.c_str());
  RunResult r;
  const int status = WaitForChild(pid, timeoutSeconds, r.timedOut);
  // An exit with 3 gives status 3 and signal 0; a timeout gives status -1, signal 9 and timedOut.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = Slurp(outFile);
  r.err = Slurp(errFile);
  return r;
}

pid_t StartRollgame(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env,
                    const std::filesystem::path& errFile) {
  const pid_t pid = fork();
  if (pid == 0)
    ExecRollgame(args, env, "/dev/null", errFile.empty() ? "/dev/null" : errFile.c_str());
  return pid;
}

bool WaitUntilFolderLocked(const std::filesystem::path& data, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = open(data.c_str(), O_RDONLY | O_DIRECTORY);
    // The lock belongs to the open file, so a fresh open of the folder conflicts with the game's.
    // EWOULDBLOCK alone means held; a folder that cannot be opened yet is simply tried again.
    // errno is read here, before close can change it.
    const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0) close(fd);  // also lets go of the lock when this test took it
    if (held) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
