// The channels of one audio group under a scene node of their own ("BG" or "EAX", under the
// audio manager's node). The effect pool grows on demand and reuses idle channels by a fixed
// rule (GetAudioSource); the music pool uses one channel. Main thread only.
#pragma once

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
  // hold no clip or that same clip. Channels whose node has gone are dropped on the way.
  AudioSourceHandle GetAudioSource(bool is3d, const std::string& audioname);
  // volume x each channel's defaultvolume, on every channel that holds a clip.
  void SetVolume(float volume);
  // Destroys every channel's source and the pool node; the list is left empty.
  void ClearAllAudio();

  const AudioNode& Root() const { return mRoot; }
  std::vector<AudioSourceHandle>& Pool() { return pool_; }
  const std::vector<AudioSourceHandle>& Pool() const { return pool_; }

  static constexpr const char* kPositionalNodeName = "3dSound";

 private:
  AudioNode mRoot;
  std::vector<AudioSourceHandle> pool_;
  int reuseAnyFrom_;
};

}  // namespace Mgr
