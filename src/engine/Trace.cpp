// The run trace's file: lines are buffered and flushed at close, so a trace costs one string
// build per event and no system call.
#include "engine/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/Loop.h"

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

}  // namespace

bool On() { return State().file != nullptr; }

void Emit(std::string_view ev, const Fields& fields) {
  TraceFile& state = State();
  if (state.file == nullptr) return;
  if (!fields.is_null() && !fields.is_object()) {
    throw std::logic_error("trace event " + std::string(ev) + ": fields must be an object");
  }
  Fields line = Fields::object();
  Loop* loop = Loop::MainOrNull();
  line["t"] = loop != nullptr ? loop->GameTime() : 0.0;
  line["ev"] = ev;
  if (fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  }
  state.line = line.dump();
  state.line.push_back('\n');
  if (std::fwrite(state.line.data(), 1, state.line.size(), state.file) != state.line.size()) {
    state.writeFailed = true;
  }
}

bool Open(const std::string& path, std::string& error) {
  TraceFile& state = State();
  if (state.file != nullptr) {
    std::string ignored;
    Close(ignored);
  }
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot open trace file " + path + ": " + std::strerror(errno);
    return false;
  }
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
