// The save streams of the store: whole MS-NRBF streams holding a text (the marker), a boxed
// 32-bit integer, or one record of the game's library. The writers produce the exact bytes the
// store has always written; the readers accept any well-formed stream that holds the same values
// (see NrbfStream.cpp) and turn every malformed input into a reason, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Save::Nrbf {

// A member value as stored. The writer takes Boolean, Int32, String and Null; the reader reports
// any other kind of value as Other, with `text` saying what it was (for messages).
struct Value {
  enum class Kind { Null, Boolean, Int32, String, Other };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int32_t int32 = 0;
  std::string text;

  static Value Bool(bool v) { return {Kind::Boolean, v, 0, {}}; }
  static Value Int(std::int32_t v) { return {Kind::Int32, false, v, {}}; }
  static Value Text(std::string v) { return {Kind::String, false, 0, std::move(v)}; }
  static Value Null() { return {}; }
};

struct Member {
  std::string name;
  Value value;
};

struct ClassObject {
  std::string typeName;
  std::vector<Member> members;  // in stream order, with references to strings resolved
};

template <class T>
struct Parsed {
  std::optional<T> value;
  std::string error;  // set exactly when value is empty
};

std::vector<std::uint8_t> WriteStringStream(std::string_view text);
std::vector<std::uint8_t> WriteInt32Stream(std::int32_t value);
// A record of the game's library. Boolean and Int32 members are stored as primitives; String
// and Null members as string members (Null: no text).
std::vector<std::uint8_t> WriteClassStream(std::string_view typeName,
                                           std::span<const Member> members);

// The root must be a string.
Parsed<std::string> ReadStringStream(std::span<const std::uint8_t> bytes);
// The root must be a "System.Int32" object whose "m_value" is an Int32.
Parsed<std::int32_t> ReadInt32Stream(std::span<const std::uint8_t> bytes);
// The root must be an object of type `typeName`.
Parsed<ClassObject> ReadClassStream(std::span<const std::uint8_t> bytes, std::string_view typeName);

}  // namespace Save::Nrbf
