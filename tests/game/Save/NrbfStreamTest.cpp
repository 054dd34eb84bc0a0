// The stream reader against streams other writers of the format make for the same records, and
// against malformed input: every malformed stream gives a reason, none crashes or hangs.
#include "Save/NrbfStream.h"

#include <gtest/gtest.h>

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"
#include "HotFix/Enum/UserData.h"
#include "Save/NrbfBytes.h"
#include "Save/RecordCodec.h"
#include "Save/SaveTestSupport.h"

using HotFix::Enum::PlayerData;
using HotFix::Enum::PlayerItemData;
using HotFix::Enum::UserData;
using savetest::Bytes;
using savetest::Hex;

namespace {

// Assembles streams record by record, the way another writer might lay them out.
class Stream {
 public:
  // Writes the usual header at once, so a chain can go straight on with its first record; Bare()
  // takes the private constructor, which writes nothing.
  Stream() { Header(); }
  // A stream without the usual header, for a test to write its own.
  static Stream Bare() { return Stream(0); }
  // The root id defaults to 1, which is why the tests give object id 1 to the record they expect
  // back. Calling this on a stream not made by Bare() would put a second header after the first.
  Stream& Header(std::int32_t root = 1, std::int32_t major = 1) {
    w_.U8(0);
    w_.Int32(root);
    w_.Int32(-1);
    w_.Int32(major);
    w_.Int32(0);
    return *this;
  }
  // The comma operator drops the writer's result and yields the stream, so that calls can be
  // chained.
  Stream& U8(std::uint8_t v) { return w_.U8(v), *this; }
  Stream& I32(std::int32_t v) { return w_.Int32(v), *this; }
  Stream& Str(std::string_view s) { return w_.LengthPrefixedString(s), *this; }
  // Adds the bytes with no count or length in front, which lets a test write type rows, values and
  // broken length prefixes by hand.
  Stream& Raw(const Bytes& b) {
    for (auto x : b) w_.U8(x);
    return *this;
  }
  // The id given here is the one a class record has to repeat after its member types; the
  // malformed case "undeclared library" leaves this record out.
  Stream& Library(std::int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
  // The count is taken from the list and so agrees with the names. A test that needs a false count
  // writes it with I32 instead.
  Stream& Names(std::initializer_list<std::string_view> names) {
    I32(static_cast<std::int32_t>(names.size()));
    for (auto n : names) Str(n);
    return *this;
  }
  Stream& String(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
  Stream& End() { return U8(11); }
  // Returns the bytes by value, so they outlive the temporary Stream that a chain is built on.
  Bytes Take() { return w_.Take(); }

 private:
  // The unnamed int only tells this constructor from the public one; its value is not used.
  explicit Stream(int) {}
  Save::ByteWriter w_;
};

constexpr std::string_view kLib =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Both the reordering test and ValidPlayerData start from this record, so changing it also changes
// the bytes that the cut and mutation test works through.
PlayerData Sample() {
  return PlayerData{true, 2350, 3, 12, 3, 1, 17, 2, true};
}

// PlayerData members in reverse order, values in that order.
TEST(NrbfReader, MembersInAnotherOrder) {
  PlayerData p = Sample();
  // The raw row holds nine member kinds, all 00 for primitive, then nine primitive types: 01 for
  // Boolean at both ends and 08 for Int32 between. The row reads the same in either order, so only
  // the names tell the reader where a value belongs.
  Bytes b =
      Stream()
          .Library(2, kLib)
          .U8(5)
          .I32(1)
          .Str("HotFix.Enum.PlayerData")
          .Names({"noShowDirectionsView", "ShowTalkLevel", "CurStandCellIndex", "turnCfgMultiple",
                  "CurTurnRewardId", "Turns", "MapId", "Coins", "PlayedGame"})
          .Raw(Hex("00 00 00 00 00 00 00 00 00 01 08 08 08 08 08 08 08 01"))
          .I32(2)
          .U8(1)
          .I32(p.ShowTalkLevel)
          .I32(p.CurStandCellIndex)
          .I32(p.turnCfgMultiple)
          .I32(p.CurTurnRewardId)
          .I32(p.Turns)
          .I32(p.MapId)
          .I32(p.Coins)
          .U8(1)
          .End()
          .Take();
  auto got = Save::DecodeRecord<PlayerData>(b);
  ASSERT_TRUE(got.value) << got.error;
  // Seven of the members are Int32, so a reader that went by position would still decode without
  // an error. Comparing the whole record is what shows a swap.
  EXPECT_EQ(*got.value, p);
}

// Extra members of every shape the format has are read past; the known ones still land.
TEST(NrbfReader, ExtraMembersAreIgnored) {
  // The nine kind bytes stand together, and the details follow only for the kinds that have them:
  // a type code for each primitive and for the Int16 array, a name and library id for the class,
  // nothing for String and StringArray. The last I32(7) before the values is the root's own
  // library. Tags holds a new string, a null and a reference to object 3, the text stored earlier
  // as Note.
  Bytes b = Stream()
                .Library(7, "Other, Version=1.0.0.0")
                .U8(5)
                .I32(1)
                .Str("HotFix.Enum.PlayerItemData")
                .Names({"Version", "ShaiziCount", "Note", "When", "Scores", "Parent",
                        "BoomItemCount", "Ch", "Tags"})
                // Int64, Int32, String, DateTime, PrimitiveArray(Int16), Class, Int32, Char,
                // StringArray
                .Raw(Hex("00 00 01 00 07 04 00 00 06"))
                .U8(9)
                .U8(8)
                .U8(13)
                .U8(7)
                .Str("Other.Parent")
                .I32(7)
                .U8(8)
                .U8(3)
                .I32(7)
                .Raw(Hex("01 02 03 04 05 06 07 08"))  // Version
                .I32(77)                              // ShaiziCount
                .String(3, "hello")                   // Note
                .Raw(Hex("00 00 00 00 00 00 00 00"))  // When
                .U8(15)
                .I32(4)
                .I32(3)
                .U8(7)
                .Raw(Hex("01 00 02 00 03 00"))  // Scores
                // Parent: a nested class whose library is declared in the member position.
                .Library(5, "Parent, Version=2.0.0.0")
                .U8(5)
                .I32(6)
                .Str("Other.Parent")
                .Names({"Depth"})
                .U8(0)
                .U8(8)
                .I32(5)
                .I32(1)
                .I32(9)                // BoomItemCount
                .Raw(Hex("E9 87 91"))  // Ch: one three-byte character
                .U8(17)
                .I32(8)
                .I32(3)
                .String(9, "a")
                .U8(10)
                .U8(9)
                .I32(3)  // Tags
                .End()
                .Take();
  auto got = Save::DecodeRecord<PlayerItemData>(b);
  ASSERT_TRUE(got.value) << got.error;
  PlayerItemData want;
  want.ShaiziCount = 77;
  want.BoomItemCount = 9;
  // BoomItemCount comes after the nested class, so it is only 9 if the array and the class before
  // it were read to their exact ends.
  EXPECT_EQ(*got.value, want);
}

TEST(NrbfReader, MissingMembersKeepTheirDefaults) {
  // Two of the nine members, with the Int32 ahead of the Boolean; the type row 00 00 08 01 follows
  // that order. The negative value shows that Int32 members are read as signed.
  Bytes b = Stream()
                .Library(2, kLib)
                .U8(5)
                .I32(1)
                .Str("HotFix.Enum.PlayerData")
                .Names({"Coins", "PlayedGame"})
                .Raw(Hex("00 00 08 01"))
                .I32(2)
                .I32(-40)
                .U8(1)
                .End()
                .Take();
  auto got = Save::DecodeRecord<PlayerData>(b);
  ASSERT_TRUE(got.value) << got.error;
  PlayerData want;
  want.Coins = -40;
  want.PlayedGame = true;
  EXPECT_EQ(*got.value, want);
  // The expected record takes its other members from the same defaults, so it would follow a
  // change to them; this line pins one default to false.
  EXPECT_FALSE(got.value->noShowDirectionsView);
}

// Classes stored without member types carry every value as a record of its own.
TEST(NrbfReader, UntypedMembersAsMemberPrimitiveTyped) {
  // Record kind 3 has no type row: the library id comes straight after the names. Each value then
  // brings its own record kind 8 and type code, so Coins is 8, 8 and the four bytes of -7.
  Bytes b = Stream()
                .Library(2, kLib)
                .U8(3)
                .I32(1)
                .Str("HotFix.Enum.PlayerData")
                .Names({"PlayedGame", "Coins", "MapId"})
                .I32(2)
                .U8(8)
                .U8(1)
                .U8(1)  // PlayedGame: Boolean true
                .U8(8)
                .U8(8)
                .I32(-7)  // Coins: Int32
                .U8(8)
                .U8(8)
                .I32(4)  // MapId
                .End()
                .Take();
  auto got = Save::DecodeRecord<PlayerData>(b);
  ASSERT_TRUE(got.value) << got.error;
  EXPECT_TRUE(got.value->PlayedGame);
  EXPECT_EQ(got.value->Coins, -7);
  EXPECT_EQ(got.value->MapId, 4);
}

// Object-typed members in a typed class, and the system class record for an integer written
// with MemberPrimitiveTyped.
TEST(NrbfReader, ObjectMembersAndUntypedInteger) {
  // Member kind 2, Object, has no detail after it, so the next I32 is already the library id. The
  // value has to name its type itself: 8 for the record, 8 for Int32, then 12.
  Bytes record = Stream()
                     .Library(2, kLib)
                     .U8(5)
                     .I32(1)
                     .Str("HotFix.Enum.PlayerItemData")
                     .Names({"JumpItemCount"})
                     .U8(2)
                     .I32(2)
                     .U8(8)
                     .U8(8)
                     .I32(12)
                     .End()
                     .Take();
  auto items = Save::DecodeRecord<PlayerItemData>(record);
  ASSERT_TRUE(items.value) << items.error;
  EXPECT_EQ(items.value->JumpItemCount, 12);

  // Record kind 2 is a system class without member types. It carries no library id, so the stream
  // declares no library, and the integer is the single member m_value.
  Bytes integer =
      Stream().U8(2).I32(1).Str("System.Int32").Names({"m_value"}).U8(8).U8(8).I32(31).End().Take();
  auto n = Save::Nrbf::ReadInt32Stream(integer);
  ASSERT_TRUE(n.value) << n.error;
  EXPECT_EQ(*n.value, 31);
}

// The identity as a reference to a string stored after the class, and as a null run.
TEST(NrbfReader, StringByReferenceAndNullRuns) {
  // The class holds only the reference, 9 and id 4. Object 4 comes after the class, so the
  // reference can't be resolved until the following record has been read.
  Bytes byRef = Stream()
                    .Library(2, kLib)
                    .U8(5)
                    .I32(1)
                    .Str("HotFix.Enum.UserData")
                    .Names({"ObjectId"})
                    .U8(1)
                    .I32(2)
                    .U8(9)
                    .I32(4)
                    .String(4, "玩家-identity")
                    .End()
                    .Take();
  auto user = Save::DecodeRecord<UserData>(byRef);
  ASSERT_TRUE(user.value) << user.error;
  EXPECT_EQ(user.value->ObjectId, "玩家-identity");

  // Kinds 1, 1, 0 make two strings and a primitive, whose type 1 is Boolean. Record 13 with count
  // 2 fills both strings, and the next byte is the value of Seen. A null ObjectId loads as the
  // empty text.
  Bytes nulls = Stream()
                    .Library(2, kLib)
                    .U8(5)
                    .I32(1)
                    .Str("HotFix.Enum.UserData")
                    .Names({"Alias", "ObjectId", "Seen"})
                    .U8(1)
                    .U8(1)
                    .U8(0)
                    .U8(1)
                    .I32(2)
                    .U8(13)
                    .U8(2)  // two nulls cover Alias and ObjectId
                    .U8(1)
                    .End()
                    .Take();
  auto empty = Save::DecodeRecord<UserData>(nulls);
  ASSERT_TRUE(empty.value) << empty.error;
  EXPECT_EQ(empty.value->ObjectId, "");
}

// An earlier object of the same class, and the root reusing its member list (ClassWithId).
TEST(NrbfReader, RootNamedByTheHeaderMayReuseAClass) {
  // Object 5 comes first, with the values 1 and 1. Record kind 1 then gives object id 1 and the id
  // of the class to copy, 5, followed directly by 60 and 3. The header names object 1 as the root,
  // so a reader that took the first object would return 1 and 1.
  Bytes b = Stream()
                .Library(2, kLib)
                .U8(5)
                .I32(5)
                .Str("HotFix.Enum.PlayerItemData")
                .Names({"ShaiziCount", "JumpItemCount"})
                .U8(0)
                .U8(0)
                .U8(8)
                .U8(8)
                .I32(2)
                .I32(1)
                .I32(1)
                .U8(1)
                .I32(1)
                .I32(5)
                .I32(60)
                .I32(3)
                .End()
                .Take();
  auto got = Save::DecodeRecord<PlayerItemData>(b);
  ASSERT_TRUE(got.value) << got.error;
  EXPECT_EQ(got.value->ShaiziCount, 60);
  EXPECT_EQ(got.value->JumpItemCount, 3);
}

// A large array that holds only a null run is read past without allocating for its length.
TEST(NrbfReader, LongNullArrayIsCheap) {
  // Record 16 claims 2147483647 elements, and record 14 covers them with one null run whose count
  // takes four bytes. ShaiziCount follows at once, so getting 8 shows that the run ended exactly
  // where the array did.
  Bytes b = Stream()
                .Library(2, kLib)
                .U8(5)
                .I32(1)
                .Str("HotFix.Enum.PlayerItemData")
                .Names({"Big", "ShaiziCount"})
                .U8(5)
                .U8(0)
                .U8(8)
                .I32(2)
                .U8(16)
                .I32(3)
                .I32(0x7FFFFFFF)
                .U8(14)
                .I32(0x7FFFFFFF)
                .I32(8)
                .End()
                .Take();
  auto got = Save::DecodeRecord<PlayerItemData>(b);
  ASSERT_TRUE(got.value) << got.error;
  EXPECT_EQ(got.value->ShaiziCount, 8);
}

Bytes ValidPlayerData() {
  return Save::EncodeRecord(Sample());
}

// Each level opens a class whose only member, Inner, is the next class, and the innermost holds a
// null, record 10. Classes have no closing record, so nothing is written on the way out.
// Nested(40) makes 41 classes with the root. Ids start at 10 to keep clear of object 1 and library
// 2.
Bytes Nested(int depth) {
  Stream s;
  s.Library(2, kLib).U8(5).I32(1).Str("HotFix.Enum.PlayerData").Names({"Inner"}).U8(2).I32(2);
  for (int i = 0; i < depth; ++i) s.U8(5).I32(10 + i).Str("N").Names({"Inner"}).U8(2).I32(2);
  s.U8(10);
  return s.End().Take();
}

// The reason is only a part of the expected message, found by searching; what names the case in a
// failure.
struct Malformed {
  const char* what;
  Bytes bytes;
  const char* reason;
};

TEST(NrbfReader, MalformedStreamsGiveAReason) {
  // Most cases are well formed up to a single fault, so that the reason can be tied to it. The
  // prefix FF FF FF FF 07 is a complete length of 2147483647, which runs past the file, while in
  // FF FF FF FF FF 01 the fifth byte still asks for another and the length itself is refused. 0x30
  // is the 48 of the expected message.
  const Malformed cases[] = {
      {"empty input", {}, "ends inside"},
      {"only the header", Stream().Take(), "no message end"},
      {"no header", Hex("0C 02 00 00 00 00 0B"), "serialization header"},
      {"other version", Stream::Bare().Header(1, 2).End().Take(), "version"},
      {"string length beyond the file",
       Stream().Library(2, kLib).U8(5).I32(1).Raw(Hex("FF FF FF FF 07")).Take(), "class name"},
      {"length prefix of six bytes",
       Stream().Library(2, kLib).U8(5).I32(1).Raw(Hex("FF FF FF FF FF 01")).Take(), "too large"},
      {"member count beyond the file",
       Stream().Library(2, kLib).U8(5).I32(1).Str("HotFix.Enum.PlayerData").I32(0x7FFFFFFF).Take(),
       "claims"},
      {"negative member count",
       Stream().Library(2, kLib).U8(5).I32(1).Str("HotFix.Enum.PlayerData").I32(-1).Take(),
       "claims"},
      {"unknown record kind", Stream().U8(0x30).End().Take(), "unknown record kind 48"},
      {"multi-dimensional array", Stream().U8(7).I32(1).End().Take(), "not supported"},
      {"unknown member kind",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"A"})
           .U8(9)
           .Take(),
       "member kind"},
      {"unknown primitive type",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"A"})
           .U8(0)
           .U8(4)
           .Take(),
       "primitive type"},
      {"undeclared library",
       Stream().U8(5).I32(1).Str("HotFix.Enum.PlayerData").Names({}).I32(2).End().Take(),
       "library 2"},
      {"object id used twice", Stream().String(1, "a").String(1, "b").End().Take(), "twice"},
      {"no root object", Stream().String(4, "a").End().Take(), "no root object"},
      {"reference to a missing object",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"A"})
           .U8(1)
           .I32(2)
           .U8(9)
           .I32(42)
           .End()
           .Take(),
       "object 42"},
      {"null run longer than the members",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"A"})
           .U8(1)
           .I32(2)
           .U8(13)
           .U8(3)
           .End()
           .Take(),
       "null run"},
      {"class reused before it is read", Stream().U8(1).I32(1).I32(9).End().Take(),
       "not been read"},
      {"nesting too deep", Nested(40), "too deeply"},
      {"negative array length", Stream().U8(16).I32(1).I32(-3).End().Take(), "length -3"},
      {"array longer than the file", Stream().U8(15).I32(1).I32(1000).U8(8).End().Take(),
       "ends inside"},
      {"message end inside an object",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"A"})
           .U8(1)
           .I32(2)
           .End()
           .Take(),
       "message ends"},
      {"root of another record type", Save::EncodeRecord(PlayerItemData{}),
       "the root object is HotFix.Enum.PlayerItemData, expected HotFix.Enum.PlayerData"},
      {"root is a string", Save::Nrbf::WriteStringStream("dat"), "a string"},
      {"root is an integer", Save::Nrbf::WriteInt32Stream(3), "System.Int32"},
      {"member of the wrong type",
       Stream()
           .Library(2, kLib)
           .U8(5)
           .I32(1)
           .Str("HotFix.Enum.PlayerData")
           .Names({"Coins"})
           .U8(0)
           .U8(9)
           .I32(2)
           .Raw(Hex("01 00 00 00 00 00 00 00"))
           .End()
           .Take(),
       "member Coins of HotFix.Enum.PlayerData holds Int64, expected an Int32"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case is read as PlayerData, which is why a sound PlayerItemData, string or integer
    // stream counts as a wrong root.
    auto got = Save::DecodeRecord<PlayerData>(c.bytes);
    EXPECT_FALSE(got.value);
    // Ties the test to the wording of the reader's messages: rewording one means changing its
    // fragment in the table too.
    EXPECT_NE(got.error.find(c.reason), std::string::npos) << "got: " << got.error;
  }
}

