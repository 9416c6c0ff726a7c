// A double click on a speaker's line in the log makes that speaker the control bar's
// whisper partner; lines without a speaker, continuations and a hidden bar change nothing.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

class NoteWhisperTest : public ::testing::Test {
protected:
    NoteWhisperTest() {
        players_.GetPlayer(players_.IndexOrAdd(20))->Name = "Ann";
        players_.GetPlayer(players_.IndexOrAdd(21))->Name = "Bob";
        bar_.SetVisible(true);
        log_.AddChatLine("Ann: hi", 1, false, 20);
        log_.AddChatLine(ByteString(40, 'x'), 1, false, 21);  // two rows, the second a continuation
        log_.AddChatLine("a rumour", 1, false);                  // no speaker
    }
    // Rows start at top + 32 = 96, 16 pixels apart.
    void DoubleClickRow(int32_t row) {
        handler_.SetMousePos(40, 96 + 16 * row);
        log_.DblClick();
    }

    TestClient client_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersScope_{PlayerManager(), &players_};
    Tqo_ControlForm bar_;
    ScopedGlobal<Tqo_ControlForm*> barScope_{ControlForm(), &bar_};
    Tqo_NoteForm log_;
};

TEST_F(NoteWhisperTest, DoubleClickOnASpeakerSetsTheBarsPartner) {
    struct Case {
        int32_t row;
        int32_t partner;  // 0: left unchanged
    } cases[] = {{2, 0}, {3, 0}, {6, 0}, {1, 21}, {0, 20}};  // continuation, notice, empty row first
    for (const Case& c : cases) {
        DoubleClickRow(c.row);
        EXPECT_EQ(bar_.TalkTargetId, c.partner) << c.row;
    }
    EXPECT_EQ(bar_.ChannelButton->Channel, 1);  // the whisper channel
}

TEST_F(NoteWhisperTest, AHiddenBarTakesNoPartner) {
    bar_.SetVisible(false);
    DoubleClickRow(0);
    EXPECT_EQ(bar_.TalkTargetId, 0);
}

}  // namespace
}  // namespace qc::test
