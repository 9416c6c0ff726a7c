// The second message window: its history of 100 lines with the fixed notice kinds, its
// wrapping, its own notice line, the top edge that resizes it and moves the control bar's
// log buttons, the control bar's showing and hiding, and the message log service's road
// to it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/client_context.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/note_log_service.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "support/game_tick_scope.h"

namespace qc::test {
namespace {

class NoteForm2Test : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    void SetUp() override {
        clock_.SetMs(100000);
        SetElapsedStart();
    }
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    Tqo_NoteForm2 log_;
};

TEST_F(NoteForm2Test, CreatedAtTheBottomRightWithItsOwnLayout) {
    EXPECT_EQ(log_.Left, 548);
    EXPECT_EQ(log_.Top, 492);
    EXPECT_EQ(log_.Width, 252);
    EXPECT_EQ(log_.Height, 108);
    EXPECT_EQ(log_.CharsPerLine, 27);
    EXPECT_EQ(log_.VisibleRows, 4);
    EXPECT_TRUE(log_.WindowView);
    EXPECT_TRUE(log_.HistoryShown);
    EXPECT_EQ(log_.GetClientOrigin(), (TPoint{548, 500}));
    EXPECT_EQ(log_.DownButton->Top, 108 - 32);
    EXPECT_EQ(log_.Thumb->MaxPos, 108 - 46);
}

TEST_F(NoteForm2Test, LinesWrapPlainUpToKindNineAndIndentedAbove) {
    // 30 ASCII bytes: kind 9 cuts at 27 and drops the speaker; kind 21 cuts at 23.
    const ByteString text(30, 'a');
    log_.AddChatLine(text, 9, 77);
    log_.AddChatLine(text, 21, 77);
    ASSERT_EQ(log_.LineCount, 4);
    EXPECT_EQ(log_.History[0], ByteString(27, 'a'));
    EXPECT_EQ(log_.History[1], "    aaa");
    EXPECT_EQ(log_.History[2], ByteString(23, 'a'));
    EXPECT_EQ(log_.History[3], "    " + ByteString(7, 'a'));
    const std::vector<int32_t> speakers{log_.LineInfos[0].Speaker, log_.LineInfos[1].Speaker,
                                        log_.LineInfos[2].Speaker, log_.LineInfos[3].Speaker};
    EXPECT_EQ(speakers, (std::vector<int32_t>{-1, -1, 77, -1}));
    EXPECT_EQ(log_.LineInfos[2].Kind, 21);

    // A two-byte character across the cut goes whole to the next line.
    log_.ClearHistory();
    log_.AddChatLine(ByteString(26, 'b') + "中文", 3);
    ASSERT_EQ(log_.LineCount, 2);
    EXPECT_EQ(log_.History[0], ByteString(26, 'b'));
    EXPECT_EQ(log_.History[1], "    中文");
}

TEST_F(NoteForm2Test, TheHundredAndFirstLineDropsTheOldest) {
    for (int i = 0; i < 101; ++i) log_.AddChatLine("line" + std::to_string(i), static_cast<uint8_t>(21 + i % 8));
    EXPECT_EQ(log_.LineCount, 100);
    EXPECT_EQ(log_.History.front(), "line1");
    EXPECT_EQ(log_.History.back(), "line100");
    EXPECT_EQ(log_.LineInfos[0].Kind, 22);   // line 1's kind moved down with it
    EXPECT_EQ(log_.LineInfos[99].Kind, 25);  // line 100: 21 + 100 % 8
    EXPECT_EQ(log_.FirstVisibleLine, 96);
}

TEST_F(NoteForm2Test, ALongTextKeepsTheLastLinesALineByLineCutGives) {
    // Thousands of lines from one text: the history holds the last hundred, the lines a
    // plain cut of one line at a time gives (its rest copied behind four blanks each time).
    const auto cutLineByLine = [this](const ByteString& text, uint8_t kind) {
        std::vector<ByteString> out;
        ByteString rest = text;
        bool continuation = false;
        while (!rest.empty()) {
            int64_t n = kind <= 9 ? log_.PlainWrapPoint(rest) : log_.IndentWrapPoint(rest);
            if (n <= (continuation ? 4 : 0) || n >= static_cast<int64_t>(rest.size())) n = 0;
            if (n == 0) {
                out.push_back(rest);
                break;
            }
            out.push_back(rest.substr(0, static_cast<size_t>(n)));
            rest = "    " + rest.substr(static_cast<size_t>(n));
            continuation = true;
        }
        return out;
    };
    for (uint8_t kind : {3, 9, 21}) {
        ByteString text;
        while (text.size() < 30000) text += "ab中文c" + ByteString(static_cast<size_t>(text.size() % 11), 'd');
        log_.ClearHistory();
        log_.AddChatLine("before", kind, 5);
        log_.AddChatLine(text, kind, 77);
        const std::vector<ByteString> all = cutLineByLine(text, kind);
        ASSERT_GT(all.size(), 100u) << int{kind};
        EXPECT_EQ(log_.History, std::vector<ByteString>(all.end() - 100, all.end())) << int{kind};
        EXPECT_EQ(log_.LineCount, 100) << int{kind};
        EXPECT_EQ(log_.LineInfos[99].Kind, kind);
        EXPECT_EQ(log_.LineInfos[0].Speaker, -1) << int{kind};
    }
}

TEST_F(NoteForm2Test, ClearButtonTellsOnItsOwnNoticeLine) {
    Tqo_NoteForm main;
    ScopedGlobal<Tqo_NoteForm*> mainLog{NoteForm(), &main};
    log_.AddChatLine("x", 22);
    log_.ClearClick();
    EXPECT_EQ(log_.LineCount, 0);
    ASSERT_EQ(log_.Notes.size(), 1u);
    EXPECT_EQ(log_.Notes[0].text, "荧幕对话清除");
    EXPECT_TRUE(main.Notes.empty());
}

TEST_F(NoteForm2Test, TopEdgeDragResizesWithinItsRangeAndMovesTheBarsButtons) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    // A press below the top strip does not start resizing.
    log_.MouseDown(0, 600, 510);
    log_.MouseDrag(0, 600, 450);
    EXPECT_EQ(log_.Top, 492);
    log_.MouseDown(0, 600, 495);
    struct Case {
        int32_t y, top, height;
    } cases[] = {{402, 402, 198}, {401, 402, 198}, {493, 402, 198}, {450, 450, 150}, {492, 492, 108}};
    for (const Case& c : cases) {
        log_.MouseDrag(0, 600, c.y);
        EXPECT_EQ(log_.Top, c.top) << c.y;
        EXPECT_EQ(log_.Height, c.height) << c.y;
        EXPECT_EQ(log_.Top + log_.Height, 600) << c.y;
    }
    log_.MouseDrag(0, 600, 402);
    EXPECT_EQ(log_.VisibleRows, (198 - 44) / 16);
    EXPECT_EQ(log_.DownButton->Top, 198 - 32);
    EXPECT_EQ(log_.Thumb->MaxPos, 198 - 46);
    EXPECT_EQ(bar.SecondLogButton->Top, 402 - 657);
    EXPECT_EQ(bar.BirdToggle->Top, 402 - 652);
    log_.MouseUp(0, 600, 402);
    EXPECT_FALSE(log_.Resizing);
    log_.MouseDrag(0, 600, 450);
    EXPECT_EQ(log_.Top, 402);
}

