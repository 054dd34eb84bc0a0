// The field table of RollMapData (see RollMapData.h and RecordFields.h).
#include "Data/RollMapData.h"

namespace Data {
namespace {

constexpr RecordField<RollMapData> kRows[] = {
    Field<&RollMapData::Id>("Id"),
    Field<&RollMapData::Cells>("Cells"),
    Field<&RollMapData::FaceList>("FaceList"),
};

}  // namespace

const RecordFields<RollMapData> RollMapData::kFields = kRows;

}  // namespace Data
