/*
 * Sells coach and ferry tickets through three drop-down lists whose Tag holds the chosen row, with
 * -1 for none. A click in the line list runs SelectLine, which rebuilds the destinations and
 * ticket kinds and clears the price. A click in either of the other lists runs UpdatePrice. Buy
 * checks every choice again, sends a five-byte request and closes the window. Open must fill the
 * line list first, because ChosenLine turns its row into the line number that the later steps work
 * from.
 */
#include "features/transport/mav_cartticket.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "features/transport/cart_routes.h"
#include "features/transport/cart_tables.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {

// Holds the pointer to the open window; null means none is open, which is what
// OpenCartTicketWindow tests.
struct FeaturesTransportMavCartticketInstances {
    TMav_CartTicket* CartTicketWindow = nullptr;
};

TMav_CartTicket*& CartTicketWindow() { return Instance<FeaturesTransportMavCartticketInstances>().CartTicketWindow; }

namespace {

void TicketNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The stations whose ticket office sells no tickets of the first two lines.
bool RefusesFirstLines(int32_t stationId) {
    // Both ranges include their ends, so station 10 between them is not refused.
    return (stationId >= 6 && stationId <= 9) || (stationId >= 11 && stationId <= 13);
}

}  // namespace

void FreeCartPop(Tqo_GrBasic* pop) {
    if (!pop) return;
    if (MenuHandler()) {
        // The menu handler has to let go of the list, both as open pop-up and as registered form,
        // before the delete below; otherwise it would keep a pointer to freed memory.
        if (MenuHandler()->Popup == pop) MenuHandler()->SetPopup(nullptr);
        MenuHandler()->RemoveForm(pop);
    }
    delete pop;
}

// ---- the drop-down rows shared with the boarding window -----------------------------------

int32_t CartPopRowAt(const Tqo_GrBasic& pop, int32_t x, int32_t y, int32_t fromX, int32_t rows) {
    // All bounds are inclusive and a gap lies between rows: row 0 covers Top + 10 to 26 and row 1
    // covers 30 to 46, so a point at Top + 28 gives -1.
    if (x < pop.Left + fromX || x > pop.Left + 132) return -1;
    for (int32_t r = 0; r < rows; ++r)
        if (y >= pop.Top + 10 + 20 * r && y <= pop.Top + 26 + 20 * r) return r;
    return -1;
}

void DrawCartPopRows(const Tqo_GrBasic& pop, const Tqo_MenuHandler& handler, const std::vector<ByteString>& names,
                     int32_t first, int32_t count, int32_t textX, int32_t fromX) {
    // Uses the same hit test as the mouse handlers, so the highlighted row is the one a click
    // would choose.
    const int32_t hover = CartPopRowAt(pop, handler.MouseX, handler.MouseY, fromX, count);
    for (int32_t r = 0; r < count; ++r) {
        // Added in 64 bits so that a large `first` cannot overflow. Drawing stops where the names
        // end: with first 4, count 6 and 7 names, only rows 0 to 2 are drawn.
        const int64_t at = int64_t{first} + r;
        if (at < 0 || at >= static_cast<int64_t>(names.size())) break;
        const bool over = r == hover;
        DrawSizedText(0, pop.Left + textX, pop.Top + 10 + 20 * r, 0, over ? 0x07E0 : 0x001F, over ? 0xF800 : 0, 128,
                      15, names[static_cast<size_t>(at)], true);
    }
}

// Reads the list's Width and Height, so SetBounds must have run before. At 129 by 151 the down
// button starts at 134 and the 13-pixel thumb travels from 20 to 121, so at its lowest it just
// touches that button.
void SkinCartDestinationList(TMav_PopForm& pop) {
    pop.RowsPerPage = 6;
    pop.BuildScrollButtons();
    pop.TrackPicture = MenuPictureIndex("cwugon21");
    pop.UpButton->SetBounds(pop.Width - 16, 2, 15, 15);
    pop.UpButton->Picture = MenuPictureIndex("cwugon22");
    pop.UpButton->Visible = true;
    pop.DownButton->SetBounds(pop.Width - 16, pop.Height - 17, 15, 15);
    pop.DownButton->Picture = MenuPictureIndex("cwugon23");
    pop.DownButton->Visible = true;
    pop.Thumb->SetBounds(pop.Width - 15, 20, 13, 13);
    pop.Thumb->Picture = MenuPictureIndex("cwugon24");
    pop.Thumb->SetMinPos(20);
    pop.Thumb->SetMaxPos(pop.Height - 30);
    pop.Thumb->Visible = true;
}

