// The map camera's fireworks: one burst's life, the shows and their bursts, and the
// wedding decoration's single text firework.
#include <gtest/gtest.h>

#include "base/random.h"
#include "platform/surface.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

class FireworksTest : public WorldTest {
protected:
    FireworksTest() {
        camera->CameraLeft = 1000;
        camera->CameraTop = 2000;
        camera->LastShowTick = now;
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
    ScopedRandom random{54};
    platform::Surface frame{800, 600};
};

TEST_F(FireworksTest, SingleBurstLivesNinetyNineFramesThenTheCameraGoesQuiet) {
    camera->ShowCounter = 1000;
    camera->FireworksActive = 1;
    camera->LaunchFireworks(400, 300, 2, 2);
    const auto& burst = camera->Bursts[0];
    ASSERT_EQ(burst.Kind, 2);
    EXPECT_EQ(burst.ParticleCount, 30);
    EXPECT_EQ(burst.Spread, 20);
    // The burst stands at a map point: the screen point plus the camera.
    EXPECT_EQ(burst.Particles[0].MapX(), 1400);
    EXPECT_EQ(burst.Particles[0].MapY(), 2300);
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
    EXPECT_EQ(camera->Bursts[0].Particles[0].MapX(), 1100);
    EXPECT_EQ(camera->Bursts[0].Particles[0].MapY(), 2100);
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
