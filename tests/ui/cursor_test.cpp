// The cursor: its files, its number and modes, picks, timed actions and practice notes.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/globals.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/cursor_writer.h"
#include "support/fake_cursor_services.h"
#include "support/temp_dir.h"
#include "ui/cursor_file.h"
#include "ui/pointer_box.h"
#include "base/game_tick.h"
#include "ui/qo_cursor.h"
#include "support/game_tick_scope.h"

namespace qc::test {
namespace {

std::string TwoByTwo24() {
    // red, green / blue, (transparent white)
    return CurFile24(2, 2, 1, 0, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {false, false, false, true});
}

TEST(CursorFileTest, StaticCursorKeepsColoursMaskAndHotSpot) {
    auto pic = ParseCursorFile(TwoByTwo24());
    ASSERT_TRUE(pic.has_value());
    ASSERT_EQ(pic->Frames.size(), 1u);
    const CursorFrame& f = pic->Frames[0];
    EXPECT_EQ(f.Width, 2);
    EXPECT_EQ(f.HotX, 1);
    EXPECT_EQ(f.Pixels, (std::vector<uint16_t>{0xF800, 0x07E0, 0x001F, 0xFFFF}));
    EXPECT_EQ(f.Opaque, (std::vector<uint8_t>{1, 1, 1, 0}));

    platform::Surface s(4, 4);
    s.Fill(0x1234);
    DrawCursorFrame(s, f, 1, 1);  // hot spot (1, 0) lands on (1, 1)
    EXPECT_EQ(s.PixelAt(0, 1), 0xF800);
    EXPECT_EQ(s.PixelAt(1, 1), 0x07E0);
    EXPECT_EQ(s.PixelAt(0, 2), 0x001F);
    EXPECT_EQ(s.PixelAt(1, 2), 0x1234);  // transparent
    DrawCursorFrame(s, f, -5, 100);       // wholly outside: clipped, no fault
}

// The main loop draws the pointer for the present only: the pixels under its box are kept
// and written back, wherever the box lies against the surface's edges.
TEST(CursorFileTest, ThePixelsUnderAPointersBoxAreKeptAndWrittenBackAtEveryEdge) {
    CursorFrame f;  // 5 x 4, hot spot (2, 1), every pixel drawn
    f.Width = 5;
    f.Height = 4;
    f.HotX = 2;
    f.HotY = 1;
    f.Pixels.assign(20, 0xFFFF);
    f.Opaque.assign(20, 1);
    struct Case {
        int32_t x, y;
        platform::Rect box;
    };
    const Case cases[] = {
        {10, 8, {8, 7, 13, 11}},     // inside
        {0, 0, {0, 0, 3, 3}},        // clipped left and top
        {19, 15, {17, 14, 20, 16}},  // clipped right and bottom
        {-3, 5, {}},                 // wholly left of the surface: nothing
        {40, 40, {}},                // wholly outside
        {INT32_MIN, INT32_MAX, {}},  // far away: no wrap-around
    };
    platform::Surface s(20, 16);
    SavedPixels saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) s.SetPixel(x, y, static_cast<uint16_t>(y * 20 + x));
        const platform::Rect box = CursorFrameBox(f, c.x, c.y, s.Bounds());
        EXPECT_EQ(box, c.box);
        saved.Save(s, box);
        DrawCursorFrame(s, f, c.x, c.y);
        if (!box.IsEmpty()) {
            EXPECT_EQ(s.PixelAt(box.Left, box.Top), 0xFFFF);
        }
        saved.Restore(s);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(s.PixelAt(x, y), y * 20 + x) << x << "," << y;
    }
    // A bigger box after a small one grows the kept block; a second Restore writes nothing.
    platform::Surface big(300, 300);
    big.Fill(0x1234);
    saved.Save(big, platform::Rect{10, 20, 290, 290});
    big.FillRect(platform::Rect{0, 0, 300, 300}, 0x4321);
    saved.Restore(big);
    EXPECT_EQ(big.PixelAt(10, 20), 0x1234);
    EXPECT_EQ(big.PixelAt(289, 289), 0x1234);
    EXPECT_EQ(big.PixelAt(9, 20), 0x4321);
    EXPECT_EQ(big.PixelAt(290, 289), 0x4321);
    big.Fill(0x4321);
    saved.Restore(big);
    EXPECT_EQ(big.PixelAt(10, 20), 0x4321);
    // Kept from a big surface, given back to a smaller one: nothing is written.
    saved.Save(big, platform::Rect{250, 250, 260, 260});
    s.Fill(0x0F0F);
    saved.Restore(s);
    EXPECT_EQ(s.PixelAt(19, 15), 0x0F0F);
}

