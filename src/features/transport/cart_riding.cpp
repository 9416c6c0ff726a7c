// What the player does with the carts: a click tests the boarding rules in order, riders
// look at the interior (boats: the deck with its own map size), get off after a question,
// and every cart shows its label and departure countdown.
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/transport/cart_routes.h"
#include "features/transport/cart_tables.h"
#include "features/transport/mav_cartgoal.h"
#include "features/transport/mav_cartmanager.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "scene/weather.h"
#include "ui/cursor_actions.h"
#include "ui/cursor_services.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"
#include "ui/qo_form.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "windows/qo_tagbuttons.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/child_ids.h"
#include "world/children.h"

namespace qc {

namespace {

// A point in the interior view's own coordinates, which have nothing to do with the map position
// of the cart.
struct InteriorSeat {
    int16_t x, y;
};
using SeatRow = std::array<InteriorSeat, TMav_Cart::kSeats>;

// Seat 1 .. 20 of the interior by line group: lines 1 and 2, lines 3 and 4, the boats.
const std::array<SeatRow, 3> kSeatPositions = {{
    {{{491, 314}, {551, 334}, {610, 354}, {671, 373}, {431, 334}, {492, 353}, {552, 373}, {612, 393}, {371, 354},
      {432, 373}, {492, 394}, {552, 414}, {314, 374}, {372, 393}, {432, 414}, {491, 434}, {251, 394}, {312, 413},
      {373, 433}, {191, 413}}},
    {{{393, 353}, {431, 374}, {469, 391}, {510, 411}, {553, 430}, {354, 374}, {391, 392}, {430, 413}, {471, 431},
      {513, 453}, {309, 391}, {350, 411}, {391, 433}, {431, 453}, {471, 473}, {269, 413}, {310, 432}, {352, 451},
      {230, 433}, {276, 451}}},
    {{{610, 410}, {670, 390}, {750, 370}, {810, 350}, {870, 330}, {930, 310}, {730, 550}, {790, 510}, {870, 490},
      {930, 470}, {990, 450}, {1050, 410}, {550, 430}, {590, 510}, {1030, 330}, {1090, 350}, {650, 550}, {1130, 310},
      {1190, 310}, {530, 550}}},
}};

size_t SeatGroup(int32_t line) { return line <= 2 ? 0 : line <= 4 ? 1 : 2; }
bool IsBoatLine(int32_t line) { return line == 5 || line == 6; }

// Returns void so that a rule in Click can show its note and leave the method in one return
// statement.
void RideNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Man* RiderAvatar() { return ManManager() ? ManManager()->OwnAvatar() : nullptr; }

// The two icon buttons of the interior view: the inside/outside toggle and the leave
// button, each naming itself under its icon while the mouse is on it.
TMav_CartButton* MakeCartButton(int32_t x, const char* picture, const char* caption, std::function<void()> press) {
    // Made without an owner form; ShowCartButtons hands the button to the context and the menu
    // handler.
    auto* b = new TMav_CartButton(nullptr);
    b->SetBounds(x, 20, 36, 36);
    b->Picture = MenuPictureIndex(picture);
    b->SetHint(caption);
    b->SetShowHint(true);
    b->SetCaption(caption);
    b->OnClick = std::move(press);
    // Starts hidden, since ShowCartButtons alone decides when the pair is seen.
    b->SetVisible(false);
    return b;
}

struct FeaturesTransportCartRidingInstances {
    TMav_CartButton* Toggle = nullptr;
    TMav_CartButton* Leave = nullptr;
};

FeaturesTransportCartRidingInstances& Buttons() { return Instance<FeaturesTransportCartRidingInstances>(); }

// The leave button's click: while the own character rides a cart the manager holds and
// looks at its inside, the manager asks whether to get off here.
void LeaveCart() {
    TMav_CartManager* m = CartManager();
    // AskLeave tests for a ridden cart itself; the extra condition here is the interior view,
    // without which the button does nothing.
    if (m && m->RiddenSlot() >= 0 && m->InteriorView) m->AskLeave();
}

// Only a player alone, a team leader, or anyone at a moving cart reaches the cart by a
// click (a member of a team boards with its leader).
class CartClickLayer final : public InputLayer {
public:
    bool Walk(uint32_t, int32_t x, int32_t y) override {
        TMav_CartManager* m = CartManager();
        if (!m || !MapCtrl() || Context().Scene().SceneMode() != 0) return false;
        // The click comes in screen coordinates and carts stand in map coordinates, so the
        // camera's corner is added first. A miss gives slot -1, and the null test on the cart ends
        // the click.
        const int32_t slot = m->CartAt(x + MapCtrl()->CameraLeft, y + MapCtrl()->CameraTop);
        const TMav_Cart* c = m->GetCart(slot);
        if (!c) return false;
        const Tqo_Man* own = RiderAvatar();
        const bool alone = own == nullptr || own->Group == nullptr;
        // Leadership is accepted from either source: the avatar's own flag or the group's leader
        // id.
        const bool leads = own != nullptr && own->Group != nullptr &&
                           (own->IsGroupLeader != 0 || own->Group->LeaderId == own->Id);
        // A moving cart is let through for plain team members too, because Click then only shows a
        // note or returns a rider to the interior view; it cannot start boarding.
        if (!alone && !leads && c->Moving == 0) return false;
        m->Click(slot);
        return true;
    }
};

}  // namespace

// Works in one direction only, from inside to outside, and hides both buttons. Going back in takes
// a click on the ridden cart while it is under way, which reaches StartInteriorView.
void SwitchInsideOutside() {
    TMav_CartManager* m = CartManager();
    if (m && m->InteriorView) {
        m->InteriorView = 0;
        // Seating gave the avatar interior coordinates; this puts it and the camera back at the
        // cart's place on the map.
        m->FollowRiddenCart();
        if (OwnRole() && OwnRole()->RideId > 500) m->SetBoatView(2);
    }
    if (m) m->ShowCartButtons(false);
    // StartInteriorView switched the weather to another map number, so it is refreshed here for
    // the map the avatar is on.
    if (const Tqo_Man* own = RiderAvatar()) RefreshMapWeather(own->MapId);
}

InputLayer& CartInputLayer() {
    static CartClickLayer layer;
    return layer;
}

// Gives -1 when there is no own role or it rides nothing. Callers pass the result straight to
// GetCart and test the cart for null.
int32_t TMav_CartManager::RiddenSlot() const {
    if (!OwnRole() || OwnRole()->RideId == 0) return -1;
    return FindCartById(OwnRole()->RideId);
}

// Searches from the highest slot down, so where two boxes overlap the higher slot gets the click.
// SlotTop itself is one past the last slot looked at.
int32_t TMav_CartManager::CartAt(int32_t mapX, int32_t mapY) const {
    // The figure stands on its foot point; its box reaches 50 pixels to each side and 100
    // above (the sprite's own pixels are not tested).
    for (int32_t s = SlotTop - 1; s >= 0; --s) {
        const TMav_Cart* c = Carts[static_cast<size_t>(s)].get();
        // The edges count as hits, and the box also reaches 10 pixels below the foot point: a cart
        // at (1000, 800) takes x 950 to 1050 and y 700 to 810.
        if (c && mapX >= c->X - 50 && mapX <= c->X + 50 && mapY >= c->Y - 100 && mapY <= c->Y + 10) return s;
    }
    return -1;
}

// Looks only at the others in the team; Click tests the player's own escort goods separately. The
// leader is looked up by LeaderId apart from the member list, and a teammate whose figure is not
// found counts as having no escort.
bool TMav_CartManager::PartyHasEscort() const {
    const Tqo_Man* own = RiderAvatar();
    if (!own || !own->Group || !ManManager()) return false;
    auto escorts = [](const Tqo_Man* m) { return m != nullptr && m->EscortCart != nullptr; };
    if (own->Group->LeaderId != own->Id && escorts(ManManager()->Find(own->Group->LeaderId))) return true;
    for (int32_t id : own->Group->MemberIds)
        if (id != own->Id && escorts(ManManager()->Find(id))) return true;
    return false;
}

bool TMav_CartManager::HasSeatsForParty(const TMav_Cart& cart) const {
    int32_t free = 0;
    // Seats are indexed from 1 to kSeats, and an id of 0 marks a free one.
    for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat) free += cart.Seats[static_cast<size_t>(seat)] == 0;
    const Tqo_Man* own = RiderAvatar();
    // The one added stands for the leader, who is counted on top of MemberIds: four ids make a
    // party of five, which needs five free seats.
    const int32_t party = own && own->Group ? static_cast<int32_t>(own->Group->MemberIds.size()) + 1 : 1;
    return free > 0 && party <= free;
}

