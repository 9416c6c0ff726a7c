// The base of a whole-client wire test that drives the windows as the main loop does: a
// clock the test moves, installed before anything the fixture builds, and the steps of a
// frame and of a mouse click through the menu handler.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/clock.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"

namespace qc::test {

class WindowWiresTest : public ::testing::Test {
protected:
    // One main-loop tick of the windows: 20 ms on, the queued windows shown, hidden and
    // freed, the hover, then every window drawn (the game tick is left as it is).
    void Frame() {
        clock_.AdvanceMs(20);
        Tqo_MenuHandler& h = *MenuHandler();
        h.ProcessQueues();
        h.BeginFrameHover();
        h.DrawAll();
    }
    // The mouse moves to (x, y); two frames let the window under it take the hover.
    void MoveTo(int32_t x, int32_t y) {
        MenuHandler()->MouseMove(0, x, y);
        Frame();
        Frame();
    }
    // A press and release of mouse button `button` at (x, y) once the mouse rests there,
    // then clickSettleFrames_ frames (a button's click comes once its pressed look ends).
    void Click(int32_t x, int32_t y, int32_t button = 0) {
        MoveTo(x, y);
        MenuHandler()->MouseDown(button, 0, x, y);
        MenuHandler()->MouseUp(button, 0, x, y);
        for (int i = 0; i < clickSettleFrames_; ++i) Frame();
    }
    // A left click in the middle of `element`.
    void Press(const Tqo_GrBasic& element) {
        const TPoint p = element.ScreenPos();
        Click(p.X + element.Width / 2, p.Y + element.Height / 2);
    }

    // The frames Click draws after the release; a fixture may set another count.
    int clickSettleFrames_ = 20;
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
};

}  // namespace qc::test
