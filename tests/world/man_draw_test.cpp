// What a character adds above its figure (the state icon, the clash mark), the circling
// flight and its timing, the sort point of a flier and the master greeting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/fake_battle.h"
#include "support/fake_windows.h"
#include "support/note_recorder.h"
#include "support/picture_writer.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "core/main_window_link.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "world/children.h"
#include "world/child_handlers.h"
#include "world/hunters.h"
#include "core/game_set.h"
#include "world/man_move_animation.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// A strip of `frames` frames of w x h, frame f in colour base + f.
std::string Strip(int32_t frames, int32_t w, int32_t h, uint16_t base) {
    std::vector<uint16_t> px(static_cast<size_t>(frames * w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < frames * w; ++x) px[static_cast<size_t>(y * frames * w + x)] = base + x / w;
    return RawPicture12(frames * w, h, px);
}

class ManDrawTest : public WorldTest {
protected:
    ManDrawTest() {
        std::filesystem::create_directories(dir.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg",
                                 {{"anm001", Strip(3, 64, 64, 0x1000)},
                                  {"fgt001", Strip(6, 80, 60, 0x2000)},
                                  {"anm014", Strip(3, 64, 64, 0x3000)},
                                  {"FGT002", Strip(6, 80, 40, 0x4000)},
                                  {"aur002", Strip(2, 10, 6, 0x8010)},
                                  {"vendor03", Strip(1, 30, 20, 0x5003)},
                                  {"vendor04", Strip(1, 30, 20, 0x5004)}}));
        SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        PictureDB() = db.get();
    }
    ~ManDrawTest() override { PictureDB() = nullptr; }

    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    ScopedGlobal<Tqo_CachePicDB*> pictures{PictureDB(), nullptr};
    std::unique_ptr<Tqo_CachePicDB> db;
    platform::Surface screen{800, 600};
};

// The worn items a figure shows (on the map and in the battle talk window): members of
// sects 10 and 19 without their sect's look show no place-1 item; other sects, and those
// with the look, show what they wear.
TEST_F(ManDrawTest, SectsTenAndNineteenShowNoFirstItemWithoutTheirLook) {
    struct Case {
        uint16_t sect;
        uint8_t look;
        bool hidden;
    };
    for (const Case& c : {Case{10, 0, true}, Case{10, 1, false}, Case{19, 1, true}, Case{19, 2, false}, Case{11, 0, false}}) {
        Tqo_Man& m = MakeMan(7000 + c.sect * 10 + c.look, 1, 100, 100);
        players->GetPlayer(players->IndexOrAdd(m.Id))->FactionId = c.sect;
        m.SectLook = c.look;
        m.WornItems[0].ItemId = 11001;
        m.WornItems[1].ItemId = 12001;
        const std::array<uint16_t, 3> shown = m.ShownWornItems();
        EXPECT_EQ(shown[0], c.hidden ? 65534 : 11001) << c.sect << " " << int{c.look};
        EXPECT_EQ(shown[1], 12001);
    }
}

TEST_F(ManDrawTest, StateIconFramesBoxesAndWhoShowsNone) {
    Tqo_Man& m = MakeMan(20, 7, 300, 400);
    m.ActionState = 3;
    m.StateIconTime = now;
    m.DrawStateIcon(0, 0, screen);
    // Tile map: frame 0 scaled into the 32 x 32 box whose top-left is (-16, -120).
    EXPECT_EQ(screen.PixelAt(284, 280), 0x1000);
    EXPECT_EQ(screen.PixelAt(315, 311), 0x1000);
    EXPECT_EQ(screen.PixelAt(316, 311), 0);
    EXPECT_EQ(screen.PixelAt(315, 312), 0);
    // Every 240 ms the next frame, wrapping after the third.
    At(now + 241);
    m.DrawStateIcon(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(300, 300), 0x1001);
    At(now + 241);
    m.DrawStateIcon(0, 0, screen);
    At(now + 241);
    m.DrawStateIcon(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(300, 300), 0x1000);

    // The camera moves the box; on a scene map state 2 fills (-24, -150) to (+36, -105).
    screen.Fill(0);
    m.ActionState = 2;
    m.StateIconFrame = 0;
    m.StateIconTime = now;
    scene.mode = 1;
    m.DrawStateIcon(100, 50, screen);
    EXPECT_EQ(screen.PixelAt(176, 200), 0x2000);
    EXPECT_EQ(screen.PixelAt(235, 244), 0x2000);
    EXPECT_EQ(screen.PixelAt(236, 244), 0);
    EXPECT_EQ(screen.PixelAt(175, 200), 0);

    // No icon: states without one, state 10, and aboard a ship anything but 4 (and 2 on
    // one's own ship).
    struct Case {
        uint8_t state;
        int32_t ship;
        bool shown;
    };
    for (const Case c : {Case{0, 0, false}, Case{10, 0, false}, Case{14, 0, false}, Case{3, 9, false},
                         Case{4, 9, true}, Case{2, 9, false}, Case{2, 20, true}}) {
        screen.Fill(0);
        m.ActionState = c.state;
        m.ShipId = c.ship;
        m.StateIconFrame = 0;
        m.DrawStateIcon(0, 0, screen);
        EXPECT_EQ(screen.PixelAt(300, 260) != 0, c.shown) << int(c.state) << " ship " << c.ship;
    }
}

