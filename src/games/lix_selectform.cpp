/*
 * Lays out a short list of text lines, follows the mouse over them and hands the chosen index to a
 * callback. ShowChoices fixes each line's rectangle once, Draw tests the mouse against those
 * rectangles, and MouseDown goes on to Choose only while Highlighted is not 0. Index 0 is the
 * title, so the same value also means that nothing can be chosen yet.
 */
#include "games/lix_selectform.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct GamesLixSelectformInstances {
    TLix_SelectForm* Lix_SelectForm = nullptr;
};

TLix_SelectForm*& Lix_SelectForm() { return Instance<GamesLixSelectformInstances>().Lix_SelectForm; }

TLix_SelectForm::TLix_SelectForm() {
    Left = 300;
    Top = 200;
    Width = 194;
    Height = 195;
    Picture = MenuPictureIndex("add001");
}

void TLix_SelectForm::ShowChoices(const std::vector<ByteString>& lines, ChooseCallback onChoose) {
    Shown = 1;
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetModal(true, this);
        MenuHandler()->SetFocus(this);
    } else {
        Visible = true;
    }
    Highlighted = 0;
    OnChoose = std::move(onChoose);
    Lines.clear();
    // At most 255 lines: the highlighted line is a byte.
    const std::size_t n = std::min<std::size_t>(lines.size(), 255);
    int64_t extra = 0;
    for (std::size_t i = 0; i < n; ++i) {
        TLix_StrList l;
        l.Text = lines[i];
        const int64_t textWidth = static_cast<int64_t>(l.Text.size()) * 8;
        l.Y = Narrow<int32_t>(40 + 20 * static_cast<int64_t>(i) + extra);
        // Text counts 8 pixels a byte. 24 bytes make 192 and fit the width of 194; 25 make 200 and
        // get two rows of 170 pixels.
        if (Width < textWidth) {
            l.X = 12;
            l.Height = 40;
            l.Width = Width - 24;
            extra += 20;
        } else {
            l.X = static_cast<int32_t>((Width - textWidth) / 2);
            l.Height = 20;
            l.Width = static_cast<int32_t>(textWidth);
        }
        l.Color = i == 0 ? 0x001F : 0x0841;
        Lines.push_back(std::move(l));
    }
}

void TLix_SelectForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr) return;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const TLix_StrList& l = Lines[i];
        if (l.Text.empty()) continue;
        const bool high = Highlighted != 0 && i == Highlighted;
        ChineseRenderer()->DrawText(Left + l.X, Top + l.Y, 0, high ? 0x07E0 : l.Color, high ? 0xF800 : 0, l.Width, 20,
                                  l.Text, *UiSurface(), !high);
    }
}

void TLix_SelectForm::Draw(Tqo_MenuHandler& handler) {
    if (!Shown || !Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    const int64_t mx = int64_t{handler.MouseX} - Left;
    const int64_t my = int64_t{handler.MouseY} - Top;
    // Starting at 1 keeps the title from being highlighted, and so from being chosen.
    for (std::size_t i = 1; i < Lines.size(); ++i) {
        const TLix_StrList& l = Lines[i];
        if (mx >= l.X && my >= l.Y && mx < int64_t{l.X} + l.Width && my < int64_t{l.Y} + l.Height)
            Highlighted = static_cast<uint8_t>(i);
    }
    Tqo_Form::Draw(handler);
}

void TLix_SelectForm::MouseDown(uint32_t, int32_t, int32_t) {
    if (Highlighted != 0) Choose();
}

void TLix_SelectForm::Choose() {
    Shown = 0;
    // The modal state is given up before the callback runs, so a window that the callback opens
    // can take it.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    Visible = false;
    if (OnChoose) OnChoose(true, Highlighted);
}

}  // namespace qc
