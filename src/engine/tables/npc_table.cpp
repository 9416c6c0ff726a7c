/*
 * Reads the NPC records from two scrambled files into fixed-size tables, merges the second table
 * into the first by id and looks records up by id. LoadNpcTable(0) runs the full path: load and
 * descramble the main file, do the same for the extra file, then merge. BuildNpcIdIndex belongs
 * after that, because an insert during the merge shifts the table positions it records. Tables,
 * counts and index are shared state reached through the accessor functions, and records 1 up to
 * the count are the valid ones.
 */
#include "engine/tables/npc_table.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/data_fault.h"
#include "engine/util/keys.h"
#include "platform/files.h"
#include "engine/util/locale_flag.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTablesNpcTableInstances {
    // Created at full size, so loading and merging only overwrite elements and references to the
    // vector stay good.
    std::vector<NpcRd> NpcTable = std::vector<NpcRd>(kNpcTableSize);
    std::vector<NpcRd> NpcExtraTable = std::vector<NpcRd>(kNpcTableSize);
    uint16_t NpcCount = 0;
    uint16_t NpcExtraCount = 0;
    std::vector<uint16_t> NpcIdIndex = std::vector<uint16_t>(65536, 0);
};

std::vector<NpcRd>& NpcTable() { return Instance<EngineTablesNpcTableInstances>().NpcTable; }
std::vector<NpcRd>& NpcExtraTable() { return Instance<EngineTablesNpcTableInstances>().NpcExtraTable; }
uint16_t& NpcCount() { return Instance<EngineTablesNpcTableInstances>().NpcCount; }
uint16_t& NpcExtraCount() { return Instance<EngineTablesNpcTableInstances>().NpcExtraCount; }
std::vector<uint16_t>& NpcIdIndex() { return Instance<EngineTablesNpcTableInstances>().NpcIdIndex; }

// ---- record fields -----------------------------------------------------------------

void NpcRd::SetNpcId(uint16_t id) {
    // Low byte first, the order in which NpcId reads it back through Word(0).
    Bytes[0] = static_cast<uint8_t>(id & 0xFF);
    Bytes[1] = static_cast<uint8_t>(id >> 8);
}

ByteString NpcRd::NpcName() const {
    // The cap keeps the text inside bytes 3 to 22 even when the length byte holds more than 20.
    const std::size_t n = std::min<std::size_t>(Bytes[2], 20);
    return ByteString(reinterpret_cast<const char*>(Bytes.data()) + 3, n);
}

uint8_t NpcRd::Byte(std::size_t offset) const {
    if (offset >= kSize) throw RangeError();
    return Bytes[offset];
}

uint16_t NpcRd::Word(std::size_t offset) const {
    // Comparing with kSize - 2 avoids adding to offset, which could wrap for a huge value. The
    // last offset allowed is 235, whose field takes bytes 235 and 236.
    if (offset > kSize - 2) throw RangeError();
    return LoadLE16(&Bytes[offset]);
}

int32_t NpcRd::Int(std::size_t offset) const {
    if (offset > kSize - 4) throw RangeError();
    return LoadLEInt32(&Bytes[offset]);
}

// The word list fills bytes 93 to 122 and the pairs follow at 123 to 182, four bytes each with the
// second value two bytes after the first. Pair 14, for example, has its values at 179 and 181.
uint16_t NpcRd::WordListValue(int i) const { return Word(93 + 2 * static_cast<std::size_t>(CheckIndex(i, 15))); }
uint16_t NpcRd::PairFirst(int i) const { return Word(123 + 4 * static_cast<std::size_t>(CheckIndex(i, 15))); }
uint16_t NpcRd::PairSecond(int i) const { return Word(125 + 4 * static_cast<std::size_t>(CheckIndex(i, 15))); }
// Entries are five bytes long, so the value is not aligned. Entry 9 has its value at 232 to 235
// and its byte at 236, the last byte of the record.
int32_t NpcRd::EntryValue(int i) const { return Int(187 + 5 * static_cast<std::size_t>(CheckIndex(i, 10))); }
uint8_t NpcRd::EntryByte(int i) const { return Byte(191 + 5 * static_cast<std::size_t>(CheckIndex(i, 10))); }

