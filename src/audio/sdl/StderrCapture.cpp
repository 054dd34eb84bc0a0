// Standard error captured around a call (see StderrCapture.h).
#include "audio/sdl/StderrCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/Log.h"

namespace audio {

// Swaps descriptor 2 for a temporary file, then swaps it back and reads the file. The members are
// set only once the swap has succeeded, so saved_ at -1 means there is nothing to undo; Take sets
// it back to -1, which leaves the destructor nothing to do after an earlier Take.
StderrCapture::StderrCapture() {
  std::FILE* file = std::tmpfile();
  if (!file) return;
  std::fflush(stderr);
  int fd = ::dup(::fileno(file));
  std::fclose(file);  // the descriptor keeps the unlinked file alive
  if (fd < 0) return;
  int saved = ::dup(STDERR_FILENO);
  if (saved < 0 || ::dup2(fd, STDERR_FILENO) < 0) {
    if (saved >= 0) ::close(saved);
    ::close(fd);
    return;
  }
  saved_ = saved;
  file_ = fd;
}

StderrCapture::~StderrCapture() {
  Take();
}

std::string StderrCapture::Take() {
  if (saved_ < 0) return {};
  // Pushes out buffered text while descriptor 2 is still the file, so it is captured too.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  std::string text;
  char buffer[4096];
  ::lseek(file_, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(file_, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(file_);
  file_ = -1;
  return text;
}

void StderrCapture::TakeAndLog(const char* from) {
  // Runs before the variable is looked at, so standard error is put back even when the lines are
  // dropped.
  std::string text = Take();
  const char* wanted = std::getenv("ROLLGAME_AUDIO_LOG");
  if (!wanted || !*wanted || std::strcmp(wanted, "0") == 0) return;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) engine::Log::Warning(std::string(from) + ": " + line);
}

}  // namespace audio
