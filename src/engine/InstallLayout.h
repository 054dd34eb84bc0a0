// Where an installed rollgame keeps its read-only data: a folder at a fixed place relative to the
// binary's own folder (bin/rollgame finds ../share/rollgame), so that the same build works from
// any install prefix (/usr, /usr/local, a copy unpacked anywhere). Resources::DefaultRoot and the
// prepared rasters look here before the folders compiled into the build; a binary that runs from
// its build folder has no such folder beside it and goes on using those.
#pragma once

#include <filesystem>

namespace engine::InstallLayout {

// The folder the running executable file lies in, with symbolic links resolved; empty where the
// system cannot say (no /proc) and in a browser page.
std::filesystem::path ExecutableFolder();

// exeFolder joined with the data folder's path relative to the binary's folder, when that is a
// folder; else empty. An empty exeFolder gives empty.
std::filesystem::path DataFolderBeside(const std::filesystem::path& exeFolder);

// DataFolderBeside(ExecutableFolder()).
std::filesystem::path InstalledDataFolder();

}  // namespace engine::InstallLayout
