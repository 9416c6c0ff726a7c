/*
 * Builds the in-memory item table and the suit-stone table from their data files and answers
 * lookups on them. LoadItemTable clears the table, reads two files of fixed-size records in order,
 * descrambles and parses each record, appends the built-in items and then loads the suit stones.
 * FillItemIdIndex is a separate step that must run after every load, since the lookups by id go
 * only through that index. Index 0 stands for "no item" throughout, so real items start at 1. The
 * functions at the end classify item ids from fixed ranges and need no loaded data.
 */
#include "engine/tables/item_table.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "base/zeroed_block.h"
#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/data_fault.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTablesItemTableInstances {
    // About 17 MB of which the data fills a few records: made from cleared pages.
    ZeroedBlock<std::array<ItemRd, kItemTableSize>> ItemTable;
    // The highest index in use, not the number of slots filled: record 0 is not counted, so loops
    // run from 1 to ItemCount inclusive.
    uint16_t ItemCount = 0;
    // Maps an item id to its table index, with 0 for an id that no record has.
    std::array<uint16_t, 65536> ItemIdIndex{};
    std::array<SuitStoneRd, kSuitStoneTableSize> SuitStoneTable;
    uint16_t SuitStoneCount = 0;
    std::array<InlayStoneRd, kInlayStoneListSize> InlayStoneList;
    uint16_t InlayStoneCount = 0;
};

std::array<ItemRd, kItemTableSize>& ItemTable() { return Instance<EngineTablesItemTableInstances>().ItemTable.Get(); }
uint16_t& ItemCount() { return Instance<EngineTablesItemTableInstances>().ItemCount; }
std::array<uint16_t, 65536>& ItemIdIndex() { return Instance<EngineTablesItemTableInstances>().ItemIdIndex; }
std::array<SuitStoneRd, kSuitStoneTableSize>& SuitStoneTable() { return Instance<EngineTablesItemTableInstances>().SuitStoneTable; }
uint16_t& SuitStoneCount() { return Instance<EngineTablesItemTableInstances>().SuitStoneCount; }
std::array<InlayStoneRd, kInlayStoneListSize>& InlayStoneList() { return Instance<EngineTablesItemTableInstances>().InlayStoneList; }
uint16_t& InlayStoneCount() { return Instance<EngineTablesItemTableInstances>().InlayStoneCount; }

namespace {

// Copies all N text bytes whatever the length byte says, so a field takes N + 1 bytes on file; the
// description, for example, runs from 193 up to the next field at 449.
template <size_t N>
void ReadStr(ShortStr<N>& s, const uint8_t* p) {
    s.Length = p[0];
    std::memcpy(s.Bytes.data(), p + 1, N);
}

template <size_t N>
void ReadBytes(std::array<uint8_t, N>& a, const uint8_t* p) {
    std::memcpy(a.data(), p, N);
}

// XORs the little-endian field of `width` bytes at `at` with a constant.
void XorField(uint8_t* p, size_t at, size_t width, uint32_t constant) {
    // Takes the constant low byte first, independent of the host's byte order: 0x1234 at width 2
    // applies 0x34 to the first byte and 0x12 to the second. The width must not exceed 4, the size
    // of the constant.
    for (size_t k = 0; k < width; ++k) p[at + k] ^= static_cast<uint8_t>(constant >> (8 * k));
}

// The rows below are filled by position, so the member order here must match them.
struct BuiltIn {
    const char* name;
    uint16_t id;
    uint8_t kind, equipSlot, byte172, maxUses, tradeClass;
    int32_t price;
    uint8_t weight;
    uint16_t pictureNo;
    const char* description;
    const char* groundPicture;
};

const BuiltIn kBuiltIns[] = {
    {"江湖追杀令", 48036, 38, 0, 0, 30, 10, 1, 1, 40006, "使用後可以直接飞到所欲追杀对象之身边(限定场景)", "gd071"},
    {"幸运宝戒", 23052, 13, 8, 200, 200, 1, 1, 1, 23018, "装备後进行打宝，得到的宝物会得到2倍", "g1743"},
    {"沧岚代币", 63057, 46, 0, 200, 200, 4, 0, 1, 36003, "沧岚代币", ""},
};

// Fields that BuiltIn does not carry, such as the bonuses and requirements, keep the values of a
// new ItemRd.
ItemRd MakeBuiltIn(const BuiltIn& b) {
    ItemRd r;
    r.Name.Set(b.name);
    r.Id = b.id;
    r.Kind = b.kind;
    r.EquipSlot = b.equipSlot;
    r.Reserved172 = b.byte172;
    r.MaxUses = b.maxUses;
    r.TradeClass = b.tradeClass;
    r.Price = b.price;
    r.Weight = b.weight;
    r.PictureNo = b.pictureNo;
    r.Description.Set(b.description);
    r.GroundPicture.Set(b.groundPicture);
    return r;
}

struct IdRange {
    uint16_t lo, hi;
};

}  // namespace

