// The gear refused in the contest scenes and the automatic use of the training pills from
// the shortcut bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/item_place_rules.h"
#include "world/qo_role.h"
#include "world/special_gear.h"
#include "world/training_pills.h"

namespace qc::test {
namespace {

// Neighbouring ids on either side of a limit pin the edges: 11022 passes and 11023 is refused,
// 11077 is refused and 11078 passes. Ids 0 and -1 must pass, so an empty gear place never counts
// as refused gear.
TEST(SpecialSceneGear, ListedRangesAndTheGlowingGearAreRefused) {
    struct Case {
        int32_t id;
        bool refused;
    };
    for (const Case& c : {Case{11023, true}, Case{11022, false}, Case{11068, true}, Case{11077, true},
                          Case{11078, false}, Case{20048, true}, Case{20047, false}, Case{27125, true},
                          Case{27126, false}, Case{12020, true}, Case{18137, true}, Case{12847, true},
                          Case{14830, true}, Case{0, false}, Case{-1, false}}) {
        EXPECT_EQ(IsSpecialSceneGear(c.id), c.refused) << c.id;
    }
    // The table's empty places are no gear.
    EXPECT_EQ(GlowGearTable()[0][15], 0);
    // The table itself holds zeros, so a plain search for 0 would find a match. The lookup has to
    // reject 0 for an empty gear place to pass.
    EXPECT_FALSE(IsGlowGear(0));
    EXPECT_TRUE(IsGlowGear(18838));
}

class ItemPlaceRulesTest : public ::testing::Test {
protected:
    // The recorder is registered in the constructor body, when all members exist, and unregistered
    // in the destructor body, before any member is destroyed. The context therefore never points
    // at a recorder that is gone.
    ItemPlaceRulesTest() { client_.Context().messageLog.Set(&notes_); }
    ~ItemPlaceRulesTest() override { client_.Context().messageLog.Set(nullptr); }
    // Returns the newest note, or an empty string if there is none, and clears the whole list.
    // Each case in a loop then sees only the note it caused itself.
    ByteString LastNote() {
        const ByteString n = notes_.notes.empty() ? ByteString() : notes_.notes.back();
        notes_.notes.clear();
        return n;
    }
    TestClient client_;
    SentCapture sent_;
    NoteRecorder notes_;
    Tqo_Role role_;
    // Must stay below role_: members are destroyed in reverse order, so this scope ends while the
    // role it points to still exists.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(ItemPlaceRulesTest, TheGeneralRuleRefusesWithTheFirstFailingStep) {
    struct Case {
        const char* what;
        ItemPlaceFacts facts;
        bool allowed;
        const char* note;
    };
    auto at = [](int32_t map) {
        ItemPlaceFacts f;
        f.MapId = map;
        return f;
    };
    // Starts from map 1000, which the first case shows to be allowed, so a refusal can only come
    // from the one change applied.
    auto with = [&](auto change) {
        ItemPlaceFacts f = at(1000);
        change(f);
        return f;
    };
    // Being team leader outweighs both battle and horse, while a plain member is refused outright.
    // A ban by the scene's own callback refuses without a note from this rule, hence the empty
    // text.
    const Case cases[] = {
        {"open field", at(1000), true, ""},
        {"banned map", at(2), false, "此场景无法使用此物品"},
        {"banned range end", at(15949), false, "此场景无法使用此物品"},
        {"the scene bans the action", with([](ItemPlaceFacts& f) { f.ActionBanned = [] { return true; }; }), false, ""},
        {"carriage", with([](ItemPlaceFacts& f) { f.CarriageRide = 3; }), false, "坐马车时无法使用此物品"},
        {"boat", with([](ItemPlaceFacts& f) { f.BoatRide = 1; }), false, "坐船时无法使用此物品"},
        {"team member", with([](ItemPlaceFacts& f) { f.InTeam = true; }), false, "队员无法使用此物品"},
        {"team leader in battle", with([](ItemPlaceFacts& f) { f.InTeam = f.TeamLeader = f.InBattle = true; }), true, ""},
        {"alone in battle", with([](ItemPlaceFacts& f) { f.InBattle = true; }), false, "战斗中无法使用此物品"},
        {"leading a horse", with([](ItemPlaceFacts& f) { f.LeadsHorse = true; }), false, "带马时无法使用此物品"},
        {"team leader with a horse", with([](ItemPlaceFacts& f) { f.InTeam = f.TeamLeader = f.LeadsHorse = true; }), true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanUseItemHere(role_, c.facts), c.allowed) << c.what;
        EXPECT_EQ(LastNote(), ByteString(c.note)) << c.what;
    }
}

TEST_F(ItemPlaceRulesTest, EscortGoodsInAnyBagRefuseItemUse) {
    // 47001 lies in bag 1, where the bags' own escort check does not look.
    TRoleBag& bag = role_.Bag(1);
    // 47001 is above 32767, so the cast yields 47001 - 65536 = -18535. The rule must still
    // recognise the goods from the same 16 bits.
    bag.Places[1].ItemId = static_cast<int16_t>(47001);
    bag.Length = 2;
    ItemPlaceFacts f;
    f.MapId = 1000;
    EXPECT_FALSE(CanUseItemHere(role_, f));
    EXPECT_EQ(LastNote(), ByteString("运镖时无法使用此物品"));
    // Beyond the bag's used length it does not count.
    bag.Length = 1;
    EXPECT_TRUE(CanUseItemHere(role_, f));
}

// The battle check is the reverse of the general rule's: a lone character in battle may take the
// item (map 17108), while a team leader in battle is refused.
TEST_F(ItemPlaceRulesTest, TheShortRuleOnlyLooksAtBattlesInATeam) {
    struct Case {
        int32_t map;
        bool inTeam, leader, inBattle;
        bool allowed;
        const char* note;
    };
    for (const Case& c : {Case{1306, false, false, false, true, ""}, Case{1307, false, false, false, false, "此场景无法使用此物品"},
                          Case{17108, false, false, true, true, ""}, Case{1000, true, true, true, false, "战斗中无法使用此物品"},
                          Case{1000, true, false, false, false, "队员无法使用此物品"}, Case{1000, true, true, false, true, ""}}) {
        ItemPlaceFacts f;
        f.MapId = c.map;
        f.InTeam = c.inTeam;
        f.TeamLeader = c.leader;
        f.InBattle = c.inBattle;
        EXPECT_EQ(CanTakeItemHere(f), c.allowed) << c.map;
        EXPECT_EQ(LastNote(), ByteString(c.note)) << c.map;
    }
}

// A destination's number is its place in the list + 1; the name listed twice (places 58
// and 72) always gives 59; a name off the list and an empty answer give 0.
TEST(TeleportDestinations, NamesBecomeTheirNumbers) {
    struct Case {
        ByteString name;
        int32_t number;
    };
    // The whole name must match: "光明" is only the beginning of "光明顶" and gives 0.
    for (const Case& c : {Case{"比武场", 1}, Case{"光明顶", 59}, Case{"高昌迷宫", 58}, Case{"大燕城", 74},
                          Case{"五毒城", 75}, Case{"无名岛", 0}, Case{"", 0}, Case{"光明", 0}})
        EXPECT_EQ(FindTeleportDestination(c.name), c.number) << c.name;
}

TEST_F(ItemPlaceRulesTest, RememberablePlacesAndTheRememberAnswers) {
    // The maps sit on both sides of each gap: 1868 and 1870 are allowed around 1869, and 3647 and
    // 3651 around 3648 to 3650.
    for (int32_t map : {1868, 1870, 3647, 3651, 1000, 13200, 22006}) EXPECT_TRUE(CanRememberPlace(map)) << map;
    for (int32_t map : {1869, 3648, 3649, 3650, 1306, 22007}) EXPECT_FALSE(CanRememberPlace(map)) << map;

    role_.PendingTeleportSlot = 4;
    // Declining clears the pending slot, here from 4 to 0, and sends nothing.
    OnRememberPlaceAnswer(role_, false, 1);
    EXPECT_EQ(role_.PendingTeleportSlot, 0);
    EXPECT_TRUE(sent_.Drain().empty());
    OnRememberPlaceAnswer(role_, true, 1);
    OnRememberPlaceAnswer(role_, true, 2);
    // The explicit length 3 is needed because the first message ends in a zero byte, which would
    // otherwise be taken as the end of the string.
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{ByteString("\x99\x1F\x00", 3), ByteString("\x99\x22\x02", 3)}));
}

