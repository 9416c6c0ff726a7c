/*
 * Turns item and suit-stone records into the bytes of their files. An item record is first laid
 * out plainly at fixed offsets, then scrambled, and the results are joined without a header or
 * count, so an empty list gives an empty string. Suit-stone records go through the same put helper
 * but stay unscrambled. The helpers write into a string that already has its full size and do not
 * check bounds.
 */
#include "support/item_table_writer.h"

#include <algorithm>

#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc::test {
namespace {

// Writes the low width bytes of v, lowest first: 566 (0x0236) with width 2 becomes 36 02. Higher
// bits are dropped silently, and width must not exceed 8.
void Put(std::string& s, size_t at, uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Copies the whole Bytes array, not just Length bytes, so whatever lies behind the text goes into
// the record too.
template <size_t N>
void PutStr(std::string& s, size_t at, const ShortStr<N>& t) {
    s[at] = static_cast<char>(t.Length);
    std::copy(t.Bytes.begin(), t.Bytes.end(), s.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

template <size_t N>
void PutBytes(std::string& s, size_t at, const std::array<uint8_t, N>& a) {
    for (size_t i = 0; i < N; ++i) s[at + i] = static_cast<char>(a[i]);
}

}  // namespace

ItemRd MakeItem(uint16_t id, std::string_view name) {
    ItemRd r;
    r.Id = id;
    r.Name.Set(name);
    return r;
}

std::string EncodeItemRecord(const ItemRd& r) {
    // Neighbouring fields leave no gap to absorb a mistake: Price takes 179 to 182 and Weight
    // follows at 183. A changed width or offset would overwrite a neighbour or leave a hole.
    std::string s(566, '\0');
    PutStr(s, 0, r.Name);
    PutBytes(s, 65, r.Reserved65);
    Put(s, 130, r.Id, 2);
    Put(s, 132, r.Category, 1);
    Put(s, 133, r.Kind, 1);
    Put(s, 134, static_cast<uint32_t>(r.Bonus1Code), 4);
    Put(s, 138, static_cast<uint32_t>(r.Bonus1Value), 4);
    Put(s, 142, static_cast<uint32_t>(r.Bonus2Code), 4);
    Put(s, 146, static_cast<uint32_t>(r.Bonus2Value), 4);
    Put(s, 150, static_cast<uint32_t>(r.Bonus3Code), 4);
    Put(s, 154, static_cast<uint32_t>(r.Bonus3Value), 4);
    Put(s, 158, r.NeedArtId, 2);
    Put(s, 160, r.NeedArtLevel, 2);
    Put(s, 162, r.EquipSlot, 1);
    Put(s, 163, r.BattleParam, 1);
    Put(s, 164, r.Reserved164, 1);
    Put(s, 165, r.NeedRoleType, 1);
    Put(s, 166, static_cast<uint32_t>(r.NeedCode), 4);
    Put(s, 170, r.NeedValue, 2);
    Put(s, 172, r.Reserved172, 1);
    Put(s, 173, r.MaxUses, 1);
    Put(s, 174, static_cast<uint16_t>(r.KindParam), 2);
    Put(s, 176, r.TradeClass, 1);
    PutBytes(s, 177, r.Reserved177);
    Put(s, 179, static_cast<uint32_t>(r.Price), 4);
    Put(s, 183, r.Weight, 1);
    Put(s, 184, r.PictureNo, 2);
    PutStr(s, 186, r.FemalePart);
    PutStr(s, 193, r.Description);
    Put(s, 449, r.Reserved449, 1);
    PutStr(s, 450, r.GroundPicture);
    Put(s, 456, static_cast<uint32_t>(r.KindValue), 4);
    PutStr(s, 460, r.MalePart);
    Put(s, 467, r.UseAction, 1);
    Put(s, 468, static_cast<uint32_t>(r.UseParam), 4);
    PutBytes(s, 472, r.UseData);
    return s;
}

std::string ScrambleItemRecord(std::string s) {
    // Pads a short input with zeros and cuts a long one, so the in-place pass below gets a buffer
    // of exactly one record.
    s.resize(kItemRecordSize, '\0');
    // The scramble is its own inverse.
    DescrambleItemBytes(reinterpret_cast<uint8_t*>(s.data()), ItemMasks::FromKeys(Keys()));
    return s;
}

std::string ItemFileBytes(const std::vector<ItemRd>& records) {
    std::string out;
    for (const ItemRd& r : records) out += ScrambleItemRecord(EncodeItemRecord(r));
    return out;
}

// The trailing bytes are appended as they are, without scrambling, so a test can make a file whose
// length is no whole number of records.
bool WriteItemFile(const std::filesystem::path& file, const std::vector<ItemRd>& records, const std::string& trailing) {
    return platform::WriteFileReplacing(file, ItemFileBytes(records) + trailing);
}

std::string SuitStoneFileBytes(const std::vector<SuitStoneRd>& records) {
    std::string out;
    for (const SuitStoneRd& r : records) {
        std::string s(65, '\0');
        Put(s, 0, r.Key, 2);
        Put(s, 2, r.Reserved2, 1);
        Put(s, 3, r.AttrKind, 1);
        Put(s, 4, r.LevelCount, 1);
        // All 15 values are written whatever LevelCount says. The last starts at 5 + 4 * 14 = 61
        // and ends the 65-byte record exactly.
        for (size_t l = 0; l < 15; ++l) Put(s, 5 + 4 * l, static_cast<uint32_t>(r.LevelValue[l]), 4);
        out += s;
    }
    return out;
}

}  // namespace qc::test
