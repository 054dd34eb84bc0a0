// The log's default sink writes "error: ..." / "warning: ..." lines to standard error.
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
// Error and Warning copy their text into a LogLine and hand it to the one sink kept in
// CurrentSink. A LogCapture swaps its own sink in and puts the previous one back when it ends.
void WriteToStderr(const LogLine& line) {
  std::fprintf(stderr, "%s: %s\n", line.level == LogLevel::Error ? "error" : "warning",
               line.text.c_str());
}

Log::Sink& CurrentSink() {
  // Built on first use, so static initialisers elsewhere can already log.
  static Log::Sink sink = WriteToStderr;
  return sink;
}
}  // namespace

void Log::Error(std::string_view text) {
  CurrentSink()({LogLevel::Error, std::string(text)});
}
void Log::Warning(std::string_view text) {
  CurrentSink()({LogLevel::Warning, std::string(text)});
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  // Calling an empty std::function throws, so an empty sink brings back standard error.
  CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
  return previous;
}

LogCapture::LogCapture() {
  // The sink points at this object, so nested captures must end in reverse order.
  previous_ = Log::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Error) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Warnings() const {
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == LogLevel::Warning) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine
