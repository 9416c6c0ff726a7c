/*
 * Draws the ship control bar and turns its clicks and keys into ship requests, which go out
 * through CtrlSend. One global holds the bar, and callbacks that may come late look it up there
 * again instead of keeping a pointer. Steering runs from WantedHeading through HeadingForWind to
 * AdjustedHeading, and ConfirmHeading makes that the CurrentHeading and sends it. Firing has a
 * fixed order: LoadCannon asks for a load, a ReloadBar has to be present and finished before
 * BeginAim arms the cursor, and AimClicked sends the shot. Chat text and history pass through the
 * control bar's editor. Painting also drives the timed parts of the bar.
 */
#include "features/sea/mav_ctrlboat.h"

#include <cmath>
#include <cstdlib>

#include "core/client_context.h"
#include "features/sea/mav_allotwork.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_seasupply.h"
#include "features/sea/mav_workerpop.h"
#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSeaMavCtrlboatInstances {
    // Null while there is no bar, which is what EnsureCtrlBoat and CloseCtrlBoat test.
    TMav_CtrlBoat* CtrlBoat = nullptr;
};

// Hands out a reference to the pointer itself, so that AdoptShipWindow can fill it and the bound
// window can empty it when it is freed.
TMav_CtrlBoat*& CtrlBoat() { return Instance<FeaturesSeaMavCtrlboatInstances>().CtrlBoat; }

// Only the call that creates the bar gives it the focus; a later call returns the existing bar and
// leaves the focus where it is. The constructor leaves the bar hidden, and showing it is the work
// of ShowBar.
TMav_CtrlBoat& EnsureCtrlBoat() {
    if (!CtrlBoat()) AdoptShipWindow(CtrlBoat()).Focus();
    return *CtrlBoat();
}

// Takes back the aboard state before the bar goes: UnmarkCrew is a method of the bar and so has to
// run first, then the avatar's ShipId and OwnAboardShipId return to 0. The control bar is made
// visible again at the end because ShowBar hid it.
void CloseCtrlBoat() {
    if (!CtrlBoat()) return;
    CtrlBoat()->UnmarkCrew();
    if (ManManager())
        if (Tqo_Man* own = ManManager()->OwnAvatar()) own->ShipId = 0;
    if (BoatManager()) BoatManager()->OwnAboardShipId = 0;
    CloseAndFreeLater(CtrlBoat());
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), true);
}

namespace {

// Sines of 0 to 90 degrees in hundredths; SineOf mirrors them for the other quarters. Entry 30 is
// 50, read as 0.5. Some entries are not the rounded sine (71 degrees gives 96), so putting
// std::sin in its place would shift the power figures.
constexpr std::array<uint8_t, 91> kCtrlSineTable = {
    0,  2,  3,  5,  7,  9,  10, 12, 14, 16, 17, 19, 21, 22, 24, 26, 28, 29, 31, 33, 34, 36, 37,
    39, 41, 42, 44, 45, 47, 48, 50, 52, 53, 54, 56, 57, 59, 60, 62, 63, 64, 66, 67, 68, 69, 71,
    72, 73, 74, 75, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 87, 88, 89, 90, 91, 91, 92, 93,
    93, 94, 96, 96, 96, 96, 97, 97, 97, 98, 98, 98, 99, 99, 99, 99, 99, 99, 99, 99, 99, 100};

// Whole degrees for headings 1 to 16, in steps of 22.5 rounded up: heading 1 is 90, heading 5 is
// 180, heading 13 is 0 and heading 16 is 68. Entry 0 is a filler, since HeadingAngle reads only 1
// to 16.
constexpr std::array<int16_t, 17> kCtrlHeadingAngles = {0,   90,  113, 135, 158, 180, 203, 225, 248,
                                                        270, 293, 315, 338, 0,   23,  45,  68};
// Indexed by ShipKind 1 to 8. Both power methods test that range first and use 0 outside it, so
// entry 0 is not read.
constexpr std::array<int32_t, 9> kCtrlBasePower = {0, 50, 55, 60, 70, 80, 90, 55, 50};

// In the default rounding mode a half goes to the even neighbour: 25 sailors times 0.1 is 2.5 and
// counts as 2, while 35 would count as 4.
int32_t CtrlNearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The mouse point of the cursor's click as a map point.
void CtrlClickPoint(int32_t& x, int32_t& y) {
    // Screen position plus camera corner: a mouse at 100 with CameraLeft 640 is map x 740. It
    // reads the mouse at the moment of the call, so it has to be called when the click arrives. A
    // manager that is null adds 0.
    x = (MenuHandler() ? MenuHandler()->MouseX : 0) + (MapCtrl() ? MapCtrl()->CameraLeft : 0);
    y = (MenuHandler() ? MenuHandler()->MouseY : 0) + (MapCtrl() ? MapCtrl()->CameraTop : 0);
}

// The player ship whose screen box holds the map point (slot order), 0 when none.
int32_t CtrlShipAt(int32_t x, int32_t y) {
    if (!BoatManager()) return 0;
    // Slots may be empty, hence the null test in the loop. Where the boxes of two ships overlap,
    // the lower slot wins.
    for (int32_t i = 0; i < BoatManager()->Ships().Mark(); ++i) {
        const TMav_Boat* s = BoatManager()->GetBoat(i);
        if (!s || s->Hidden) continue;
        // The box starts at the ship's position less its offset: X 500 with offset 40 and width 90
        // covers 460 to 550.
        const SeaBox box{s->X - s->BoxOffsetX, s->Y - s->BoxOffsetY, s->X - s->BoxOffsetX + s->BoxWidth,
                         s->Y - s->BoxOffsetY + s->BoxHeight};
        if (box.Contains(x, y)) return s->Id;
    }
    return 0;
}

// Without a message sender the request is dropped silently. Callers such as RunCommand have
// changed their own state by then, so the payload is the only thing lost.
void CtrlSend(int32_t subCode, const ByteString& payload) {
    if (MsgSender()) SendShipRequest(*MsgSender(), subCode, payload);
}

// The place counts from the corner of the bar, not of the screen; Draw adds Left and Top when it
// covers one of these buttons.
Tqo_AddButton* CtrlButton(TMav_CtrlBoat* bar, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                          Notification click) {
    auto* b = new Tqo_AddButton(bar);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = true;
    b->Enabled = true;
    return b;
}

// Frame n (1-16) of a 76 x 76 sheet: row 0 holds 1-8, row 1 holds 9-16.
platform::Rect CtrlSheetFrame(int32_t n) {
    // Frame 11 is column 2 of row 1, the rectangle 152, 76 to 228, 152. Callers have to keep n
    // within 1 to 16, as there is no range test here.
    const int32_t col = n <= 8 ? n - 1 : n - 9, row = n <= 8 ? 0 : 1;
    return platform::Rect{col * 76, row * 76, col * 76 + 76, row * 76 + 76};
}

}  // namespace

// Makes the controls, registers the two pop-ups as forms of their own, hides the bar, and only
// then reads the ship's facing and kind and the part list. With no own ship yet, FacingFrame and
// ShipKind keep their defaults.
TMav_CtrlBoat::TMav_CtrlBoat() {
    // The index is the command number, so entry 0 is a filler. RunCommand rewrites entries 3 and 6
    // whenever the sails or the rowing are switched, so that the hint names what the next press
    // does.
    static const char* const kHints[9] = {"", "肉搏", "起锚", "扬帆", "援助", "分配", "用水手划", "修复", "登岸"};
    for (size_t i = 0; i < Hints.size(); ++i) Hints[i] = kHints[i];
    SetBounds(0, 442, 800, 158);
    Enabled = true;
    const bool simplified = IsSimplifiedChinese(false);
    picBack_ = MenuPictureIndex("seaf37");
    Picture = picBack_;
    picCompass_ = MenuPictureIndex("seaf38");
    picFacing_ = MenuPictureIndex("seaf39");
    picHeading_ = MenuPictureIndex("seaf40");
    picWanted_ = MenuPictureIndex("seaf41");
    picWind_ = MenuPictureIndex("seaf42");
    picLabels_ = MenuPictureIndex(simplified ? "seaf65" : "seaf44");
    picBars_ = MenuPictureIndex("seaf45");
    picDecor_ = MenuPictureIndex("seaf77");
    picSteerCover_ = MenuPictureIndex("seaf75");
    picConfirmCover_ = MenuPictureIndex("seaf71");
    picConfirm_ = MenuPictureIndex("seaf52");
    picConfirmBlink_ = MenuPictureIndex("seaf53");
    picPostIcons_ = MenuPictureIndex("seaf63");
    picPostIcon5_ = MenuPictureIndex("seaf69");
    picSails_ = MenuPictureIndex("seaf56");
    picFiring_ = MenuPictureIndex("seaf43");
    struct CommandPlace {
        int32_t x, y, size;
        const char* picture;
    };
    // Row 0 is a filler that keeps the index equal to the number given to RunCommand. Commands 1
    // to 6 are the 36 pixel buttons, 7 and 8 the 25 pixel ones above them.
    static constexpr CommandPlace kCommands[9] = {{0, 0, 0, ""},          {137, 78, 36, "seaf61"},
                                                  {177, 78, 36, "seaf62"}, {217, 78, 36, "seaf60"},
                                                  {539, 78, 36, "seaf59"}, {579, 78, 36, "seaf58"},
                                                  {619, 78, 36, "seaf57"}, {182, 36, 25, "seaf73"},
                                                  {212, 36, 25, "seaf70"}};
    for (int32_t n = 1; n <= 8; ++n) {
        const CommandPlace& c = kCommands[n];
        // The lambda copies n, so each button keeps its own command number after the loop has
        // moved on.
        CommandButtons[size_t(n)] = CtrlButton(this, c.x, c.y, c.size, c.size, c.picture, [this, n] { RunCommand(n); });
    }
    ConfirmButton = CtrlButton(this, 284, 109, 19, 19, "seaf52", [this] { ConfirmHeading(); });
    CancelButton = CtrlButton(this, 489, 112, 19, 19, "seaf54", [this] { CancelHeading(); });
    LeftButton = CtrlButton(this, 309, 88, 19, 19, "seaf50", [this] { TurnLeft(); });
    RightButton = CtrlButton(this, 463, 89, 19, 19, "seaf51", [this] { TurnRight(); });
    // CtrlButton makes these visible at first; ShowGunButtons later decides by AtGun whether they
    // stay so.
    GunButtons[0] = CtrlButton(this, 68, 69, 17, 35, simplified ? "seaf47s" : "seaf47", [this] { BeginAim(); });
    GunButtons[1] = CtrlButton(this, 6, 69, 17, 35, "seaf76", [this] { LoadCannon(); });
    GunButtons[2] = CtrlButton(this, 8, 110, 17, 20, "seaf48", [this] { PreviousAmmunition(); });
    GunButtons[3] = CtrlButton(this, 69, 110, 17, 20, "seaf49", [this] { NextAmmunition(); });
    ChatLine = MakeShipChatLine(this, 232, 137, [this] { ChatEnter(); }, [this] { ChatHistoryUp(); },
                                [this] { ChatHistoryDown(); });
    ChannelButton = new TMav_DlgButton(this);
    PlaceShipChannelButton(ChannelButton, 158, 137, ChatLine);
    ChannelPopButton = new Tqo_Button(this);
    ChannelPopButton->SetBounds(138, 136, 20, 20);
    ChannelPopButton->Picture = MenuPictureIndex("btn001");
    ChannelPopButton->OnClick = [this] { OpenChannelPopup(); };
    ChannelPopButton->Visible = true;
    ChannelPopButton->Enabled = true;
    ChannelPop = new TMav_ChannelPop(2);
    // A pop-up of kind 2 reports its choice through OnSelect, so the channel choice reaches this
    // bar only because of this assignment.
    ChannelPop->OnSelect = [this](int32_t row) { SelectChannel(row); };
    if (MenuHandler()) MenuHandler()->AddForm(ChannelPop);
    WorkerPop = new TMav_WorkerPop();
    if (MenuHandler()) MenuHandler()->AddForm(WorkerPop);
    // Two characters are enough for the allowed angles of 15 to 85. The starting text is the same
    // 45 that BeginAim falls back to for unusable input.
    AngleEditor = new Tqo_Editor(this);
    AngleEditor->SetBounds(81, 39, 40, 18);
    AngleEditor->SetFontColor(0xFFE0);
    AngleEditor->SetMaxLength(2);
    AngleEditor->SetText("45");
    AngleEditor->Visible = true;
    AngleEditor->Enabled = true;
    // Hidden (with its children) until the ship sails.
    SetVisible(false);
    SetAmmunitionFrame();
    if (const TMav_Boat* s = OwnShip()) {
        // Turns the eight-way ship heading into a frame of the sheet's top row, which runs the
        // other way round: heading 0 is frame 1, heading 1 is frame 8, heading 7 is frame 2. The
        // mask keeps the index within the eight entries.
        static constexpr uint8_t kFacing[8] = {1, 8, 7, 6, 5, 4, 3, 2};
        FacingFrame = kFacing[s->Heading & 7];
        ShipKind = s->Kind;
    }
    LoadShipItems();
    // Both timers start now, so that the first blink and the first compass step wait their full
    // interval.
    LastBlink = TickNow();
    lastPhase_ = LastBlink;
}

// ---- the window ---------------------------------------------------------------------------

void TMav_CtrlBoat::Focus() {
    if (MenuHandler()) MenuHandler()->SetFocus(this);
}

// A registered bar is shown through the menu handler, an unregistered one by its own flag. The
// ordinary control bar is hidden in exchange, and HideBar reverses both.
void TMav_CtrlBoat::ShowBar() {
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->SetFormVisible(this, true);
    else SetVisible(true);
    // Has to follow the visibility change, because ShowGunButtons reads Visible to decide about
    // the gun buttons.
    ShowGunButtons();
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), false);
}

void TMav_CtrlBoat::HideBar() {
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->SetFormVisible(this, false);
    else SetVisible(false);
    ShowGunButtons();
    if (ControlForm() && MenuHandler()) MenuHandler()->SetFormVisible(ControlForm(), true);
}

void TMav_CtrlBoat::ShowGunButtons() {
    // The gun buttons are there only for a crew member at a gun.
    for (Tqo_AddButton* b : GunButtons)
        if (b) b->SetVisible(Visible && AtGun);
}

// The editor's text counts whenever there is an editor; angleText_ stands in only without one. The
// text is returned as typed, so BeginAim and RouteKey parse it themselves.
ByteString TMav_CtrlBoat::AngleText() const { return AngleEditor ? AngleEditor->Text : angleText_; }

void TMav_CtrlBoat::SetAngleText(const ByteString& text) {
    if (AngleEditor) AngleEditor->SetText(text);
    else angleText_ = text;
}

void TMav_CtrlBoat::ChatEnter() {
    if (!ChatLine) return;
    // The control bar and its editor are made with the game windows.
    if (!ControlForm() || !ControlForm()->ChatEditor) return;
    // The bar has no sending of its own: SendChat works on the control bar's editor, so the text
    // has to be there first. If the editor still holds the same text afterwards, the player's line
    // is kept.
    ControlForm()->ChatEditor->SetText(ChatLine->Text);
    ControlForm()->SendChat();
    // Sent, the control bar's line was cleared: the own line follows it.
    if (ControlForm()->ChatEditor->Text != ChatLine->Text) ChatLine->Clear();
}

// The two pop-ups are separate forms registered with the menu handler, so they are unregistered
// and freed here. FreeChannelPop also sets the pointers to null.
TMav_CtrlBoat::~TMav_CtrlBoat() {
    FreeChannelPop(ChannelPop);
    FreeChannelPop(WorkerPop);
}

// Shows a channel without the extra step of a player's own choice; SelectChannel passes true for
// that, which lets the whisper channel also empty and focus the chat-partner window.
void TMav_CtrlBoat::ShowChannel(int32_t index) { ShowShipChannel(ChannelButton, ChatLine, index, false); }
void TMav_CtrlBoat::SelectChannel(int32_t index) { ShowShipChannel(ChannelButton, ChatLine, index, true); }

void TMav_CtrlBoat::OpenChannelPopup() {
    if (ChannelPop) ChannelPop->Popup(0, 0);
}

void TMav_CtrlBoat::SetTalkTargetByName(const ByteString& name) {
    // The channel changes only if the name was accepted. A name that is not in the player list
    // leaves the channel as it was.
    if (SetShipTalkTargetByName(name)) ShowChannel(1);
}

void TMav_CtrlBoat::SetTalkTarget(int32_t playerId) {
    if (SetShipTalkTarget(playerId)) ShowChannel(1);
}

void TMav_CtrlBoat::ChatHistoryUp() { StepChatHistory(true); }
void TMav_CtrlBoat::ChatHistoryDown() { StepChatHistory(false); }

// The bar's chat line browses the control bar's history: the control bar steps it and the
// line takes the control bar's editor text.
void TMav_CtrlBoat::StepChatHistory(bool back) {
    if (!ChatLine) return;
    // The control bar and its editor are made with the game windows.
    if (!ControlForm() || !ControlForm()->ChatEditor) return;
    if (back) ControlForm()->HistoryBack();
    else ControlForm()->HistoryForward();
    ChatLine->SetText(ControlForm()->ChatEditor->Text);
}

void TMav_CtrlBoat::KeyDown(uint16_t& key, uint32_t) {
    // Taken before RouteKey runs, because a key it handles, such as Return, may itself move the
    // focus to the bar.
    const bool focused = MenuHandler() && MenuHandler()->Focused == this;
    // The own character's chat mode byte is not kept by this client's own character.
    if (RouteKey(key, focused, false) && MenuHandler() && ChatLine && ChatLine->Visible) MenuHandler()->SetFocus(ChatLine);
}

// Lays the pictures from back to front, so their order matters. It also moves on the compass and
// wind phases, the blink, Power and the firing frames; Draw skips it for a hidden bar, so these
// stand still while the bar is not shown.
void TMav_CtrlBoat::Paint() {
    const uint32_t now = TickNow();
    // The compass and the wind step every 350 ms (nothing of them shows before the first).
    if (now - lastPhase_ >= 350) {
        // Phase 0 exists only before the first step. After that the compass runs through 1 to 3
        // and the wind through 1 to 4, without returning to 0.
        compassPhase_ = compassPhase_ >= 3 ? 1 : static_cast<uint8_t>(compassPhase_ + 1);
        windPhase_ = windPhase_ >= 4 ? 1 : static_cast<uint8_t>(windPhase_ + 1);
        lastPhase_ = now;
    }
    Blink(now);
    if (ConfirmButton) ConfirmButton->Picture = ConfirmAlternate ? picConfirmBlink_ : picConfirm_;
    const int32_t x0 = Left, y0 = Top;
    DrawMenuPicture(picBack_, x0, y0, true);
    DrawMenuPicture(picDecor_, x0 + 556, y0 + 36, true);
    DrawMenuPicture(picDecor_, x0 + 586, y0 + 36, true);
    // The compass layers share one place and are drawn over each other, with the wind last. A
    // player who is not at the mast gets a plain piece of the bar sheet there instead.
    if (AtMast) {
        if (compassPhase_ >= 1) DrawMenuPictureRect(picCompass_, x0 + 358, y0 + 33, CtrlSheetFrame(compassPhase_), true);
        if (FacingFrame >= 1 && FacingFrame <= 16)
            DrawMenuPictureRect(picFacing_, x0 + 358, y0 + 33, CtrlSheetFrame(FacingFrame), true);
        // The two heading pictures are left out while the sails are furled, when the turn, confirm
        // and cancel buttons are refused as well.
        if (!SailsFurled) {
            if (CurrentHeading >= 1 && CurrentHeading <= 16)
                DrawMenuPictureRect(picHeading_, x0 + 358, y0 + 33, CtrlSheetFrame(CurrentHeading), true);
            // Shows AdjustedHeading, the heading a confirmation would really take, and not the
            // WantedHeading the player stepped to. It goes once the change is confirmed or
            // cancelled.
            if (HeadingPending && AdjustedHeading >= 1 && AdjustedHeading <= 16)
                DrawMenuPictureRect(picWanted_, x0 + 358, y0 + 33, CtrlSheetFrame(AdjustedHeading), true);
        }
        // Sector 8 stands for no usable wind angle and draws nothing. The phase picks the column
        // and the sector the row: phase 2 in sector 3 is cut at 76, 228.
        if (WindSector < 8 && windPhase_ >= 1) {
            const int32_t cx = (windPhase_ - 1) * 76, cy = WindSector * 76;
            DrawMenuPictureRect(picWind_, x0 + 358, y0 + 33, platform::Rect{cx, cy, cx + 76, cy + 76}, true);
        }
    } else {
        DrawMenuPictureRect(picBars_, x0 + 358, y0 + 33, platform::Rect{0, 92, 75, 169}, true);
    }
    // The label strips: source top, bottom and right, then the place.
    static constexpr int32_t kStrips[5][5] = {
        {0, 14, 101, 680, 45}, {16, 30, 101, 687, 68}, {32, 46, 101, 695, 91}, {48, 62, 101, 699, 112}, {64, 78, 102, 23, 39}};
    for (const auto& st : kStrips)
        DrawMenuPictureRect(picLabels_, x0 + st[3], y0 + st[4], platform::Rect{0, st[0], st[2], st[1]}, true);
    if (MaxDurabilityShown != 0) {
        // A full bar is 69 pixels wide: 350 of 500 gives 48. The product is formed in 64 bits so
        // that large values cannot overflow, and the test above keeps the division from a zero
        // maximum.
        const int32_t w = static_cast<int32_t>(int64_t{CurrentDurability} * 69 / MaxDurabilityShown);
        DrawMenuPictureRect(picBars_, x0 + 712, y0 + 142, platform::Rect{74, 132, 74 + w, 139}, true);
    }
    // Worked out anew at each paint, so a change of wind, sails, crew or supplies shows without
    // any notice to the bar.
    Power = ComputePower();
    if (MaxPower > 0) {
        const int32_t w = static_cast<int32_t>(int64_t{Power} * 69 / MaxPower);
        DrawMenuPictureRect(picBars_, x0 + 592, y0 + 142, platform::Rect{74, 126, 74 + w, 133}, true);
    }
    if (ReloadBar) {
        // A finished bar stays on display, since only BeginAim discards it.
        ReloadBar->Advance(now);
        if (UiSurface()) ReloadBar->Draw(*UiSurface(), now);
    }
    if (AmmunitionAvailable)
        DrawMenuPictureRect(picBars_, x0 + 36, y0 + 109,
                            platform::Rect{AmmunitionIcon[0], AmmunitionIcon[1], AmmunitionIcon[2], AmmunitionIcon[3]},
                            true);
    // The post icons: rows 0, 18, 36 and 54 of one sheet, the fifth a picture of its own.
    static constexpr int32_t kPostIconX[4] = {245, 267, 291, 480};
    for (int32_t i = 0; i < 4; ++i)
        DrawMenuPictureRect(picPostIcons_, x0 + kPostIconX[i], y0 + 35, platform::Rect{0, 18 * i, 18, 18 * i + 18}, true);
    DrawMenuPicture(picPostIcon5_, x0 + 504, y0 + 35, true);
    // The sails of the manned masts, 22 x 23 frames in two rows of eight.
    static constexpr int32_t kSailX[5] = {0, 182, 213, 557, 588};
    for (int32_t mast = 1; mast <= 4; ++mast) {
        // The Post value of the entry picks the frame: 10 is the second frame of the lower row,
        // cut at 22, 23. An entry with Id 0 has nobody at that mast.
        const int32_t s = MastPosts[size_t(mast)].Post;
        if (MastPosts[size_t(mast)].Id == 0 || s < 1 || s > 16) continue;
        const int32_t sx = (s <= 8 ? s - 1 : s - 9) * 22, sy = s <= 8 ? 0 : 23;
        DrawMenuPictureRect(picSails_, x0 + kSailX[mast], y0 + 37, platform::Rect{sx, sy, sx + 22, sy + 23}, true);
    }
    AnimateFiring(now);
    if (FireFrame >= 1 && FireFrame <= 4) {
        // Frame 0 draws nothing. The place is given in screen pixels, not from the corner of the
        // bar, and lies above the bar's top of 442.
        const int32_t fx = (FireFrame - 1) * 86;
        DrawMenuPictureRect(picFiring_, 120, 377, platform::Rect{fx, 0, fx + 86, 83}, true);
    }
    // Each row is a value and its place on the bar. Supply[2] is the count that the power methods
    // take as the number of sailors.
    const int32_t counters[4][3] = {
        {Supply[1], 723, 45}, {AmmunitionTotal, 727, 68}, {Supply[2], 736, 91}, {FourthCounter, 740, 113}};
    for (const auto& c : counters)
        DrawSizedText(0, x0 + c[1], y0 + c[2], 0, 0xFFE0, 0, 60, 15, ByteString(std::to_string(c[0])), true);
}

