// The audio layer's share of a session's state: the sound output in use and the pool of one-shot
// sources. A session makes one Context at its start; Output::Current(), Output::Use and the
// one-shot functions (OneShot.h) reach the current one. Destroying it is the audio's reset, in
// the reverse order of the members: the one-shot sources stopped and dropped, then the output
// let go (a device closes once no source holds it), so the next session chooses its own output.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/SessionPart.h"

namespace audio {

class Output;
class Source;

class Context : public engine::SessionPart<Context> {
 public:
  Context();
  // Starts with this output instead of choosing one (a test's recording output).
  explicit Context(std::shared_ptr<Output> output);
  ~Context();

  std::shared_ptr<Output> output;  // null until first chosen (Output.h)
  std::vector<std::unique_ptr<Source>> oneShots;
  float oneShotVolume = 1.0f;
};

}  // namespace audio