// The rules run in a fixed order and the first that fails ends the click with its note, so later
// rules may rely on earlier ones. Only a click that passes them all opens the destination window;
// nothing is sent to the server from here.
void TMav_CartManager::Click(int32_t slot) {
    TMav_Cart* c = GetCart(slot);
    if (!c) return;
    const uint16_t ride = OwnRole() ? OwnRole()->RideId : 0;
    const bool boat = IsBoatLine(c->Line);
    if (NpcWindows().Exists("TMav_Casino")) return RideNote("请先离开娱乐场");
    if (c->AtStation == 0 && c->Moving == 0) return RideNote("还未靠站请稍候");
    // From here on, a moving cart means that the player is riding something.
    if (ride == 0 && c->Moving) return RideNote("龙马公车，绝对安全");
    if (const Tqo_Man* own = RiderAvatar()) {
        const double dx = static_cast<double>(c->X) - own->X, dy = static_cast<double>(c->Y) - own->Y;
        // The distance is measured in map pixels and the limit itself still passes: 300 across and
        // 400 down is exactly 500.
        if (std::sqrt(dx * dx + dy * dy) > 500) return RideNote("距离太远无法上车");
    }
    if (c->Moving || c->AtStation == 0) {
        // Only the player's own cart, under way and away from a station, opens the interior; a
        // click on another cart is dropped without a note.
        if (ride == c->Id && c->Moving && c->AtStation == 0) StartInteriorView(*c);
        return;
    }
    if (c->InService == 0) return RideNote(boat ? "此艘船已到终点站，请搭下一班" : "此班车已到终点站，请搭下一班");
    // The cart is standing in a station now, so a click on the ridden one means getting off. A
    // rider who clicks a different cart gets no response.
    if (ride != 0) {
        if (ride == c->Id) AskLeave();
        return;
    }
    if ((OwnRole() && OwnRole()->CarriesEscortGoods()) || PartyHasEscort()) return RideNote("很抱歉，运镖不能搭马车");
    if (const Tqo_Man* own = RiderAvatar(); own && own->Horse) return RideNote("带马不能上马车");
    if (!HasSeatsForParty(*c)) return RideNote("座位已满");
    // A boarding already in progress swallows further clicks silently, so no second destination
    // window comes up for it.
    if (BoardingPending) return;
    bool ticket = false;
    if (const Tqo_Role* role = OwnRole()) {
        ticket = role->CompareItemCount(static_cast<uint16_t>(38000 + c->Line), 0, 1);
        for (uint16_t pass = 38101; pass <= 38105 && !ticket; ++pass) ticket = role->CompareItemCount(pass, 0, 1);
    }
    if (!ticket) return RideNote("身上无此路线的车票");
    // A destination window that is already up stays as it is, even when the click was on a
    // different cart.
    if (!CartGoalWindow()) OpenCartGoalWindow(c->Id, c->Line, c->StationId);
}

