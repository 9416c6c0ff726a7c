/*
 * Loads three tables of fixed-size binary records into their managers and builds one helper
 * message for the server. Each LoadFromFile reads its file through ReadTableFile and passes the
 * bytes to LoadFromBytes, which checks the record count, decodes into a local vector and swaps
 * that in once every record is done. Effect records take one more step, in which ParseRecord turns
 * four keyword lists into numeric slots. Lookups scan the loaded records and return pointers into
 * them, which the next load invalidates. HelperStatusReport shares nothing with the tables: it
 * fills the network writer and hands the buffer to QueueServerMessage.
 */
#include "engine/tables/effect_table.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/tables/effect_table_bytes.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/util/keys.h"
#include "base/net_message.h"
#include "engine/util/text_utils.h"
#include "engine/util/locale_flag.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineTablesEffectTableInstances {
    // Null until a manager is assigned through the accessors below, which return the pointer
    // itself by reference for that purpose.
    TEffectTBManager* EffectTable = nullptr;
    TDayLoginItemTBManager* DayLoginItemTable = nullptr;
};

TEffectTBManager*& EffectTable() { return Instance<EngineTablesEffectTableInstances>().EffectTable; }
TDayLoginItemTBManager*& DayLoginItemTable() { return Instance<EngineTablesEffectTableInstances>().DayLoginItemTable; }

// The order is the code, so inserting or moving an entry renumbers the kinds ParseRecord produces.
// With fewer entries than kEffectKeywordCount the array would end in null pointers, which
// KeywordIndex would then compare.
const std::array<const char*, kEffectKeywordCount> EffectKeywords = {
    "nil",
    "NewKuangBaoDan",
    "SuperKuangBaoDan",
    "NewTieJiaDan",
    "SuperTieJiaDan",
    "AddMaxLife",
    "AddNowLife",
    "ChangeBody",
    "AddFightExpRate",
    "AddPotentRate",
    "JinGeTieMa",
    "LiuYangZhengQi",
    "ChangeTrainWuGongState",
    "AddTrainWuGongExp",
    "ResistCondition",
    "OddsResistLv",
    "OddsResistValue",
    "ReliefDamageValue",
    "ReliefDamageRate",
    "ReliefDamageMaxValue",
    "KaiTypeAddDefendValue",
    "KaiTypeAddAttackValue",
    "Wugon_HuaXueValue",
    "Wugon_HuaXueRate",
    "Wugon_HuaneiValue",
    "Wugon_HuaneiRate",
    "CheckMaxLife",
    "CheckPlayTime",
    "CheckPlayTimeLowTo",
    "ResistConditionWuchangdan",
    "ResistConditionYulingsan",
};

const std::array<const char*, 4> HelperResourceNames = {"木材", "石头", "钢铁", "炭火"};

using namespace tablefile;

namespace {

// Reads the file of a game name; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadTableFile(std::string_view path) {
    const auto host = DataPath(path);
    if (!host || !platform::FileExists(*host)) return std::nullopt;
    auto bytes = platform::ReadWholeFile(*host);
    // A file that exists but cannot be read throws instead of giving nullopt, so a caller can tell
    // it from a missing one.
    if (!bytes) throw ReadError("cannot read table file");
    return bytes;
}

}  // namespace

// ---- effect table ------------------------------------------------------------------

int32_t TEffectTBManager::KeywordIndex(std::string_view name) {
    // Exact, case-sensitive match: "AddMaxLife" gives 5, while "addmaxlife" and an empty name both
    // fall through to 0, the code of "nil".
    for (int32_t i = 0; i < kEffectKeywordCount; ++i) {
        if (name == EffectKeywords[static_cast<std::size_t>(i)]) return i;
    }
    return 0;
}

