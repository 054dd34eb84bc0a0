// The audio enumerations: the state of a pooled channel and the group a sound plays in.
#pragma once

#include <cstdint>

namespace Mgr {

enum class AudioState : std::int32_t {
  NoInit = 0,
  Play = 1,
  Pause = 2,
  UnPause = 3,
  Stop = 4,
  FadeIn = 5,
  FadeOut = 6,
};

// There is no group 0.
enum class GroupID : std::int32_t {
  BG = 1,   // background music
  EAX = 2,  // effect sounds
};

}  // namespace Mgr
