// The war screen's chat line: the two-second gap, the world channel's repeat limit, the
// history ring, the whisper without a partner, and the word filter that cuts at character
// starts only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/game_tick.h"
#include "battle/war/war_fixture.h"
#include "core/chat_handlers.h"
#include "core/game_set.h"
#include "core/services/cart_service.h"
#include "core/services/world_service.h"
#include "core/war_screen_link.h"
#include "battle/war/war_module.h"
#include "engine/util/word_filter.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_channelpop.h"
#include "windows/qo_controlform.h"
#include "windows/qo_selecttalker.h"
#include "net/out_message.h"
#include "world/outgoing_world_link.h"
#include "support/sender_session.h"

namespace qc::test {
namespace {

class WarChat : public WarFixture {
protected:
    WarChat() {
        ChatAllowed() = 1;
        PublicChatAllowed() = 1;
        GameSet() = &set_;
        SetTickNow(10000);
        ShowWarkindForm();
        sent_.Drain();
    }
    ~WarChat() override {
        GameSet() = nullptr;
        DirtyWord().reset();
        ClearTickNow();
    }
    // Types a line and presses Enter at a time.
    void Say(const ByteString& line, uint32_t at) {
        SetTickNow(at);
        Screen().ChatEditor->SetText(line);
        Screen().SendChatLine();
    }
    Tuvo_Warkind_19_Form& Screen() { return *WarkindForm(); }
    Tqo_GameSet set_;
    SenderSession session_;
};

TEST_F(WarChat, GapRepeatLimitAndHistory) {
    Say("one", 20000);
    EXPECT_EQ(sent_.Drain().size(), 1u);
    Say("two", 21999);
    EXPECT_TRUE(sent_.Drain().empty()) << "1,999 ms after the last line";
    EXPECT_EQ(Screen().ChatEditor->Text, "two");
    Say("two", 22000);
    EXPECT_EQ(sent_.Drain().size(), 1u);

    uint32_t t = 30000;
    for (int i = 0; i < 3; ++i) Say("same", t += 2000);
    EXPECT_EQ(sent_.Drain().size(), 3u);
    Say("same", t += 2000);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes.back(), "换个话题吧");
    for (int i = 0; i < 4; ++i) Say("again ", t += 2000);
    EXPECT_EQ(sent_.Drain().size(), 4u) << "a line ending in a blank never repeats";

    Screen().HistoryBack();
    EXPECT_EQ(Screen().ChatEditor->Text, "again ");
    Screen().HistoryIndex = 19;
    Screen().HistoryForward();
    EXPECT_EQ(Screen().HistoryIndex, 0);
    EXPECT_EQ(Screen().ChatEditor->Text, "one");
}

TEST_F(WarChat, WhisperWithoutPartnerIsKeptButNotSent) {
    Screen().SetChannel(1);
    Say("hi", 20000);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes.back(), "未选定交谈对象");
    EXPECT_TRUE(Screen().ChatEditor->Text.empty()) << "a refused line still goes to the history";
}

TEST_F(WarChat, WordFilterCutsAtCharacterStartsOnly) {
    DirtyWord() = std::make_unique<DGL_DirtyWord>();
    DirtyWord()->AddWord("AB");
    EXPECT_EQ(Tuvo_Warkind_19_Form::FilterDirtyWords("xABx", "XABX"), "xx");
    const ByteString gbk = "\xB0\x41" "Bx";  // 'A' is the second byte of a character
    EXPECT_EQ(Tuvo_Warkind_19_Form::FilterDirtyWords(gbk, gbk), gbk);
}

// One player, 7777 "阿木", and one character in view, 8888.
class ChatWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    std::optional<int32_t> PlayerIdOfName(const ByteString& name) override {
        return name == "阿木" ? std::optional<int32_t>(7777) : std::nullopt;
    }
    bool PlayerName(int32_t id, ByteString& name) override {
        if (id != 7777) return false;
        name = "阿木";
        return true;
    }
    std::vector<int32_t> NearbyIds() override { return {8888}; }
    void ShowOwnSpeech(const ByteString&) override {}
};

class RidingCarts final : public CartService {
public:
    std::optional<ByteString> FellowPassengers() override { return riders; }
    std::optional<ByteString> riders;
};

class WarChatChoices : public WarChat {
protected:
    WarChatChoices() {
        context_.world.Set(&world_);
        context_.carts.Set(&carts_);
        InstallWarScreenLinks();
    }
    ~WarChatChoices() override {
        WarScreen().Set(nullptr);
        context_.carts.Set(nullptr);
        context_.world.Set(nullptr);
    }
    ChatWorld world_;
    RidingCarts carts_;
};

