// The item table: every item of the game as one 566-byte record, read once at start-up
// from "Dat\Item3.dat" and "Dat\Item4.dat" (plain arrays of records, stored scrambled),
// with three built-in items appended, an id index over all 65,536 ids, the suit-stone
// table, the inlay-stone list that a server message fills, and fixed rules over item ids.
// Index 0 of the table is never an item: every id without a record leads to it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

class KeySettings;

// A text field of a record: a length byte and up to N bytes (the classic short string).
template <size_t N>
struct ShortStr {
    uint8_t Length = 0;
    std::array<char, N> Bytes{};

    // The text; a length byte above N (damaged data) is taken as N.
    ByteString Str() const { return ByteString(Bytes.data(), std::min<size_t>(Length, N)); }
    bool Empty() const { return Length == 0; }
    // Stores `s`, cut to N bytes.
    void Set(std::string_view s) {
        const size_t n = std::min(s.size(), N);
        Bytes.fill(0);
        std::copy_n(s.data(), n, Bytes.begin());
        Length = static_cast<uint8_t>(n);
    }
};

constexpr size_t kItemRecordSize = 566;

// One item record (file layout in the offsets noted; little-endian).
struct ItemRd {
    ShortStr<64> Name;                  // 0
    std::array<uint8_t, 65> Reserved65{};  // 65, not read
    uint16_t Id = 0;                    // 130
    uint8_t Category = 0;               // 132
    uint8_t Kind = 0;                   // 133
    int32_t Bonus1Code = 0;             // 134
    int32_t Bonus1Value = 0;            // 138
    int32_t Bonus2Code = 0;             // 142
    int32_t Bonus2Value = 0;            // 146
    int32_t Bonus3Code = 0;             // 150
    int32_t Bonus3Value = 0;            // 154
    uint16_t NeedArtId = 0;             // 158
    uint16_t NeedArtLevel = 0;          // 160
    uint8_t EquipSlot = 0;              // 162
    uint8_t BattleParam = 0;            // 163
    uint8_t Reserved164 = 0;            // 164
    uint8_t NeedRoleType = 0;           // 165
    int32_t NeedCode = 0;               // 166
    uint16_t NeedValue = 0;             // 170
    uint8_t Reserved172 = 0;            // 172
    uint8_t MaxUses = 0;                // 173
    int16_t KindParam = 0;              // 174
    uint8_t TradeClass = 0;             // 176
    std::array<uint8_t, 2> Reserved177{};  // 177
    int32_t Price = 0;                  // 179
    uint8_t Weight = 0;                 // 183
    uint16_t PictureNo = 0;             // 184
    ShortStr<6> FemalePart;             // 186
    ShortStr<255> Description;          // 193
    uint8_t Reserved449 = 0;            // 449
    ShortStr<5> GroundPicture;          // 450
    int32_t KindValue = 0;              // 456
    ShortStr<6> MalePart;               // 460
    uint8_t UseAction = 0;              // 467
    int32_t UseParam = 0;               // 468
    std::array<uint8_t, 94> UseData{};  // 472
};

// Reads one record from its 566 stored bytes, field by field.
ItemRd ParseItemRd(const uint8_t* bytes);

// The constants of the item files' scramble, one per masked field and of its width
// (keys.ini, "item_mask_*").
struct ItemMasks {
    uint16_t Id = 0;
    uint8_t Kind = 0;
    std::array<uint32_t, 6> Bonus{};  // Bonus1Code, Bonus1Value, ... Bonus3Value
    uint8_t EquipSlot = 0;
    uint8_t BattleParam = 0;
    uint8_t MaxUses = 0;
    uint32_t Price = 0;
    uint8_t Weight = 0;
    uint16_t PictureNo = 0;

    // Raises a PlainError naming a missing or too wide setting.
    static ItemMasks FromKeys(const KeySettings& keys);
};

// Undoes the scramble of one stored record in place (the same operation scrambles it):
// the first 20 name bytes and the first 254 description bytes are reversed, and each
// masked field is XORed with its constant.
void DescrambleItemBytes(uint8_t* bytes, const ItemMasks& masks);

struct SuitStoneRd {
    uint16_t Key = 0;
    uint8_t Reserved2 = 0;
    uint8_t AttrKind = 0;
    uint8_t LevelCount = 0;
    std::array<int32_t, 15> LevelValue{};  // level n at [n - 1]
};
constexpr size_t kSuitStoneRecordSize = 65;

struct InlayStoneRd {
    uint16_t Key = 0;
    std::array<uint8_t, 45> Data{};  // as the server sends it
};

constexpr int kItemTableSize = 30001;  // indexes 0 .. 30,000
constexpr int kMaxFileItemRecords = 29998;  // record 0, the file items and 3 built-ins fit
constexpr int kSuitStoneTableSize = 100;
constexpr int kInlayStoneListSize = 500;

std::array<ItemRd, kItemTableSize>& ItemTable();
uint16_t& ItemCount();  // records 1 .. ItemCount are the items
std::array<uint16_t, 65536>& ItemIdIndex();
std::array<SuitStoneRd, kSuitStoneTableSize>& SuitStoneTable();
uint16_t& SuitStoneCount();
std::array<InlayStoneRd, kInlayStoneListSize>& InlayStoneList();
uint16_t& InlayStoneCount();

// Loads both item files, descrambles, appends the built-in items and loads the suit
// stones. A missing file is skipped; an existing file that cannot be read raises a
// ReadError. When the files hold no record at all the table stays empty (ItemCount 0),
// the fault is logged and the result is false. Records beyond what the table holds are
// cut with a log line.
bool LoadItemTable();
// Fills ItemIdIndex from records 1 .. ItemCount (run once, right after LoadItemTable):
// among records with one id the last one with a name wins, a nameless one never replaces.
void FillItemIdIndex();

// The table index of `id`, 0 when no record carries it.
uint16_t ItemIndexOfId(uint16_t id);
// The record of `id` (record 0 when none) and its index; an index above 30,000 raises a
// range error.
ItemRd& ItemRecordOfId(uint16_t id, uint16_t& index);
ItemRd& ItemRecordOfId(uint16_t id);
// The highest index whose Name equals `text` byte for byte, 0 when none (an index, not an id).
uint16_t FindItemByName(std::string_view text);

// Clears the suit-stone table and the inlay-stone list, then reads "Dat\SuitStone.dat".
void LoadSuitStones();
// 1-based position of the first suit stone with `key`, -1 when none.
int32_t FindSuitStone(uint16_t key);
// 1-based position of the first inlay-stone record with `key`, -1 when none (a key
// outside 0..65,535 never matches).
int32_t FindInlayStoneRecord(int32_t key);

// 1..6 for the items of the special kinds, -1 for every other id.
int32_t ItemSpecialKind(uint16_t id);
// Upgrade class 1..8 with its highest level 1..3; 0 and 0 for every other id.
int32_t ItemUpgradeClass(uint16_t id, int32_t& maxLevel);
// 1..4 for the four items of special kind 6, 0 otherwise.
int32_t ItemSpecialSubKind(uint16_t id);
// No item takes inlay stones: false with count 0.
bool GetInlayLimit(uint16_t id, int32_t& count);
bool HasInlayLimit(uint16_t id);

}  // namespace qc
