// Clip loading and the decoding of samples on demand (see Clip.h).
#include "audio/Clip.h"

#include "engine/Resources.h"
#include "engine/SharedAssets.h"

namespace audio {

std::shared_ptr<Clip> Clip::Load(const std::filesystem::path& file, std::string& error) {
  std::optional<ClipInfo> info = ReadClipInfo(file, error);
  if (!info) return nullptr;
  // The samples are decoded when the clip is first played: loading the click at start-up must not
  // wait for the sound device to open.
  return std::make_shared<Clip>(file.stem().string(), file, *info);
}

const std::shared_ptr<SampleData>& Clip::Samples(Output& output, std::string& error) {
  if (samples_ && samplesFor_ == &output) return samples_;
  std::shared_ptr<SampleData> decoded = output.Decode(*this, error);
  if (!decoded) {
    error = file_.string() + ": " + error;
    static const std::shared_ptr<SampleData> kNone;
    return kNone;
  }
  ++decodes_;
  samples_ = std::move(decoded);
  samplesFor_ = &output;
  return samples_;
}

void RegisterClipLoader(engine::Resources& resources) {
  if (resources.HasLoader(typeid(Clip))) return;
  // The loader belongs to resources, so the reference lives as long as it.
  resources.RegisterLoader<Clip>(
      {".ogg", ".wav"},
      [&resources](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Clip> {
        // Each session gets a clip of its own (its samples are made for that session's output);
        // only the header read from the file is shared.
        engine::SharedAssets* shared = resources.Shared();
        const std::string key = file.string();
        if (shared)
          if (auto info = shared->Find<const ClipInfo>(key, {}))
            return std::make_shared<Clip>(file.stem().string(), file, *info);
        std::shared_ptr<Clip> clip = Clip::Load(file, error);
        if (clip && shared) shared->Keep(key, {}, std::make_shared<const ClipInfo>(clip->Info()));
        return clip;
      });
}

}  // namespace audio