// Splits each list at ';' and each item at ':'. "AddMaxLife:500;ChangeBody:3" gives the slots {5,
// 500} and {7, 3} and a count of 2. Slots beyond the count are not cleared and keep what the
// record held before, so readers must stop at SlotCount.
void TEffectTBManager::ParseRecord(EffectRd& rd) {
    for (std::size_t k = 0; k < 4; ++k) {
        rd.SlotCount[k] = 0;
        const ByteString& text = rd.SlotText[k];
        if (text.empty()) continue;
        for (int32_t i = 1; i <= 8; ++i) {
            const ByteString item = GetDelimitedField(text, i, ';');
            // The first empty item ends the list: in "a:1;;b:2" only the first item is taken.
            if (item.empty()) break;
            EffectSlot& slot = rd.Slots[k][static_cast<std::size_t>(i - 1)];
            slot.Kind = KeywordIndex(GetDelimitedField(item, 1, ':')) & 127;
            slot.Value = TextToIntDef(GetDelimitedField(item, 2, ':'));
            ++rd.SlotCount[k];
        }
        rd.SlotCount[k] = std::min(rd.SlotCount[k], 8);
    }
}

void TEffectTBManager::LoadFromBytes(std::string_view bytes) {
    const std::size_t n = CheckedRecordCount(bytes, EffectRd::kSize, "Effect.dat");
    std::vector<EffectRd> records(n);
    for (std::size_t r = 0; r < n; ++r) {
        const char* p = bytes.data() + 4 + r * EffectRd::kSize;
        EffectRd& rd = records[r];
        rd.EffectId = LoadLEInt32(p);
        rd.EffectKind = LoadLEInt32(p + 4);
        rd.EffectName = ShortText(p + 8, 66);
        rd.EffectTitle = ShortText(p + 74, 256);
        // The text fields are not contiguous: bytes 330 to 395 before this one and 908 to 912
        // after the first list are skipped.
        rd.EffectNotice = ShortText(p + 396, 256);
        rd.SlotText[0] = ShortText(p + 652, 256);
        rd.SlotText[1] = ShortText(p + 913, 256);
        rd.SlotText[2] = ShortText(p + 1169, 256);
        rd.SlotText[3] = ShortText(p + 1425, 256);
        // Each block is eight pairs of 4-byte integers, 64 bytes. The second ends at 1825 but the
        // third starts at 1829, so the offsets cannot be computed from one stride; the last ends
        // at 1893 + 64 = 1957, the record size.
        static constexpr std::size_t kSlotOffsets[4] = {1697, 1761, 1829, 1893};
        for (std::size_t k = 0; k < 4; ++k) {
            rd.SlotCount[k] = LoadLEInt32(p + 1681 + 4 * k);
            for (std::size_t i = 0; i < 8; ++i) {
                rd.Slots[k][i].Kind = LoadLEInt32(p + kSlotOffsets[k] + 8 * i);
                rd.Slots[k][i].Value = LoadLEInt32(p + kSlotOffsets[k] + 8 * i + 4);
            }
        }
        // Must follow the reads above: the counts and slots parsed from the texts replace the
        // stored ones.
        ParseRecord(rd);
    }
    // Reached only when no record threw, which is what keeps the old table intact on a refused
    // file.
    records_ = std::move(records);
}

bool TEffectTBManager::LoadFromFile(std::string_view path) {
    // The start-up ends the program on false, so a file that cannot be used counts as
    // missing; the log says why.
    try {
        const auto bytes = ReadTableFile(path);
        if (!bytes) return false;
        LoadFromBytes(*bytes);
        return true;
    } catch (const GameError& e) {
        LogDataFault("dat\\Effect.dat", DataFault::Damaged, e.what());
        return false;
    }
}

// Linear scan; with duplicate ids the first record in file order wins, and null means no match.
const EffectRd* TEffectTBManager::FindEffect(int32_t effectId) const {
    for (const EffectRd& rd : records_) {
        if (rd.EffectId == effectId) return &rd;
    }
    return nullptr;
}

// ---- daily-login table -------------------------------------------------------------

void TDayLoginItemTBManager::LoadFromBytes(std::string_view bytes) {
    const std::size_t n = CheckedRecordCount(bytes, DayLoginItemRd::kSize, "DayLoginItem.dat");
    std::vector<DayLoginItemRd> records(n);
    // Starting at 0 makes an empty table report 0 as its last day.
    int32_t maxDay = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const char* p = bytes.data() + 4 + r * DayLoginItemRd::kSize;
        DayLoginItemRd& rd = records[r];
        rd.LoginDay = LoadLEInt32(p);
        rd.RewardItem1 = LoadLE16(p + 4);
        rd.RewardCount1 = LoadLE16(p + 6);
        rd.RewardItem2 = LoadLE16(p + 8);
        rd.RewardCount2 = LoadLE16(p + 10);
        rd.RewardItem3 = LoadLE16(p + 12);
        rd.RewardCount3 = LoadLE16(p + 14);
        maxDay = std::max(maxDay, rd.LoginDay);
    }
    // Records and maximum change together, so GetMaxLoginDay describes the records now held.
    records_ = std::move(records);
    maxLoginDay_ = maxDay;
}

