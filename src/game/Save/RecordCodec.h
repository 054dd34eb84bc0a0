// Turns a persisted record into its stream and back, through the record's RecordLayout. Writing
// follows the declared member order; reading matches members by name, skips stored members the
// record does not have and leaves fields the stream does not carry at their defaults. A member
// whose stored kind does not fit its field (an Int64 for an int, say) makes the stream
// unreadable rather than silently dropping the value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Save/NrbfStream.h"
#include "Save/RecordLayout.h"

namespace Save {

template <class T>
std::vector<Nrbf::Member> RecordMembers(const T& record) {
  std::vector<Nrbf::Member> members;
  for (const MemberLayout<T>& m : T::Layout().members) {
    Nrbf::Value value = std::visit(
        [&](auto field) {
          const auto& v = record.*field;
          using F = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<F, bool>)
            return Nrbf::Value::Bool(v);
          else if constexpr (std::is_same_v<F, std::int32_t>)
            return Nrbf::Value::Int(v);
          else
            return Nrbf::Value::Text(v);
        },
        m.field);
    members.push_back({std::string(m.name), std::move(value)});
  }
  return members;
}

// The bytes of WriteClassStream(type name, RecordMembers(record)), without building the members:
// the part before the values depends on the layout alone and is made once per record type.
template <class T>
std::vector<std::uint8_t> EncodeRecord(const T& record) {
  static const std::vector<std::uint8_t> head =
      Nrbf::WriteClassStreamHead(T::Layout().typeName, RecordMembers(T{}));
  // A Boolean is one byte, an Int32 four, a string its marker, id, length and text.
  std::size_t valueBytes = 0;
  for (const MemberLayout<T>& m : T::Layout().members)
    std::visit(
        [&](auto field) {
          using F = std::decay_t<decltype(record.*field)>;
          if constexpr (std::is_same_v<F, bool>)
            valueBytes += 1;
          else if constexpr (std::is_same_v<F, std::int32_t>)
            valueBytes += 4;
          else
            valueBytes += 10 + (record.*field).size();
        },
        m.field);
  Nrbf::ClassValues values(head, valueBytes);
  for (const MemberLayout<T>& m : T::Layout().members)
    std::visit(
        [&](auto field) {
          const auto& v = record.*field;
          using F = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<F, bool>)
            values.Boolean(v);
          else if constexpr (std::is_same_v<F, std::int32_t>)
            values.Int32(v);
          else
            values.String(v);
        },
        m.field);
  return values.End();
}

namespace detail {
inline const char* KindName(Nrbf::Value::Kind kind) {
  switch (kind) {
    case Nrbf::Value::Kind::Null:
      return "null";
    case Nrbf::Value::Kind::Boolean:
      return "a Boolean";
    case Nrbf::Value::Kind::Int32:
      return "an Int32";
    case Nrbf::Value::Kind::String:
      return "a string";
    case Nrbf::Value::Kind::Other:
      break;
  }
  return "another value";
}
}  // namespace detail

template <class T>
Nrbf::Parsed<T> DecodeRecord(std::span<const std::uint8_t> bytes) {
  const RecordLayout<T>& layout = T::Layout();
  Nrbf::Parsed<Nrbf::ClassObject> stream = Nrbf::ReadClassStream(bytes, layout.typeName);
  Nrbf::Parsed<T> out;
  if (!stream.value) {
    out.error = stream.error;
    return out;
  }
  T record{};
  // GCC 12 at -O2 takes the string branch below for records with no string member too, sees a
  // string written past so small a record and warns, though no member pointer leads there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  for (const Nrbf::Member& stored : stream.value->members) {
    for (const MemberLayout<T>& m : layout.members) {
      if (m.name != stored.name) continue;
      const Nrbf::Value& v = stored.value;
      std::string wrong;
      std::visit(
          [&](auto field) {
            auto& f = record.*field;
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, bool>) {
              if (v.kind == Nrbf::Value::Kind::Boolean)
                f = v.boolean;
              else
                wrong = "a Boolean";
            } else if constexpr (std::is_same_v<F, std::int32_t>) {
              if (v.kind == Nrbf::Value::Kind::Int32)
                f = v.int32;
              else
                wrong = "an Int32";
            } else {
              if (v.kind == Nrbf::Value::Kind::String)
                f = v.text;
              else if (v.kind == Nrbf::Value::Kind::Null)
                f.clear();
              else
                wrong = "a string";
            }
          },
          m.field);
      if (!wrong.empty()) {
        std::string got = v.kind == Nrbf::Value::Kind::Other ? v.text : detail::KindName(v.kind);
        out.error = "member " + stored.name + " of " + std::string(layout.typeName) + " holds " +
                    got + ", expected " + wrong;
        return out;
      }
    }
  }
#pragma GCC diagnostic pop
  out.value = std::move(record);
  return out;
}

}  // namespace Save
