// The save streams, record kind by record kind.
//
// Every stored file is one MS-NRBF stream: a sequence of records, each opening with a one-byte
// record kind, that together describe a small graph of objects with one root. Integers are
// little-endian and a text is a length-prefixed run of UTF-8 bytes (NrbfBytes.h decides both).
// The store writes three shapes, always in the same order of records:
//
//   marker   header | BinaryObjectString(1, "dat") | MessageEnd                        27 bytes
//   integer  header | SystemClassWithMembersAndTypes(1, "System.Int32", m_value: Int32) | value
//            | MessageEnd                                                              54 bytes
//   record   header | BinaryLibrary(2, the game's assembly name)
//            | ClassWithMembersAndTypes(1, type name, member names, kinds, primitive types, 2)
//            | member values in declared order (a Boolean byte, an Int32, or a string as
//              BinaryObjectString with ids 3, 4, ... in order of appearance, an empty text
//              included as other writers store it; ObjectNull only for a Null member)
//            | MessageEnd
//
// The header is SerializedStreamHeader(root id 1, header id -1, version 1.0).
//
// Files written by other writers of the format hold the same values in other shapes, and the
// reader takes them all: libraries declared anywhere before the class that names them, members
// in any order, member values as MemberPrimitiveTyped records or as MemberReference to a string
// stored later, runs of nulls (ObjectNullMultiple), classes without type information
// (ClassWithMembers, whose values are all records), repeated classes (ClassWithId), and nested
// objects and single-dimension arrays, which it reads past. It first reads the whole stream into
// a table of objects by id, then resolves the root named by the header. BinaryArray and the
// remoting message records are refused with a reason.
//
// Nothing in a stream is trusted: every count and length is checked against the bytes left
// before anything is allocated for it, nesting is bounded, and every loop consumes input, so
// any input ends in a value or in a reason that names the byte offset.
#include "Save/NrbfStream.h"

#include <map>
#include <utility>

#include "Save/NrbfBytes.h"