TEST_F(WarChatChoices, NearbyLinesGoToTheFellowPassengersWhileRidingACart) {
    Screen().SetChannel(2);
    Say("hi", 20000);
    // The ids of the characters in view, then the chat bar's item-link block (its count
    // byte 0 without a chat bar), then the line.
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString("\x04\x01" "\xB8\x22\x00\x00" "\x00" "hi", 9)})
        << "the characters in view";
    carts_.riders = ByteString("\x01" "\x61\x1E\x00\x00", 5);
    Say("yo", 22000);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{ByteString("\x04\x01" "\x61\x1E\x00\x00" "yo", 8)})
        << "the fellow passengers";
}

// The friends line goes through the friends-chat builder: the ids of the marked friends
// found in the player list, the chat bar's item-link block, the line. The world line
// carries the same block; with no friend marked only the note is given.
TEST_F(WarChatChoices, FriendLinesGoToTheMarkedFriendsWithTheChatBarsLinkBlock) {
    ContextOutgoingWorld outgoing;
    ScopedOutgoingWorld useOutgoing{outgoing};
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> useBar{ControlForm(), &bar};
    bar.ChatEditor->LinkCount = 1;
    bar.ChatEditor->Links[0].Data = {9, 8, 7, 6, 5};
    const ByteString block("\x01\x09\x08\x07\x06\x05", 6);
    set_.FriendNames = {"阿木", "不在", "别人"};
    set_.FriendTags = {"“", "“", ""};
    Screen().SetChannel(6);
    Say("yo", 20000);
    Screen().SetChannel(0);
    Say("all", 22000);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{ByteString("\x04\xFF\x01\x61\x1E\x00\x00", 7) + block + "yo",
                                                      ByteString("\x02\x01", 2) + block + "all"}));
    set_.FriendTags = {"", "", ""};
    Screen().SetChannel(6);
    Say("nobody", 24000);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(notes_.notes.back(), "请在好友名单设定交谈的朋友");
}

TEST_F(WarChatChoices, ThePartnerWindowAndTheLogReachTheShownScreen) {
    SelectTalkerForm() = new Tqo_SelectTalkerForm();
    SelectTalkerForm()->NameEditor->SetText("old");
    Screen().SelectChannel(1);
    EXPECT_TRUE(SelectTalkerForm()->NameEditor->Text.empty()) << "the whisper channel asks for a partner";
    EXPECT_EQ(Screen().ChannelButton->Channel, 1);

    SelectTalkerForm()->NameEditor->SetText("阿木");
    SelectTalkerForm()->Confirm();
    EXPECT_EQ(Screen().TalkTarget, 7777) << "the control bar is hidden: the screen takes the name";
    EXPECT_EQ(notes_.notes.back(), "交谈对象设为 阿木");
    Screen().TalkTarget = 0;
    EXPECT_TRUE(WarScreen().Get().TakeTalkerId(7777));
    EXPECT_EQ(Screen().TalkTarget, 7777);
    EXPECT_TRUE(WarScreen().Get().TakeChannel(3));
    EXPECT_EQ(Screen().ChannelButton->Channel, 3);

    {
        Tqo_MenuHandler handler;
        ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
        CreateChannelPop();
        Screen().ChannelMenuClick();
        EXPECT_EQ(handler.Popup, ChannelPop());
        // The row is taken from the pointer the handler stored.
        handler.MouseX = 160 + 20;
        handler.MouseY = 412 + 14 + 18 * 5 + 3;
        ChannelPop()->MouseDown(0, 0, 0);
        EXPECT_EQ(Screen().ChannelButton->Channel, 5) << "the pop-up's row goes to the screen's chat line";
        handler.MouseX = 160 + 5;
        handler.MouseY = 412 + 14 + 18 * 2 + 3;
        ChannelPop()->MouseDown(0, 0, 0);
        EXPECT_EQ(Screen().ChannelButton->Channel, 5) << "left of the rows";
        FreeChannelPop();
    }

    Screen().SetVisible(false);
    EXPECT_FALSE(WarScreen().Get().TakeTalkerName("阿木")) << "a hidden screen takes nothing";
    EXPECT_FALSE(WarScreen().Get().TakeChannel(2));
    delete SelectTalkerForm();
    SelectTalkerForm() = nullptr;
}

// Entering a war map moves the chat-channel pop-up beside the war screen's chat line (x
// 510), and its rows are hit there; any other map brings it back to x 160.
TEST_F(WarChatChoices, TheChannelPopUpStandsBesideTheWarScreenOnWarMaps) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    CreateChannelPop();
    WarScreen().Get().ShowWarScreen();
    EXPECT_EQ(ChannelPop()->Left, 510);
    EXPECT_EQ(ChannelPop()->RowAt(510 + 20, 412 + 14 + 18 * 4 + 3), 4);
    EXPECT_EQ(ChannelPop()->RowAt(160 + 20, 412 + 14 + 18 * 4 + 3), -1);
    WarScreen().Get().LeaveWarScreen();
    EXPECT_EQ(ChannelPop()->Left, 160);
    EXPECT_EQ(WarkindForm(), nullptr);
    FreeChannelPop();
}

}  // namespace
}  // namespace qc::test