TEST_F(ManDrawTest, ClashMarkRunsEightSecondsAndHidesInStateTen) {
    Tqo_Man& m = MakeMan(20, 7, 300, 400);
    m.FightMarkOn = 1;
    m.FightMarkStart = now;
    At(now + 250);  // frame 2
    m.DrawFightMark(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(260, 260), 0x4002);
    EXPECT_EQ(screen.PixelAt(339, 299), 0x4002);
    EXPECT_EQ(screen.PixelAt(340, 299), 0);
    At(now + 125 * 6 - 250 + 125);  // 875 ms: frame (875 / 120) mod 6 = 1
    m.DrawFightMark(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(300, 280), 0x4001);
    screen.Fill(0);
    m.ActionState = 10;
    m.DrawFightMark(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(300, 280), 0);
    m.ActionState = 0;
    At(m.FightMarkStart + 8000);
    m.DrawFightMark(0, 0, screen);
    EXPECT_EQ(screen.PixelAt(300, 280), 0);
}

TEST_F(ManDrawTest, AuraGlowTakesTheLargerOfEachColourChannel) {
    Tqo_PlainPic ground;
    uint16_t* px = ground.SetSize(800, 600);
    std::fill(px, px + 800 * 600, uint16_t{0x4208});  // red 8, green 16, blue 8
    Tqo_Man& m = MakeMan(20, 7, 300, 400);
    m.AuraKind = 2;  // glow "aur002": frame 0 red 16, green 0, blue 16; frame 1 blue 17
    m.Frame = 2;
    m.DrawAura(0, 0, ground);
    // The 10 x 6 frame is centred on the foot point.
    EXPECT_EQ(ground.PixelAt(295, 397), 0x8210);
    EXPECT_EQ(ground.PixelAt(304, 402), 0x8210);
    EXPECT_EQ(ground.PixelAt(294, 400), 0x4208);
    EXPECT_EQ(ground.PixelAt(300, 403), 0x4208);
    m.Frame = 3;
    m.DrawAura(0, 0, ground);
    EXPECT_EQ(ground.PixelAt(300, 400), 0x8211);
    // Kinds outside 1 to 4 (and kinds without a glow picture) draw nothing; a glow at the
    // screen's corner is clipped.
    std::fill(px, px + 800 * 600, uint16_t{0x4208});
    for (int32_t kind : {0, 1, 5}) {
        m.AuraKind = kind;
        m.DrawAura(0, 0, ground);
    }
    EXPECT_EQ(ground.PixelAt(300, 400), 0x4208);
    m.AuraKind = 2;
    m.PlaceAt(1, 1, 4);
    m.Frame = 3;
    m.DrawAura(0, 0, ground);
    EXPECT_EQ(ground.PixelAt(0, 0), 0x8211);
    EXPECT_EQ(ground.PixelAt(6, 0), 0x4208);
}

// What the catalogue was asked to draw, call by call.
struct RecordedMoveAnimations final : MoveAnimationLinks {
    struct Call {
        int32_t moveId, owner, x, y;
    };
    void DrawMoveAnimation(int32_t moveId, int32_t owner, int32_t x, int32_t y, Tqo_PlainPic&) override {
        calls.push_back({moveId, owner, x, y});
    }
    std::vector<Call> calls;
};

