// The channels of one audio group under a scene node of their own ("BG" or "EAX", under the
// audio manager's node). The effect pool grows on demand and reuses idle channels by a fixed
// rule (GetAudioSource); the music pool uses one channel. Main thread only.
//
// Finding a channel for a sound is the hot path of every effect: the pool keeps its channels
// sorted by the clip they hold (lanes), so that below the reuse-any threshold only the channels
// that may be taken are looked at. The lanes are rebuilt when the pool changed size or any source
// was given another clip since they were made (audio::Source::ClipChanges); a pool with a
// positional channel or a gone node, or at the threshold, walks every channel as the rule says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Mgr/AudioNode.h"
#include "Mgr/AudioSourceData.h"

namespace Mgr {

class AudioPool {
 public:
  // reuseAnyFrom: from this many channels on, any idle channel of the right kind is reused
  // whatever clip it holds (the manager's EAXMaxPoolCount).
  AudioPool(std::string poolname, const AudioNode& parent, int reuseAnyFrom);
  AudioPool(const AudioPool&) = delete;
  AudioPool& operator=(const AudioPool&) = delete;

  // Appends a new channel: flat on the pool node, or positional on a "3dSound" child node.
  void AddAudioSource(bool is3d);
  // An idle channel that may be reused for a sound named audioname, newest first, or null. A
  // channel is idle when it is neither playing nor paused. Below reuseAnyFrom channels it must
  // hold no clip or that same clip. Channels whose node has gone are dropped on the way, and a
  // positional channel walked past is moved back under the pool node.
  AudioSourceHandle GetAudioSource(bool is3d, const std::string& audioname);
  // The same, with audio::Source::NameKey(audioname) already at hand.
  AudioSourceHandle GetAudioSource(bool is3d, const std::string& audioname, std::size_t key);
  // volume x each channel's defaultvolume, on every channel that holds a clip.
  void SetVolume(float volume);
  // Destroys every channel's source and the pool node; the list is left empty.
  void ClearAllAudio();

  const AudioNode& Root() const { return mRoot; }
  const std::vector<AudioSourceHandle>& Pool() const { return pool_; }

  static constexpr const char* kPositionalNodeName = "3dSound";

 private:
  // The channels that hold one clip, by their place in the pool, oldest first.
  struct Lane {
    std::size_t key;  // audio::Source::NameKey(name)
    std::string name;
    std::vector<std::uint32_t> channels;
  };

  // The rule over every channel, newest first, with its drops and moves.
  AudioSourceHandle WalkAll(bool is3d, const std::string& audioname, std::size_t key);
  // The rule over the channels of the clip's lane and those without a clip; for a pool of flat
  // channels that all have their node and their source, below the threshold.
  AudioSourceHandle FromLanes(const std::string& audioname, std::size_t key);
  bool LanesCurrent() const;
  // False when a channel has lost its source (the walk drops it).
  bool BuildLanes();

  AudioNode mRoot;
  std::vector<AudioSourceHandle> pool_;
  int reuseAnyFrom_;
  std::size_t positional_ = 0;  // channels with is3d
  std::vector<Lane> lanes_;     // kept across rebuilds so that their storage is reused
  std::vector<std::uint32_t> unclipped_;
  std::size_t lanesFor_ = SIZE_MAX;  // pool size the lanes were built for
  std::uint64_t lanesAt_ = 0;        // audio::Source::ClipChanges() then
};

}  // namespace Mgr
