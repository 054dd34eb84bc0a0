// The session's output (audio/Context.h) and its first choice (see Output.h).
#include "audio/Output.h"

#include "audio/Context.h"
#include "audio/headless/HeadlessOutput.h"
#include "audio/sdl/SdlOutput.h"
#include "engine/Log.h"
#include "engine/Loop.h"

namespace audio {
namespace {
// Keeps the output in the current session's Context and chooses it lazily. Current() fills an
// empty slot through Choose(), while Use() overwrites the slot, so a Use() before the first
// Current() means no device is opened here.
std::shared_ptr<Output>& CurrentSlot() {
  return Context::Current().output;
}

std::shared_ptr<Output> Choose() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  // Without a main loop the real device is tried as well.
  if (loop && loop->Mode() == engine::ClockMode::Virtual) return std::make_shared<HeadlessOutput>();
  std::string error;
  if (auto sdl = SdlOutput::Open(SdlOutput::kAnyRealDevice, error)) return sdl;
  engine::Log::Warning("no audio device (" + error + "); every sound plays silently");
  return std::make_shared<HeadlessOutput>();
}
}  // namespace

std::shared_ptr<Output> Output::Current() {
  std::shared_ptr<Output>& current = CurrentSlot();
  if (!current) current = Choose();
  return current;
}

void Output::Use(std::shared_ptr<Output> output) {
  CurrentSlot() = std::move(output);
}

}  // namespace audio