TEST_F(ManDrawTest, AnItemsMoveAnimationPlaysAtItsOffsetForFortyFiveSeconds) {
    RecordedMoveAnimations kf;
    ScopedLinks<MoveAnimationLinks> links(MoveAnimationSlot(), kf);
    Tqo_PlainPic picture;
    picture.SetSize(800, 600);
    Tqo_Man& m = MakeMan(20, 7, 300, 400);
    m.StartItemMoveAnimation(12345);  // no move of its own: nothing starts
    m.Draw(100, 50, picture);
    EXPECT_TRUE(kf.calls.empty());
    m.StartItemMoveAnimation(40304);  // move 900001, 5 left and 40 up of the foot point
    At(now + 44'999);
    m.Draw(100, 50, picture);
    ASSERT_EQ(kf.calls.size(), 1u);
    EXPECT_EQ(kf.calls[0].moveId, 900001);
    EXPECT_EQ(kf.calls[0].owner, 20);
    EXPECT_EQ(kf.calls[0].x, 300 - 100 - 5);
    EXPECT_EQ(kf.calls[0].y, 400 - 50 - 40);
    // The last frame is drawn when the time has run out; after it nothing is.
    At(m.MoveAnimStart + 45'000);
    m.Draw(100, 50, picture);
    m.Draw(100, 50, picture);
    EXPECT_EQ(kf.calls.size(), 2u);
    EXPECT_EQ(m.MoveAnimShown, 0);
    // While the own character rides a scheduled cart the position is already on the screen.
    Tqo_Role role;
    role.RideId = 301;
    ScopedGlobal<Tqo_Role*> own{OwnRole(), &role};
    m.StartItemMoveAnimation(40305);
    m.Draw(100, 50, picture);
    ASSERT_EQ(kf.calls.size(), 3u);
    EXPECT_EQ(kf.calls[2].moveId, 900004);
    EXPECT_EQ(kf.calls[2].x, 300 - 1);
    EXPECT_EQ(kf.calls[2].y, 400 - 35);
}

class ManPillTest : public WorldTest {
protected:
    ManPillTest() { context.messageLog.Set(&log); }
    // A timer started `secondsAgo` before now that runs for `length` seconds.
    static Tqo_Role::PillTimer Started(int32_t secondsAgo, int32_t length) {
        return {true, static_cast<double>(NowMs64() - int64_t{secondsAgo} * 1000) / 86'400'000.0, length};
    }
    NoteRecorder log;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
};

TEST_F(ManPillTest, TimersEndByTimeOrByLeavingTheCave) {
    constexpr uint16_t kCave = 13000, kLastCave = 13185, kTown = 100;
    struct Case {
        uint16_t map;
        int32_t secondsAgo;
        std::vector<ByteString> notes;
        bool running;
    };
    const Case cases[] = {
        {kTown, 100, {"离开练功山洞，「练功丹」药效结束"}, false},
        {kTown, 7300, {"「练功丹」药效已过"}, false},
        {kLastCave, 7300, {"「练功丹」药效已过"}, false},
        {kCave, 100, {}, true},
        {kLastCave + 1, 100, {"离开练功山洞，「练功丹」药效结束"}, false},
    };
    Tqo_Man& m = MakeOwn(1, kCave, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        log.notes.clear();
        m.MapId = c.map;
        role.PillTimers[1] = Started(c.secondsAgo, 7200);
        m.RunTimedPills();
        EXPECT_EQ(log.notes, c.notes);
        EXPECT_EQ(role.PillTimers[1].Active, c.running);
    }
}

TEST_F(ManPillTest, AutomaticUseRunsInTheCaveAndStopsOutside) {
    Tqo_Man& m = MakeOwn(1, 13100, 100, 100);
    role.TrainingPill28203 = 1;
    role.TrainingPill28204 = 1;
    role.PillTimers[2] = Started(10, 7200);  // the second pill still works: not taken again
    role.PillTimers[0] = Started(1300, 1200);
    m.RunTimedPills();
    EXPECT_EQ(own.trainingPillsUsed, (std::vector<int>{1}));
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"「煞气不减丹」药效已过"}));
    EXPECT_FALSE(role.PillTimers[0].Active);
    log.notes.clear();
    m.MapId = 100;
    m.RunTimedPills();
    EXPECT_EQ(own.trainingPillsUsed.size(), 1u);
    EXPECT_EQ(role.TrainingPill28203, 0);
    EXPECT_EQ(role.TrainingPill28204, 0);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"停止,自动使用「练功丹」", "停止,自动使用「内力练功丹」",
                                                  "离开练功山洞，「内力练功丹」药效结束"}));
}

