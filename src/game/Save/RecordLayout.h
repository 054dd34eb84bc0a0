// How a persisted record appears in its stream: the full type name and the members in declared
// order, each tied to the field it fills. The stream writer walks the members in this order; the
// reader finds fields by member name, so one table serves both directions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Save {

template <class T>
struct MemberLayout {
  std::string_view name;
  // A bool member is stored as Boolean, an int as Int32, a text as a string record.
  std::variant<bool T::*, std::int32_t T::*, std::string T::*> field;
};

template <class T>
struct RecordLayout {
  std::string_view typeName;
  std::span<const MemberLayout<T>> members;
};

}  // namespace Save
