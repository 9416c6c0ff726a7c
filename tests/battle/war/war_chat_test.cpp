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
#include "engine/util/word_filter.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"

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

}  // namespace
}  // namespace qc::test
