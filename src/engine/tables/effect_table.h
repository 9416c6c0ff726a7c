// The effect, daily-login and move-map tables: small binary tables of fixed-size records
// behind a signed 32-bit count, each owned by one manager. A count that is negative or
// larger than the file's data is refused (LoadFromBytes raises a read error) and the table
// keeps what it held; an effect table that is missing or refused is reported to the
// start-up (LoadFromFile false), which ends the program.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// The keywords of the effect lists; the position is the kind code (0 also for an unknown
// keyword).
inline constexpr int kEffectKeywordCount = 31;
extern const std::array<const char*, kEffectKeywordCount> EffectKeywords;

// The four headquarters resources of the auto-play helper's options.
extern const std::array<const char*, 4> HelperResourceNames;

struct EffectSlot {
    int32_t Kind = 0;
    int32_t Value = 0;
};

// One record of "dat\Effect.dat" (1,957 bytes on file).
struct EffectRd {
    static constexpr std::size_t kSize = 1957;
    int32_t EffectId = 0;
    int32_t EffectKind = 0;
    ByteString EffectName;    // at most 65 bytes
    ByteString EffectTitle;   // at most 255 bytes
    ByteString EffectNotice;  // at most 255 bytes
    std::array<ByteString, 4> SlotText;             // the four lists "keyword:value;..."
    std::array<int32_t, 4> SlotCount{};             // 0..8, computed at load
    std::array<std::array<EffectSlot, 8>, 4> Slots{};
};

// One record of "dat\DayLoginItem.dat" (16 bytes).
struct DayLoginItemRd {
    static constexpr std::size_t kSize = 16;
    int32_t LoginDay = 0;
    uint16_t RewardItem1 = 0, RewardCount1 = 0;
    uint16_t RewardItem2 = 0, RewardCount2 = 0;
    uint16_t RewardItem3 = 0, RewardCount3 = 0;
};

// One record of "dat\PlugIn_MoveMap.dat" (414 bytes).
struct MoveMapRd {
    static constexpr std::size_t kSize = 414;
    uint8_t IsGroup = 0;
    int32_t RecordIndex = 0;
    ByteString PlaceName;  // display form, at most 255 bytes
    int32_t MoveValue1 = 0, MoveValue2 = 0, MoveValue3 = 0;
};

// The empty base of the timed-effect manager.
class TEffectBasicManager {
public:
    virtual ~TEffectBasicManager() = default;
};

class TEffectTBManager {
public:
    // `path` is a game file name under DataRoot ("dat\Effect.dat"). False when the file
    // does not exist or cannot be used (a count that does not match its data; logged);
    // the table then keeps what it held. The start-up ends the program on false.
    bool LoadFromFile(std::string_view path);
    // Loads from the bytes of a file (the same checks); used by LoadFromFile and tests.
    void LoadFromBytes(std::string_view bytes);

    const EffectRd* FindEffect(int32_t effectId) const;
    static int32_t KeywordIndex(std::string_view name);
    // Fills the slot lists of a record from its four texts.
    static void ParseRecord(EffectRd& rd);

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    const std::vector<EffectRd>& Records() const { return records_; }

private:
    std::vector<EffectRd> records_;
};

class TDayLoginItemTBManager {
public:
    // Always true: a missing file shows "DayLoginItem.Dat Not Found"; a file whose count
    // does not match its data is logged. Either way the table stays as it was.
    bool LoadFromFile(std::string_view path);
    void LoadFromBytes(std::string_view bytes);

    const DayLoginItemRd* FindLoginDay(int32_t day) const;
    int32_t GetMaxLoginDay() const { return maxLoginDay_; }
    static void SplitWord(uint16_t value, uint8_t& low, uint8_t& high) {
        low = static_cast<uint8_t>(value & 0xFF);
        high = static_cast<uint8_t>(value >> 8);
    }
    const std::vector<DayLoginItemRd>& Records() const { return records_; }

private:
    std::vector<DayLoginItemRd> records_;
    int32_t maxLoginDay_ = 0;
};

class TPlugIn_Common {
public:
    // Always true: a missing file shows "PlugIn_MoveMap.dat Not Found"; a damaged one is
    // logged; the table then stays as it was.
    bool LoadFromFile(std::string_view path);
    void LoadFromBytes(std::string_view bytes);

    std::vector<MoveMapRd>& Records() { return records_; }
    const std::vector<MoveMapRd>& Records() const { return records_; }

private:
    std::vector<MoveMapRd> records_;
};

// Builds the helper's destination request (193, 3, 2, marker, index, value 1 as a word,
// values 2 and 3) and queues it on the connection. A value 1 outside 0..65,535, or a
// negative index, value 2 or value 3, is a range error and nothing is queued.
void HelperStatusReport(int32_t index, int32_t value1, int32_t value2, int32_t value3);

// Where the tables hand a built message for the server. The connection (net/qo_comm.cpp)
// installs its queue here at start; it answers false when there is no connection. Null
// counts as no connection.
extern bool (*QueueServerMessage)(const ByteString& message);

// The two managers of the program, created by the start-up.
TEffectTBManager*& EffectTable();
TDayLoginItemTBManager*& DayLoginItemTable();

}  // namespace qc
