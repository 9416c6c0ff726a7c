// The map camera's fireworks: one spark's start, flight, landings and frames, one burst's
// life, the shows and their bursts, and the wedding decoration's single text firework.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "base/random.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

struct SparkSheetRow {
    uint8_t kind;
    const char* name;
    int32_t w, h;
};
constexpr SparkSheetRow kSparkSheets[] = {
    {1, "fre012", 36, 35}, {2, "fre013", 20, 22}, {3, "fre015", 20, 20}, {4, "fre014", 20, 30}, {5, "fre011", 42, 41},
};
// Frame f of kind k is filled with this colour; each frame's top-left pixel is the key 0.
uint16_t SparkColour(uint8_t kind, int32_t frame) { return static_cast<uint16_t>(kind << 8 | (frame + 1)); }

std::string SparkTestSheet(const SparkSheetRow& r) {
    std::vector<uint16_t> px(static_cast<size_t>(r.w * 16 * r.h));
    for (int32_t y = 0; y < r.h; ++y)
        for (int32_t x = 0; x < r.w * 16; ++x)
            px[static_cast<size_t>(y * r.w * 16 + x)] = (x % r.w == 0 && y == 0) ? 0 : SparkColour(r.kind, x / r.w);
    return RawPicture12(r.w * 16, r.h, px);
}

