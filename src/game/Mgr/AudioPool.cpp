// Channel growth, the reuse rule and clearing of an audio pool (see AudioPool.h).
#include "Mgr/AudioPool.h"

namespace Mgr {

AudioPool::AudioPool(std::string poolname, const AudioNode& parent, int reuseAnyFrom)
    : mRoot(AudioNode::Create(std::move(poolname), parent)), reuseAnyFrom_(reuseAnyFrom) {}

void AudioPool::AddAudioSource(bool is3d) {
  auto channel = std::make_shared<AudioSourceData>();
  channel->isCanPitch = true;
  channel->defaultvolume = 1;
  channel->audiosource = std::make_unique<audio::Source>();
  if (is3d) {
    channel->slot = AudioNode::Create(kPositionalNodeName, mRoot);
    channel->audiosource->SetRolloffMode(audio::Rolloff::Linear);
    channel->audiosource->SetSpatialBlend(1);
  } else {
    channel->slot = mRoot;
    channel->audiosource->SetSpatialBlend(0);
  }
  channel->is3d = is3d;
  pool_.push_back(std::move(channel));
}

AudioSourceHandle AudioPool::GetAudioSource(bool is3d, const std::string& audioname) {
  const std::size_t key = audio::Source::NameKey(audioname);
  for (std::size_t i = pool_.size(); i-- > 0;) {
    const AudioSourceHandle& channel = pool_[i];
    if (!channel->slot.Alive() || !channel->audiosource) {
      channel->audiosource.reset();
      pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    audio::Source& source = *channel->audiosource;
    if (channel->curstate == AudioState::Pause) continue;
    // The clip first: most channels hold another sound, and asking the output costs more.
    bool qualifies = static_cast<int>(pool_.size()) >= reuseAnyFrom_ || !source.Clip() ||
                     source.HoldsClipNamed(audioname, key);
    if (!qualifies || source.IsPlaying()) continue;
    if (channel->is3d) channel->slot.SetParent(mRoot);
    if (channel->is3d == is3d) return channel;
  }
  return nullptr;
}

void AudioPool::SetVolume(float volume) {
  for (const AudioSourceHandle& channel : pool_)
    if (channel->audiosource && channel->audiosource->Clip())
      channel->audiosource->SetVolume(channel->defaultvolume * volume);
}

void AudioPool::ClearAllAudio() {
  for (const AudioSourceHandle& channel : pool_) {
    channel->audiosource.reset();
    if (channel->is3d) channel->slot.Destroy();
  }
  pool_.clear();
  mRoot.Destroy();
}

}  // namespace Mgr
