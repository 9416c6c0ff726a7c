/*
 * Runs the bottom panel of the ship building screen: its arrows and chat line, the hover
 * information and the markers over the ship picture. The panel keeps no construction records; its
 * handlers read and change the state behind BuildShip() and do nothing while that is null. Arrow
 * clicks and arrow keys share the same scroll methods, which move the first shown page or place
 * and then let the building state reload its pictures. Chat and channel work goes through the
 * control bar's editor and channel button, so the control bar holds the history and does the
 * sending. Draw paints the backdrop first, then the child controls, then whatever belongs under
 * the mouse.
 */
#include "features/sea/mav_buildstock.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildship.h"
#include "features/sea/mav_seautil.h"
#include "net/qo_comm.h"
#include "platform/vk.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_selecttalker.h"
#include "world/qo_playermanager.h"

namespace qc {

struct FeaturesSeaMavBuildstockInstances {
    TMav_BuildStock* BuildStock = nullptr;
};

// Returns a reference to the stored pointer, so OpenBuildStock can have it filled and
// CloseBuildStock can hand it over for freeing; null means no panel is open.
TMav_BuildStock*& BuildStock() { return Instance<FeaturesSeaMavBuildstockInstances>().BuildStock; }

// Creates the panel on the first call and answers the existing one afterwards, without showing or
// focusing it again. The lower arrows are settled here from the ship type known at this moment, so
// the type has to be in the building state before the panel opens.
TMav_BuildStock& OpenBuildStock() {
    if (!BuildStock()) {
        AdoptShipWindow(BuildStock());
        if (MenuHandler()) {
            MenuHandler()->SetFormVisible(BuildStock(), true);
            MenuHandler()->SetFocus(BuildStock()->ChatLine);
        } else {
            BuildStock()->SetVisible(true);
        }
        BuildStock()->HideLowerArrowsForSmallShip();
    }
    return *BuildStock();
}

void CloseBuildStock() {
    if (!BuildStock()) return;
    // Modal mode is ended while the panel still exists; the next line gives the panel up.
    if (MenuHandler()) MenuHandler()->SetModal(false, nullptr);
    CloseAndFreeLater(BuildStock());
}

// Keeps the panel's channel button and the control bar's button on the same channel, then gives
// the chat line the focus. With `select` set and channel 1 chosen, the talker form's input is
// cleared too; a caller that has just set a talk target passes false, which leaves that input
// alone.
void ShowShipChannel(Tqo_DlgButton* own, Tqo_GrBasic* chat, int32_t index, bool select) {
    if (own) own->ShowChannel(index);
    if (ControlForm() && ControlForm()->ChannelButton) ControlForm()->ChannelButton->ShowChannel(index);
    if (chat && MenuHandler()) MenuHandler()->SetFocus(chat);
    if (select && index == 1 && SelectTalkerForm()) SelectTalkerForm()->ClearInput();
}

// The editor passes a key and a state to its handlers; the wrappers drop both, so the ship windows
// can hand in plain callbacks. The callbacks are moved into the editor and live as long as it
// does.
Tqo_Editor* MakeShipChatLine(Tqo_GrBasic* owner, int32_t x, int32_t y, Notification enter, Notification up,
                             Notification down) {
    auto* line = new Tqo_Editor(owner);
    line->SetBounds(x, y, 336, 20);
    line->SetMaxLength(84);
    line->OnEnter = [enter = std::move(enter)](uint16_t&, uint32_t) { enter(); };
    line->OnPageUp = [up = std::move(up)](uint16_t&, uint32_t) { up(); };
    line->OnPageDown = [down = std::move(down)](uint16_t&, uint32_t) { down(); };
    line->Visible = true;
    line->Enabled = true;
    return line;
}

void PlaceShipChannelButton(TMav_DlgButton* button, int32_t x, int32_t y, Tqo_Editor* chat) {
    button->SetBounds(x, y, 76, 20);
    // The callback keeps the bare editor pointer, so the chat line must exist before this call and
    // must not be freed while the button can still be clicked.
    button->OnFocusEditor = [chat] {
        if (MenuHandler() && chat) MenuHandler()->SetFocus(chat);
    };
    button->Visible = true;
    button->Enabled = true;
}

// Sends through the control bar's editor. Whether the text went out is read from that editor: if
// SendChat changed its text, the line is cleared; if the text is still there, the line keeps it
// and the player can press enter again.
void ShipChatEnter(Tqo_Editor* line) {
    if (!line || !ControlForm() || !ControlForm()->ChatEditor) return;
    ControlForm()->ChatEditor->SetText(line->Text);
    ControlForm()->SendChat();
    if (ControlForm()->ChatEditor->Text != line->Text) line->Clear();
}

// The history belongs to the control bar: its editor takes the step and the resulting text is
// copied back, which overwrites whatever was typed in the line.
void ShipChatHistory(Tqo_Editor* line, bool back) {
    if (!line || !ControlForm() || !ControlForm()->ChatEditor) return;
    if (back) ControlForm()->HistoryBack();
    else ControlForm()->HistoryForward();
    line->SetText(ControlForm()->ChatEditor->Text);
}

// The handler must let go of the pop-up, both as the current pop-up and as a listed form, before
// the delete; otherwise it would keep a dangling pointer. The caller's own pointer is not reset.
void FreeShipPopup(Tqo_Form* pop) {
    if (!pop) return;
    if (MenuHandler()) {
        if (MenuHandler()->Popup == pop) MenuHandler()->SetPopup(nullptr);
        MenuHandler()->RemoveForm(pop);
    }
    delete pop;
}

namespace {

constexpr int32_t kPanelTop = 480;

void StockNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* StockButton(Tqo_GrBasic* panel, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                        Notification click) {
    auto* b = new Tqo_Button(panel);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(click);
    b->Visible = true;
    b->Enabled = true;
    return b;
}

void ShowButton(Tqo_Button* b, bool shown) {
    if (b) b->SetVisible(shown);
}

// Right and bottom edges are excluded, so a box from 62 to 72 covers the ten columns 62 to 71,
// matching a button of width 10.
bool InBox(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// The hover information's lines from `offset` on: load amount, power effect, then the
// range or defence line; answers the offset after them.
int32_t DrawPartDetails(const TMav_BuildShip& s, const ShipSlot& part, int32_t x, int32_t y) {
    DrawSizedText(0, x, y, 0, 0xFFFF, 0x001F, 200, 16, part.Name, false);
    DrawSizedText(0, x, y + 20, 0, 0xFFFF, 0x001F, 200, 16, "耐久度：" + std::to_string(part.Durability), false);
    int32_t offset = 40;
    const int32_t i = s.FindShipItem(part.PartId);
    // A part id that the part table lacks leaves rec null; the name and durability above still
    // show, because they come from the slot itself.
    const ShipItemRecord* rec = i >= 0 ? &s.ShipItems[size_t(i)] : nullptr;
    if (rec && rec->Load != 0) {
        DrawSizedText(0, x, y + offset, 0, 0xFFFF, 0x001F, 200, 16, "置入量：" + std::to_string(rec->Load), false);
        offset += 20;
    }
    if (rec && rec->Power != 0)
        DrawSizedText(0, x, y + offset, 0, 0xFFFF, 0x001F, 200, 16, "影响动力：" + std::to_string(int32_t{rec->Power}), false);
    offset += 20;
    const ByteString line = TMav_BuildStock::RangeOrDefenceLine(part.PartId);
    if (!line.empty()) {
        DrawSizedText(0, x, y + offset, 0, 0xFFFF, 0x001F, 200, 16, line, false);
        offset += 20;
    }
    return offset;
}

}  // namespace

// ---- the channel button and pop-up ------------------------------------------------------------

TMav_DlgButton::TMav_DlgButton(Tqo_GrBasic* parent)
    : Tqo_DlgButton(parent, ControlForm() && ControlForm()->ChannelButton && ControlForm()->ChannelButton->CrossServer,
                    ControlForm() && ControlForm()->ChannelButton && ControlForm()->ChannelButton->ImmortalChannel) {
    // Takes over the control bar's labels and current channel, so both buttons agree before the
    // first click.
    if (ControlForm() && ControlForm()->ChannelButton) {
        ChannelLabels = ControlForm()->ChannelButton->ChannelLabels;
        ShowChannel(ControlForm()->ChannelButton->Channel);
    }
}

void TMav_DlgButton::MouseDown(uint32_t, int32_t, int32_t) {
    int32_t next = Channel + 1;
    // Channels run 0 to 6, or 0 to 7 with the immortal channel. From 6 the next click gives 7 with
    // that channel and wraps to 0 without it.
    if (next > (ImmortalChannel ? 7 : 6)) next = 0;
    ShowChannel(next);
    if (ControlForm() && ControlForm()->ChannelButton) ControlForm()->ChannelButton->ShowChannel(next);
    if (OnFocusEditor) OnFocusEditor();
    if (BuildStock()) BuildStock()->HideLowerArrowsForSmallShip();
}

TMav_ChannelPop::TMav_ChannelPop(uint8_t kind) : Kind(kind) {
    if (kind == 1) SetBounds(152, 322, 90, 170);
    else SetBounds(140, 406, 90, 170);
}

void TMav_ChannelPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    // The row is looked up from the handler's mouse position; the passed point serves only when
    // there is no handler.
    const int32_t row = RowAt(MenuHandler() ? MenuHandler()->MouseX : x, MenuHandler() ? MenuHandler()->MouseY : y);
    if (row < 0) return;
    // Kind 1 is the pop-up the building panel creates and reports straight to that panel; another
    // kind answers through its OnSelect callback.
    if (Kind == 1) {
        if (BuildStock()) BuildStock()->SelectChannel(row);
    } else if (OnSelect) {
        OnSelect(row);
    }
    if (BuildStock()) BuildStock()->HideLowerArrowsForSmallShip();
}

// ---- the panel ----------------------------------------------------------------------------------

TMav_BuildStock::TMav_BuildStock() {
    SetBounds(0, kPanelTop, 800, 120);
    Enabled = true;
    EndButton = StockButton(this, 3, 8, 55, 26, "seaf21", [this] { EndClicked(); });
    ChatLine = MakeShipChatLine(this, 246, 12, [this] { ChatEnter(); }, [this] { ChatHistoryUp(); },
                                [this] { ChatHistoryDown(); });
    PopButton = StockButton(this, 153, 12, 20, 20, "btn001", [this] { OpenChannelPopup(); });
    ChannelButton = new TMav_DlgButton(this);
    // Must follow the creation of ChatLine, because the button captures that pointer for its focus
    // callback.
    PlaceShipChannelButton(ChannelButton, 173, 13, ChatLine);
    BarLeft = StockButton(this, 23, 74, 28, 28, "seaf29", [this] { ScrollBarLeft(); });
    BarRight = StockButton(this, 658, 74, 28, 28, "seaf30", [this] { ScrollBarRight(); });
    MiddleLeft = StockButton(this, 136, -88, 16, 16, "seaf27", [this] { ScrollMiddleLeft(); });
    MiddleRight = StockButton(this, 552, -88, 16, 16, "seaf28", [this] { ScrollMiddleRight(); });
    LowerLeft = StockButton(this, 166, -32, 16, 16, "seaf27", [this] { ScrollLowerLeft(); });
    LowerRight = StockButton(this, 509, -32, 16, 16, "seaf28", [this] { ScrollLowerRight(); });
    UpArrow = StockButton(this, 62, 72, 10, 11, "seaf25", [this] { PreviousInPage(); });
    DownArrow = StockButton(this, 62, 89, 10, 11, "seaf26", [this] { NextInPage(); });
    picChatFrame_ = MenuPictureIndex("seaf33");
    picDiscard_ = MenuPictureIndex("seaf31");
    picHover_ = MenuPictureIndex("seaf22");
    picMarker_ = MenuPictureIndex("seaf23");
    picBarFrame_ = MenuPictureIndex("tbr002");
    picBarFill_ = MenuPictureIndex("tbr001");
    // The pop-up is a form of its own, registered with the handler and not parented to the panel,
    // so the destructor has to free it explicitly.
    ChannelPop = new TMav_ChannelPop(1);
    if (MenuHandler()) MenuHandler()->AddForm(ChannelPop);
    SetVisible(false);
}

TMav_BuildStock::~TMav_BuildStock() { FreeChannelPop(ChannelPop); }

// Ship type 1 gets no lower-row arrows. Code that may have shown them again calls this afterwards,
// so the order matters: show first, then hide.
void TMav_BuildStock::HideLowerArrowsForSmallShip() {
    if (BuildShip() && BuildShip()->ShipType == 1) ShowButton(LowerLeft, false), ShowButton(LowerRight, false);
}

// Showing brings back the right arrows of both rows and leaves the left ones as they are. For ship
// type 1 the lower right arrow is shown and then hidden again by the last line.
void TMav_BuildStock::ShowOrderControls(bool shown) {
    ShowButton(ChannelButton, shown);
    if (ChatLine) ChatLine->SetVisible(shown);
    ShowButton(MiddleRight, shown);
    ShowButton(LowerRight, shown);
    if (shown) HideLowerArrowsForSmallShip();
}

void TMav_BuildStock::SetShownPartNumber() {
    TMav_BuildShip* s = BuildShip();
    // The marked bar slot stays in place while pages scroll beneath it, so the number is looked up
    // anew after each scroll. With FirstPage 3 and SelectedBar 2 the page is 3 + 2 - 1 = 4, and
    // the number is that page's selected slot.
    if (s && s->SelectedBar > 0) s->PanelPartNumber = s->SelectedSlot(s->FirstPage + s->SelectedBar - 1);
}

void TMav_BuildStock::ScrollBarLeft() {
    TMav_BuildShip* s = BuildShip();
    // Scrolling is blocked while something is picked up, since Selection names a bar slot or
    // rectangle by position and would then point at other contents.
    if (!s || s->Selection != 0) return;
    // An arrow hides on the click that finds the end, not on the one that reaches it. From page 2
    // a click moves to page 1 and shows the right arrow; the next click hides the left arrow.
    if (s->FirstPage <= 1) {
        ShowButton(BarLeft, false);
    } else {
        ShowButton(BarRight, true);
        s->LoadBarPictures(--s->FirstPage);
    }
    SetShownPartNumber();
}

void TMav_BuildStock::ScrollBarRight() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0) return;
    // Seven bar slots show twelve pages, so 6 is the last useful first page: it shows pages 6 to
    // 12.
    if (s->FirstPage >= 6) {
        ShowButton(BarRight, false);
    } else {
        ShowButton(BarLeft, true);
        s->LoadBarPictures(++s->FirstPage);
    }
    SetShownPartNumber();
}

