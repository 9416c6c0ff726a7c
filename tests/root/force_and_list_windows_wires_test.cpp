// The inner-force window and the friend, chat-block and refuse lists as the running client
// reaches them: the command panel's commands open them, the player's clicks go through the
// menu handler, the server's records through the registry, and the lists kept by the
// client are written under the data root's "prlfile" when the window closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/game_set.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "list_choice_fixture.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/in_game_stage_hooks.h"
#include "support/menu_picture_root.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "windows/command_gates.h"
#include "windows/game_routing_hooks.h"
#include "windows/mav_notepop.h"
#include "windows/mav_stoplisten.h"
#include "windows/mav_useforce.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

// Screen points of the inner-force window at (300, 95): the middle of row `row`.
constexpr int32_t kForceRowX = 300 + 150;
int32_t ForceRowY(int32_t row) { return 95 + 80 + 20 * row + 8; }
// The list window at (290, 85): its name button, the close button and line `row`.
constexpr int32_t kNameButtonX = 290 + 60, kButtonsY = 85 + 58;
constexpr int32_t kListCloseX = 290 + 223 + 8, kListCloseY = 85 + 5 + 8;
int32_t ListLineY(int32_t row) { return 85 + 80 + 21 * row + 8; }
constexpr int32_t kListLineX = 290 + 80;

std::string Fill(int32_t width, int32_t height) {
    return RawPicture12(width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), 0x07E0));
}

class ForceAndListWindowsWires : public ListChoiceFixture {
protected:
    ForceAndListWindowsWires() {
        std::filesystem::create_directories(root_.Path() / "prlfile");
        // The windows' pictures: the buttons take their hit areas from them.
        std::vector<ArchiveEntry> pictures{{"cwugon2", Fill(295, 326)}, {"add010", Fill(260, 350)},
                                           {"cls002", Fill(2 * 16, 16)}, {"scr004", Fill(10, 296)},
                                           {"scr005", Fill(2 * 10, 10)}, {"scr007", Fill(2 * 12, 12)},
                                           {"scr008", Fill(2 * 12, 12)}};
        root_.Load(pictures);
        players_.GetPlayer(players_.IndexOrAdd(777))->SetName("Bo");
        role_.Neili = 500;
        role_.NeiliMax = 1000;
        role_.EquippedArts[5] = 1001;  // an inner-force art on the lantern
        clickSettleFrames_ = 20;  // a button's click comes once its pressed look ends
    }
    ~ForceAndListWindowsWires() override {
        if (Mav_UseForce() != nullptr) Mav_UseForce()->Close();
        if (Mav_StopListen() != nullptr) Mav_StopListen()->Close();
        MenuHandler()->ProcessQueues();
    }
    void Run(int32_t command) {
        clock_.AdvanceMs(1001);
        ExecuteCommand(client_.Context(), command);
        Frame();
    }
    // The shared prompt answered with `text` and OK.
    void Answer(const ByteString& text) {
        Tqo_TextInputForm* prompt = TextInputForm();
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->Visible);
        prompt->TextEditor->SetText(text);
        prompt->Ok();
        for (int i = 0; i < 20; ++i) Frame();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        if (Mav_StopListen() != nullptr)
            for (const StopListLine& l : Mav_StopListen()->Lines) out.push_back(l.Name);
        return out;
    }

    MenuPictureRoot root_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsGlobal_{GameSet(), &settings_};
    ScopedGlobal<RefuseListPending> pending_{RefusePending(), RefuseListPending{}};
    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
};

