// Child processes with their own user or limits (see RunRollgameAs.h).
#include "RunRollgameAs.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>

namespace {
// Reads both pipes to their ends (pipes, not files: a file size limit must not stop the output).
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  // Both pipes are polled together: reading one to its end first would hang once the child had
  // filled the other.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* texts[2] = {&out, &err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts too, since a pipe whose writers are gone may report nothing else; the read
      // then returns 0 and closes it.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll passes over negative descriptors, so a finished pipe no longer wakes the loop while
        // the other is still open.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}
}  // namespace

RollgameCopy CopyRollgame(const std::filesystem::path& binary, const std::filesystem::path& assets,
                          const TempDir& keep) {
  namespace fs = std::filesystem;
  // Another user needs the execute bit on the folder to reach anything inside it, and the read bit
  // to list it.
  fs::permissions(keep.Path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  RollgameCopy copy{keep.Path() / "rollgame", keep.Path() / "assets"};
  fs::copy_file(binary, copy.binary, fs::copy_options::overwrite_existing);
  fs::copy(assets, copy.assets, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  return copy;
}

const RollgameCopy& ReachableRollgame() {
  // Declared before the copy, which is made inside it; both are set up once, at the first call.
  static const TempDir folder("rollgame-reachable");
  static const RollgameCopy copy = CopyRollgame(ROLLGAME_BINARY, ROLLGAME_ASSETS_DIR, folder);
  return copy;
}

bool UserCanRunRollgame(uid_t user, std::string& why) {
  // "--version" is enough to show that the binary starts. The status in `why` tells the cases
  // apart: 126 for a failed set-up step, 127 for a failed exec.
  RunResult r = RunRollgameAs({user, std::nullopt, std::nullopt}, {"--version"});
  if (r.status == 0) return true;
  why = "user " + std::to_string(user) + " cannot start " + ReachableRollgame().binary.string() +
        " (exit status " + std::to_string(r.status) + "): is the temporary folder " +
        std::filesystem::temp_directory_path().string() + " closed to it?";
  return false;
}

uid_t UnprivilegedUser() {
  // Without root the result is the tests' own user, which RunRollgameAs does not treat as another
  // user, so it tries no setuid.
  if (::geteuid() != 0) return ::geteuid();
  const passwd* nobody = ::getpwnam("nobody");
  return nobody ? nobody->pw_uid : 65534;
}

RunResult RunRollgameAs(const ChildSetup& setup, const std::vector<std::string>& args,
                        const std::filesystem::path& hidden) {
  const bool otherUser = setup.user && *setup.user != ::geteuid();
  // Called before the fork, so that the one copy is made in the test process and shared by later
  // runs, not made anew in each child.
  std::string binary = otherUser ? ReachableRollgame().binary.string() : ROLLGAME_BINARY;
  std::string assets = otherUser ? ReachableRollgame().assets.string() : "";
  TempDir io;
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // Replaces the error pipe as descriptor 2. Once the child closes its other ends below, that
    // pipe has no writer and Drain reads it as empty.
    if (setup.errorFile) {
      int fd = ::open(setup.errorFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
      ::close(fd);
    }
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    SetChildEnvironment(setup.env);
    if (setup.fileSizeLimit) {
      // Soft and hard limit are the same, so a game without privileges cannot raise it again.
      rlimit limit{static_cast<rlim_t>(*setup.fileSizeLimit),
                   static_cast<rlim_t>(*setup.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    // Has to come before the switch of user below, as mounting takes root.
    if (!hidden.empty()) {
      // Private first, so that the bind never shows outside the child's namespace.
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("/dev/null", hidden.c_str(), nullptr, MS_BIND, nullptr) != 0)
        _exit(kCannotHide);
    }
    if (otherUser) {
      // Set after setup.env and overwriting it, so for another user an env entry for
      // ROLLGAME_ASSETS or HOME has no effect.
      setenv("ROLLGAME_ASSETS", assets.c_str(), 1);
      const passwd* pw = getpwuid(*setup.user);
      // A user without a passwd entry gets the group of the same number.
      gid_t group = pw ? pw->pw_gid : *setup.user;
      // The settings file and caches of the game go to a home of the user's own.
      setenv("HOME", io.Str().c_str(), 1);
      if (chown(io.Str().c_str(), *setup.user, group) != 0) _exit(126);
      // setuid comes last: once root is given up, the process may no longer change its groups, nor
      // could the chown above succeed.
      if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*setup.user) != 0) _exit(126);
    }
    ExecWithArgs(binary, args);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  RunResult r;
  // Drained before the wait, because a child blocked on a full pipe would never exit. Drain
  // returns when the last write end is closed, which is why the parent closes its own first.
  Drain(outPipe[0], errPipe[0], r.out, r.err);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal keeps the default status of -1.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}
