// One field table per design-table record: each row ties a JSON key (also the name in the text
// form) to the member it fills, and that one list serves reading and checking (JsonFields.h, in
// the table's order, so the first broken field in that order is the one reported), the text form
// (RecordText.h) and the reference pass (record lists pass it on to their elements).
//
// A record class derives from FieldRecord<Self>, declares its members, names them once in a
// table `static const RecordFields<Self> kFields` (defined in its .cpp with Field<&Self::Member>)
// and reads itself with ReadFields in its constructor. The members are written only there;
// every user holds records as const (DataTable, Deserialize), so they stay read-only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Data/JsonFields.h"
#include "Data/RecordText.h"
#include "Data/TableRecord.h"

namespace Data {

template <class R>
struct RecordField {
  const char* key;
  void (*read)(R& record, const nlohmann::json& object, const char* key);
  void (*text)(const R& record, RecordText& out, const char* key);
  void (*resolve)(const R& record, const Tables& tables);  // null: the field refers to nothing
};

template <class R>
using RecordFields = std::span<const RecordField<R>>;

namespace FieldDetail {

template <class T>
struct MemberOf;
template <class R, class V>
struct MemberOf<V R::*> {
  using Record = R;
  using Value = V;
};

template <class V>
struct IsRecordList : std::false_type {};
template <class E>
struct IsRecordList<std::vector<std::shared_ptr<const E>>> : std::true_type {
  using Element = E;
};

template <class V>
V Read(const nlohmann::json& object, const char* key) {
  if constexpr (std::is_same_v<V, std::int32_t>) {
    return JsonFields::ReadInt(object, key);
  } else if constexpr (std::is_same_v<V, float>) {
    return JsonFields::ReadFloat(object, key);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return JsonFields::ReadText(object, key);
  } else if constexpr (std::is_same_v<V, bool>) {
    return JsonFields::ReadBool(object, key);
  } else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) {
    return JsonFields::ReadIntList(object, key);
  } else {
    static_assert(IsRecordList<V>::value, "a record field is a number, text, flag or list");
    using E = typename IsRecordList<V>::Element;
    return JsonFields::ReadRecordList<E>(
        object, key, [](const nlohmann::json& j) { return std::make_shared<const E>(j); });
  }
}

}  // namespace FieldDetail

// The row of one member: Field<&AudioData::Name>("Name").
template <auto Member>
constexpr auto Field(const char* key) {
  using Traits = FieldDetail::MemberOf<decltype(Member)>;
  using R = typename Traits::Record;
  using V = typename Traits::Value;
  RecordField<R> field{key, nullptr, nullptr, nullptr};
  field.read = [](R& record, const nlohmann::json& object, const char* k) {
    record.*Member = FieldDetail::Read<V>(object, k);
  };
  field.text = [](const R& record, RecordText& out, const char* k) { out.Add(k, record.*Member); };
  if constexpr (FieldDetail::IsRecordList<V>::value)
    field.resolve = [](const R& record, const Tables& tables) {
      for (const auto& element : record.*Member) element->ResolveRef(tables);
    };
  return field;
}

template <class R>
class FieldRecord : public TableRecord {
 public:
  // A new record read from one JSON object; throws TableDataError on the first broken field.
  static std::shared_ptr<const R> Deserialize(const nlohmann::json& json) {
    return std::make_shared<const R>(json);
  }

  std::int32_t GetTypeId() const override { return R::__ID__; }

  void ResolveRef(const Tables& tables) const override {
    for (const RecordField<R>& field : R::kFields)
      if (field.resolve) field.resolve(Self(), tables);
  }

  std::string ToString() const override {
    RecordText out;
    for (const RecordField<R>& field : R::kFields) field.text(Self(), out, field.key);
    return out.Finish();
  }

 protected:
  // Reads and checks every field of the table in its order.
  void ReadFields(const nlohmann::json& json) {
    for (const RecordField<R>& field : R::kFields)
      field.read(static_cast<R&>(*this), json, field.key);
  }

 private:
  const R& Self() const { return static_cast<const R&>(*this); }
};

}  // namespace Data