class FireworksTest : public WorldTest {
protected:
    FireworksTest() {
        camera->CameraLeft = 1000;
        camera->CameraTop = 2000;
        camera->LastShowTick = now;
        std::vector<ArchiveEntry> sheets;
        for (const SparkSheetRow& r : kSparkSheets) sheets.emplace_back(r.name, SparkTestSheet(r));
        std::filesystem::create_directories(dir.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg", sheets));
        SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        PictureDB() = db.get();
    }
    // A spark as the burst completes it: its style's speed addition, a chosen lift.
    TMav_Fire Launched(uint8_t kind, uint8_t style, int16_t liftAdded) {
        TMav_Fire fire(kind, style, 500, 700);
        fire.Speed += fire.SpeedAdd;
        fire.Lift = static_cast<int16_t>(fire.Lift + liftAdded);
        return fire;
    }
    // One step 31 ms after the last.
    void StepOnce(TMav_Fire& fire, int32_t stepNumber = 1) {
        At(now + 31);
        fire.Step(stepNumber);
    }
    // One frame as the client runs it: the tick moves 20 ms, the camera step updates the
    // bursts, then the overlay pass runs the show step and draws.
    void Frame() {
        At(now + 20);
        camera->UpdateFireworks();
        camera->RunFireworkShow(frame);
    }
    int32_t LitPixels() {
        frame.Fill(0);
        camera->DrawFireworks(frame);
        int32_t lit = 0;
        for (int32_t y = 0; y < frame.Height(); ++y)
            for (int32_t x = 0; x < frame.Width(); ++x) lit += frame.PixelAt(x, y) != 0;
        return lit;
    }
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    ScopedGlobal<Tqo_CachePicDB*> pictures{PictureDB(), nullptr};
    std::unique_ptr<Tqo_CachePicDB> db;
    ScopedRandom random{54};
    platform::Surface frame{800, 600};
};

TEST_F(FireworksTest, SparkStartsNearItsPointWithItsStylesValues) {
    struct Row {
        uint8_t style, speedRange, mode, gravity;
        int32_t bounceDrop;
        int16_t speedAdd, lift;
        int32_t liftRange;
    };
    const Row rows[] = {{1, 5, 0, 0, 400, 1, 1, 10},
                        {2, 20, 1, 1, 300, 1, 1, 20},
                        {3, 20, 0, 1, 200, 1, 1, 5},
                        {4, 1, 0, 1, 200, 15, 1, 1},
                        {5, 1, 0, 0, 400, 5, 5, 1}};
    for (const Row& r : rows) {
        const SparkSheetRow& sheet = kSparkSheets[r.style - 1];
        for (int i = 0; i < 40; ++i) {
            const TMav_Fire f(sheet.kind, r.style, 500, 700);
            SCOPED_TRACE(testing::Message() << "style " << int(r.style) << " spark " << i);
            EXPECT_EQ(f.Picture, db->IndexOfPicture(sheet.name));
            EXPECT_GE(f.X0, 500);
            EXPECT_LE(f.X0, 501);
            EXPECT_GE(f.Y0, 700);
            EXPECT_LE(f.Y0, 709);
            EXPECT_GE(f.Z0, 0);
            EXPECT_LE(f.Z0, 9);
            EXPECT_LT(f.Angle, 360);
            EXPECT_GE(f.Speed, 0);
            EXPECT_LT(f.Speed, r.speedRange);
            EXPECT_EQ(f.T + f.X + f.Y + f.Z + f.Frame, 0);
            EXPECT_EQ(f.FirstFlight, 1);
            EXPECT_EQ(f.Mode, r.mode);
            EXPECT_EQ(f.Gravity, r.gravity);
            EXPECT_EQ(f.BounceDrop, r.bounceDrop);
            EXPECT_EQ(f.DepthDivisor, 2);
            EXPECT_EQ(f.SpeedAdd, r.speedAdd);
            EXPECT_EQ(f.Lift, r.lift);
            EXPECT_EQ(TMav_Fire::LiftRange(r.style), r.liftRange);
        }
    }
    for (uint8_t bad : {0, 6}) {
        EXPECT_THROW(TMav_Fire(1, bad, 0, 0), RangeError) << int(bad);
        EXPECT_THROW(TMav_Fire(bad, 1, 0, 0), RangeError) << int(bad);
    }
}

TEST_F(FireworksTest, GravityStyleRisesFallsPastItsStartThenFliesAtHalfSpeed) {
    // Style 4: speed 0 + 15, lift 1 + 0. Whatever the direction, the first flight climbs
    // above its start, comes down past it and lands within the burst's life.
    for (uint32_t seed : {1u, 7u, 54u, 999u}) {
        ScopedRandom draws{seed};
        TMav_Fire f = Launched(4, 4, 0);
        ASSERT_EQ(f.Speed, 15);
        const int32_t startY = f.Y0;
        int32_t highest = startY, steps = 0;
        while (f.FirstFlight == 1 && steps < 99) {
            StepOnce(f, ++steps);
            highest = std::min(highest, f.Y);
        }
        SCOPED_TRACE(seed);
        EXPECT_LT(highest, startY - 20) << "it climbs first";
        ASSERT_EQ(f.FirstFlight, 0) << "it lands";
        EXPECT_EQ(f.Speed, 7);
        EXPECT_EQ(f.Lift, 0);
        EXPECT_EQ(f.T, 0);
        EXPECT_EQ(f.Y, f.Y0);
        EXPECT_EQ(f.X0, f.X);
    }
}

TEST_F(FireworksTest, LiftWithoutGravityNeverLands) {
    // Style 1: speed 1-5, lift 1-10, no gravity: the climb (at least T + T / speed) outruns
    // the depth shift (at most T / 2).
    const std::pair<int32_t, int16_t> cases[] = {{1, 0}, {5, 0}, {1, 9}, {5, 9}};
    for (const auto& [speed, liftAdded] : cases) {
        TMav_Fire f = Launched(1, 1, liftAdded);
        f.Speed = speed;
        const int32_t startY = f.Y0;
        for (int32_t step = 1; step <= 99; ++step) StepOnce(f, step);
        EXPECT_EQ(f.FirstFlight, 1) << speed << " " << liftAdded;
        EXPECT_LT(f.Y, startY - 99 * speed / 2) << speed << " " << liftAdded;
    }
}

TEST_F(FireworksTest, BouncingStyleDropsFurtherOnItsFirstFlightOnly) {
    // Style 2 straight along the angle 0 (no depth shift): speed 10, lift 1. The mode-1
    // fall is T * T / 200 truncated, so the spark is 277 px down after 37 steps and lands
    // on the bounce limit, 300 px below its start, in step 38; its angle holds until then.
    TMav_Fire f = Launched(2, 2, 0);
    f.Angle = 0;
    f.Speed = 10;
    const int32_t startY = f.Y0, startX = f.X0;
    for (int32_t step = 1; step <= 37; ++step) StepOnce(f, step);
    EXPECT_EQ(f.FirstFlight, 1);
    EXPECT_EQ(f.Angle, 0);
    EXPECT_EQ(f.X, startX + 370);
    StepOnce(f, 38);
    ASSERT_EQ(f.FirstFlight, 0);
    EXPECT_EQ(f.Y, startY + 300);
    EXPECT_EQ(f.Y0, startY + 300);
    EXPECT_EQ(f.X0, startX + 380);
    EXPECT_EQ(f.Speed, 5);
    EXPECT_EQ(f.Lift, 0);
    // Later flights land on their own start: speed 5, lift 0, T 55 in step 11 is 5 px down.
    f.Angle = 0;
    for (int32_t step = 1; step <= 10; ++step) StepOnce(f, step);
    EXPECT_EQ(f.Speed, 5) << "level again after ten steps, not yet landed";
    StepOnce(f, 11);
    EXPECT_EQ(f.Speed, 2);
    EXPECT_EQ(f.Y, startY + 300);
}

TEST_F(FireworksTest, StepsMoveOnlyWhenMoreThan30MsHavePassed) {
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1}, {20, 1}, {30, 1}, {31, 2}, {60, 2}};
    for (const auto& [gap, moves] : cases) {
        TMav_Fire f = Launched(3, 3, 0);
        f.Speed = 4;
        StepOnce(f);
        At(now + gap);
        f.Step(2);
        EXPECT_EQ(f.T, 4 * moves) << gap;
        EXPECT_EQ(f.LastStep, moves == 2 ? now : now - gap) << gap;
    }
    // Without speed a landed spark stays where it is and keeps twinkling.
    TMav_Fire still = Launched(3, 3, 0);
    still.Speed = 0;
    still.X = 1234;
    still.Y = 567;
    StepOnce(still);
    EXPECT_EQ(still.T, 0);
    EXPECT_EQ(still.X, 1234);
    EXPECT_EQ(still.Y, 567);
    EXPECT_EQ(still.SourceRect.Bottom, 20);
}

