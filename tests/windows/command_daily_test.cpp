// The daily-life commands: begging and alms only for their sects and from askable NPCs,
// the pet trade's money-or-items refusal before the follower test, the book boy hired
// once and dismissed only when hired, the couple affection action kept 150 pixels from
// the map's edges, a servant for merchants and a porter for everybody else.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "support/fake_battle.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/mav_form.h"
#include "windows/safe_box_link.h"
#include "world/npcs.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Plays the hired help with plain flags. The servant flag is written by the commands themselves;
// the porter flag has no setter here, so a test that needs a porter sets it by hand, and dismissed
// counts how often the command let him go.
struct HiredHelp final : HiredHelpLinks {
    bool servant = false, porter = false;
    int dismissed = 0;
    bool ServantHired() override { return servant; }
    void SetServantHired(bool hired) override { servant = hired; }
    bool PorterActive() override { return porter; }
    void DismissPorter() override {
        porter = false;
        ++dismissed;
    }
};

// Commands are run by number through the registered families. Those that need a target only arm
// the cursor, and Click then finishes the pick on whatever handler.Hovered points to; the others
// act at once. Either way the result shows up as notes in log and bytes in sent.
class DailyCommandTest : public WorldTest {
protected:
    DailyCommandTest() {
        context.messageLog.Set(&log);
        context.battle.Set(&battle);
        npcs = &context.AddModule<WorldModule>().CreateNpcManager();
        RegisterDailyCommands(families);
        MakeOwn(5000, 10, 400, 300);
        // The affection limits follow from this size: 2000 - 150 = 1850 across and 1500 - 150 =
        // 1350 down.
        camera->MapWidth = 2000;
        camera->MapHeight = 1500;
    }
    void Run(int32_t id) {
        const CommandRunner run = families.RunnerOf(id);
        // A fatal assertion leaves only this helper, not the calling test, so after an unknown id
        // the test goes on without the command having run.
        ASSERT_NE(run, nullptr) << id;
        run(context, id);
    }
    void Click() {
        ASSERT_TRUE(cursor.PickArmed);
        // The flag is cleared by hand before the click, so a pick that is armed afterwards was
        // armed anew.
        cursor.PickArmed = false;
        cursor.PickClick(5, 5);
    }
    void SetOwnFigure(uint8_t figure) {
        Tqo_Player* p = players->GetPlayer(players->IndexOrAdd(5000));
        p->BaseFigure = figure;
    }
    Tqo_NPC& Npc(uint16_t npcId, uint8_t sect) {
        // The running number and the NPC id are separate: nextNumber makes each entry distinct,
        // while the messages in these tests carry npcId.
        Tqo_NPC& npc = *npcs->At(npcs->AddNpc(nextNumber++, npcId, "npc"));
        npc.Sect = sect;
        return npc;
    }

    CommandFamilies families;
    NoteRecorder log;
    FakeBattle battle;
    SentCapture sent;
    Tqo_NPCManager* npcs = nullptr;
    int16_t nextNumber = 40;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    HiredHelp help;
    ScopedLinks<HiredHelpLinks> helpScope{HiredHelpSlot(), help};
};

TEST_F(DailyCommandTest, BeggingAndAlmsBelongToTheirSectsAndAskableNpcs) {
    // Each faction is tried first with the other one's command: 10 may not beg and 26 may not ask
    // for alms. Further down the two are swapped and both commands work.
    role.SetFactionId(10);
    Run(2015);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"非丐帮"});
    role.SetFactionId(26);
    log.notes.clear();
    Run(2020);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"非少林弟子"});
    EXPECT_FALSE(cursor.PickArmed);

    // Begging: cursor 45, an NPC number up to 40000 sends 143 with it; above, nothing.
    struct Case {
        uint16_t npcId;
        size_t sent;
    } beg[] = {{40000, 1}, {40001, 0}};
    for (const Case& c : beg) {
        Run(2015);
        EXPECT_EQ(cursor.CursorNumber, 45);
        handler.Hovered = &Npc(c.npcId, 0);
        Click();
        const std::vector<ByteString> out = sent.Drain();
        ASSERT_EQ(out.size(), c.sent) << c.npcId;
        if (c.sent == 1) {
            // 40000 is 0x9C40, sent low byte first as 40 9C 00 00. The explicit length 5 is needed
            // because the literal contains zero bytes.
            EXPECT_EQ(out[0], ByteString("\x8F\x40\x9C\x00\x00", 5));
        }
    }

    // Alms: 精 and 神 at a fifth pass; a sect NPC (10-37) is the wrong one.
    role.SetFactionId(10);
    role.JingMax = role.ShenMax = 100;
    // With a maximum of 100 the limit is 20: 20 passes and 19 does not, so the only note is the
    // one about 神.
    role.Jing = 20;
    role.Shen = 19;
    log.notes.clear();
    Run(2020);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"神不足"});
    role.Shen = 20;
    Run(2020);
    handler.Hovered = &Npc(20001, 37);
    Click();
    EXPECT_EQ(log.notes.back(), ByteString("你找错对象了"));
    // The refused click used up the armed pick, so the command has to run again before the next
    // target.
    Run(2020);
    handler.Hovered = &Npc(20002, 38);
    Click();
    // Draining here also covers the refused sect NPC: only 20002 (0x4E22) went out.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9A\x22\x4E\x00\x00", 5)});
}

