// The field table of RollTurnData (see RollTurnData.h and RecordFields.h).
#include "Data/RollTurnData.h"

namespace Data {
namespace {

constexpr RecordField<RollTurnData> kRows[] = {
    Field<&RollTurnData::Id>("Id"),
    Field<&RollTurnData::MapId>("MapId"),
    Field<&RollTurnData::TurnsRewardId>("TurnsRewardId"),
    Field<&RollTurnData::OneRewardId>("OneRewardId"),
};

}  // namespace

const RecordFields<RollTurnData> RollTurnData::kFields = kRows;

}  // namespace Data