TEST_F(NoteForm2Test, SavedHeightIsOneValue) {
    ByteString saved;
    log_.SaveToStream(saved);
    EXPECT_EQ(saved, ByteString("\x6C\x00\x00\x00", 4));
    ByteString other;
    WriteInt32(other, 198);
    TLayoutReader in(other);
    log_.LoadFromStream(in);
    EXPECT_EQ(log_.Height, 198);
    EXPECT_EQ(log_.VisibleRows, (198 - 44) / 16);
    EXPECT_EQ(log_.DownButton->Top, 108 - 32);
}

TEST_F(NoteForm2Test, ControlBarHidesAndShowsItAndPlacesTheButtonsAgainstItsTop) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barGlobal{ControlForm(), &bar};
    ScopedGlobal<Tqo_NoteForm2*> second{NoteForm2(), &log_};
    log_.SetVisible(true);
    log_.Top = 450;
    EXPECT_EQ(SecondLogTopOr(0, 600), 450);
    bar.CycleSecondLog();  // 0 -> 1: hidden
    EXPECT_FALSE(log_.Visible);
    EXPECT_EQ(bar.SecondLogButton->Top, -57);
    EXPECT_EQ(bar.BirdToggle->Top, -52);
    EXPECT_EQ(SecondLogTopOr(bar.LogMode, 600), 600);
    bar.CycleSecondLog();  // 1 -> 2: hidden
    EXPECT_FALSE(log_.Visible);
    bar.CycleSecondLog();  // 2 -> 0: shown
    EXPECT_TRUE(log_.Visible);
    EXPECT_EQ(bar.LogMode, 0);
    EXPECT_EQ(bar.SecondLogButton->Top, 450 - 657);
    EXPECT_EQ(bar.BirdToggle->Top, 450 - 652);
}