void TMav_BuildStock::PreviousInPage() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0 || s->SelectedBar < 1) return;
    uint8_t& slot = s->SelectedSlot(s->FirstPage + s->SelectedBar - 1);
    // Slots count from 1, so a value of 0 or 1 has nothing before it; stopping here also keeps the
    // unsigned byte from wrapping below zero.
    if (slot < 2) {
        ShowButton(UpArrow, false);
    } else {
        ShowButton(DownArrow, true);
        --slot;
    }
    SetShownPartNumber();
}

void TMav_BuildStock::NextInPage() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0 || s->SelectedBar < 1) return;
    const int32_t page = s->FirstPage + s->SelectedBar - 1;
    uint8_t& slot = s->SelectedSlot(page);
    // The limit is tested first because Stock does no range check and slot 51 would lie outside
    // the page's array. Stepping also stops at the first empty slot, so parts beyond a gap cannot
    // be reached from here.
    if (slot < TMav_BuildShip::kPageSlots && s->Stock(page, slot + 1).PartId != 0) {
        ShowButton(UpArrow, true);
        ++slot;
    } else {
        ShowButton(DownArrow, false);
    }
    SetShownPartNumber();
}

void TMav_BuildStock::ScrollMiddleLeft() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0) return;
    // The middle row starts at place 13, so 13 is the lowest first place and nothing lies to the
    // left of it.
    if (s->FirstMiddle < 14) return ShowButton(MiddleLeft, false);
    ShowButton(MiddleRight, true);
    s->ShowMiddleRowFrom(s->FirstMiddle - 1);
}

