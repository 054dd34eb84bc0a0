// The signals that ask a running game to end: SIGINT (Ctrl-C), SIGTERM (a shutdown) and SIGHUP
// (its terminal closed). Each only marks the request; the main loop sees it at its next frame and
// quits the way the window's close button does, so the shutdown save runs and the trace is
// written whole.
#pragma once

namespace engine::QuitSignals {

// Installs the handlers for this process (play calls it before the window opens, so the window
// layer keeps them instead of putting its own).
void Install();
// True once one of the signals has arrived.
bool Received();

}  // namespace engine::QuitSignals
