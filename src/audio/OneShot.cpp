// The pool of one-shot sources (see OneShot.h).
#include "audio/OneShot.h"

#include <vector>

#include "audio/Source.h"

namespace audio {
namespace {
struct OneShots {
  std::vector<std::unique_ptr<Source>> sources;
  float volume = 1.0f;
};
OneShots& State() {
  static OneShots state;
  return state;
}
}  // namespace

void PlayOneShot(const std::shared_ptr<Clip>& clip, float volume) {
  if (!clip) return;
  OneShots& state = State();
  std::shared_ptr<Output> output = Output::Current();
  // Sources on an output that is no longer current would keep it alive for nothing.
  std::erase_if(state.sources, [&](const auto& s) { return &s->GetOutput() != output.get(); });
  Source* source = nullptr;
  for (auto& s : state.sources)
    if (!s->IsPlaying() && !s->IsPaused()) {
      source = s.get();
      break;
    }
  if (!source) {
    state.sources.push_back(std::make_unique<Source>(output));
    source = state.sources.back().get();
  }
  source->SetClip(clip);
  source->SetLoop(false);
  source->SetVolume(volume * state.volume);
  source->Play();
}

float OneShotVolume() {
  return State().volume;
}

void SetOneShotVolume(float volume) {
  State().volume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
}

std::size_t OneShotSources() {
  return State().sources.size();
}

void StopOneShots() {
  State().sources.clear();
}

}  // namespace audio