TEST(NrbfReader, WrongRootForMarkerAndInteger) {
  // The input is a sound file, so the refusal comes from the kind of its root and not from damage.
  auto marker = Save::Nrbf::ReadStringStream(ValidPlayerData());
  EXPECT_FALSE(marker.value);
  EXPECT_NE(marker.error.find("not a string"), std::string::npos) << marker.error;
  auto number = Save::Nrbf::ReadInt32Stream(Save::Nrbf::WriteStringStream("dat"));
  EXPECT_FALSE(number.value);
  EXPECT_NE(number.error.find("System.Int32"), std::string::npos) << number.error;
  // Record kind 4 is a system class with member types. The name System.Int32 is right and the
  // value 1 is readable, but the member is called "other", so there is no m_value to return.
  Bytes noValue =
      Stream().U8(4).I32(1).Str("System.Int32").Names({"other"}).U8(0).U8(8).I32(1).End().Take();
  auto missing = Save::Nrbf::ReadInt32Stream(noValue);
  EXPECT_FALSE(missing.value);
  EXPECT_NE(missing.error.find("m_value"), std::string::npos) << missing.error;
}

// Every cut of a valid file, and every byte of it changed, ends in a value or a reason.
TEST(NrbfReader, TruncatedAndMutatedFilesNeverCrash) {
  const Bytes valid = ValidPlayerData();
  // The loop stops before the full size, so the closing byte is missing from even the longest cut,
  // and no cut may load.
  for (std::size_t n = 0; n < valid.size(); ++n) {
    Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    auto got = Save::DecodeRecord<PlayerData>(cut);
    EXPECT_FALSE(got.value) << "a file cut to " << n << " bytes was read";
    EXPECT_FALSE(got.error.empty());
  }
  // Four fixed values, and the byte with its lowest bit flipped, which differs from the original
  // in any case. A fixed value may equal the byte it replaces, and then the file stays valid.
  for (std::size_t i = 0; i < valid.size(); ++i)
    for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0x80},
                           std::uint8_t{0xFF}, static_cast<std::uint8_t>(valid[i] ^ 1)}) {
      Bytes changed = valid;
      changed[i] = v;
      auto got = Save::DecodeRecord<PlayerData>(changed);
      // Holds only when there is a value or a reason, but not both and not neither. Which of the
      // two is left open, since a changed Coins byte, for one, still makes a readable file.
      EXPECT_NE(got.value.has_value(), !got.error.empty()) << "byte " << i;
    }
}

}  // namespace

