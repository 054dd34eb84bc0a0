// The silent output: no device, no samples, but true to time. A voice's position moves with the
// main loop's real clock (engine::Loop::Main().RealTime()) times its pitch, so a clip of 0.5 s
// at pitch 2 stops playing 0.25 s after it started, paused time does not count, and a looping
// clip plays until stopped. Used under the virtual clock and wherever no audio device exists.
//
// It also remembers every start (clip, volume, pitch), so whole-game tests can check which
// sounds were asked for. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "audio/Output.h"

namespace audio {

class HeadlessOutput final : public Output {
 public:
  struct Start {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
  };

  const char* Name() const override { return "headless"; }
  std::shared_ptr<SampleData> Decode(const Clip& clip, std::string& error) override;

  VoiceId OpenVoice() override;
  void CloseVoice(VoiceId voice) override;
  std::size_t VoiceCount() const override { return open_; }

  // Nothing is heard, so the samples are not kept.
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

  // Where the voice is in its clip, in seconds of the clip (wrapped for a looping clip).
  double Position(VoiceId voice) const;
  float VolumeOf(VoiceId voice) const;
  float PitchOf(VoiceId voice) const;
  const std::vector<Start>& Starts() const { return starts_; }
  void ClearStarts() { starts_.clear(); }
  // Whether starts are remembered (on by default; off for long runs that never read them).
  void SetRecording(bool record) { recording_ = record; }

 private:
  struct Voice {
    bool open = false;
    bool started = false;
    bool paused = false;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    double length = 0;
    double positionAtAnchor = 0;  // clip seconds at anchorTime
    double anchorTime = 0;        // real time of the last start, resume or pitch change
  };
  static double Now();
  // Where the voice is at real time now, unwrapped and unclamped.
  static double RawPosition(const Voice& v, double now);
  static void Reanchor(Voice& v, double now);
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::vector<Voice> voices_;
  std::size_t open_ = 0;
  std::vector<Start> starts_;
  bool recording_ = true;
};

}  // namespace audio