TEST_F(DailyCommandTest, PetTradeRefusesACarryingPetBeforeAskingForTheFollower) {
    role.PetMoney = 10;
    Run(2018);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"目前Q宝还有金钱或物品,无法进行Q宝交易"});
    role.PetMoney = 0;
    log.notes.clear();
    Run(2018);
    // Both pet commands give the same note when no pet follows, hence two equal entries below.
    Run(2017);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"目前无Q宝跟随,无法使用此指令", "目前无Q宝跟随,无法使用此指令"}));
    EXPECT_FALSE(cursor.PickArmed);
}

TEST_F(DailyCommandTest, BookBoyIsHiredOnceAndDismissedOnlyWhenHired) {
    role.Money = 999;
    Run(2026);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"金钱不足 无法雇用书僮"});
    Run(2027);  // never hired: nothing at all
    EXPECT_TRUE(sent.Drain().empty());
    role.Money = 1000;
    log.notes.clear();
    Run(2026);
    // Nothing touches the role between the two runs, so the first hire must have left its own mark
    // for the second to be refused.
    Run(2026);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"已经有雇用书僮了"});
    Run(2027);
    // 158/55 with 1 for hiring and 2 for dismissing. The refused second hire adds no message
    // between them.
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{ByteString("\x9E\x37\x01", 3), ByteString("\x9E\x37\x02", 3)}));
    EXPECT_EQ(role.BookBoyMark, 0);
}

TEST_F(DailyCommandTest, AffectionWantsTheAvatarAHundredAndFiftyPixelsInsideTheMap) {
    role.Gender = 1;
    role.Jing = 50;
    struct Case {
        int32_t x, y;
        bool sent;
    } cases[] = {{400, 120, false}, {400, 150, true}, {149, 300, false}, {1850, 1350, true}, {1851, 300, false}};
    // The limits are inclusive: 150 and 1850 pass, 149 and 1851 fail, and y 120 fails although x
    // is fine.
    for (const Case& c : cases) {
        log.notes.clear();
        men->OwnAvatar()->PlaceAt(c.x, c.y, 4);
        Run(2023);
        const std::vector<ByteString> out = sent.Drain();
        EXPECT_EQ(out.size(), c.sent ? 1u : 0u) << c.x << "," << c.y;
        if (c.sent) {
            EXPECT_EQ(out[0], ByteString("\xA3\x0D", 2));
        } else {
            EXPECT_EQ(log.notes, std::vector<ByteString>{"此位置不行"});
        }
    }
    // The avatar still stands at the refused x 1851 from the last row, yet the only note is about
    // 精: that check comes before the place.
    role.Jing = 49;
    log.notes.clear();
    Run(2023);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"精不足,无法使用"});
}

TEST_F(DailyCommandTest, MerchantsHireAServantOthersAPorter) {
    SetOwnFigure(12);
    Run(2024);
    Run(2024);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已经成功雇用仆人了", "已经有雇用仆人了"}));
    Run(2025);
    EXPECT_FALSE(help.servant);
    // One message for hiring (158/52) and one for dismissing (158/53); the second hire attempt
    // sent nothing.
    EXPECT_EQ(sent.Drain(), (std::vector<ByteString>{ByteString("\x9E\x34", 2), ByteString("\x9E\x35", 2)}));

    SetOwnFigure(1);
    log.notes.clear();
    TMav_Form list;
    ScopedGlobal<TMav_Form*> listScope{Mav_Form(), &list};
    Run(2024);
    EXPECT_EQ(list.Title, ByteString("请选择要存放的方式"));
    // The porter's message 158/37 leaves as soon as the command runs, before a storage choice is
    // made in the list.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9E\x25", 2)});
    // The porter's storage: the bank always; the safe box only when one is rented. Either
    // choice opens the porter's window.
    struct Boxes final : SafeBoxWindows {
        bool rented = false;
        std::vector<int> targets;
        std::vector<int> opened;
        bool HasSafeBox() override { return rented; }
        void SetPorterTarget(uint8_t t) override { targets.push_back(t); }
        void OpenPorterWindow(uint8_t porterMode) override { opened.push_back(porterMode); }
    } boxes;
    {
        ScopedGlobal<SafeBoxWindows*> boxesScope(InstalledSafeBoxLink(), &boxes);
        list.OnChoose(2);
        EXPECT_EQ(log.notes, std::vector<ByteString>{"你没有保险箱"});
        list.OnChoose(1);
        boxes.rented = true;
        list.OnChoose(2);
        // Choice 3 leaves no trace: the lists below hold entries for choices 1 and 2 only, and the
        // earlier try at 2 without a box is missing as well.
        list.OnChoose(3);
        EXPECT_EQ(boxes.targets, (std::vector<int>{1, 2}));
        EXPECT_EQ(boxes.opened, (std::vector<int>{1, 1})) << "both open the window in porter mode";
    }
    log.notes.clear();
    help.porter = true;
    Run(2024);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"脚夫雇用中..."});
    Run(2025);
    EXPECT_EQ(help.dismissed, 1);
    // Only the dismissal (158/38) is here, so asking for a porter while one is hired sent nothing.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9E\x26", 2)});
    EXPECT_EQ(log.notes.back(), ByteString("成功取消雇用脚夫"));
    Run(2025);  // no porter any more: nothing
    EXPECT_TRUE(sent.Drain().empty());
}

}  // namespace
}  // namespace qc::test
