/*
 * Drives single widgets and checks their positions, callbacks, drawn pixels and timing. Input goes
 * either straight to a widget's own mouse and key methods or through `handler_`, which also works
 * out what is hovered. Callbacks write into locals captured by reference, so a test can compare
 * how often and in what order they fired. Time moves by `Advance`, and each such step is followed
 * by a draw, paint or tick, in which the timed widgets do their work. Several tests stop exactly
 * at a limit and then go one millisecond past it, since the limit itself does not count as
 * elapsed.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/picture/plain_pic.h"
#include "support/archive_writer.h"
#include "support/item_icons.h"
#include "ui/b_animation.h"
#include "ui/b_itemgrid.h"
#include "ui/b_jpganim.h"
#include "ui/b_sgame.h"
#include "ui/b_widgets.h"
#include "ui/qo_form.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class MiscWidgetTest : public test::WindowWidgetTest {};

// ---- picture elements, editor variant, floating window ------------------------------------------

TEST_F(MiscWidgetTest, PictureTextIsPlacedByItsAlignment) {
    // Text places are absolute: window left 10 plus image left 5 gives 15, window top 20 plus
    // image top 6 gives 26. The four characters are 32 pixels wide, so in a width of 100 centring
    // adds (100 - 32) / 2 = 34 and right alignment adds 68.
    window_.SetBounds(10, 20, 200, 150);
    auto* image = new TB_Image(&window_);
    image->SetBounds(5, 6, 100, 40);
    const struct {
        uint8_t align;
        int32_t x;
    } cases[] = {{0, 15}, {1, 15 + 34}, {2, 15 + 68}};
    for (const auto& c : cases) {
        image->SetTextAlign(c.align);
        image->SetText("abcd");
        EXPECT_EQ(image->TextX, c.x) << int{c.align};
        EXPECT_EQ(image->TextY, 26 + 12);
        EXPECT_EQ(image->TextWidth, 32);
    }
}

TEST_F(MiscWidgetTest, PictureWithoutPictureIsNeitherDrawnNorHoveredAndDisabledFiresNothing) {
    auto* image = new TB_Image(&window_);
    image->SetBounds(0, 0, 20, 20);
    image->SetText("x");
    int presses = 0, releases = 0;
    image->OnPress = [&](int32_t, int32_t) { ++presses; };
    image->OnRelease = [&](int32_t, int32_t) { ++releases; };
    Show(window_);
    MoveTo(5, 5);
    EXPECT_NE(handler_.Hovered, image);
    image->Picture = Pic("cwugon24");
    // The mouse has not changed place, but the move is repeated so that the hover is worked out
    // again now that there is a picture.
    MoveTo(5, 5);
    EXPECT_EQ(handler_.Hovered, image);
    image->MouseDown(0, 5, 5);
    image->MouseUp(0, 5, 5);
    image->SetEnabled(false);
    // The press is given to the image directly, past any hover test, so the counts staying at 1
    // show that the element itself checks whether it is enabled.
    image->MouseDown(0, 5, 5);
    image->MouseUp(0, 5, 5);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(MiscWidgetTest, FloatingWindowFollowsTheMouseAndStopsAtTheEdges) {
    Tzil_FloatForm fixed(false);
    fixed.SetBounds(50, 50, 40, 40);
    fixed.MouseDown(0, 60, 60);
    fixed.MouseDrag(0, 100, 100);
    EXPECT_EQ(fixed.Left, 50);
    Tzil_FloatForm form(true);
    form.SetBounds(50, 50, 40, 40);
    // The grab point inside the window is kept while dragging: (60 - 50, 55 - 50) = (10, 5). A
    // drag to (80, 75) therefore puts the corner at (70, 70), and one to (5, 0) would give (-5,
    // -5), which is held at 0.
    form.MouseDown(0, 60, 55);
    form.MouseDrag(0, 80, 75);
    EXPECT_EQ(form.Left, 70);
    EXPECT_EQ(form.Top, 70);
    form.MouseDrag(0, 5, 0);
    EXPECT_EQ(form.Left, 0);
    EXPECT_EQ(form.Top, 0);
    form.MouseUp(0, 5, 0);
    // After the release the grab is over; were it still held, this drag would move the window to
    // (90, 95).
    form.MouseDrag(0, 100, 100);
    EXPECT_EQ(form.Left, 0);
}

TEST_F(MiscWidgetTest, MailEditorKeys) {
    auto* editor = new TRud_Editor(&window_);
    editor->SetBounds(0, 0, 150, 20);
    // The last character takes more than one byte. Backspace has to remove it whole, leaving the
    // caret at byte 2; removing a single byte would leave a broken character in the text.
    editor->SetText("ab中");
    uint16_t end = 35;
    editor->KeyDown(end, 0);
    uint16_t back = 8;
    editor->KeyDown(back, 0);
    EXPECT_EQ(editor->Text, "ab");
    EXPECT_EQ(editor->Caret, 2);
    uint16_t tab = 9;
    editor->KeyDown(tab, 0);
    EXPECT_EQ(editor->Text, "ab");
    uint16_t home = 36, del = 46;
    editor->KeyDown(home, 0);
    editor->KeyDown(del, 0);
    EXPECT_EQ(editor->Text, "b");
    uint16_t esc = 27;
    editor->KeyDown(esc, 0);
    EXPECT_EQ(editor->Text, "");
}

TEST_F(MiscWidgetTest, EditorLinks) {
    auto* editor = new Tqo_Editor(&window_);
    editor->SetBounds(0, 0, 150, 20);
    // An editor without links still yields one byte, the link count 0, not an empty string.
    EXPECT_EQ(GetEditorItemLinks(*editor), ByteString(1, '\0'));
    editor->SetMaxLength(8);
    editor->SetText("abcd");
    uint16_t home = 36;
    editor->KeyDown(home, 0);
    // Built from a list of bytes because the marker starts with a zero and holds another, at which
    // a C string literal would end.
    const ByteString marker{'\0', 1, 0, 2, 3, 4};
    editor->InsertLink(marker);  // 4 + 6 > 8: refused, the caret still steps right
    EXPECT_EQ(editor->Text, "abcd");
    EXPECT_FALSE(editor->CanAddLink);
    EXPECT_EQ(editor->Caret, 1);
    // With room for it, the next marker goes in and the editor offers links again.
    editor->SetMaxLength(16);
    // The refused insertion moved the caret to 1, so the marker lands between "a" and "bcd"; 4 + 6
    // = 10 bytes now fit into 16.
    editor->InsertLink(marker);
    EXPECT_EQ(editor->Text, ByteString("a") + marker + "bcd");
    EXPECT_TRUE(editor->CanAddLink);
    // The link data is the count, here 1, followed by the marker without its leading zero byte.
    const ByteString links = ByteString(1, '\1') + marker.substr(1);
    EXPECT_EQ(GetEditorItemLinks(*editor), links);
}

// ---- item cell grid -------------------------------------------------------------------------------

struct IconLog {
    std::vector<uint16_t> icons;
};

TEST_F(MiscWidgetTest, ItemCellGridShowsItsRowsAndTooltipAfterTwoSeconds) {
    IconLog log;
    test::ItemIconsTo icons{[&log](uint16_t icon, int32_t, int32_t) { log.icons.push_back(icon); }};
    auto* grid = new TB_ItemGrid(&window_);
    grid->SetLayout(4, 2);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 4; ++c) grid->CellRects[r][c] = TB_CellRect{c * 40, r * 40, 36, 36};
    for (uint16_t i = 0; i < 6; ++i) grid->AddCell(TB_ItemCell{static_cast<uint16_t>(100 + i), i, 0});
    // FirstRow counts from 1: with four cells to a row, row 2 starts at list index (2 - 1) * 4 =
    // 4. Of the six cells only 4 and 5 are left to show, hence the icons 104 and 105.
    grid->FirstRow = 2;
    Show(window_);
    // A point beside the cells, which end at x 3 * 40 + 36 = 156 and y 40 + 36 = 76.
    MoveTo(190, 140);
    EXPECT_EQ(log.icons, (std::vector<uint16_t>{104, 105}));
    std::vector<int32_t> clicks;
    grid->OnClick = [&](int32_t i) { clicks.push_back(i); };
    handler_.MouseDown(0, 0, 190, 140);  // on no cell
    handler_.MouseUp(0, 0, 190, 140);
    MoveTo(45, 5);  // cell (0, 1): list index 5
    EXPECT_EQ(grid->HoverIndex, 5);
    handler_.MouseDown(0, 0, 45, 5);
    handler_.MouseUp(0, 0, 45, 5);
    EXPECT_EQ(clicks, (std::vector<int32_t>{5}));
    // Exactly 2000 ms is not enough; the tooltip needs more. The two frames after the next
    // millisecond show that it is reported once, not again with each frame.
    Advance(2000);
    Frame();
    EXPECT_TRUE(tips.empty());
    Advance(1);
    Frame();
    Frame();
    ASSERT_EQ(tips.size(), 1u);
    // The tooltip carries the cell's first value, 100 + 5, and not its second, which is 5; its x
    // is the left edge of the cell.
    EXPECT_EQ(tips[0].code, 105);
    EXPECT_EQ(tips[0].x, 40);
    MoveTo(5, 5);  // cell 4: the tooltip goes and the time restarts
    EXPECT_EQ(grid->HoverIndex, 4);
    EXPECT_FALSE(grid->TipShown);
    MoveTo(190, 140);
    EXPECT_EQ(grid->HoverIndex, -1);
    // Index 9 lies past the six cells: removing it changes nothing, and reading it gives an empty
    // cell.
    grid->RemoveCell(9);
    EXPECT_EQ(grid->CellCount(), 6);
    EXPECT_EQ(grid->GetCell(9), TB_ItemCell{});
    // With no columns the grid must neither draw an icon nor take the hover, even over a place
    // that held a cell before.
    grid->SetLayout(0, 3);
    log.icons.clear();
    MoveTo(5, 5);
    EXPECT_TRUE(log.icons.empty());
    EXPECT_NE(handler_.Hovered, grid);
}

// ---- animation --------------------------------------------------------------------------------------

TEST_F(MiscWidgetTest, AnimationMovesAtItsSpeedAndReportsPoints) {
    auto* anim = new TB_Animation(&window_);
    std::vector<std::string> events;
    anim->OnPointReached = [&](int32_t, int32_t i) { events.push_back("point " + std::to_string(i)); };
    anim->OnPathEnd = [&](int32_t) { events.push_back("end"); };
    anim->SetPath({TPoint{0, 0}, TPoint{50, 0}});  // the first point is where it stands
    anim->StartMove();
    int32_t frames = 0;
    // The frame limit ends the loop after 20 simulated seconds if the animation never arrives. At
    // the default speed the 50 pixels take about 5 seconds, 10 pixels a second, with 100 ms of
    // tolerance for the steps.
    while (anim->Moving && frames < 1000) {
        Advance(20);
        anim->Draw(handler_);
        ++frames;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"point 1", "end"}));
    EXPECT_GE(frames * 20, 4900);
    EXPECT_LE(frames * 20, 5100);
    EXPECT_EQ(anim->PosX, 50);
}

// The direction of a segment: 0 in place, 1 right or up (straight right and straight up
// too), 2 right and down or straight down, 3 left and down or straight left, 4 left and up.
TEST_F(MiscWidgetTest, AnimationSegmentDirections) {
    struct Row {
        TPoint target;
        uint8_t direction;
    };
    // Y grows downwards, so a target with y 40 lies above this start and one with y 160 below it.
    const TPoint start{100, 100};
    for (const Row& r : {Row{{100, 100}, 0}, Row{{150, 100}, 1}, Row{{100, 40}, 1}, Row{{150, 40}, 1},
                         Row{{150, 160}, 2}, Row{{100, 160}, 2}, Row{{40, 160}, 3}, Row{{40, 100}, 3},
                         Row{{40, 40}, 4}}) {
        EXPECT_EQ(SegmentDirection(start, r.target), r.direction) << r.target.X << "," << r.target.Y;
        auto* anim = new TB_Animation(&window_);
        anim->SetPosX(start.X);
        anim->SetPosY(start.Y);
        anim->SetPath({start, r.target});
        anim->StartMove();
        // The first point is where it stands; the direction is that of the segment to the
        // second (a path that goes nowhere keeps none).
        if (r.direction != 0) {
            EXPECT_EQ(anim->Direction, r.direction) << r.target.X << "," << r.target.Y;
        }
    }
}

TEST_F(MiscWidgetTest, AnimationFramesStopOrLoop) {
    for (bool loop : {false, true}) {
        auto* anim = new TB_Animation(&window_);
        anim->Loop = loop;
        anim->SetupFrames(1, 3, 100, {static_cast<uint32_t>(Pic("anim01"))});
        int cycles = 0, ends = 0;
        anim->OnCycle = [&](int32_t) { ++cycles; };
        anim->OnFramesEnd = [&](int32_t) { ++ends; };
        anim->StartFrames();
        std::vector<int> seen;
        for (int i = 0; i < 5; ++i) {
            // One millisecond more than the frame delay of 100, so each draw moves on by one
            // frame. Five draws from frame 0 wrap once when looping; otherwise the animation stays
            // on frame 2 and reports its end once, however many draws follow.
            Advance(101);
            anim->Draw(handler_);
            seen.push_back(anim->FrameIndex);
        }
        if (loop) {
            EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2}));
            EXPECT_EQ(cycles, 1);
        } else {
            EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 2, 2}));
            EXPECT_EQ(ends, 1);
        }
        delete anim;
    }
}

TEST_F(MiscWidgetTest, AnimationDrawsItsFrameFromTheStrip) {
    auto* anim = new TB_Animation(&window_);
    anim->SetBounds(0, 0, 10, 10);
    anim->SetupFrames(1, 3, 100, {static_cast<uint32_t>(Pic("anim01"))});
    anim->SetPosX(30);
    anim->SetPosY(40);
    anim->FrameIndex = 1;
    anim->Paint();
    // Five pixels in from the position (30, 40), inside the 10 by 10 frame; green is the colour of
    // frame 1 in the strip.
    EXPECT_EQ(surface_.PixelAt(35, 45), test::kGreen);
    anim->FramePictures.clear();  // no pictures: nothing drawn, but it still moves
    // Clears the green left by the first paint, which would otherwise hide whether the second one
    // drew anything.
    surface_.Fill(test::kSurfaceBg);
    anim->Paint();
    EXPECT_EQ(surface_.PixelAt(35, 45), test::kSurfaceBg);
}

// ---- small-game drawables and timer ------------------------------------------------------------

TEST_F(MiscWidgetTest, PushButtonFiresInTheFirstDrawAfter250Ms) {
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    // The buttons draw into the work picture, not onto the fixture's surface. `work` is declared
    // first so that it outlives the scope that points the global at it.
    ScopedGlobal<Tqo_PlainPic*> workGlobal(WorkPic(), &work);
    TB_SGameBtn push(nullptr, "Yes001");
    push.SetBounds(10, 10, 48, 20);
    int clicks = 0;
    push.OnClick = [&] { ++clicks; };
    // The press only shows frame 1 and starts the wait; the click comes from a later draw. That
    // same draw already shows the other frame, so the pixel turns from blue to green together with
    // the click.
    push.MouseDown(0, 0, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(push.Frame, 1);
    Advance(250);
    push.Draw(handler_);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(work.Pixels()[15 * 800 + 15], test::kBlue);
    Advance(1);
    push.Draw(handler_);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(work.Pixels()[15 * 800 + 15], test::kGreen);
    TB_SGameBtn now(nullptr, "Yes001");
    // Kind 0 does not wait: the click fires inside MouseDown, with no draw needed.
    now.Kind = 0;
    now.OnClick = [&] { ++clicks; };
    now.MouseDown(0, 0, 0);
    EXPECT_EQ(clicks, 2);
    // A hover button: frame 1, frame 0 under the mouse.
    TB_SGameBtn hover(nullptr, "Yes001");
    hover.Kind = 2;
    hover.SetBounds(100, 100, 48, 20);
    hover.Draw(handler_);
    EXPECT_EQ(hover.Frame, 1);
    handler_.MouseMove(0, 110, 110);
    hover.Draw(handler_);
    EXPECT_EQ(hover.Frame, 0);
    // The hover may be only proposed at this point or already taken over, so either state is
    // accepted.
    EXPECT_EQ(handler_.HoverCandidate != nullptr || handler_.Hovered == &hover, true);
}

TEST_F(MiscWidgetTest, MessageBoxLinesAndAnswers) {
    TB_SGameMsgForm box;
    std::vector<std::pair<int32_t, uint32_t>> answers;
    // The carriage return splits the text into two lines. Each is centred in 196 pixels: "abcd" is
    // 32 wide and starts at 82.
    box.Show("abcd\refgh", 0, 7, [&](int32_t r, uint32_t tag) { answers.emplace_back(r, tag); });
    ASSERT_EQ(box.Lines.size(), 2u);
    EXPECT_EQ(box.Lines[0].Text, "abcd");
    EXPECT_EQ(box.Lines[0].X, (196 - 32) / 2);
    EXPECT_EQ(box.Lines[1].Y, 40);
    int closed = 0;
    box.OnClosed = [&] { ++closed; };
    // A box without buttons closes on a click and answers 1 with its tag. OnClosed is emptied by
    // the closing, so it serves one showing and has to be set again for the next.
    box.MouseDown(0, 0, 0);
    EXPECT_FALSE(box.Visible);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(box.OnClosed);
    box.Show("q", 1, 9, [&](int32_t r, uint32_t tag) { answers.emplace_back(r, tag); });
    box.MouseDown(0, 0, 0);  // boxes with buttons ignore clicks on the box
    EXPECT_TRUE(box.Visible);
    EXPECT_EQ(box.NoButton.X, 302 + 113);
    box.NoClick();
    EXPECT_EQ(answers, (std::vector<std::pair<int32_t, uint32_t>>{{1, 7}, {0, 9}}));
}

TEST_F(MiscWidgetTest, TimerCountsDownInHundredthsAndCarriesTheRemainder) {
    // The timer counts hundredths of a second. 20 ms is exactly 2 of them, but 25 ms is 2.5:
    // dropping the half each time would take only 3600 * 2 = 7200 off the 9000 and leave 1800.
    // Both steps divide 90000 ms evenly, so the countdown ends exactly on a tick.
    for (uint32_t frameMs : {20u, 25u}) {
        TB_Timer timer;
        timer.SetTime(0, 1, 30, 0);
        EXPECT_EQ(timer.Remaining, 9000u);
        int timeouts = 0;
        timer.OnTimeout = [&](int32_t) { ++timeouts; };
        timer.SetRunning(true);
        const int frames = static_cast<int>(90000 / frameMs);
        for (int i = 0; i < frames; ++i) {
            Advance(frameMs);
            timer.Tick();
        }
        EXPECT_EQ(timer.Remaining, 0u) << frameMs;
        EXPECT_EQ(timeouts, 0);
        // Reaching 0 does not report yet; the following tick does, and it also reloads the full
        // time, 1 minute 30.
        Advance(frameMs);
        timer.Tick();
        EXPECT_EQ(timeouts, 1);
        EXPECT_EQ(timer.Remaining, 9000u);
        EXPECT_EQ(timer.Minutes, 1);
        EXPECT_EQ(timer.Seconds, 30);
    }
    // C holds the third argument as given, not a right edge of 1 + 3 = 4.
    EXPECT_EQ(MakeBounds(1, 2, 3, 4).C, 3);
}

TEST_F(MiscWidgetTest, BlinkingLabelAlternatesEvery500Ms) {
    TB_SGameLabel label;
    label.SetBlink(true);
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        Advance(501);
        label.Draw(handler_);
        phases.push_back(label.BlinkPhase);
    }
    EXPECT_EQ(phases, (std::vector<bool>{false, true, false, true}));
}

// ---- JPEG frame animation --------------------------------------------------------------------------

TEST_F(MiscWidgetTest, JpegAnimationFrameNames) {
    // A name is the letter, the kind plus 1, and the frame plus 1 in four digits: kind 0, frame 39
    // gives 1 and 0040. The flag asks for the G picture, but some frames, such as 48 and 238, keep
    // T even then.
    EXPECT_EQ(TB_JPGAnim::FrameName(0, 0, false), "T10001");
    EXPECT_EQ(TB_JPGAnim::FrameName(0, 39, true), "G10040");
    EXPECT_EQ(TB_JPGAnim::FrameName(0, 39, false), "T10040");
    EXPECT_EQ(TB_JPGAnim::FrameName(0, 48, true), "T10049");
    EXPECT_EQ(TB_JPGAnim::FrameName(1, 234, true), "G20235");
    EXPECT_EQ(TB_JPGAnim::FrameName(1, 234, false), "T20235");
    EXPECT_EQ(TB_JPGAnim::FrameName(1, 238, true), "T20239");
}

// Kind 0 plays 157 frames: 128 at 130 ms, then the faster ones, the last one for 1 s, then
// reports 156 once and leaves at the end of the tick. Kind 1 ends with 238.
TEST_F(MiscWidgetTest, JpegAnimationPlaysItsTimingAndEndsOnce) {
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    ScopedGlobal<Tqo_PlainPic*> workGlobal(WorkPic(), &work);
    const std::vector<uint8_t> bgr(240 * 180 * 3, 0x40);
    // The archive holds just the first picture of kind 0; the timing and the end report must not
    // depend on the other frames having one.
    ASSERT_TRUE(test::WriteArchive(dir_.path() / "pic" / "smlanti.mrg", {{"T10001", test::MakeJpegBgr(240, 180, bgr)}}));
    for (uint8_t kind : {0, 1}) {
        TB_JPGAnim::Open(kind);
        ASSERT_NE(JpgAnim(), nullptr);
        TB_JPGAnim* anim = JpgAnim();
        EXPECT_EQ(handler_.ModalWindow, anim);
        std::vector<int32_t> ends;
        anim->OnEnd = [&](int32_t f) { ends.push_back(f); };
        uint32_t elapsed = 0, lastFrameShown = 0;
        int32_t lastFrame = 0;
        // The time limit keeps a stuck animation from looping forever. The moment of the last
        // frame change is noted so that the stay of the final frame can be measured by itself.
        while (ends.empty() && elapsed < 60000) {
            Advance(10);
            elapsed += 10;
            anim->Paint();
            if (anim->CurrentFrame != lastFrame) {
                lastFrame = anim->CurrentFrame;
                lastFrameShown = elapsed;
            }
        }
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0], kind == 0 ? 156 : 238);
        EXPECT_NEAR(static_cast<double>(elapsed - lastFrameShown), 1000.0, 20.0);
        // JpgAnim() is already null, but the window itself lasts until ProcessQueues frees it, so
        // `anim` can still be painted here and must not report its end again. After the queue has
        // run the pointer is no longer valid.
        anim->Paint();
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_EQ(JpgAnim(), nullptr);
        handler_.ProcessQueues();
        EXPECT_TRUE(handler_.Windows.Count() == 0);
        if (kind == 0) {
            // Each frame stays until more than its delay has passed: one 10 ms step past it.
            EXPECT_EQ(elapsed, 128u * 140 + 5 * 70 + 23 * 140 + 1010);
        }
    }
}

}  // namespace
}  // namespace qc
