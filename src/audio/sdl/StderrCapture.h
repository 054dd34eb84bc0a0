// Keeps what native libraries write straight to standard error during one call from reaching the
// terminal. Opening the sound device makes the sound libraries print their own lines (a machine
// without a sound card gets eight of ALSA's before the game's one warning); the game says in one
// line what happened, and the libraries' lines go to the log only when ROLLGAME_AUDIO_LOG is set
// (see TakeAndLog).
//
// The capture redirects file descriptor 2 into a temporary file from construction to Take(), so
// whatever any thread writes there meanwhile is captured too. If the redirection cannot be made,
// nothing is captured and standard error stays as it was. Main thread only.
#pragma once

#include <string>

namespace audio {

class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written to it since construction (empty when
  // it was not redirected). Later calls return nothing.
  std::string Take();
  // Take(), then each captured line as a warning of the log, when the environment variable
  // ROLLGAME_AUDIO_LOG is set to anything but "" or "0"; otherwise the lines are dropped.
  void TakeAndLog(const char* from);

 private:
  int saved_ = -1;  // the original standard error while redirected
  int file_ = -1;   // the temporary file it goes to
};

}  // namespace audio
