// The headless harness: input scripts, scheduled delivery by tick, the stepped idle wait
// and the PNG frame dump.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless_script.h"
#include "platform/vk.h"
#include "support/png_reader.h"

namespace qc::platform {
namespace {

using K = InputEvent::Kind;

// Writes an event as short text, tick first, so that whole scripts can be compared as lists and a
// mismatch is readable. Alt+F4 at tick 2 gives "2:kd115/2": key code, then modifier bits.
std::string Describe(const ScriptedInput& s) {
    const InputEvent& e = s.event;
    std::string d = std::to_string(s.tick) + ":";
    switch (e.kind) {
        case K::MouseMove: return d + "move " + std::to_string(e.x) + "," + std::to_string(e.y);
        case K::MouseDown:
            // The right button is tested first, so a right press marked as double still reads
            // "rdown". The double mark is one bit among others in shift, hence the mask.
            return d + (e.button == MouseButton::Right ? "rdown " : (e.shift & kShiftDouble) != 0 ? "ddown " : "down ") +
                   std::to_string(e.x) + "," + std::to_string(e.y);
        case K::DoubleClick: return d + "dbl " + std::to_string(e.x) + "," + std::to_string(e.y);
        case K::MouseUp: return d + (e.button == MouseButton::Right ? "rup " : "up ") + std::to_string(e.x) + "," + std::to_string(e.y);
        case K::KeyDown: return d + "kd" + std::to_string(e.key) + "/" + std::to_string(e.shift);
        case K::KeyUp: return d + "ku" + std::to_string(e.key) + "/" + std::to_string(e.shift);
        case K::Char: return d + "c" + std::to_string(e.ch);
        // A kind without a text of its own gives "?", which matches no expected list and so fails
        // the case.
        default: return d + "?";
    }
}

TEST(InputScriptTest, EachCommandBecomesTheEventsOfItsTicks) {
    // Each case is a complete script, which may span several lines, with the full list of events
    // it must give, in order.
    struct Case {
        const char* line;
        std::vector<std::string> events;
    };
    // The modifier number is a sum: shift 1, alt 2, ctrl 4, so ctrl+shift+9 carries 5. A letter
    // sent with key gives down and up but no Char, while RETURN gives one between them; type gives
    // Char events alone.
    const Case cases[] = {
        {"3 move 10 20", {"3:move 10,20"}},
        // The press waits one tick, so a frame finds the element under the mouse first.
        {"5 click 799 599", {"5:move 799,599", "6:down 799,599", "6:up 799,599"}},
        {"0 rclick 1 2", {"0:move 1,2", "1:rdown 1,2", "1:rup 1,2"}},
        // The second click as the window system reports it: the double click, then a press
        // marked as double.
        {"5 dblclick 7 8", {"5:move 7,8", "6:down 7,8", "6:up 7,8", "7:dbl 7,8", "7:ddown 7,8", "7:up 7,8"}},
        // A drag: the button goes down at one place and up at another.
        {"8 press 3 4\n12 release 30 40", {"8:move 3,4", "9:down 3,4", "12:move 30,40", "13:up 30,40"}},
        {"8 rpress 3 4\n12 rrelease 30 40", {"8:move 3,4", "9:rdown 3,4", "12:move 30,40", "13:rup 30,40"}},
        {"2 key a", {"2:kd65/0", "2:ku65/0"}},
        {"2 key RETURN", {"2:kd13/0", "2:c13", "2:ku13/0"}},
        {"2 key alt+F4", {"2:kd115/2", "2:ku115/2"}},
        {"2 key ctrl+shift+9", {"2:kd57/5", "2:ku57/5"}},
        {"4 key 112", {"4:kd112/0", "4:ku112/0"}},
        // Ctrl held under a letter: its own down and up around the stroke.
        {"3 keydown 17\n4 key ctrl+G\n5 keyup 17", {"3:kd17/0", "4:kd71/4", "4:ku71/4", "5:ku17/0"}},
        {"7 type a b", {"7:c97", "7:c32", "7:c98"}},
        // UTF-8 in the file, GBK to the game: 中 is D6 D0.
        {"7 type \xE4\xB8\xAD", {"7:c214", "7:c208"}},
        {"# a comment\n\n  \n1 move 0 0\r\n", {"1:move 0,0"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = ParseInputScript(c.line, error);
        ASSERT_TRUE(script.has_value()) << c.line << ": " << error;
        std::vector<std::string> got;
        for (const auto& s : *script) got.push_back(Describe(s));
        EXPECT_EQ(got, c.events) << c.line;
    }
}

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    // Several entries sit just past a limit: x 800 when 799 is the last column, key 256, F13, and
    // a tick too large for 64 bits. Others lack an argument, have one too many, or leave out the
    // number after g, game or code.
    const char* bad[] = {
        "x move 1 1", "-1 move 1 1", "1 move 800 1", "1 move 1 -1", "1 move 1", "1 move 1 2 3",
        "1 click a b", "1 dblclick 1", "1 key", "1 key nosuchkey", "1 key 256", "1 key F13", "1 keydown", "1 keyup 1 2", "1 type", "1 jump 1 1",
        "99999999999999999999 move 1 1", "g move 1 1", "gx move 1 1", "game", "game -1", "game 9 1",
        "after", "after 155", "after code", "after code256", "after code155.x", "after code155 1",
    };
    for (const char* line : bad) {
        std::string error;
        const std::string text = std::string("1 move 5 5\n") + line;
        // One bad line refuses the whole script; the good line before it is not returned on its
        // own.
        EXPECT_FALSE(ParseInputScript(text, error).has_value()) << line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << line << ": " << error;
    }
}

TEST(InputScriptTest, GameTimedLinesBelongToTheGameSectionAboveThemAndWaitForIt) {
    std::string error;
    // The g lines above the first game line belong to any game, and the line without g keeps its
    // absolute tick. The press falls under game 9 and the key under game 32. The capital G is
    // accepted too.
    const auto script = ParseInputScript("g5 click 1 1\n3 move 2 2\ngame 9\ng0 press 3 3\ngame 32\nG7 key A\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    std::vector<std::pair<int32_t, uint64_t>> got;
    for (const ScriptedInput& s : *script) got.push_back({s.game, s.tick});
    // The click gives ticks 5, 6 and 6, the press 0 and 1, and the key 7 twice. The tick of a g
    // line is kept as written, not turned into an absolute one.
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, uint64_t>>{{ScriptedInput::kAnyGame, 5},
                                                              {ScriptedInput::kAnyGame, 6},
                                                              {ScriptedInput::kAnyGame, 6},
                                                              {ScriptedInput::kAbsolute, 3},
                                                              {9, 0},
                                                              {9, 1},
                                                              {32, 7},
                                                              {32, 7}}));
    // Lines after a record wait for it.
    const auto after = ParseInputScript(
        "after code155\ng3 move 5 5\nafter code152.126\ng0 move 1 1\nafter code88#2\ng4 move 2 2\n", error);
    ASSERT_TRUE(after.has_value()) << error;
    // Each after line replaces the record named before it, so the three moves wait for three
    // different records.
    ASSERT_EQ(after->size(), 3u);
    EXPECT_EQ((*after)[0].game, ScriptedInput::kAfterRecord);
    EXPECT_EQ((*after)[0].tick, 3u);
    // Code, first payload byte (-1: any) and which arrival of such a record counts.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> records{{155, -1, 1}, {152, 126, 1}, {88, -1, 2}};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(std::make_tuple((*after)[i].recordCode, (*after)[i].recordSub, (*after)[i].recordNth), records[i]) << i;
    // Arrivals count from 1, so 0 and negative numbers are refused, as are a missing number and
    // one that is not a number.
    for (const char* bad : {"after code88#0\n", "after code88#\n", "after code88#x\n", "after code88.1#-1\n"})
        EXPECT_FALSE(ParseInputScript(bad, error).has_value()) << bad;
    // The display delivers only the main loop's lines; the harness schedules the others.
    HeadlessDisplay d;
    // The whole script is handed over and ten ticks run. The ticks of the g lines are all below 10
    // too, so what holds those lines back is their game, not their tick.
    d.ScheduleInput(*script);
    d.TicksRun(10);
    std::vector<K> kinds;
    InputEvent e;
    while (d.PollEvent(e)) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::MouseMove}));
}