// ---- scramble ----------------------------------------------------------------------

namespace {

// These offsets both name the settings in FromKeys and place the masks in ScrambleNpcRecord. Their
// order must match the arrays of NpcMasks, since element i of one belongs to element i of the
// other.
constexpr std::size_t kWordAt[6] = {0, 25, 27, 33, 35, 41};
constexpr std::size_t kIntAt[6] = {29, 37, 43, 65, 69, 73};
constexpr std::size_t kByteAt[8] = {47, 48, 49, 50, 51, 52, 53, 82};

// XORs the little-endian value of `width` bytes at `at` with a constant.
void XorField(NpcRd& rd, std::size_t at, std::size_t width, uint32_t constant) {
    // Lowest byte first: a constant 0x1234 of width 2 at offset 25 changes byte 25 with 0x34 and
    // byte 26 with 0x12.
    for (std::size_t i = 0; i < width; ++i) rd.Bytes[at + i] ^= static_cast<uint8_t>(constant >> (8 * i));
}

}  // namespace

NpcMasks NpcMasks::FromKeys(const KeySettings& k) {
    // Builds the setting name from the record offset, for example "npc_mask_at_25" for the second
    // word.
    auto at = [](std::size_t offset) { return "npc_mask_at_" + std::to_string(offset); };
    NpcMasks m;
    for (std::size_t i = 0; i < m.Word.size(); ++i) m.Word[i] = static_cast<uint16_t>(k.Constant(at(kWordAt[i]), 2));
    for (std::size_t i = 0; i < m.Int.size(); ++i) m.Int[i] = k.Constant(at(kIntAt[i]), 4);
    for (std::size_t i = 0; i < m.Byte.size(); ++i) m.Byte[i] = static_cast<uint8_t>(k.Constant(at(kByteAt[i]), 1));
    m.WordList = static_cast<uint16_t>(k.Constant("npc_mask_word_list", 2));
    m.PairFirst = static_cast<uint16_t>(k.Constant("npc_mask_pair_first", 2));
    m.PairSecond = static_cast<uint16_t>(k.Constant("npc_mask_pair_second", 2));
    m.EntryLow = static_cast<uint16_t>(k.Constant("npc_mask_entry_low", 2));
    return m;
}

void ScrambleNpcRecord(NpcRd& rd, const NpcMasks& m) {
    // All 20 name bytes are reversed whatever the length, so a three-byte name is stored backwards
    // in bytes 20 to 22. The length byte at offset 2 is not scrambled. The reversed and masked
    // ranges do not overlap, so the order of the steps does not matter.
    std::reverse(rd.Bytes.begin() + 3, rd.Bytes.begin() + 23);
    for (std::size_t i = 0; i < m.Word.size(); ++i) XorField(rd, kWordAt[i], 2, m.Word[i]);
    for (std::size_t i = 0; i < m.Int.size(); ++i) XorField(rd, kIntAt[i], 4, m.Int[i]);
    for (std::size_t i = 0; i < m.Byte.size(); ++i) XorField(rd, kByteAt[i], 1, m.Byte[i]);
    for (std::size_t i = 0; i < 15; ++i) {
        XorField(rd, 93 + 2 * i, 2, m.WordList);
        XorField(rd, 123 + 4 * i, 2, m.PairFirst);
        XorField(rd, 125 + 4 * i, 2, m.PairSecond);
    }
    // Only the low two bytes of each entry's 32-bit value are masked; its upper two bytes and the
    // byte after it are stored plain.
    for (std::size_t i = 0; i < 10; ++i) XorField(rd, 187 + 5 * i, 2, m.EntryLow);
}

