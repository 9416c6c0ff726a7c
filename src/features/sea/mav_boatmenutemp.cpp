/*
 * Builds and runs the bottom bar shown in place of the control form: eight command buttons, a chat
 * line, a channel button and two popups. Opening hides the control form and closing brings it
 * back, so the two take turns on the screen. Drawing runs once through background, hover checks,
 * child controls and tooltips, in that order. The gauge figures are constants and read nothing
 * from a ship. Chat and channel actions go to helpers shared with other ship windows.
 */
#include "features/sea/mav_boatmenutemp.h"

#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_seautil.h"
#include "features/sea/mav_workerpop.h"
#include "text/locale_flag.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"

namespace qc {

struct FeaturesSeaMavBoatmenutempInstances {
    TMav_BoatMenuTemp* BoatMenuTemp = nullptr;
};

// Returns a reference, so an assignment through it changes the one shared pointer; null means the
// window is not open.
TMav_BoatMenuTemp*& BoatMenuTemp() { return Instance<FeaturesSeaMavBoatmenutempInstances>().BoatMenuTemp; }

// A second call while the window exists changes nothing. The pointer is null when AdoptShipWindow
// receives it, and both branches below dereference it, so that call has to leave it set.
void OpenBoatMenuTemp() {
    if (BoatMenuTemp()) return;
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), false);
    AdoptShipWindow(BoatMenuTemp());
    if (MenuHandler()) {
        MenuHandler()->SetFormVisible(BoatMenuTemp(), true);
        MenuHandler()->SetFocus(BoatMenuTemp());
    } else {
        BoatMenuTemp()->SetVisible(true);
    }
}

// Without an open window this returns early, so a stray call does not make the control form
// visible.
void CloseBoatMenuTemp() {
    if (!BoatMenuTemp()) return;
    CloseAndFreeLater(BoatMenuTemp());
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), true);
}

// Steps through channels 0 to 7 and wraps: 6 gives 7, 7 gives 0. The control form's button gets
// the same channel, so both bars agree when one replaces the other.
void TMav_TempDlgButton::MouseDown(uint32_t, int32_t, int32_t) {
    const int32_t next = Channel >= 7 ? 0 : Channel + 1;
    ShowChannel(next);
    if (ControlForm() && ControlForm()->ChannelButton) ControlForm()->ChannelButton->ShowChannel(next);
    if (OnFocusEditor) OnFocusEditor();
}

TMav_BoatMenuTemp::TMav_BoatMenuTemp() {
    SetBounds(0, 442, 800, 158);
    Enabled = true;
    picBack_ = MenuPictureIndex("seaf37");
    Picture = picBack_;
    picBars_ = MenuPictureIndex("seaf45");
    picLabels_ = MenuPictureIndex(IsSimplifiedChinese(false) ? "seaf65" : "seaf44");
    picIcons_ = MenuPictureIndex("seaf63");
    picZone_ = MenuPictureIndex("seaf69");
    // Index 0 is a filler: buttons, tags and hints count from 1.
    static const char* const kPictures[9] = {"", "seaf61", "seaf62", "seaf60", "seaf59", "seaf58", "seaf57", "seaf73", "seaf70"};
    for (int32_t n = 1; n <= 8; ++n) {
        auto* b = new Tqo_AddButton(this);
        // Three groups: n = 1 to 3 start at x 137, 177, 217; n = 4 to 6 at 539, 579, 619; the
        // small ones, 7 and 8, at 182 and 212. Draw repeats the sizes 36 and 25 for its tooltips,
        // so change them together.
        if (n <= 3) b->SetBounds(97 + 40 * n, 78, 36, 36);
        else if (n <= 6) b->SetBounds(379 + 40 * n, 78, 36, 36);
        else b->SetBounds(30 * n - 28, 36, 25, 25);
        b->Picture = MenuPictureIndex(kPictures[n]);
        b->Tag = n;
        b->Visible = true;
        b->Enabled = true;
        CommandButtons[size_t(n)] = b;
        Hints[size_t(n)] = ByteString(ShipCommandNames[n - 1]);
    }
    // Has to come after the loop, which would overwrite these two hints with the general command
    // names.
    Hints[2] = "起锚";
    Hints[3] = "扬帆";
    // Created before the channel button, whose placement below takes the chat line as an argument.
    ChatLine = MakeShipChatLine(this, 232, 137, [this] { ChatEnter(); }, [this] { ChatHistoryUp(); },
                                [this] { ChatHistoryDown(); });
    ChannelButton = new TMav_TempDlgButton(this);
    PlaceShipChannelButton(ChannelButton, 158, 137, ChatLine);
    ChannelPopButton = new Tqo_Button(this);
    ChannelPopButton->SetBounds(138, 136, 20, 20);
    ChannelPopButton->Picture = MenuPictureIndex("btn001");
    ChannelPopButton->OnClick = [this] {
        if (ChannelPop) ChannelPop->Popup(0, 0);
    };
    ChannelPopButton->Visible = true;
    ChannelPopButton->Enabled = true;
    // Neither popup gets this window as parent; the destructor releases both.
    WorkerPop = new TMav_WorkerPop();
    WorkerPop->Kind = 7;
    if (MenuHandler()) MenuHandler()->AddForm(WorkerPop);
    ChannelPop = new TMav_ChannelPop(3);
    ChannelPop->OnSelect = [this](int32_t row) { SelectChannel(row); };
    if (MenuHandler()) MenuHandler()->AddForm(ChannelPop);
    SetVisible(false);
}

