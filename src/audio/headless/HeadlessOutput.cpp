// The silent output's clock-driven voices (see HeadlessOutput.h).
#include "audio/headless/HeadlessOutput.h"

#include <cmath>

#include "audio/Clip.h"
#include "engine/Loop.h"

namespace audio {

// Keeps each voice as a plain record on a clock, with no timer or callback. A start notes the
// clip's length and the time; whether the voice still plays is worked out when asked, from the
// time passed times the pitch. Pausing or changing the pitch first folds the stretch already
// played into the record, so it keeps its old rate. Ids are indexes into voices_ and go through
// Find, so a closed or unknown id changes nothing and reads as false or zero.
std::shared_ptr<SampleData> HeadlessOutput::Decode(const Clip&, std::string&) {
  // One empty object serves every clip. It is not null, as null is how a failed decode is
  // reported.
  static const auto kNothing = std::make_shared<SampleData>();
  return kNothing;
}

double HeadlessOutput::Now() {
  engine::Loop* loop = engine::Loop::MainOrNull();
  return loop ? loop->RealTime() : 0.0;
}

VoiceId HeadlessOutput::OpenVoice() {
  // The lowest closed slot is reused: with 0, 1 and 2 open and 1 closed, the next voice is 1
  // again.
  for (VoiceId i = 0; i < voices_.size(); ++i)
    if (!voices_[i].open) {
      voices_[i] = Voice{};
      voices_[i].open = true;
      ++open_;
      return i;
    }
  voices_.push_back(Voice{});
  voices_.back().open = true;
  ++open_;
  return static_cast<VoiceId>(voices_.size() - 1);
}

void HeadlessOutput::CloseVoice(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    *v = Voice{};
    --open_;
  }
}

HeadlessOutput::Voice* HeadlessOutput::Find(VoiceId voice) {
  // The pointer goes into voices_, so it holds only until OpenVoice grows the vector.
  return voice < voices_.size() && voices_[voice].open ? &voices_[voice] : nullptr;
}
const HeadlessOutput::Voice* HeadlessOutput::Find(VoiceId voice) const {
  return voice < voices_.size() && voices_[voice].open ? &voices_[voice] : nullptr;
}

void HeadlessOutput::Play(VoiceId voice, const Clip& clip, const std::shared_ptr<SampleData>&,
                          float volume, float pitch, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  v->started = true;
  v->paused = false;
  v->loop = loop;
  v->volume = volume;
  v->pitch = pitch;
  v->length = clip.Length();
  v->positionAtAnchor = 0;
  v->anchorTime = Now();
  if (recording_) starts_.push_back(Start{clip.Name(), volume, pitch, loop});
}

double HeadlessOutput::RawPosition(const Voice& v, double now) {
  if (!v.started || v.paused) return v.started ? v.positionAtAnchor : 0;
  // A clock that went back (a new loop) counts as no time passed, not as time before the start.
  double elapsed = now - v.anchorTime;
  // Started at 10 with pitch 2, a voice at 10.25 is at 0.5, which is where a clip of 0.5 s ends.
  return v.positionAtAnchor + (elapsed > 0 ? elapsed * v.pitch : 0.0);
}

void HeadlessOutput::Reanchor(Voice& v, double now) {
  // The position must be worked out before the anchor time moves, since it is measured from the
  // old anchor.
  v.positionAtAnchor = RawPosition(v, now);
  v.anchorTime = now;
}

void HeadlessOutput::Pause(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !IsPlaying(voice)) return;
  Reanchor(*v, Now());
  v->paused = true;
}

void HeadlessOutput::Resume(VoiceId voice) {
  Voice* v = Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  // Pause stored the position; moving only the time leaves the paused stretch out.
  v->anchorTime = Now();
}

void HeadlessOutput::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->started = false;
    v->paused = false;
    v->positionAtAnchor = 0;
  }
}

bool HeadlessOutput::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !v->started || v->paused) return false;
  return v->loop || RawPosition(*v, Now()) < v->length;
}

bool HeadlessOutput::IsPaused(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && v->started && v->paused;
}

void HeadlessOutput::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void HeadlessOutput::SetPitch(VoiceId voice, float pitch) {
  Voice* v = Find(voice);
  if (!v) return;
  // Without this the new pitch would also apply to the past: one second at pitch 1 would read as 2
  // once the pitch became 2.
  Reanchor(*v, Now());
  v->pitch = pitch;
}

void HeadlessOutput::SetLoop(VoiceId voice, bool loop) {
  Voice* v = Find(voice);
  if (!v) return;
  // A clip that already ran out stays ended when looping is switched on later.
  if (loop && !v->loop && v->started && !IsPlaying(voice)) v->started = false;
  v->loop = loop;
}

double HeadlessOutput::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0;
  double p = RawPosition(*v, Now());
  // A loop's raw position keeps growing: 1.25 in a clip of 0.5 s wraps to 0.25. A zero length
  // skips the division and is clamped below.
  if (v->loop && v->length > 0) return std::fmod(p, v->length);
  return p < v->length ? p : v->length;
}

float HeadlessOutput::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0;
}
float HeadlessOutput::PitchOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v ? v->pitch : 0;
}

}  // namespace audio