void TMav_CartManager::StartInteriorView(TMav_Cart& cart) {
    SceneryMoving = 1;
    InteriorView = 1;
    // Has to come before SetBoatView, which centres the camera on the avatar's X and Y and needs
    // the seat's point there, not the map position.
    SeatPassengers();
    if (IsBoatLine(cart.Line)) SetBoatView(1);
    ShowCartButtons(true);
    RefreshMapWeather(7);
}

// Moves the figures of everyone seated in the ridden cart to their interior points by overwriting
// X and Y. A seat whose id finds no figure is skipped.
void TMav_CartManager::SeatPassengers() {
    const TMav_Cart* c = GetCart(RiddenSlot());
    if (!c || !ManManager()) return;
    const SeatRow& seats = kSeatPositions[SeatGroup(c->Line)];
    for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat) {
        Tqo_Man* m = ManManager()->Find(c->Seats[static_cast<size_t>(seat)]);
        if (!m) continue;
        // Seats count from 1 and the table from 0, hence the minus one.
        m->X = seats[static_cast<size_t>(seat) - 1].x;
        m->Y = seats[static_cast<size_t>(seat) - 1].y;
        // A child in tow lives in the child table: it joins its parent's seat with the
        // cart's id as its ride.
        if (m->HasChildCompanion && ChildManager()) ChildManager()->RideCart(ManManager()->IndexOfId(m->Id), c->Id);
    }
}