void TMav_CtrlBoat::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t x0 = Left, y0 = Top;
    // The post icons' labels and the gauges' values lie under the children; the hints of the
    // controls and their covers over them.
    DrawPostIconHover(handler.MouseX - x0, handler.MouseY - y0, TickNow());
    DrawGaugeHints(handler.MouseX - x0, handler.MouseY - y0);
    // The window counts as hovered only from 30 pixels below its top.
    if (ScreenRectContains(handler.MouseX, handler.MouseY) && handler.MouseY >= Top + 30) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    DrawHoverHints(handler.MouseX - x0, handler.MouseY - y0);
    // Covers over the controls of posts the player does not hold.
    if (!AtGun) DrawMenuPictureRect(picBars_, x0, y0 + 65, platform::Rect{0, 168, 103, 234}, true);
    // Painted after the children, so the covers hide these buttons without disabling them. The
    // refusal itself lies in the AtMast test at the start of each method they call.
    if (!AtMast) {
        for (const Tqo_AddButton* b : {LeftButton, RightButton})
            if (b) DrawMenuPicture(picSteerCover_, x0 + b->Left, y0 + b->Top, true);
        for (const Tqo_AddButton* b : {ConfirmButton, CancelButton})
            if (b) DrawMenuPicture(picConfirmCover_, x0 + b->Left, y0 + b->Top, true);
    }
    // The hovered command button's hint, under it.
    for (int32_t n = 1; n <= 8; ++n) {
        const Tqo_AddButton* b = CommandButtons[size_t(n)];
        if (!b || handler.Hovered != b) continue;
        const int32_t hx = n <= 6 ? b->Left + 1 : b->Left, hy = n <= 6 ? 80 : 62;
        DrawSizedText(0, x0 + hx, y0 + hy, 0, 0x0841, 0xFFE0, 148, 15, Hints[size_t(n)], false);
    }
}

// A missing path or an unreadable file leaves the list empty; ShipItemValue then answers 0 and
// ShipItemName an empty text for each part.
void TMav_CtrlBoat::LoadShipItems() {
    const auto path = DataPath("dat\\ShipItem.dat");
    const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    shipItems_ = bytes ? ParseShipItems(ByteString(*bytes)) : std::vector<ShipItemRecord>{};
}

// Returns the Load of the first record with this number. A result of 0 can mean either an unknown
// part or a part whose load is 0.
int32_t TMav_CtrlBoat::ShipItemValue(int32_t partId) const {
    for (const ShipItemRecord& r : shipItems_)
        if (r.PartId == partId) return r.Load;
    return 0;
}

ByteString TMav_CtrlBoat::ShipItemName(int32_t partId) const {
    for (const ShipItemRecord& r : shipItems_)
        if (r.PartId == partId) return r.Name;
    return {};
}

// A heading outside 1 to 16 gives 0, which is also the angle of heading 13, so the result cannot
// tell the two apart.
int16_t TMav_CtrlBoat::HeadingAngle(int32_t heading) {
    return heading >= 1 && heading <= 16 ? kCtrlHeadingAngles[size_t(heading)] : 0;
}

int32_t TMav_CtrlBoat::ShipId() const { return BoatManager() ? BoatManager()->OwnShipId : 0; }
// A ship carries the character id of its captain. The test against 0 keeps a player without a ship
// from matching a role whose id is still 0.
bool TMav_CtrlBoat::IsCaptain() const { return OwnRole() && ShipId() != 0 && ShipId() == OwnRole()->CharacterId; }
int32_t TMav_CtrlBoat::MapId() const { return SceneCtrl() ? SceneCtrl()->CurrentMapId : 0; }
TMav_Boat* TMav_CtrlBoat::OwnShip() const { return BoatManager() ? BoatManager()->OwnShip : nullptr; }
bool TMav_CtrlBoat::ShipAtSea() const { return BoatManager() && BoatManager()->AtSea; }
void TMav_CtrlBoat::Note(const ByteString& text) const { Context().MessageLog().AddNote(text, 0); }

