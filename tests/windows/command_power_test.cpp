// The inner-power commands: training waits five seconds and lets exactly half of 精
// through; the talismans want their art at level 60 and 30 (making) or 40 (removing)
// points of 内力; the inner power on the lantern and the basic inner power are read from
// the inner-power kind (basic skill 6), not from the first slot.
#include <gtest/gtest.h>

#include "scene/qo_scenectrl.h"
#include "support/fake_battle.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_cursor.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/command_power.h"
#include "windows/mav_useforce.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class PowerCommandTest : public WorldTest {
protected:
    PowerCommandTest() {
        context.messageLog.Set(&log);
        RegisterPowerCommands(families);
        MakeOwn(5000, 10, 100, 300);
        role.EquippedArts[5] = 3501;  // an inner power on the lantern
        role.Qi = 100;
        role.JingMax = role.ShenMax = 100;
        role.Jing = role.Shen = 100;
        role.Skills[5].Level = 1;  // basic inner power
    }
    void Run(int32_t id) {
        const CommandRunner run = families.RunnerOf(id);
        ASSERT_NE(run, nullptr) << id;
        run(context, id);
    }
    void LearnArt(uint16_t art, uint16_t level) {
        role.MartialArts[0].ArtId = art;
        role.MartialArts[0].Level = level;
        role.MartialArtCount = 1;
    }

    CommandFamilies families;
    NoteRecorder log;
    SentCapture sent;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_SceneCtrl sceneCtrl;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &sceneCtrl};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), CommandPanelFields{}};
};

TEST_F(PowerCommandTest, TrainingWaitsFiveSecondsAndTakesExactlyHalf) {
    role.Jing = 50;  // exactly half passes
    Run(3000);
    ASSERT_EQ(sent.Drain().size(), 1u);
    At(now + 4999);
    Run(3000);  // too soon: nothing, and nothing said
    EXPECT_TRUE(sent.Drain().empty());
    At(now + 1);
    Run(3000);
    EXPECT_EQ(sent.Drain().size(), 1u);
    EXPECT_TRUE(log.notes.empty());

    At(now + 5000);
    role.Jing = 49;
    Run(3000);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"精或神比例不足"});
    EXPECT_TRUE(sent.Drain().empty());
}

TEST_F(PowerCommandTest, TalismansWantTheArtAndEnoughInnerForce) {
    struct Case {
        int32_t id;
        uint16_t art, level;
        int32_t neili;
        const char* note;  // null: the cursor is armed
        int32_t cursorNumber;
    } cases[] = {
        {3007, 3616, 60, 30, nullptr, 40},
        {3007, 3616, 60, 29, "内力不足", 0},
        {3007, 3616, 59, 30, "天山六阳掌等级不足", 0},
        {3008, 3607, 60, 39, "内力不足", 0},
        {3008, 3607, 60, 40, nullptr, 6},
        {3009, 1337, 60, 30, nullptr, 41},
        {3010, 1331, 60, 39, "内力不足", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        cursor.SetActionMode(false);
        cursor.PickArmed = false;
        cursor.SetCursor(0);
        log.notes.clear();
        LearnArt(c.art, c.level);
        role.Neili = c.neili;
        Run(c.id);
        EXPECT_EQ(cursor.CursorNumber, c.cursorNumber);
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        } else {
            EXPECT_TRUE(log.notes.empty());
        }
    }
}

// The removing talismans arm the pick of the palm clicks, which take the character under
// the mouse (nobody here: nothing is sent and no gap is logged).
TEST_F(PowerCommandTest, RemovingATalismanArmsThePalmPick) {
    LogLines lines;
    for (const auto& [id, art] : {std::pair{3008, uint16_t{3607}}, std::pair{3010, uint16_t{1331}}}) {
        SCOPED_TRACE(id);
        cursor.SetActionMode(false);
        cursor.PickArmed = false;
        LearnArt(art, 60);
        role.Neili = 40;
        Run(id);
        ASSERT_TRUE(cursor.PickArmed);
        ASSERT_TRUE(cursor.OnPick);
        cursor.OnPick();
        EXPECT_TRUE(sent.Drain().empty());
    }
    EXPECT_EQ(lines.Count("TalismanRemovalPick"), 0);
}

TEST_F(PowerCommandTest, TheLanternsInnerPowerAndBasicInnerPowerAreTheInnerPowerKind) {
    struct Case {
        const char* name;
        int32_t command;
        std::size_t artSlot;    // where the lantern's art sits
        std::size_t skillSlot;  // the basic skill with a level
        const char* note;       // null: accepted
    } cases[] = {
        {"training, art and skill of kind 6", 3000, 5, 5, nullptr},
        {"training, art in the first slot", 3000, 0, 5, "请在武功灯笼先指定使用内功"},
        {"training, only basic blade", 3000, 5, 0, "基本内功不足"},
        {"using, art of kind 6", 3003, 5, 0, nullptr},
        {"using, art in the first slot", 3003, 0, 5, "请在武功灯笼先指定使用内功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.notes.clear();
        CommandPanel() = CommandPanelFields{};
        role.EquippedArts = {};
        role.EquippedArts[c.artSlot] = 3501;
        for (TRoleSkill& s : role.Skills) s = TRoleSkill{};
        role.Skills[c.skillSlot].Level = 1;
        role.Neili = 100;
        Run(c.command);
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent.Drain().empty());
            EXPECT_EQ(Mav_UseForce(), nullptr);
        } else {
            EXPECT_TRUE(log.notes.empty());
            if (c.command == 3000) {
                EXPECT_EQ(sent.Drain().size(), 1u);
            } else {
                EXPECT_NE(Mav_UseForce(), nullptr);
            }
        }
        delete Mav_UseForce();
        Mav_UseForce() = nullptr;
    }
}

}  // namespace
}  // namespace qc::test
