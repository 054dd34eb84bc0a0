// Audio sources over the voices of an output (see Source.h).
#include "audio/Source.h"

#include "engine/Log.h"

namespace audio {

// Ties one voice of an output to a clip and its settings. The voice is opened on construction and
// closed on destruction, and the shared output_ keeps the output alive in between. Play() and
// PlayAt() both go through Start(), which fetches the clip's samples and hands them over with the
// stored volume, pitch and loop flag.
Source::Source() : Source(Output::Current()) {}

Source::Source(std::shared_ptr<Output> output)
    : output_(std::move(output)), voice_(output_->OpenVoice()) {}

Source::~Source() {
  output_->CloseVoice(voice_);
}

void Source::SetClip(std::shared_ptr<audio::Clip> clip) {
  // Setting the same clip again does not count as a change.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  clipKey_ = clip_ ? NameKey(clip_->Name()) : 0;
  ++clipChanges_;
}

void Source::SetVolume(float volume) {
  volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume;
  output_->SetVolume(voice_, volume_);
}

void Source::SetPitch(float pitch) {
  pitch_ = pitch < kMinPitch ? kMinPitch : pitch;
  output_->SetPitch(voice_, pitch_);
}

void Source::PlayAt(float pitch) {
  pitch_ = pitch < kMinPitch ? kMinPitch : pitch;
  if (Start()) return;
  // Start() passes pitch_ along only when it succeeds, so a failed start must set it on the voice
  // here.
  output_->SetPitch(voice_, pitch_);
  output_->Stop(voice_);
}

void Source::SetLoop(bool loop) {
  loop_ = loop;
  output_->SetLoop(voice_, loop);
}

void Source::Play() {
  if (!Start()) output_->Stop(voice_);
}

// False leaves the voice as it was; the callers then stop it, so the previous sound does not play
// on.
bool Source::Start() {
  if (!clip_) return false;
  std::string error;
  const std::shared_ptr<SampleData>& samples = clip_->Samples(*output_, error);
  if (!samples) {
    engine::Log::Warning("sound " + clip_->Name() +
                         " cannot be decoded and plays silently: " + error);
    return false;
  }
  output_->Play(voice_, *clip_, samples, volume_, pitch_, loop_);
  return true;
}

void Source::Pause() {
  output_->Pause(voice_);
}
void Source::Resume() {
  output_->Resume(voice_);
}
void Source::Stop() {
  output_->Stop(voice_);
}
bool Source::IsPlaying() const {
  return output_->IsPlaying(voice_);
}
bool Source::IsPaused() const {
  return output_->IsPaused(voice_);
}

}  // namespace audio
