#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless_script.h"
#include "platform/scripted_display.h"
#include "platform/surface.h"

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

TEST(ShownFrame, CopiesOnlyTheRowsThatDifferAndReportsTheirBand) {
    constexpr int kPitch = Display::kWidth + 8;  // a pitch wider than the frame
    std::vector<uint16_t> pixels(static_cast<size_t>(kPitch) * Display::kHeight, 0x1234);
    ShownFrame shown;
    ShownFrame::Rows rows = shown.Take(pixels.data(), kPitch * 2);
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, Display::kHeight);
    ASSERT_EQ(shown.Pixels().size(), static_cast<size_t>(Display::kWidth) * Display::kHeight);
    // The same frame again: nothing changed.
    EXPECT_TRUE(shown.Take(pixels.data(), kPitch * 2).Empty());
    // A pixel past the frame's width is not part of it.
    pixels[static_cast<size_t>(kPitch) * 5 + Display::kWidth] = 0xFFFF;
    EXPECT_TRUE(shown.Take(pixels.data(), kPitch * 2).Empty());
    // Two rows apart: the band covers both, and every kept pixel is the new frame's.
    pixels[static_cast<size_t>(kPitch) * 10 + 799] = 0xF800;
    pixels[static_cast<size_t>(kPitch) * 300] = 0x07E0;
    rows = shown.Take(pixels.data(), kPitch * 2);
    EXPECT_EQ(rows.first, 10);
    EXPECT_EQ(rows.end, 301);
    for (int y = 0; y < Display::kHeight; ++y)
        for (int x = 0; x < Display::kWidth; ++x)
            ASSERT_EQ(shown.Pixels()[static_cast<size_t>(y) * Display::kWidth + x],
                      pixels[static_cast<size_t>(y) * kPitch + x])
                << x << "," << y;
    // After Clear the next frame is new in full; the headless display counts only frames
    // that changed the screen.
    shown.Clear();
    EXPECT_EQ(shown.Take(pixels.data(), kPitch * 2).end, Display::kHeight);
    HeadlessDisplay d;
    d.Present(pixels.data(), kPitch * 2);
    d.Present(pixels.data(), kPitch * 2);
    pixels[static_cast<size_t>(kPitch) * 599 + 1] = 1;
    d.Present(pixels.data(), kPitch * 2);
    EXPECT_EQ(d.FrameCount(), 3);
    EXPECT_EQ(d.ShownFrameCount(), 2);
    EXPECT_EQ(d.LastFrame()[599 * 800 + 1], 1);
}

std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(HeadlessDisplay, HandsMessageBoxTextsToTheHostInUtf8) {
    // The literals below are GBK at run time; the host takes UTF-8.
    HeadlessDisplay d;
    d.ShowMessage("网路传输中断，游戏即将结束", "", MessageBoxButtons::Ok);
    d.ShowMessage("版本錯誤，請安裝「雲海長歌」", "", MessageBoxButtons::Ok);
    d.ShowMessage("do not find <dat\\Effect.dat>", "", MessageBoxButtons::Ok);
    ASSERT_EQ(d.HostMessages().size(), 3u);
    EXPECT_EQ(d.HostMessages()[0], Utf8(u8"网路传输中断，游戏即将结束"));
    EXPECT_EQ(d.HostMessages()[1], Utf8(u8"版本錯誤，請安裝「雲海長歌」"));
    EXPECT_EQ(d.HostMessages()[2], "do not find <dat\\Effect.dat>");
    EXPECT_EQ(d.Messages()[0], "网路传输中断，游戏即将结束");
    EXPECT_NE(d.HostMessages()[0], d.Messages()[0]);
}

// The SDL back end runs on SDL's dummy video driver, so its window, texture upload and
// event translation are exercised without a display.
TEST(SdlDisplay, OpensPresentsAndClosesOnTheDummyDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto d = CreateSdlDisplay();
    d->SetCaption("千峰 测试");  // before the window exists: kept for it
    if (!d->Open(false)) GTEST_SKIP() << "no SDL video driver";
    d->ShowSystemCursor(false);  // the game draws its own pointer
    std::vector<uint16_t> pixels(static_cast<size_t>(Display::kWidth) * Display::kHeight, 0x07E0);
    d->Present(pixels.data(), Display::kWidth * 2);
    // The same frame (nothing uploaded), then one with a band of changed rows.
    d->Present(pixels.data(), Display::kWidth * 2);
    pixels[static_cast<size_t>(Display::kWidth) * 599 + 5] = 0xF800;
    d->Present(pixels.data(), Display::kWidth * 2);
    InputEvent e;
    while (d->PollEvent(e)) {
    }
    d->Close();
    EXPECT_FALSE(d->IsOpen());
}