// The track is drawn in two pieces that meet: at height 151 the first starts at 20 and is 102
// high, and the second starts at 122 with the picture's rows from 190 on.
void DrawCartDestinationTrack(const TMav_PopForm& pop) {
    DrawMenuPictureRect(pop.TrackPicture, pop.Left + pop.Width - 16, pop.Top + 20,
                        platform::Rect{0, 0, 15, pop.Height - 49}, true);
    DrawMenuPictureRect(pop.TrackPicture, pop.Left + pop.Width - 16, pop.Top + pop.Height - 29,
                        platform::Rect{0, 190, 15, 200}, true);
}

// ---- the three lists -------------------------------------------------------------------------

TMav_CartTicketPop1::TMav_CartTicketPop1(TMav_CartTicket& owner) : owner_(owner) {
    SetBounds(109, 253, 129, 151);
    Picture = MenuPictureIndex("Ctg002");
    Tag = -1;
}

void TMav_CartTicketPop1::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, false);
    DrawCartPopRows(*this, handler, Names, 0, static_cast<int32_t>(Names.size()), 8, 8);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_CartTicketPop1::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = CartPopRowAt(*this, x, y, 8, static_cast<int32_t>(Names.size()));
    if (row < 0) return;
    // Tag is set before the call because SelectLine and ChosenLine read the chosen row from it.
    Tag = row;
    owner_.SelectLine(owner_.Station);
}

TMav_CartTicketPop2::TMav_CartTicketPop2(TMav_CartTicket& owner) : owner_(owner) {
    SetBounds(327, 253, 129, 151);
    Picture = MenuPictureIndex("Ctg002");
    Tag = -1;
    SkinCartDestinationList(*this);
}

void TMav_CartTicketPop2::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, false);
    DrawCartDestinationTrack(*this);
    DrawCartPopRows(*this, handler, owner_.Destinations, TopRow, ShownRows, 15, 20);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_CartTicketPop2::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = CartPopRowAt(*this, x, y, 20, ShownRows);
    // A short last page leaves rows without a destination; a click on one of them changes nothing.
    if (row < 0 || int64_t{TopRow} + row >= static_cast<int64_t>(owner_.Destinations.size())) return;
    // Tag counts from the start of the whole list, not of the page: with TopRow 3, a click on row
    // 2 stores 5.
    Tag = TopRow + row;
    owner_.UpdatePrice();
}

TMav_CartTicketPop3::TMav_CartTicketPop3(TMav_CartTicket& owner) : owner_(owner) {
    SetBounds(540, 253, 129, 151);
    Picture = MenuPictureIndex("Ctg002");
    Tag = -1;
}

void TMav_CartTicketPop3::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, false);
    DrawCartPopRows(*this, handler, Names, 0, static_cast<int32_t>(Names.size()), 15, 20);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_CartTicketPop3::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = CartPopRowAt(*this, x, y, 20, static_cast<int32_t>(Names.size()));
    if (row < 0) return;
    Tag = row;
    owner_.UpdatePrice();
}

// ---- the window -------------------------------------------------------------------------------