// Reads by explicit byte offset because the stored record is packed: Price, for instance, starts
// at the odd offset 179. It expects plain bytes, so a scrambled record must go through
// DescrambleItemBytes first.
ItemRd ParseItemRd(const uint8_t* p) {
    ItemRd r;
    ReadStr(r.Name, p + 0);
    ReadBytes(r.Reserved65, p + 65);
    r.Id = LoadLE16(p + 130);
    r.Category = p[132];
    r.Kind = p[133];
    r.Bonus1Code = LoadLEInt32(p + 134);
    r.Bonus1Value = LoadLEInt32(p + 138);
    r.Bonus2Code = LoadLEInt32(p + 142);
    r.Bonus2Value = LoadLEInt32(p + 146);
    r.Bonus3Code = LoadLEInt32(p + 150);
    r.Bonus3Value = LoadLEInt32(p + 154);
    r.NeedArtId = LoadLE16(p + 158);
    r.NeedArtLevel = LoadLE16(p + 160);
    r.EquipSlot = p[162];
    r.BattleParam = p[163];
    r.Reserved164 = p[164];
    r.NeedRoleType = p[165];
    r.NeedCode = LoadLEInt32(p + 166);
    r.NeedValue = LoadLE16(p + 170);
    r.Reserved172 = p[172];
    r.MaxUses = p[173];
    r.KindParam = static_cast<int16_t>(LoadLE16(p + 174));
    r.TradeClass = p[176];
    ReadBytes(r.Reserved177, p + 177);
    r.Price = LoadLEInt32(p + 179);
    r.Weight = p[183];
    r.PictureNo = LoadLE16(p + 184);
    ReadStr(r.FemalePart, p + 186);
    ReadStr(r.Description, p + 193);
    r.Reserved449 = p[449];
    ReadStr(r.GroundPicture, p + 450);
    r.KindValue = LoadLEInt32(p + 456);
    ReadStr(r.MalePart, p + 460);
    r.UseAction = p[467];
    r.UseParam = LoadLEInt32(p + 468);
    ReadBytes(r.UseData, p + 472);
    return r;
}

// The number passed with each name is the byte width of the field the mask is applied to, and it
// must agree with the width used in DescrambleItemBytes.
ItemMasks ItemMasks::FromKeys(const KeySettings& k) {
    ItemMasks m;
    m.Id = static_cast<uint16_t>(k.Constant("item_mask_id", 2));
    m.Kind = static_cast<uint8_t>(k.Constant("item_mask_kind", 1));
    // Code and value alternate in the order of the stored fields, since the masks are applied at
    // 134 + 4 * i: i = 3 gives 146, the second bonus value.
    const char* bonus[6] = {"item_mask_bonus1_code", "item_mask_bonus1_value", "item_mask_bonus2_code",
                            "item_mask_bonus2_value", "item_mask_bonus3_code", "item_mask_bonus3_value"};
    for (size_t i = 0; i < m.Bonus.size(); ++i) m.Bonus[i] = k.Constant(bonus[i], 4);
    m.EquipSlot = static_cast<uint8_t>(k.Constant("item_mask_equip_slot", 1));
    m.BattleParam = static_cast<uint8_t>(k.Constant("item_mask_battle_param", 1));
    m.MaxUses = static_cast<uint8_t>(k.Constant("item_mask_max_uses", 1));
    m.Price = k.Constant("item_mask_price", 4);
    m.Weight = static_cast<uint8_t>(k.Constant("item_mask_weight", 1));
    m.PictureNo = static_cast<uint16_t>(k.Constant("item_mask_picture_no", 2));
    return m;
}