// The picks and the repair question reach the bar through its global when they come: the
// voyage may have ended and the bar been freed before the next press or the answer.
void TMav_CtrlBoat::RunCommand(int32_t command) {
    if (command < 1 || command > 8) return;
    // Repair is exempt because a crew member holding a repair post may use it without being
    // captain.
    if (command != 7 && !IsCaptain()) {
        Note("你不是船长，无法使用");
        return;
    }
    ByteWriter w;
    switch (command) {
        case 1:
            if (MapId() == 9857 && NoFighting) {
                Note("海上总坛无法战斗");
            } else if (OwnShip() && OwnShip()->Kind == 7) {
                Note("幽灵船不能肉搏");
            } else if (GameCursor()) {
                GameCursor()->SetCursor(1);
                GameCursor()->BeginPick([] {
                    int32_t x = 0, y = 0;
                    // The point is read when the click arrives and not when the command was
                    // chosen, so a camera that moved in between is taken into account.
                    CtrlClickPoint(x, y);
                    if (TMav_CtrlBoat* bar = CtrlBoat()) bar->MeleePicked(CtrlShipAt(x, y));
                });
            }
            return;
        case 2: {
            const TMav_Boat* s = OwnShip();
            // A destination of 0, 0 counts as none, so the player has to click a direction on the
            // map before this command does anything.
            if (!s || (s->DestX == 0 && s->DestY == 0)) {
                Note("请先点画面，启动行驶方向");
                return;
            }
            // The flag flips at once, without waiting for an answer. An old value of 1 becomes 0
            // and sends 2; any other value becomes 1 and sends 1.
            const uint8_t was = UnderWay;
            UnderWay = was == 1 ? 0 : 1;
            w.Byte(was == 1 ? 2 : 1);
            CtrlSend(40, w.Buffer());
            return;
        }
        case 3: {
            // The flag holds the furled state, so the byte looks reversed: leaving the furled
            // state sends 1 and furling sends 2. That agrees with commands 2 and 6, where 1
            // switches on and 2 switches off.
            const uint8_t was = SailsFurled;
            SailsFurled = was ? 0 : 1;
            Hints[3] = was ? "收帆" : "扬帆";
            w.Byte(was ? 1 : 2);
            CtrlSend(41, w.Buffer());
            return;
        }
        case 4:
            // Aid needs both ships at rest: the own ship is tested here, the other one in
            // AidPicked once it has been picked.
            if (BoatManager() && BoatManager()->IsOwnShipMoving()) {
                Note("请先把船停泊");
            } else if (GameCursor()) {
                GameCursor()->SetCursor(6);
                GameCursor()->BeginPick([] {
                    int32_t x = 0, y = 0;
                    CtrlClickPoint(x, y);
                    if (TMav_CtrlBoat* bar = CtrlBoat()) bar->AidPicked(CtrlShipAt(x, y));
                });
            }
            return;
        case 5: {
            bool crew = false;
            // Entry 1 does not count here, although SendHeading and LoadCannon search the list
            // from 1.
            for (size_t i = 2; i <= 7; ++i) crew = crew || Crew[i].Id != 0;
            if (!crew) Note("没有船员可以分配工作");
            else OpenAllotWork(2);
            return;
        }
        case 6: {
            const uint8_t was = Rowing;
            Rowing = was ? 0 : 1;
            Hints[6] = was ? "用水手划" : "无水手划";
            w.Byte(was ? 2 : 1);
            CtrlSend(42, w.Buffer());
            return;
        }
        case 7:
            if (InRepair && OwnRepairPost >= 20) {
                // Repair posts start at 20, so post 22 becomes tag 3. The tag travels with the
                // question and comes back to RepairAnswered, which sends it as the room number
                // byte.
                const int32_t tag = OwnRepairPost - 19;
                if (OKCancelForm())
                    OKCancelForm()->AskOkCancel(tag, "你现在要修复船只吗？", [](bool ok, int32_t t) {
                        if (TMav_CtrlBoat* bar = CtrlBoat()) bar->RepairAnswered(ok, t);
                    });
            } else {
                Note(IsCaptain() ? "船内没有修复室或修复室已满" : "你担任的工作不是修复师");
            }
            return;
        case 8:
            if (MapId() == 9857) {
                Note("特殊场景不能使用此指令");
            } else if (GameCursor()) {
                // The picture of cursor 49 is loaded before the cursor is selected. Landing passes
                // on the clicked point itself, since it needs a place and not a ship.
                GameCursor()->LoadScreenCursor(49, "cursor\\cur54_02.ani");
                GameCursor()->SetCursor(49);
                GameCursor()->BeginPick([] {
                    int32_t x = 0, y = 0;
                    CtrlClickPoint(x, y);
                    if (TMav_CtrlBoat* bar = CtrlBoat()) bar->LandPicked(x, y);
                });
            }
            return;
        default:
            return;
    }
}

void TMav_CtrlBoat::MeleePicked(int32_t hoveredShipId) {
    const TMav_Boat* own = OwnShip();
    // A click on open water gives id 0; that and a click on the own ship end without a note.
    if (!BoatManager() || !own || hoveredShipId == 0 || hoveredShipId == own->Id) return;
    const TMav_Boat* target = BoatManager()->GetBoat(BoatManager()->FindBoatById(hoveredShipId));
    if (!target) return;
    // The reach is a square, tested on each axis by itself: 100 across and 100 down is still
    // allowed, 101 on either axis is refused.
    if (std::abs(target->X - own->X) > 100 || std::abs(target->Y - own->Y) > 100) {
        Note("船只太远，无法肉搏");
        return;
    }
    // A ship of another kind gets no request and the player no note.
    if (target->Kind >= 1 && target->Kind <= 6) {
        ByteWriter w;
        w.Int32(target->Id);
        CtrlSend(33, w.Buffer());
    }
}

void TMav_CtrlBoat::AidPicked(int32_t hoveredShipId) {
    const TMav_Boat* own = OwnShip();
    if (!BoatManager() || hoveredShipId == 0 || (own && hoveredShipId == own->Id)) return;
    // Stored before the remaining checks, so a ship that is then refused for moving is still the
    // LastTarget.
    LastTarget = hoveredShipId;
    const TMav_Boat* target = BoatManager()->GetBoat(BoatManager()->FindBoatById(hoveredShipId));
    if (!target) return;
    if (target->VelocityX != 0 || target->VelocityY != 0) {
        Note("对方船要在停泊状态");
        return;
    }
    ByteWriter w;
    w.Int32(target->Id);
    CtrlSend(43, w.Buffer());
}

void TMav_CtrlBoat::LandPicked(int32_t x, int32_t y) {
    // Ends the cursor's action whatever comes of the click, including the refusals below.
    if (GameCursor()) GameCursor()->CancelAction();
    const TMav_Boat* own = OwnShip();
    if (!own) return;
    if (std::abs(x - own->X) > 200 || std::abs(y - own->Y) > 200) {
        Note("距离太远，无法登陆");
        return;
    }
    // IsSeaCell takes map pixels, while IsCellBlocked takes cells of 16 pixels: x 330 is cell 20.
    // A point that fails either test sends nothing and gives no note.
    if (RudDraw() && RudDraw()->IsSeaCell(x, y) && !RudDraw()->IsCellBlocked(x / 16, y / 16)) {
        ByteWriter w;
        w.Int16(static_cast<int16_t>(x));
        w.Int16(static_cast<int16_t>(y));
        CtrlSend(52, w.Buffer());
        // Shown as soon as the request is handed over, without waiting for an answer.
        Note("登岸后，可利用〔指令〕->〔行动〕->〔出海〕按钮出海");
    }
}

void TMav_CtrlBoat::RepairAnswered(bool ok, int32_t tag) {
    if (!ok) return;
    ByteWriter w;
    w.Int32(ShipId());
    w.Byte(static_cast<uint8_t>(tag));
    CtrlSend(23, w.Buffer());
}

// Sorts an angle into eight sectors of about 45 degrees, numbered against the growing angle:
// around 0 is sector 0, around 45 is 7, around 90 is 6, so 100 gives 6. Sector 0 spans the wrap
// from 339 to 23. Anything outside 0 to 360, such as the 0xFFFF that ComputePower treats as no
// wind, gives 8.
uint8_t TMav_CtrlBoat::WindSectorOf(int32_t a) {
    if ((a >= 0 && a <= 23) || (a >= 339 && a <= 360)) return 0;
    if (a >= 24 && a <= 68) return 7;
    if (a >= 69 && a <= 113) return 6;
    if (a >= 114 && a <= 158) return 5;
    if (a >= 159 && a <= 203) return 4;
    if (a >= 204 && a <= 248) return 3;
    if (a >= 249 && a <= 293) return 2;
    if (a >= 294 && a <= 338) return 1;
    return 8;
}

