// Playing, state changes, fades and group operations of the audio manager (see AudioMgr.h).
#include "Mgr/AudioMgr.h"

#include <algorithm>
#include <stdexcept>

#include "Mgr/AudioSettings.h"
#include "Mgr/DataMgr.h"
#include "audio/OneShot.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Trace.h"

namespace Mgr {

// Plays sounds by design-table id on pooled channels, one pool per group. A play call looks up the
// row, takes a channel, gives it the clip (already held or loaded through an AudioAssetBundle) and
// passes the wanted state to DoAudioState, which starts, pauses or stops the source. Music changes
// go through AudioCrossFade, a coroutine that shares the channel's state and volume with the other
// methods, so running fades are stopped before a new one begins. Awake must run before the first
// play, because channels need gameRoot and the group names set here.
void AudioMgr::Awake() {
  groupIdMap_.clear();
  groupIdMap_[GroupID::BG] = "BG";
  groupIdMap_[GroupID::EAX] = "EAX";
  gameRoot = AudioNode::Of(Object());
  if (engine::Resources* resources = engine::Resources::CurrentOrNull())
    audio::RegisterClipLoader(*resources);
}

// The pools go before the base class takes its own teardown step.
void AudioMgr::OnDestroyStep() {
  ClearAllAudio();
  SingletonMono::OnDestroyStep();
}

// Turns a failed table load into a null row, which the play methods treat as nothing to play. The
// flag limits the log to one entry, however many sounds are asked for.
const Data::AudioData* AudioMgr::FindRow(int audioId) {
  try {
    return DataMgr::Instance().CfgTables().Audio.GetOrDefault(audioId);
  } catch (const std::exception& error) {
    if (!tableFailureLogged_)
      engine::Log::Error(std::string("sounds play silently: the design tables cannot be loaded: ") +
                         error.what());
    tableFailureLogged_ = true;
    return nullptr;
  }
}

AudioSourceHandle AudioMgr::PlayerEAXAudio(int audioId, bool isCanPitch) {
  // Emitted before the lookup, so a request is traced even if it plays nothing.
  if (engine::trace::On()) engine::trace::Emit("sound", {{"id", audioId}});
  const Data::AudioData* row = FindRow(audioId);
  // An id of the other type is refused, so music cannot end up in the effect pool.
  if (!row || row->AudioType != kEffectType) return nullptr;
  return PlayAudio(row, row->IsLoop, 1, GroupID::EAX, nullptr, AudioState::Play, isCanPitch);
}

AudioSourceHandle AudioMgr::PlayerBgAudio(int audioId) {
  const Data::AudioData* row = FindRow(audioId);
  if (!row || row->AudioType != kMusicType) return nullptr;
  return PlayAudio(row, row->IsLoop, 1, GroupID::BG, nullptr, AudioState::Play, false);
}

AudioSourceHandle AudioMgr::PlayAudio(const Data::AudioData* audioData, bool isLoop, float volume,
                                      GroupID groupId, const AudioNode* slot, AudioState option,
                                      bool isCanPitch) {
  if (!audioData) return nullptr;
  const std::string& name = audioData->Name;
  const std::size_t key = audio::Source::NameKey(name);
  const bool is3D = slot != nullptr;
  AudioSourceHandle channel = Channel(isLoop, volume, groupId, is3D, name, key);
  if (!channel) return nullptr;
  audio::Source& source = *channel->audiosource;
  source.SetPlayOnAwake(false);
  channel->groupId = groupId;
  // A channel stays in the pool of its group, whose name never changes.
  if (channel->groupname.empty()) channel->groupname = groupIdMap_[groupId];
  // Without this reset DoAudioState would ignore a reused channel that was stopped, or one marked
  // Play whose sound has ended.
  channel->curstate = AudioState::NoInit;
  channel->isLoop = isLoop;
  channel->isCanPitch = isCanPitch;
  if (is3D) channel->slot.SetParent(*slot);

  // The channel already holds this sound, so it starts again without a load.
  if (source.HoldsClipNamed(name, key)) {
    DoAudioState(channel, option);
    return channel;
  }
  // Emptied before the load: if that fails, no handler runs and the channel stays without a clip
  // instead of keeping the previous sound.
  if (source.Clip()) {
    source.Clip()->Release();
    source.SetClip(nullptr);
  }
  std::shared_ptr<AudioAssetBundle>& filed = audioAssetBundles_[name];
  if (!filed) filed = std::make_shared<AudioAssetBundle>(audioAssetBundles_);
  // Held here: completing the load takes the entry out of the registry.
  std::shared_ptr<AudioAssetBundle> bundle = filed;
  // The handler runs inside this call or not at all, so the channel returned below may be silent
  // if the load failed.
  bundle->AddAction(name, name, [this, channel, option, name](const auto& clip) {
    if (clip) AudioOption(channel, clip, option, name);
  });
  return channel;
}

void AudioMgr::AudioOption(const AudioSourceHandle& asdata, std::shared_ptr<audio::Clip> clip,
                           AudioState option, const std::string& respath) {
  if (!asdata || !asdata->audiosource) return;
  asdata->respath = respath;
  // The clip goes in first because DoAudioState may start the source at once.
  asdata->audiosource->SetClip(std::move(clip));
  DoAudioState(asdata, option);
}

// Moves a channel to a new state. A stopped channel ignores further requests until PlayAudio
// resets it, and so does one whose sound has ended.
void AudioMgr::DoAudioState(const AudioSourceHandle& asdata, AudioState option) {
  if (!asdata || asdata->curstate == AudioState::Stop) return;
  audio::Source* source = asdata->audiosource.get();
  if (!source) return;
  // Ended, not merely paused: a paused channel can still be resumed.
  if (asdata->curstate == AudioState::Play && !source->IsPlaying() && !source->IsPaused()) return;
  asdata->curstate = option;
  const bool music = asdata->groupId == GroupID::BG;
  switch (option) {
    case AudioState::Play:
      if (music) {
        source->SetPitch(1);
        // An old fade would go on writing volumes into the new one. The volume is restored next,
        // since the fade takes the source's volume at its start as its target.
        StopAllRoutines();
        SetAudioMusicVolume(m_globalMusicVolume);
        source->Play();
        StartFade(asdata, AudioState::Play, AudioCrossType::FadeIn);
      } else {
        source->PlayAt(1);
        // Only channels played with isCanPitch follow the shared pitch; SetEXAPitch changes it
        // later on the same ones.
        if (asdata->isCanPitch) source->SetPitch(eaxPitch_);
      }
      break;
    case AudioState::Pause:
      source->Pause();
      break;
    case AudioState::UnPause:
      source->Resume();
      // UnPause is a step, not a lasting state: the channel counts as playing again, so the test
      // for an ended sound applies to it.
      asdata->curstate = AudioState::Play;
      break;
    case AudioState::Stop:
      if (music) {
        // A fade-in still running would finish after this and mark the channel playing again.
        StopAllRoutines();
        // The state is already Stop while the sound fades, so a second stop request returns early
        // and does not restart the fade.
        StartFade(asdata, AudioState::Stop, AudioCrossType::FadeOut);
      } else
        source->Stop();
      break;
    default:
      break;
  }
}

void AudioMgr::StartFade(const AudioSourceHandle& asdata, AudioState option,
                         AudioCrossType crossType) {
  // The handle is captured by value and keeps the channel data alive while the fade waits between
  // steps.
  StartRoutine(
      [this, asdata, option, crossType] { return AudioCrossFade(asdata, option, crossType); });
}

// The loudest a music channel may be now: a default volume of 0.5 at music volume 0.8 gives 0.4.
float AudioMgr::MusicCeiling(const AudioSourceData& asdata) const {
  return asdata.defaultvolume * m_globalMusicVolume;
}

// Fade-in: from silence up to the volume the channel had, in kFadeSteps rises, one every
// kFadeStepSeconds of real time; option Play (re)starts the sound first. Fade-out: down to
// silence the same way, then stop or pause as option says. Either way the channel ends in state
// option with its volume back where it started, ready for the next start. Counting steps rather
// than comparing summed volumes keeps a fade at exactly kFadeSteps steps. A music volume lowered
// during a fade-in (mute) ends the fade at that lower volume instead of raising it back.
engine::Task<void> AudioMgr::AudioCrossFade(AudioSourceHandle asdata, AudioState option,
                                            AudioCrossType crossType) {
  if (!asdata || !asdata->audiosource) co_return;
  const bool fadeIn = crossType == AudioCrossType::FadeIn;
  const float startvolume = asdata->audiosource->Volume();
  if (fadeIn) asdata->audiosource->SetVolume(0);
  if (option == AudioState::Play) {
    asdata->curstate = AudioState::FadeIn;
    asdata->audiosource->Play();
  }
  // A channel that starts silent skips the loop and its waits, and goes straight to the final
  // state.
  for (int step = 1; startvolume > 0 && step <= kFadeSteps; ++step) {
    // Checked again after each wait, since the source may have been released meanwhile.
    if (!asdata->audiosource) co_return;
    // Fading in, the first step gives startvolume / kFadeSteps and the last gives startvolume;
    // fading out, the last step gives 0.
    float volume = startvolume * static_cast<float>(fadeIn ? step : kFadeSteps - step) /
                   static_cast<float>(kFadeSteps);
    asdata->audiosource->SetVolume(volume);
    co_await engine::WaitRealSeconds(kFadeStepSeconds);
    // The ceiling is read afresh after the wait, so muting makes it 0 and ends the fade-in here.
    if (fadeIn && volume >= MusicCeiling(*asdata)) break;
  }
  if (!asdata->audiosource) co_return;
  // Stop or pause comes before the volume is put back below, or the faded sound would be heard
  // again for a moment.
  if (option == AudioState::Stop) asdata->audiosource->Stop();
  if (option == AudioState::Pause) asdata->audiosource->Pause();
  asdata->curstate = option;
  asdata->audiosource->SetVolume(std::min(startvolume, MusicCeiling(*asdata)));
}

// The value is kept even if no pool exists yet; Channel applies it when it hands out a channel.
void AudioMgr::SetAudioMusicVolume(float volume) {
  m_globalMusicVolume = volume;
  if (AudioPool* pool = Pool(GroupID::BG)) pool->SetVolume(volume);
}

void AudioMgr::SetAudioEffectVolume(float volume) {
  m_globalAudioVolume = volume;
  audio::SetOneShotVolume(volume);
  if (AudioPool* pool = Pool(GroupID::EAX)) pool->SetVolume(volume);
}

// Stored for later plays and applied at once to pitchable channels.
void AudioMgr::SetEXAPitch(float pitch) {
  eaxPitch_ = pitch;
  if (AudioPool* pool = Pool(GroupID::EAX))
    for (const AudioSourceHandle& channel : pool->Pool())
      if (channel->isCanPitch && channel->audiosource) channel->audiosource->SetPitch(pitch);
}

void AudioMgr::SetGroupState(GroupID groupId, AudioState astate) {
  AudioPool* pool = Pool(groupId);
  if (!pool) return;
  // A copy: a state change may start a fade, which must not see the list change under it.
  std::vector<AudioSourceHandle> channels = pool->Pool();
  for (const AudioSourceHandle& channel : channels) DoAudioState(channel, astate);
}

// Stops at once, without the fade DoAudioState would use for music. The volume left at 0 is set
// again by Channel on the next play.
void AudioMgr::StopBgAndBattle(GroupID groupId) {
  AudioPool* pool = Pool(groupId);
  if (!pool) return;
  // The fades are the music's: one still running would mark the stopped channel playing again.
  if (groupId == GroupID::BG) StopAllRoutines();
  for (const AudioSourceHandle& channel : pool->Pool()) {
    if (!channel->audiosource) continue;
    channel->audiosource->Stop();
    channel->curstate = AudioState::Stop;
    channel->audiosource->SetVolume(0);
  }
}

void AudioMgr::ClearAllAudio() {
  for (GroupID group : {GroupID::BG, GroupID::EAX}) {
    std::unique_ptr<AudioPool>& pool = pools_[static_cast<std::size_t>(group)];
    if (pool) pool->ClearAllAudio();
    // Dropping the pool lets Channel build a new one on the next play.
    pool.reset();
  }
}

AudioSourceHandle AudioMgr::AudioSource(bool isLoop, float volume, GroupID groupId, bool is3D,
                                        const std::string& audioname) {
  return Channel(isLoop, volume, groupId, is3D, audioname, audio::Source::NameKey(audioname));
}

// Music has a single channel, so a new track takes over the old one's. Effects reuse a channel the
// pool offers, or get a new one.
AudioSourceHandle AudioMgr::Channel(bool isLoop, float volume, GroupID groupId, bool is3D,
                                    const std::string& audioname, std::size_t key) {
  // Tested before the group is used as an index into pools_.
  if (groupId != GroupID::BG && groupId != GroupID::EAX)
    throw std::invalid_argument("AudioMgr::AudioSource: no audio group " +
                                std::to_string(static_cast<int>(groupId)));
  if (!Alive() || !gameRoot.Alive()) return nullptr;
  std::unique_ptr<AudioPool>& pool = pools_[static_cast<std::size_t>(groupId)];
  if (!pool) pool = std::make_unique<AudioPool>(groupIdMap_[groupId], gameRoot, eaxMaxPoolCount_);

  AudioSourceHandle channel;
  float groupVolume = 1;
  if (groupId == GroupID::EAX) {
    channel = pool->GetAudioSource(is3D, audioname, key);
    if (!channel) {
      pool->AddAudioSource(is3D);
      channel = pool->Pool().back();
      channel->audiosource->SetLoop(false);
    }
    groupVolume = m_globalAudioVolume;
  } else {
    if (pool->Pool().empty()) pool->AddAudioSource(false);
    channel = pool->Pool().front();
    groupVolume = m_globalMusicVolume;
  }
  // A group volume of 0.5 and a sound volume of 1 give 0.5.
  channel->audiosource->SetVolume(groupVolume * volume);
  channel->audiosource->SetLoop(isLoop);
  return channel;
}

AudioPool* AudioMgr::Pool(GroupID groupId) const {
  const auto at = static_cast<std::size_t>(groupId);
  // A negative group turns into a huge index and also gives null.
  return at < pools_.size() ? pools_[at].get() : nullptr;
}

void AudioMgr::SetMuted(bool muted) {
  // Volumes are remembered only on a real change. Muting twice would otherwise save 0 as the
  // volume to return to; as it is, 0.7 goes to 0 and back to 0.7.
  if (muted != muted_) {
    if (muted) {
      unmutedMusicVolume_ = m_globalMusicVolume;
      unmutedAudioVolume_ = m_globalAudioVolume;
      SetAudioMusicVolume(0);
      SetAudioEffectVolume(0);
    } else {
      SetAudioMusicVolume(unmutedMusicVolume_);
      SetAudioEffectVolume(unmutedAudioVolume_);
    }
    muted_ = muted;
    if (muteListener_) muteListener_(muted);
  }
  // Saved even when nothing changed, but the listener hears only of changes.
  AudioSettings::SaveMuted(muted);
}

bool AudioMgr::ToggleMute() {
  SetMuted(!muted_);
  return muted_;
}

// Can mute but does not unmute: a stored "not muted" leaves the current state alone.
void AudioMgr::LoadMuteSetting(bool forceMute) {
  if (forceMute)
    SetMuted(true);
  else if (AudioSettings::LoadMuted())
    SetMuted(true);
}

void AudioMgr::OnMinimised(bool minimised) {
  // Repeated notices are dropped, so pause and resume take turns.
  if (minimised == minimised_) return;
  minimised_ = minimised;
  if (minimised)
    PauseBGAudio();
  else
    ResumeBGAudio();
}

}  // namespace Mgr
