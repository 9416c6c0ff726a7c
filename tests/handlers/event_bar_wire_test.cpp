// Through the composition root: the event bar's flags and values, the mark lists with
// their mark-or-add rule, the boss banners and notices, the art slots, and the own kill
// value and ranking that the battle counters show.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/maze_areas.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "windows/contest_fields.h"
#include "windows/qo_commandform.h"
#include "windows/qo_controlform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

class EventBarWireTest : public ::testing::Test {
protected:
    EventBarWireTest() {
        client_.Context().messageLog.Set(&notes_);
        SetTickNow(5000);
    }
    ~EventBarWireTest() override { ClearTickNow(); }
    void Send(uint8_t sub, const ByteString& rest = {}) {
        client_.Context().Messages().Dispatch(client_.Context(), 169, B(sub) + rest);
    }
    EventCounters& C() { return bar_.Counters; }

    NoteRecorder notes_;
    TestClient client_;
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(EventBarWireTest, FlagsValuesAndBanners) {
    // The maze areas: the earlier flags go, bytes outside 1-18 are skipped; they are kept
    // without a control bar too.
    MazeAreaFlags()[2] = 1;
    Send(98, B({0, 5, 19, 18}));
    std::array<uint8_t, 18> flags{};
    flags[4] = flags[17] = 1;
    EXPECT_EQ(MazeAreaFlags(), flags);
    {
        ScopedGlobal<Tqo_ControlForm*> noBar{ControlForm(), nullptr};
        Send(98, B({6, 7}));
    }
    flags = {};
    flags[5] = flags[6] = 1;
    EXPECT_EQ(MazeAreaFlags(), flags);
    MazeAreaFlags() = {};
    Send(110, I32(1) + I32(2) + I32(3) + B(4) + B(1) + B(2));
    EXPECT_EQ(C().BarValues, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(C().BarYes1, 1);
    EXPECT_EQ(C().BarYes2, 0);
    Send(110, I32(1) + I32(2) + I32(-3) + B(4) + B(1) + B(1));  // a range error: nothing kept
    EXPECT_EQ(C().BarValues[2], 3);
    EXPECT_EQ(C().BarYes2, 0);
    Send(110, I32(-1) + I32(-2) + I32(3) + B(4) + B(1) + B(1));  // the first two may be negative
    EXPECT_EQ(C().BarValues, (std::array<int32_t, 3>{-1, -2, 3}));
    EXPECT_EQ(C().BarYes2, 1);
    Send(121, B(9));
    Send(123, U16(700));
    EXPECT_EQ(C().KilledNpcCount, 9);
    EXPECT_EQ(C().Score, 700);
    Send(133);
    EXPECT_EQ(C().TimedText, "「川岛次郎施展『分身术法』」");
    EXPECT_EQ(C().TimedTextSeconds, 2);
    EXPECT_EQ(C().TimedTextStart, 5000u);
    Send(146);
    Send(182);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"麒麟施展定身术", "成昆无敌时间结束"}));
}

TEST_F(EventBarWireTest, TheFurtherEventByteIsTheContestModeKeptWithoutTheBarToo) {
    ScopedGlobal<ControlBarContestFields> contest{ControlBarContest(), ControlBarContestFields{0, {1, 2, 3}}};
    Send(117, B(3));
    EXPECT_EQ(ControlBarContest().Mode, 3);
    {
        ScopedGlobal<Tqo_ControlForm*> noBar{ControlForm(), nullptr};
        Send(117, B(2));
    }
    EXPECT_EQ(ControlBarContest().Mode, 2);
    // A message without its byte is a range error: the mode stays.
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(117);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    EXPECT_EQ(ControlBarContest().Mode, 2);
    EXPECT_EQ(ControlBarContest().Values, (std::array<uint16_t, 3>{1, 2, 3}));  // only 180 sets them
}

TEST_F(EventBarWireTest, MarkListsMarkOrAddAndDropWhenFull) {
    Send(124, B(2));  // mode 2: not running
    EXPECT_EQ(C().VerseDone, 0);
    Send(124, B(1));
    EXPECT_EQ(C().VerseDone, 1);
    EXPECT_GE(C().VerseIndex, 1);
    EXPECT_LE(C().VerseIndex, 20);
    ByteString pairs;
    for (uint8_t i = 1; i <= 15; ++i) pairs += B({i, 1});
    Send(125, pairs);
    Send(125, B({16, 1}));  // a sixteenth new pair: dropped
    EXPECT_EQ(C().SlotBlocks[0][14], (std::array<uint8_t, 3>{15, 1, 1}));
    Send(126, B({3, 1}));
    EXPECT_EQ(C().SlotBlocks[0][2], (std::array<uint8_t, 3>{0, 0, 0}));
    Send(125, B({16, 1}));  // the freed entry takes it
    EXPECT_EQ(C().SlotBlocks[0][2], (std::array<uint8_t, 3>{16, 1, 1}));
    Send(137, B({4, 4, 5, 5}));
    EXPECT_EQ(C().SlotBlocks[3][1], (std::array<uint8_t, 3>{5, 5, 1}));
    EXPECT_EQ(C().CountdownMode, 2);
    EXPECT_EQ(C().CountdownTick, 5000u);
}

TEST_F(EventBarWireTest, ArtSlotsKillValueAndRanking) {
    Send(194, I32(11) + U16(1) + I32(10) + I32(12) + U16(2) + I32(20));
    Send(194, I32(11) + U16(5) + I32(50));  // the slot of art 11 is replaced, 12 kept
    EXPECT_EQ(C().SkillLines[0].Level, 5);
    EXPECT_EQ(C().SkillLines[0].Proficiency, 50);
    EXPECT_EQ(C().SkillLines[1].Active, 12);
    EXPECT_EQ(C().SkillLines[1].Level, 2);

    Send(204, U16(321));
    EXPECT_EQ(BarCounterSources()->OwnKillValue(), 321);
    Send(214, B(2) + B(1) + I32(90) + U16(3) + "Ann" + B(5) + I32(7) + U16(2) + "Bo");
    const auto ranking = BarCounterSources()->KillRanking(1);
    EXPECT_EQ(ranking[1].name, "Ann");
    EXPECT_EQ(ranking[1].value, 90);
    EXPECT_EQ(ranking[5].name, "Bo");
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    Send(214, B(1) + B(6) + I32(1) + U16(0));  // place 6
    Send(214, B(1) + B(1) + I32(65536) + U16(0));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 2);

    Tqo_CommandForm panel;
    ScopedGlobal<Tqo_CommandForm*> panelScope{CommandForm(), &panel};
    Send(116, U16(1) + U16(2) + U16(3));
    EXPECT_EQ(panel.EventWords, (std::array<uint16_t, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace qc::test