void TMav_CtrlBoat::SetWindAngle(uint16_t angle) {
    WindAngle = angle;
    WindSector = WindSectorOf(angle);
    // A heading waiting for confirmation follows the new wind at once. CurrentHeading stays as it
    // is until the player confirms again.
    AdjustedHeading = HeadingForWind(WantedHeading);
}

// Turns a heading that the wind sector does not allow into the opposite one, eight steps away. In
// sector 2 heading 3 becomes 11, that is 135 degrees becomes 315; in sector 7 heading 12 becomes
// 4. Sector 8 changes nothing.
uint8_t TMav_CtrlBoat::HeadingForWind(uint8_t h) const {
    auto in = [h](int a, int b) { return h >= a && h <= b; };
    bool up = false, down = false;
    switch (WindSector) {
        case 0: up = in(6, 8), down = in(9, 13); break;
        case 1: up = in(4, 8), down = in(9, 11); break;
        case 2: up = in(1, 8); break;
        case 3: up = in(1, 7), down = h == 16; break;
        case 4: up = in(1, 4), down = in(13, 16); break;
        case 5: up = in(1, 2), down = in(11, 16); break;
        case 6: down = in(9, 16); break;
        case 7: up = in(7, 8), down = in(9, 14); break;
        default: break;
    }
    // The ranges marked up lie within 1 to 8 and those marked down within 9 to 16, so the result
    // stays within 1 to 16. A new range has to keep to that split.
    return up ? static_cast<uint8_t>(h + 8) : (down ? static_cast<uint8_t>(h - 8) : h);
}

void TMav_CtrlBoat::TurnLeft() {
    if (!AtMast || !ShipAtSea()) return;
    if (SailsFurled) {
        Note("现在是收帆状态");
        return;
    }
    // Steps down and wraps from 1 to 16, that is from 90 to 68 degrees. This only prepares the
    // change; no request goes out until ConfirmHeading.
    WantedHeading = WantedHeading <= 1 ? 16 : static_cast<uint8_t>(WantedHeading - 1);
    AdjustedHeading = HeadingForWind(WantedHeading);
    HeadingPending = 1;
    Focus();
}

void TMav_CtrlBoat::TurnRight() {
    if (!AtMast || !ShipAtSea()) return;
    if (SailsFurled) {
        Note("现在是收帆状态");
        return;
    }
    // Steps up and wraps from 16 to 1, so WantedHeading stays within the sixteen headings.
    WantedHeading = WantedHeading >= 16 ? 1 : static_cast<uint8_t>(WantedHeading + 1);
    AdjustedHeading = HeadingForWind(WantedHeading);
    HeadingPending = 1;
    Focus();
}

// Sends the angle of CurrentHeading, so the caller has to set that first. The sender's post comes
// from the own entry in the crew list and stays 0 when there is none.
void TMav_CtrlBoat::SendHeading() {
    uint8_t post = 0;
    const int32_t own = OwnRole() ? OwnRole()->CharacterId : 0;
    for (size_t i = 1; i <= 7; ++i)
        if (Crew[i].Id != 0 && Crew[i].Id == own) post = Crew[i].Post;
    uint8_t group = 0;
    // Folds three ranges of posts into a number within their group: 1 to 5 stay, 10 to 16 become 1
    // to 7 and 20 to 26 become 1 to 7. Post 12 is sent as 3, and any other post as 0.
    if (post >= 1 && post <= 5) group = post;
    else if (post >= 10 && post <= 16) group = static_cast<uint8_t>(post - 9);
    else if (post >= 20 && post <= 26) group = static_cast<uint8_t>(post - 19);
    ByteWriter w;
    w.Int32(ShipId());
    w.Byte(group);
    w.Int16(HeadingAngle(CurrentHeading));
    CtrlSend(17, w.Buffer());
}

void TMav_CtrlBoat::ConfirmHeading() {
    if (!AtMast || !HeadingPending || !ShipAtSea()) return;
    if (SailsFurled) {
        Note("现在是收帆状态");
        return;
    }
    // Takes the heading corrected for the wind and has to come before SendHeading, which reads it.
    // WantedHeading keeps the player's own step, so the next turn counts on from there.
    CurrentHeading = AdjustedHeading;
    HeadingPending = 0;
    ConfirmAlternate = false;
    SendHeading();
    Focus();
}

void TMav_CtrlBoat::CancelHeading() {
    if (!AtMast || !HeadingPending || !ShipAtSea()) return;
    if (SailsFurled) {
        Note("现在是收帆状态");
        return;
    }
    // Puts the next turn back to start from the heading in force. AdjustedHeading may stay stale
    // here, because it is shown only while a change is pending and each turn computes it anew.
    WantedHeading = CurrentHeading;
    HeadingPending = 0;
    ConfirmAlternate = false;
}

void TMav_CtrlBoat::Blink(uint32_t now) {
    if (!HeadingPending) return;
    // The difference is unsigned, so it stays right when the tick counter wraps. Confirming and
    // cancelling both clear ConfirmAlternate, which leaves the button on its plain picture.
    if (now - LastBlink >= 200) {
        ConfirmAlternate = !ConfirmAlternate;
        LastBlink = now;
    }
}

void TMav_CtrlBoat::LoadCannon() {
    if (!AtGun || !ShipAtSea() || Charging) return;
    if (!AmmunitionAvailable) {
        Note("弹药用尽了");
        return;
    }
    if (const TMav_Boat* s = OwnShip(); s && IsInSafeArea(MapId(), s->X, s->Y)) {
        Note("船只在安全区域不能发炮");
        return;
    }
    // A ReloadBar that is still there means a load is running or waiting to be fired, so no second
    // one is asked for until BeginAim has used it up.
    if (ReloadBar) return;
    int32_t gun = 0;
    // The captain's gun comes from OwnGunPost, another crew member's from the own entry in the
    // crew list. Gun posts begin at 10, so post 12 is gun 3.
    if (IsCaptain()) {
        gun = OwnGunPost - 9;
    } else {
        const int32_t own = OwnRole() ? OwnRole()->CharacterId : 0;
        for (size_t i = 1; i <= 7; ++i)
            if (Crew[i].Id != 0 && Crew[i].Id == own) gun = Crew[i].Post - 9;
    }
    // Only gun posts 10-16 name a gun; anything else sends nothing.
    if (gun < 1 || gun > 7) return;
    LastGun = static_cast<uint8_t>(gun);
    ByteWriter w;
    w.Int32(ShipId());
    w.Byte(static_cast<uint8_t>(gun));
    w.Byte(AmmunitionKind);
    CtrlSend(30, w.Buffer());
}

