// One channel of an audio pool with its bookkeeping. It is also the handle the audio manager
// hands to whoever started a sound: the handle stays bound to the channel, not to the sound, so
// after the channel has been taken for another sound, a state change through an old handle acts
// on the new sound. Once its pool is cleared the channel has no source and the handle does
// nothing visible.
#pragma once

#include <memory>
#include <string>

#include "Mgr/AudioEnums.h"
#include "Mgr/AudioNode.h"
#include "audio/Source.h"

namespace Mgr {

// What the pool's look-up for a channel reads comes first, together.
struct AudioSourceData {
  AudioNode slot;  // the pool node for a flat channel, its own "3dSound" node otherwise
  std::unique_ptr<audio::Source> audiosource;
  AudioState curstate = AudioState::NoInit;
  bool is3d = false;
  bool isLoop = false;
  bool isCanPitch = true;   // follows the global effect pitch
  float defaultvolume = 1;  // the channel's own factor; group volume changes multiply it
  GroupID groupId = GroupID::EAX;
  std::string respath;  // resource name of the clip applied last; empty for none
  std::string groupname;
};

using AudioSourceHandle = std::shared_ptr<AudioSourceData>;

}  // namespace Mgr
