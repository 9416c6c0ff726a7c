// The value messages through the real message registry: camps (214), actions (215),
// lives with their damage, guards, falls and money note (216), states (225), formation
// values (238) and the small setters, with payloads written byte by byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_status.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/keys.h"
#include "platform/surface.h"
#include "support/coded_font.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {
namespace {

// The id carries the side-2 slot and the character id: 100000000 + 3 * 100000 + 777 = 100300777,
// matching slot 3 and CharId 777 in Battle(). Move the NPC to another slot and this number must
// move with it.
constexpr int32_t kValueNpcId = 100000000 + 3 * 100000 + 777;  // side-2 slot 3

// Battle() builds the same small fight for the tests, which then change single fields, send a
// payload and read the records back. The expected numbers below rest on its starting values, above
// all life and maximum 500, so a change here shifts them.
class ValueMessagesTest : public BattlePlayFixture {
protected:
    // The local fighter (camp 1, life 500) and a mate in slot 1; the NPC in side-2 slot 3.
    TJq_Fight& Battle(uint8_t kind = 4) {
        TJq_Fight& f = NewFight(kind, 7);
        for (int i = 0; i < 2; ++i) {
            Human& h = f.S1(i);
            h.Present = 1;
            h.FighterId = h.CharId = i == 0 ? kOwnId : 5001;
            h.Camp = 1;
            h.Life = h.MaxLife = 500;
            h.BoundIndex = -1;
        }
        Human& npc = f.S2(3);
        npc.Present = 1;
        npc.FighterId = kValueNpcId;
        npc.CharId = 777;
        npc.Camp = 2;
        npc.Life = npc.MaxLife = 500;
        f.Side1Count = 2;
        // The count runs up to the highest used slot, not over the fighters present: the lone NPC
        // stands in slot 3, so 3 + 1 = 4.
        f.Side2Count = 4;
        f.ActiveSlots = 6;  // both sides
        // Built last, once the slots and counts are filled in. Target indexes in the tests refer
        // to entries of this list.
        BuildFighterDisplayList(f);
        return f;
    }
    static ByteString Lives(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
        // The payload opens with one zero byte before the entries, 8 bytes apiece: a 4-byte id,
        // then a 4-byte life. Two entries make 1 + 16 = 17 bytes.
        ByteString s(1, '\0');
        for (const auto& [id, life] : entries) PlayPut(s, static_cast<uint32_t>(id), 4), PlayPut(s, static_cast<uint32_t>(life), 4);
        return s;
    }
};

TEST_F(ValueMessagesTest, LifeChangesShowDamageAndGuardsAndFallsOnSide2) {
    TJq_Fight& f = Battle();
    Human& mate = f.S1(1);
    mate.Life = 100;
    // The flag and the amount belong together by index, here 1. The guard lowers only the damage
    // shown: life goes from 100 to the reported 60, a loss of 40, and 40 - 30 leaves 10.
    mate.GuardFlags[1] = 1;
    mate.GuardAmounts[1] = 30;
    Send(216, Lives({{5001, 60}, {kValueNpcId, 380}}));
    EXPECT_EQ(mate.Life, 60);
    EXPECT_EQ(mate.LastDamage, 10) << "the guard absorbed 30 of the 40";
    EXPECT_EQ(mate.GuardAmounts[1], 0);
    EXPECT_EQ(mate.OverlayFrameA, 1);
    EXPECT_EQ(mate.DamageNumberTicks, 1);
    Human& npc = f.S2(3);
    EXPECT_EQ(npc.Life, 380);
    // No guard is set on the NPC, so the whole loss shows: 500 - 380 = 120.
    EXPECT_EQ(npc.LastDamage, 120);
    EXPECT_EQ(f.ResultCheckDue, 1);

    // A heal above the maximum raises it on side 1 only.
    Send(216, Lives({{5001, 900}, {kValueNpcId, 900}}));
    EXPECT_EQ(mate.MaxLife, 900);
    EXPECT_EQ(mate.OverlayFrameB, 1);
    // Life may stand above the maximum on side 2: the NPC ends with life 900 against a maximum of
    // 500.
    EXPECT_EQ(npc.MaxLife, 500);
    EXPECT_EQ(npc.Life, 900);

    Send(216, Lives({{kValueNpcId, 0}}));
    EXPECT_EQ(npc.Fallen, 1);
    EXPECT_EQ(npc.Life, 0);
    Send(216, Lives({{kValueNpcId, 50}}));
    EXPECT_EQ(npc.Life, 0) << "a fallen enemy takes no life";
}

TEST_F(ValueMessagesTest, OwnLifeFollowsTheReportEvenWhenTheRecordIsDown) {
    // The same report is run in two kinds of fight, because only the role's own value differs:
    // kind 4 copies the 50 into Qi, kind 13 leaves the 7 set below. The fallen record keeps life 0
    // in both.
    for (const uint8_t kind : {4, 13}) {
        TJq_Fight& f = Battle(kind);
        role_.Qi = 7;
        f.S1(0).Life = 0;
        f.S1(0).Fallen = 1;
        Send(216, Lives({{kOwnId, 50}}));
        EXPECT_EQ(f.S1(0).Life, 0) << int(kind);
        EXPECT_EQ(role_.Qi, kind == 4 ? 50 : 7) << int(kind);
        EXPECT_EQ(f.StatusChanged, 1);
    }
}

TEST_F(ValueMessagesTest, Kind31LifeZeroEndsTheMessage) {
    TJq_Fight& f = Battle(31);
    // A rise from 100 to 300 would be worth a note, so the empty note list below shows that the
    // message ended before its money step.
    f.S1(0).StartMoney = 100;
    role_.Money = 300;
    // Cleared after the set-up, so that a 0 at the end proves the message did not ask for a result
    // check.
    f.ResultCheckDue = 0;
    Send(216, Lives({{5001, 0}, {kValueNpcId, 10}}));
    EXPECT_EQ(f.S2(3).Life, 500) << "later entries are not read";
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(f.ResultCheckDue, 0);
}

TEST_F(ValueMessagesTest, Kind26PlayerStaysAndTheNpcAimingAtItLetsGo) {
    TJq_Fight& f = Battle(26);
    Human& npc = f.S2(3);
    // TargetIndex counts display entries, not slots, and -1 afterwards means no target.
    npc.TargetIndex = 1;  // display entry 1 is the mate
    npc.TargetKind = 1;
    npc.BehaviourMode = 1;  // chasing its target
    BuildFighterDisplayList(f);
    Send(216, Lives({{5001, 0}}));
    EXPECT_EQ(f.S1(1).Life, 500);
    EXPECT_EQ(f.S1(1).Fallen, 0);
    EXPECT_EQ(npc.TargetIndex, -1);
    EXPECT_EQ(npc.BehaviourMode, 0) << "the NPC leaves its chase";
    EXPECT_EQ(npc.TargetKind, 1) << "the kind of its target is not the AI mode";
}

TEST_F(ValueMessagesTest, MoneyNoteOncePerRise) {
    struct Case {
        uint32_t start, money;
        std::vector<ByteString> notes;
    };
    // The note names the gain since the start, not the money held: 1250 - 300 = 950. Equal amounts
    // give no note.
    const Case cases[] = {
        {0, 0, {}},
        {0, 500, {}},  // no start money: never a note
        {300, 300, {}},
        {300, 1250, {"得到金钱950两"}},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = Battle();
        // The note list outlives a round of the loop, so the last case's notes must go before the
        // next comparison.
        notes_.notes.clear();
        f.S1(0).StartMoney = static_cast<int32_t>(c.start);
        role_.Money = c.money;
        Send(216, Lives({{5001, 400}}));
        // The money is the same as at the first message, so this second life change must not add
        // another note.
        Send(216, Lives({{5001, 300}}));
        EXPECT_EQ(notes_.notes, c.notes) << c.start << " " << c.money;
    }
}

TEST_F(ValueMessagesTest, StateTwentyEndsOnEverySecondLifeChange) {
    TJq_Fight& f = Battle();
    // The first life change leaves the mark at 20, the second sets it to 0. Both messages carry a
    // real change of life, 500 to 450 to 400.
    f.S1(1).StateMark4 = 20;
    Send(216, Lives({{5001, 450}}));
    EXPECT_EQ(f.S1(1).StateMark4, 20);
    Send(216, Lives({{5001, 400}}));
    EXPECT_EQ(f.S1(1).StateMark4, 0);
}

TEST_F(ValueMessagesTest, CampsAndActions) {
    TJq_Fight& f = Battle();
    ByteString camps;
    PlayPut(camps, 5001, 4), PlayPut(camps, 2, 1);
    PlayPut(camps, 999, 4), PlayPut(camps, 3, 1);  // nobody
    f.ResultCheckDue = 0;
    Send(214, camps);
    EXPECT_EQ(f.S1(1).Camp, 2);
    EXPECT_EQ(f.Camp1Count, 1);
    // The mate alone makes this 1. The NPC has camp 2 as well, so the number is not a total over
    // both sides.
    EXPECT_EQ(f.Camp2Count, 1);
    EXPECT_EQ(f.ResultCheckDue, 1);

    // One action is 16 bytes: id (4), kind (1), a byte 2, art id (4), then six single bytes for
    // style, target y, target x, area y, area x and facing. In both pairs y comes before x.
    auto action = [](int32_t id, uint8_t kind) {
        ByteString s;
        PlayPut(s, static_cast<uint32_t>(id), 4);
        PlayPut(s, kind, 1), PlayPut(s, 2, 1), PlayPut(s, 120301, 4);
        for (int b : {4, 7, 8, 9, 10, 5}) PlayPut(s, static_cast<uint32_t>(b), 1);
        return s;
    };
    f.S1(0).Condition = 7;
    f.S1(1).Condition = 7;
    // Non-zero gauges on both sides make the difference visible: the same action clears the NPC's
    // gauge and leaves the mate's at 43.
    f.S1(1).Gauge = 43;
    f.S2(3).Gauge = 43;
    Send(215, action(kOwnId, 16));
    Send(215, action(5001, 16));
    Send(215, action(kValueNpcId, 16));
    EXPECT_EQ(f.S1(0).ActionState, 3);
    EXPECT_EQ(f.S1(0).Condition, 7) << "the local fighter keeps its condition";
    // Kind 16 is stored as action state 3 on side 1, while the side-2 fighter takes the 16 as
    // sent.
    EXPECT_EQ(f.S1(1).ActionState, 3);
    EXPECT_EQ(f.S1(1).Condition, 0);
    EXPECT_EQ(f.S1(1).Gauge, 43);
    Human& npc = f.S2(3);
    EXPECT_EQ(npc.ActionState, 16);
    EXPECT_EQ(npc.Gauge, 0);
    EXPECT_EQ(npc.ArtId, 120301);
    EXPECT_EQ(npc.ArtStyle, 4);
    EXPECT_EQ(npc.TargetY, 7);
    EXPECT_EQ(npc.TargetX, 8);
    EXPECT_EQ(npc.AreaY, 9);
    EXPECT_EQ(npc.AreaX, 10);
    EXPECT_EQ(npc.Facing, 5);
}

TEST_F(ValueMessagesTest, StatusValuesAreOffsetAndRangeChecked) {
    TJq_Fight& f = Battle();
    auto status = [](std::initializer_list<std::array<int32_t, 3>> entries) {
        ByteString s;
        for (const auto& e : entries) PlayPut(s, static_cast<uint32_t>(e[0]), 4), PlayPut(s, static_cast<uint32_t>(e[1]), 1), PlayPut(s, static_cast<uint32_t>(e[2]), 2);
        return s;
    };
    // Starts at 9 so that the 0 from the message can be told from an untouched slot.
    f.S1(1).Status[4] = 9;
    // The stored value is the sent word less 30000: 30000 gives 0 and 0 gives -30000. 62768 would
    // give 32768, one above the 16-bit signed maximum, so the last entry, which would store 1, is
    // never reached.
    Send(225, status({{5001, 4, 30000}, {kOwnId, 6, 0}, {5001, 5, 62768}, {5001, 7, 30001}}));
    EXPECT_EQ(f.S1(1).Status[4], 0);
    EXPECT_EQ(f.S1(0).Status[6], -30000);
    EXPECT_EQ(role_.StatusSlots[6], -30000) << "the own character's counter follows";
    EXPECT_EQ(f.S1(1).Status[5], 0) << "62768 does not fit: the message ends";
    EXPECT_EQ(f.S1(1).Status[7], 0);
    EXPECT_EQ(f.StatusChanged, 1);

    // A second fight of another kind. Were side 2 not left alone, 30005 would store 5.
    TJq_Fight& g = Battle(9);
    Send(225, status({{kValueNpcId, 3, 30005}}));
    EXPECT_EQ(g.S2(3).Status[3], 0) << "kind 9 leaves side 2 alone";
}

TEST_F(ValueMessagesTest, GroupValuesKeepOrDropTheFormation) {
    auto values = [](int32_t id, uint16_t v11, uint16_t group) {
        ByteString s;
        PlayPut(s, static_cast<uint32_t>(id), 4);
        for (uint16_t v : {uint16_t{3800}, uint16_t{2}, uint16_t{3}, v11, group}) PlayPut(s, v, 2);
        return s;
    };
    TJq_Fight& f = Battle();
    f.S1(0).FormationValue = 401;
    sent_.Clear();
    // Group 4 yields FormationGroup 401, equal to the FormationValue set above, so the formation
    // stays. The word 3800 reaches slot 2 unchanged but slot 11 as 2307, whereas the 11 sent next
    // is stored as it is.
    Send(238, values(kOwnId, 3800, 4));
    EXPECT_EQ(f.S1(0).FormationWords[2], 3800);
    EXPECT_EQ(f.S1(0).FormationWords[11], 2307);
    EXPECT_EQ(f.S1(0).FormationGroup, 401);
    EXPECT_EQ(f.S1(0).FormationValue, 401) << "the same group keeps the formation";
    EXPECT_TRUE(SentCodes().empty());
    // Group 5 no longer matches 401: the formation value drops to 0, message 236 goes out and the
    // local fighter is marked as moved.
    Send(238, values(kOwnId, 11, 5));
    EXPECT_EQ(f.S1(0).FormationWords[11], 11);
    EXPECT_EQ(f.S1(0).FormationValue, 0);
    EXPECT_EQ(SentCodes(), std::vector<uint8_t>{236});
    EXPECT_EQ(f.LocalMoved, 1);
}

TEST_F(ValueMessagesTest, SmallSetters) {
    TJq_Fight& f = Battle();
    ByteString cond;
    PlayPut(cond, kValueNpcId, 4), PlayPut(cond, 8, 1);
    Send(222, cond);
    EXPECT_EQ(f.S2(3).Condition, 8);
    // This payload names no fighter, and the local one's gauge still becomes 43.
    Send(223, ByteString("xyz"));
    EXPECT_EQ(f.S1(0).Gauge, 43);
    ByteString scores;
    PlayPut(scores, 5001, 4), PlayPut(scores, 12345, 4);
    Send(224, scores);
    EXPECT_EQ(f.S1(1).Score, 12345);
    ByteString facings;
    PlayPut(facings, kValueNpcId, 4), PlayPut(facings, 6, 1);
    Send(231, facings);
    EXPECT_EQ(f.S2(3).Facing, 6);
    ByteString tally;
    PlayPut(tally, 5001, 4);
    Send(245, tally);
    EXPECT_EQ(f.S1(1).HoldsTally, 1);
    ByteString levels;
    PlayPut(levels, kValueNpcId, 4), PlayPut(levels, 12, 2), PlayPut(levels, 3, 1);
    Send(248, levels);
    EXPECT_EQ(f.S2(3).FollowerLevel, 12);
    EXPECT_EQ(f.S2(3).AiKind, 3);
    // The message carries only a level and a kind, yet the maximum life set to 500 by Battle()
    // becomes 700.
    EXPECT_EQ(f.S2(3).MaxLife, 700);
}

TEST_F(ValueMessagesTest, HitResultsSetLabelsMarksAndNotes) {
    auto hits = [](std::initializer_list<std::pair<int32_t, int>> entries) {
        ByteString s;
        for (const auto& [id, state] : entries) PlayPut(s, static_cast<uint32_t>(id), 4), PlayPut(s, static_cast<uint32_t>(state), 1);
        return s;
    };
    TJq_Fight& f = Battle();
    Human& mate = f.S1(1);
    Human& npc = f.S2(3);
    // The miss label is placed from this position: 200 + 110 = 310 across and 300 - 12 = 288 down.
    mate.PixelX = 200, mate.PixelY = 300;
    // One state lands in different fields by side: ShowCodeA for the side-1 fighter, StateMark3
    // for the side-2 fighter.
    Send(239, hits({{5001, 19}, {kValueNpcId, 19}}));
    EXPECT_EQ(mate.ShowCodeA, 19);
    EXPECT_EQ(mate.StateMark3, 0);
    EXPECT_EQ(npc.StateMark3, 19);
    EXPECT_EQ(npc.ShowCodeA, 0);
    EXPECT_EQ(mate.MissText, "未命中");
    EXPECT_EQ(mate.MissX, 310);
    EXPECT_EQ(mate.MissY, 288);
    EXPECT_EQ(mate.MissShown, 1);

    // State 11 alone: the miss label, and the turn looks for id 0 (bytes 6-9 are missing):
    // nobody is found, the facing stays and nothing is reported.
    mate.Facing = 2;
    sent_.Clear();
    Send(239, hits({{5001, 11}}));
    EXPECT_EQ(mate.Facing, 2);
    EXPECT_TRUE(SentCodes().empty());

    TJq_Fight& g = Battle();
    // Five states for one fighter in a single message: the codes and labels go to separate fields,
    // so a later entry does not wipe an earlier one, and one line goes to the notes instead.
    Send(239, hits({{5001, 73}, {5001, 45}, {5001, 71}, {5001, 74}, {5001, 49}}));
    Human& m = g.S1(1);
    EXPECT_EQ(m.ShowCodeB, 45);
    EXPECT_TRUE(m.MissText.empty());
    EXPECT_EQ(m.ArtHitText, "真.九阴真经[命中]") << "71 and 72 use the art-hit slot";
    EXPECT_EQ(m.InnerArtText, "太玄经[倍伤]");
    EXPECT_EQ(m.UltimateText, "野球拳");
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"先天功.强化防御效果"});
}