// Works in place on one full stored record. The reversals cover fixed spans, not the text length:
// bytes 1 to 20 of the name and bytes 194 to 447 of the description. The length bytes at 0 and
// 193, and the description's last byte at 448, stay where they are. Running it twice restores the
// input, because reversing and XOR both undo themselves.
void DescrambleItemBytes(uint8_t* p, const ItemMasks& m) {
    std::reverse(p + 1, p + 21);
    std::reverse(p + 194, p + 448);
    XorField(p, 130, 2, m.Id);
    XorField(p, 133, 1, m.Kind);
    for (size_t i = 0; i < m.Bonus.size(); ++i) XorField(p, 134 + 4 * i, 4, m.Bonus[i]);
    XorField(p, 162, 1, m.EquipSlot);
    XorField(p, 163, 1, m.BattleParam);
    XorField(p, 173, 1, m.MaxUses);
    XorField(p, 179, 4, m.Price);
    XorField(p, 183, 1, m.Weight);
    XorField(p, 184, 2, m.PictureNo);
}

bool LoadItemTable() {
    static_assert(std::is_trivially_copyable_v<ItemRd>);
    Instance<EngineTablesItemTableInstances>().ItemTable.Reset();  // all fields 0, all texts empty
    // Stays 0 until both files have been read, so an error thrown midway leaves the table counted
    // as empty even if some slots are already filled.
    ItemCount() = 0;
    const ItemMasks masks = ItemMasks::FromKeys(Keys());
    int total = 0;  // records read, record 0 included
    // The order matters: both files share one running index, so the first record of the second
    // file is an ordinary item unless the first file supplied none.
    for (const char* name : {"Dat\\Item3.dat", "Dat\\Item4.dat"}) {
        auto path = DataPath(name);
        if (!path || !platform::FileExists(*path)) {  // a missing file is skipped
            LogDataFault(name, DataFault::Missing);
            continue;
        }
        std::optional<std::string> data = platform::ReadWholeFile(*path);
        if (!data) throw ReadError(std::string("cannot read ") + name);
        // Whole records are read whatever the size; a size that does not fit is named.
        if (const std::string why = RecordSizeFault(data->size(), kItemRecordSize); !why.empty())
            LogDataFault(name, DataFault::Damaged, why);
        size_t n = data->size() / kItemRecordSize;  // a trailing partial record is ignored
        // Cannot go negative, because n is cut to the room left in each file. Record 0 uses up one
        // place of the limit.
        const size_t room = static_cast<size_t>(kMaxFileItemRecords - total);
        if (n > room) {
            LogError(std::string("item table full: ") + name + " holds " + std::to_string(n) + " records, " +
                     std::to_string(n - room) + " cut");
            n = room;
        }
        for (size_t k = 0; k < n; ++k) {
            // The record is descrambled in this copy, and the file buffer keeps its stored bytes.
            uint8_t rec[kItemRecordSize];
            std::memcpy(rec, data->data() + k * kItemRecordSize, kItemRecordSize);
            // Record 0 is kept exactly as stored; it is never an item.
            if (total != 0) DescrambleItemBytes(rec, masks);
            ItemRd& r = ItemTable()[static_cast<size_t>(total)];
            r = ParseItemRd(rec);
            // Has to come after descrambling and parsing, as the stored id is masked.
            if (total != 0 && r.Id == 58276) r.TradeClass = 4;
            ++total;
        }
    }
    // With no record at all the built-in items are not added either, and ItemCount remains 0. The
    // suit stones are still loaded, so they never keep entries from an earlier load.
    if (total == 0) {
        LogError("no item table: Dat\\Item3.dat and Dat\\Item4.dat hold no record");
        LoadSuitStones();
        return false;
    }
    // With 100 records read, the last index is 99; the three built-ins then take 100 to 102 and
    // ItemCount ends at 102. The table therefore needs three slots beyond the file limit.
    ItemCount() = static_cast<uint16_t>(total - 1);
    for (const BuiltIn& b : kBuiltIns) {
        ++ItemCount();
        At(ItemTable(), ItemCount()) = MakeBuiltIn(b);
    }
    LoadSuitStones();
    return true;
}

