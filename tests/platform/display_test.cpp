#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/display.h"

namespace qc::platform {
namespace {

TEST(HeadlessDisplay, KeepsFramesMessagesAndScriptedInput) {
    HeadlessDisplay d;
    ASSERT_TRUE(d.Open(false));
    std::vector<uint16_t> pixels(static_cast<size_t>(Display::kWidth + 8) * Display::kHeight, 0);
    pixels[(Display::kWidth + 8) * 2 + 3] = 0xF800;  // pitch wider than the frame
    d.Present(pixels.data(), (Display::kWidth + 8) * 2);
    EXPECT_EQ(d.FrameCount(), 1);
    EXPECT_EQ(d.LastFrame()[Display::kWidth * 2 + 3], 0xF800);

    InputEvent down;
    down.kind = InputEvent::Kind::MouseDown;
    down.x = 10;
    down.y = 20;
    d.PushEvent(down);
    InputEvent got;
    ASSERT_TRUE(d.PollEvent(got));
    EXPECT_EQ(got.kind, InputEvent::Kind::MouseDown);
    int x = 0, y = 0;
    d.MousePosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_FALSE(d.PollEvent(got));

    d.PushAnswer(MessageBoxResult::No);
    EXPECT_EQ(d.ShowMessage("问", "", MessageBoxButtons::YesNo), MessageBoxResult::No);
    EXPECT_EQ(d.ShowMessage("二", "", MessageBoxButtons::OkCancel), MessageBoxResult::Ok);
    ASSERT_EQ(d.Messages().size(), 2u);
    EXPECT_EQ(d.Messages()[0], "问");

    EXPECT_TRUE(d.SystemCursorShown());
    d.ShowSystemCursor(false);
    EXPECT_FALSE(d.SystemCursorShown());
}

// The SDL back end runs on SDL's dummy video driver, so its window, texture upload and
// event translation are exercised without a display.
TEST(SdlDisplay, OpensPresentsAndClosesOnTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto d = CreateSdlDisplay();
    if (!d->Open(false)) GTEST_SKIP() << "no SDL video driver";
    d->SetCaption("千峰 测试");
    d->ShowSystemCursor(false);  // the game draws its own pointer
    std::vector<uint16_t> pixels(static_cast<size_t>(Display::kWidth) * Display::kHeight, 0x07E0);
    d->Present(pixels.data(), Display::kWidth * 2);
    InputEvent e;
    while (d->PollEvent(e)) {
    }
    d->Close();
    EXPECT_FALSE(d->IsOpen());
}

}  // namespace
}  // namespace qc::platform
