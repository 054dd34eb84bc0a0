// The field table of AudioData (see AudioData.h and RecordFields.h).
#include "Data/AudioData.h"

namespace Data {
namespace {

constexpr RecordField<AudioData> kRows[] = {
    Field<&AudioData::Id>("Id"),
    Field<&AudioData::Name>("Name"),
    Field<&AudioData::AudioType>("AudioType"),
    Field<&AudioData::IsLoop>("IsLoop"),
};

}  // namespace

const RecordFields<AudioData> AudioData::kFields = kRows;

}  // namespace Data
