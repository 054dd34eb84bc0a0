// The error and warning log of the engine. Every layer writes its diagnostics here; the default
// sink is standard error, and a test swaps in a capture to check what was written. Main thread
// only. Writing never fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Error(std::string_view text);
void Warning(std::string_view text);

using Sink = std::function<void(const LogLine&)>;
// Replaces the sink and returns the previous one.
Sink SetSink(Sink sink);
}  // namespace Log

// Collects every line written while it lives (and stops them reaching standard error).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const;
  std::vector<std::string> Warnings() const;
  bool Contains(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
};

}  // namespace engine
