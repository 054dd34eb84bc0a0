// RunRollgame with the child's process set up first: run as another user (the tests run as root
// in CI, and root reads files of mode 000), with a file size limit, or with a file hidden.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "RunRollgame.h"

struct ChildSetup {
  std::optional<uid_t> user;          // setgid/setuid to this user (with its own group) before exec
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes
  std::optional<std::string> errorFile;         // standard error written here (err stays empty)
  std::map<std::string, std::string> env = {};  // as RunRollgame's env
};
// The exit status of a child that could not hide its file (see RunRollgameAs).
inline constexpr int kCannotHide = 125;

// The user the unreadable-file tests run the game as: "nobody" when the tests run as root,
// else the tests' own user (who cannot read a mode 000 file either).
uid_t UnprivilegedUser();
// A child run as another user starts the copy of ReachableRollgame(), with its assets.
// A file `hidden` that is not empty is made unreadable to the child alone: /dev/null is bound over
// it in a mount namespace of the child's own (which takes root); the child exits with kCannotHide
// when that fails.
RunResult RunRollgameAs(const ChildSetup& setup, const std::vector<std::string>& args,
                        const std::filesystem::path& hidden = {});

// The binary and the shipped assets copied into a folder of mode 0755 under the system's
// temporary folder: the build may lie under a folder only its owner can enter (a clone in a
// `mktemp -d` folder), where another user cannot start the binary at all.
struct RollgameCopy {
  std::filesystem::path binary, assets;
};
// Copies `binary` and `assets` into a new such folder, kept by `keep`; throws on a failed copy.
RollgameCopy CopyRollgame(const std::filesystem::path& binary, const std::filesystem::path& assets,
                          const TempDir& keep);
// The copy of this build's binary and assets, made at the first call and kept for the process.
const RollgameCopy& ReachableRollgame();
// Whether the user can start ReachableRollgame(); why not in `why` (the temporary folder itself
// may be closed to it). The tests that run as another user are skipped, saying why, when not.
bool UserCanRunRollgame(uid_t user, std::string& why);