// Command 3003 opens the modal inner-force window; a click on a row runs that use and the
// window closes, refusal or not; a click between the rows keeps it. With too little inner
// force the command itself refuses.
TEST_F(ForceAndListWindowsWires, TheInnerForceCommandOpensTheWindowAndARowUsesTheForce) {
    struct Case {
        const char* what;
        int32_t row;
        int32_t cost;  // the cost byte that scales the force uses
        ByteString sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"restore jing", 0, 0, B({0x62, 2}), {}},
        // (255 x 1000) div 300 = 850 force needed, 500 held.
        {"heal short of force", 3, 255, {}, {"内力不足"}},
        {"heal", 3, 30, B({0x62, 6}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Attr36 = static_cast<uint8_t>(c.cost);
        Run(3003);
        TMav_UseForce* w = Mav_UseForce();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(MenuHandler()->IsRegistered(w));
        EXPECT_EQ(MenuHandler()->ModalWindow, w);
        Sent();
        Notes();
        ClickAt(kForceRowX, 95 + 80 + 20 * c.row - 2);  // the gap above the row
        EXPECT_EQ(Mav_UseForce(), w);
        EXPECT_TRUE(Sent().empty());
        ClickAt(kForceRowX, ForceRowY(c.row));
        Frame();
        EXPECT_EQ(Mav_UseForce(), nullptr);
        const std::vector<ByteString> sent = Sent();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].substr(0, 2), c.sent);
        }
        EXPECT_EQ(Notes(), c.notes);
    }
    role_.Neili = 19;
    Run(3003);
    EXPECT_EQ(Mav_UseForce(), nullptr);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"内力需20点以上"});
}

// The healing row needs art 1906 or 1322 among the designated arts, then shen, then
// jing; passed, the cursor picks the character to heal (cursor 6): a click on a character
// that is not fighting asks for the healing (98/9 with its id), one on a fighting
// character asks nothing.
TEST_F(ForceAndListWindowsWires, TheHealingRowChecksTheArtAndPicksTheCharacterToHeal) {
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    Tqo_Man& other = *men_.Find(kListOtherId);
    other.X = 400;
    other.Y = 300;
    struct Case {
        const char* what;
        uint16_t art;
        uint16_t shen, jing;
        const char* note;
    };
    const Case cases[] = {
        {"no healing art", 1001, 5, 5, "需装备恒山慈悲疗法或者逍遥仙鹤术"},
        {"no shen", 1906, 0, 5, "神不足"},
        {"no jing", 1322, 5, 0, "精不足"},
        {"armed", 1322, 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.EquippedArts[9] = c.art;
        role_.Shen = c.shen;
        role_.Jing = c.jing;
        Run(3003);
        ASSERT_NE(Mav_UseForce(), nullptr);
        Notes();
        ClickAt(kForceRowX, ForceRowY(7));
        Frame();
        if (c.note != nullptr) {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_NE(GameCursor()->CursorNumber, 6);
        } else {
            EXPECT_TRUE(Notes().empty());
            EXPECT_EQ(GameCursor()->CursorNumber, 6);
            EXPECT_TRUE(GameCursor()->PickArmed);
        }
        EXPECT_TRUE(Sent().empty());
    }
    // The fighting character is not healed; the pick is spent.
    other.ActionState = 2;
    ClickAt(400, 280);
    EXPECT_TRUE(Sent().empty());
    other.ActionState = 0;
    Run(3003);
    ClickAt(kForceRowX, ForceRowY(7));
    Frame();
    ASSERT_TRUE(GameCursor()->PickArmed);
    ClickAt(400, 280);
    // 98/9, the sequence value and the check byte, then the character's id.
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 11u);
    EXPECT_EQ(sent[0].substr(0, 2), B({98, 9}));
    EXPECT_EQ(sent[0].substr(7), I32(kListOtherId));
}

