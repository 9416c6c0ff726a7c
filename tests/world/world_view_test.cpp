// What characters in view wear, show and do, and what the player directory learns: slot
// mapping of removed equipment, emblems, marks, badges, values and nicknames.
#include "world/world_view_handlers.h"

#include <gtest/gtest.h>

#include "support/bytes.h"
#include "support/note_recorder.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class NoteLog final : public NoteRecorder {
public:
    void AnnounceFriendOnline(int32_t id, uint8_t kind) override { announced.push_back(id * 10 + kind); }
    std::vector<int32_t> announced;
};

class WorldViewTest : public WorldTest {
protected:
    WorldViewTest() {
        RegisterWorldViewHandlers(context.Messages());
        context.messageLog.Set(&log);
    }
    void Send(uint8_t code, const ByteString& payload) { context.Messages().Dispatch(context, code, payload); }
    NoteLog log;
};

TEST_F(WorldViewTest, RemovedEquipmentSlotsOfAnotherCharacter) {
    Tqo_Man& ann = MakeMan(20, 1, 10, 10);
    // The worn places show slots 1, 3 and 6; slot s + 20 clears slot s, 10 clears all.
    struct Case {
        uint8_t sent;
        int place;  // the worn place cleared (-1 none)
    };
    for (const Case& c : {Case{1, 0}, Case{21, 0}, Case{23, 1}, Case{26, 2}, Case{6, 2}, Case{25, -1}, Case{20, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.sent));
        for (uint8_t s : {1, 3, 6}) Send(23, I32(20) + B(s) + U16(700 + s) + U16(3) + B(1));
        ASSERT_EQ(ann.WornItems[2].ItemId, 706);
        Send(24, I32(20) + B(c.sent));
        for (int p = 0; p < 3; ++p) EXPECT_EQ(ann.WornItems[p].ItemId == 0, p == c.place) << p;
    }
    Send(24, I32(20) + B(10));
    for (const auto& w : ann.WornItems) EXPECT_EQ(w.ItemId, 0);
}

TEST_F(WorldViewTest, EmblemsMarksAndBadges) {
    Tqo_Man& ann = MakeMan(20, 1, 10, 10);
    // The emblem is the character's timed aura: 1 and 2 the first glow, 3 to 5 the fourth,
    // third and second, each for 1,000,000 ms; other codes restart nothing visible; 0
    // clears it.
    struct Case {
        uint8_t emblem;
        int32_t kind;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 4}, Case{4, 3}, Case{5, 2}, Case{6, 2}, Case{200, 2}, Case{0, 0}}) {
        Send(135, I32(20) + B(c.emblem));
        EXPECT_EQ(ann.AuraKind, c.kind) << static_cast<int>(c.emblem);
    }
    Send(135, I32(20) + B(1));
    EXPECT_EQ(ann.AuraLength, 1000000);
    EXPECT_EQ(ann.AuraStart, now);
    Send(167, I32(20) + B(1) + B(9));
    Send(167, I32(20) + B(2) + B(8));
    Send(167, I32(20) + B(3) + B(7));
    EXPECT_EQ(ann.MarkA, 9);
    EXPECT_EQ(ann.MarkB, 8);
    Send(134, I32(20) + U16(4));
    ASSERT_NE(ann.EscortCart, nullptr);
    Send(134, I32(20) + U16(0));
    EXPECT_EQ(ann.EscortCart, nullptr);
    Send(130, I32(20) + B(3) + B(5));
    Send(130, I32(20) + B(6) + B(1));
    EXPECT_EQ(ann.ActionState, 6);
    EXPECT_EQ(ann.PreviousAction, 3);
    EXPECT_EQ(ann.StatusFlags, 1);
    // A character not in view changes nothing and nothing fails.
    const uint64_t dropped = context.Messages().DroppedRecords();
    Send(135, I32(99) + B(1));
    Send(134, I32(99) + U16(4));
    EXPECT_EQ(context.Messages().DroppedRecords(), dropped);
}

TEST_F(WorldViewTest, DirectoryValuesAndNicknames) {
    MakeOwn(4321, 1, 5, 5);
    players->GetPlayer(players->IndexOrAdd(4321))->SetName("Me");
    players->GetPlayer(players->IndexOrAdd(7))->SetName("Ann");
    Send(150, I32(7) + U16(65000));
    EXPECT_EQ(players->Find(7)->Value, 65000u);
    Send(21, I32(7) + "Swift");
    EXPECT_EQ(players->Find(7)->Nickname, "Swift");
    EXPECT_TRUE(log.notes.empty());
    Send(21, I32(4321) + "Wind");
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"外号更改为 Wind"}));
    // Absent players change nothing.
    Send(150, I32(55) + U16(1));
    Send(21, I32(55) + "X");
    EXPECT_EQ(players->Find(55), nullptr);
}

}  // namespace
}  // namespace qc::test