TEST_F(NoteForm2Test, TheLogServiceAddsSecondLinesWhileTheWindowExists) {
    NoteFormLogService service;
    {
        ScopedGlobal<Tqo_NoteForm2*> second{NoteForm2(), &log_};
        service.AddSecondChatLine("甲杀死乙", 21);
    }
    ASSERT_EQ(log_.LineCount, 1);
    EXPECT_EQ(log_.History[0], "甲杀死乙");
    EXPECT_EQ(log_.LineInfos[0].Kind, 21);
    EXPECT_EQ(log_.LineInfos[0].Speaker, -1);
    ScopedGlobal<Tqo_NoteForm2*> none{NoteForm2(), nullptr};
    service.AddSecondChatLine("lost", 22);  // logged as not built, nothing else
    EXPECT_EQ(log_.LineCount, 1);
}

class NoteForm2DrawTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen_.Ready()); }
    DialogScreen screen_;
};

TEST_F(NoteForm2DrawTest, FixedKindsDrawInTheirColoursOpaque) {
    Tqo_NoteForm2 log;
    log.WindowView = false;  // no background picture: only the rows
    log.AddChatLine("中", 24);
    log.AddChatLine("中", 21);
    log.Paint();
    const platform::Rect row1{568, 524, 584, 539}, row2{568, 540, 584, 555};
    // Kind 24: red ink on an opaque black cell; kind 21: green ink, outlined, on blue.
    EXPECT_GT(screen_.CountColour(row1, 0xF800), 0);
    EXPECT_GT(screen_.CountColour(row1, 0), 0);
    EXPECT_GT(screen_.CountColour(row2, 0x07E0), 0);
    EXPECT_GT(screen_.CountColour(row2, 0x001F), 0);
    EXPECT_EQ(screen_.CountColour(row2, 0xF800), 0);
}

// Both message windows scroll through the same code: the thumb dragged to a place shows
// the line that place stands for, and a scroll puts the thumb where its line stands.
TEST_F(NoteForm2Test, BothWindowsScrollAndFollowTheThumbAlike) {
    Tqo_NoteForm main;
    constexpr int32_t n = 30;
    for (int i = 0; i < n; ++i) {
        log_.AddChatLine("line", 0);
        main.AddChatLine("line", 0);
    }
    struct Case {
        int32_t thumbFromMin;  // the thumb's place above its top end, of the travel
        int32_t travelParts;   // in that many parts
        int32_t firstShown;    // as a share of the lines past the last page
        int32_t shownParts;
    };
    const Case cases[] = {{0, 1, 0, 1}, {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 4, 1, 4}};
    for (const Case& c : cases) {
        for (auto [thumb, first, lines, rows] :
             {std::tuple{log_.Thumb, &log_.FirstVisibleLine, log_.LineCount, log_.VisibleRows},
              std::tuple{main.Thumb, &main.FirstVisibleLine, main.LineCount, main.VisibleRows}}) {
            const int32_t travel = thumb->MaxPos - thumb->MinPos;
            thumb->Top = thumb->MinPos + travel * c.thumbFromMin / c.travelParts;
            thumb->OnMove();
            EXPECT_EQ(*first, (lines - rows) * (travel * c.thumbFromMin / c.travelParts) / travel)
                << c.thumbFromMin << "/" << c.travelParts;
        }
    }
    // One scroll up from the end, in each: the thumb stands for the first shown line.
    log_.ScrollToEnd();
    main.ScrollToEnd();
    log_.ScrollUp();
    main.ScrollUp();
    EXPECT_EQ(log_.FirstVisibleLine, n - 4 - 1);
    EXPECT_EQ(log_.Thumb->Top, 36 + (62 - 36) * (n - 5) / (n - 4));
    EXPECT_EQ(main.FirstVisibleLine, n - main.VisibleRows - 1);
    EXPECT_EQ(main.Thumb->Top,
              main.Thumb->MinPos + (main.Thumb->MaxPos - main.Thumb->MinPos) * (n - main.VisibleRows - 1) /
                                       (n - main.VisibleRows));
    // Cleared, each thumb goes back to its top end and nothing is scrolled.
    log_.ClearHistory();
    main.ClearHistory();
    EXPECT_EQ(log_.Thumb->Top, log_.Thumb->MinPos);
    EXPECT_EQ(main.Thumb->Top, main.Thumb->MinPos);
    EXPECT_EQ(log_.FirstVisibleLine + main.FirstVisibleLine, 0);
}

}  // namespace
}  // namespace qc::test
