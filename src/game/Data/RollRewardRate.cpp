// The field table of RollRewardRate (see RollRewardRate.h and RecordFields.h).
#include "Data/RollRewardRate.h"

namespace Data {
namespace {

constexpr RecordField<RollRewardRate> kRows[] = {
    Field<&RollRewardRate::RollRewardId>("RollRewardId"),
    Field<&RollRewardRate::Rate>("Rate"),
};

}  // namespace

const RecordFields<RollRewardRate> RollRewardRate::kFields = kRows;

}  // namespace Data
