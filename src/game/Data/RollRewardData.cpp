// The field table of RollRewardData (see RollRewardData.h and RecordFields.h).
#include "Data/RollRewardData.h"

namespace Data {
namespace {

constexpr RecordField<RollRewardData> kRows[] = {
    Field<&RollRewardData::Id>("Id"),
    Field<&RollRewardData::RewardItemId>("RewardItemId"),
    Field<&RollRewardData::Count>("Count"),
};

}  // namespace

const RecordFields<RollRewardData> RollRewardData::kFields = kRows;

}  // namespace Data
