// The player's sound setting (muted or not), kept in the per-user settings file so that it
// outlives the run: settings.json in ROLLGAME_CONFIG_DIR when set (tests), else
// $XDG_CONFIG_HOME/rollgame, else ~/.config/rollgame. The file is a JSON object; keys other than
// "muted" are kept as they are when it is written. Writing is crash-safe (the save store's atomic
// write), so a failed write leaves the old file whole. Main thread only; nothing here throws.
#pragma once

#include <filesystem>

namespace Mgr::AudioSettings {

inline constexpr const char* kFileName = "settings.json";
inline constexpr const char* kMutedKey = "muted";

// The folder the rules above choose (not made); empty when there is no home folder either.
std::filesystem::path Folder();
std::filesystem::path File();
// Whether the stored setting says muted: false when there is no file; a file that cannot be read
// or is not a settings object counts as not muted and writes one warning naming it.
bool LoadMuted();
// Stores muted (a file that already holds exactly what would be written is left as it is); on
// failure writes one error naming the file and returns false.
bool SaveMuted(bool muted);

}  // namespace Mgr::AudioSettings