// The seat must lie between 1 and kSeats, because it indexes both arrays unchecked. The seat list
// is updated even when the passenger's figure is not found, so free seats and the rider count stay
// right.
void TMav_CartManager::SeatListedPassenger(TMav_Cart& cart, int32_t id, int32_t seat) {
    cart.Seats[static_cast<size_t>(seat)] = id;
    Tqo_Man* m = ManManager() ? ManManager()->Find(id) : nullptr;
    if (!m) return;
    m->CartRideId = cart.Id;
    // A seat's point lies in the interior, not on the map: the own avatar takes it only
    // while it looks at this cart's interior; otherwise it stays with the cart.
    const bool own = m == RiderAvatar() || (id != 0 && id == OwnId());
    if (!own || (InteriorView && OwnRole() && OwnRole()->RideId == cart.Id)) {
        const InteriorSeat& at = kSeatPositions[SeatGroup(cart.Line)][static_cast<size_t>(seat) - 1];
        m->X = at.x;
        m->Y = at.y;
    }
    if (m->HasChildCompanion && ChildManager()) ChildManager()->RideCart(ManManager()->IndexOfId(id), -1);
}

namespace {

// The end of the map-edge cursor's timed action.
class MapEdgeCursorAction final : public CursorAction {
public:
    // Releases both holds of the timed action: the scene's busy state, when the cursor has
    // services, and the cursor's action mode.
    void Finish(Tqo_Cursor& cursor) override {
        if (cursor.Services) cursor.Services->SetSceneBusy(false);
        cursor.SetActionMode(false);
    }
};

}  // namespace

void RegisterMapEdgeCursorAction() {
    // Static, so the registered action outlives this call.
    static MapEdgeCursorAction action;
    CursorActionTable().Register(kMapEdgeCursor, action);
}

// Centres the view on the ridden cart and moves the avatar to it. With the cart at (1000, 800),
// the camera's corner becomes (600, 530). Without a ridden cart nothing changes.
void TMav_CartManager::FollowRiddenCart() {
    const TMav_Cart* c = GetCart(RiddenSlot());
    if (!c) return;
    if (MapCtrl()) {
        MapCtrl()->CameraLeft = c->X - 400;
        MapCtrl()->CameraTop = c->Y - 270;
    }
    if (Tqo_Man* own = RiderAvatar()) {
        own->X = c->X;
        own->Y = c->Y;
    }
}

void TMav_CartManager::SetBoatView(int32_t mode) {
    Tqo_MapCtrl* map = MapCtrl();
    if (!map) return;
    if (mode == 1) {
        // The map's size and camera limits are saved before the deck's values overwrite them, as
        // mode 2 has nothing else to restore from.
        SavedMapWidth = map->MapWidth;
        SavedMapHeight = map->MapHeight;
        SavedMaxCameraX = map->MaxLeft;
        SavedMaxCameraY = map->MaxTop;
        map->SetMapSize(1555, 1023);
        map->MaxLeft = 755;
        map->MaxTop = 533;
        if (const Tqo_Man* own = RiderAvatar()) {
            map->SetCameraPosition(own->X, own->Y);
            // Boat seat 1 at (610, 410) gives a camera corner of (210, 165).
            map->CameraLeft = own->X - 400;
            map->CameraTop = own->Y - 245;
        }
    } else if (mode == 2 && SavedMapWidth != 0 && SavedMapHeight != 0) {
        map->SetMapSize(SavedMapWidth, SavedMapHeight);
        map->MaxLeft = SavedMaxCameraX;
        map->MaxTop = SavedMaxCameraY;
    }
}

