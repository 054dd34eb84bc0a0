// rollgame: the game and the designers' tools, one binary with subcommands.
#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"rollgame: a casual dice board game"};
  CLI11_PARSE(app, argc, argv);
  return 0;
}