namespace Save::Nrbf {
namespace {

enum RecordKind : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum BinaryType : std::uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

enum PrimitiveType : std::uint8_t {
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kDecimal = 5,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
  kNullType = 17,
  kStringType = 18,
};

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstStringId = 3;
constexpr std::string_view kLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kInt32TypeName = "System.Int32";
constexpr std::string_view kInt32MemberName = "m_value";
// Deeper nesting than this is not a save file; the bound keeps the reader's stack small.
constexpr int kMaxDepth = 32;

std::string KindText(std::uint8_t kind) {
  return "record kind " + std::to_string(kind);
}

// ---- SerializedStreamHeader and MessageEnd ----

void WriteHeader(ByteWriter& w) {
  w.U8(SerializedStreamHeader);
  w.Int32(kRootId);
  w.Int32(kHeaderId);
  w.Int32(kMajorVersion);
  w.Int32(kMinorVersion);
}

// Reads the header after its kind byte and yields the root id.
std::int32_t ReadHeader(ByteReader& r) {
  std::int32_t root = r.Int32("root id");
  r.Int32("header id");
  std::int32_t major = r.Int32("major version");
  std::int32_t minor = r.Int32("minor version");
  if (major != kMajorVersion || minor != kMinorVersion)
    r.Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
  return root;
}

void WriteEnd(ByteWriter& w) {
  w.U8(MessageEnd);
}

// ---- Primitive values (inline members, MemberPrimitiveTyped, primitive arrays) ----

const char* PrimitiveName(std::uint8_t type) {
  switch (type) {
    case kBoolean:
      return "Boolean";
    case kByte:
      return "Byte";
    case kChar:
      return "Char";
    case kDecimal:
      return "Decimal";
    case kDouble:
      return "Double";
    case kInt16:
      return "Int16";
    case kInt32:
      return "Int32";
    case kInt64:
      return "Int64";
    case kSByte:
      return "SByte";
    case kSingle:
      return "Single";
    case kTimeSpan:
      return "TimeSpan";
    case kDateTime:
      return "DateTime";
    case kUInt16:
      return "UInt16";
    case kUInt32:
      return "UInt32";
    case kUInt64:
      return "UInt64";
    default:
      return nullptr;
  }
}

std::uint8_t ReadPrimitiveType(ByteReader& r) {
  std::uint8_t type = r.U8("primitive type");
  if (!PrimitiveName(type)) r.Fail("unknown primitive type " + std::to_string(type));
  return type;
}

std::size_t FixedSize(std::uint8_t type) {
  switch (type) {
    case kBoolean:
    case kByte:
    case kSByte:
      return 1;
    case kInt16:
    case kUInt16:
      return 2;
    case kInt32:
    case kUInt32:
    case kSingle:
      return 4;
    case kDouble:
    case kInt64:
    case kUInt64:
    case kTimeSpan:
    case kDateTime:
      return 8;
    default:
      return 0;  // Char and Decimal vary in length
  }
}

void WritePrimitive(ByteWriter& w, const Value& v) {
  if (v.kind == Value::Kind::Boolean)
    w.U8(v.boolean ? 1 : 0);
  else
    w.Int32(v.int32);
}

Value ReadPrimitive(ByteReader& r, std::uint8_t type) {
  switch (type) {
    case kBoolean:
      return Value::Bool(r.U8("Boolean value") != 0);
    case kInt32:
      return Value::Int(r.Int32("Int32 value"));
    case kDecimal:
      r.LengthPrefixedString("Decimal value");
      break;
    case kChar: {
      // One UTF-8 encoded character; its lead byte gives its length.
      std::uint8_t lead = r.U8("Char value");
      int more = lead < 0x80   ? 0
                 : lead < 0xC0 ? -1
                 : lead < 0xE0 ? 1
                 : lead < 0xF0 ? 2
                 : lead < 0xF8 ? 3
                               : -1;
      if (more < 0) r.Fail("a Char value does not start with a UTF-8 lead byte");
      r.Skip(static_cast<std::size_t>(more), "Char value");
      break;
    }
    default:
      r.Skip(FixedSize(type), std::string(PrimitiveName(type)) + " value");
  }
  Value other;
  other.kind = Value::Kind::Other;
  other.text = PrimitiveName(type);
  return other;
}

// ---- BinaryLibrary ----

void WriteLibrary(ByteWriter& w) {
  w.U8(BinaryLibrary);
  w.Int32(kLibraryId);
  w.LengthPrefixedString(kLibraryName);
}

// The library name is read and not checked: a record is known by its type name alone.
std::int32_t ReadLibrary(ByteReader& r) {
  std::int32_t id = r.Int32("library id");
  r.LengthPrefixedString("library name");
  return id;
}

// ---- The object table the reader builds ----

// A value slot before references are resolved.
struct Slot {
  Value value;
  std::int32_t reference = 0;  // non-zero: the value is the object with this id
  std::int64_t nullRun = 0;    // ObjectNullMultiple: this many slots are null
};

struct MemberType {
  std::uint8_t binaryType = kObject;
  std::uint8_t primitive = 0;
};

struct ClassInfo {
  std::string name;
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;  // kObject for classes stored without types
};

struct StoredObject {
  enum class Kind { String, Class, Array } kind = Kind::String;
  std::string text;          // String
  std::int32_t classId = 0;  // Class: the id whose ClassInfo describes it
  std::vector<Slot> slots;   // Class: one per member
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : r_(bytes) {}

  void ReadAll();
  // The root object, which must be a class of the given type, with references resolved.
  ClassObject RootClass(std::string_view typeName);
  std::string RootString();

 private:
  Slot ReadRecord(std::uint8_t kind, int depth);
  Slot ReadClass(std::uint8_t kind, int depth);
  Slot ReadArray(std::uint8_t kind, int depth);
  void ReadClassInfo(ClassInfo& info);
  void ReadMemberTypes(ClassInfo& info);
  void ReadSlots(std::vector<Slot>* keep, const ClassInfo& info, int depth);
  void NewObject(std::int32_t id, StoredObject object);
  const StoredObject& Root();
  Value Resolve(const Slot& slot, const std::string& memberName);