void TMav_CtrlBoat::BeginAim() {
    if (!AtGun || !ShipAtSea()) return;
    if (!AmmunitionAvailable) {
        Note("弹药用尽了");
        return;
    }
    // Cursor 46 means aiming is already under way, so a second press must not use up another load.
    if (GameCursor() && GameCursor()->CursorNumber == 46) return;
    if (!ReloadBar) return;
    // Brings the bar up to the present moment, since it may have run out after the last paint and
    // Finished would still say no.
    ReloadBar->Advance(TickNow());
    if (!ReloadBar->Finished) return;
    // The load is used up on entering the aim and not at the shot, so another LoadCannon is
    // possible only from here on.
    ReloadBar.reset();
    int32_t angle = 0;
    // Text that is no number or lies outside 15 to 85 is replaced by 45, in the editor too, so the
    // player sees the angle that will be used.
    if (!TryStrToInt(AngleText(), angle) || angle < 15 || angle > 85) {
        SetAngleText("45");
        angle = 45;
    }
    // Fixed now for AimClicked to send; a later change in the editor no longer affects this shot.
    FiringAngle = angle;
    if (Tqo_Cursor* cursor = GameCursor()) {
        // The cursor's aiming action refuses a target in the sea maps' safe areas: it
        // takes them from the sea's one table.
        for (int32_t map : {9801, 9804, 9812, 9813, 9823}) {
            SeaBox box;
            if (SafeAreaOf(map, box)) cursor->SafeZones[map] = {box.Left, box.Top, box.Right, box.Bottom};
        }
        cursor->LoadScreenCursor(46, "cursor\\cur52_02.ani");
        cursor->SetCursor(46);
        // An empty pick procedure: the cursor's aiming action (46) takes the click, ends
        // the charging and, outside the safe area, comes back to AimClicked.
        cursor->BeginPick(nullptr);
    }
}

void TMav_CtrlBoat::AimClicked(int32_t x, int32_t y) {
    // While Charging is set, LoadCannon and both ammunition arrows do nothing; clearing it opens
    // them again.
    Charging = 0;
    ByteWriter w;
    w.Int32(ShipId());
    w.Byte(static_cast<uint8_t>(OwnGunPost - 9));
    w.Int16(static_cast<int16_t>(x));
    w.Int16(static_cast<int16_t>(y));
    w.Byte(static_cast<uint8_t>(FiringAngle));
    w.Byte(GunClass);
    CtrlSend(31, w.Buffer());
}

void TMav_CtrlBoat::PreviousAmmunition() {
    if (!AtGun || Charging) return;
    if (!AmmunitionAvailable) {
        Note("弹药用尽了");
        return;
    }
    // Kind k is counted in Supply[k + 2], so kinds 1 to 6 are entries 3 to 8. Empty kinds are
    // skipped: from kind 5 with Supply[6] at 0 and Supply[5] at 12 the choice is kind 3. There is
    // no wrap, so with nothing lower in stock the selection stays.
    for (int32_t k = AmmunitionKind - 1; AmmunitionKind >= 2 && k >= 1; --k) {
        if (Supply[size_t(k + 2)] > 0) {
            AmmunitionKind = static_cast<uint8_t>(k);
            SetAmmunitionFrame();
            return;
        }
    }
}

void TMav_CtrlBoat::NextAmmunition() {
    if (!AtGun || Charging) return;
    if (!AmmunitionAvailable) {
        Note("弹药用尽了");
        return;
    }
    // The same search upwards, ending at kind 6 without a wrap.
    for (int32_t k = AmmunitionKind + 1; AmmunitionKind <= 5 && k <= 6; ++k) {
        if (Supply[size_t(k + 2)] > 0) {
            AmmunitionKind = static_cast<uint8_t>(k);
            SetAmmunitionFrame();
            return;
        }
    }
}

// Picks the lowest kind in stock. With none left, AmmunitionAvailable goes to 0, which makes the
// gun methods answer with the note of no ammunition; AmmunitionKind keeps its old value.
void TMav_CtrlBoat::SelectFirstAmmunition() {
    for (int32_t k = 1; k <= 6; ++k) {
        if (Supply[size_t(k + 2)] > 0) {
            AmmunitionKind = static_cast<uint8_t>(k);
            AmmunitionAvailable = 1;
            SetAmmunitionFrame();
            return;
        }
    }
    AmmunitionAvailable = 0;
    AmmunitionIcon = {};
}

void TMav_CtrlBoat::UseAmmunition(int32_t kind) {
    if (kind < 1 || kind > 6) return;
    uint16_t& count = Supply[size_t(kind + 2)];
    // The count is unsigned, so taking one from 0 would wrap to 65535. The early return also keeps
    // AmmunitionTotal in step with the single counts.
    if (count == 0) return;
    --count;
    --AmmunitionTotal;
    if (count == 0) SelectFirstAmmunition();
}

// Sets the 26 x 26 piece of the bar sheet that Paint draws: kind 4 is cut from 122, 26 to 148, 52.
// A kind outside 1 to 6 leaves the last icon in place.
void TMav_CtrlBoat::SetAmmunitionFrame() {
    static constexpr int32_t kIcons[6][2] = {{70, 0}, {96, 26}, {70, 26}, {122, 26}, {122, 0}, {143, 0}};
    if (AmmunitionKind < 1 || AmmunitionKind > 6) return;
    const int32_t* p = kIcons[AmmunitionKind - 1];
    AmmunitionIcon = {p[0], p[1], p[0] + 26, p[1] + 26};
}

const std::array<uint8_t, 91>& TMav_CtrlBoat::SineTable() { return kCtrlSineTable; }

// Folds each quarter back onto the table and turns the sign beyond 180: 210 reads entry 30 and
// gives -0.5. An angle outside 0 to 360 gives 0, so callers pass a positive one.
double TMav_CtrlBoat::SineOf(int32_t a) {
    if (a == 360) a = 0;
    if (a >= 0 && a <= 90) return kCtrlSineTable[size_t(a)] / 100.0;
    if (a >= 91 && a <= 180) return kCtrlSineTable[size_t(180 - a)] / 100.0;
    if (a >= 181 && a <= 270) return -kCtrlSineTable[size_t(a - 180)] / 100.0;
    if (a >= 271 && a <= 359) return -kCtrlSineTable[size_t(360 - a)] / 100.0;
    return 0;
}

// Adds up sails, rowing, the ship's base and PartBonus, and does not go below 0, because a sail
// can count negatively when its angle to the wind exceeds 180.
int32_t TMav_CtrlBoat::ComputePower() const {
    int32_t p = 0;
    if (!SailsFurled && WindAngle != 0xFFFF) {
        // Masts count from 1, and the limit of 5 bounds the index whatever MannedMasts says. Each
        // sail gives its power times the sine of its angle to the wind: wind 120 against sail 30
        // is 90 degrees, so a SailPower of 40 counts in full.
        for (size_t i = 1; i <= std::min<size_t>(MannedMasts, 5); ++i)
            p += CtrlNearest(SineOf(std::abs(int32_t{WindAngle} - Masts[i].SailAngle)) * Masts[i].SailPower);
    }
    const int32_t sailors = Supply[2];
    const int32_t base = ShipKind >= 1 && ShipKind <= 8 ? kCtrlBasePower[ShipKind] : 0;
    const int32_t rowing = Rowing ? CtrlNearest(sailors * 0.1) : 0;
    // With no sailors the rowing drops out and the base is halved. For kind 2, sails of 40, a
    // bonus of 5 and 30 sailors rowing, the sum is 40 + 3 + 55 + 5 = 103; without sailors it is 40
    // + 28 + 5 = 73.
    const int32_t power = sailors > 0 ? p + rowing + base + PartBonus : p + CtrlNearest(base * 0.5) + PartBonus;
    return power < 0 ? 0 : power;
}

// The upper end for ComputePower: each sail counts in full as if square to the wind, and the
// rowing share is added even while Rowing is off.
int32_t TMav_CtrlBoat::ComputeMaxPower() const {
    int32_t sum = 0;
    for (size_t i = 1; i <= std::min<size_t>(MannedMasts, 5); ++i) sum += Masts[i].SailPower;
    const int32_t base = ShipKind >= 1 && ShipKind <= 8 ? kCtrlBasePower[ShipKind] : 0;
    return sum + CtrlNearest(Supply[2] * 0.1) + base + PartBonus;
}

