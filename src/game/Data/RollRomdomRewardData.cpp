// The field table of RollRomdomRewardData (see RollRomdomRewardData.h and RecordFields.h).
#include "Data/RollRomdomRewardData.h"

namespace Data {
namespace {

constexpr RecordField<RollRomdomRewardData> kRows[] = {
    Field<&RollRomdomRewardData::Id>("Id"),
    Field<&RollRomdomRewardData::Rewards>("Rewards"),
};

}  // namespace

const RecordFields<RollRomdomRewardData> RollRomdomRewardData::kFields = kRows;

}  // namespace Data
