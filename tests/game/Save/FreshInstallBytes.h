// The files of a fresh install, byte for byte as the save layouts list them: the player's
// progress with its first-run values, the item counters, an identity record, a marker. Shared by
// the save store's tests and the whole-program tests.
#pragma once

#include <string>

#include "Save/SaveTestSupport.h"

namespace savetest {

// Builds the expected byte strings by joining hex pairs and texts, so a layout can be compared
// piece by piece with its listing. The 17-byte stream start and the library record come first; the
// player, item and identity streams are joined from both and close with 0B, while the marker does
// without the library. Each text follows a hex piece whose last byte is its length, so changing a
// text means changing that byte too. The constants are initialized in the order written, so each
// has to stay below those it is joined from.
inline const Bytes kHeader = Hex("00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00");
// 0C opens a library record and 02 is the id that the class records below repeat after their
// member types. The last byte, 0x46, is the length of the text, 70 characters.
inline const Bytes kLibrary =
    Join({Hex("0C 02 00 00 00 46"),
          Text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")});

// DataType/PlayerData.dat of a fresh install, as listed offset by offset.
inline const Bytes kFreshPlayerData = Join({kHeader,
                                            kLibrary,
                                            Hex("05 01 00 00 00 16"),
                                            Text("HotFix.Enum.PlayerData"),
                                            Hex("09 00 00 00"),
                                            Hex("0A"),
                                            Text("PlayedGame"),
                                            Hex("05"),
                                            Text("Coins"),
                                            Hex("05"),
                                            Text("MapId"),
                                            Hex("05"),
                                            Text("Turns"),
                                            Hex("0F"),
                                            Text("CurTurnRewardId"),
                                            Hex("0F"),
                                            Text("turnCfgMultiple"),
                                            Hex("11"),
                                            Text("CurStandCellIndex"),
                                            Hex("0D"),
                                            Text("ShowTalkLevel"),
                                            Hex("14"),
                                            Text("noShowDirectionsView"),
                                            Hex("00 00 00 00 00 00 00 00 00"),
                                            Hex("01 08 08 08 08 08 08 08 01"),
                                            Hex("02 00 00 00"),
                                            Hex("00"),
                                            Hex("00 00 00 00"),
                                            Hex("01 00 00 00"),
                                            Hex("00 00 00 00"),
                                            Hex("01 00 00 00"),
                                            Hex("00 00 00 00"),
                                            Hex("00 00 00 00"),
                                            Hex("01 00 00 00"),
                                            Hex("00"),
                                            Hex("0B")});

// After the six names come six zero bytes for the member kinds and six 08 bytes for Int32, then
// the library id 2. The values are 24 zero bytes, four for each counter. A new member therefore
// needs a name with its length, one more byte in both type rows, four more value bytes and a
// higher count than 06.
inline const Bytes kFreshPlayerItemData = Join({kHeader,
                                                kLibrary,
                                                Hex("05 01 00 00 00 1A"),
                                                Text("HotFix.Enum.PlayerItemData"),
                                                Hex("06 00 00 00"),
                                                Hex("0B"),
                                                Text("ShaiziCount"),
                                                Hex("10"),
                                                Text("ShaiZiBreakCount"),
                                                Hex("0D"),
                                                Text("JumpItemCount"),
                                                Hex("10"),
                                                Text("RefreshItemCount"),
                                                Hex("11"),
                                                Text("AddPointItemCount"),
                                                Hex("0D"),
                                                Text("BoomItemCount"),
                                                Hex("00 00 00 00 00 00"),
                                                Hex("08 08 08 08 08 08"),
                                                Hex("02 00 00 00"),
                                                Hex("00 00 00 00 00 00 00 00 00 00 00 00"),
                                                Hex("00 00 00 00 00 00 00 00 00 00 00 00"),
                                                Hex("0B")});

// 36 characters, the length UserDataBytes writes as 0x24.
inline const std::string kIdentity = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
// The root is a string record here, not a class: 06, object id 1, length 3 and the three bytes of
// "dat". Nothing in it refers to a library, so kLibrary is left out.
inline const Bytes kMarker = Join({kHeader, Hex("06 01 00 00 00 03 64 61 74"), Hex("0B")});

// The identity record for any 36-character identity.
inline Bytes UserDataBytes(const std::string& identity) {
  // The length byte 0x24 is fixed, so a text of another size gives a stream whose prefix disagrees
  // with its content. The class is object 1 and its library 2; the text sits in the member's place
  // as a string record, 06, with object id 3.
  return Join({kHeader, kLibrary, Hex("05 01 00 00 00 14"), Text("HotFix.Enum.UserData"),
               Hex("01 00 00 00"), Hex("08"), Text("ObjectId"), Hex("01"), Hex("02 00 00 00"),
               Hex("06 03 00 00 00 24"), Text(identity), Hex("0B")});
}

inline const Bytes kUserData = UserDataBytes(kIdentity);

}  // namespace savetest