void TMav_BuildStock::ScrollMiddleRight() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0) return;
    // The row shows five places, so FirstMiddle + 5 is the one about to scroll in: at 13 that is
    // place 18. At 23 the row ends at 27, and the first test stops before place 28, which opens
    // the lower row. A place not present on this ship ends the row earlier.
    if (s->FirstMiddle >= 23 || s->Place(s->FirstMiddle + 5).Present == 0) return ShowButton(MiddleRight, false);
    ShowButton(MiddleLeft, true);
    s->ShowMiddleRowFrom(s->FirstMiddle + 1);
}

void TMav_BuildStock::ScrollLowerLeft() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0) return;
    if (s->FirstLower < 29) return ShowButton(LowerLeft, false);
    ShowButton(LowerRight, true);
    s->ShowLowerRowFrom(s->FirstLower - 1);
}

void TMav_BuildStock::ScrollLowerRight() {
    TMav_BuildShip* s = BuildShip();
    if (!s || s->Selection != 0) return;
    // Four places show here, so at 28 the next one is 32. At 39 the row ends with place 42, the
    // last there is; the first test keeps Place from being asked for 43, beyond its array.
    if (s->FirstLower >= 39 || s->Place(s->FirstLower + 4).Present == 0) return ShowButton(LowerRight, false);
    ShowButton(LowerLeft, true);
    s->ShowLowerRowFrom(s->FirstLower + 1);
}

