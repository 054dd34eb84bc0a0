// The folder where the game keeps the player's files.
//
// Chosen in this order: SetOverride (the --data-dir option), the environment variable
// ROLLGAME_DATA_DIR, $XDG_DATA_HOME/rollgame, ~/.local/share/rollgame. The path has no trailing
// separator; the folder is made on first use. Main thread only.
#pragma once

#include <string>

namespace engine::PersistentData {

// The folder, made if missing. Logs an error and still returns the path when it cannot be made.
std::string Path();
// The folder the rules above choose, without touching the disk.
std::string Resolve();
void SetOverride(std::string dir);
void ClearOverride();

}  // namespace engine::PersistentData
