// The run trace: one JSON object per line, in the order things happen, each with "t" (game
// seconds since the loop began) and "ev". The game writes it from its own code paths (a roll, a
// step, a landing, a credit, a save, ...) so that a separate tool can replay a run against the
// rules; docs/trace.md lists the events and their fields.
//
// The trace is off unless a session opened one (`rollgame play --trace FILE`); call sites test
// `trace::On()` first so that a run without a trace builds no JSON. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::trace {

using Fields = nlohmann::ordered_json;

// True while a trace file is open.
bool On();
// Writes {"t": <game seconds>, "ev": ev, ...fields} as one line. Does nothing when off. `fields`
// must be a JSON object (or null for no fields); anything else is a programming error.
void Emit(std::string_view ev, const Fields& fields = Fields());

// What a trace may be written to: a regular file (made or emptied), or any stream the system
// opens for writing (the browser page's standard output).
enum class Target { RegularFile, AnyStream };

// Opens FILE for the session, truncating it. Never waits on the open: a FIFO without a reader is
// refused at once, and with Target::RegularFile so is anything but a regular file (a FIFO, a
// socket, a device, a folder), named with its kind, before anything is written. Returns false
// and sets `error` (naming the file and the reason) when it cannot be opened; the trace stays
// off then.
bool Open(const std::string& path, std::string& error, Target target = Target::RegularFile);
// Flushes and closes the trace; returns false and sets `error` when a write failed on the way.
bool Close(std::string& error);

}  // namespace engine::trace
