// How long the board takes to appear after the login press, against how long the game takes to
// show its login page: the whole game in its window (GameSession, as `rollgame play` runs it),
// timed inside one process.
//
//   rollgame_board_start DATA_DIR
//
// Prints one line "LOGIN_SECONDS BOARD_SECONDS": from main() to the first presented login frame,
// and from the press of the login button, half a second after that frame, (a tap through the UI
// root, as a pointer makes it) to the first presented frame of the board. Time before main()
// (loading the program and its libraries) is not in the login figure, so the ratio of the two errs
// on the board's side. Exit status 0, or 1 with a message on standard error.
#include <fmt/core.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "GameSession.h"
#include "engine/PersistentData.h"

namespace {
using Clock = std::chrono::steady_clock;
// Frames to wait for the board before giving up.
constexpr double kPlayerPauseSeconds = 0.5;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  if (argc != 2) {
    std::fprintf(stderr, "usage: rollgame_board_start DATA_DIR\n");
    return 1;
  }
  try {
    engine::PersistentData::SetOverride(argv[1]);
    SessionOptions options;
    options.headless = false;
    GameSession session(options);
    // The first frame starts the game and draws its login page.
    session.Start();
    engine::Loop& loop = session.Loop();
    const double login = Since(start);
    // A player looks at the login page before pressing; the game uses that moment (it opens the
    // sound device), so the press comes half a second later, as a quick player's would.
    const Clock::time_point shown = Clock::now();
    while (Since(shown) < kPlayerPauseSeconds) loop.Step();

    const Clock::time_point press = Clock::now();
    session.PressLogin();
    // The press opens the board at once; the next frame draws it.
    loop.Step();
    const double board = Since(press);
    fmt::print("{:.4f} {:.4f}\n", login, board);
    session.Shutdown();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rollgame_board_start: %s\n", e.what());
    return 1;
  }
  return 0;
}
