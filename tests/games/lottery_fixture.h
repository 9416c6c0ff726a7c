// What the number lottery's tests draw and click on: the dialog screen with the lottery's
// pictures (the ball strip's cell v has its own colour, cell 0 grey), a recording message
// log, the number prompt, an own character with money, and a message builder whose
// normal queue the tests read. The purchase window and the picker are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "games/lottery_window.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/vk.h"
#include "support/sent_capture.h"
#include "windows/dialog_screen.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"
#include "support/game_tick_scope.h"

namespace qc::test {

// The ball strip's colour of cell v.
constexpr uint16_t LotteryBallColour(int v) { return v == 0 ? kGrey : static_cast<uint16_t>(0x0800 + v * 0x21); }
constexpr uint16_t kLotteryBack = 0x2945;  // "lote06"

inline std::string LotteryStrip() {
    std::vector<uint16_t> px(1250 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 1250; ++x) px[static_cast<std::size_t>(y) * 1250 + x] = LotteryBallColour(x / 25);
    return RawPicture12(1250, 24, px);
}

inline std::string LotteryPair(int32_t w, int32_t h) {
    std::vector<uint16_t> px(static_cast<std::size_t>(w) * 2 * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < 2 * w; ++x) px[static_cast<std::size_t>(y) * 2 * w + x] = x < w ? kGreen : kBlue;
    return RawPicture12(2 * w, h, px);
}

inline std::vector<ArchiveEntry> LotteryPictures() {
    std::vector<ArchiveEntry> e = {
        {"lote06", SolidPicture(570, 449, kLotteryBack)}, {"lote03", SolidPicture(100, 20, kYellow)},
        {"lote01", LotteryPair(86, 30)},                  {"lote_k1", LotteryStrip()},
        {"lote02", SolidPicture(263, 312, 0x18E3)},       {"add005", SolidPicture(238, 210, 0x3186)},
        {"cls002", LotteryPair(16, 16)},
    };
    for (const char* b : {"lote13", "lote14", "lote15", "lote16", "lote13s", "lote14s", "lote15s", "lote16s"})
        e.push_back({b, LotteryPair(86, 30)});
    return e;
}

class LotteryTestBase : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    LotteryTestBase() : screen_(LotteryPictures()) {}

    void SetUp() override {
        ASSERT_TRUE(screen_.Ready());
        clock_.SetMs(100000);
        SetElapsedStart();
        context_.messageLog.Set(&log_);
        H().AddForm(&prompt_);
        role_.Money = 100000000;
    }
    void TearDown() override {
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(SelectNumForm()), static_cast<Tqo_GrBasic*>(SelectNumPop())})
            if (w != nullptr && H().IsRegistered(w)) H().RemoveForm(w);
        delete SelectNumForm();
        delete SelectNumPop();
    }

    Tqo_MenuHandler& H() { return screen_.handler_; }
    void EndTick() { H().ProcessQueues(); }
    // The window, created and shown in mode 0.
    TB_SelectNumForm& Shown() {
        TB_SelectNumForm::Open();
        SelectNumForm()->Show();
        EndTick();
        return *SelectNumForm();
    }
    // Picks `numbers` into the consecutive slots of the ball set starting at tag `first`.
    void Pick(TB_SelectNumForm& w, int32_t first, const std::vector<int>& numbers) {
        for (std::size_t i = 0; i < numbers.size(); ++i)
            w.SetSlotNumber(first + static_cast<int32_t>(i), static_cast<uint8_t>(numbers[i]));
    }
    // The number a ball shows (0: empty).
    static int BallNumber(const TB_Image& b) { return b.SourceRect.Left / 25; }
    // Runs frames until the generator is gone (it finished) or `frames` passed.
    void PumpUntilDone(TB_SelectNumForm& w, int frames = 20000) {
        for (int i = 0; i < frames && w.Generator; ++i) {
            screen_.Frame();
            if (w.Generator) std::this_thread::yield();
        }
    }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }
    std::vector<ByteString> Lines(const TB_SelectNumForm& w) const {
        std::vector<ByteString> out;
        for (int64_t i = 0; i < w.GroupList->Count; ++i) out.push_back(w.GroupList->LineText(i));
        return out;
    }

    using RecordingLog = NoteRecorder;

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    RecordingLog log_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteGlobal_{Commute(), &capture_.comm};
    ScopedGlobal<TB_SelectNumForm*> formGlobal_{SelectNumForm(), nullptr};
    ScopedGlobal<TB_SelectNumPop*> popGlobal_{SelectNumPop(), nullptr};
};

}  // namespace qc::test
