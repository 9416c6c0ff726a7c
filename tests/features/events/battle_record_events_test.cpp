// The server events that adjust the battle record's units, read from code 50 and handed
// to the battle through its links: whole records in order, a cut-off last record dropping
// the message after the records before it, a short single message dropped, and nothing at all without a battle record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/links.h"
#include "core/battle_unit_link.h"
#include "features/events/event_fixture.h"

namespace qc::test {
namespace {

class RecordingUnitLinks final : public BattleUnitLinks {
public:
    bool HasBattleRecord() override { return record; }
    void SetUnitStatus(const BattleUnitStatus& s) override {
        Call("status " + std::to_string(s.OwnerId) + " " + std::to_string(s.Status) + " " + std::to_string(s.A) + " " +
             std::to_string(s.B) + " " + std::to_string(s.C));
    }
    void SetUnitValueB(int32_t id, uint32_t v) override { Call("b " + std::to_string(id) + " " + std::to_string(v)); }
    void PairUnits(int32_t a, int32_t b, uint32_t v) override {
        Call("pair " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(v));
    }
    void ClearUnitStatus(int32_t owner, uint8_t k, uint8_t mode) override {
        Call("clear " + std::to_string(owner) + " " + std::to_string(k) + " " + std::to_string(mode));
    }
    void SetUnitDisplayByte(int32_t id, uint8_t v) override {
        Call("display " + std::to_string(id) + " " + std::to_string(v));
    }
    void SetBattleByte(uint8_t v) override { Call("battle " + std::to_string(v)); }
    void Call(const std::string& c) { calls.push_back(c); }
    bool record = true;
    std::vector<std::string> calls;
};

class BattleRecordEventsTest : public EventTest {
protected:
    void Event(uint8_t sub, const ByteString& data) { Send(50, EvB(sub) + data); }
    RecordingUnitLinks units;
    ScopedLinks<BattleUnitLinks> useUnits{BattleUnitSlot(), units};
};

TEST_F(BattleRecordEventsTest, EachSubCodeHandsItsFieldsToTheBattle) {
    struct Case {
        uint8_t sub;
        ByteString data;
        std::vector<std::string> calls;
    };
    const ByteString w7 = ByteString("\x07\x00", 2);
    const std::vector<Case> cases = {
        // Two 13-byte records, then 5 bytes of a third: the two are applied, then the
        // cut record drops the message.
        {79,
         EvI32(777) + EvB(3) + w7 + EvI32(-1) + ByteString("\x09\x00", 2) + EvI32(4321) + EvB(1) + w7 + EvI32(2) +
             w7 + EvI32(5) + EvB(2),
         {"status 777 3 7 4294967295 9", "status 4321 1 7 2 7"}},
        {81, EvI32(9002) + EvI32(420), {"b 9002 420"}},
        {84, EvI32(9003) + EvI32(9001) + EvI32(1234), {"pair 9003 9001 1234"}},
        {85, EvI32(777) + EvB(3) + EvB(2) + EvI32(4321) + EvB(1) + EvB(1) + EvB(4),
         {"clear 777 3 2", "clear 4321 1 1"}},
        {87, EvI32(9002) + EvB(7) + EvI32(9004) + EvB(8) + EvB(1), {"display 9002 7", "display 9004 8"}},
        {88, EvB(5), {"battle 5"}},
    };
    for (const Case& c : cases) {
        units.calls.clear();
        const uint64_t dropped = Dropped();
        Event(c.sub, c.data);
        EXPECT_EQ(units.calls, c.calls) << int(c.sub);
        // The lists end on a cut record: the records before it are applied.
        const bool cut = c.sub == 79 || c.sub == 85 || c.sub == 87;
        EXPECT_EQ(Dropped(), dropped + (cut ? 1 : 0)) << int(c.sub);
    }
}

TEST_F(BattleRecordEventsTest, ShortMessageIsDroppedAndNoRecordMeansNothing) {
    const uint64_t dropped = Dropped();
    Event(84, EvI32(9003) + EvI32(9001));
    EXPECT_TRUE(units.calls.empty());
    EXPECT_EQ(Dropped(), dropped + 1);

    units.record = false;
    for (const uint8_t sub : {79, 81, 84, 85, 87, 88}) Event(sub, ByteString(13, '\x01'));
    EXPECT_TRUE(units.calls.empty());
    EXPECT_EQ(Dropped(), dropped + 1);
}

}  // namespace
}  // namespace qc::test
