// The audio manager: plays every sound of the game by its id in the Audio table, on two groups
// of pooled channels: one music channel (BG) and a growing pool of effect channels (EAX). It keeps
// a music volume, an effect volume and an effect pitch, fades music in when it starts and out
// when it stops (12 steps of 0.1 s of real time), and hands each caller the channel of its sound
// (AudioSourceData) so that it can stop it later with DoAudioState(handle, Stop).
//
// A behaviour on a scene object of its own (SingletonMono): the first Instance() makes the
// object "AudioMgr", kept across scene loads. Its creation step names the groups and takes its
// own node as the parent of the pool nodes; pools are made on the first sound of their group.
// Its destruction clears both pools.
//
// Desktop conveniences on top: mute (all sound, remembered in the per-user settings file, see
// AudioSettings.h) and pausing the music while the window is minimised. Both go through the
// manager's own volume and group operations.
//
// Unknown ids, ids of the other kind and clips that cannot be loaded play nothing; design tables
// that cannot be loaded silence every sound, with one error in the log. None of this throws.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Data/AudioData.h"
#include "Mgr/AudioAssetBundle.h"
#include "Mgr/AudioEnums.h"
#include "Mgr/AudioNode.h"
#include "Mgr/AudioPool.h"
#include "Mgr/AudioSourceData.h"
#include "Utils/SingletonMono.h"
#include "engine/Task.h"

namespace Mgr {

class AudioMgr : public SingletonMono<AudioMgr> {
 public:
  enum class AudioCrossType : std::int32_t { FadeIn = 0, FadeOut = 1 };

  // From this many effect channels on, any idle channel is reused (it is not a cap).
  static constexpr int kEAXMaxPoolCount = 66;
  static constexpr int kFadeSteps = 12;
  static constexpr double kFadeStepSeconds = 0.1;
  // AudioType of the Audio table.
  static constexpr std::int32_t kMusicType = 1;
  static constexpr std::int32_t kEffectType = 2;

  // The effect with that id, once or looping as its row says, flat, at the effect volume; at the
  // effect pitch when isCanPitch, else at pitch 1. Null for an unknown id or a music row.
  AudioSourceHandle PlayerEAXAudio(int audioId, bool isCanPitch);
  // The music with that id on the one music channel, replacing what it played, fading in. Null
  // for an unknown id or an effect row.
  AudioSourceHandle PlayerBgAudio(int audioId);
  // The common path of both. slot: the node a positional sound follows, or null for a flat one.
  AudioSourceHandle PlayAudio(const Data::AudioData* audioData, bool isLoop, float volume,
                              GroupID groupId, const AudioNode* slot, AudioState option,
                              bool isCanPitch);
  // Moves a channel to a state: Play, Pause, UnPause (resume) or Stop (music fades out first).
  // A stopped channel, or one whose sound has ended, does not change.
  void DoAudioState(const AudioSourceHandle& asdata, AudioState option);
  // The fade of the music channel, a routine of this behaviour (see the .cpp for its steps).
  engine::Task<void> AudioCrossFade(AudioSourceHandle asdata, AudioState option,
                                    AudioCrossType crossType);

  void SetAudioMusicVolume(float volume);
  // Also the volume of the UI toolkit's one-shot sounds (button clicks).
  void SetAudioEffectVolume(float volume);
  void SetEXAPitch(float pitch);
  void SetGroupState(GroupID groupId, AudioState astate);
  void PauseBGAudio() { SetGroupState(GroupID::BG, AudioState::Pause); }
  void ResumeBGAudio() { SetGroupState(GroupID::BG, AudioState::UnPause); }
  // Every channel of the group stops at once (no fade), state Stop, volume 0; for the music, a
  // fade still running is cancelled.
  void StopBgAndBattle(GroupID groupId);
  // Destroys both pools.
  void ClearAllAudio();

  // The channel for a new sound of the group, with its volume and loop flag set; null once the
  // manager's node has gone. Throws std::invalid_argument for a group that does not exist.
  AudioSourceHandle AudioSource(bool isLoop, float volume, GroupID groupId, bool is3D,
                                const std::string& audioname);
  // Gives the channel its clip and applies option.
  void AudioOption(const AudioSourceHandle& asdata, std::shared_ptr<audio::Clip> clip,
                   AudioState option, const std::string& respath);

  // --- mute and minimise ---------------------------------------------------------------------
  // Mutes (music and effect volume 0, clicks too) or restores the volumes from before, and
  // remembers the choice in the settings file.
  void SetMuted(bool muted);
  // Flips mute (the M key); returns whether sound is now muted.
  bool ToggleMute();
  bool IsMuted() const { return muted_; }
  // The one listener told of every change of mute (the on-screen mark), or none for null.
  void SetMuteListener(std::function<void(bool)> listener) { muteListener_ = std::move(listener); }
  // At start-up: mutes when the settings file says so, or when forceMute (the --mute option,
  // which is remembered like the M key).
  void LoadMuteSetting(bool forceMute);
  // The window was minimised (music pauses) or restored (music resumes). Repeats are ignored.
  void OnMinimised(bool minimised);

  // --- state, for the tests and the tools ------------------------------------------------------
  const AudioNode& GameRoot() const { return gameRoot; }
  // The pool of a group, or null before its first sound and after ClearAllAudio.
  AudioPool* Pool(GroupID groupId) const;
  int EAXMaxPoolCount() const { return eaxMaxPoolCount_; }
  float GlobalAudioVolume() const { return m_globalAudioVolume; }
  float GlobalMusicVolume() const { return m_globalMusicVolume; }
  float EAXPitch() const { return eaxPitch_; }
  const std::map<GroupID, std::string>& GroupIdMap() const { return groupIdMap_; }
  const AudioAssetBundle::Registry& AudioAssetBundles() const { return audioAssetBundles_; }

 protected:
  void Awake() override;
  void OnDestroyStep() override;

 private:
  // The loudest a music channel may be now; a fade never goes above it (so muting during a fade
  // stays muted).
  float MusicCeiling(const AudioSourceData& asdata) const;
  // The Audio table row, or null (also when the tables cannot be loaded).
  const Data::AudioData* FindRow(int audioId);
  void StartFade(const AudioSourceHandle& asdata, AudioState option, AudioCrossType crossType);
  // AudioSource with the key of audioname (audio::Source::NameKey) worked out once by the caller.
  AudioSourceHandle Channel(bool isLoop, float volume, GroupID groupId, bool is3D,
                            const std::string& audioname, std::size_t key);

  AudioNode gameRoot;
  int eaxMaxPoolCount_ = kEAXMaxPoolCount;
  float m_globalAudioVolume = 1;
  float m_globalMusicVolume = 1;
  float eaxPitch_ = 1;
  // By GroupID; there is no group 0.
  std::array<std::unique_ptr<AudioPool>, static_cast<std::size_t>(GroupID::EAX) + 1> pools_;
  std::map<GroupID, std::string> groupIdMap_;
  AudioAssetBundle::Registry audioAssetBundles_;

  bool muted_ = false;
  std::function<void(bool)> muteListener_;
  float unmutedMusicVolume_ = 1;
  float unmutedAudioVolume_ = 1;
  bool minimised_ = false;
  bool tableFailureLogged_ = false;
};

}  // namespace Mgr
