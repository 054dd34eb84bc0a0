// The field table of RollCellData (see RollCellData.h and RecordFields.h).
#include "Data/RollCellData.h"

namespace Data {
namespace {

constexpr RecordField<RollCellData> kRows[] = {
    Field<&RollCellData::Id>("Id"),     Field<&RollCellData::CellType>("CellType"),
    Field<&RollCellData::Name>("Name"), Field<&RollCellData::Desc>("Desc"),
    Field<&RollCellData::Icon>("Icon"),
};

}  // namespace

const RecordFields<RollCellData> RollCellData::kFields = kRows;

}  // namespace Data