// State 11 turns the fighter toward the fighter of its side named by entry 1's id: the
// local fighter's turn is reported (231: its id and new facing), a mate's is not; on side
// 2 the turn is reported only by the client that runs the side-2 fighters.
TEST_F(ValueMessagesTest, StateElevenTurnsTowardTheSecondEntrysFighter) {
    auto hits = [](std::initializer_list<std::pair<int32_t, int>> entries) {
        ByteString s;
        for (const auto& [id, state] : entries) PlayPut(s, static_cast<uint32_t>(id), 4), PlayPut(s, static_cast<uint32_t>(state), 1);
        return s;
    };
    TJq_Fight& f = Battle();
    Human& own = f.S1(0);
    Human& mate = f.S1(1);
    // Both fighters stand at the same height, 100 pixels apart, so the turn is purely sideways:
    // facing 6 is right, 2 is left. Starting from 0 makes either turn visible.
    own.PixelX = 100, own.PixelY = 100, own.Facing = 0;
    mate.PixelX = 200, mate.PixelY = 100, mate.Facing = 0;
    sent_.Clear();
    Send(239, hits({{kOwnId, 11}, {5001, 1}}));
    EXPECT_EQ(own.Facing, 6) << "toward the mate on its right";
    // Drain also empties the list, so the check after the mate's turn sees only what that second
    // message caused.
    std::vector<ByteString> sent = sent_.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ByteString want(1, static_cast<char>(231));
    PlayPut(want, kOwnId, 4), PlayPut(want, 6, 1);
    EXPECT_EQ(sent[0], want);
    Send(239, hits({{5001, 11}, {kOwnId, 1}}));
    EXPECT_EQ(mate.Facing, 2) << "toward the local fighter on its left";
    EXPECT_TRUE(sent_.Drain().empty());

    // Built like kValueNpcId, for slot 4 and character 778. Side2Count has to grow to 5 below to
    // take in that slot.
    const int32_t otherNpc = 100000000 + 4 * 100000 + 778;
    Human& npc = f.S2(3);
    Human& other = f.S2(4);
    other.Present = 1, other.FighterId = otherNpc, other.CharId = 778, other.Camp = 2;
    f.Side2Count = 5;
    npc.PixelX = 300, npc.PixelY = 300, npc.Facing = 0;
    other.PixelX = 300, other.PixelY = 400;
    for (const uint8_t host : {0, 1}) {
        f.NpcHost = host;
        // Turned back before the second round, so that the fighter has to turn again and a report
        // can follow.
        npc.Facing = 0;
        Send(239, hits({{kValueNpcId, 11}, {otherNpc, 1}}));
        EXPECT_EQ(npc.Facing, 4) << "toward the fighter below";
        // The loop value doubles as the expected number of reports: none for 0, one for 1.
        EXPECT_EQ(sent_.Drain().size(), host) << int{host};
    }
}

