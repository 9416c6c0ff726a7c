/*
 * Answers the widget framework's questions about bags, item categories and the headquarters toggle
 * from live world objects, through one object that InstallWidgetWorld hands over. The bag calls
 * look their owner up anew and return copies, so a widget holds a snapshot and must ask again
 * after a change.
 */
#include "world/widget_world_link.h"

#include <algorithm>

#include "base/errors.h"
#include "core/hq_toggle_flag.h"
#include "engine/tables/item_table.h"
#include "net/qo_msgsender.h"
#include "ui/widget_world.h"
#include "world/children.h"
#include "world/qo_role.h"
#include "world/world_utils.h"

namespace qc {

namespace {

class WorldWidgets final : public WidgetWorld {
public:
    void OpenBankItemWindow() override { BankItemWindowSlot().Get().OpenBankItemWindow(); }
    void SendMessage(const ByteString& message) override {
        // The sender exists from the login stage on, before any widget window can send.
        if (MsgSender() != nullptr) MsgSender()->Queue(message);
    }
    std::vector<TBagPlace> RoleBag(int32_t bag) override {
        std::vector<TBagPlace> places;
        if (OwnRole() == nullptr || bag < 1 || bag > 4) return places;
        const TRoleBag& b = OwnRole()->Bags[static_cast<std::size_t>(bag - 1)];
        // Each place below the length is copied, so index i of the answer is place i of the bag.
        // The clamp turns a length of -1 into an empty list and keeps a too large one inside the
        // array.
        const int32_t length = std::clamp(b.Length, 0, TRoleBag::kPlaces);
        for (int32_t i = 0; i < length; ++i) {
            const TRoleItem& item = b.Places[static_cast<std::size_t>(i)];
            places.push_back(TBagPlace{item.Id(), static_cast<uint16_t>(item.Variant), item.Durability, item.State});
        }
        return places;
    }
    std::vector<TBagPlace> ChildBag(int32_t bag) override {
        std::vector<TBagPlace> places;
        if (ChildManager() == nullptr || bag < 1 || bag > 4) return places;
        for (const CarriedEntry& e : ChildManager()->Bags[static_cast<std::size_t>(bag - 1)])
            places.push_back(TBagPlace{static_cast<uint16_t>(e.Id), static_cast<uint16_t>(e.Value), e.Use, e.Mark});
        return places;
    }
    // The kind ranges do not overlap, so the order of the tests is free. 0 also stands for kinds
    // outside the four bags, such as 40.
    int32_t CategoryBagOf(uint16_t code) override {
        try {
            const uint8_t kind = ItemRecordOfId(code).Kind;
            if (IsBag1ItemKind(kind)) return 1;
            if (IsBag2ItemKind(kind)) return 2;
            if (IsBag3ItemKind(kind)) return 3;
            if (IsBag4ItemKind(kind)) return 4;
        } catch (const GameError&) {
            // An id the item table cannot look up belongs to no bag.
        }
        return 0;
    }
    // The qc:: is needed: the bare name would find this member and call itself without end.
    bool HqToggleFlag() override { return qc::HqToggleFlag() != 0; }
};

}  // namespace

LinksSlot<BankItemWindowLinks>& BankItemWindowSlot() {
    static LinksSlot<BankItemWindowLinks> slot;
    return slot;
}

void InstallWidgetWorld() {
    // Static, because its address is handed out and must outlive this call.
    static WorldWidgets widgets;
    SetWidgets(&widgets);
}

}  // namespace qc
