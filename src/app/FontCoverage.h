// Which characters of the shipped texts the game's font cannot draw. Every text of the design
// tables (CfgDataJson/*.json) and of the UI packages (UIPackage/*.json) is read; each character
// that the font lacks is reported once per file, with where it was first seen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One line per missing character, e.g. "CfgDataJson/rollitem.json: 'X' (U+1F600) in
// [3].Desc is not in the font wqy-microhei.ttc". *textsChecked counts the texts read.
std::vector<std::string> CheckFontCoverage(const std::filesystem::path& assets,
                                           const std::filesystem::path& fontFile,
                                           std::size_t* textsChecked);
