// The field table of IconData (see IconData.h and RecordFields.h).
#include "Data/IconData.h"

namespace Data {
namespace {

constexpr RecordField<IconData> kRows[] = {
    Field<&IconData::Id>("Id"),
    Field<&IconData::ResName>("ResName"),
    Field<&IconData::PackageName>("PackageName"),
};

}  // namespace

const RecordFields<IconData> IconData::kFields = kRows;

}  // namespace Data
