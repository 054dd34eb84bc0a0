// The field table of RollItemData (see RollItemData.h and RecordFields.h).
#include "Data/RollItemData.h"

namespace Data {
namespace {

constexpr RecordField<RollItemData> kRows[] = {
    Field<&RollItemData::Id>("Id"),
    Field<&RollItemData::Name>("Name"),
    Field<&RollItemData::Desc>("Desc"),
    Field<&RollItemData::Icon>("Icon"),
};

}  // namespace

const RecordFields<RollItemData> RollItemData::kFields = kRows;

}  // namespace Data
