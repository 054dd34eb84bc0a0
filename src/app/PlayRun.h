// One run of `rollgame play` once its options are read, shared by the command and the browser
// page (src/app/web/WebMain.cpp), so that an autoplay runs the same steps on both:
//
//   the trace file opens (a failure stops everything before the game starts), the data folder's
//   lock is taken, the session is made (its random source seeded), the temporary files of a
//   killed run are removed, the game starts, runs (or autoplays), shuts down, the failed saves are
//   counted, and only then is the trace closed, so the saves of the shutdown are in it; the
//   autoplay's summary line comes last, after the trace's last line.
//
// Returns the exit status: 0, or 1 when the game could not start, stopped, got stuck in its
// autoplay, or lost a save; the reasons go to the standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameSession.h"
#include "engine/Trace.h"

struct PlayRunOptions {
  SessionOptions session;
  int autoplay = 0;  // 0: no autoplay
  std::optional<std::uint64_t> seed;
  std::string trace;  // empty: no trace
  // A regular file for the command line; the page's standard output for the browser.
  engine::trace::Target traceTarget = engine::trace::Target::RegularFile;
  std::string screenshot;  // empty: none
  double runFor =
      -1;  // headless: game seconds (default 0); window: real seconds (-1: until closed)
};

int RunPlay(const PlayRunOptions& options);
