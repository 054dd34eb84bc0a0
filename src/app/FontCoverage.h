// The characters of the shipped texts: which ones the game's font cannot draw, and the whole set
// (the browser build's font keeps only those glyphs). Every text of the design tables
// (CfgDataJson/*.json) and of the UI packages (UIPackage/*.json) is read; files that cannot be
// read or parsed are skipped here, since the table and package checks report them.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// One line per missing character, e.g. "CfgDataJson/rollitem.json: 'X' (U+1F600) in
// [3].Desc is not in the font wqy-microhei.ttc". *textsChecked counts the texts read.
std::vector<std::string> CheckFontCoverage(const std::filesystem::path& assets,
                                           const std::filesystem::path& fontFile,
                                           std::size_t* textsChecked);

// Every character from U+0020 up that some shipped text uses, once each.
std::set<char32_t> ShippedCharacters(const std::filesystem::path& assets);
