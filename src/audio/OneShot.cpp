// The session's pool of one-shot sources (audio/Context.h; see OneShot.h).
#include "audio/OneShot.h"

#include <vector>

#include "audio/Context.h"
#include "audio/Source.h"

namespace audio {
namespace {
Context& State() {
  return Context::Current();
}
}  // namespace

void PlayOneShot(const std::shared_ptr<Clip>& clip, float volume) {
  if (!clip) return;
  Context& state = State();
  std::shared_ptr<Output> output = Output::Current();
  // Sources on an output that is no longer current would keep it alive for nothing.
  std::erase_if(state.oneShots, [&](const auto& s) { return &s->GetOutput() != output.get(); });
  Source* source = nullptr;
  for (auto& s : state.oneShots)
    if (!s->IsPlaying() && !s->IsPaused()) {
      source = s.get();
      break;
    }
  if (!source) {
    state.oneShots.push_back(std::make_unique<Source>(output));
    source = state.oneShots.back().get();
  }
  source->SetClip(clip);
  source->SetLoop(false);
  source->SetVolume(volume * state.oneShotVolume);
  source->Play();
}

float OneShotVolume() {
  return State().oneShotVolume;
}

void SetOneShotVolume(float volume) {
  State().oneShotVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
}

std::size_t OneShotSources() {
  return State().oneShots.size();
}

void StopOneShots() {
  State().oneShots.clear();
}

}  // namespace audio