// Among records that share an id, the last one with a name wins, and an unnamed record counts only
// if the id has no entry yet. If records 5 and 9 share an id, 9 is chosen when it has a name,
// otherwise 5 stays.
void FillItemIdIndex() {
    ItemIdIndex().fill(0);
    // The 32-bit counter cannot wrap, even if ItemCount were 65,535.
    for (uint32_t i = 1; i <= ItemCount(); ++i) {
        const ItemRd& r = At(ItemTable(), i);
        uint16_t& entry = ItemIdIndex()[r.Id];
        if (entry == 0 || !r.Name.Empty()) entry = static_cast<uint16_t>(i);
    }
}

uint16_t ItemIndexOfId(uint16_t id) { return ItemIdIndex()[id]; }

// An unknown id yields index 0 and record 0, so callers should test the index before using the
// record. The reference is to the table itself, and writing through it changes the item for
// everyone.
ItemRd& ItemRecordOfId(uint16_t id, uint16_t& index) {
    index = ItemIdIndex()[id];
    return At(ItemTable(), index);
}

ItemRd& ItemRecordOfId(uint16_t id) {
    uint16_t index = 0;
    return ItemRecordOfId(id, index);
}

// Searches from the end, so among equal names the last loaded wins and the built-in items come
// before those from the files. Returns 0 when nothing matches.
uint16_t FindItemByName(std::string_view text) {
    for (uint32_t i = ItemCount(); i >= 1; --i)
        if (At(ItemTable(), i).Name.Str() == text) return static_cast<uint16_t>(i);
    return 0;
}

void LoadSuitStones() {
    // Cleared before the file is looked for, so a missing file leaves empty tables, not old ones.
    SuitStoneCount() = 0;
    SuitStoneTable().fill(SuitStoneRd{});
    InlayStoneCount() = 0;
    InlayStoneList().fill(InlayStoneRd{});
    auto path = DataPath("Dat\\SuitStone.dat");
    if (!path || !platform::FileExists(*path)) return;
    std::optional<std::string> data = platform::ReadWholeFile(*path);
    if (!data) throw ReadError("cannot read Dat\\SuitStone.dat");
    // A file that ends before its terminating record ends the table there.
    const size_t records = std::min<size_t>(data->size() / kSuitStoneRecordSize, kSuitStoneTableSize);
    for (size_t k = 0; k < records; ++k) {
        const auto* p = reinterpret_cast<const uint8_t*>(data->data()) + k * kSuitStoneRecordSize;
        SuitStoneRd& s = SuitStoneTable()[k];
        s.Key = LoadLE16(p);
        s.Reserved2 = p[2];
        s.AttrKind = p[3];
        s.LevelCount = p[4];
        for (size_t l = 0; l < s.LevelValue.size(); ++l) s.LevelValue[l] = LoadLEInt32(p + 5 + 4 * l);
        // The record with key 0 has already been written to its slot, but the count excludes it
        // and FindSuitStone does not reach it. Records after it are ignored.
        if (s.Key == 0) break;  // the terminating record is not counted
        ++SuitStoneCount();
    }
}

// Returns a position counted from 1: a match in the first slot gives 1, so subtract 1 before
// indexing SuitStoneTable. No match gives -1, not 0.
int32_t FindSuitStone(uint16_t key) {
    for (int32_t i = 0; i < SuitStoneCount(); ++i)
        if (At(SuitStoneTable(), i).Key == key) return i + 1;
    return -1;
}

int32_t FindInlayStoneRecord(int32_t key) {
    // Keys that do not fit in 16 bits are refused before the scan. The result is counted from 1,
    // as in FindSuitStone.
    if (key < 0 || key > 65535) return -1;
    for (int32_t i = 0; i < InlayStoneCount(); ++i)
        if (At(InlayStoneList(), i).Key == key) return i + 1;
    return -1;
}