// True means the key is one of the four arrows, even when the scroll itself was refused or had
// reached its end.
bool TMav_BuildStock::ArrowKey(uint16_t key) {
    switch (key) {
    case platform::VK_UP: PreviousInPage(); return true;
    case platform::VK_DOWN: NextInPage(); return true;
    case platform::VK_LEFT: ScrollBarLeft(); return true;
    case platform::VK_RIGHT: ScrollBarRight(); return true;
    default: return false;
    }
}

void TMav_BuildStock::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (BuildShip()) BuildShip()->PickUp(x, y);
}

void TMav_BuildStock::EndClicked() {
    if (BuildShip()) BuildShip()->EndClicked();
}

// ---- chat ------------------------------------------------------------------------------------

void TMav_BuildStock::ChatEnter() { ShipChatEnter(ChatLine); }
void TMav_BuildStock::ChatHistoryUp() { ShipChatHistory(ChatLine, true); }
void TMav_BuildStock::ChatHistoryDown() { ShipChatHistory(ChatLine, false); }

void TMav_BuildStock::ShowChannel(int32_t index) { ShowShipChannel(ChannelButton, ChatLine, index, false); }

void TMav_BuildStock::SelectChannel(int32_t index) { ShowShipChannel(ChannelButton, ChatLine, index, true); }