TEST(HeadlessDisplayTest, ScheduledInputArrivesOnceItsTickHasRun) {
    HeadlessDisplay d;
    std::string error;
    // The line for tick 1 stands after the one for tick 2, so delivery has to follow the ticks and
    // not the order of the lines.
    const auto script = ParseInputScript("0 move 1 1\n2 click 5 6\n1 type x\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    d.ScheduleInput(*script);
    // Empties the queue, so each call shows only what has become due since the one before.
    auto drain = [&d] {
        std::vector<K> kinds;
        InputEvent e;
        while (d.PollEvent(e)) kinds.push_back(e.kind);
        return kinds;
    };
    EXPECT_EQ(drain(), (std::vector<K>{K::MouseMove}));  // tick 0: before the first tick
    // Reporting tick 0 must not deliver its event a second time.
    d.TicksRun(0);
    EXPECT_TRUE(drain().empty());
    d.TicksRun(1);
    EXPECT_EQ(drain(), (std::vector<K>{K::Char}));
    d.TicksRun(2);
    // Tick 2 brings only the click's move; the press and release belong to tick 3.
    EXPECT_EQ(drain(), (std::vector<K>{K::MouseMove}));
    int x = 0, y = 0;
    // The pointer follows the scripted move, so code that asks for the position agrees with the
    // events.
    d.MousePosition(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    d.TicksRun(3);
    EXPECT_EQ(drain(), (std::vector<K>{K::MouseDown, K::MouseUp}));
    // Scheduled for a tick already run: delivered at once.
    InputEvent late;
    late.kind = K::KeyDown;
    // Tick 3 has already run, so an event for tick 1 is overdue. It must come out without a
    // further TicksRun call.
    d.ScheduleInput(1, late);
    EXPECT_EQ(drain(), (std::vector<K>{K::KeyDown}));
}

TEST(HeadlessDisplayTest, SteppedWaitAdvancesTheManualClockInsteadOfSleeping) {
    HeadlessDisplay d;
    ManualClock clock;
    clock.SetMs(1000);
    // From here on a wait moves this clock forward by the full time asked for, 1000 + 20 and then
    // + 7, so timed code can run without real delay.
    d.SetStepped(&clock);
    d.WaitEvent(20);
    EXPECT_EQ(clock.MonotonicMs(), 1020u);
    d.WaitEvent(7);
    EXPECT_EQ(clock.MonotonicMs(), 1027u);
    // Pending input ends the wait at once: the clock stays.
    InputEvent e;
    // The event is never polled, so it is still pending when the wait begins. Its kind does not
    // matter.
    d.PushEvent(e);
    d.WaitEvent(20);
    EXPECT_EQ(clock.MonotonicMs(), 1027u);
}

TEST(FramePngTest, TheDumpDecodesToTheFrameWidenedToEightBits) {
    // 3 x 2 pixels in a 4-pixel pitch; the fourth column must not appear.
    const std::vector<uint16_t> px = {0xFFFF, 0xF800, 0x07E0, 0x1234,  //
                                      0x001F, 0x0000, 0x8410, 0xABCD};
    // The last argument is the pitch in pixels, unlike Present, which takes it in bytes.
    const std::string png = EncodePngRgb565(px.data(), 3, 2, 4);
    std::string error;
    const auto img = test::ReadRgbPng(png, error);
    ASSERT_TRUE(img.has_value()) << error;
    EXPECT_EQ(img->width, 3u);
    EXPECT_EQ(img->height, 2u);
    // Widening repeats the top bits in the low ones, so full intensity becomes 255 and not 248.
    // For 0x8410, red and blue 16 give 128 + 4 = 132, and green 32 gives 128 + 2 = 130.
    const std::vector<uint8_t> expected = {255, 255, 255, 255, 0, 0, 0, 255, 0,  //
                                           0, 0, 255, 0, 0, 0, 132, 130, 132};
    EXPECT_EQ(img->rgb, expected);
    // A picture without width gives an empty string instead of a PNG.
    EXPECT_TRUE(EncodePngRgb565(px.data(), 0, 2, 4).empty());
    // Five pixels do not fit in a row of four, so this is refused in the same way.
    EXPECT_TRUE(EncodePngRgb565(px.data(), 5, 2, 4).empty());
}

TEST(FramePngTest, TheHeadlessDisplayDumpsItsLastFrame) {
    HeadlessDisplay d;
    // Before the first Present there is no frame to encode, and the result is empty.
    EXPECT_TRUE(d.LastFramePng().empty());
    std::vector<uint16_t> frame(static_cast<size_t>(Display::kWidth) * Display::kHeight);
    // The product is shifted and cut to 16 bits, so neighbouring pixels differ strongly. A shifted
    // row or swapped colour channels would then show up.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    d.Present(frame.data(), Display::kWidth * 2);
    std::string error;
    const auto img = test::ReadRgbPng(d.LastFramePng(), error);
    ASSERT_TRUE(img.has_value()) << error;
    ASSERT_EQ(img->width, 800u);
    ASSERT_EQ(img->height, 600u);
    // The decoded rows follow each other without padding, three bytes to a pixel. Pixel 1 of row 2
    // has index 1601, and its red value is at 4803.
    for (size_t i = 0; i < frame.size(); ++i) {
        uint8_t r, g, b;
        test::Rgb565ToRgb8(frame[i], r, g, b);
        // ASSERT stops at the first wrong pixel; EXPECT could report up to 480000 of them.
        ASSERT_EQ(img->rgb[3 * i], r) << i;
        ASSERT_EQ(img->rgb[3 * i + 1], g) << i;
        ASSERT_EQ(img->rgb[3 * i + 2], b) << i;
    }
}

}  // namespace
}  // namespace qc::platform