void ScrambleNpcRecord(NpcRd& rd) { ScrambleNpcRecord(rd, NpcMasks::FromKeys(Keys())); }

// ---- loading -----------------------------------------------------------------------

void LoadNpcBytes(std::string_view bytes, bool extra) {
    std::vector<NpcRd>& table = extra ? NpcExtraTable() : NpcTable();
    uint16_t& count = extra ? NpcExtraCount() : NpcCount();
    // The division drops an incomplete record at the end of the data.
    std::size_t records = bytes.size() / NpcRd::kSize;
    if (records == 0) {
        // Cleared before the throw, so a count from an earlier load does not survive the failure.
        count = 0;
        throw ReadError("empty NPC file");
    }
    if (records > static_cast<std::size_t>(kNpcTableSize)) {
        LogWarning("NPC file holds " + std::to_string(records) + " records; only the first " +
                   std::to_string(kNpcTableSize) + " are kept");
        records = kNpcTableSize;
    }
    for (std::size_t i = 0; i < records; ++i) {
        std::memcpy(table[i].Bytes.data(), bytes.data() + i * NpcRd::kSize, NpcRd::kSize);
    }
    // Record 0 of the file is copied but not counted or descrambled. A file of 2,370 bytes holds
    // 10 records and gives a count of 9; a single record gives 0 without an error.
    count = static_cast<uint16_t>(records - 1);
    const NpcMasks masks = NpcMasks::FromKeys(Keys());
    for (std::size_t i = 1; i <= count; ++i) ScrambleNpcRecord(table[i], masks);
}

namespace {

void LoadNpcFile(char digit) {
    const std::string name = std::string("Npc") + digit + ".Dat";
    const bool extra = digit == '4';
    std::optional<std::filesystem::path> path;
    if (auto p = DataPath("Dat\\" + name); p && platform::FileExists(*p)) {
        path = p;
    } else {
        // Second choice is the bare file name in the current directory, without the "Dat" folder.
        // The error code overload keeps a failing current_path from throwing.
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec) {
            if (auto q = platform::ResolveName(cwd, name); q && platform::FileExists(*q)) path = q;
        }
    }
    const std::string gameName = "Dat\\" + name;
    // A missing file is reported but not raised, so LoadNpcTable carries on with a count of 0.
    if (!path) {
        (extra ? NpcExtraCount() : NpcCount()) = 0;
        LogDataFault(gameName, DataFault::Missing);
        ShowConvertedMessage(ByteString("Npc") + digit + ".Dat档不存在");
        return;
    }
    try {
        const auto bytes = platform::ReadWholeFile(*path);
        if (!bytes) throw ReadError("cannot read " + name);
        // Whole records are read whatever the size; a size that does not fit is named.
        if (const std::string why = RecordSizeFault(bytes->size(), NpcRd::kSize); !why.empty() && !bytes->empty())
            LogDataFault(gameName, DataFault::Damaged, why);
        LoadNpcBytes(*bytes, extra);
    } catch (const GameError& e) {
        // A table that failed to load counts as empty.
        LogDataFault(gameName, DataFault::Damaged, e.what());
        (extra ? NpcExtraCount() : NpcCount()) = 0;
        ShowConvertedMessage(ByteString("Npc") + digit + ".Dat读档错误");
    }
}

}  // namespace