TEST_F(ValueMessagesTest, TheBannerCountReportsTheResultFromTheDrawing) {
    // The local fighter alone on side 1 with a pending 22: the banner's count ends at 15 s
    // and the drawing then runs the evaluation, which reports with 229.
    TJq_Fight& f = Battle();
    f.S1(1).Present = 0;
    f.Side1Count = 1;
    f.Camp1Count = 1;
    f.Result = 22;
    f.LastResult = 22;
    Tqo_PlainPic target;
    sent_.Clear();
    f.ResultTimer.StartTime = TickNow() - 15500;  // -0.5 s still counts as 0
    DrawBattleStatus(jq_, f, target);
    EXPECT_TRUE(SentCodes().empty());
    // 15 - 16 = -1 second is the first whole second below 0, and this drawing reports. The
    // evaluation also moves the result from 22 to 1022.
    f.ResultTimer.StartTime = TickNow() - 16000;
    DrawBattleStatus(jq_, f, target);
    EXPECT_EQ(SentCodes(), std::vector<uint8_t>{229});
    EXPECT_EQ(f.Result, 1022);
}

// A developer character in a fight of kinds 13 to 15 sees the overlay of counts, white,
// one line every 20 pixels from y 30 at x 20.
TEST_F(ValueMessagesTest, TheDeveloperOverlayCountsPlayersAndNpcs) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
    TJq_Fight& f = Battle();
    // The settings are shared by the whole program, so the old ones are kept and put back at the
    // end; otherwise later tests would run with a developer id set.
    const KeySettings before = Keys();
    KeySettings keys = before;
    keys.Set("developer_character_ids", std::to_string(f.S1(0).FighterId));
    SetKeys(keys);
    f.FightKind = 13;
    f.Side1Count = 2;
    // The overlay prints this count, not the fighters present: it shows 5 with a single NPC in the
    // fight.
    f.Side2Count = 5;
    Tqo_PlainPic target;
    target.SetSize(800, 600);
    DrawBattleStatus(jq_, f, target);
    platform::Surface shown(800, 600);
    // The text check reads a surface, so the corner of the picture holding the overlay is copied
    // over pixel by pixel.
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) shown.SetPixel(x, y, target.PixelAt(x, y));
    EXPECT_TRUE(TextShownAt(shown, 20, 110, "玩家数:2", 0xFFFF));
    EXPECT_TRUE(TextShownAt(shown, 20, 130, "Npc 数:5", 0xFFFF));
    SetKeys(before);
    FreeFontFiles();
}

}  // namespace
}  // namespace qc::test