// Acts on the bar's keys and answers whether the chat line should take the focus. A and D steer
// only while the bar has the focus; otherwise they fall through to the last line.
bool TMav_CtrlBoat::RouteKey(uint16_t key, bool focused, bool chatMode) {
    if ((key == 'A' || key == 'D') && focused) {
        if (key == 'A') WantedHeading = WantedHeading <= 1 ? 16 : static_cast<uint8_t>(WantedHeading - 1);
        else WantedHeading = WantedHeading >= 16 ? 1 : static_cast<uint8_t>(WantedHeading + 1);
        AdjustedHeading = HeadingForWind(WantedHeading);
        HeadingPending = 1;
        return false;
    }
    // F1 to F6 stand for commands 1 to 6 in order. Commands 7 and 8 have no key and are reached by
    // their buttons.
    if (key >= platform::VK_F1 && key < platform::VK_F1 + 6) {
        RunCommand(key - platform::VK_F1 + 1);
        return false;
    }
    if (key == platform::VK_RETURN) {
        ConfirmHeading();
        return false;
    }
    if (key == platform::VK_SPACE) {
        BeginAim();
        return false;
    }
    if (key == 'C') {
        LoadCannon();
        return false;
    }
    // Moves the angle one degree at a time and stops at 15 and 85. Text that is not a number is
    // left alone here and is corrected by BeginAim.
    if ((key == 'W' || key == 'S') && !AngleText().empty()) {
        int32_t angle = 0;
        if (TryStrToInt(AngleText(), angle)) {
            if (key == 'W' && angle < 85) ++angle;
            if (key == 'S' && angle > 15) --angle;
            SetAngleText(std::to_string(angle));
        }
    }
    // Reached by the keys not used up above, and also by W and S.
    return focused || chatMode;
}

}  // namespace qc

namespace qc {

// Besides drawing the label, this opens the crew pop-up: Kind is set to the icon under the mouse,
// and the pop-up comes once the hover has lasted more than 400 ms.
void TMav_CtrlBoat::DrawPostIconHover(int32_t mx, int32_t my, uint32_t now) {
    static constexpr int32_t kIconX[6] = {0, 245, 267, 289, 480, 502};
    static constexpr int32_t kLabelX[6] = {0, 244, 267, 291, 480, 504};
    static const char* const kLabels[6] = {"", "桅杆", "炮台", "修复室", "待命人员", "位置"};
    const bool popupOpen = WorkerPop && WorkerPop->IsOpen();
    for (int32_t n = 1; n <= 5; ++n) {
        if (mx < kIconX[n] || mx >= kIconX[n] + 18 || my < 35 || my >= 53) continue;
        if (WorkerPop) WorkerPop->Kind = static_cast<uint8_t>(n);
        // The start is taken only once, so moving on to a neighbouring icon does not restart the
        // wait.
        if (!PostHover) PostHover = true, PostHoverStart = now;
        if (now - PostHoverStart > 400 && WorkerPop && !popupOpen) WorkerPop->Popup(0, 0);
        DrawSizedText(0, Left + kLabelX[n], Top + 55, 0, 0x0841, 0xFFE0, 148, 15, kLabels[n], false);
    }
    // The hover ends only when the 400 ms are over and no pop-up is open. A mouse that leaves
    // after 100 ms and is back at 300 ms therefore still gets the pop-up on the first count.
    if (PostHover && now - PostHoverStart > 400 && !(WorkerPop && WorkerPop->IsOpen())) PostHover = false;
}

// Starts at frame 0, which shows nothing, so the first picture comes a little over 100 ms later. A
// call during a running animation starts it again from the beginning.
void TMav_CtrlBoat::StartFireAnimation() {
    FireAnimating = true;
    FireFrame = 0;
    FireFrameDelay = 100;
    FireFrameTime = TickNow();
}

void TMav_CtrlBoat::AnimateFiring(uint32_t now) {
    // Moves at most one frame per paint, and only after the delay has been exceeded. The delays of
    // frames 0 to 4 add up to 100 + 100 + 100 + 150 + 250 = 700 ms, the shortest time a full run
    // can take.
    if (!FireAnimating || now - FireFrameTime <= FireFrameDelay) return;
    FireFrameTime = now;
    if (FireFrame >= 4) {
        FireFrame = 0;
        FireFrameDelay = 100;
        FireAnimating = false;
        return;
    }
    ++FireFrame;
    // The frame just reached lasts: 100 ms up to frame 2, 150 ms frame 3, 250 ms frame 4.
    FireFrameDelay = FireFrame == 3 ? 150 : FireFrame == 4 ? 250 : 100;
}

namespace {

// The left and top edges belong to the box, the right and bottom ones do not, so boxes that touch
// never both match.
bool CtrlOver(int32_t mx, int32_t my, int32_t l, int32_t t, int32_t r, int32_t b) {
    return mx >= l && mx < r && my >= t && my < b;
}

// Every hint of the window: its colours on an opaque ground, 15 pixels a line.
void CtrlHint(const TMav_CtrlBoat& w, int32_t x, int32_t y, int32_t wrap, const ByteString& text) {
    DrawSizedText(0, w.Left + x, w.Top + y, 0, 0x0841, 0xFFE0, wrap, 15, text, false);
}

}  // namespace

void TMav_CtrlBoat::DrawGaugeHints(int32_t mx, int32_t my) {
    auto hint = [this](int32_t x, int32_t y, int32_t wrap, const ByteString& text) { CtrlHint(*this, x, y, wrap, text); };
    if (CtrlOver(mx, my, 583, 139, 668, 152))
        hint(572, 119, 300, "动力值 " + std::to_string(Power) + "/" + std::to_string(MaxPower));
    if (CtrlOver(mx, my, 703, 139, 787, 152))
        hint(647, 119, 148,
             "耐久度 " + std::to_string(CurrentDurability) + "/" + std::to_string(MaxDurabilityShown));
    // The item number is the ammunition kind plus 2, the same offset that leads to its count in
    // Supply.
    if (CtrlOver(mx, my, 37, 110, 60, 131)) hint(26, 90, 148, TMav_SeaSupply::ItemName(AmmunitionKind + 2));
}

// Shows the key for a control only to a player who holds the post it belongs to. The keys named
// have to agree with RouteKey: W, S, C and space for the gun, A, D and Enter for the mast.
void TMav_CtrlBoat::DrawHoverHints(int32_t mx, int32_t my) {
    auto over = [mx, my](int32_t l, int32_t t, int32_t r, int32_t b) { return CtrlOver(mx, my, l, t, r, b); };
    auto hint = [this](int32_t x, int32_t y, int32_t wrap, const ByteString& text) { CtrlHint(*this, x, y, wrap, text); };
    if (AtGun) {
        if (over(77, 40, 123, 52)) hint(126, 40, 148, "按W→加,按S→减");
        if (over(7, 69, 40, 84)) hint(45, 69, 148, "快键按'C'");
        if (over(68, 69, 100, 84)) hint(105, 69, 148, "快键按空白键");
    }
    if (AtMast) {
        if (over(307, 87, 327, 108)) hint(332, 87, 148, "快键按'A'");
        if (over(462, 89, 482, 110)) hint(486, 89, 148, "快键按'D'");
        if (over(282, 110, 302, 129)) hint(306, 110, 148, "快键按Enter");
    }
}

}  // namespace qc