// Returns 1 to 6, or -1 for an id in no range. Neighbouring ids can differ: 11184 gives 3, 11185
// gives -1 and 11186 gives 2.
int32_t ItemSpecialKind(uint16_t id) {
    struct Rule {
        int32_t kind;
        IdRange range;
    };
    static const Rule kRules[] = {
        {1, {11178, 11178}}, {1, {12179, 12179}}, {1, {13103, 13103}}, {1, {14093, 14093}}, {1, {15117, 15117}},
        {1, {18118, 18118}}, {1, {23053, 23053}}, {1, {24045, 24045}}, {1, {24086, 24086}}, {1, {26098, 26099}},
        {2, {11186, 11186}}, {2, {12187, 12187}}, {2, {13111, 13111}}, {2, {14101, 14101}}, {2, {15125, 15125}},
        {2, {18126, 18126}},
        {3, {11180, 11184}}, {3, {12181, 12185}}, {3, {13105, 13109}}, {3, {14095, 14099}}, {3, {15119, 15123}},
        {3, {18120, 18124}},
        {4, {61811, 61812}}, {4, {61831, 61832}}, {4, {61851, 61855}},
        {5, {44119, 44121}},
        {6, {22097, 22097}}, {6, {25086, 25086}}, {6, {26103, 26103}}, {6, {27176, 27176}},
    };
    // Asked for every item a bag takes: the rules are laid out once as a kind per id.
    static const std::array<int8_t, 65536> kKindOfId = [] {
        std::array<int8_t, 65536> kinds;
        kinds.fill(-1);
        // A filled entry is not overwritten, so if ranges overlap the earlier rule decides.
        for (const Rule& r : kRules)
            for (uint32_t i = r.range.lo; i <= r.range.hi; ++i)
                if (kinds[i] == -1) kinds[i] = static_cast<int8_t>(r.kind);
        return kinds;
    }();
    return kKindOfId[id];
}

// Returns the class, 1 to 8, and sets maxLevel to that class's limit. Id 34910 lies in the fourth
// range of the first row and gives class 1 with level 1; id 34490 falls between two ranges and
// gives 0 for both.
int32_t ItemUpgradeClass(uint16_t id, int32_t& maxLevel) {
    struct Rule {
        int32_t cls, level;
        IdRange ranges[6];
    };
    static const Rule kRules[] = {
        {1, 1, {{34481, 34488}, {34501, 34508}, {34521, 34528}, {34908, 34913}}},
        {2, 1, {{34541, 34548}, {34561, 34568}, {34581, 34588}, {34914, 34919}}},
        {3, 1, {{34601, 34608}, {34621, 34628}, {34641, 34648}, {34920, 34925}}},
        {4, 2, {{34661, 34668}, {34681, 34688}, {34701, 34708}, {34926, 34931}}},
        {5, 2, {{34721, 34728}, {34741, 34748}, {34761, 34768}, {34932, 34937}}},
        {6, 2, {{34781, 34788}, {34801, 34808}, {34821, 34828}, {34938, 34943}}},
        {7, 3, {{34841, 34848}, {34861, 34868}, {34881, 34888}, {34944, 34949}}},
        {8, 3, {{34361, 34363}, {34381, 34383}, {34401, 34403}, {34421, 34423}, {34441, 34443}, {34461, 34463}}},
    };
    maxLevel = 0;
    // Rows with fewer than six ranges are padded with zeros. Without the test on lo, id 0 would
    // match such padding and be reported as class 1.
    for (const Rule& r : kRules)
        for (const IdRange& range : r.ranges)
            if (range.lo != 0 && id >= range.lo && id <= range.hi) {
                maxLevel = r.level;
                return r.cls;
            }
    return 0;
}

// Tells apart the four ids that ItemSpecialKind puts in kind 6; any other id gives 0. An id added
// to that kind needs its own case here.
int32_t ItemSpecialSubKind(uint16_t id) {
    switch (id) {
        case 25086: return 1;
        case 26103: return 2;
        case 22097: return 3;
        case 27176: return 4;
        default: return 0;
    }
}

bool GetInlayLimit(uint16_t, int32_t& count) {
    count = 0;
    return false;
}

bool HasInlayLimit(uint16_t id) {
    int32_t count = 0;
    return GetInlayLimit(id, count);
}

}  // namespace qc
