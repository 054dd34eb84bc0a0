// Channel growth, the reuse rule and clearing of an audio pool (see AudioPool.h).
#include "Mgr/AudioPool.h"

#include <span>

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
    ++positional_;
  } else {
    channel->slot = mRoot;
    channel->audiosource->SetSpatialBlend(0);
  }
  channel->is3d = is3d;
  // A new source holds no clip: the lanes stay current with the channel among those without.
  if (LanesCurrent()) {
    unclipped_.push_back(static_cast<std::uint32_t>(pool_.size()));
    ++lanesFor_;
  }
  pool_.push_back(std::move(channel));
}

AudioSourceHandle AudioPool::GetAudioSource(bool is3d, const std::string& audioname) {
  return GetAudioSource(is3d, audioname, audio::Source::NameKey(audioname));
}

AudioSourceHandle AudioPool::GetAudioSource(bool is3d, const std::string& audioname,
                                            std::size_t key) {
  // Every flat channel's node is the pool's own, so one look tells whether any has gone.
  const bool lanes = positional_ == 0 && static_cast<int>(pool_.size()) < reuseAnyFrom_ &&
                     mRoot.Alive() && (LanesCurrent() || BuildLanes());
  if (!lanes) return WalkAll(is3d, audioname, key);
  // Nothing but flat channels, none to drop or move: a positional request finds none.
  return is3d ? nullptr : FromLanes(audioname, key);
}

AudioSourceHandle AudioPool::WalkAll(bool is3d, const std::string& audioname, std::size_t key) {
  for (std::size_t i = pool_.size(); i-- > 0;) {
    const AudioSourceHandle& channel = pool_[i];
    if (!channel->slot.Alive() || !channel->audiosource) {
      if (channel->is3d) --positional_;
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

AudioSourceHandle AudioPool::FromLanes(const std::string& audioname, std::size_t key) {
  std::span<const std::uint32_t> held;
  for (const Lane& lane : lanes_)
    if (lane.key == key && lane.name == audioname) {
      held = lane.channels;
      break;
    }
  // Both lists ascend; merged from their ends they give the channels newest first.
  std::size_t h = held.size(), u = unclipped_.size();
  while (h > 0 || u > 0) {
    std::uint32_t i;
    if (u == 0 || (h > 0 && held[h - 1] > unclipped_[u - 1]))
      i = held[--h];
    else
      i = unclipped_[--u];
    const AudioSourceHandle& channel = pool_[i];
    // Only the pool takes sources away; should one have gone all the same, the walk drops it.
    if (!channel->audiosource) return WalkAll(false, audioname, key);
    if (channel->curstate == AudioState::Pause || channel->audiosource->IsPlaying()) continue;
    return channel;
  }
  return nullptr;
}

bool AudioPool::LanesCurrent() const {
  return lanesFor_ == pool_.size() && lanesAt_ == audio::Source::ClipChanges();
}

bool AudioPool::BuildLanes() {
  lanesFor_ = SIZE_MAX;
  for (Lane& lane : lanes_) lane.channels.clear();
  unclipped_.clear();
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    const audio::Source* source = pool_[i]->audiosource.get();
    if (!source) return false;
    const std::uint32_t at = static_cast<std::uint32_t>(i);
    const std::shared_ptr<audio::Clip>& clip = source->Clip();
    if (!clip) {
      unclipped_.push_back(at);
      continue;
    }
    const std::size_t key = source->ClipKey();
    Lane* lane = nullptr;
    for (Lane& l : lanes_)
      if (l.key == key && l.name == clip->Name()) {
        lane = &l;
        break;
      }
    if (!lane) lane = &lanes_.emplace_back(Lane{key, clip->Name(), {}});
    lane->channels.push_back(at);
  }
  lanesFor_ = pool_.size();
  lanesAt_ = audio::Source::ClipChanges();
  return true;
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
  positional_ = 0;
  lanesFor_ = SIZE_MAX;
  mRoot.Destroy();
}

}  // namespace Mgr