// A window whose contents the system dropped (uncovered, or mapped again by a window
// manager started later) is exposed: the frame on screen comes back at once, even while
// the game, inactive, hands over no frames.
TEST(SdlDisplay, AnExposedWindowShowsItsFrameAgainWithoutANewOne) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    auto d = CreateSdlDisplay();
    if (!d->Open(false)) GTEST_SKIP() << "no SDL video driver";
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) GTEST_SKIP() << "no window surface";
    auto middle = [&] {
        Uint8 r = 0, g = 0, b = 0;
        SDL_LockSurface(surface);
        const auto* row = static_cast<const Uint8*>(surface->pixels) + (surface->h / 2) * surface->pitch;
        Uint32 px = 0;
        std::memcpy(&px, row + (surface->w / 2) * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        SDL_UnlockSurface(surface);
        SDL_GetRGB(px, surface->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    std::vector<uint16_t> pixels(static_cast<size_t>(Display::kWidth) * Display::kHeight, 0x07E0);
    d->Present(pixels.data(), Display::kWidth * 2);
    const std::array<int, 3> green = middle();
    ASSERT_GT(green[1], 240);
    ASSERT_EQ(green[0] + green[2], 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the contents lost
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.windowID = SDL_GetWindowID(window);
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    InputEvent e;
    while (d->PollEvent(e)) {
    }
    EXPECT_EQ(middle(), green);
    d->Close();
    unsetenv("SDL_RENDER_DRIVER");
}

// Scripted input mixed into a window's own: the window here is the headless back end
// standing in for the real one.
InputEvent ScriptedMouseEvent(InputEvent::Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

TEST(ScriptedInputDisplay, DueScriptedEventsComeFirstAndTheRealMouseTakesOverWhenItMoves) {
    HeadlessDisplay window;
    std::string error;
    // Out of order on purpose: the key is due before the click.
    const auto script = ParseInputScript("5 click 770 270\n2 key ESCAPE\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    ScriptedInputDisplay shown(window, *script);
    window.PushEvent(ScriptedMouseEvent(InputEvent::Kind::MouseMove, 10, 20));

    InputEvent e;
    shown.TicksRun(1);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::MouseMove) << "nothing scripted is due yet: the window's own";
    int x = 0, y = 0;
    shown.MousePosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 20));
    EXPECT_FALSE(shown.PollEvent(e));

    shown.TicksRun(2);
    window.PushEvent(ScriptedMouseEvent(InputEvent::Kind::MouseMove, 30, 40));
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::KeyDown) << "the due key before the window's move";
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::Char);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::KeyUp);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(std::make_pair(e.x, e.y), std::make_pair(30, 40));

    // The click: the move at its tick, press and release one tick later; the pointer stands
    // where the script put it until the real mouse moves.
    shown.TicksRun(5);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::MouseMove);
    EXPECT_FALSE(shown.PollEvent(e));
    shown.TicksRun(6);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::MouseDown);
    ASSERT_TRUE(shown.PollEvent(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::MouseUp);
    shown.MousePosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(770, 270));
    window.PushEvent(ScriptedMouseEvent(InputEvent::Kind::MouseMove, 50, 60));
    ASSERT_TRUE(shown.PollEvent(e));
    shown.MousePosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 60));
    EXPECT_FALSE(shown.PollEvent(e));
}

TEST(ScriptedInputDisplay, AScriptScheduledLaterCountsItsTicksFromItsStart) {
    HeadlessDisplay window;
    std::string error;
    const auto script = ParseInputScript("0 key ESCAPE\n3 key ESCAPE\n", error);
    ASSERT_TRUE(script.has_value()) << error;
    ScriptedInputDisplay shown(window, {});
    shown.TicksRun(40);
    shown.Schedule(40, *script);  // as when the awaited record came in tick 40
    InputEvent e;
    auto keysDown = [&] {
        int n = 0;
        while (shown.PollEvent(e)) n += e.kind == InputEvent::Kind::KeyDown ? 1 : 0;
        return n;
    };
    EXPECT_EQ(keysDown(), 0);
    shown.TicksRun(41);
    EXPECT_EQ(keysDown(), 1) << "the first key at tick 40 + 0, delivered with the next tick run";
    shown.TicksRun(42);
    EXPECT_EQ(keysDown(), 0);
    shown.TicksRun(43);
    EXPECT_EQ(keysDown(), 1) << "the second at tick 40 + 3";
}

TEST(ScriptedInputDisplay, TheWindowKeepsItsFramesBoxesAndPainter) {
    HeadlessDisplay window;
    ScriptedInputDisplay shown(window, {});
    ASSERT_TRUE(shown.Open(false));
    EXPECT_TRUE(window.IsOpen());
    std::vector<uint16_t> pixels(static_cast<size_t>(Display::kWidth) * Display::kHeight, 0x1234);
    shown.Present(pixels.data(), Display::kWidth * 2);
    EXPECT_EQ(window.FrameCount(), 1);
    // The box painter reaches the window, so its boxes are drawn with the game's font.
    struct Painter final : BoxTextPainter {
        bool DrawBoxText(const std::string&, int, int, int, uint16_t, Surface&) override { return true; }
    } painter;
    shown.SetBoxTextPainter(&painter);
    window.PushAnswer(MessageBoxResult::Cancel);
    EXPECT_EQ(shown.ShowMessage("问", "", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);
    EXPECT_TRUE(window.LastBoxDrawn());
    ASSERT_EQ(window.Messages().size(), 1u);
}

}  // namespace
}  // namespace qc::platform
