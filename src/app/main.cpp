// rollgame: the game and the designers' tools, one binary with subcommands (see Commands.h).
// With no subcommand, or only options, the binary plays: `rollgame` is `rollgame play`.
#include <algorithm>
#include <string>
#include <vector>

#include "Commands.h"
#include "HelpFooter.h"

#ifndef ROLLGAME_VERSION
#define ROLLGAME_VERSION "0.0.0"
#endif

namespace {
bool NamesASubcommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") return true;
    if (!arg.empty() && arg[0] != '-') {
      for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        if (sub->get_name() == arg) return true;
      return false;
    }
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"a casual dice board game, and the tools its designers use", "rollgame"};
  // Set before the subcommands are added, which take the help flag's text from here; every
  // description of the help is written in this one style (lower case, no full stop).
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", std::string("rollgame ") + ROLLGAME_VERSION,
                       "print the version and exit");
  app.require_subcommand(0, 1);
  CommandContext context;
  AddRegisteredCommands(app, context);
  app.footer(HelpFooter(app.get_formatter()->get_column_width()));

  std::vector<std::string> args(argv + 1, argv + argc);
  if (!NamesASubcommand(app, argc, argv)) args.insert(args.begin(), "play");
  std::reverse(args.begin(), args.end());
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  return context.exitCode;
}
