// The output on a real audio device, through SDL2_mixer: one mixer channel per voice (the
// channel count grows with the voices, Mix_AllocateChannels), clips decoded by the mixer into
// the device format (44.1 kHz, 16-bit, stereo).
//
// Pitch: a clip played at a pitch other than 1 plays from a resampled copy of its samples
// (ResamplePitch), made on first use for that pitch and kept with the clip's samples. A pitch
// change while a voice plays restarts it from the same place in the clip with the new copy (a
// looping clip from the start of its loop). Clip samples stay alive while a voice plays them.
//
// Time: IsPlaying asks the mixer; positions for a pitch change come from the loop's real clock.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Output.h"

struct Mix_Chunk;

namespace audio {

class SdlOutput final : public Output {
 public:
  // Any driver SDL picks, except the ones that only pretend ("dummy", "disk").
  static constexpr const char* kAnyRealDevice = nullptr;

  // Opens the device through the named SDL audio driver (kAnyRealDevice: SDL's choice); null
  // with the reason in error when there is no device to open. What the sound libraries print
  // meanwhile goes to the log only when asked for (StderrCapture.h).
  static std::shared_ptr<SdlOutput> Open(const char* driver, std::string& error);
  ~SdlOutput() override;

  const char* Name() const override { return "sdl"; }
  std::shared_ptr<SampleData> Decode(const Clip& clip, std::string& error) override;

  VoiceId OpenVoice() override;
  void CloseVoice(VoiceId voice) override;
  std::size_t VoiceCount() const override { return open_; }
  // Mixer channels allocated now (never fewer than the voices ever open at once).
  int MixerChannels() const;

  void Play(VoiceId voice, const Clip& clip, const std::shared_ptr<SampleData>& samples,
            float volume, float pitch, bool loop) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  bool IsPaused(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;

  // Frames of the chunk the voice plays now (after resampling for its pitch), 0 when silent.
  std::size_t PlayingFrames(VoiceId voice) const;

  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

 private:
  static std::shared_ptr<SdlOutput> OpenDevice(const char* driver, std::string& error);
  struct Samples;
  struct Voice {
    bool open = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    std::shared_ptr<Samples> samples;
    Mix_Chunk* playing = nullptr;     // the chunk on the channel (owned by samples)
    Mix_Chunk* offsetView = nullptr;  // owned here: a restart in the middle of the clip
    double startPosition = 0;         // clip seconds at startTime
    double startTime = 0;
    double pausedAt = -1;  // real time of the pause, or -1
  };
  SdlOutput() = default;
  static double Now();
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  void Halt(VoiceId voice, Voice& v);
  void Start(VoiceId voice, Voice& v, double fromSeconds);
  double PositionSeconds(const Voice& v) const;

  std::vector<Voice> voices_;
  std::size_t open_ = 0;
  int allocated_ = 0;
};

}  // namespace audio