namespace {

// Without a control form no target is stored, yet the chat line is still written.
void ShipTalkTarget(const Tqo_Player& player, const ByteString& name) {
    if (ControlForm()) ControlForm()->TalkTargetId = player.Id;
    Context().MessageLog().AddChatLineFrom("交谈对象设为 " + name, 3, true, -1);
}

}  // namespace

// An unknown name leaves the current target unchanged and tells the player by a note;
// SetShipTalkTarget fails silently for an unknown id.
bool SetShipTalkTargetByName(const ByteString& name) {
    const int32_t index = PlayerManager() ? PlayerManager()->IndexOfName(name) : -1;
    const Tqo_Player* player = index >= 0 ? PlayerManager()->GetPlayer(index) : nullptr;
    if (player == nullptr) return StockNote(name + " 不在游戏中"), false;
    ShipTalkTarget(*player, name);
    return true;
}

bool SetShipTalkTarget(int32_t playerId) {
    const Tqo_Player* player = PlayerManager() ? PlayerManager()->Find(playerId) : nullptr;
    if (player == nullptr) return false;
    ShipTalkTarget(*player, player->Name);
    return true;
}

void TMav_BuildStock::SetTalkTargetByName(const ByteString& name) {
    // The channel moves to 1 only once a target was found, so a mistyped name leaves the channel
    // as it was.
    if (SetShipTalkTargetByName(name)) ShowChannel(1);
}

void TMav_BuildStock::OpenChannelPopup() {
    if (ChannelPop) ChannelPop->Popup(0, 0);
}

// ---- drawing -----------------------------------------------------------------------------------

