// Building the nine design tables in their fixed order (see Tables.h).
#include "Data/Tables.h"

namespace Data {
namespace {

// Loads and builds one table; an error from the loader or the table is tagged with the file.
template <class Table>
Table Build(const Tables::Loader& loader) {
  try {
    return Table(loader(Table::kFileName));
  } catch (TableDataError& error) {
    error.SetFileIfUnset(Table::kFileName);
    throw;
  }
}

}  // namespace

Tables::Tables(const Loader& loader)
    : RollMap(Build<Data::RollMap>(loader)),
      RollCell(Build<Data::RollCell>(loader)),
      RollItem(Build<Data::RollItem>(loader)),
      RollReward(Build<Data::RollReward>(loader)),
      RollRomdomReward(Build<Data::RollRomdomReward>(loader)),
      RollTurn(Build<Data::RollTurn>(loader)),
      Audio(Build<Data::Audio>(loader)),
      Icon(Build<Data::Icon>(loader)),
      RollStartWords(Build<Data::RollStartWords>(loader)) {
  ResolveRef();
}

void Tables::ResolveRef() const {
  RollMap.ResolveRef(*this);
  RollCell.ResolveRef(*this);
  RollItem.ResolveRef(*this);
  RollReward.ResolveRef(*this);
  RollRomdomReward.ResolveRef(*this);
  RollTurn.ResolveRef(*this);
  Audio.ResolveRef(*this);
  Icon.ResolveRef(*this);
  RollStartWords.ResolveRef(*this);
}

}  // namespace Data
