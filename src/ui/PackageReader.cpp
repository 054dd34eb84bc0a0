// Field checks of package files (see PackageReader.h).
#include "ui/PackageReader.h"

#include <cmath>
#include <sstream>

namespace ui {
namespace {

using nlohmann::json;

// A number as the file gives it, without the ".0" the library adds to a whole float.
std::string Text(const json& v) {
  // "2.0" becomes "2", while "2.5" stays as it is.
  std::string text = v.dump();
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

std::string Text(double d) {
  // The stream's default of six significant digits still prints 100000 in full; a limit of 1000000
  // would appear as 1e+06.
  std::ostringstream out;
  out << d;
  return out.str();
}

}  // namespace

// Joins places with a dot, and an empty base adds none: "components.Login" and "pages" give
// "components.Login.pages".
std::string At(const std::string& base, const std::string& part) {
  return base.empty() ? part : base + "." + part;
}

// Always throws. The checks below rely on that and use the value right after a failed test without
// returning first.
void PackageReader::Fail(const std::string& where, const std::string& what) const {
  throw PackageError(label_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

const json& PackageReader::Object(const json& j, const std::string& where) const {
  if (!j.is_object()) Fail(where, "must be an object");
  return j;
}

// Without a fallback the field is required. A field that is present must be a text even when there
// is a fallback.
std::string PackageReader::String(const json& obj, const char* key, const std::string& where,
                                  std::optional<std::string> fallback) const {
  if (!obj.contains(key)) {
    if (!fallback) Fail(where, std::string("'") + key + "' is missing");
    return *fallback;
  }
  if (!obj[key].is_string()) Fail(where, std::string("'") + key + "' must be a text");
  return obj[key].get<std::string>();
}

// The fallback is returned unchecked, so it may lie outside min and max; a caller that cannot
// accept it must test the result.
float PackageReader::Number(const json& obj, const char* key, const std::string& where,
                            float fallback, double min, double max) const {
  if (!obj.contains(key)) return fallback;
  return InRange(obj[key], std::string("'") + key + "'", where, min, max);
}

std::int64_t PackageReader::Integer(const json& obj, const char* key, const std::string& where,
                                    std::int64_t fallback, std::int64_t min,
                                    std::int64_t max) const {
  if (!obj.contains(key)) return fallback;
  return WholeInRange(obj[key], std::string("'") + key + "'", where, min, max);
}

// Takes the value itself and not a key, for fields such as "pages" that may be a number or a list.
std::int64_t PackageReader::WholeInRange(const json& v, const std::string& what,
                                         const std::string& where, std::int64_t min,
                                         std::int64_t max) const {
  double d = InRange(v, what, where, static_cast<double>(min), static_cast<double>(max));
  // A whole number written as a float passes: 2.0 is accepted, 2.5 is refused.
  if (d != std::trunc(d)) Fail(where, what + " must be a whole number");
  return static_cast<std::int64_t>(d);
}

// The key must be present, since operator[] on a const object does not allow a missing one;
// callers test contains first. The size is checked before the caller loops over the entries.
const json& PackageReader::List(const json& obj, const char* key, const std::string& where,
                                std::size_t max) const {
  const json& v = obj[key];
  if (!v.is_array()) Fail(At(where, key), "must be a list");
  if (v.size() > max)
    Fail(At(where, key), "has " + std::to_string(v.size()) + " entries; at most " +
                             std::to_string(max) + " are allowed");
  return v;
}

// Reports the key alone as the place, so it suits only fields at the top of the file. As with
// List, the key must be present.
const json& PackageReader::Map(const json& obj, const char* key, std::size_t max) const {
  const json& v = Object(obj[key], key);
  if (v.size() > max)
    Fail(key, "has " + std::to_string(v.size()) + " entries; at most " + std::to_string(max) +
                  " are allowed");
  return v;
}

std::optional<float> PackageReader::OptNumber(const json& obj, const char* key,
                                              const std::string& where) const {
  // Tells an absent field from a given 0; the fallback in the next call is never reached.
  if (!obj.contains(key)) return std::nullopt;
  return Number(obj, key, where, 0);
}

bool PackageReader::Bool(const json& obj, const char* key, const std::string& where,
                         bool fallback) const {
  if (!obj.contains(key)) return fallback;
  if (!obj[key].is_boolean()) Fail(where, std::string("'") + key + "' must be true or false");
  return obj[key].get<bool>();
}

// Leaves a and b alone when the key is absent, so the caller's defaults stay. When it is present,
// both are set or the call throws.
void PackageReader::Pair(const json& obj, const char* key, const std::string& where, float& a,
                         float& b) const {
  if (!obj.contains(key)) return;
  const json& v = obj[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(where, std::string("'") + key + "' must be a pair of numbers [a, b]");
  a = InRange(v[0], std::string("'") + key + "'", where, -kMaxDesignValue, kMaxDesignValue);
  b = InRange(v[1], std::string("'") + key + "'", where, -kMaxDesignValue, kMaxDesignValue);
}

void PackageReader::OneOf(const json& obj, const char* key, const std::string& where,
                          std::initializer_list<const char*> allowed) const {
  if (!obj.contains(key)) return;
  // The key is known to be there, so this call only adds the check that it is a text.
  std::string value = String(obj, key, where);
  std::string list;
  for (const char* a : allowed) {
    if (value == a) return;
    // Collects the words passed over so far. If none matches, the list is complete for the
    // message, as in "none, centerX, stretch".
    list += (list.empty() ? "" : ", ") + std::string(a);
  }
  Fail(where, std::string("'") + key + "' is '" + value + "'; it must be one of " + list);
}

// Only tests the text and hands nothing back; whoever needs the colour parses it again.
void PackageReader::ColorField(const json& obj, const char* key, const std::string& where) const {
  if (!obj.contains(key)) return;
  std::string c = String(obj, key, where);
  if (!ParseColor(c)) Fail(where, std::string("'") + key + "' must be #RRGGBB or #RRGGBBAA");
}

float PackageReader::InRange(const json& v, const std::string& what, const std::string& where,
                             double min, double max) const {
  if (!v.is_number()) Fail(where, what + " must be a number");
  double d = v.get<double>();
  // Both ends are allowed. Written as a negated "inside" test, it also refuses NaN, for which both
  // comparisons are false.
  if (!(d >= min && d <= max))
    Fail(where, what + " is " + Text(v) + "; it must be from " + Text(min) + " to " + Text(max));
  // The conversion comes after the range check, so a double too large for a float is refused
  // before it gets here as long as the limits fit a float.
  return static_cast<float>(d);
}

}  // namespace ui
