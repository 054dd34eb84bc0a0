// The environment and files sections of the help (see HelpFooter.h).
#include "HelpFooter.h"

#include <fmt/core.h>

#include <initializer_list>
#include <utility>

// The install folders relative to the prefix (GNUInstallDirs), from src/app/CMakeLists.txt.
#ifndef ROLLGAME_INSTALL_DATADIR
#define ROLLGAME_INSTALL_DATADIR "share"
#endif

namespace {
using Entries = std::initializer_list<std::pair<std::string, std::string>>;

// Returns the title line followed by the entries in the order given, each name indented by two
// spaces and each description starting at the column. Every entry ends with its own newline, so
// the caller adds none after a section.
std::string Section(const char* title, Entries entries, std::size_t column) {
  std::string out = fmt::format("{}:\n", title);
  for (const auto& [name, what] : entries) {
    std::string left = "  " + name;
    // The extra 1 keeps at least one space between name and description. With column 30,
    // "ROLLGAME_ASSETS" takes 17 characters with its indent and is padded to 30, while
    // "~/.config/rollgame/settings.json" takes 34, so its description moves to the next line,
    // indented to the column.
    if (left.size() + 1 > column)
      out += fmt::format("{}\n{:{}}{}\n", left, "", column, what);
    else
      out += fmt::format("{:{}}{}\n", left, column, what);
  }
  return out;
}
}  // namespace

std::string HelpFooter(std::size_t column) {
  // PREFIX is printed literally; only the data folder comes from the build, giving
  // PREFIX/share/rollgame with the fallback above. Both sections use this one string, so the
  // defaults and the file list cannot disagree.
  const std::string data = fmt::format("PREFIX/{}/rollgame", ROLLGAME_INSTALL_DATADIR);
  // Both calls must get the same column to line up. The single newline between them makes a blank
  // line, because the first section already ends its last line.
  return Section(
             "Environment",
             {{"ROLLGAME_ASSETS", "the resource root (default: " + data +
                                      " beside the installed binary, else the build's assets)"},
              {"ROLLGAME_DATA_DIR",
               "folder of the player's files (default: $XDG_DATA_HOME/rollgame, else "
               "~/.local/share/rollgame)"},
              {"ROLLGAME_CONFIG_DIR",
               "folder of the settings (default: $XDG_CONFIG_HOME/rollgame, else "
               "~/.config/rollgame)"},
              {"ROLLGAME_CACHE_DIR",
               "folder of the caches (default: $XDG_CACHE_HOME/rollgame, else ~/.cache/rollgame)"},
              {"ROLLGAME_PREPARED_RASTERS",
               "folder of prepared rasters, none when empty (default: " + data +
                   "/rasters, else the build's)"},
              {"ROLLGAME_EXCHANGE_KEY", "the exchange code's key word (default: built in)"},
              {"ROLLGAME_AD_APP_ID", "the ad service's app id (default: built in)"},
              {"ROLLGAME_AD_PLACEMENT_ID", "the ad service's placement id (default: built in)"},
              {"ROLLGAME_AUDIO_LOG",
               "anything but empty or 0: the sound libraries' own lines go to the log"}},
             column) +
         "\n" +
         Section("Files",
                 {{"~/.local/share/rollgame",
                   "the player's saved records and the last exchange code (exchange-code.txt)"},
                  {"~/.config/rollgame/settings.json", "the sound setting (M in the window)"},
                  {"~/.cache/rollgame",
                   "rasterised and downloaded pictures, bounded and safe to delete"},
                  {data, "the design tables, UI packages, sounds and prepared rasters"}},
                 column);
}
