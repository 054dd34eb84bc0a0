// The help of every command: the program's name in each usage line, one style for every
// description, and the environment and files sections the man page is made from.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RunRollgame.h"

namespace {
// Walks the command tree through the real binary and holds every description in it to one style.
// CheckCommand asks a command for its help, Parse cuts the text into usage line, description and
// entries by section, StyleFault judges the wording, and the names under "Subcommands" lead one
// level deeper. Parse depends on the column where the help flag's description starts; without that
// flag it returns an empty HelpText, which CheckCommand reports as a missing usage line.
struct Entry {
  std::string section, name, description;
};

struct HelpText {
  std::string description, usage;
  std::vector<Entry> entries;
  // Cuts each name at its first space, so "decode CODE" would give "decode", the word CheckCommand
  // can pass on as an argument.
  std::vector<std::string> Names(const std::string& section) const {
    std::vector<std::string> names;
    for (const Entry& e : entries)
      if (e.section == section) names.push_back(e.name.substr(0, e.name.find(' ')));
    return names;
  }
};

HelpText Parse(const std::string& text) {
  static const std::regex sectionLine("^([A-Z][A-Za-z ]*):$");
  // Where the help flag's description starts is where every description starts.
  static const std::regex helpFlag("\n  -h,--help +");
  std::smatch flag;
  if (!std::regex_search(text, flag, helpFlag)) return {};
  // The match starts with the newline, which is no part of the line, hence the minus one: with
  // five spaces after the flag the match is 17 long and the column is 16.
  const std::size_t column = flag.length() - 1;
  HelpText help;
  std::istringstream in(text);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.rfind("Usage: ", 0) == 0) {
      help.usage = line.substr(7);
    } else if (help.usage.empty()) {
      // Blank lines leave the description empty, so the first line with text above the usage line
      // is the one kept.
      if (help.description.empty()) help.description = line;
    } else if (std::regex_match(line, m, sectionLine)) {
      section = m[1];
    } else if (line.rfind(std::string(column, ' '), 0) == 0 && !help.entries.empty()) {
      // Wrapped pieces are joined without a space, which does not matter to StyleFault: it looks
      // at the start and the last character.
      help.entries.back().description += line.substr(column);
    } else if (line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] != ' ') {
      // A name that runs into the column has its description on the lines below.
      const bool overruns = line.size() >= column && line[column - 1] != ' ';
      std::string name = overruns ? line.substr(2) : line.substr(2, column - 2);
      help.entries.push_back({section, name.substr(0, name.find_last_not_of(' ') + 1),
                              !overruns && line.size() > column ? line.substr(column) : ""});
    }
  }
  return help;
}

// Lower case first (a word all in capitals, a name, may start it), no full stop at the end.
std::string StyleFault(const std::string& text) {
  if (text.empty()) return "no description";
  std::string first = text.substr(0, text.find_first_of(" :,("));
  // The second letter decides: "Print" is refused and "PNG" passes. The casts are needed because
  // isupper and islower are undefined for negative char values.
  bool capitalised = std::isupper(static_cast<unsigned char>(first[0])) && first.size() > 1 &&
                     std::islower(static_cast<unsigned char>(first[1]));
  if (capitalised) return "starts with a capital";
  if (text.back() == '.') return "ends with a full stop";
  return "";
}

// An empty path is the program itself. A failed ASSERT leaves only this call, so the caller goes
// on with the other subcommands.
void CheckCommand(const std::vector<std::string>& path, int& commands) {
  std::vector<std::string> args = path;
  args.push_back("--help");
  RunResult r = RunRollgame(args);
  ASSERT_EQ(r.status, 0) << r.err;
  HelpText help = Parse(r.out);
  ASSERT_FALSE(help.usage.empty()) << "no -h,--help entry or usage line:\n" << r.out;
  ++commands;
  std::string name = "rollgame";
  for (const std::string& part : path) name += " " + part;
  // The space after the name keeps a longer command that starts with the same letters from
  // matching.
  EXPECT_EQ(help.usage.rfind(name + " ", 0), 0u) << "usage of " << name << ": " << help.usage;
  EXPECT_EQ(StyleFault(help.description), "") << name << ": " << help.description;
  for (const Entry& e : help.entries)
    EXPECT_EQ(StyleFault(e.description), "") << name << ", " << e.name << ": " << e.description;
  for (const std::string& sub : help.Names("Subcommands")) {
    std::vector<std::string> deeper = path;
    deeper.push_back(sub);
    CheckCommand(deeper, commands);
  }
}
}  // namespace

TEST(HelpText, EveryCommandNamesTheProgramAndDescribesInOneStyle) {
  int commands = 0;
  CheckCommand({}, commands);
  // Without a lower bound, a parse that found no subcommands would pass after checking the top
  // command alone.
  EXPECT_GE(commands, 6) << "the walk reached the subcommands and theirs";
}

TEST(HelpText, TheStyleCheckRefusesCapitalsAndFullStops) {
  EXPECT_EQ(StyleFault("Print this help message and exit"), "starts with a capital");
  EXPECT_EQ(StyleFault("print the version and exit."), "ends with a full stop");
  EXPECT_EQ(StyleFault("encipher TEXT into an exchange code"), "");
  EXPECT_EQ(StyleFault("PNG file to write"), "");
}

TEST(HelpText, TheTopHelpListsTheEnvironmentAndTheFiles) {
  HelpText help = Parse(RunRollgame({"--help"}).out);
  std::vector<std::string> environment = help.Names("Environment");
  for (const char* variable :
       {"ROLLGAME_ASSETS", "ROLLGAME_DATA_DIR", "ROLLGAME_CONFIG_DIR", "ROLLGAME_CACHE_DIR",
        "ROLLGAME_PREPARED_RASTERS", "ROLLGAME_EXCHANGE_KEY", "ROLLGAME_AD_APP_ID",
        "ROLLGAME_AD_PLACEMENT_ID", "ROLLGAME_AUDIO_LOG"})
    EXPECT_NE(std::find(environment.begin(), environment.end(), variable), environment.end())
        << variable;
  std::vector<std::string> files = help.Names("Files");
  for (const char* file : {"~/.local/share/rollgame", "~/.config/rollgame/settings.json"})
    EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
}
