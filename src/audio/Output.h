// Where sound goes: the back end behind every audio source. One output is current for the
// process; sources open their voices on it and keep it alive for as long as they live.
//
// Choosing the output (the first Current() when nobody called Use): a loop on the virtual clock
// (tests, headless runs) gets the silent HeadlessOutput, which keeps time on that clock. Otherwise
// the SDL2_mixer output is opened on the real device; when there is none the headless output
// stands in and ONE warning says so. Use() replaces the choice (tests, the app's options).
//
// A voice plays one clip at a time with a volume (0..1), a pitch (playback rate, 1 = as
// recorded) and a loop flag. Main thread only; no operation throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

class Clip;

// Samples of a clip as one output needs them (nothing at all for the headless output).
class SampleData {
 public:
  virtual ~SampleData() = default;
};

using VoiceId = std::uint32_t;

class Output {
 public:
  virtual ~Output() = default;

  virtual const char* Name() const = 0;
  // The samples this output plays clip from, or null with the reason in error.
  virtual std::shared_ptr<SampleData> Decode(const Clip& clip, std::string& error) = 0;

  virtual VoiceId OpenVoice() = 0;
  virtual void CloseVoice(VoiceId voice) = 0;
  // Voices open now.
  virtual std::size_t VoiceCount() const = 0;

  // Starts clip from its beginning on voice, replacing what the voice played.
  // An output that plays from samples keeps its own reference to them.
  virtual void Play(VoiceId voice, const Clip& clip, const std::shared_ptr<SampleData>& samples,
                    float volume, float pitch, bool loop) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Sounding now: started, not paused, not stopped and not past the end of a non-looping clip.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Takes effect at once, also while the voice plays.
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;

  // The current session's output (audio/Context.h), chosen as above on first use.
  static std::shared_ptr<Output> Current();
  // Makes output current; null forgets the current one, so the next Current() chooses again.
  static void Use(std::shared_ptr<Output> output);
};

}  // namespace audio
