// One clip load and the handlers waiting for it, filed by sound name in the audio manager.
// AddAction hands the clip to its handler at once when the entry has it; otherwise it loads
// "Sound/" + path through the resource cache (synchronously) and completes the entry, which
// runs every waiting handler in order and takes the entry out of the manager's registry.
//
// A clip that cannot be loaded: no handler runs, one warning names the resource and the reason,
// and the entry stays filed as loaded-and-failed, so later plays of that sound stay silent
// without loading or logging again. Their handlers are dropped rather than kept forever. Main
// thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Clip.h"

namespace Mgr {

class AudioAssetBundle {
 public:
  using Handler = std::function<void(const std::shared_ptr<audio::Clip>&)>;
  using Registry = std::map<std::string, std::shared_ptr<AudioAssetBundle>>;

  static constexpr const char* kSoundFolder = "Sound/";

  explicit AudioAssetBundle(Registry& owner) : owner_(owner) {}

  void AddAction(const std::string& path, const std::string& audioName, Handler cb);
  void SetAudioClip(std::shared_ptr<audio::Clip> audioClip);

  const std::shared_ptr<audio::Clip>& Clip() const { return clip; }
  bool InLoad() const { return inLoad; }
  std::size_t Waiting() const { return cbs.size(); }

 private:
  std::shared_ptr<audio::Clip> clip;
  std::string audioName;
  std::vector<Handler> cbs;
  bool inLoad = false;
  Registry& owner_;
};

}  // namespace Mgr