TEST(CursorFileTest, AlphaChannelDecidesOpacityOf32BitImages) {
    auto f = ParseCursorImage(CurFile32(2, 1, 0, 0, {0xFF00FF00, 0x00FF0000}));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->Opaque, (std::vector<uint8_t>{1, 0}));
}

TEST(CursorFileTest, AnimatedCursorFollowsRatesAndSequence) {
    const std::string a = CurFile24(1, 1, 0, 0, {0xFF0000}, {});
    const std::string b = CurFile24(1, 1, 0, 0, {0x0000FF}, {});
    // Steps: frame 1 for 6 jiffies (100 ms), frame 0 for 12 jiffies (200 ms).
    auto pic = ParseCursorFile(AniFile({a, b}, 10, {6, 12}, {1, 0}));
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->FrameAt(0)->Pixels[0], 0x001F);
    EXPECT_EQ(pic->FrameAt(99)->Pixels[0], 0x001F);
    EXPECT_EQ(pic->FrameAt(100)->Pixels[0], 0xF800);
    EXPECT_EQ(pic->FrameAt(300)->Pixels[0], 0x001F);  // loops
}

TEST(CursorFileTest, DamagedFilesGiveNoCursor) {
    const std::string good = TwoByTwo24();
    const std::string a = CurFile24(1, 1, 0, 0, {0xFF0000}, {});
    std::string hugeOffset = good;
    hugeOffset[18] = '\x7F';  // image offset far past the end
    std::string wideImage = good;
    wideImage[22 + 4] = '\x00';
    wideImage[22 + 5] = '\x40';  // 16384 pixels wide
    const std::vector<std::string> bad = {
        "", "RIFF", good.substr(0, 30), hugeOffset, wideImage,
        AniFile({a}, 10, {}, {5}),     // sequence names a missing frame
        AniFile({"junk"}, 10, {}, {}),  // a frame that is no cursor
        std::string("RIFF\xff\xff\xff\xff" "ACONanih\xff\xff\xff\xff", 20),
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(ParseCursorFile(bad[i]).has_value()) << i;
    // Every prefix of a good animated file is refused or parsed, never a fault.
    const std::string ani = AniFile({a, good}, 5, {1, 2}, {0, 1});
    for (size_t n = 0; n <= ani.size(); ++n) (void)ParseCursorFile(ani.substr(0, n));
}

class CursorTest : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    CursorTest() {
        clock_.SetMs(1000000);
        SetElapsedStart();
        cursor_.OnScreenCursor = [this](int32_t n) { shown_.push_back(n); };
        services_.note = [this](const ByteString& t) { notes_.push_back(t); };
    }
    void Advance(uint32_t ms) { clock_.AdvanceMs(ms); }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    FakeCursorServices services_;
    Tqo_Cursor cursor_;
    ScopedGlobal<CursorServices*> cursorServices_{cursor_.Services, &services_};
    std::vector<int32_t> shown_;
    std::vector<ByteString> notes_;
};

TEST_F(CursorTest, SetCursorIgnoresTheSameNumberAndTheLockAndKind2ShowsTheArrow) {
    cursor_.SetCursor(5);
    cursor_.SetCursor(5);
    EXPECT_EQ(shown_, (std::vector<int32_t>{5}));
    cursor_.Locked = true;
    cursor_.SetCursor(7);
    EXPECT_EQ(cursor_.CursorNumber, 5);
    cursor_.CancelAction();  // nothing while locked
    EXPECT_EQ(cursor_.CursorNumber, 5);
    cursor_.Locked = false;
    cursor_.CursorKind = 2;
    cursor_.SetCursor(20);
    EXPECT_EQ(cursor_.CursorNumber, 20);
    EXPECT_EQ(cursor_.ScreenCursor(), 0);
}