// A flier between ring points (100, 100) .. (160, 100) at 200 pixels per 2,000 ms.
Tqo_Man& Flier(uint32_t now, Tqo_Man& m) {
    for (int i = 0; i < 8; ++i) m.RingPoints[i] = {static_cast<uint16_t>(100 + 10 * i), static_cast<uint16_t>(300 + i)};
    m.RingPoints[7] = {160, 100};
    m.EffectBits = 2;
    m.Motion = 6;
    m.FromX = m.X = 100;
    m.FromY = m.Y = 100;
    m.TargetX = 160;
    m.TargetY = 100;
    m.RingIndex = 7;
    m.FlightSpeed = 200;
    m.FlightSeconds = 1000;
    m.FlightStart = now;
    m.WalkStart = now;
    return m;
}

TEST_F(ManDrawTest, CirclingWalksTheRingAndClimbs) {
    Tqo_Man& m = Flier(now, MakeMan(20, 7, 0, 0));
    At(now + 300);
    m.RunFrame();
    EXPECT_EQ(m.X, 130);  // 60 x 200 x 300 / (60 x 2,000)
    EXPECT_EQ(m.Y, 100);
    At(now + 300);
    m.FlightHeight = 18;
    m.RunFrame();
    // At ring point 7: on to point 0, two pixels higher, at the second climbing speed.
    EXPECT_EQ(m.X, 160);
    EXPECT_EQ(m.RingIndex, 0);
    EXPECT_EQ(m.FlightHeight, 20);
    EXPECT_EQ(m.FlightSpeed, 205);
    EXPECT_EQ(m.TargetX, 100);
    EXPECT_EQ(m.TargetY, 300 - 20);
    EXPECT_EQ(m.Direction, 4);
    EXPECT_EQ(m.WalkStart, now);
    EXPECT_EQ(m.FromX, 160);

    // A first call on an empty leg takes the next point at once; above the cap the height
    // is the cap and the speed 100 (scene maps climb to 90).
    scene.mode = 1;
    m.FromX = m.TargetX = m.X;
    m.FromY = m.TargetY = m.Y;
    m.RingIndex = 3;
    m.FlightHeight = 95;
    m.FlightSpeed = 255;
    m.RunFrame();
    EXPECT_EQ(m.RingIndex, 4);
    EXPECT_EQ(m.FlightHeight, 90);
    EXPECT_EQ(m.FlightSpeed, 100);
    EXPECT_EQ(m.Direction, 0);
    EXPECT_EQ(m.TargetY, 304 - 90);
}

TEST_F(ManDrawTest, FlightTimingFullSpeedThenDescentThenLanding) {
    Tqo_Man& m = Flier(now, MakeMan(20, 7, 0, 0));
    m.FlightSeconds = 10;
    m.FlightHeight = 40;
    At(m.FlightStart + 6400);
    m.AdvanceFlightTiming();
    EXPECT_EQ(m.FlightSpeed, 200);
    At(m.FlightStart + 6600);
    m.AdvanceFlightTiming();
    EXPECT_EQ(m.FlightSpeed, 255);
    At(m.FlightStart + 10001);
    m.AdvanceFlightTiming();
    EXPECT_EQ(m.FlightDescending, 1);
    EXPECT_EQ(m.FlightSpeed, 100);
    EXPECT_EQ(m.TargetX, 100);
    EXPECT_EQ(m.TargetY, 140);
    EXPECT_EQ(m.FromY, 100);
    // The descent keeps its speed and reports the height left.
    At(now + 200);
    m.RunFrame();
    EXPECT_EQ(m.Y, 110);
    m.AdvanceFlightTiming();
    EXPECT_EQ(m.FlightSpeed, 100);
    EXPECT_EQ(m.FlightHeight, 30);
    // Landing: another character's flight ends here.
    At(now + 800);
    m.RunFrame();
    EXPECT_EQ(m.Y, 140);
    EXPECT_EQ(m.EffectBits & 2, 0);
    EXPECT_EQ(m.Motion, 0);
    EXPECT_EQ(m.FlightSpeed, 0);
    EXPECT_EQ(m.FlightDescending, 0);
}