// The acupoint row (art 3803 at level 10 with the finger art 2708) hides the window and
// arms the pick of a character; a right click gives the pick up, and the command opens a
// fresh window again instead of finding the hidden one.
TEST_F(ForceAndListWindowsWires, AGivenUpAcupointPickLeavesTheCommandItsWindow) {
    role_.MartialArts[0].ArtId = 3803;
    role_.MartialArts[0].Level = 10;
    role_.MartialArts[1].ArtId = 2708;
    role_.MartialArts[1].Level = 10;
    role_.MartialArtCount = 2;
    role_.EquippedArts[5] = 3803;
    role_.EquippedArts[6] = 2708;
    Run(3003);
    TMav_UseForce* w = Mav_UseForce();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->AcupointRow, 8);
    Notes();
    ClickAt(kForceRowX, ForceRowY(8));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"选择需要医治内伤的人"});
    EXPECT_EQ(Mav_UseForce(), w);
    EXPECT_FALSE(w->Visible);
    EXPECT_EQ(GameCursor()->CursorNumber, 6);
    ClickAt(400, 450, 1);
    EXPECT_FALSE(GameCursor()->PickArmed);
    Run(3003);
    ASSERT_NE(Mav_UseForce(), nullptr);
    EXPECT_TRUE(Mav_UseForce()->Visible);
    EXPECT_EQ(MenuHandler()->ModalWindow, Mav_UseForce());
}

// Command 1007 opens the chat-block list; its name button asks for a name, an online
// player is added, a click on the line asks before removing it, and the close button
// writes the list to the character's block-list file, which the next opening reads.
TEST_F(ForceAndListWindowsWires, TheBlockListCommandEditsTheListAndItsFileKeepsIt) {
    Run(1007);
    ASSERT_NE(Mav_StopListen(), nullptr);
    EXPECT_EQ(Mav_StopListen()->Kind, 1);
    ClickAt(kNameButtonX, kButtonsY);
    Answer("Nobody");
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此人目前不在线上"});
    ClickAt(kNameButtonX, kButtonsY);
    Answer("Bo");
    EXPECT_EQ(Names(), std::vector<std::string>{"Bo"});
    EXPECT_EQ(settings_.BlockIds, std::vector<ByteString>{"777"});
    ClickAt(kListCloseX, kListCloseY);
    Frame();
    EXPECT_EQ(Mav_StopListen(), nullptr);
    const auto file = PlayerListPath(kListOwnId, false, false);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(platform::FileExists(*file));

    Run(1007);
    EXPECT_EQ(Names(), std::vector<std::string>{"Bo"});
    ClickAt(kListLineX, ListLineY(0));
    // The question box of the running client asks; its OK removes the line.
    ASSERT_NE(OKCancelForm(), nullptr);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要移除「Bo」"));
    OKCancelForm()->Ok();
    Frame();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(MenuHandler()->ModalWindow, Mav_StopListen());
}

// Command 1008 opens the friend list: a friend added by name while offline is kept with
// id 0 and the plain mark.
TEST_F(ForceAndListWindowsWires, TheFriendCommandAddsAnOfflineFriendWithIdZero) {
    Run(1008);
    ASSERT_NE(Mav_StopListen(), nullptr);
    EXPECT_EQ(Mav_StopListen()->Kind, 2);
    ClickAt(kNameButtonX, kButtonsY);
    Answer("Away");
    ASSERT_EQ(Mav_StopListen()->Lines.size(), 1u);
    EXPECT_EQ(Mav_StopListen()->Lines[0].Name, "Away");
    EXPECT_EQ(Mav_StopListen()->Lines[0].Id, "0");
    EXPECT_EQ(Mav_StopListen()->Lines[0].Mark, "__");
    ClickAt(kListCloseX, kListCloseY);
    EXPECT_EQ(settings_.FriendNames, std::vector<ByteString>{"Away"});
}

// The server's 190/4 opens the refuse list with its names; a name entered goes to the
// server (163/4) and joins the list only on the server's 190/5 answer.
TEST_F(ForceAndListWindowsWires, TheServersRefuseListFollowsItsAnswers) {
    Server(190, B(4) + B(3) + "Ann");
    Frame();
    ASSERT_NE(Mav_StopListen(), nullptr);
    EXPECT_EQ(Mav_StopListen()->Kind, 3);
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    Sent();
    ClickAt(kNameButtonX, kButtonsY);
    Answer("Bo");
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 4}) + "Bo"});
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
    Server(190, B({5, 1, 0}));
    EXPECT_EQ(Notes(), std::vector<ByteString>{"新增失败"});
    Server(190, B({5, 1, 1}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bo"}));
}

}  // namespace
}  // namespace qc::test
