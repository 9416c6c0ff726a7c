/*
 * Lets the player switch eight chat channels on or off. Clicks change only the copy in
 * ChannelFlags; the OK button's SaveFlags writes it to the game options. ShowSettings loads the
 * options again at each opening, so changes that were not saved are gone by then.
 */
#include "features/transport/mav_channelhotkey.h"

#include "base/single_state.h"
#include "core/game_set.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesTransportMavChannelhotkeyInstances {
    TMav_ChannelHotKey* ChannelHotKeyWindow = nullptr;
};

TMav_ChannelHotKey*& ChannelHotKeyWindow() {
    return Instance<FeaturesTransportMavChannelhotkeyInstances>().ChannelHotKeyWindow;
}

namespace {

// The first of the eight option bytes the chat bar's channel switch reads.
constexpr size_t kCycleOptionFirst = 29;

// Both label tables are indexed by the item number 0 to 7, in the same order as ChannelFlags.
const auto kHotKeyChannelOn = TextPointers(ChatChannelOnLabels);
const auto kHotKeyChannelOff = TextPointers(ChatChannelOffLabels);

}  // namespace

TMav_ChannelHotKey::TMav_ChannelHotKey() {
    SetBounds(290, 170, 238, 210);
    SetBorderWidth(8);
    LoadFrameSetC();
    Picture = MenuPictureIndex("add005");
    OkButton = new Tqo_ModalButton(this);
    OkButton->SetBounds(50, 165, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { SaveFlags(); };
    CancelButton = new Tqo_ModalButton(this);
    CancelButton->SetBounds(135, 165, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
}

void TMav_ChannelHotKey::LoadFlags() {
    if (!GameSet()) return;
    // Item i belongs to option byte 29 + i, so the eight items use bytes 29 to 36. SaveFlags must
    // keep the same mapping.
    for (size_t i = 0; i < ChannelFlags.size(); ++i)
        ChannelFlags[i] = GameSet()->Options[kCycleOptionFirst + i];
}

void TMav_ChannelHotKey::SaveFlags() {
    if (!GameSet()) return;
    for (size_t i = 0; i < ChannelFlags.size(); ++i)
        GameSet()->Options[kCycleOptionFirst + i] = ChannelFlags[i];
}

void TMav_ChannelHotKey::ShowSettings() {
    // Loaded before the window shows, so that it starts from the stored options.
    LoadFlags();
    if (MenuHandler()) {
        MenuHandler()->SetFocus(OkButton);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

int32_t TMav_ChannelHotKey::ClickedItem(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < 8; ++i) {
        // Items fill two columns row by row: item 5 is in column 1, row 2, at Left + 130 and Top +
        // 85.
        const int32_t ix = Left + 20 + 110 * (i % 2), iy = Top + 45 + 20 * (i / 2);
        if (x >= ix && x <= ix + 96 && y >= iy && y <= iy + 16) return i;
    }
    return -1;
}

void TMav_ChannelHotKey::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    const int32_t i = ClickedItem(x, y);
    // Flips the lowest bit, turning 0 into 1 and back. Nothing reaches the options until SaveFlags
    // runs.
    if (i >= 0) ChannelFlags[static_cast<size_t>(i)] ^= 1;
}

void TMav_ChannelHotKey::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 48, Top + 15, 0, 0x001F, 0x07E0, 192, 18, "设定切换频道", false);
    // Without a menu handler the mouse counts as being at -1, -1, which keeps the items from being
    // highlighted at the window's set position.
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : -1, my = MenuHandler() ? MenuHandler()->MouseY : -1;
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t x = Left + 20 + 110 * (i % 2), y = Top + 50 + 20 * (i / 2);
        // Only the value 1 counts as on; any other value shows the off label.
        const bool on = ChannelFlags[static_cast<size_t>(i)] == 1;
        const char* text = on ? kHotKeyChannelOn[i] : kHotKeyChannelOff[i];
        if (mx >= x && mx <= x + 96 && my >= y && my <= y + 16)
            DrawSizedText(0, x, y, 0, 0x001F, 0x07E0, 128, 18, text, false);
        else
            DrawSizedText(0, x, y, 0, on ? 0x0841 : 0xF800, 0, 128, 18, text, true);
    }
}

void TMav_ChannelHotKey::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenChannelHotKeyWindow() {
    // The window is created once; later calls go straight to ShowSettings, which refreshes it.
    if (!ChannelHotKeyWindow()) {
        auto* w = new TMav_ChannelHotKey();
        ChannelHotKeyWindow() = w;
        w->BindGlobal(ChannelHotKeyWindow());
        if (MenuHandler()) MenuHandler()->AddForm(w);
    }
    ChannelHotKeyWindow()->ShowSettings();
}

}  // namespace qc
