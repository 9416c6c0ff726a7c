/*
 * Connects the transport feature to the rest of the client. RegisterMessages passes the registry
 * on to the feature's handlers, while Install fills the shared link slots, lists the window
 * classes by name, hands over the cart service and gives the scene its openers. An opener pairs a
 * test for what is already showing with a function that takes the call's values and text, so a
 * caller needs only a name. The link objects and cart callbacks look up the cart manager or cart
 * service afresh on each call, and keep no pointer to either.
 */
#include "features/transport/transport_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/transport/mav_cartgoal.h"
#include "features/transport/mav_channelhotkey.h"
#include "features/transport/mav_hqboards.h"
#include "features/transport/mav_itemform.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_cartschedule.h"
#include "features/transport/mav_cartticket.h"
#include "features/transport/mav_npctalk.h"
#include "features/transport/mav_orgfightday.h"
#include "features/transport/mav_orgsnews.h"
#include "features/transport/mav_wedding.h"
#include "features/transport/mav_wedgift.h"
#include "features/transport/transport_handlers.h"
#include "features/transport/transport_service.h"
#include "scene/cart_label_link.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/input_layers.h"
#include "windows/world_map_ride.h"

namespace qc {

void TransportModule::RegisterMessages(MessageRegistry& messages) {
    RegisterTransportHandlers(messages);
}

namespace {

// The label of the cart under the mouse, over the map.
class TransportCartLabels final : public CartLabelLinks {
public:
    // The mouse arrives in screen coordinates and carts are looked up in map coordinates, so the
    // camera offset is added first: mouse x 100 with camera x 2000 asks for a cart at 2100.
    // GetCart's null result covers a mouse that is over no cart. DrawLabel gets the plain camera
    // offset.
    void DrawHoveredLabel(int32_t mouseX, int32_t mouseY, int32_t cameraX, int32_t cameraY) override {
        TMav_CartManager* m = CartManager();
        if (!m) return;
        if (const TMav_Cart* c = m->GetCart(m->CartAt(mouseX + cameraX, mouseY + cameraY)))
            m->DrawLabel(c->Id, cameraX, cameraY);
    }
};

// The wedding and news windows that the server's messages and the command panel open.
void RegisterWeddingOpeners(NpcServiceWindows& table) {
    // The table is captured by reference, which is enough because add is used only inside this
    // function. The callbacks stored in the table capture nothing, so they stay usable after it
    // returns.
    auto add = [&table](const char* name, std::function<bool()> exists, std::function<void(const NpcWindowCall&)> open) {
        NpcServiceWindows::Opener o;
        o.exists = std::move(exists);
        o.open = std::move(open);
        table.Register(name, std::move(o));
    };
    add("TMav_BookWedding", [] { return BookWeddingWindow() != nullptr; },
        [](const NpcWindowCall& c) {
            // A call without values counts as mode 1. The cast keeps only the low 8 bits, so 257
            // would also arrive as 1.
            OpenBookWeddingWindow(static_cast<uint8_t>(c.values.empty() ? 1 : c.values.front()), c.text);
        });
    add("TMav_AskMarry", [] { return AskMarryWindow() != nullptr; },
        [](const NpcWindowCall& c) {
            // There is no default here: without a first value the call is ignored and no window
            // opens.
            if (!c.values.empty()) OpenAskMarryWindow(c.values[0], c.text);
        });
    add("TMav_SendInvitation", [] { return SendInvitationWindow() != nullptr; },
        [](const NpcWindowCall&) { OpenSendInvitationWindow(); });
    add("TMav_RcvInvit", [] { return InvitResultWindow() != nullptr; },
        [](const NpcWindowCall& c) { ShowInvitationResult(c.text); });
    add("TMav_ReadInvit", [] { return ReadInvitWindow() != nullptr; },
        [](const NpcWindowCall& c) { OpenReadInvitWindow(c.text); });
    add("TMav_ChannelHotKey", [] { return ChannelHotKeyWindow() != nullptr; },
        [](const NpcWindowCall&) { OpenChannelHotKeyWindow(); });
    // A missing first value becomes 0 here, not 1 as for the booking and gift windows.
    add("TMav_OrgCompetePrice", [] { return OrgCompetePriceWindow() != nullptr; },
        [](const NpcWindowCall& c) { OpenOrgCompetePrice(c.values.empty() ? 0 : c.values.front(), c.text); });
    add("TMav_IntegrationRankOrg", [] { return IntegrationRankWindow() != nullptr; },
        [](const NpcWindowCall& c) { OpenIntegrationRank(c.text); });
    add("TMav_WedGift", [] { return WedGiftWindow() != nullptr; },
        [](const NpcWindowCall& c) {
            // The default 1 is the first-booking mode. The text is the prize data of 5-byte
            // records, passed on unchecked because OpenWedGiftWindow checks it before making a
            // window.
            OpenWedGiftWindow(static_cast<uint8_t>(c.values.empty() ? 1 : c.values.front()), c.text);
        });
    add("TMav_ItemForm", [] { return ItemFormWindow() != nullptr; },
        [](const NpcWindowCall& c) {
            if (!c.values.empty()) OpenItemForm(static_cast<uint8_t>(c.values.front()), c.text);
        });
    add("TMav_OrgsNews", [] { return OrgsNewsWindow() != nullptr; },
        [](const NpcWindowCall& c) { OpenOrgsNewsWindow(c.text); });
}

// The world map's own marker follows the ridden cart.
class TransportWorldMapRide final : public WorldMapRideLinks {
public:
    // Empty only while there is no cart manager. Otherwise the manager's ride position is returned
    // as it stands, with no test here for a ridden cart.
    std::optional<Position> RidePosition() override {
        if (CartManager() == nullptr) return std::nullopt;
        return Position{CartManager()->RidePosX, CartManager()->RidePosY};
    }
    // The id is first turned into the manager's slot and the slot then into the cart. An id that
    // yields no cart gives an empty result, so the caller can tell it from a real position such as
    // 0,0.
    std::optional<Position> CartPosition(int32_t cartId) override {
        if (CartManager() == nullptr) return std::nullopt;
        const TMav_Cart* cart = CartManager()->GetCart(CartManager()->FindCartById(cartId));
        if (cart == nullptr) return std::nullopt;
        return Position{cart->X, cart->Y};
    }
};

}  // namespace

void TransportModule::Install(ClientContext& context) {
    // The slot is given this object's address, so it is static and outlives Install; a plain local
    // would leave the slot pointing at a dead object.
    static TransportWorldMapRide worldMapRide;
    WorldMapRideSlot().Set(&worldMapRide);
    WindowFactories& windows = WindowClasses(context);
    // These entries make a window from its class name alone, so a factory takes no arguments. A
    // class whose constructor needs a value, such as the talk, gets a fixed 1 through a lambda;
    // the openers further down pass on the values of the actual call.
    windows.Add("TMav_NpcTalk", []() -> Tqo_GrBasic* { return new TMav_NpcTalk(1); });
    windows.Add<TMav_SetOrgFightDay>("TMav_SetOrgFightDay");
    // The pop-ups are made through PopWithOwner, which is told both the pop-up's type and the type
    // of the window it belongs to. Keep the pairs matched when adding one.
    windows.Add("TMav_OrgFightTimePop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_OrgFightTimePop, TMav_SetOrgFightDay>(); });
    windows.Add<TMav_ViewOrgFightDay>("TMav_ViewOrgFightDay");

    windows.Add<TMav_CartTicket>("TMav_CartTicket");
    windows.Add("TMav_CartTicketPop1",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop1, TMav_CartTicket>(); });
    windows.Add("TMav_CartTicketPop2",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop2, TMav_CartTicket>(); });
    windows.Add("TMav_CartTicketPop3",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartTicketPop3, TMav_CartTicket>(); });
    windows.Add<TMav_CartGoal>("TMav_CartGoal");
    windows.Add<TMav_CartSchedule>("TMav_CartSchedule");
    windows.Add("TMav_CartSchedulePop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartSchedulePop, TMav_CartSchedule>(); });
    windows.Add("TMav_CartGoalPop",
                []() -> Tqo_GrBasic* { return new PopWithOwner<TMav_CartGoalPop, TMav_CartGoal>(); });

    windows.Add<TMav_BookWedding>("TMav_BookWedding");
    windows.Add<TMav_AskMarry>("TMav_AskMarry");
    windows.Add<TMav_SendInvitation>("TMav_SendInvitation");
    windows.Add<TMav_RcvInvit>("TMav_RcvInvit");
    windows.Add<TMav_ReadInvit>("TMav_ReadInvit");
    windows.Add<TMav_WedGift>("TMav_WedGift");
    windows.Add("TMav_ItemForm", []() -> Tqo_GrBasic* { return new TMav_ItemForm(1); });
    windows.Add<TMav_OrgsNews>("TMav_OrgsNews");
    windows.Add<TMav_ChannelHotKey>("TMav_ChannelHotKey");
    windows.Add<TMav_OrgCompetePrice>("TMav_OrgCompetePrice");
    windows.Add<TMav_IntegrationRankOrg>("TMav_IntegrationRankOrg");

    // The context takes ownership of the service. No cart manager is made here: that waits for the
    // service's CreateManager, so code running before it must accept a null CartManager().
    context.carts.Own(std::make_unique<TransportCartService>());
    static TransportCartLabels cartLabels;
    CartLabelSlot().Set(&cartLabels);
    InputLayers().Push(InputRank::Carts, CartInputLayer());
    RegisterMapEdgeCursorAction();

    // The station's ticket office (NPC service 5, whose value is the station id).
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // Without a scene module this whole block is skipped: the window classes above stay
        // listed, but none of these openers is registered.
        NpcServiceWindows::Opener ticket;
        ticket.exists = [] { return CartTicketWindow() != nullptr; };
        ticket.open = [](const NpcWindowCall& call) {
            // A station id cannot be assumed, so a call without values opens nothing.
            if (!call.values.empty()) OpenCartTicketWindow(call.values.front());
        };
        scene->NpcWindows().Register("TMav_CartTicket", std::move(ticket));
        // The station's timetable (NPC service 6, whose value is the station id).
        NpcServiceWindows::Opener schedule;
        schedule.exists = [] { return CartScheduleWindow() != nullptr; };
        schedule.open = [](const NpcWindowCall& call) {
            if (!call.values.empty()) OpenCartScheduleWindow(call.values.front());
        };
        scene->NpcWindows().Register("TMav_CartSchedule", std::move(schedule));
        // The cart buttons' inside/outside switch, which a sea battle's start asks for
        // while a ride view is shown.
        NpcServiceWindows::Opener buttons;
        // No window stands behind this name: "exists" reports whether a ride view is active, asked
        // through the context's cart service.
        buttons.exists = [] { return Context().Carts().RideViewActive(); };
        buttons.open = [](const NpcWindowCall& call) {
            // Other operation names are ignored, so opening this entry by itself changes nothing.
            if (call.operation == "SwitchInsideOutside") SwitchInsideOutside();
        };
        scene->NpcWindows().Register("TMav_CartButton", std::move(buttons));
        RegisterWeddingOpeners(scene->NpcWindows());
        // The numbered-choice talk of a kind (the first value), with the call's text.
        NpcServiceWindows::Opener talk;
        talk.exists = [] { return NpcTalk() != nullptr; };
        talk.open = [](const NpcWindowCall& call) {
            // The range is tested on the full value before the cast to one byte. Tested
            // afterwards, 257 would have become 1 and opened the wrong talk.
            if (!call.values.empty() && call.values.front() >= 1 && call.values.front() <= 40)
                OpenNpcTalk(static_cast<uint8_t>(call.values.front()), call.text, 0);
        };
        scene->NpcWindows().Register("TMav_NpcTalk", std::move(talk));
    }
}

}  // namespace qc