class TrainingPillTest : public ::testing::Test {
protected:
    TrainingPillTest() { client_.Context().messageLog.Set(&notes_); }
    ~TrainingPillTest() override { client_.Context().messageLog.Set(nullptr); }
    // Pages count from 1 but the array from 0, so page 3, place 6 lands in ShortcutBar[2][6]. The
    // place also stores its page number in the last field.
    void OnBar(int page, int place, uint16_t id, uint16_t variant, uint8_t durability) {
        set_.ShortcutBar[static_cast<size_t>(page - 1)][static_cast<size_t>(place)] =
            Tqo_GameSet::ShortcutPlace{id, variant, durability, 1, 0, 0, static_cast<uint8_t>(page)};
    }
    // The item uses sent: id, variant, durability and count.
    std::vector<std::string> Uses() {
        std::vector<std::string> out;
        for (const ByteString& m : sent_.Drain()) {
            // Other messages may be sent along the way; only those whose first byte is 11 are item
            // uses.
            if (m.empty() || static_cast<uint8_t>(m[0]) != 11) continue;
            const auto b = [&m](size_t i) { return static_cast<uint8_t>(m[i]); };
            // Id and variant are sent low byte first: bytes 44 and 110 give 44 + 110 * 256 =
            // 28204. The shift binds tighter than the bitwise or, so no inner brackets are needed.
            out.push_back(std::to_string(b(1) | b(2) << 8) + "/" + std::to_string(b(3) | b(4) << 8) + "/" +
                          std::to_string(b(5)) + "x" + std::to_string(b(6)));
        }
        return out;
    }

