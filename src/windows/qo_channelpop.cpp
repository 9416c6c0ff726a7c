#include "windows/qo_channelpop.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/services/own_character_service.h"
#include "core/war_screen_link.h"
#include "net/qo_comm.h"
#include "ui/menu_handler.h"
#include "windows/qo_controlform.h"

namespace qc {

struct WindowsChannelPopInstances {
    Tqo_ChannelPop* Pop = nullptr;
};

Tqo_ChannelPop*& ChannelPop() { return Instance<WindowsChannelPopInstances>().Pop; }

Tqo_ChannelPop::Tqo_ChannelPop() {
    SetBounds(160, 412, 90, 170);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add016");
    SetVisible(false);
}

int32_t Tqo_ChannelPop::RowCount() {
    const int32_t map = Context().OwnCharacter().MapId();
    const bool cross = Commute() && Commute()->CrossServerLink != 0;
    return cross && (map < 17334 || map > 17336) ? 3 : 8;
}

// The rows are hit where they are drawn: with three rows they start 114 below the top,
// not 14, so a press on a drawn row picks that row.
int32_t Tqo_ChannelPop::RowAt(int32_t x, int32_t y) const {
    const int32_t rows = RowCount();
    const int32_t first = Top + (rows == 3 ? 114 : 14);
    if (x < Left + 12 || x > Left + 76) return -1;
    for (int32_t i = 0; i < rows; ++i)
        if (y >= first + 18 * i && y <= first + 16 + 18 * i) return i;
    return -1;
}

void Tqo_ChannelPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    const int32_t rows = RowCount();
    // The picture is as large as the pop-up; its top and bottom are put together for the
    // shown rows.
    if (rows == 8) {
        DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height - 40}, true);
        DrawMenuPictureRect(Picture, Left, Top + Height - 40, platform::Rect{0, Height - 60, Width, Height}, true);
    } else {
        DrawMenuPictureRect(Picture, Left, Top + 100, platform::Rect{0, 0, Width, Height - 100}, true);
        DrawMenuPictureRect(Picture, Left, Top + Height - 55, platform::Rect{0, Height - 80, Width, Height}, true);
    }
    const int32_t hover = RowAt(handler.MouseX, handler.MouseY);
    const int32_t first = Top + (rows == 3 ? 114 : 14);
    for (int32_t i = 0; i < rows; ++i) {
        const ByteString label = RowLabel(i);
        if (i == hover) DrawSizedText(0, Left + 12, first + 18 * i, 0, 0x07E0, 0xF800, 64, 16, label, false);
        else DrawSizedText(0, Left + 12, first + 18 * i, 0, 0x0841, 0, 64, 16, label, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

ByteString Tqo_ChannelPop::RowLabel(int32_t row) {
    if (row < 0 || row >= RowCount()) return {};
    return ChatChannelLabel(RowCount() == 3, row);
}

void Tqo_ChannelPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(MenuHandler() ? MenuHandler()->MouseX : x, MenuHandler() ? MenuHandler()->MouseY : y);
    if (row < 0) return;
    Tqo_ControlForm* bar = ControlForm();
    const bool barShown = bar != nullptr && bar->Visible;
    // With the eight ordinary rows the war screen's chat line takes the row while it
    // stands in for the hidden bar.
    if (!barShown && RowCount() == 8 && WarScreen().Get().TakeChannel(row)) return;
    if (bar) bar->SelectChannel(row);
}

void CreateChannelPop() {
    if (ChannelPop() != nullptr) return;
    ChannelPop() = new Tqo_ChannelPop();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(ChannelPop());
}

void FreeChannelPop() {
    Tqo_ChannelPop* pop = ChannelPop();
    ChannelPop() = nullptr;
    if (pop != nullptr && MenuHandler() != nullptr) MenuHandler()->RemoveForm(pop);
    delete pop;
}

}  // namespace qc