TEST_F(CursorTest, CannonOfCursor57FiresAtMostOncePerSecond) {
    int shots = 0;
    services_.fireAmmunition = [&](int32_t, int32_t) { ++shots; };
    auto fire = [&] {
        cursor_.SetCursor(57);
        cursor_.PickClick(10, 10);
    };
    fire();
    Advance(1000);
    fire();  // exactly 1,000 ms later: nothing
    Advance(1);
    fire();
    EXPECT_EQ(shots, 2);
}

TEST_F(CursorTest, RightClickOnGroundAfterAToolUseResumesTheSameTool) {
    cursor_.SetCursor(21);
    cursor_.BeginPick(nullptr);
    cursor_.PickArmed = false;  // the router disarms before the click
    cursor_.PickClick(0, 0);
    EXPECT_EQ(cursor_.LastAction, 20);
    EXPECT_EQ(cursor_.CursorNumber, 0);
    cursor_.ResumeAction();
    EXPECT_EQ(cursor_.CursorNumber, 20);
    EXPECT_TRUE(cursor_.PickArmed);
}

TEST_F(CursorTest, UpdateFollowsTheHoveredElementUnlessPickHoldOr22Or63) {
    cursor_.Update(8, true);
    EXPECT_EQ(cursor_.CursorNumber, 8);
    cursor_.Update(-1, false);
    EXPECT_EQ(cursor_.CursorNumber, 0);
    cursor_.BeginPick(nullptr);
    cursor_.Update(8, true);
    EXPECT_EQ(cursor_.CursorNumber, 0);
    cursor_.PickArmed = false;
    cursor_.Holding = true;
    cursor_.Update(8, true);
    EXPECT_EQ(cursor_.CursorNumber, 0);
    cursor_.Holding = false;
    for (int32_t sticky : {22, 63}) {
        cursor_.SetCursor(sticky);
        cursor_.Update(8, true);
        EXPECT_EQ(cursor_.CursorNumber, sticky);
    }
}

TEST_F(CursorTest, TimedActionEndsAfterItsDurationAndNegativeAtTheNextFrame) {
    uint32_t elapsed = 0;
    cursor_.StartTimedAction(500, [&](uint32_t ms) { elapsed = ms; });
    EXPECT_EQ(cursor_.CursorNumber, 103);
    EXPECT_TRUE(cursor_.ActionMode);
    Advance(500);
    cursor_.Update(-1, false);
    EXPECT_TRUE(cursor_.TimedActionArmed);
    Advance(1);
    cursor_.Update(-1, false);
    EXPECT_EQ(elapsed, 501u);
    EXPECT_FALSE(cursor_.ActionMode);
    EXPECT_EQ(cursor_.CursorNumber, 0);

    bool done = false;
    cursor_.StartTimedAction(-1, [&](uint32_t) { done = true; });
    cursor_.Update(-1, false);
    EXPECT_TRUE(done);
    cursor_.StartTimedAction(0, [&](uint32_t) { FAIL(); });
    EXPECT_FALSE(cursor_.TimedActionArmed);
}

TEST_F(CursorTest, PracticeTicksNoteStagesAndStayQuietPastTheLastOne) {
    cursor_.SetCursor(47);
    for (int i = 1; i <= 12; ++i) {
        Advance(5001);
        cursor_.PracticeTick();
    }
    // Counters 4 and 8 are multiples of 4 in stage 0: nothing; 12 gives the first stage.
    ASSERT_EQ(notes_.size(), 10u);
    EXPECT_EQ(notes_[0], "修练中........");
    EXPECT_EQ(notes_.back(), Tqo_Cursor::PracticeTexts()[0]);
    Advance(5000);  // not more than 5,000 ms: no tick
    cursor_.PracticeTick();
    EXPECT_EQ(notes_.size(), 10u);
    cursor_.Counter = 83;  // the next tick is stage 7, beyond the texts
    Advance(5001);
    cursor_.PracticeTick();
    EXPECT_EQ(notes_.size(), 10u);

    notes_.clear();
    cursor_.SetCursor(65);
    cursor_.Counter = 59;  // counter 60: stage 5, the second group of four
    Advance(5001);
    cursor_.PracticeTick();
    ASSERT_EQ(notes_.size(), 1u);
    EXPECT_EQ(notes_[0], Tqo_Cursor::PracticeTexts()[1]);
}