ByteString TMav_BuildStock::RangeOrDefenceLine(int32_t partId) {
    if (partId == 20) return "射程：长程";
    if (partId == 21 || partId == 22) return "射程：中程";
    if (partId == 23 || partId == 24) return "射程：短程";
    // Ids 40 to 44 map onto names 2 to 6 of the table: 42 gives 42 - 38 = 4. Id 45 guards against
    // two kinds and joins names 2 and 6, the first and last of that range.
    if (partId >= 40 && partId <= 44) return "防御：" + ByteString(ShipCargoNames[partId - 38]);
    if (partId == 45) return "防御：" + ByteString(ShipCargoNames[2]) + "," + ByteString(ShipCargoNames[6]);
    return {};
}

void TMav_BuildStock::DrawStockInfo(int32_t barSlot, int32_t x, int32_t y) {
    TMav_BuildShip* s = BuildShip();
    if (!s) return;
    const ShipSlot* part = s->PageSelectedPart(s->FirstPage + barSlot - 1);
    if (!part) return;
    const int32_t offset = DrawPartDetails(*s, *part, x, y);
    // The number is the slot position within the page, so it belongs to the marked bar slot alone;
    // the other bar slots show the details without it.
    if (barSlot == s->SelectedBar)
        DrawSizedText(0, x, y + offset, 0, 0xFFFF, 0x0540, 24, 16, std::to_string(s->PanelPartNumber), false);
}

void TMav_BuildStock::DrawPlaceInfo(int32_t rect, int32_t x, int32_t y) {
    TMav_BuildShip* s = BuildShip();
    if (!s) return;
    const int32_t place = s->PlaceOfRect(rect);
    // Place indexes its array unchecked, so the number is tested before it is used.
    if (place < 1 || place > TMav_BuildShip::kPlaces) return;
    // The cabin shows just its label and is handled before the empty test, so it is named even
    // when its record holds no part.
    if (place == TMav_BuildShip::kCabinPlace) return DrawSizedText(0, x, y, 0, 0xFFFF, 0x001F, 200, 16, "舰长室", false);
    const ShipSlot& part = s->Place(place);
    if (part.PartId == 0) return;
    DrawPartDetails(*s, part, x, y);
}

ByteString TMav_BuildStock::HintAt(int32_t x, int32_t y) const {
    // The mouse point is in screen coordinates while the boxes match the arrow positions set in
    // the constructor, so the panel's corner is subtracted. Whether an arrow is visible plays no
    // part in the hint.
    const int32_t px = x - Left, py = y - Top;
    if (InBox(px, py, 62, 72, 72, 83)) return "快键 按「↑」";
    if (InBox(px, py, 62, 89, 72, 100)) return "快键 按「↓」";
    if (InBox(px, py, 23, 74, 51, 108)) return "快键 按「←」";
    if (InBox(px, py, 658, 74, 686, 108)) return "快键 按「→」";
    return {};
}

void TMav_BuildStock::DrawTimeBar(const TMav_TimeBar& bar) {
    DrawMenuPicture(picBarFrame_, bar.Outer.Left, bar.Outer.Top, true);
    DrawMenuPictureRect(picBarFill_, bar.Outer.Left + 6, bar.Outer.Top + 3,
                        platform::Rect{bar.Bar.Left, bar.Bar.Top, bar.Bar.Right, bar.Bar.Bottom}, true);
}

void TMav_BuildStock::Paint() {
    TMav_BuildShip* s = BuildShip();
    if (ChatLine && ChatLine->Visible) {
        DrawMenuPicture(picChatFrame_, Left + 152, Top + 10, true);
        // The range test protects the name table: type 0 would index it at -1.
        if (s && s->ShipType >= 1 && s->ShipType <= 8) {
            const ByteString kind(ShipKindNames[s->ShipType - 1]);
            // Centres the text by counting 8 pixels per byte: a name of 4 bytes takes 32 of the
            // 112 pixels, leaving 40 on each side, so it starts at 142 + 40 = 182.
            DrawSizedText(0, 142 + (112 - 8 * int32_t(kind.size())) / 2, 342, 0, 0x0015, 0, 300, 20, kind, true);
        }
    }
    if (!s) return;
    // Centred the same way in 138 pixels from 75: 10 bytes give (138 - 80) / 2 = 29 and start at
    // 104. From 18 bytes on the text begins to the left of 75.
    DrawSizedText(0, 75 + (138 - 8 * int32_t(s->ShipName.size())) / 2, 19, 0, 0xFFE0, 0, 300, 20, s->ShipName, true);
    // The bars advance with the building state's tick; here they are only drawn.
    for (const auto& bar : s->TimeBars)
        if (bar) DrawTimeBar(*bar);
    for (int32_t slot = 1; slot <= TMav_BuildShip::kBuilders; ++slot) {
        const ShipSlot& b = s->Builder(slot);
        if (b.PartId != 0) DrawSizedText(0, 730, 43 + 105 * slot, 0, 0xFFFF, 0x0540, 128, 16, b.BuilderName, false);
    }
}

