// Fuzz target: the design-table loader and the design-rule check. The input is the text of a
// table file: it is parsed the way DataMgr parses one, then given to each of the nine tables (each
// must build or refuse with a TableDataError) and to the fault listing of `rollgame check`. When
// the input is an object whose members are table file names ({"rollmap": [...], ...}), the nine
// tables are built from those members (an empty array for the others) and, when they build, the
// design rules are checked, as `rollgame check` does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Data/TableCheck.h"
#include "Data/Tables.h"
#include "engine/JsonText.h"

namespace {

template <class Table>
void BuildOne(const nlohmann::json& json) {
  try {
    Table table(json);
  } catch (const Data::TableDataError&) {
  }
  Table::Faults(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonParse parsed = engine::ParseJsonText(text);
  if (!parsed.value) return 0;
  const nlohmann::json& json = *parsed.value;
  BuildOne<Data::RollMap>(json);
  BuildOne<Data::RollCell>(json);
  BuildOne<Data::RollItem>(json);
  BuildOne<Data::RollReward>(json);
  BuildOne<Data::RollRomdomReward>(json);
  BuildOne<Data::RollTurn>(json);
  BuildOne<Data::Audio>(json);
  BuildOne<Data::Icon>(json);
  BuildOne<Data::RollStartWords>(json);
  if (!json.is_object()) return 0;
  try {
    Data::Tables tables([&json](const std::string& file) {
      auto it = json.find(file);
      return it == json.end() ? nlohmann::json::array() : *it;
    });
    for (const Data::TableProblem& problem : Data::CheckDesignRules(tables)) problem.ToString();
  } catch (const Data::TableDataError&) {
  }
  return 0;
}
