// Clip loading for the audio manager (see AudioAssetBundle.h).
#include "Mgr/AudioAssetBundle.h"

#include "Mgr/ResMgr.h"
#include "engine/Log.h"

namespace Mgr {

void AudioAssetBundle::AddAction(const std::string& path, const std::string& audioName,
                                 Handler cb) {
  if (clip) {
    cb(clip);
    return;
  }
  // Loads finish inside the call that starts them, so an entry still marked in load here is one
  // whose load failed: its handler would wait for ever.
  if (inLoad) return;
  this->audioName = audioName;
  cbs.push_back(std::move(cb));
  inLoad = true;
  const std::string resource = kSoundFolder + path;
  engine::Resources* resources = engine::Resources::CurrentOrNull();
  if (resources) audio::RegisterClipLoader(*resources);
  std::shared_ptr<audio::Clip> loaded = ResMgr::Instance().Get<audio::Clip>(resource);
  if (loaded) {
    SetAudioClip(std::move(loaded));
    return;
  }
  cbs.clear();
  engine::Log::Warning("sound \"" + audioName + "\" plays silently: " +
                       (resources ? resources->LastError() : "there is no resource root") +
                       " (resource " + resource + ")");
}

void AudioAssetBundle::SetAudioClip(std::shared_ptr<audio::Clip> audioClip) {
  clip = std::move(audioClip);
  std::vector<Handler> waiting;
  waiting.swap(cbs);
  for (const Handler& handler : waiting) handler(clip);
  // Last: the registry may hold the only reference to this entry.
  owner_.erase(audioName);
}

}  // namespace Mgr