TEST_F(ManDrawTest, FliersSortByTheirGroundPoint) {
    MakeOwn(1, 7, 400, 400);
    Tqo_Man& low = Flier(now, MakeMan(20, 7, 0, 0));
    low.FlightHeight = 4;
    Tqo_Man& high = Flier(now, MakeMan(21, 7, 0, 0));
    high.X = 200;
    high.FlightHeight = 30;
    camera->ClearDrawList();
    men->AddVisibleToDrawList(0, 0);
    std::map<int32_t, int32_t> sortY;
    for (int32_t i = 0; i < camera->DrawCount; ++i) sortY[camera->DrawEntries[i].Id] = camera->DrawEntries[i].Y;
    EXPECT_EQ(sortY[20], 100 - 30);
    EXPECT_EQ(sortY[21], 100 + 30);
    EXPECT_EQ(sortY[1], 400);
}

struct GreetingWindows final : FakeWindows {
    int greeted = 0;
    bool MasterGreeted() override { return greeted > 0; }
    void GreetMaster() override { ++greeted; }
};

TEST_F(ManDrawTest, TheMasterIsGreetedOnceWhenNear) {
    GreetingWindows windows;
    context.windows.Set(&windows);
    own.master = 30;
    MakeOwn(1, 7, 400, 400);
    Tqo_Man& master = MakeMan(30, 7, 400 + 131, 400);
    MakeMan(31, 7, 410, 400);  // near, but not the master
    men->AddVisibleToDrawList(0, 0);
    EXPECT_EQ(windows.greeted, 0);
    master.X = 400 + 130;
    master.Y = 400 - 115;
    men->AddVisibleToDrawList(0, 0);
    EXPECT_EQ(windows.greeted, 1);
    men->AddVisibleToDrawList(0, 0);
    EXPECT_EQ(windows.greeted, 1);
    context.windows.Set(nullptr);
}


TEST_F(ManDrawTest, TheNightItemShowsMarkTenInTheFirstThreeDoubleHours) {
    Tqo_Man& m = MakeMan(20, 7, 0, 0);
    m.WornItems[1].ItemId = 27068;  // place 2
    const struct {
        int32_t doubleHour;
        uint8_t statusFlags, markB, mark;
    } cases[] = {{0, 0, 0, 10}, {2, 0x03, 1, 10}, {3, 0, 0, 0}, {3, 0, 1, 22}, {11, 0x01, 0, 2}};
    for (const auto& c : cases) {
        scene.calendar.doubleHour = c.doubleHour;
        m.StatusFlags = c.statusFlags;
        m.MarkB = c.markB;
        m.MarkIcon = 0;
        EXPECT_EQ(m.CurrentStatusMark(true), c.mark) << c.doubleHour;
    }
    m.WornItems[1].ItemId = 0;
    m.WornItems[0].ItemId = 27068;  // another place: no night mark
    scene.calendar.doubleHour = 0;
    m.StatusFlags = 0;
    m.MarkB = 0;
    EXPECT_EQ(m.CurrentStatusMark(true), 0);
}

class ManLandingTest : public ManDrawTest {
protected:
    SentCapture sent_;
};

TEST_F(ManLandingTest, TheOwnAvatarsLandingAsksTheServerToEndTheFlight) {
    // Both descend from 40 pixels up; the descent keeps flight speed 100.
    const uint32_t start = now;
    Tqo_Man& m = Flier(start, MakeOwn(20, 7, 0, 0));
    Tqo_Man& other = Flier(start, MakeMan(21, 7, 0, 0));
    for (Tqo_Man* f : {&m, &other}) {
        f->FlightSeconds = 10;
        f->FlightHeight = 40;
    }
    At(start + 10001);
    m.AdvanceFlightTiming();
    other.AdvanceFlightTiming();
    ASSERT_EQ(m.FlightSpeed, 100);
    At(start + 10001 + 800);
    m.RunFrame();
    other.RunFrame();
    EXPECT_EQ(m.EffectBits & 2, 0);
    EXPECT_EQ(other.EffectBits & 2, 0);
    // Only the own avatar's landing is reported; the server then ends its flight state.
    ASSERT_EQ(sent_.comm.NormalQueue.size(), 1u);
    EXPECT_EQ(sent_.comm.NormalQueue.front(), ByteString("\xa3\x0b", 2));
}

