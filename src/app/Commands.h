// The subcommands of the rollgame binary. Each command lives in its own file under commands/ and
// registers itself with a CommandRegistration at static-initialisation time; main() adds them to
// the command line in their order and runs the one the user chose.
//
// A command's callback reports failure through CommandContext::exitCode (non-zero) after
// printing a clear message to standard error; it never throws for bad input.
#pragma once

#include <CLI/CLI.hpp>

struct CommandContext {
  int exitCode = 0;
};

using CommandSetup = void (*)(CLI::App& app, CommandContext& context);

struct CommandRegistration {
  // Lower order comes first in --help.
  CommandRegistration(int order, CommandSetup setup);
};

void AddRegisteredCommands(CLI::App& app, CommandContext& context);
