// rollgame_prepare_player DIR [DICE]: writes the player of the autoplay benchmarks into DIR (see
// PreparedPlayer.h); scripts/bench-autoplay uses it before each measured run.
#include <charconv>
#include <cstdio>
#include <string>

#include "PreparedPlayer.h"

int main(int argc, char** argv) {
  int dice = bench::kPreparedDice;
  if (argc == 3) {
    std::string text = argv[2];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), dice);
    if (ec != std::errc() || end != text.data() + text.size() || dice < 0) argc = 0;
  }
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: rollgame_prepare_player DIR [DICE, default %d]\n",
                 bench::kPreparedDice);
    return 2;
  }
  if (!bench::PreparePlayer(argv[1], dice)) return 1;
  return 0;
}