TEST_F(FireworksTest, TheLastFrameComesTowardsTheBurstsEnd) {
    struct Row {
        int32_t stepNumber;
        bool some15, all15;
    };
    const Row rows[] = {{1, false, false}, {74, false, false}, {82, true, false}, {91, true, true}, {99, true, true}};
    for (const Row& r : rows) {
        bool any = false, all = true;
        for (int i = 0; i < 300; ++i) {
            TMav_Fire f = Launched(static_cast<uint8_t>(i % 5 + 1), 3, 0);
            StepOnce(f, r.stepNumber);
            any |= f.Frame == 15;
            all &= f.Frame == 15;
            EXPECT_LE(f.Frame, 15);
            const SparkSheetRow& sheet = kSparkSheets[i % 5];
            EXPECT_EQ(f.SourceRect.Left, f.Frame * sheet.w);
            EXPECT_EQ(f.SourceRect.Right, (f.Frame + 1) * sheet.w);
            EXPECT_EQ(f.SourceRect.Top, 0);
            EXPECT_EQ(f.SourceRect.Bottom, sheet.h);
        }
        EXPECT_EQ(any, r.some15) << r.stepNumber;
        EXPECT_EQ(all, r.all15) << r.stepNumber;
    }
}

TEST_F(FireworksTest, SparkDrawsItsFrameColourKeyedAtItsMapPoint) {
    TMav_Fire f = Launched(2, 5, 0);
    frame.Fill(0x5555);
    f.Draw(frame, 0, 0);
    f.Draw(frame, 500, 700);
    for (int32_t y = 0; y < frame.Height(); y += 7)
        for (int32_t x = 0; x < frame.Width(); x += 7) ASSERT_EQ(frame.PixelAt(x, y), 0x5555) << "nothing before a step";
    StepOnce(f, 1);
    const int32_t sx = f.X - 400, sy = f.Y - 600;
    f.Draw(frame, 400, 600);
    EXPECT_EQ(frame.PixelAt(sx, sy), 0x5555) << "the key shows the ground";
    EXPECT_EQ(frame.PixelAt(sx + 1, sy), SparkColour(2, f.Frame));
    EXPECT_EQ(frame.PixelAt(sx + 19, sy + 21), SparkColour(2, f.Frame));
    EXPECT_EQ(frame.PixelAt(sx + 20, sy + 21), 0x5555) << "one cell of 20 x 22";
    EXPECT_EQ(frame.PixelAt(sx + 19, sy + 22), 0x5555);
}

