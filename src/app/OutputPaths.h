// The files a run writes besides the player's (the trace, the screenshot) must never land on what
// the game itself keeps or reads: a trace named after a save file would empty it before it loads.
// Checked before anything is opened, so a refused run changes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Empty when output may be written; otherwise the reason, naming option, path and what it would
// overwrite. option is the command-line name ("--trace"). guarded are the data folder, the asset
// folder and the settings file: an output inside a guarded folder, or onto a guarded file (through
// links or "..", as the system resolves them), is refused.
std::string OutputPathProblem(const std::string& option, const std::filesystem::path& output,
                              const std::vector<std::filesystem::path>& guarded);
