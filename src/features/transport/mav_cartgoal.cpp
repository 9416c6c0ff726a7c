/*
 * Lets the player choose where to get off a cart and sends the boarding request.
 * OpenCartGoalWindow creates the window, and Open fills the list with the stops after the boarding
 * one. A click in the pop-up list stores the chosen row in its Tag, which Paint shows and Confirm
 * turns into a stop number. Confirm then has FindTicket pick a bag item, packs the message and
 * closes the window. The manager's BoardingPending stays set until a reply clears it.
 */
#include "features/transport/mav_cartgoal.h"

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/transport/cart_routes.h"
#include "features/transport/cart_tables.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_cartticket.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesTransportMavCartgoalInstances {
    TMav_CartGoal* CartGoalWindow = nullptr;
};

TMav_CartGoal*& CartGoalWindow() { return Instance<FeaturesTransportMavCartgoalInstances>().CartGoalWindow; }

namespace {

Tqo_Man* BoarderAvatar() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

// Either sign of leadership is enough: the avatar's own flag or the group's leader id.
bool OwnLeadsTeam(const Tqo_Man& own) {
    return own.Group != nullptr && (own.IsGroupLeader != 0 || own.Group->LeaderId == own.Id);
}

}  // namespace

TMav_CartGoalPop::TMav_CartGoalPop(TMav_CartGoal& owner) : owner_(owner) {
    SetBounds(55, 119, 129, 151);
    Picture = MenuPictureIndex("Ctg002");
    // Tag is the chosen row counted over the whole list, not the visible part; -1 means nothing is
    // chosen yet.
    Tag = -1;
    SkinCartDestinationList(*this);
}

void TMav_CartGoalPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, false);
    DrawCartDestinationTrack(*this);
    DrawCartPopRows(*this, handler, owner_.DestinationNames, TopRow, ShownRows, 15, 4);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_CartGoalPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = CartPopRowAt(*this, x, y, 4, ShownRows);
    // The row under the mouse counts from the top of the visible part. With TopRow 3, a click on
    // visible row 2 chooses row 5; a click below the last name changes nothing. The sum is made in
    // 64 bits so it can't overflow.
    if (row < 0 || int64_t{TopRow} + row >= static_cast<int64_t>(owner_.DestinationNames.size())) return;
    Tag = TopRow + row;
}

TMav_CartGoal::TMav_CartGoal() {
    SetBounds(290, 110, 238, 210);
    Picture = MenuPictureIndex("add005");
    BoxPicture = MenuPictureIndex("yes003");
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(55, 160, 48, 20);
    OkButton->Picture = MenuPictureIndex("yes001");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(140, 160, 48, 20);
    CancelButton->Picture = MenuPictureIndex("yes002");
    CancelButton->OnClick = [this] { Close(); };
    LookUpButton = new Tqo_Button(this);
    LookUpButton->SetBounds(181, 111, 17, 20);
    LookUpButton->Picture = MenuPictureIndex("ivt005");
    LookUpButton->OnClick = [this] { DestinationPop->Popup(Left + 52, Top + 130); };
    DestinationPop = new TMav_CartGoalPop(*this);
    // The list is registered as a form of its own, so the destructor has to release it separately
    // from the window.
    if (MenuHandler()) MenuHandler()->AddForm(DestinationPop);
}

TMav_CartGoal::~TMav_CartGoal() {
    FreeCartPop(DestinationPop);
}