TEST_F(FireworksTest, BurstCompletesEachSparksSpeedAndLift) {
    for (uint8_t style = 1; style <= 5; ++style) {
        for (auto& b : camera->Bursts) b.Kind = 0;
        camera->LaunchFireworks(400, 300, 1, style);
        const auto& burst = camera->Bursts[0];
        const int32_t r = TMav_Fire::LiftRange(style), down = style == 2 ? 10 : 0;
        EXPECT_EQ(burst.Spread, r);
        ASSERT_EQ(burst.Particles.size(), 30u);
        for (const TMav_Fire& f : burst.Particles) {
            SCOPED_TRACE(int(style));
            EXPECT_GE(f.Speed, f.SpeedAdd);
            EXPECT_LT(f.Speed, f.SpeedAdd + f.SpeedRange);
            const int16_t base = style == 5 ? 5 : 1;
            EXPECT_GE(f.Lift, base - down);
            EXPECT_LT(f.Lift, base + r - down);
            EXPECT_GE(f.X0, 1400);
            EXPECT_LE(f.X0, 1401);
        }
    }
}

TEST_F(FireworksTest, SingleBurstLivesNinetyNineFramesThenTheCameraGoesQuiet) {
    camera->ShowCounter = 1000;
    camera->FireworksActive = 1;
    camera->LaunchFireworks(400, 300, 2, 2);
    const auto& burst = camera->Bursts[0];
    ASSERT_EQ(burst.Kind, 2);
    EXPECT_EQ(burst.ParticleCount, 30);
    EXPECT_EQ(burst.Spread, 20);
    // The burst stands at a map point: the screen point plus the camera.
    EXPECT_EQ(burst.Particles[0].X0 / 10, 140);
    EXPECT_EQ(burst.Particles[0].Y0 / 10, 230);
    // Drawn in its launch frame and the 98 after it.
    for (int i = 0; i < 98; ++i) Frame();
    EXPECT_EQ(camera->BurstAges[0], 99);
    EXPECT_GT(LitPixels(), 0) << "drawn in its 99th frame";
    Frame();
    EXPECT_EQ(camera->BurstAges[0], 100);
    EXPECT_EQ(LitPixels(), 0) << "over";
    Frame();  // the place frees
    EXPECT_FALSE(camera->AnyBurstRunning());
    EXPECT_EQ(camera->FireworksActive, 1);
    Frame();  // all places idle: the fireworks go off
    EXPECT_EQ(camera->FireworksActive, 0);
}

