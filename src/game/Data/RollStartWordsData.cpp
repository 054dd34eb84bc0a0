// The field table of RollStartWordsData (see RollStartWordsData.h and RecordFields.h).
#include "Data/RollStartWordsData.h"

namespace Data {
namespace {

constexpr RecordField<RollStartWordsData> kRows[] = {
    Field<&RollStartWordsData::Id>("Id"),
    Field<&RollStartWordsData::Desc>("Desc"),
};

}  // namespace

const RecordFields<RollStartWordsData> RollStartWordsData::kFields = kRows;

}  // namespace Data