void TMav_CartGoal::Open(int32_t cartId, int32_t line, int32_t stationId) {
    DestinationNames.clear();
    DestinationPositions.clear();
    CartId = cartId;
    Line = static_cast<uint8_t>(line);
    Station = static_cast<uint8_t>(stationId);
    Position = static_cast<uint8_t>(carts::StationPosition(line, stationId));
    CurrentStop = carts::StopName(line, Position);
    // A station off the line (position 0) offers no destination.
    if (Position > 0)
        for (int32_t q = Position + 1; q <= carts::StopCount(line); ++q) {
            DestinationNames.push_back(carts::StopName(line, q));
            DestinationPositions.push_back(q);
        }
    DestinationPop->SetRowCount(static_cast<int32_t>(DestinationNames.size()));
    DestinationPop->SyncThumb();
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// Scans bag 3 for the cheapest ticket of this line that covers the trip, and falls back to a pass
// when there is none. On success the Ticket fields hold what Confirm sends; a non-zero
// PassDestination marks a pass.
bool TMav_CartGoal::FindTicket(int32_t destination, int32_t travellers) {
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* own = BoarderAvatar();
    if (!role) return false;
    const bool team = own != nullptr && own->Group != nullptr;
    const uint16_t ticket = static_cast<uint16_t>(38000 + Line);
    const TRoleBag& bag = role->Bag(3);
    const TRoleItem* best = nullptr;
    int64_t bestCost = 1000000;
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.Id() != ticket) continue;
        const uint16_t v = static_cast<uint16_t>(e.Variant);
        // The variant packs the boarding stop in bits 3 to 7, the kind in bits 8 to 10 and the
        // alighting stop in bits 11 to 15. 10512 reads as boarding 2, kind 1, alighting 5.
        const int32_t boarding = (v >> 3) & 31, kind = (v >> 8) & 7, alighting = (v >> 11) & 31;
        if (boarding > Position || alighting < destination) continue;
        // Without a group the kind must be 1. In a group, one traveller may use a ticket of
        // another kind, while several need a kind at least as high as their number.
        if (!team ? kind != 1 : !(travellers == 1 || kind >= travellers)) continue;
        // Stops 2 to 5 with kind 1 cost 3 * 2000 = 6000. Kind 0 gets 1000000, which can't beat the
        // starting value, so such a ticket is not chosen. On equal cost the earlier bag place
        // wins.
        const int64_t cost = kind >= 1 && kind <= 7 ? int64_t{alighting - boarding} * 2000 * kind : 1000000;
        if (cost < bestCost) {
            bestCost = cost;
            best = &e;
        }
    }
    PassDestination = 0;
    if (best == nullptr) {
        for (uint16_t pass = 38101; pass <= 38105; ++pass)
            for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i)
                if (bag.Places[static_cast<size_t>(i)].Id() == pass) {
                    // The break leaves the inner loop alone, so a higher pass id replaces a lower
                    // one: with 38101 and 38104 in the bag, 38104 is used.
                    best = &bag.Places[static_cast<size_t>(i)];
                    break;
                }
        if (best == nullptr) return false;
        PassDestination = static_cast<uint8_t>(destination);
    }
    TicketItem = best->Id();
    TicketVariant = static_cast<uint16_t>(best->Variant);
    TicketByte = best->Durability;
    return true;
}

void TMav_CartGoal::Confirm() {
    const int32_t row = DestinationPop->Tag;
    if (row < 0 || row >= static_cast<int32_t>(DestinationPositions.size())) {
        Close();
        return;
    }
    const Tqo_Man* own = BoarderAvatar();
    const bool leads = own != nullptr && OwnLeadsTeam(*own);
    std::vector<int32_t> members;
    if (leads)
        for (int32_t id : own->Group->MemberIds)
            if (id != own->Id && members.size() < 6) members.push_back(id);
    // A group member who doesn't lead boards as a single traveller.
    const int32_t travellers = leads ? static_cast<int32_t>(own->Group->MemberIds.size()) + 1 : 1;
    if (!FindTicket(DestinationPositions[static_cast<size_t>(row)], travellers)) {
        Context().MessageLog().AddNote("身上无符合的票", 0);
        Close();
        return;
    }
    ByteWriter w;
    w.Byte(travellers > 1 ? 3 : 1);
    w.UInt16(static_cast<uint16_t>(CartId));
    w.Byte(Station);
    w.UInt16(TicketItem);
    w.UInt16(TicketVariant);
    w.Byte(TicketByte);
    // This byte is present just for a pass, whose item data doesn't name the stop; it shifts the
    // ids that follow.
    if (PassDestination != 0) w.Byte(PassDestination);
    if (travellers > 1) {
        // More than one traveller implies that the player leads a team, so own is not null here.
        w.Int32(own->Id);
        for (int32_t id : members) w.Int32(id);
    }
    if (MsgSender()) SendFactionCommand(*MsgSender(), w.Buffer());
    if (CartManager()) CartManager()->BoardingPending = 1;
    Close();
}

void TMav_CartGoal::Close() { CloseAndFreeLater(CartGoalWindow()); }

void TMav_CartGoal::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(BoxPicture, Left + 45, Top + 105, platform::Rect{0, 0, 106, 32}, true);
    // The second cut starts at 151 = 45 + 106, right where the first one ends, so the two look
    // like one box.
    DrawMenuPictureRect(BoxPicture, Left + 151, Top + 105, platform::Rect{105, 0, 158, 32}, true);
    DrawSizedText(2, Left + 68, Top + 22, 0, 0x001F, 0, 144, 20, CurrentStop, true);
    if (const carts::LineInfo* info = carts::Line(Line))
        DrawSizedText(0, Left + 72, Top + 50, 0, 0x0841, 0, 144, 20, info->name, true);
    DrawSizedText(0, Left + 45, Top + 73, 0, 0x0841, 0, 144, 20, "请选择欲到达的站名", true);
    const int32_t row = DestinationPop->Tag;
    if (row >= 0 && row < static_cast<int32_t>(DestinationNames.size()))
        DrawSizedText(0, Left + 60, Top + 114, 0, 0xFFFF, 0, 144, 20, DestinationNames[static_cast<size_t>(row)], true);
}

void TMav_CartGoal::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenCartGoalWindow(int32_t cartId, int32_t line, int32_t stationId) {
    if (CartGoalWindow()) return;
    auto* w = new TMav_CartGoal();
    CartGoalWindow() = w;
    w->BindGlobal(CartGoalWindow());
    // The form is registered before Open, which asks the menu handler for focus and modal state.
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(cartId, line, stationId);
}

}  // namespace qc
