// The NPC table: one 237-byte record per kind of NPC, read at start-up from "Dat\Npc3.Dat"
// and amended by "Dat\Npc4.Dat" (records with the same id replace, others are inserted
// in id order), then indexed by id. Index 0 is never an NPC, so 0 means none. The table
// holds at most 10,000 NPCs: a file or a merge beyond that is cut with a log line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class KeySettings;

struct NpcRd {
    static constexpr std::size_t kSize = 237;
    std::array<uint8_t, kSize> Bytes{};

    uint16_t NpcId() const { return Word(0); }
    void SetNpcId(uint16_t id);
    // The name: a length byte at offset 2 and at most 20 GBK bytes.
    ByteString NpcName() const;
    // Fields by offset for their readers (world model, battle rules); an offset whose field
    // does not lie inside the record is a range error.
    uint8_t Byte(std::size_t offset) const;
    uint16_t Word(std::size_t offset) const;
    int32_t Int(std::size_t offset) const;
    // The 15 values of the word list (0..14) and the 15 pairs (0..14).
    uint16_t WordListValue(int i) const;
    uint16_t PairFirst(int i) const;
    uint16_t PairSecond(int i) const;
    // The 10 entries of the entry list (0..9): a 32-bit value and a byte.
    int32_t EntryValue(int i) const;
    uint8_t EntryByte(int i) const;
};

inline constexpr int32_t kNpcTableSize = 10001;  // indexes 0..10,000
inline constexpr int32_t kMaxNpcs = 10000;

std::vector<NpcRd>& NpcTable();       // kNpcTableSize records, never reallocated
std::vector<NpcRd>& NpcExtraTable();  // the loading area of the second file
uint16_t& NpcCount();
uint16_t& NpcExtraCount();
std::vector<uint16_t>& NpcIdIndex();  // 65,536 entries: table index of each id, or 0

// Which 0: main file, second file, merge; 1: main file only; 2: second file only.
void LoadNpcTable(uint8_t which);
// Loads one file's bytes into the main (digit 3) or the extra (digit 4) table, as
// LoadNpcTable does after reading the file; a file over the table's size is cut.
void LoadNpcBytes(std::string_view bytes, bool extra);
// Merges NpcExtraTable into NpcTable.
void MergeNpcTables();
// Fills NpcIdIndex from NpcTable 1..NpcCount (a later record with the same id wins).
void BuildNpcIdIndex();
// Interval-halving search by id over the sorted table; 0 when not found.
uint16_t FindNpcRecord(uint16_t npcId);

// The constants of the NPC files' scramble (keys.ini, "npc_mask_*"): one per single
// masked value, by its record offset, and one for all elements of each list.
struct NpcMasks {
    std::array<uint16_t, 6> Word{};  // the 16-bit values at 0, 25, 27, 33, 35, 41
    std::array<uint32_t, 6> Int{};   // the 32-bit values at 29, 37, 43, 65, 69, 73
    std::array<uint8_t, 8> Byte{};   // the bytes at 47 .. 53 and 82
    uint16_t WordList = 0;
    uint16_t PairFirst = 0;
    uint16_t PairSecond = 0;
    uint16_t EntryLow = 0;

    // Raises a PlainError naming a missing or too wide setting.
    static NpcMasks FromKeys(const KeySettings& keys);
};

// The scramble of the NPC files' records: the name bytes reversed and each masked value
// XORed with its constant. It is its own inverse, so the data writers use it too.
void ScrambleNpcRecord(NpcRd& rd, const NpcMasks& masks);
// The same with the constants of this run's settings.
void ScrambleNpcRecord(NpcRd& rd);

}  // namespace qc
