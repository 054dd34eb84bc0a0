// The run trace's file: lines go through the C library's buffer and are flushed at close, so an
// event costs one line built in a reused string and (nearly always) no system call. The file is
// opened with plain POSIX calls, so that what it is can be checked before it is emptied.
#include "engine/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/Loop.h"
#include "engine/RegularFile.h"

// The C++ library of the browser build (libc++ 13) has no to_chars for floating point; there the
// shortest digits come from fmt (header-only in that build), written out in plain decimals.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ROLLGAME_SHORTEST_FROM_FMT 1
#include <fmt/format.h>
#endif

namespace engine::trace {
namespace {

struct TraceFile {
  std::FILE* file = nullptr;
  std::string path;
  bool writeFailed = false;
  std::string line;
};

TraceFile& State() {
  static TraceFile state;
  return state;
}

// Game seconds in plain decimals, the shortest text that reads back as the same double, with
// ".0" on whole numbers: 0.0, 3.0, 600.033334, 86400.0.
#ifdef ROLLGAME_SHORTEST_FROM_FMT
// fmt's "{}" is the shortest text that reads back as the same double, in decimals or with an
// exponent ("1.6667e-05", "1e+16"); moving the point by the exponent gives the same digits in
// plain decimals, which is what to_chars writes in fixed form.
std::string ShortestFixed(double value) {
  std::string text = fmt::format("{}", value);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  const int exponent = std::stoi(text.substr(e + 1));
  std::string mantissa = text.substr(0, e);
  std::string sign;
  if (mantissa.front() == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::size_t point = mantissa.find('.');
  if (point == std::string::npos) point = mantissa.size();
  std::string digits =
      mantissa.substr(0, point) + mantissa.substr(std::min(point + 1, mantissa.size()));
  const int integerDigits = static_cast<int>(point) + exponent;
  if (integerDigits <= 0) return sign + "0." + std::string(-integerDigits, '0') + digits;
  if (integerDigits >= static_cast<int>(digits.size()))
    return sign + digits + std::string(integerDigits - digits.size(), '0');
  return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}
#endif

void AppendSeconds(std::string& out, double seconds) {
#ifdef ROLLGAME_SHORTEST_FROM_FMT
  const std::string text = ShortestFixed(seconds);
  const std::string_view written(text);
#else
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed);
  if (ec != std::errc()) throw std::logic_error("trace: game time cannot be written");
  const std::string_view written(text, end - text);
#endif
  out.append(written);
  if (written.find('.') == std::string_view::npos) out += ".0";
}

// Event names are plain words of the code, written without escaping.
bool PlainName(std::string_view ev) {
  if (ev.empty()) return false;
  for (char c : ev)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

bool On() {
  return State().file != nullptr;
}

void Emit(std::string_view ev, const Fields& fields) {
  TraceFile& state = State();
  if (state.file == nullptr) return;
  if (!fields.is_null() && !fields.is_object()) {
    throw std::logic_error("trace event " + std::string(ev) + ": fields must be an object");
  }
  if (!PlainName(ev)) throw std::logic_error("trace event name '" + std::string(ev) + "'");
  Loop* loop = Loop::MainOrNull();
  std::string& line = state.line;
  line.assign("{\"t\":");
  AppendSeconds(line, loop != nullptr ? loop->GameTime() : 0.0);
  line.append(",\"ev\":\"").append(ev).push_back('"');
  if (fields.is_object() && !fields.empty()) {
    // The fields' own object text, its opening brace replaced by the comma after "ev".
    const std::string text = fields.dump();
    line.push_back(',');
    line.append(text, 1, std::string::npos);
  } else {
    line.push_back('}');
  }
  line.push_back('\n');
  if (std::fwrite(state.line.data(), 1, state.line.size(), state.file) != state.line.size()) {
    state.writeFailed = true;
  }
}

bool Open(const std::string& path, std::string& error, Target target) {
  TraceFile& state = State();
  if (state.file != nullptr) {
    std::string ignored;
    Close(ignored);
  }
  const std::string cannot = "cannot open trace file " + path + ": ";
  // Not truncated on open: what is there is looked at first, on the descriptor opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    // ENXIO: a FIFO that nobody reads; EISDIR: a folder.
    if ((err == ENXIO || err == EISDIR) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      error = cannot + "it is " + FileKindName(st.st_mode) + ", not a regular file";
    else
      error = cannot + std::strerror(err);
    return false;
  }
  auto refuse = [&](const std::string& why) {
    ::close(fd);
    error = cannot + why;
    return false;
  };
  if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
  if (target == Target::RegularFile && !S_ISREG(st.st_mode))
    return refuse("it is " + FileKindName(st.st_mode) + ", not a regular file");
  if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) return refuse(std::strerror(errno));
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return refuse(std::strerror(errno));
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) return refuse(std::strerror(errno));
  state.file = file;
  state.path = path;
  state.writeFailed = false;
  return true;
}

bool Close(std::string& error) {
  TraceFile& state = State();
  if (state.file == nullptr) return true;
  bool ok = !state.writeFailed;
  if (std::fflush(state.file) != 0) ok = false;
  if (std::fclose(state.file) != 0) ok = false;
  state.file = nullptr;
  if (!ok) error = "writing trace file " + state.path + " failed";
  return ok;
}

}  // namespace engine::trace
