// The field table of RollCellContent (see RollCellContent.h and RecordFields.h).
#include "Data/RollCellContent.h"

namespace Data {
namespace {

constexpr RecordField<RollCellContent> kRows[] = {
    Field<&RollCellContent::RollCellId>("RollCellId"),
    Field<&RollCellContent::Weight>("Weight"),
    Field<&RollCellContent::Parameter1>("Parameter1"),
    Field<&RollCellContent::Parameter2>("Parameter2"),
};

}  // namespace

const RecordFields<RollCellContent> RollCellContent::kFields = kRows;

}  // namespace Data