// A hundred bursts of every kind and style over the whole view and past its edges, from
// sheets keyed in a third of their pixels, drawn over a coloured frame for 160 rounds: the
// frames hash to what the sparks' flights and the keyed copy have always given.
TEST_F(FireworksTest, HundredBurstsDrawTheSamePixelsAsBefore) {
    TempDir keyedDir;
    std::vector<ArchiveEntry> sheets;
    for (const SparkSheetRow& r : kSparkSheets) {
        std::vector<uint16_t> px(static_cast<size_t>(r.w * 16 * r.h));
        for (int32_t y = 0; y < r.h; ++y)
            for (int32_t x = 0; x < r.w * 16; ++x)
                px[static_cast<size_t>(y * r.w * 16 + x)] =
                    (x + 2 * y) % 3 == 0 ? 0 : static_cast<uint16_t>(SparkColour(r.kind, x / r.w) + x * 32 + y * 2048);
        sheets.emplace_back(r.name, RawPicture12(r.w * 16, r.h, px));
    }
    std::filesystem::create_directories(keyedDir.path() / "pic");
    ASSERT_TRUE(WriteArchive(keyedDir.path() / "pic" / "menu.mrg", sheets));
    SetDataRoots(keyedDir.path(), keyedDir.path());
    Tqo_CachePicDB keyed("pic\\menu.mrg");
    keyed.ApplyVideoMemoryClass(2);
    PictureDB() = &keyed;
    camera->ShowCounter = 1000;
    camera->FireworksActive = 1;
    uint64_t hash = 1469598103934665603ull;
    for (int round = 0; round < 160; ++round) {
        for (int32_t i = 0; i < Tqo_MapCtrl::kBurstPlaces; ++i)
            if (camera->Bursts[static_cast<size_t>(i)].Kind == 0)
                camera->LaunchFireworks(-40 + (i * 37 + round * 11) % 880, -30 + (i * 53) % 660,
                                        static_cast<uint8_t>(1 + (i + round) % 5), static_cast<uint8_t>(1 + i % 5));
        At(now + 31);
        camera->UpdateFireworks();
        frame.Fill(0x0841);
        camera->DrawFireworks(frame);
        for (int32_t y = 0; y < frame.Height(); ++y)
            for (int32_t x = 0; x < frame.Width(); ++x) hash = (hash ^ frame.PixelAt(x, y)) * 1099511628211ull;
    }
    PictureDB() = nullptr;
    EXPECT_EQ(hash, 7194845071519016332ull);
}

TEST_F(FireworksTest, BurstsStandStillUntilTheShowCounterRuns) {
    camera->FireworksActive = 1;
    camera->ShowCounter = 0;
    camera->LaunchFireworks(100, 100, 1, 1);
    camera->UpdateFireworks();
    EXPECT_EQ(camera->BurstAges[0], 1);
}

