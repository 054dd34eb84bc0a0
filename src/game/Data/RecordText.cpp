// Text forms of record fields (see RecordText.h).
#include "Data/RecordText.h"

#include <fmt/format.h>

namespace Data {

// Appends one "name:value," piece to the text being built; the Add overloads format their value
// and end here, returning the object so calls can be chained. Nothing is escaped, so commas or
// colons inside a text appear unchanged.
RecordText& RecordText::AddRaw(std::string_view name, const std::string& value) {
  text_.append(name);
  text_ += ':';
  text_ += value;
  text_ += ',';
  return *this;
}

RecordText& RecordText::Add(std::string_view name, std::int32_t value) {
  return AddRaw(name, std::to_string(value));
}

RecordText& RecordText::Add(std::string_view name, float value) {
  return AddRaw(name, fmt::format("{}", value));
}

RecordText& RecordText::Add(std::string_view name, bool value) {
  return AddRaw(name, value ? "True" : "False");
}

RecordText& RecordText::Add(std::string_view name, const std::string& value) {
  return AddRaw(name, value);
}

// Values 1 and 2 give "[1,2]"; an empty list gives "[]".
RecordText& RecordText::Add(std::string_view name, const std::vector<std::int32_t>& values) {
  return AddRaw(name, fmt::format("[{}]", fmt::join(values, ",")));
}

}  // namespace Data