// Refuses while the cart is away from a station or moving; otherwise it only asks, and the request
// goes out from ConfirmLeave.
void TMav_CartManager::AskLeave() {
    const TMav_Cart* c = GetCart(RiddenSlot());
    if (!c) return;
    if (c->Moving || c->AtStation == 0) return RideNote("还未靠站请稍候");
    Context().Questions().AskOkCancel(0, IsBoatLine(c->Line) ? "确定要在此站下船？" : "确定要在此站下车？",
                                      [](bool ok, int32_t) {
                                          // The manager is looked up again when the answer
                                          // arrives, as it may be gone by then; the callback holds
                                          // no pointer to it.
                                          if (CartManager()) CartManager()->ConfirmLeave(ok);
                                      });
}

void TMav_CartManager::ConfirmLeave(bool ok) {
    if (!ok) return;
    // The ridden slot is worked out anew, since the ride may have ended while the question was
    // open.
    const int32_t slot = RiddenSlot();
    const TMav_Cart* c = GetCart(slot);
    if (!c) return;
    SendLeaveRequest(slot);
    ShowCartButtons(false);
    InteriorView = 0;
    // The ride id is not cleared here, so the cart can still be found and the avatar is set down
    // where it stands.
    FollowRiddenCart();
    // A boat control bar still up while the cart moves goes, and the control bar returns.
    if (c->Moving && NpcWindows().Exists("TMav_BoatMenuTemp"))
        NpcWindows().Open("sea", "TMav_BoatMenuTemp", {"Close", {}, {}, {}});
}

// Writes the leave message. A lone player sends 2, the cart id, the station and the seat, 5 bytes
// in all. A team member sends 4 and adds the own id, then an id and seat for each seated teammate:
// 9 bytes plus 5 for each, so two companions make 19.
void TMav_CartManager::SendLeaveRequest(int32_t slot) {
    const TMav_Cart* c = GetCart(slot);
    if (!c || !MsgSender()) return;
    const int32_t own = OwnId();
    // 21 is one past the last seat and goes out when the own id is in none of them.
    uint8_t ownSeat = 21;
    for (int32_t seat = TMav_Cart::kSeats; seat >= 1; --seat)
        if (c->Seats[static_cast<size_t>(seat)] == own) ownSeat = static_cast<uint8_t>(seat);
    const Tqo_Man* avatar = RiderAvatar();
    const bool team = avatar != nullptr && avatar->Group != nullptr;
    ByteWriter w;
    w.Byte(team ? 4 : 2);
    w.UInt16(static_cast<uint16_t>(c->Id));
    w.Byte(c->StationId);
    if (team) w.Int32(own);
    w.Byte(ownSeat);
    if (team) {
        std::vector<int32_t> members;
        // The leader is added separately from MemberIds, and the own id is left out because it is
        // already written above.
        if (avatar->Group->LeaderId != own) members.push_back(avatar->Group->LeaderId);
        for (int32_t id : avatar->Group->MemberIds)
            if (id != own) members.push_back(id);
        // Teammates without a seat in this cart are left out of the message; no member count is
        // written.
        for (int32_t id : members)
            for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat)
                if (id != 0 && c->Seats[static_cast<size_t>(seat)] == id) {
                    w.Int32(id);
                    w.Byte(static_cast<uint8_t>(seat));
                }
    }
    SendFactionCommand(*MsgSender(), w.Buffer());
}

