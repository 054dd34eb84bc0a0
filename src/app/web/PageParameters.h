// What the page's address asks for: `?autoplay=N&seed=S[&trace=1]` runs the headless autoplay as
// `rollgame play --headless --autoplay N --seed S [--trace F]` does; without autoplay the game is
// played, with `seed` and `trace` as `rollgame play --seed S --trace F` has them. The values are
// checked as the command line checks them; a bad one is an error for the page, naming the
// parameter and what it wants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace web {

struct PageParameters {
  int autoplay = 0;  // 0: play the game
  std::optional<std::uint64_t> seed;
  bool trace = false;  // each trace line to the page's console
};

// Parses a query string ("?a=1&b=2" or "a=1&b=2"). False with the reason on a bad value; unknown
// parameters are left alone (a page may carry others, e.g. a cache buster).
bool ParsePageParameters(const std::string& query, PageParameters& out, std::string& error);

}  // namespace web