TEST_F(FireworksTest, ShortShowLaunchesForFiveCounterSteps) {
    // As the sky fireworks start it: a burst at the mouse, then the counter at 70.
    camera->LaunchFireworks(400, 300, 2, 2);
    camera->ShowCounter = 70;
    camera->FireworksActive = 1;
    int32_t steps = 0, framesLaunching = 0;
    for (int i = 0; i < 400 && camera->FireworksActive; ++i) {
        const int16_t before = camera->ShowCounter;
        const bool launching = before < 75;
        Frame();
        steps += camera->ShowCounter != before;
        framesLaunching += launching;
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(camera->ShowCounter, 75);
    // More than 300 ms a step at 20 ms a frame: 16 frames each.
    EXPECT_EQ(framesLaunching, 80);
    EXPECT_EQ(camera->FireworksActive, 0) << "the show ends once its last bursts burn out";
}

TEST_F(FireworksTest, ShowBurstsByStyleAndTheWeddingOpening) {
    // Style 2: points 0-2 kind 4, points 3-4 kind 5, all size 2.
    camera->ShowStyle = 2;
    for (int16_t i = 0; i < 5; ++i) {
        camera->ShowCounter = i;
        camera->LaunchStyledShowBurst();
    }
    const int kinds[] = {4, 4, 4, 5, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(camera->Bursts[i].Kind, kinds[i]) << i;
        EXPECT_EQ(camera->Bursts[i].Spread, 20) << i;
    }
    // Mixed show with the wedding opening: kind 5 size 2 at the first show point, and the
    // first point keeps kind 5 size 2 afterwards.
    for (auto& b : camera->Bursts) b.Kind = 0;
    camera->ShowStyle = 0;
    camera->WeddingFirstBurst = 1;
    camera->ShowCounter = 3;
    camera->LaunchShowBurst();
    EXPECT_EQ(camera->Bursts[0].Kind, 5);
    EXPECT_EQ(camera->Bursts[0].Spread, 20);
    EXPECT_EQ(camera->Bursts[0].Particles[0].X0 / 10, 110);
    EXPECT_EQ(camera->Bursts[0].Particles[0].Y0 / 10, 210);
    EXPECT_EQ(camera->WeddingFirstBurst, 0);
    camera->ShowCounter = 5;
    camera->LaunchShowBurst();
    EXPECT_EQ(camera->Bursts[1].Kind, 5);
    EXPECT_EQ(camera->Bursts[1].Spread, 20);
}

TEST_F(FireworksTest, FullPlacesAndUnknownKindsLaunchNothing) {
    for (int i = 0; i < Tqo_MapCtrl::kBurstPlaces; ++i) camera->LaunchFireworks(10, 10, 1, 1);
    for (auto& b : camera->Bursts) ASSERT_NE(b.Kind, 0);
    camera->Bursts[50].Kind = 0;
    camera->Bursts[50].Particles.clear();
    camera->LaunchFireworks(10, 10, 0, 1);
    camera->LaunchFireworks(10, 10, 6, 1);
    camera->LaunchFireworks(10, 10, 1, 0);
    EXPECT_EQ(camera->Bursts[50].Kind, 0);
    camera->LaunchFireworks(10, 10, 4, 1);
    EXPECT_EQ(camera->Bursts[50].Kind, 4);
    EXPECT_EQ(camera->Bursts[50].Particles.size(), 40u);
}

struct RecordingText final : MapTextFireworks {
    void LaunchText(int32_t bx, int32_t by, int32_t n, int32_t x, int32_t y, const ByteString& t) override {
        calls.push_back({bx, by, n, x, y, MapCtrl()->PhaseB2.X});
        text = t;
    }
    struct Call {
        int32_t bx, by, n, x, y, pictureX;
    };
    std::vector<Call> calls;
    ByteString text;
};

TEST_F(FireworksTest, WeddingTextStartsOnceAtX126AndPhasesFollow) {
    RecordingText text;
    MapTextFireworks* saved = TextFireworksLink();
    TextFireworksLink() = &text;
    camera->WeddingDecorationOn = 1;
    int32_t phaseBFrame = -1, phaseCFrame = -1;
    for (int i = 0; i < 400; ++i) {
        camera->DrawWeddingDecoration(frame);
        if (phaseBFrame < 0 && camera->DecorationPhaseB) phaseBFrame = i;
        if (phaseCFrame < 0 && camera->DecorationPhaseC) phaseCFrame = i;
    }
    TextFireworksLink() = saved;
    // Pair 4 of phase A moves 10 px right a frame from x 0: past 800 in frame 81.
    EXPECT_EQ(phaseBFrame, 80);
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].pictureX, 126);
    EXPECT_EQ(text.calls[0].bx, 1450);
    EXPECT_EQ(text.calls[0].by, 2450);
    EXPECT_EQ(text.calls[0].n, 7);
    EXPECT_EQ(text.calls[0].x, 1400);
    EXPECT_EQ(text.calls[0].y, 2400);
    EXPECT_EQ(text.text.size(), 16u);
    // Phase B moves in the frame it starts; its picture 2 passes x 600 in its 86th step
    // of 7 px.
    EXPECT_EQ(phaseCFrame, phaseBFrame + 85);
    // Off: the decoration is reset and its phases cleared by the overlay pass.
    camera->WeddingDecorationOn = 0;
    camera->DrawOverlays(frame);
    EXPECT_EQ(camera->DecorationPhaseB, 0);
    EXPECT_EQ(camera->DecorationPhaseC, 0);
    EXPECT_EQ(camera->PhaseB2.X, 0);
    EXPECT_EQ(camera->PhaseA1[0].X, 750);
}

}  // namespace
}  // namespace qc::test