  ByteReader r_;
  std::int32_t rootId_ = 0;
  std::map<std::int32_t, StoredObject> objects_;
  std::map<std::int32_t, ClassInfo> classes_;
  std::map<std::int32_t, bool> libraries_;
};

void Reader::ReadAll() {
  std::uint8_t first = r_.U8("record kind");
  if (first != SerializedStreamHeader)
    r_.Fail("the stream does not start with a serialization header (" + KindText(first) + ")");
  rootId_ = ReadHeader(r_);
  for (;;) {
    std::uint8_t kind = r_.U8("record kind (no message end record)");
    if (kind == MessageEnd) return;
    ReadRecord(kind, 0);
  }
}

void Reader::NewObject(std::int32_t id, StoredObject object) {
  if (!objects_.emplace(id, std::move(object)).second)
    r_.Fail("object id " + std::to_string(id) + " is used twice");
}

// Reads one record in a value position (a member, an array element or the top level).
Slot Reader::ReadRecord(std::uint8_t kind, int depth) {
  if (depth > kMaxDepth) r_.Fail("objects are nested too deeply");
  while (kind == BinaryLibrary) {
    std::int32_t id = ReadLibrary(r_);
    libraries_[id] = true;
    kind = r_.U8("record kind after a library");
  }
  Slot slot;
  switch (kind) {
    case BinaryObjectString: {
      std::int32_t id = r_.Int32("string object id");
      StoredObject s;
      s.text = r_.LengthPrefixedString("string");
      slot.value = Value::Text(s.text);
      NewObject(id, std::move(s));
      return slot;
    }
    case ObjectNull:
      return slot;
    case ObjectNullMultiple256:
      slot.nullRun = r_.U8("null count");
      return slot;
    case ObjectNullMultiple: {
      std::int32_t n = r_.Int32("null count");
      if (n < 1) r_.Fail("a null run of " + std::to_string(n));
      slot.nullRun = n;
      return slot;
    }
    case MemberReference: {
      slot.reference = r_.Int32("referenced object id");
      if (slot.reference == 0) r_.Fail("a reference to object id 0");
      return slot;
    }
    case MemberPrimitiveTyped: {
      std::uint8_t type = ReadPrimitiveType(r_);
      slot.value = ReadPrimitive(r_, type);
      return slot;
    }
    case ClassWithId:
    case SystemClassWithMembers:
    case ClassWithMembers:
    case SystemClassWithMembersAndTypes:
    case ClassWithMembersAndTypes:
      return ReadClass(kind, depth);
    case ArraySinglePrimitive:
    case ArraySingleObject:
    case ArraySingleString:
      return ReadArray(kind, depth);
    case SerializedStreamHeader:
      r_.Fail("a second serialization header");
    case BinaryArray:
      r_.Fail("multi-dimensional arrays (record kind 7) are not supported");
    case MessageEnd:
      r_.Fail("the message ends inside an object");
    default:
      r_.Fail("unknown " + KindText(kind));
  }
}

// ---- ClassWithMembersAndTypes and its relatives ----

bool IsPrimitive(const Member& m) {
  return m.value.kind == Value::Kind::Boolean || m.value.kind == Value::Kind::Int32;
}

// The class record up to its member values: the header, the names, the kinds and the library.
void WriteClassHead(ByteWriter& w, std::string_view typeName, std::span<const Member> members) {
  w.U8(ClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.LengthPrefixedString(typeName);
  w.Int32(static_cast<std::int32_t>(members.size()));
  for (const Member& m : members) w.LengthPrefixedString(m.name);
  for (const Member& m : members) w.U8(IsPrimitive(m) ? kPrimitive : kString);
  for (const Member& m : members)
    if (IsPrimitive(m)) w.U8(m.value.kind == Value::Kind::Boolean ? kBoolean : kInt32);
  w.Int32(kLibraryId);
}

void WriteClassRecord(ByteWriter& w, std::string_view typeName, std::span<const Member> members) {
  WriteClassHead(w, typeName, members);
  std::int32_t nextId = kFirstStringId;
  for (const Member& m : members) {
    if (IsPrimitive(m)) {
      WritePrimitive(w, m.value);
    } else if (m.value.kind == Value::Kind::String) {
      w.U8(BinaryObjectString);
      w.Int32(nextId++);
      w.LengthPrefixedString(m.value.text);
    } else {
      w.U8(ObjectNull);
    }
  }
}

void Reader::ReadClassInfo(ClassInfo& info) {
  info.name = r_.LengthPrefixedString("class name");
  std::int32_t count = r_.Int32("member count");
  // Each member name takes at least one byte, so a count beyond the bytes left is a lie.
  if (count < 0 || static_cast<std::size_t>(count) > r_.Remaining())
    r_.Fail("class " + info.name + " claims " + std::to_string(count) + " members");
  info.memberNames.reserve(count);
  for (std::int32_t i = 0; i < count; ++i)
    info.memberNames.push_back(r_.LengthPrefixedString("member name"));
  info.memberTypes.assign(count, MemberType{});
}

void Reader::ReadMemberTypes(ClassInfo& info) {
  for (MemberType& t : info.memberTypes) {
    t.binaryType = r_.U8("member kind");
    if (t.binaryType > kPrimitiveArray)
      r_.Fail("unknown member kind " + std::to_string(t.binaryType));
  }
  for (MemberType& t : info.memberTypes) {
    switch (t.binaryType) {
      case kPrimitive:
      case kPrimitiveArray:
        t.primitive = ReadPrimitiveType(r_);
        break;
      case kSystemClass:
        r_.LengthPrefixedString("member class name");
        break;
      case kClass:
        r_.LengthPrefixedString("member class name");
        r_.Int32("member library id");
        break;
      default:
        break;
    }
  }
}

// Reads the member values of one object. Only the root's are kept (in *keep): nothing else is
// ever resolved, and keeping them would let a stream of repeated ClassWithId records make the
// reader hold far more than the stream's own size.
void Reader::ReadSlots(std::vector<Slot>* keep, const ClassInfo& info, int depth) {
  std::size_t count = info.memberNames.size();
  if (keep) keep->assign(count, Slot{});
  for (std::size_t i = 0; i < count;) {
    const MemberType& t = info.memberTypes[i];
    Slot s;
    if (t.binaryType == kPrimitive) {
      s.value = ReadPrimitive(r_, t.primitive);
    } else {
      s = ReadRecord(r_.U8("record kind of member " + info.memberNames[i]), depth + 1);
      if (s.nullRun > static_cast<std::int64_t>(count - i))
        r_.Fail("a null run longer than the members left in " + info.name);
    }
    if (s.nullRun > 0) {
      i += static_cast<std::size_t>(s.nullRun);
    } else {
      if (keep) (*keep)[i] = std::move(s);
      ++i;
    }
  }
}

Slot Reader::ReadClass(std::uint8_t kind, int depth) {
  std::int32_t id = r_.Int32("object id");
  std::int32_t classId = id;
  if (kind == ClassWithId) {
    classId = r_.Int32("metadata id");
    if (!classes_.count(classId))
      r_.Fail("object " + std::to_string(id) + " reuses the class of object " +
              std::to_string(classId) + ", which has not been read");
  } else {
    ClassInfo info;
    ReadClassInfo(info);
    bool typed = kind == SystemClassWithMembersAndTypes || kind == ClassWithMembersAndTypes;
    if (typed) ReadMemberTypes(info);
    if (kind == ClassWithMembers || kind == ClassWithMembersAndTypes) {
      std::int32_t library = r_.Int32("library id");
      if (!libraries_.count(library))
        r_.Fail("class " + info.name + " names library " + std::to_string(library) +
                ", which no library record declared before it");
    }
    if (!classes_.emplace(id, std::move(info)).second)
      r_.Fail("object id " + std::to_string(id) + " is used twice");
  }
  StoredObject object;
  object.kind = StoredObject::Kind::Class;
  object.classId = classId;
  ReadSlots(id == rootId_ ? &object.slots : nullptr, classes_.at(classId), depth);
  NewObject(id, std::move(object));
  Slot slot;
  slot.reference = id;
  return slot;
}

// ---- ArraySinglePrimitive, ArraySingleObject, ArraySingleString (read past, never kept) ----

Slot Reader::ReadArray(std::uint8_t kind, int depth) {
  std::int32_t id = r_.Int32("array id");
  std::int32_t length = r_.Int32("array length");
  if (length < 0) r_.Fail("an array of length " + std::to_string(length));
  if (kind == ArraySinglePrimitive) {
    std::uint8_t type = ReadPrimitiveType(r_);
    for (std::int32_t i = 0; i < length; ++i) ReadPrimitive(r_, type);
  } else {
    for (std::int64_t left = length; left > 0;) {
      Slot s = ReadRecord(r_.U8("record kind of an array element"), depth + 1);
      if (s.nullRun > left) r_.Fail("a null run longer than the array");
      left -= s.nullRun > 0 ? s.nullRun : 1;
    }
  }
  StoredObject object;
  object.kind = StoredObject::Kind::Array;
  NewObject(id, std::move(object));
  Slot slot;
  slot.reference = id;
  return slot;
}

// ---- Resolving the root ----

const StoredObject& Reader::Root() {
  auto it = objects_.find(rootId_);
  if (it == objects_.end())
    throw NrbfError("the stream holds no root object (id " + std::to_string(rootId_) + ")");
  return it->second;
}

Value Reader::Resolve(const Slot& slot, const std::string& memberName) {
  if (slot.reference == 0) return slot.value;
  auto it = objects_.find(slot.reference);
  if (it == objects_.end())
    throw NrbfError("member " + memberName + " refers to object " + std::to_string(slot.reference) +
                    ", which the stream does not hold");
  Value v;
  switch (it->second.kind) {
    case StoredObject::Kind::String:
      return Value::Text(it->second.text);
    case StoredObject::Kind::Class:
      v.kind = Value::Kind::Other;
      v.text = "an object of type " + classes_.at(it->second.classId).name;
      return v;
    case StoredObject::Kind::Array:
      v.kind = Value::Kind::Other;
      v.text = "an array";
  }
  return v;
}

ClassObject Reader::RootClass(std::string_view typeName) {
  const StoredObject& root = Root();
  if (root.kind != StoredObject::Kind::Class)
    throw NrbfError(std::string("the root object is ") +
                    (root.kind == StoredObject::Kind::String ? "a string" : "an array") +
                    ", expected " + std::string(typeName));
  const ClassInfo& info = classes_.at(root.classId);
  if (info.name != typeName)
    throw NrbfError("the root object is " + info.name + ", expected " + std::string(typeName));
  ClassObject out;
  out.typeName = info.name;
  for (std::size_t i = 0; i < info.memberNames.size(); ++i)
    out.members.push_back({info.memberNames[i], Resolve(root.slots[i], info.memberNames[i])});
  return out;
}

std::string Reader::RootString() {
  const StoredObject& root = Root();
  if (root.kind != StoredObject::Kind::String) throw NrbfError("the root object is not a string");
  return root.text;
}

template <class T, class F>
Parsed<T> Guarded(F&& read) {
  Parsed<T> out;
  try {
    out.value = read();
  } catch (const NrbfError& e) {
    out.error = e.what();
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> WriteStringStream(std::string_view text) {
  ByteWriter w;
  WriteHeader(w);
  w.U8(BinaryObjectString);
  w.Int32(kRootId);
  w.LengthPrefixedString(text);
  WriteEnd(w);
  return w.Take();
}

std::vector<std::uint8_t> WriteInt32Stream(std::int32_t value) {
  ByteWriter w;
  WriteHeader(w);
  // A system type: no library record, and the value inline as its only member.
  w.U8(SystemClassWithMembersAndTypes);
  w.Int32(kRootId);
  w.LengthPrefixedString(kInt32TypeName);
  w.Int32(1);
  w.LengthPrefixedString(kInt32MemberName);
  w.U8(kPrimitive);
  w.U8(kInt32);
  w.Int32(value);
  WriteEnd(w);
  return w.Take();
}

std::vector<std::uint8_t> WriteClassStream(std::string_view typeName,
                                           std::span<const Member> members) {
  ByteWriter w;
  WriteHeader(w);
  WriteLibrary(w);
  WriteClassRecord(w, typeName, members);
  WriteEnd(w);
  return w.Take();
}

std::vector<std::uint8_t> WriteClassStreamHead(std::string_view typeName,
                                               std::span<const Member> shape) {
  ByteWriter w;
  WriteHeader(w);
  WriteLibrary(w);
  WriteClassHead(w, typeName, shape);
  return w.Take();
}

ClassValues::ClassValues(const std::vector<std::uint8_t>& head, std::size_t valueBytes)
    : w_(head, valueBytes + 1), nextId_(kFirstStringId) {}

void ClassValues::Boolean(bool v) {
  w_.U8(v ? 1 : 0);
}

void ClassValues::Int32(std::int32_t v) {
  w_.Int32(v);
}

void ClassValues::String(std::string_view text) {
  w_.U8(BinaryObjectString);
  w_.Int32(nextId_++);
  w_.LengthPrefixedString(text);
}

std::vector<std::uint8_t> ClassValues::End() {
  WriteEnd(w_);
  return w_.Take();
}

Parsed<std::string> ReadStringStream(std::span<const std::uint8_t> bytes) {
  return Guarded<std::string>([&] {
    Reader reader(bytes);
    reader.ReadAll();
    return reader.RootString();
  });
}

Parsed<std::int32_t> ReadInt32Stream(std::span<const std::uint8_t> bytes) {
  return Guarded<std::int32_t>([&]() -> std::int32_t {
    Reader reader(bytes);
    reader.ReadAll();
    ClassObject root = reader.RootClass(kInt32TypeName);
    for (const Member& m : root.members)
      if (m.name == kInt32MemberName) {
        if (m.value.kind != Value::Kind::Int32)
          throw NrbfError("System.Int32 holds a value that is not an Int32");
        return m.value.int32;
      }
    throw NrbfError("System.Int32 has no m_value member");
  });
}

Parsed<ClassObject> ReadClassStream(std::span<const std::uint8_t> bytes,
                                    std::string_view typeName) {
  return Guarded<ClassObject>([&] {
    Reader reader(bytes);
    reader.ReadAll();
    return reader.RootClass(typeName);
  });
}

}  // namespace Save::Nrbf
