// Through the composition root: the prisoner list fills the jail list window (an empty
// one hides it with a note), a rescue result names the listed player or the chosen
// prisoner and asks for the list again only while the window exists, the rescued player's
// notice and a character's prison figure.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "engine/texts/game_texts.h"
#include "features/pets/zv_purelistform.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_messageform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/npcs.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

class PrisonWireTest : public ::testing::Test {
protected:
    PrisonWireTest() {
        client_.Context().messageLog.Set(&notes_);
        players_.GetPlayer(players_.AddPlayer(77))->Name = "Ann";
    }
    void Send(uint8_t sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 175, B(sub) + rest);
    }

    NoteRecorder notes_;
    TestClient client_;
    SentCapture capture_;
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

TEST_F(PrisonWireTest, PrisonerListAndRescueResults) {
    // A rescue result without the window: the note, no list request.
    Send(2, B({0, 0}) + I32(78) + B(3));
    EXPECT_TRUE(capture_.Drain().empty());
    // Seven record bytes are no record: the window is made, hidden, and the prison is empty.
    Send(1, B({0, 0}) + B({1, 2, 3, 4, 5, 6, 7}));
    ASSERT_NE(PureListForm(), nullptr);
    EXPECT_FALSE(PureListForm()->Visible);
    EXPECT_EQ(PureListForm()->Title, "狱中玩家名单");
    // A listed name, then an unlisted one: empty, not the name before it.
    PureListForm()->PrisonMap = 2446;
    Send(1, B({0, 0}) + I32(77) + I32(3000) + I32(78) + I32(3100) + B(9));
    ASSERT_EQ(PureListForm()->Records.size(), 2u);
    EXPECT_EQ(PureListForm()->Records[0].Name, "Ann");
    EXPECT_EQ(PureListForm()->Records[1].Name, "");
    EXPECT_EQ(PureListForm()->Records[1].ReleaseTime, 3100);
    EXPECT_TRUE(PureListForm()->Visible);

    PureListForm()->RescuedName = "Bo";
    Send(2, B({0, 0}) + I32(77) + B(3));
    Send(2, B({0, 0}) + I32(78) + B(1));
    Send(2, B({0, 0}) + I32(78) + B(2));
    Send(2, B({0, 0}) + I32(78) + B(9));
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"不在线上，救人失败！", "目前无任何人在监狱里...",
                                                     "Ann不在线上，救人失败！", "救人成功_Bo已被传送至店小二处(游戏记录点)",
                                                     "银两不足，救人失败！", ""}));
    const auto sent = capture_.Drain();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], B({139, 1}) + U16(2446));
}

TEST_F(PrisonWireTest, RescuedNoticeAndPrisonFigures) {
    Send(4, I32(77));
    EXPECT_EQ(client_.Box().Text, "你被Ann搭救出来了，好好谢谢他吧。");
    role_.CharacterId = 77;
    Tqo_Man& man = *men_.GetMan(men_.AddMan(77));
    Send(5, I32(77) + B(9) + B(4));
    EXPECT_EQ(man.GetFigure(), 9);
    EXPECT_EQ(man.GetBaseFigure(), 4);
    EXPECT_EQ(role_.Attr231, 9);
    EXPECT_EQ(role_.Attr230, 4);
}

// The jailbreak answer (175/3): refused, the own sect's name says whose enemy the picked
// player is not; a sect below 10 shows nothing and one above 41 drops the message.
TEST_F(PrisonWireTest, ARefusedJailbreakNamesTheOwnSect) {
    role_.SetFactionId(12);
    Send(3, B({0, 0, 0, 0, 0}));
    EXPECT_EQ(client_.Box().Text, ByteString("该玩家非") + ByteString(SectNames[2]) + "公敌");
    client_.Box().Text.clear();
    role_.SetFactionId(9);
    Send(3, B({0, 0, 0, 0, 0}));
    EXPECT_TRUE(client_.Box().Text.empty());
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    role_.SetFactionId(42);
    Send(3, B({0, 0, 0, 0, 0}));
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
    EXPECT_TRUE(client_.Box().Text.empty());
    // Accepted: the attack on the picked character, none without a pick in view.
    Send(3, B({0, 0, 0, 0, 1}));
    EXPECT_TRUE(capture_.Drain().empty());
    EXPECT_TRUE(client_.Box().Text.empty());
}

// The jail list in its break mode: the own record's release time against the calendar.
// More than three game days left is refused with a note; a time already past does
// nothing; otherwise the fight against the NPC under the mouse starts (its id, its number
// as the last word).
TEST_F(PrisonWireTest, TheBreakModeTestsTheOwnReleaseTimeAndFightsTheGuardUnderTheMouse) {
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &scene};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_NPCManager* npcs = NpcManager();
    if (npcs == nullptr) npcs = &client_.Context().Module<WorldModule>().CreateNpcManager();
    handler.Hovered = npcs->At(npcs->AddNpc(6, 20002, "guard"));
    role_.CharacterId = 5077;
    scene.Calendar = 1000;
    Send(1, B({0, 0}) + I32(5) + I32(9000));
    PureListForm()->Mode = 3;
    const struct {
        int32_t release;
        const char* note;  // nullptr: none
        bool fights;
    } cases[] = {{1097, "玩家监禁时间大于三天不能逃狱", false}, {999, nullptr, false}, {1096, nullptr, true},
                 {1000, nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        notes_.notes.clear();
        capture_.Drain();
        Send(1, B({0, 0}) + I32(5) + I32(9000) + I32(5077) + I32(c.release));
        EXPECT_EQ(notes_.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        const auto sent = capture_.Drain();
        ASSERT_EQ(sent.size(), c.fights ? 1u : 0u);
        if (!c.fights) continue;
        EXPECT_EQ(sent[0].substr(0, 5), B(48) + I32(100020002));
        EXPECT_EQ(sent[0].substr(19, 4), U16(0) + U16(6));
    }
    // Not listed itself: nothing.
    Send(1, B({0, 0}) + I32(5) + I32(1000));
    EXPECT_TRUE(capture_.Drain().empty());
    handler.Hovered = nullptr;
}

}  // namespace
}  // namespace qc::test
