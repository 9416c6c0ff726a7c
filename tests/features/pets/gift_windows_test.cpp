// The flower and sky-lantern windows: what a named or picked receiver sends (gift, then
// the chat text behind the receiver's 4 id bytes) and logs, the refusals that send
// nothing, the theme's padding, and the love-line drop-down.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/events/event_utils.h"
#include "features/pets/gift_windows.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "ui/qo_label.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "support/sender_session.h"

namespace qc {
namespace {

struct GiftWindowsFixture : ::testing::Test {
    GiftWindowsFixture() {
        client.Context().messageLog.Set(&log);
        players.GetPlayer(players.AddPlayer(5000))->Name = "Ann";
        players.GetPlayer(players.AddPlayer(7))->Name = "Me";
        men.OwnAvatarId = 7;
    }
    // Code 2 on a channel: the empty link block, the receiver's id bytes, the text.
    static ByteString Chat(uint8_t channel, int32_t id, const ByteString& text) {
        return test::B({2, channel, 0}) + test::I32(id) + text;
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::SentCapture capture;
    test::SenderSession session;
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
};

TEST_F(GiftWindowsFixture, LanternToANamedPlayer) {
    OpenLanternWindow(40497);
    Tzv_AirLightForm& w = *Zv_AirLightForm();
    EXPECT_TRUE(w.Visible);
    w.ThemeEditor->SetText("春");
    w.WishPicked(2);
    w.SendByName();
    // No such player online: a note and nothing sent.
    w.NameAnswer(true, "Nobody");
    w.NameAnswer(false, "Ann");
    EXPECT_EQ(log.notes, std::vector<ByteString>{"无此玩家或玩家未上线，所以无法送天灯"});
    EXPECT_TRUE(capture.Peek().empty());
    w.NameAnswer(true, "Ann");
    const ByteString wish = "祝你心想事成，事事顺利";
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{test::B({152, 1}) + test::I32(5000) + test::U16(40497) +
                                                            "春      ",
                                                        Chat(13, 5000, wish)}));
    EXPECT_EQ(log.chatLines, std::vector<ByteString>{"<愿>Me: Ann," + wish});
    // Reopened: the wish starts empty again.
    OpenLanternWindow(40498);
    EXPECT_TRUE(w.WishText.empty());
    EXPECT_TRUE(w.ThemeEditor->Text.empty());
}

TEST_F(GiftWindowsFixture, EmptyWishesAndThemes) {
    struct Case {
        const char* theme;
        int32_t receiver;
        ByteString logged, sentTheme;
    };
    const std::vector<Case> cases = {
        {"", 7, "<愿>你默然不语地送了一个天灯给自己", "        "},
        {"恭喜发财", 5000, "<愿>你默然不语地送了一个天灯给Ann", "恭喜发财"},
        {"abcdefg", 5000, "<愿>你默然不语地送了一个天灯给Ann", "abcdefg "},
    };
    for (const Case& c : cases) {
        OpenLanternWindow(40499);
        Tzv_AirLightForm& w = *Zv_AirLightForm();
        w.ThemeEditor->SetText(c.theme);
        w.NameAnswer(true, c.receiver == 7 ? "Me" : "Ann");
        EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{test::B({152, 1}) + test::I32(c.receiver) +
                                                                test::U16(40499) + c.sentTheme,
                                                            Chat(13, c.receiver, "")}))
            << c.theme;
        EXPECT_EQ(log.chatLines.back(), c.logged) << c.theme;
    }
}

TEST_F(GiftWindowsFixture, FlowersByNameAndRefusedPicks) {
    OpenFlowerWindow(40304);
    Tzv_GiveFlowerForm& w = *Zv_GiveFlowerForm();
    w.Memo->SetText("  I miss you  ");
    // A pick of anything but a player: the window's note, nothing sent.
    w.SendByPick();
    FlowerPickAnswer();
    OpenLanternWindow(40497);
    Zv_AirLightForm()->SendByPick();
    Zv_AirLightForm()->PickAnswer();
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"欲送花请点选玩家!", "赠送天灯请点选玩家"}));
    // A cancelled prompt builds the text but sends nothing.
    w.SendByName();
    FlowerNameAnswer(false, "Ann");
    EXPECT_TRUE(capture.Peek().empty());
    EXPECT_EQ(w.MessageText, ByteString("I miss you "));
    FlowerNameAnswer(true, "Ann");
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{test::B({128}) + test::U16(40304) + test::B({200, 0, 0}) +
                                                            test::I32(5000),
                                                        Chat(11, 5000, "I miss you ")}));
    EXPECT_EQ(log.chatLines, std::vector<ByteString>{"<情>Me: Ann,I miss you "});
}

TEST_F(GiftWindowsFixture, LoveLineDropDown) {
    OpenFlowerWindow(40305);
    Tzv_GiveFlowerForm& w = *Zv_GiveFlowerForm();
    w.ToggleLoveLines();
    ASSERT_NE(ZvLoveLineList(), nullptr);
    Tzv_ListBoxForm& list = *ZvLoveLineList();
    EXPECT_EQ(list.Box->Items.size(), GiftLoveLines().size());
    for (int i = 0; i < 60; ++i) list.ScrollDown();
    EXPECT_EQ(list.Box->FirstShown, 50);
    EXPECT_EQ(list.Thumb->Top, 67);
    list.Thumb->Top = 42;
    list.ThumbMoved();
    EXPECT_EQ(list.Box->FirstShown, 25);
    // A click on the second drawn row picks the line below the first shown: label, memo
    // with one blank, drop-down closed.
    list.Box->FirstShown = 51;
    const ByteString& line = GiftLoveLines()[52];
    list.Box->MouseDown(0, list.Left + 21, list.Top + 10 + 18 + 1);
    EXPECT_EQ(w.SampleLabel->Caption, line);
    EXPECT_EQ(w.ComposedText(), line + " ");
    EXPECT_EQ(w.LoveLinesOpen, 0);
    // Outside a row's text: nothing.
    list.Box->MouseDown(0, list.Left + 5, list.Top + 11);
    EXPECT_EQ(list.Box->ItemIndex, 52);
}

TEST_F(GiftWindowsFixture, PendingActionsHideTheSocialWindows) {
    OpenLanternWindow(40497);
    OpenFlowerWindow(40304);
    CancelPendingActions();
    EXPECT_FALSE(Zv_AirLightForm()->Visible);
    EXPECT_FALSE(Zv_GiveFlowerForm()->Visible);
}

}  // namespace
}  // namespace qc