TEST_F(CursorTest, SafeZoneOnlyOnTheFiveMaps) {
    int32_t map = 9801;
    services_.mapId = [&] { return map; };
    cursor_.SafeZones[9801] = {10, 10, 20, 20};
    cursor_.SafeZones[1305] = {0, 0, 100, 100};
    EXPECT_TRUE(cursor_.InSafeZone(10, 19));
    EXPECT_FALSE(cursor_.InSafeZone(20, 10));
    map = 1305;
    EXPECT_FALSE(cursor_.InSafeZone(5, 5));
}

TEST_F(CursorTest, LoadsItsFilesFromTheGameFolderAndDrawsThem) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "Cursor");
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "Cursor" / "CUR38_01.cur", TwoByTwo24()));
    ASSERT_TRUE(platform::WriteFileReplacing(dir.path() / "Cursor" / "cur18_02.ani", "broken"));
    Tqo_Cursor c(dir.path());
    EXPECT_TRUE(c.HasPicture(10));
    EXPECT_FALSE(c.HasPicture(1));  // a damaged file leaves the arrow
    c.SetCursor(10);
    platform::Surface s(8, 8);
    s.Fill(0);
    c.DrawCursor(s, 3, 3, 0);
    EXPECT_EQ(s.PixelAt(2, 3), 0xF800);
    // The frame drawn is the one the main loop keeps the pixels under.
    ASSERT_NE(c.FrameToDraw(0), nullptr);
    EXPECT_EQ(c.FrameToDraw(0)->Width, 2);
    c.SetCursor(1);
    EXPECT_EQ(c.FrameToDraw(0), &ArrowCursorFrame());
    s.Fill(0);
    c.DrawCursor(s, 0, 0, 0);
    EXPECT_EQ(s.PixelAt(0, 0), 0x0000);
    EXPECT_EQ(s.PixelAt(1, 2), 0xFFFF);  // the arrow's inside
    // No screen cursor at all: nothing is drawn, not even the arrow.
    c.SetScreenCursor(Tqo_Cursor::kNoScreenCursor);
    EXPECT_EQ(c.FrameToDraw(0), nullptr);
    s.Fill(0x1234);
    c.DrawCursor(s, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(s.PixelAt(x, y), 0x1234) << x << "," << y;
}

}  // namespace
}  // namespace qc::test

namespace qc::test {
namespace {

TEST_F(CursorTest, WorkStartsWithEnergyAndAFittingToolAndCancelsOtherwise) {
    bool energy = true, tool = false;
    std::vector<int> states;
    services_.energyCheck = [&] { return energy; };
    services_.toolSuitsTarget = [&] { return tool; };
    services_.setOwnWorkState = [&](uint8_t s) { states.push_back(s); };
    EXPECT_FALSE(cursor_.StartWork(true));
    EXPECT_EQ(notes_.back(), "取消做技能");
    cursor_.WorkKind = 4;  // work that needs no tool check
    EXPECT_TRUE(cursor_.StartWork(true));
    EXPECT_EQ(cursor_.CursorNumber, 22);
    EXPECT_EQ(cursor_.WorkState, 1);
    energy = false;
    EXPECT_FALSE(cursor_.StartWork(false));
    EXPECT_EQ(notes_.back(), "(精力不足)无法工作");
    EXPECT_EQ(states, (std::vector<int>{3, 1, 3}));
    EXPECT_EQ(cursor_.CursorNumber, 0);
}

TEST_F(CursorTest, RefusedUseOfAPracticeEndsItAndFinishesTheWait) {
    int finished = 0;
    services_.finishSceneEffect = [&] { ++finished; };
    cursor_.SetCursor(65);
    cursor_.SetActionMode(true);
    cursor_.Counter = 7;
    cursor_.WorkResult(1);
    EXPECT_EQ(notes_.back(), "黄金PK时间不能使用");
    EXPECT_EQ(cursor_.Counter, 0);
    EXPECT_FALSE(cursor_.ActionMode);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace qc::test