void TMav_BuildStock::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    TMav_BuildShip* s = BuildShip();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    // A newly chosen bar slot, or a part back from the ship in a page's second slot or
    // later, brings the page's up and down arrows back.
    if (s && s->PanelArrowsShown) {
        ShowButton(UpArrow, true), ShowButton(DownArrow, true);
        // The request counts once. Left set, it would show both arrows on every frame and undo the
        // hiding done by PreviousInPage and NextInPage.
        s->PanelArrowsShown = false;
    }
    if (s && TMav_BuildShip::InDiscardArea(mx, my)) {
        if (s->Selection != 0) DrawMenuPicture(picDiscard_, Left + 716, Top + 60, true);
        DrawSizedText(0, 748, 564, 0, 0x0841, 0xFFE0, 100, 20, "丢弃", false);
    }
    if (s && s->SelectedBar > 0) {
        const auto [x, y] = TMav_BuildShip::BarOrigin(s->SelectedBar);
        DrawMenuPicture(picMarker_, x, y, true);
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    // Draws the child controls over the backdrop and the bar marker; the hover frames and texts
    // below come later so that they lie on top. The null test follows this call, so the controls
    // still appear without a building state.
    Tqo_Form::Draw(handler);
    if (!s) return;
    // Hover information is held back while a part is picked up or the order window is open. The
    // three hit tests form a chain, so at most one of builder, bar and place answers.
    if (s->Selection == 0 && !s->OrderWindowOpen) {
        if (const int32_t h = TMav_BuildShip::HitBuilder(mx, my); h > 0) {
            const ShipSlot& b = s->Builder(h);
            // The text is placed to the left of the mouse by its own width, 8 pixels per byte: 6
            // bytes start 48 pixels left of it.
            DrawSizedText(0, mx - 8 * int32_t(b.Name.size()), my - 20, 0, 0xFFFF, 0x001F, 200, 16, b.Name, false);
            // The frame marks an empty builder slot here, while bar slots and places are framed
            // when they hold a part.
            if (b.PartId == 0) {
                const auto [x, y] = TMav_BuildShip::BuilderOrigin(h);
                DrawMenuPicture(picHover_, x, y, true);
            }
        } else if (const int32_t o = TMav_BuildShip::HitBar(mx, my); o > 0) {
            if (s->PageSelectedPart(s->FirstPage + o - 1)) {
                const auto [x, y] = TMav_BuildShip::BarOrigin(o);
                DrawMenuPicture(picHover_, x, y, true);
            }
            DrawStockInfo(o, mx + 15, my - 40);
        } else if (const int32_t v = TMav_BuildShip::HitPlaceRect(mx, my); v > 0) {
            const int32_t place = s->PlaceOfRect(v);
            if (place >= 1 && place <= TMav_BuildShip::kPlaces && s->Place(place).PartId != 0) {
                const auto [x, y] = TMav_BuildShip::PlaceRectOrigin(v);
                DrawMenuPicture(picHover_, x, y, true);
            }
            DrawPlaceInfo(v, mx + 15, my - 40);
        }
    }
    if (const ByteString hint = HintAt(mx, my); !hint.empty())
        DrawSizedText(0, mx + 15, my, 0, 0x0841, 0xFFE0, 200, 20, hint, false);
    // Values 101 to 121 stand for place rectangles 1 to 21, so 105 marks rectangle 5. Bar slots 1
    // to 7 stay below 100 and get their marker from SelectedBar above.
    if (s->Selection > 100) {
        const auto [x, y] = TMav_BuildShip::PlaceRectOrigin(s->Selection - 100);
        DrawMenuPicture(picMarker_, x, y, true);
    }
    if (s->Selection != 0) DrawMenuPicture(picHover_, mx - 30, my - 30, true);
}

}  // namespace qc
