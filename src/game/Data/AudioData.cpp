// Reading, text form and reference pass of AudioData (see AudioData.h).
#include "Data/AudioData.h"

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"

namespace Data {

AudioData::AudioData(const nlohmann::json& json)
    : Id(JsonFields::ReadInt(json, "Id")),
      Name(JsonFields::ReadText(json, "Name")),
      AudioType(JsonFields::ReadInt(json, "AudioType")),
      IsLoop(JsonFields::ReadBool(json, "IsLoop")) {}

std::shared_ptr<const AudioData> AudioData::DeserializeAudioData(const nlohmann::json& json) {
  return std::make_shared<const AudioData>(json);
}

void AudioData::ResolveRef(const Tables&) const {}

std::string AudioData::ToString() const {
  return RecordText()
      .Add("Id", Id)
      .Add("Name", Name)
      .Add("AudioType", AudioType)
      .Add("IsLoop", IsLoop)
      .Finish();
}

}  // namespace Data