void TMav_CartManager::ShowCartButtons(bool show) {
    FeaturesTransportCartRidingInstances& b = Buttons();
    // Hiding before the first ride must not create the buttons just to hide them.
    if (!show && !b.Toggle) return;
    if (!b.Toggle) {
        // Made at the first ride and kept with the other game windows until the end.
        Context().Adopt(b.Toggle, MakeCartButton(345, "ctg006", "切换内外", SwitchInsideOutside));
        Context().Adopt(b.Leave, MakeCartButton(390, "ctg007", "下车", LeaveCart));
        if (MenuHandler()) {
            MenuHandler()->AddForm(b.Toggle);
            MenuHandler()->AddForm(b.Leave);
        }
    }
    // The leave button is shared by coaches and boats, so its wording is set again at every show
    // from the line being ridden.
    if (show) {
        const TMav_Cart* c = GetCart(RiddenSlot());
        const ByteString leave = c && IsBoatLine(c->Line) ? "下船" : "下车";
        b.Leave->SetHint(leave);
        b.Leave->SetCaption(leave);
    }
    // With a menu handler the change goes through its Later calls; a hide can come from the toggle
    // button's own click.
    for (TMav_CartButton* button : {b.Toggle, b.Leave}) {
        if (!MenuHandler()) button->SetVisible(show);
        else if (show) MenuHandler()->ShowLater(button);
        else MenuHandler()->HideLater(button);
    }
}

// Fills the label's four lines; a line with nothing to say stays empty, and an unknown cart line
// leaves all four empty.
std::array<ByteString, 4> TMav_CartManager::LabelLines(const TMav_Cart& c) const {
    std::array<ByteString, 4> lines;
    const carts::LineInfo* info = carts::Line(c.Line);
    if (!info) return lines;
    lines[0] = ByteString(info->name) + "  " + "第" + " " + std::to_string(c.RunNo) + " " + "班";
    // A station off the line counts as stop 0, so the next stop is stop 1.
    const int32_t code = PositionOfStation(c.StationId, c.Line, c.EntryProgress);
    // Two position codes share one stop: codes 1 and 2 give stop 1, code 3 gives stop 2 and so
    // announces stop 3 as the next.
    const int32_t i = code > 0 ? (code + 1) / 2 : 0;
    // Past the line's last stop the whole line stays empty.
    if (i + 1 <= carts::StopCount(c.Line)) lines[1] = ByteString("下一站：") + carts::StopName(c.Line, i + 1);
    int32_t riders = 0;
    for (int32_t seat = 1; seat <= TMav_Cart::kSeats; ++seat) riders += c.Seats[static_cast<size_t>(seat)] != 0;
    lines[2] = ByteString(IsBoatLine(c.Line) ? "船内人数： " : "车内人数： ") + std::to_string(riders) + " " + "人";
    // The countdown needs a cart in service standing at a station; zero seconds is still shown, a
    // negative value is not.
    if (c.AtStation == 1 && c.Countdown >= 0 && c.InService)
        lines[3] = ByteString("约 ") + std::to_string(c.Countdown) + " " + "秒过后出发";
    return lines;
}

void TMav_CartManager::DrawLabel(int32_t id, int32_t cameraX, int32_t cameraY) {
    const TMav_Cart* c = GetCart(FindCartById(id));
    if (!c) return;
    const std::array<ByteString, 4> lines = LabelLines(*c);
    // The label begins 50 pixels left of the foot point and 120 above it, 20 over the top of the
    // box CartAt tests, and its lines are 20 pixels apart.
    const int32_t sx = c->X - cameraX - 50, sy = c->Y - cameraY - 120;
    DrawSizedText(0, sx, sy, 0, 0xFFE0, 0, 200, 15, lines[0], true);
    DrawSizedText(0, sx, sy + 20, 0, 0xFFE0, 0, 160, 15, lines[1], true);
    DrawSizedText(0, sx, sy + 40, 0, 0xFFE0, 0, 160, 15, lines[2], true);
    if (!lines[3].empty()) DrawSizedText(0, sx, sy + 60, 0, 0xFFFF, 0, 160, 15, lines[3], true);
}

}  // namespace qc