TMav_CartTicket::TMav_CartTicket() {
    SetBounds(35, 80, 738, 351);
    Picture = MenuPictureIndex(IsSimplifiedChinese(false) ? "ctg001s" : "ctg001");
    auto button = [this](int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
        auto* b = new Tqo_Button(this);
        b->SetBounds(x, y, w, h);
        b->Picture = MenuPictureIndex(picture);
        return b;
    };
    BuyButton = button(211, 285, 97, 30, "Ctg004");
    BuyButton->OnClick = [this] { Buy(); };
    CancelButton = button(425, 285, 97, 30, "Ctg005");
    CancelButton->OnClick = [this] { Close(); };
    LineButton = button(203, 148, 25, 25, "Ctg003");
    // The button callbacks look up their list only when clicked, so the lists can be created after
    // the buttons.
    LineButton->OnClick = [this] { LinePop->Popup(0, 0); };
    DestinationButton = button(421, 148, 25, 25, "Ctg003");
    DestinationButton->OnClick = [this] { DestinationPop->Popup(0, 0); };
    KindButton = button(634, 148, 25, 25, "Ctg003");
    KindButton->OnClick = [this] { KindPop->Popup(0, 0); };
    // The lists are registered as forms of their own and keep a reference to this window, so the
    // destructor has to unregister and free them.
    LinePop = new TMav_CartTicketPop1(*this);
    DestinationPop = new TMav_CartTicketPop2(*this);
    KindPop = new TMav_CartTicketPop3(*this);
    if (MenuHandler()) {
        MenuHandler()->AddForm(LinePop);
        MenuHandler()->AddForm(DestinationPop);
        MenuHandler()->AddForm(KindPop);
    }
}

TMav_CartTicket::~TMav_CartTicket() {
    FreeCartPop(LinePop);
    FreeCartPop(DestinationPop);
    FreeCartPop(KindPop);
}

int32_t TMav_CartTicket::ChosenLine() const {
    const int32_t row = LinePop->Tag;
    // Covers both no choice (-1) and a row past the end of the list; 0 then stands for no line.
    if (row < 0 || row >= static_cast<int32_t>(LinePop->Lines.size())) return 0;
    return LinePop->Lines[static_cast<size_t>(row)];
}

