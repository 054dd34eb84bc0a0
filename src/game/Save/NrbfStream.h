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

#include "Save/NrbfBytes.h"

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

// The same stream in two parts, for a record of one shape written again and again: everything
// before the member values, which depends on the type name and the members' names and kinds
// alone (the values of `shape` give the kinds and are not written), made once; then, for each
// record, ClassValues appends its values in the members' order and the end. The bytes equal
// WriteClassStream's for members of that shape with those values (a String member's text
// included; no Null).
std::vector<std::uint8_t> WriteClassStreamHead(std::string_view typeName,
                                               std::span<const Member> shape);
class ClassValues {
 public:
  // valueBytes: about how many bytes the values will take (room made at once; any is right).
  ClassValues(const std::vector<std::uint8_t>& head, std::size_t valueBytes);
  void Boolean(bool v);
  void Int32(std::int32_t v);
  void String(std::string_view text);
  std::vector<std::uint8_t> End();

 private:
  ByteWriter w_;
  std::int32_t nextId_;
};

// The root must be a string.
Parsed<std::string> ReadStringStream(std::span<const std::uint8_t> bytes);
// The root must be a "System.Int32" object whose "m_value" is an Int32.
Parsed<std::int32_t> ReadInt32Stream(std::span<const std::uint8_t> bytes);
// The root must be an object of type `typeName`.
Parsed<ClassObject> ReadClassStream(std::span<const std::uint8_t> bytes, std::string_view typeName);

}  // namespace Save::Nrbf
