/*
 * Shows a closed box, then an open one, and finally queues the request that belongs to Kind. No
 * timer drives it: Draw compares the clock with StartTime on each visible frame and calls Finish
 * once the time is over. StartTime is set by the constructor, so opening a window that already
 * exists changes Kind but does not restart the show.
 */
#include "games/casino/uvo_showbmp.h"

#include "base/bytestring.h"
#include "base/single_state.h"
#include "games/casino/casino_common.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"

namespace qc {

struct GamesShowBmpInstances {
    TUvo_ShowBmp* Window = nullptr;
};

TUvo_ShowBmp*& ShowBmp() { return Instance<GamesShowBmpInstances>().Window; }

TUvo_ShowBmp::TUvo_ShowBmp() {
    SetBounds(120, 10, 680, 520);
    SetBorderWidth(8);
    StartTime = UiTick();
    ClosedClassic = MenuPictureIndex("trbox01");
    OpenClassic = MenuPictureIndex("trbox02");
    Ultimate = MenuPictureIndex("m10_016");
}

TUvo_ShowBmp::~TUvo_ShowBmp() {
    if (ShowBmp() == this) ShowBmp() = nullptr;
}

void TUvo_ShowBmp::Open(uint8_t kind) {
    Kind = kind;
    OpenCasinoWindow(*this);
}

// Kind indexes the request table, so its order must follow the kind numbers. A kind of 4 or more
// sends nothing, yet the window still closes.
void TUvo_ShowBmp::Finish() {
    // ClassicBoxOpen, UltimateBoxOpen, SelfTrainRequest, GoldenKeyBoxOpen.
    static constexpr char kRequests[4] = {'\x7F', '\x99', '\x83', '\xB1'};
    if (Commute() != nullptr && Kind < 4) Commute()->QueueMessage(ByteString{'\x31', kRequests[Kind]});
    CloseAndFreeLater(ShowBmp());
}

void TUvo_ShowBmp::Paint() {
    const bool closed = UiTick() - StartTime <= 1000;
    const int32_t x = Left + 220, y = Top + 200;
    if (Kind == 0 || Kind == 2) {
        DrawMenuPicture(closed ? ClosedClassic : OpenClassic, x, y, true);
    } else {
        // Both states share one picture, side by side: closed is x 0 to 166, open is 166 to 332.
        const int32_t sx = closed ? 0 : 166;
        DrawMenuPictureRect(Ultimate, x, y, platform::Rect{sx, 0, sx + 166, 139}, true);
    }
}

void TUvo_ShowBmp::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (UiTick() - StartTime > 2400) return Finish();
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenBoxPicture(uint8_t kind) {
    if (ShowBmp() == nullptr) {
        ShowBmp() = new TUvo_ShowBmp();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ShowBmp());
    }
    ShowBmp()->Open(kind);
}

}  // namespace qc