TMav_BoatMenuTemp::~TMav_BoatMenuTemp() {
    FreeChannelPop(ChannelPop);
    FreeChannelPop(WorkerPop);
}

void TMav_BoatMenuTemp::ChatEnter() { ShipChatEnter(ChatLine); }
void TMav_BoatMenuTemp::ChatHistoryUp() { ShipChatHistory(ChatLine, true); }
void TMav_BoatMenuTemp::ChatHistoryDown() { ShipChatHistory(ChatLine, false); }

void TMav_BoatMenuTemp::SelectChannel(int32_t index) { ShowShipChannel(ChannelButton, ChatLine, index, true); }

void TMav_BoatMenuTemp::Paint() {
    const int32_t x0 = Left, y0 = Top;
    DrawMenuPicture(picBack_, x0, y0, true);
    static constexpr int32_t kLabelPlaces[4][2] = {{680, 45}, {687, 68}, {695, 91}, {699, 112}};
    // The label picture is a strip with a row every 16 pixels, 14 of them drawn: i = 2 takes rows
    // 32 to 45.
    for (int32_t i = 0; i < 4; ++i)
        DrawMenuPictureRect(picLabels_, x0 + kLabelPlaces[i][0], y0 + kLabelPlaces[i][1], platform::Rect{0, 16 * i, 101, 16 * i + 14}, true);
    DrawMenuPictureRect(picBars_, x0 + 358, y0 + 33, platform::Rect{0, 92, 75, 169}, true);
    DrawMenuPictureRect(picBars_, x0 + 712, y0 + 142, platform::Rect{74, 132, 143, 139}, true);
    DrawMenuPictureRect(picBars_, x0 + 592, y0 + 142, platform::Rect{74, 126, 143, 133}, true);
    static constexpr int32_t kIconX[4] = {245, 267, 291, 480};
    for (int32_t i = 0; i < 4; ++i)
        DrawMenuPictureRect(picIcons_, x0 + kIconX[i], y0 + 35, platform::Rect{0, 18 * i, 18, 18 * i + 18}, true);
    DrawMenuPicture(picZone_, x0 + 504, y0 + 35, true);
    // A passenger steers nothing: the gauges are fixed.
    static constexpr struct {
        int32_t x, y;
        const char* text;
    } kFigures[4] = {{723, 45, "100000"}, {727, 68, "1000"}, {736, 91, "5000"}, {740, 113, "0"}};
    for (const auto& f : kFigures) DrawSizedText(0, x0 + f.x, y0 + f.y, 0, 0xFFE0, 0, 148, 20, f.text, true);
}

void TMav_BoatMenuTemp::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    // Screen coordinates, not relative to Left and Top: they fit the zone picture only while the
    // form stands at (0, 442), since 442 + 35 = 477.
    if (mx >= 502 && mx < 520 && my >= 477 && my < 495) {
        const uint32_t now = TickNow();
        if (!Hovering) Hovering = true, HoverStart = now;
        if (now - HoverStart > 400) {
            ZoneName = SeaZoneName(Context().OwnCharacter().MapId());
            if (WorkerPop && !WorkerPop->IsOpen()) {
                WorkerPop->PlaceText = ZoneName;
                WorkerPop->Popup(0, 0);
            }
        }
    }
    // The top 30 pixels of the form do not count as hovered; at Top 442 the claim begins at y 472.
    if (mx >= Left && mx < Left + Width && my >= Top + 30 && my < Top + Height) handler.SetHovered(this);
    // Child controls go over the painted background, and the tooltips follow so that no button
    // covers them.
    Tqo_Form::Draw(handler);
    auto tip = [](int32_t x, int32_t y, const ByteString& text) { DrawSizedText(0, x, y, 0, 0x0841, 0xFFE0, 148, 15, text, false); };
    if (mx >= 583 && mx < 668 && my >= 581 && my < 594) tip(572, 561, "动力值 3000/3000");
    if (mx >= 703 && mx < 787 && my >= 581 && my < 594) tip(647, 561, "耐久度 25000/25000");
    for (int32_t n = 1; n <= 8; ++n) {
        const Tqo_AddButton* b = CommandButtons[size_t(n)];
        const int32_t bx = Left + b->Left, by = Top + b->Top, size = n <= 6 ? 36 : 25;
        // Right and bottom edges are exclusive: button 1 covers x 137 to 172.
        if (mx < bx || mx >= bx + size || my < by || my >= by + size) continue;
        tip(n <= 6 ? bx + 1 : bx, Top + (n <= 6 ? 80 : 62), Hints[size_t(n)]);
    }
}

}  // namespace qc
