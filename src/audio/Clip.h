// A sound clip: a WAV or Ogg Vorbis file under the resource root, with its name (the file name
// without extension, "GoAhead" for Sound/GoAhead.ogg) and its length, and the samples an output
// plays it from. Release() drops the samples; the next play decodes them again, so a released
// clip still plays. An output that plays from samples keeps those it started with alive.
//
// Clips are loaded through engine::Resources as resource type audio::Clip (".ogg", ".wav"), once
// RegisterClipLoader has been called for the resource root. A file that is missing or has a
// broken header loads as null with the reason in Resources::LastError(). When the root shares a
// store across sessions (Resources::ShareWith), a file's header is read once for all of them;
// every session still gets clips of its own. The samples are decoded at the first play (so
// loading never waits for the sound device); a clip whose data cannot be decoded then plays
// silently with a warning. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "audio/ClipInfo.h"
#include "audio/Output.h"

namespace engine {
class Resources;
}

namespace audio {

class Clip {
 public:
  Clip(std::string name, std::filesystem::path file, ClipInfo info)
      : name_(std::move(name)), file_(std::move(file)), info_(info) {}

  // Reads the header; null and error when it is missing or broken.
  static std::shared_ptr<Clip> Load(const std::filesystem::path& file, std::string& error);

  const std::string& Name() const { return name_; }
  const std::filesystem::path& File() const { return file_; }
  const ClipInfo& Info() const { return info_; }
  double Length() const { return info_.LengthSeconds(); }

  // The samples for output, decoded now when they were released or made for another output;
  // null with error when decoding fails. The reference holds until the clip is released or
  // decoded again.
  const std::shared_ptr<SampleData>& Samples(Output& output, std::string& error);
  bool HasSamples() const { return samples_ != nullptr; }
  void Release() {
    samples_.reset();
    samplesFor_ = nullptr;
  }
  // How many times the samples were decoded (a released clip decodes again when played).
  int DecodeCount() const { return decodes_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  ClipInfo info_;
  std::shared_ptr<SampleData> samples_;
  const Output* samplesFor_ = nullptr;
  int decodes_ = 0;
};

// Lets resources load audio::Clip from ".ogg" and ".wav" files; calling it again changes nothing.
void RegisterClipLoader(engine::Resources& resources);

}  // namespace audio
