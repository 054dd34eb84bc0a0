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

// Opens FILE for the session, truncating it. Returns false and sets `error` (naming the file and
// the reason) when it cannot be opened; the trace stays off then.
bool Open(const std::string& path, std::string& error);
// Flushes and closes the trace; returns false and sets `error` when a write failed on the way.
bool Close(std::string& error);

}  // namespace engine::trace
