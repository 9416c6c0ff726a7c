#include "windows/qo_sysbutton.h"

#include "app/client_context.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "windows/qo_itemform.h"

namespace qc {

Tqo_SysButton* InventoryButton = nullptr;

Tqo_SysButton::Tqo_SysButton(int32_t tag) : Tqo_Button(nullptr) {
    Tag = tag;
    // The only button made so far is the inventory's (tag 2).
    SetBounds(756, 122, 44, 61);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "yu038" : "yu033");
    Visible = true;
    Enabled = true;
}

void Tqo_SysButton::Paint() {
    // Frame 0 of the strip (the pressed and hover frames come with the rest of the bar).
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, true);
}

void Tqo_SysButton::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t x = handler.MouseX - Left, y = handler.MouseY - Top;
    if (x >= 0 && y >= 0 && x < Width && y < Height && MenuPictureOpaqueAt(Picture, x, y)) handler.SetHovered(this);
}

void Tqo_SysButton::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift, (void)x, (void)y;
    const int32_t map = Context().Scene().CurrentMapId();
    // (The quiz-event mark and the shark-race menu are not kept yet.)
    if (((map >= 1741 && map <= 1743) || map == 6457) && Tag <= 3) {
        Context().MessageLog().AddNote("特殊场景不能使用此指令", 0);
        return;
    }
    if (map == 17004 || (map >= 17011 && map <= 17090)) return;
    if (Tag == 2 && ItemForm != nullptr) {
        // (The martial-art display, the escort flag and advanced work are not kept yet.)
        if (Context().Scene().SceneMode() == 9) return;
        ItemForm->Open();
    }
}

}  // namespace qc
