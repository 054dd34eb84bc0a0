// The field reader of package files: every getter takes one field of a JSON object, checks its
// kind and its limit (Package.h) and returns it, or throws PackageError with one message that
// names the package, the place in the file ("components.LoginPage.children[1]") and what is
// wrong. Package.cpp reads the file's frame with it, WidgetKinds.cpp each kind's own fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/Package.h"

namespace ui {

// "base.part", or part alone at the top of the file.
std::string At(const std::string& base, const std::string& part);

class PackageReader {
 public:
  explicit PackageReader(std::string label) : label_(std::move(label)) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const;

  const nlohmann::json& Object(const nlohmann::json& j, const std::string& where) const;
  std::string String(const nlohmann::json& obj, const char* key, const std::string& where,
                     std::optional<std::string> fallback = std::nullopt) const;
  // A number from min to max (a float converts only after that check).
  float Number(const nlohmann::json& obj, const char* key, const std::string& where, float fallback,
               double min = -kMaxDesignValue, double max = kMaxDesignValue) const;
  // A whole number from min to max.
  std::int64_t Integer(const nlohmann::json& obj, const char* key, const std::string& where,
                       std::int64_t fallback, std::int64_t min, std::int64_t max) const;
  std::int64_t WholeInRange(const nlohmann::json& v, const std::string& what,
                            const std::string& where, std::int64_t min, std::int64_t max) const;
  // An array under key holding at most max entries.
  const nlohmann::json& List(const nlohmann::json& obj, const char* key, const std::string& where,
                             std::size_t max) const;
  // An object under key holding at most max entries.
  const nlohmann::json& Map(const nlohmann::json& obj, const char* key, std::size_t max) const;
  std::optional<float> OptNumber(const nlohmann::json& obj, const char* key,
                                 const std::string& where) const;
  bool Bool(const nlohmann::json& obj, const char* key, const std::string& where,
            bool fallback) const;
  void Pair(const nlohmann::json& obj, const char* key, const std::string& where, float& a,
            float& b) const;
  void OneOf(const nlohmann::json& obj, const char* key, const std::string& where,
             std::initializer_list<const char*> allowed) const;
  void ColorField(const nlohmann::json& obj, const char* key, const std::string& where) const;

 private:
  float InRange(const nlohmann::json& v, const std::string& what, const std::string& where,
                double min, double max) const;

  std::string label_;
};

}  // namespace ui
