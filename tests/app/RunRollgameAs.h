// RunRollgame with the child's process set up first: run as another user (the tests run as root
// in CI, and root reads files of mode 000), or with a file size limit.
#pragma once

#include <sys/types.h>

#include <optional>

#include "RunRollgame.h"

struct ChildSetup {
  std::optional<uid_t> user;          // setgid/setuid to this user (with its own group) before exec
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
};

// The user the unreadable-file tests run the game as: "nobody" when the tests run as root,
// else the tests' own user (who cannot read a mode 000 file either).
uid_t UnprivilegedUser();
RunResult RunRollgameAs(const ChildSetup& setup, const std::vector<std::string>& args);