namespace {
// A record's encoding with its layout's part made once gives the bytes of the whole stream
// written member by member, whatever the values: texts whose length prefix takes one byte or
// two, the empty text, text beyond ASCII, and the extremes of the integers.
TEST(NrbfWriter, ARecordEncodedAgainGivesTheBytesOfItsMembersWrittenInFull) {
  // The reference route: it hands the type name and the record's members to WriteClassStream,
  // where EncodeRecord is the route under test. Being generic, it serves the three record types
  // below.
  auto whole = [](const auto& record) {
    using T = std::decay_t<decltype(record)>;
    return Save::Nrbf::WriteClassStream(T::Layout().typeName, Save::RecordMembers(record));
  };
  // The length prefix carries seven bits a byte, so 127 is the last length to fit in one byte and
  // 128 the first to need two. 20000 is past 16383 and takes three. The last text has more bytes
  // than characters, and the prefix counts bytes.
  for (const std::string& id :
       {std::string(), std::string("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"), std::string(127, 'x'),
        std::string(128, 'y'), std::string(20000, 'z'), std::string("玩家-ü-🎲")}) {
    SCOPED_TRACE(std::to_string(id.size()) + " bytes of identity");
    EXPECT_EQ(Save::EncodeRecord(UserData{id}), whole(UserData{id}));
  }
  // The smallest Int32 is written as -2147483647 - 1 because the literal 2147483648 does not fit a
  // 32-bit int.
  const PlayerData players[] = {
      {},
      {true, -2147483647 - 1, 2147483647, 41, 3, 1, 19, -1, true},
      {false, 2350, 3, 0, 0, 0, 12, 1, true},
  };
  for (const PlayerData& p : players) {
    SCOPED_TRACE("coins " + std::to_string(p.Coins));
    EXPECT_EQ(Save::EncodeRecord(p), whole(p));
  }
  const PlayerItemData items[] = {{}, {-1, 2147483647, 2, 1, 3, 4}};
  for (const PlayerItemData& i : items) EXPECT_EQ(Save::EncodeRecord(i), whole(i));
}
}  // namespace