TEST_F(ManLandingTest, TheOwnAuraStartsOverWhileTheKeeperIsHeldElseItsEndIsReported) {
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> ownRole{OwnRole(), &role};
    Tqo_Man& m = MakeOwn(20, 7, 0, 0);
    Tqo_Man& other = MakeMan(21, 7, 0, 0);
    for (Tqo_Man* x : {&m, &other}) x->StartItemAura(37006);  // kind 1 for 300,000 ms
    role.Bag(3).Places[0].ItemId = 40333;
    role.Bag(3).Length = 1;
    At(now + 300'001);
    m.RunFrame();
    other.RunFrame();
    EXPECT_EQ(m.AuraKind, 1);
    EXPECT_EQ(m.AuraStart, now);
    EXPECT_TRUE(sent_.comm.NormalQueue.empty());
    role.Bag(3).Length = 0;
    At(now + 300'001);
    m.RunFrame();
    other.RunFrame();
    EXPECT_EQ(m.AuraKind, 0);
    EXPECT_EQ(other.AuraKind, 1) << "another character's aura lasts until it is cleared";
    ASSERT_EQ(sent_.comm.NormalQueue.size(), 1u);
    EXPECT_EQ(sent_.comm.NormalQueue.front().substr(0, 2), ByteString("\x70\x01", 2));
    EXPECT_EQ(sent_.comm.NormalQueue.front().size(), 6u) << "the sequence value follows";
}

// The battle's side of the game master's watch.
// The tiny font under the test's data folder, loaded, with a text renderer over it.
struct TinyFontFiles {
    explicit TinyFontFiles(const std::filesystem::path& root) {
        WriteTinyFont(root);
        LoadFontFiles();
    }
    ~TinyFontFiles() { FreeFontFiles(); }
};
struct TinyFontRenderer : TinyFontFiles {
    explicit TinyFontRenderer(const std::filesystem::path& root) : TinyFontFiles(root) {}
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer{ChineseRenderer(), std::make_unique<Tqo_Chinese>(0)};
};

struct GmWatch final : FakeBattle {
    int32_t GmWatchedId() override { return watched; }
    void SetGmWatchedId(int32_t id) override { watched = id; }
    int32_t GmShownValue() override { return shown; }
    int32_t watched = 0;
    int32_t shown = 0;
};

TEST_F(ManLandingTest, AGameMasterWatchesTheHoveredBattlingCharacterAndAsksForItsValueOnce) {
    TinyFontRenderer fonts{dir.path()};
    GmWatch battle;
    context.battle.Set(&battle);
    ScopedGlobal<bool> gm{MainWindowLink().GmToggle, true};
    MakeOwn(90, 7, 0, 0);  // a game master's id
    Tqo_Man& fighter = MakeMan(30, 7, 300, 400);
    fighter.ActionState = 2;
    fighter.DrawTitles(0, 0, screen);
    fighter.DrawTitles(0, 0, screen);
    EXPECT_EQ(battle.watched, 30);
    ASSERT_EQ(sent_.comm.NormalQueue.size(), 1u) << "asked once while it stays watched";
    EXPECT_EQ(sent_.comm.NormalQueue.front()[0], char(150));
    EXPECT_EQ(sent_.comm.NormalQueue.front()[1], char(2));
    // Out of the battle it is forgotten; a player who is no game master asks nothing.
    fighter.ActionState = 0;
    fighter.DrawTitles(0, 0, screen);
    EXPECT_EQ(battle.watched, 0);
    men->OwnAvatarId = 1000;
    fighter.ActionState = 2;
    fighter.DrawTitles(0, 0, screen);
    EXPECT_EQ(battle.watched, 0);
    EXPECT_EQ(sent_.comm.NormalQueue.size(), 1u);
    context.battle.Set(nullptr);
}

// The server's value for the watched fighter reads as its battlefield, one line above.
TEST_F(ManLandingTest, AGameMasterSeesTheWatchedFightersBattlefield) {
    TinyFontRenderer fonts{dir.path()};
    LoadCodedFont();
    GmWatch battle;
    battle.shown = 3;
    context.battle.Set(&battle);
    ScopedGlobal<bool> gm{MainWindowLink().GmToggle, true};
    MakeOwn(90, 7, 0, 0);
    Tqo_Man& fighter = MakeMan(30, 7, 300, 400);
    fighter.ActionState = 2;
    screen.Fill(0);
    fighter.DrawTitles(0, 0, screen);
    // The titles start 118 above the feet, 40 left of them (centred in 200), with this line
    // one line (18) above the first.
    bool found = false;
    for (int x = 260; x < 460 && !found; ++x) found = TextShownAt(screen, x, 400 - 118 - 18, "第 3 战场", 0xFFE0);
    EXPECT_TRUE(found);
    context.battle.Set(nullptr);
}

// A betting actor (the server's hunter state 2) shows the betting mark above its head in the
// camera's overlay pass, a new frame every 240 ms; the box is the tile map's or the scene
// map's; a resting actor shows none.
TEST_F(ManDrawTest, ABettingActorShowsTheBettingMarkOverItsHead) {
    RegisterHunterHandlers(context.Messages());
    HunterManager().Clear();
    auto actor = std::make_unique<Tqo_Hunter>();
    actor->Number = 3;
    actor->X = actor->HomeX = 300;
    actor->Y = actor->HomeY = 400;
    HunterManager().AddHunter(std::move(actor));
    Tqo_Hunter& h = *HunterManager().GetHunter(HunterManager().IndexOfNumber(3));
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    auto drawFrame = [&] {
        screen.Fill(0);
        camera->DrawMapObjects(frame);
        camera->DrawOverlays(screen);
    };
    drawFrame();
    EXPECT_EQ(screen.PixelAt(300, 300), 0);  // resting: no mark
    context.Messages().Dispatch(context, 161, U16(3) + B(2) + I32(0));
    ASSERT_EQ(h.State, Tqo_Hunter::kBetting);
    At(now + 241);
    drawFrame();
    // Tile map: one 80 x 60 frame scaled into (x - 16, y - 120)-(x + 24, y - 90).
    const uint16_t first = screen.PixelAt(300, 300);
    EXPECT_TRUE(first == 0x2000 || first == 0x2001) << first;
    EXPECT_EQ(screen.PixelAt(284, 280), first);
    EXPECT_EQ(screen.PixelAt(323, 309), first);
    EXPECT_EQ(screen.PixelAt(324, 309), 0);
    EXPECT_EQ(screen.PixelAt(323, 310), 0);
    At(now + 241);
    drawFrame();
    EXPECT_EQ(screen.PixelAt(300, 300), first + 1);
    // Scene map: (x - 24, y - 150)-(x + 36, y - 105).
    scene.mode = 1;
    drawFrame();
    EXPECT_NE(screen.PixelAt(276, 250), 0);
    EXPECT_NE(screen.PixelAt(335, 294), 0);
    EXPECT_EQ(screen.PixelAt(336, 294), 0);
    EXPECT_EQ(screen.PixelAt(300, 300), 0);
    HunterManager().Clear();
}

// With the names option (64) on, the camera's overlay pass writes the name of every child on
// the map above it; with the option off only the hovered one shows its name.
TEST_F(ManDrawTest, TheNamesOptionShowsTheNameOfEveryChildOnTheMap) {
    TinyFontRenderer fonts{dir.path()};
    Tqo_GameSet settings;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    struct ChildWorld {
        ChildWorld() { CreateChildWorld(); }
        ~ChildWorld() { FreeChildWorld(); }
    } children;
    RegisterChildHandlers(context.Messages());
    MakeOwn(1, 7, 100, 100);
    MakeMan(61, 7, 300, 400);
    // Her child "AAA" (the tiny font's inked letter) with her (state 0) at (320, 400).
    ByteString entry = I32(61 + 30000000) + B({1, 2}) + U16(0) + U16(0) + U16(0) + B(3) + "AAA" + ByteString(13, '\0') +
                       B(0) + U16(0) + B(0) + U16(320) + U16(400) + U16(0);
    context.Messages().Dispatch(context, 191, B(82) + U16(0) + entry);
    TMav_ChildMan* kim = ChildManager()->Find(61 + 30000000);
    ASSERT_NE(kim, nullptr);
    kim->MapId = static_cast<uint16_t>(scene.mapId);
    kim->PlaceAt(320, 400, 4);
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    // The name line starts at (x - 40, y - 90).
    auto nameDrawn = [&] {
        screen.Fill(0);
        camera->DrawMapObjects(frame);
        camera->DrawOverlays(screen);
        for (int32_t y = 310; y < 325; ++y)
            for (int32_t x = 280; x < 310; ++x)
                if (screen.PixelAt(x, y) != 0) return true;
        return false;
    };
    EXPECT_FALSE(nameDrawn());
    settings.Options[64] = 1;
    EXPECT_TRUE(nameDrawn());
}

// With the names option (64) on, the overlay pass writes the title lines of every character
// in the frame's list, except one that sits in a scheduled cart, one aboard a ship and one
// in action state 14 (outside the ride view).
TEST_F(ManDrawTest, TheNamesOptionLeavesOutCartRidersShipCrewAndActionState14) {
    TinyFontRenderer fonts{dir.path()};
    Tqo_GameSet settings;
    settings.Options[64] = 1;
    ScopedGlobal<Tqo_GameSet*> settingsScope{GameSet(), &settings};
    MakeOwn(1, 7, 100, 100);
    struct Case {
        int32_t id, x;
        bool shown;
    } cases[] = {{62, 200, true}, {63, 320, false}, {64, 440, false}, {65, 560, false}};
    for (const Case& c : cases) {
        players->GetPlayer(players->IndexOrAdd(c.id))->SetName("AAA");
        MakeMan(c.id, 7, c.x, 400);
    }
    men->Find(63)->CartRideId = 101;
    men->Find(64)->Aboard = 1;
    men->Find(64)->ShipId = 64;  // its own ship: in the list, drawn by the map
    men->Find(65)->ActionState = 14;
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    camera->DrawMapObjects(frame);
    screen.Fill(0);
    camera->DrawOverlays(screen);
    // The name line: one line below the (empty) nickname, from (x - 40, y - 100).
    for (const Case& c : cases) {
        bool ink = false;
        for (int32_t y = 300; y < 315 && !ink; ++y)
            for (int32_t x = c.x - 40; x < c.x && !ink; ++x) ink = screen.PixelAt(x, y) != 0;
        EXPECT_EQ(ink, c.shown) << c.id;
    }
}

// A character that keeps a stall shows its hawking bubble in the camera's overlay pass: the
// bubble picture beside the point where the stall was set up, and its filled lines in turn,
// one more every 3 s; without the stall mark or without lines it shows none.
TEST_F(ManDrawTest, AStallKeepersHawkingBubbleShowsItsFilledLinesInTurn) {
    TinyFontRenderer fonts{dir.path()};
    MakeOwn(1, 7, 100, 100);
    Tqo_Man& seller = MakeMan(62, 7, 300, 400);
    seller.StatusFlags |= 0x08;
    seller.HawkX = 300;
    seller.HawkY = 400;
    seller.HawkColour = 0xFFFF;
    seller.HawkCount = 4;
    seller.HawkTexts[0] = "AAA";
    seller.HawkTexts[3] = "AAA";
    seller.HawkTick = now;
    Tqo_PlainPic frame;
    frame.SetSize(800, 600);
    // The bubble of a point left of x 400: "vendor04" at (x + 15, y - 140), the line at
    // (x + 37, y - 125).
    auto draw = [&] {
        screen.Fill(0);
        camera->DrawMapObjects(frame);
        camera->DrawOverlays(screen);
    };
    auto lineInked = [&] {
        for (int32_t y = 275; y < 290; ++y)
            for (int32_t x = 337; x < 361; ++x)
                if (screen.PixelAt(x, y) != 0 && screen.PixelAt(x, y) != 0x5004) return true;
        return false;
    };
    draw();
    EXPECT_EQ(screen.PixelAt(316, 261), 0x5004);
    EXPECT_TRUE(lineInked());
    EXPECT_EQ(seller.HawkIndex, 0);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        At(now + 3001);
        draw();
        shown.push_back(seller.HawkIndex);
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 0, 3, 0}));
    // Not 3 s yet: the line stays.
    At(now + 3000);
    draw();
    EXPECT_EQ(seller.HawkIndex, 0);

    // A point right of x 400 takes "vendor03" at (x - 135, y - 140); a scene map lifts the
    // bubble to y - 155.
    seller.HawkX = 500;
    scene.mode = 1;
    draw();
    EXPECT_EQ(screen.PixelAt(366, 246), 0x5003);
    EXPECT_EQ(screen.PixelAt(366, 266), 0);
    scene.mode = 0;
    draw();
    EXPECT_EQ(screen.PixelAt(366, 266), 0x5003);

    for (int c = 0; c < 2; ++c) {
        if (c == 0) seller.HawkCount = 0;
        else seller.HawkCount = 4, seller.StatusFlags = 0;
        draw();
        EXPECT_EQ(screen.PixelAt(366, 266), 0) << c;
    }
}

}  // namespace
}  // namespace qc::test
