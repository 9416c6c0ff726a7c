// Through the whole client: the slot machine's double-up bet is asked in the OK/Cancel
// window, which holds the machine's input while it shows and sends the chosen box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/growth/uvo_okcancelform.h"
#include "games/casino/casino_messages.h"
#include "games/casino/uvo_laba.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"

namespace qc::test {
namespace {

class SlotDoubleUpWire : public ::testing::Test {
protected:
    void SetUp() override { client_.Context().messageLog.Set(&notes_); }
    void TearDown() override {
        if (OkCancelWindow() != nullptr) OkCancelWindow()->CloseWindow();
        FreeCasinoWindows();
        handler_.ProcessQueues();
    }
    void Receive(const std::string& payload) { client_.Context().Messages().Dispatch(client_.Context(), 50, payload); }
    // The machine opened by the server, its light stopped on a prize.
    TUvo_Laba& Stopped(uint8_t side, uint8_t multiplier) {
        Receive(std::string("\x60\x01", 2));
        TUvo_Laba& w = *Laba();
        w.State = 2;
        w.Target = 5;
        w.Multiplier = multiplier;
        if (side == 1) w.MouseDown(0, 370, 140);
        if (side == 2) w.MouseDown(0, 530, 140);
        EXPECT_EQ(w.ChosenSide, side);
        return w;
    }

    TestClient client_;
    NoteRecorder notes_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), &sent_.comm};
    ScopedGlobal<TUvo_Laba*> laba_{Laba(), nullptr};
};

TEST_F(SlotDoubleUpWire, TheBetIsAskedAndOnlyOkSendsTheChosenBox) {
    for (const bool ok : {true, false}) {
        TUvo_Laba& w = Stopped(2, 1);
        w.SpinClick();
        ASSERT_NE(OkCancelWindow(), nullptr);
        EXPECT_EQ(OkCancelWindow()->Kind, 2);
        EXPECT_EQ(OkCancelWindow()->Value, 2);
        EXPECT_EQ(handler_.ModalWindow, OkCancelWindow());
        EXPECT_FALSE(w.InputOn);
        // While the question shows the machine neither switches its box nor takes the
        // focus back on its next frame.
        w.MouseDown(0, 370, 140);
        EXPECT_EQ(w.ChosenSide, 2);
        w.Draw(handler_);
        EXPECT_EQ(handler_.ModalWindow, OkCancelWindow());
        if (ok) OkCancelWindow()->OkClick();
        else OkCancelWindow()->CloseWindow();
        EXPECT_EQ(sent_.Drain(), ok ? std::vector<ByteString>{ByteString("\x31\x41\x02", 3)} : std::vector<ByteString>{});
        EXPECT_TRUE(w.InputOn) << "the machine gets its input back";
        handler_.ProcessQueues();
        EXPECT_EQ(OkCancelWindow(), nullptr);
        w.Draw(handler_);
        EXPECT_EQ(handler_.ModalWindow, &w);
        if (ok) {
            Receive(std::string("\x62\x00\x00\x01", 4));  // the server's outcome starts the blinking
            EXPECT_EQ(w.State, 3);
        }
        FreeCasinoWindows();
    }
    EXPECT_TRUE(notes_.notes.empty());
}

TEST_F(SlotDoubleUpWire, NoBoxChosenOrNothingLeftToBetAsksNothing) {
    struct Case {
        uint8_t side, multiplier;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {0, 1, {"请压选大或小"}},
        {1, 0, {}},  // a lost double-up: only the close button is left
    };
    for (const Case& c : cases) {
        notes_.notes.clear();
        Stopped(c.side, c.multiplier).SpinClick();
        EXPECT_EQ(notes_.notes, c.notes);
        EXPECT_EQ(OkCancelWindow(), nullptr);
        EXPECT_TRUE(sent_.Drain().empty());
        FreeCasinoWindows();
    }
}

}  // namespace
}  // namespace qc::test
