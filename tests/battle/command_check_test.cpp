// The command check's rules for the items that carry their own art, the formation
// command and the internal arts in a safe zone: what is taken at once, what is refused
// and with which note.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_play_fixture.h"
#include "battle/rules/fight_command.h"
#include "windows/qo_commandform.h"

namespace qc::test {
namespace {

class CommandCheckTest : public BattlePlayFixture {};

TEST_F(CommandCheckTest, ItemArtsFormationsAndSafeZoneArts) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t command;
        std::function<void(TJq_Fight&)> set;
        bool accepted;
        ByteString note;
    };
    const std::vector<Case> cases = {
        {"an item art is taken at once, paralysed or not", 4, 2,
         [](TJq_Fight& f) { f.S1(0).UseItemId = 28267, f.S1(0).Status[3] = 1; }, true, ""},
        {"without the item the paralysis refuses", 4, 2, [](TJq_Fight& f) { f.S1(0).Status[3] = 1; }, false,
         "麻痹状态下无法使用"},
        {"the chosen formation is laid already", 4, 16,
         [](TJq_Fight& f) {
             f.Button(16).Arts[2].ArtId = 4128;
             f.CommandArtIndex = 2;
             f.S1(0).FormationValue = 412801;
         },
         false, "布阵己经完成"},
        {"a camp mate laid one", 4, 16,
         [](TJq_Fight& f) {
             f.FormationLaid = 1;
             f.Side1Count = 2;
             Human& mate = f.S1(1);
             mate.Present = 1, mate.Camp = 1, mate.FormationValue = 412601;
         },
         false, "此阵营己经有人布阵"},
        {"another camp's formation does not count", 4, 16,
         [](TJq_Fight& f) {
             f.FormationLaid = 1;
             f.Side1Count = 2;
             Human& other = f.S1(1);
             other.Present = 1, other.Camp = 2, other.FormationValue = 412601;
         },
         true, ""},
        {"an attacking internal art in the safe rows", 11, 17,
         [](TJq_Fight& f) { f.S1(0).CellY = 95, f.InternalArtChoice = 5; }, false, "安全区域中无法攻击"},
        // Past the safe rows' rule a helping art meets the next one (no inner force here).
        {"a helping internal art in the safe rows", 11, 17,
         [](TJq_Fight& f) { f.S1(0).CellY = 95, f.InternalArtChoice = 2; }, false, "内力不足,无法使用"},
    };
    for (const Case& c : cases) {
        TJq_Fight& f = NewFight(c.kind, 7);
        Human& own = f.S1(0);
        own.Present = 1, own.FighterId = kOwnId, own.Camp = 1, own.CellY = 10, own.CellX = 10, own.Life = 100;
        for (int32_t b = 1; b <= 34; ++b) f.Button(b).EntryCount = 1;
        f.Command.PendingCommand = c.command;
        c.set(f);
        notes_.notes.clear();
        EXPECT_EQ(CheckFightCommand(f), c.accepted) << c.what;
        EXPECT_EQ(notes_.notes, c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.what;
        if (c.command == 17) {
            EXPECT_EQ(f.InternalArtChoice, c.note == "安全区域中无法攻击" ? 0 : 2) << c.what;
        }
    }
}

// Button 34 on the kind-26 maps asks the server for the next attack mode of the command
// panel (49/151 with the mode after the shown one, back to peace after "all") and is
// itself refused without a note; elsewhere it is no stance request.
TEST_F(CommandCheckTest, TheStanceButtonAsksForTheNextAttackMode) {
    Tqo_CommandForm form;
    ScopedGlobal<Tqo_CommandForm*> formScope(CommandForm(), &form);
    const std::pair<uint8_t, char> cases[] = {{0, 1}, {1, 2}, {2, 0}, {7, 0}};
    for (const auto& [shown, next] : cases) {
        form.AttackMode = shown;
        TJq_Fight& f = NewFight(26, 17334);
        f.S1(0).Present = 1, f.S1(0).FighterId = kOwnId, f.S1(0).Life = 100;
        f.Command.PendingCommand = 34;
        notes_.notes.clear();
        EXPECT_FALSE(CheckFightCommand(f)) << int{shown};
        EXPECT_TRUE(notes_.notes.empty()) << int{shown};
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\x31\x97", 2) + next}) << int{shown};
    }
    ScopedGlobal<Tqo_CommandForm*> noForm(CommandForm(), nullptr);
    TJq_Fight& f = NewFight(26, 17334);
    f.Command.PendingCommand = 34;
    CheckFightCommand(f);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{std::string("\x31\x97\x01", 3)});  // no panel: peace shown
    NewFight(4, 7).Command.PendingCommand = 34;
    CheckFightCommand(*fight_);
    for (const ByteString& m : sent_.Drain()) EXPECT_NE(m.substr(0, 2), std::string("\x31\x97", 2));
}

}  // namespace
}  // namespace qc::test