    TestClient client_;
    SentCapture sent_;
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(TrainingPillTest, APillOnAnyPageIsFoundTakenAndTimed) {
    OnBar(1, 0, 28203, 0, 1);  // pill 1 is never taken for pill 2
    OnBar(3, 6, 28204, 2, 9);
    OnBar(3, 7, 28204, 5, 5);
    role_.TrainingPill28204 = 1;
    role_.LoadShortcutPage();
    AutoUseTrainingPill(role_, 2, 1000.5);
    // Two places on page 3 hold the pill. The lower one is taken, as its variant 2 and durability
    // 9 show, and just one use is sent.
    EXPECT_EQ(Uses(), (std::vector<std::string>{"28204/2/9x1"}));
    EXPECT_EQ(set_.CurrentBarPage, 3);
    EXPECT_EQ(role_.QuickSlots[6].ItemId, 0);
    EXPECT_EQ(role_.QuickSlots[7].ItemId, 28204);
    // Timers are indexed by pill number, so pill 2 uses entry 2.
    const Tqo_Role::PillTimer& t = role_.PillTimers[2];
    EXPECT_TRUE(t.Active);
    EXPECT_EQ(t.Duration, 7200);
    EXPECT_DOUBLE_EQ(t.Start, 1000.5);
    // The automatic-use flag stays set after a successful use, so the next pill can follow when
    // this one runs out.
    EXPECT_EQ(role_.TrainingPill28204, 1);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"「内力练功丹」药效开始"}));
}

TEST_F(TrainingPillTest, NoPillOnTheBarStopsItsAutomaticUse) {
    // Only pill 2 is on the bar while pill 1 is asked for. Nothing may be taken in its place: the
    // flag drops to 0, no timer starts, and the stop note is the only one written.
    OnBar(2, 0, 28204, 0, 1);
    role_.TrainingPill28203 = 1;
    role_.LoadShortcutPage();
    AutoUseTrainingPill(role_, 1, 1000.5);
    EXPECT_TRUE(Uses().empty());
    EXPECT_EQ(role_.TrainingPill28203, 0);
    EXPECT_FALSE(role_.PillTimers[1].Active);
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"停止,自动使用「练功丹」"}));
}

}  // namespace
}  // namespace qc::test
