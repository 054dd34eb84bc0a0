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

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
  // Equal names give equal keys. The key is made of the length and the first and last eight bytes
  // (all of a name of up to sixteen), which tells clip names apart at the cost of a few loads.
  static std::size_t NameKey(std::string_view name) {
    const std::size_t n = name.size();
    const char* p = name.data();
    std::uint64_t head = 0, tail = 0;
    if (n >= 8) {
      std::memcpy(&head, p, 8);
      std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
      std::uint32_t h, t;
      std::memcpy(&h, p, 4);
      std::memcpy(&t, p + n - 4, 4);
      head = h;
      tail = t;
    } else {
      for (std::size_t i = 0; i < n; ++i) head = head << 8 | static_cast<unsigned char>(p[i]);
    }
    return static_cast<std::size_t>(n ^ head * 0x9E3779B97F4A7C15u ^
                                    std::rotl(tail * 0xC2B2AE3D27D4EB4Fu, 29));
  }
  // NameKey of the held clip's name; 0 without a clip.
  std::size_t ClipKey() const { return clipKey_; }
  // How many times any source of this thread was given a clip (SetClip), so that whoever indexes
  // many sources by their clips can tell at a glance that none of them changed since it looked.
  static std::uint64_t ClipChanges() { return clipChanges_; }

  void Play();
  // SetPitch(pitch), then Play(). A start gives the output its pitch anyway, so the output is told
  // the pitch apart only when nothing starts (no clip, or samples that cannot be decoded).
  void PlayAt(float pitch);
  void Pause();
  void Resume();
  void Stop();
  bool IsPlaying() const;
  bool IsPaused() const;

  Output& GetOutput() const { return *output_; }
  VoiceId Voice() const { return voice_; }

  static constexpr float kMinPitch = 0.01f;

 private:
  // Starts the held clip on the voice; false when nothing started (no clip, or samples that
  // cannot be decoded, which writes one warning).
  bool Start();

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
  static inline thread_local std::uint64_t clipChanges_ = 0;
};

}  // namespace audio