bool TDayLoginItemTBManager::LoadFromFile(std::string_view path) {
    try {
        const auto bytes = ReadTableFile(path);
        if (!bytes) {
            LogDataFault("dat\\DayLoginItem.dat", DataFault::Missing);
            ShowConvertedMessage("DayLoginItem.Dat Not Found");
            return true;
        }
        LoadFromBytes(*bytes);
    } catch (const GameError& e) {
        // An optional table: a damaged file leaves it as it was and the program goes on,
        // as it does when the file is missing.
        LogDataFault("dat\\DayLoginItem.dat", DataFault::Damaged, e.what());
    }
    return true;
}

const DayLoginItemRd* TDayLoginItemTBManager::FindLoginDay(int32_t day) const {
    // Day 0 means no day here: a stored record with LoginDay 0 is never returned.
    if (day == 0) return nullptr;
    for (const DayLoginItemRd& rd : records_) {
        if (rd.LoginDay == day) return &rd;
    }
    return nullptr;
}

// ---- move-map table ----------------------------------------------------------------

void TPlugIn_Common::LoadFromBytes(std::string_view bytes) {
    const std::size_t n = CheckedRecordCount(bytes, MoveMapRd::kSize, "PlugIn_MoveMap.dat");
    std::vector<MoveMapRd> records(n);
    for (std::size_t r = 0; r < n; ++r) {
        const char* p = bytes.data() + 4 + r * MoveMapRd::kSize;
        MoveMapRd& rd = records[r];
        rd.IsGroup = static_cast<uint8_t>(p[0]);
        rd.RecordIndex = LoadLEInt32(p + 1);
        // The cut comes after the conversion because converting can change the length of the text.
        // Bytes from 273 to the end of the record are not read.
        rd.PlaceName = ToDisplayText(ShortText(p + 5, 256)).substr(0, 255);
        rd.MoveValue1 = LoadLEInt32(p + 261);
        rd.MoveValue2 = LoadLEInt32(p + 265);
        rd.MoveValue3 = LoadLEInt32(p + 269);
    }
    records_ = std::move(records);
}

bool TPlugIn_Common::LoadFromFile(std::string_view path) {
    try {
        const auto bytes = ReadTableFile(path);
        if (!bytes) {
            ShowConvertedMessage("PlugIn_MoveMap.dat Not Found");
            return true;
        }
        LoadFromBytes(*bytes);
    } catch (const GameError& e) {
        // Named as the game names it; the table stays as it was.
        LogDataFault(path, DataFault::Damaged, e.what());
    }
    return true;
}

// ---- helper request ----------------------------------------------------------------

bool (*QueueServerMessage)(const ByteString& message) = nullptr;

void HelperStatusReport(int32_t index, int32_t value1, int32_t value2, int32_t value3) {
    // Checked before the shared writer is touched, so a range error leaves its contents alone. It
    // also makes the cast of value1 to a word below lossless.
    if (value1 < 0 || value1 > 65535 || index < 0 || value2 < 0 || value3 < 0) throw RangeError();
    const int32_t marker = Narrow<int32_t>(Keys().Int("helper_report_marker"));
    TNetCommon_Write& w = *NetWriter();
    // Drops whatever the writer still held; the writes that follow are the message layout, so
    // their order and widths must stay.
    w.Clear();
    w.WriteChar(193);
    w.WriteChar(3);
    w.WriteChar(2);
    w.WriteInt(marker);
    w.WriteInt(index);
    w.WriteWord(static_cast<uint16_t>(value1));
    w.WriteInt(value2);
    w.WriteInt(value3);
    // The null test has to come first. A refused message is not kept or retried, only logged.
    if (QueueServerMessage == nullptr || !QueueServerMessage(w.GetBuffer())) {
        LogWarning("helper request dropped: no connection");
    }
}

}  // namespace qc
