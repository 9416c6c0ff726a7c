// The war-mode messages (server code 252) through the built client's own registry, on a
// battle entered through the battle service: what they change on the running battle.
#include <gtest/gtest.h>

#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_state.h"
#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

std::string Le(int64_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

constexpr int32_t kOwn = 4321, kMate = 5001;

class WarModeWires : public ::testing::Test {
protected:
    WarModeWires() {
        role_.CharacterId = kOwn;
        WarMode() = WarModeState{};
        client_.Context().Battle().CreateBattle();
        if (Jq() != nullptr) Jq()->EnterFightMode();
        fight_ = client_.Context().Battle().FightRecord();
    }
    ~WarModeWires() override {
        client_.Context().Battle().FreeBattle();
        WarMode() = WarModeState{};
    }
    void War(int sub, const std::string& fields) {
        client_.Context().Messages().Dispatch(client_.Context(), 252, Le(sub, 1) + fields);
    }
    Human& Fighter(int32_t slot, int32_t id) {
        Human& h = fight_->S1(slot);
        h.Present = 1;
        h.FighterId = h.CharId = id;
        h.Life = 100;
        return h;
    }

    NoteRecorder notes_;  // before the client, which may still hold it while it goes
    TestClient client_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<TJq*> jq_{Jq(), nullptr};
    TJq_Fight* fight_ = nullptr;
};

// A hidden hero that attacks (252/24) or casts (252/33) is marked revealed and keeps its
// stealth flags; a hero that was not hidden is not marked.
TEST_F(WarModeWires, AttacksAndCastsMarkAHiddenHeroRevealed) {
    ASSERT_NE(fight_, nullptr);
    Human& own = Fighter(0, kOwn);
    Human& mate = Fighter(1, kMate);
    Human& plain = Fighter(2, 6001);
    fight_->ActiveSlots = fight_->Side1Count = 3;
    own.Hidden = mate.Hidden = 1;
    mate.Overlay.Hidden2 = 1;

    War(24, Le(kMate, 4) + Le(1, 2) + Le(10, 2) + Le(11, 2) + Le(12, 2) + Le(13, 2));
    EXPECT_EQ(mate.Overlay.Revealed, 1);
    EXPECT_EQ(mate.Hidden, 1);
    EXPECT_EQ(mate.Overlay.Hidden2, 1) << "the second stealth flag stays";
    EXPECT_EQ(mate.ActionState, 3);
    EXPECT_EQ(mate.ArtId, 101);

    War(33, Le(kOwn, 4) + Le(20, 2) + Le(21, 2) + Le(5, 1));
    EXPECT_EQ(own.Overlay.Revealed, 1) << "a cast reveals as an attack does";
    EXPECT_EQ(own.ArtId, 801201);
    EXPECT_EQ(own.Facing, 5);

    War(24, Le(6001, 4) + Le(1, 2) + Le(10, 2) + Le(11, 2) + Le(12, 2) + Le(13, 2));
    War(33, Le(6001, 4) + Le(20, 2) + Le(21, 2) + Le(5, 1));
    EXPECT_EQ(plain.Overlay.Revealed, 0);
    EXPECT_EQ(plain.ArtId, 801201);
}

// Items lying on the war field (252/27) show on the battle; another player's pick-up
// (252/28) empties the cell without a note, the own one notes it.
TEST_F(WarModeWires, GroundItemsAndPickUps) {
    ASSERT_NE(fight_, nullptr);
    client_.Context().messageLog.Set(&notes_);
    Fighter(0, kOwn);
    Fighter(1, kMate);
    fight_->ActiveSlots = fight_->Side1Count = 2;
    War(27, Le(700, 2) + Le(30, 2) + Le(31, 2) + Le(2, 1) + Le(701, 2) + Le(32, 2) + Le(33, 2) + Le(1, 1));
    EXPECT_EQ(fight_->Command.ShowGroundItems, 1);
    EXPECT_EQ(WarMode().GroundItem(30, 31).ItemId, 700);
    EXPECT_EQ(WarMode().GroundItem(32, 33).Count, 1);

    War(28, Le(kMate, 4) + Le(700, 2) + Le(30, 2) + Le(31, 2));
    EXPECT_EQ(WarMode().GroundItem(30, 31).ItemId, 0);
    EXPECT_TRUE(notes_.notes.empty());
    War(28, Le(kOwn, 4) + Le(701, 2) + Le(32, 2) + Le(33, 2));
    EXPECT_EQ(WarMode().GroundItem(32, 33).ItemId, 0);
    ASSERT_EQ(notes_.notes.size(), 1u);
    EXPECT_EQ(notes_.notes[0].substr(0, 4), "捡到");
}

// Skill 4098's mark (252/24) stays 20 seconds: the battle's animation tick, as the main
// window runs it each tick, puts it out, with the effect counter 83, once more than 20
// seconds have passed since the attack. The counter is held to that window also while no
// mark is shown.
TEST_F(WarModeWires, TheMarkOfSkill4098GoesOutAfterTwentySeconds) {
    ASSERT_NE(fight_, nullptr);
    ASSERT_NE(Jq(), nullptr);
    Fighter(0, kOwn);
    Fighter(1, kMate);
    fight_->ActiveSlots = fight_->Side1Count = 2;
    SetTickNow(100000);
    War(24, Le(kMate, 4) + Le(4098, 2) + Le(10, 2) + Le(11, 2) + Le(12, 2) + Le(13, 2));
    ASSERT_EQ(WarMode().WarMarkFlag, 1);
    EXPECT_EQ(WarMode().WarBaseUnits[0], 1);
    auto& counters = Jq()->AnimationCounters.FrameCounters;
    counters[83] = 7;  // the war screen's effect counter that the mark's end stops
    SetTickNow(120000);
    client_.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(WarMode().WarMarkFlag, 1) << "20 seconds have not passed";
    EXPECT_EQ(counters[83], 7);
    SetTickNow(120001);
    client_.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(WarMode().WarMarkFlag, 0);
    EXPECT_EQ(counters[83], 0);
    counters[83] = 5;
    SetTickNow(120002);
    client_.Context().Battle().AdvanceWithoutDrawing();
    EXPECT_EQ(counters[83], 0) << "no mark shown, and still more than 20 seconds after the attack";
    ClearTickNow();
}

// The chat lines of the war screen and of the control bar ask the own character whether
// water is spared: the full meal's flag on the role says so.
TEST_F(WarModeWires, TheFullMealSparesTheChatsWater) {
    EXPECT_FALSE(client_.Context().OwnCharacter().Hud().waterExempt);
    role_.KeepNeedsFull = 1;
    EXPECT_TRUE(client_.Context().OwnCharacter().Hud().waterExempt);
}

}  // namespace
}  // namespace qc::test
