// Clip loading and the decoding of samples on demand (see Clip.h).
#include "audio/Clip.h"

#include "engine/Resources.h"

namespace audio {

std::shared_ptr<Clip> Clip::Load(const std::filesystem::path& file, std::string& error) {
  std::optional<ClipInfo> info = ReadClipInfo(file, error);
  if (!info) return nullptr;
  // The samples are decoded when the clip is first played: loading the click at start-up must not
  // wait for the sound device to open.
  return std::make_shared<Clip>(file.stem().string(), file, *info);
}

std::shared_ptr<SampleData> Clip::Samples(Output& output, std::string& error) {
  if (samples_ && samplesFor_ == &output) return samples_;
  std::shared_ptr<SampleData> decoded = output.Decode(*this, error);
  if (!decoded) {
    error = file_.string() + ": " + error;
    return nullptr;
  }
  ++decodes_;
  samples_ = std::move(decoded);
  samplesFor_ = &output;
  return samples_;
}

void RegisterClipLoader(engine::Resources& resources) {
  if (resources.HasLoader(typeid(Clip))) return;
  resources.RegisterLoader<Clip>({".ogg", ".wav"},
                                 [](const std::filesystem::path& file, std::string& error) {
                                   return Clip::Load(file, error);
                                 });
}

}  // namespace audio
