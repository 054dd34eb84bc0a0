// An audio source: one voice of an output with the settings a channel of the game has (volume,
// pitch, loop, play-on-creation, spatial blend, distance roll-off) and the clip it holds.
//
// Play starts the held clip from its beginning; Pause / Resume hold and continue it; Stop ends
// it. IsPlaying is false while paused and once a non-looping clip has run its length (at its
// pitch) on the output's clock. Playing without a clip, or with one whose samples cannot be
// decoded, stays silent (the latter writes one warning). The game is flat: spatial blend and
// roll-off are kept for the callers that set them and do not change what is heard. Main thread
// only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "audio/Clip.h"
#include "audio/Output.h"

namespace audio {

enum class Rolloff { Logarithmic, Linear };

class Source {
 public:
  // A voice on the current output.
  Source();
  explicit Source(std::shared_ptr<Output> output);
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // at least kMinPitch
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend) { spatialBlend_ = blend < 0 ? 0 : blend > 1 ? 1 : blend; }
  Rolloff RolloffMode() const { return rolloff_; }
  void SetRolloffMode(Rolloff mode) { rolloff_ = mode; }

  const std::shared_ptr<audio::Clip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<audio::Clip> clip);
  // Whether it holds a clip named `name`; key is NameKey(name). A pool that looks through its
  // sources for a sound tells most of them apart by the key, without reading their clips.
  bool HoldsClipNamed(const std::string& name, std::size_t key) const {
    return clip_ && clipKey_ == key && clip_->Name() == name;
  }
  static std::size_t NameKey(std::string_view name) { return std::hash<std::string_view>{}(name); }

  void Play();
  void Pause();
  void Resume();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

  Output& GetOutput() const { return *output_; }
  VoiceId Voice() const { return voice_; }

  static constexpr float kMinPitch = 0.01f;

 private:
  std::shared_ptr<Output> output_;
  VoiceId voice_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0;
  Rolloff rolloff_ = Rolloff::Logarithmic;
  std::shared_ptr<audio::Clip> clip_;
  std::size_t clipKey_ = 0;  // NameKey of the clip's name
};

}  // namespace audio