// Takes each extra record in turn and walks the main table to the first id that is equal or
// higher. With main ids 10, 20, 30, an extra 20 replaces record 2, an extra 25 goes in at position
// 3 and an extra 40 is appended. The main table must already be in ascending id order for this to
// keep it sorted.
void MergeNpcTables() {
    for (int32_t s = 1; s <= NpcExtraCount(); ++s) {
        const NpcRd& src = NpcExtraTable()[static_cast<std::size_t>(s)];
        const uint16_t id = src.NpcId();
        for (int32_t j = 1;; ++j) {
            // The end of the table is checked first, so a stale record beyond the count is
            // never taken for a match.
            if (j > NpcCount()) {
                if (NpcCount() >= kMaxNpcs) {
                    LogWarning("NPC merge beyond " + std::to_string(kMaxNpcs) + " records; id " + std::to_string(id) +
                               " dropped");
                    // Ends only the inner walk: later extra records are still tried, and one whose
                    // id already exists can replace its record in a full table.
                    break;
                }
                ++NpcCount();
                NpcTable()[static_cast<std::size_t>(NpcCount())] = src;
                break;
            }
            NpcRd& rec = NpcTable()[static_cast<std::size_t>(j)];
            if (rec.NpcId() == id) {
                rec = src;
                break;
            }
            if (rec.NpcId() > id) {
                if (NpcCount() >= kMaxNpcs) {
                    LogWarning("NPC merge beyond " + std::to_string(kMaxNpcs) + " records; id " + std::to_string(id) +
                               " dropped");
                    break;
                }
                ++NpcCount();
                // The count is already raised, so the source range ends with the old last record.
                // Moving from the back keeps overlapping records from being overwritten before
                // they are moved.
                std::move_backward(NpcTable().begin() + j, NpcTable().begin() + NpcCount(), NpcTable().begin() + NpcCount() + 1);
                NpcTable()[static_cast<std::size_t>(j)] = src;
                break;
            }
        }
    }
}

// Any value other than 2 loads the main file, and only 0 goes on to the second file and the merge.
void LoadNpcTable(uint8_t which) {
    const char digit = which == 2 ? '4' : '3';
    LoadNpcFile(digit);
    if (which == 2) {
        for (std::size_t i = 1; i <= NpcExtraCount(); ++i) {
            auto& b = NpcExtraTable()[i].Bytes;
            // Drops the first name byte of every extra record. With length 5, bytes 4 to 7 move to
            // 3 to 6, the length becomes 4 and byte 7 is cleared. This needs descrambled records
            // and must come before the merge, which copies the names into the main table.
            const uint8_t len = std::min<uint8_t>(b[2], 20);
            if (len == 0) continue;
            std::memmove(b.data() + 3, b.data() + 4, static_cast<std::size_t>(len - 1));
            b[2] = static_cast<uint8_t>(len - 1);
            b[2 + len] = 0;
        }
    }
    if (which == 0) {
        LoadNpcTable(2);
        MergeNpcTables();
    }
}

void BuildNpcIdIndex() {
    // Clearing first makes ids without a record give 0 and removes entries left by an earlier
    // build.
    std::fill(NpcIdIndex().begin(), NpcIdIndex().end(), 0);
    for (uint16_t i = 1; i <= NpcCount(); ++i) NpcIdIndex()[NpcTable()[i].NpcId()] = i;
}

// Halves the range until fewer than 15 records remain, then scans them, so it relies on ascending
// ids. For a match at record 60 of 100, the range goes from 0..100 to 51..100, 51..74 and 51..61,
// and the scan finds it there.
uint16_t FindNpcRecord(uint16_t npcId) {
    int32_t lo = 0;
    int32_t hi = NpcCount();
    for (int32_t steps = 0; hi - lo >= 14 && steps <= NpcCount(); ++steps) {
        const int32_t mid = lo + (hi - lo) / 2;
        const uint16_t id = NpcTable()[static_cast<std::size_t>(mid)].NpcId();
        if (id < npcId) lo = mid + 1;
        else if (id > npcId) hi = mid - 1;
        else return static_cast<uint16_t>(mid);
    }
    for (int32_t i = lo; i <= hi; ++i) {
        if (NpcTable()[static_cast<std::size_t>(i)].NpcId() == npcId) return static_cast<uint16_t>(i);
    }
    return 0;
}

}  // namespace qc
