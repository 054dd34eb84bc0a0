// Readers for the fields of a design-table record: each takes the value under a key of a JSON
// object, checks its JSON kind and converts it, or throws TableDataError naming the field. The
// record constructors call them in their fields' declared order, so the first broken field in
// that order is the one reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Data/TableDataError.h"

namespace Data::JsonFields {

// The JSON kind of a value as a message names it: "a number", "a string", "an array", "null".
const char* KindOf(const nlohmann::json& value);

// Numbers only; a fractional value is truncated toward zero, one outside the 32-bit range fails.
std::int32_t ReadInt(const nlohmann::json& object, const char* key);
// Numbers only; one beyond the float range fails.
float ReadFloat(const nlohmann::json& object, const char* key);
std::string ReadText(const nlohmann::json& object, const char* key);
bool ReadBool(const nlohmann::json& object, const char* key);
// An array of numbers, each read as ReadInt reads one.
std::vector<std::int32_t> ReadIntList(const nlohmann::json& object, const char* key);

// The array under key, for a list of records.
const nlohmann::json& ReadArray(const nlohmann::json& object, const char* key);

// An array of objects, each read by Record's deserialiser; an error inside element i is
// reported at "key[i].field".
template <class Record, class Deserialize>
std::vector<std::shared_ptr<const Record>> ReadRecordList(const nlohmann::json& object,
                                                          const char* key,
                                                          Deserialize deserialize) {
  const nlohmann::json& array = ReadArray(object, key);
  std::vector<std::shared_ptr<const Record>> list;
  list.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    try {
      if (!array[i].is_object())
        throw TableDataError(std::string("expected an object, found ") + KindOf(array[i]));
      list.push_back(deserialize(array[i]));
    } catch (TableDataError& error) {
      error.PrefixField(std::string(key) + "[" + std::to_string(i) + "]");
      throw;
    }
  }
  return list;
}

}  // namespace Data::JsonFields
