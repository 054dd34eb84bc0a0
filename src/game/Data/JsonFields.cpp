// Field readers of the design-table records (see JsonFields.h).
#include "Data/JsonFields.h"

#include <cmath>
#include <limits>

namespace Data::JsonFields {
namespace {

// Turns one key of a JSON object into a checked C++ value, or throws TableDataError carrying the
// field's name. Each reader first gets the value through Require, then tests its kind, then
// converts it; both integer readers share ToInt for the range check. A key that is present but
// null passes Require and fails at the kind test, as "found null". References handed back point
// into the caller's JSON, which must outlive them.
const nlohmann::json& Require(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) throw TableDataError("the record is not an object", key);
  auto it = object.find(key);
  if (it == object.end()) throw TableDataError("missing key", key);
  return *it;
}

[[noreturn]] void WrongKind(const char* key, const char* expected, const nlohmann::json& value) {
  throw TableDataError(std::string("expected ") + expected + ", found " + KindOf(value), key);
}

// The caller must have checked that value is a number. The field is a string rather than a key so
// that list elements can be named too.
std::int32_t ToInt(const nlohmann::json& value, const std::string& field) {
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_integer()) {
    // is_number_integer is also true for unsigned values, so these are compared unsigned first:
    // 18446744073709551615 read as int64 would wrap to -1 and pass the range check.
    if (value.is_number_unsigned()) {
      auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(kMax))
        throw TableDataError("value " + value.dump() + " is outside the 32-bit range", field);
      return static_cast<std::int32_t>(u);
    }
    auto i = value.get<std::int64_t>();
    if (i < static_cast<std::int64_t>(kMin) || i > static_cast<std::int64_t>(kMax))
      throw TableDataError("value " + value.dump() + " is outside the 32-bit range", field);
    return static_cast<std::int32_t>(i);
  }
  // Truncating before the range check lets 2147483647.9 through as 2147483647, while 2147483648.0
  // fails.
  double d = std::trunc(value.get<double>());
  // Written as a negated range so that NaN, which fails every comparison, is rejected too; casting
  // such a value to an integer would be undefined.
  if (!(d >= kMin && d <= kMax))
    throw TableDataError("value " + value.dump() + " is outside the 32-bit range", field);
  return static_cast<std::int32_t>(d);
}

}  // namespace

const char* KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    // The library's three number forms share one name, since the readers tell them apart only when
    // converting.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "binary data";
  }
}

std::int32_t ReadInt(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = Require(object, key);
  if (!value.is_number()) WrongKind(key, "a number", value);
  return ToInt(value, key);
}

float ReadFloat(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = Require(object, key);
  if (!value.is_number()) WrongKind(key, "a number", value);
  double d = value.get<double>();
  // Checked while still a double, because narrowing a value beyond the float range is undefined.
  if (std::fabs(d) > std::numeric_limits<float>::max())
    throw TableDataError("value " + value.dump() + " is outside the float range", key);
  return static_cast<float>(d);
}

std::string ReadText(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = Require(object, key);
  if (!value.is_string()) WrongKind(key, "a string", value);
  return value.get<std::string>();
}

bool ReadBool(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = Require(object, key);
  if (!value.is_boolean()) WrongKind(key, "a boolean", value);
  return value.get<bool>();
}

// Only the array itself is checked here; its elements are left to the caller.
const nlohmann::json& ReadArray(const nlohmann::json& object, const char* key) {
  const nlohmann::json& value = Require(object, key);
  if (!value.is_array()) WrongKind(key, "an array", value);
  return value;
}

std::vector<std::int32_t> ReadIntList(const nlohmann::json& object, const char* key) {
  const nlohmann::json& array = ReadArray(object, key);
  std::vector<std::int32_t> list;
  list.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    // Names the element by its zero-based position, so a bad fourth entry of FaceList is reported
    // as "FaceList[3]".
    std::string field = std::string(key) + "[" + std::to_string(i) + "]";
    if (!array[i].is_number())
      throw TableDataError(std::string("expected a number, found ") + KindOf(array[i]), field);
    list.push_back(ToInt(array[i], field));
  }
  return list;
}

}  // namespace Data::JsonFields