void TMav_CartTicket::Open(int32_t stationId) {
    // Lines and Names are filled in the same order, so one row index serves both.
    LinePop->Lines = carts::LinesSoldAt(stationId);
    LinePop->Names.clear();
    for (int32_t line : LinePop->Lines) LinePop->Names.emplace_back(carts::Line(line)->name);
    StationCaption = carts::StationName(stationId);
    // Centres the caption in a field 167 pixels wide, counting 8 pixels per byte: a name of 8
    // bytes gives (167 - 64) / 2 = 51.
    CaptionOffset = (167 - 8 * static_cast<int32_t>(StationCaption.size())) / 2;
    Station = static_cast<uint8_t>(stationId);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

void TMav_CartTicket::SelectLine(int32_t stationId) {
    // Tested before anything changes, so a refused row leaves the previous destinations and price
    // in place; Buy repeats the test for that reason.
    if (LinePop->Tag <= 1 && RefusesFirstLines(stationId)) {
        TicketNote("本站无售此路线的票");
        return;
    }
    // The old destination row belongs to the previous line's list, and the price was worked out
    // from it, so both are dropped together.
    DestinationPop->Tag = -1;
    Price = 0;
    // At a port the station id itself decides the ticket kinds, elsewhere the chosen row does. A
    // value below 4 offers both kinds, a higher one only the first.
    LineKind = carts::IsPort(stationId) ? stationId : LinePop->Tag;
    KindPop->Names.clear();
    KindPop->Names.emplace_back(TicketKinds[0]);
    if (LineKind < 4) KindPop->Names.emplace_back(TicketKinds[1]);
    const int32_t line = ChosenLine();
    // Positions count from 1. At position 2 of 5 the list gets stops 3, 4 and 5 as rows 0, 1 and
    // 2, so row d lies d + 1 stops ahead.
    const int32_t p = carts::StationPosition(line, stationId);
    Destinations.clear();
    // A line that does not stop at this station lists no destination, so nothing can be
    // bought for it here.
    if (p > 0)
        for (int32_t q = p + 1; q <= carts::StopCount(line); ++q) Destinations.push_back(carts::StopName(line, q));
    DestinationPop->SetRowCount(static_cast<int32_t>(Destinations.size()));
    DestinationPop->SyncThumb();
}

void TMav_CartTicket::UpdatePrice() {
    const int32_t d = DestinationPop->Tag;
    const int32_t kind = KindPop->Tag;
    const int32_t line = ChosenLine();
    // Until all three choices are made the price keeps its value, which is 0 after SelectLine.
    if (d < 0 || kind < 0 || line == 0) return;
    const int64_t unit = ItemRecordOfId(static_cast<uint16_t>(38000 + line)).Price;
    // Row d means d + 1 stops, and kind 1 pays for seven. With a unit price of 50, row 2 and kind
    // 1 the result is 50 * 3 * 7 = 1050.
    Price = unit * (d + 1) * (kind == 1 ? 7 : 1);
}

// The checks run in order and the first that fails gives the only note. The window closes at the
// end whether or not a request was sent.
void TMav_CartTicket::Buy() {
    const int32_t line = ChosenLine();
    const int32_t position = carts::StationPosition(line, Station);
    if (line == 0) {
        TicketNote("请选择路线");
    } else if (LinePop->Tag <= 1 && RefusesFirstLines(Station)) {
        // The refused line stays shown with the previous line's destinations: no sale.
        TicketNote("本站无售此路线的票");
    } else if (DestinationPop->Tag < 0 || position == 0 ||
               DestinationPop->Tag >= static_cast<int32_t>(Destinations.size())) {
        // A position of 0 means the line does not stop here, so it counts as having no
        // destination.
        TicketNote("请选择讫站");
    } else if (KindPop->Tag < 0 || KindPop->Tag >= static_cast<int32_t>(KindPop->Names.size())) {
        // The kind row survives a change of line, so a row 1 picked earlier can lie past the end
        // of a list that now has one kind; the size check catches that.
        TicketNote("请选择人数");
    } else if (Price > int64_t{OwnRole() ? OwnRole()->Money : 0}) {
        // Without a role the money counts as 0, so any price above 0 ends here.
        TicketNote("钱不够");
    } else if (MsgSender()) {
        ByteString text;
        text.push_back(static_cast<char>(5));
        text.push_back(static_cast<char>(line));
        text.push_back(static_cast<char>(position));
        text.push_back(static_cast<char>(position + DestinationPop->Tag + 1));
        text.push_back(static_cast<char>(KindPop->Tag == 1 ? 7 : 1));
        SendFactionCommand(*MsgSender(), text);
    }
    Close();
}

void TMav_CartTicket::Close() {
    // Close runs from the click callbacks of the window's own buttons, so the object must outlive
    // this call.
    CloseAndFreeLater(CartTicketWindow());
}

void TMav_CartTicket::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 284 + CaptionOffset, Top + 70, 0, 0xFFFF, 0, 144, 20, StationCaption, true);
    if (const int32_t line = ChosenLine())
        DrawSizedText(0, Left + 76, Top + 153, 0, 0x07FF, 0, 128, 20, carts::Line(line)->name, true);
    ByteString destination;
    const int32_t d = DestinationPop->Tag;
    // The row is checked against the current list; without a valid one the destination stays empty
    // and the route line below ends after its arrow.
    if (d >= 0 && d < static_cast<int32_t>(Destinations.size())) destination = Destinations[static_cast<size_t>(d)];
    DrawSizedText(0, Left + 300, Top + 153, 0, 0xFFFF, 0, 128, 20, destination, true);
    const int32_t k = KindPop->Tag;
    if (k >= 0 && k < static_cast<int32_t>(KindPop->Names.size()))
        DrawSizedText(0, Left + 511, Top + 153, 0, 0xFFE0, 0, 128, 20, KindPop->Names[static_cast<size_t>(k)], true);
    DrawSizedText(0, Left + 294, Top + 248, 0, 0xFFFF, 0, 300, 20, StationCaption + " -> " + destination, true);
    // A price of 0 means none has been worked out yet and is not drawn.
    if (Price != 0) DrawSizedText(0, Left + 302, Top + 216, 0, 0xFFFF, 0, 300, 20, std::to_string(Price), true);
}

void TMav_CartTicket::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenCartTicketWindow(int32_t stationId) {
    // While a window is open a second call does nothing, even for another station.
    if (CartTicketWindow()) return;
    auto* w = new TMav_CartTicket();
    CartTicketWindow() = w;
    w->BindGlobal(CartTicketWindow());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(stationId);
}

}  // namespace qc
