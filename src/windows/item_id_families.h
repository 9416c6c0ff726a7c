// The id families of item use: after the item-use frame's checks, eight id switches in a
// fixed order decide what a bag-3 item does. A switch either ends the use (a refusal note,
// a question, a request, a use of the entry) or lets it go on to the next switch; an item
// that no switch ends is used by its kind.
//
// What the families keep of their own: the item-in-use byte of the merchant items and the
// last wedding-request tick. The pill records are the client's one copy (pill_effects.h),
// which the server's pill answers write.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

// The bag entry being used.
struct IdFamilyUse {
    int bag = 3;
    int32_t index = 0;
    uint16_t id = 0;
    int16_t word = 0;
    uint8_t itemByte = 0;
    uint8_t state = 0;
};

struct IdFamilyState {
    uint8_t itemInUse = 0;                     // set by item 58641 and by the server
    uint8_t useFlag1 = 0, useFlag2 = 0;        // 31701-31705 and 31706-31708 (server data)
    uint32_t lastWeddingTick = 0;
    bool weddingSent = false;
    // The stage controller's jade-effect byte: while it is set a second jade stone is
    // refused. No message the client receives sets it (the stones' effect is the server's).
    uint8_t jadeEffect = 0;
    // The shortcut slot (0-7) whose use runs the families right now; 255 for item use.
    uint8_t shortcutSlot = 255;
};

// The restore doll's answer when a shortcut slot asked: on OK the doll (variant 0, item
// byte 200) is taken off the slot and used where the bags hold it; a doll gone from the
// bags clears the slot.
void ConfirmShortcutRestoreDoll(bool ok, int32_t slot);

// The one state of the families, shared by the inventory's use and the shortcuts' use
// (both must see the item in use and the last wedding request).
IdFamilyState& ItemIdFamilyState();

class ItemIdFamilies {
public:
    ItemIdFamilies() : state_(ItemIdFamilyState()) {}
    // Runs the eight switches; true when one of them ended the use.
    bool Run(const IdFamilyUse& use);
    IdFamilyState& State() { return state_; }

private:
    // Each returns true when it ended the use.
    bool Switch1(const IdFamilyUse& u);
    bool Switch2(const IdFamilyUse& u);
    bool Switch3(const IdFamilyUse& u);
    bool Switch4(const IdFamilyUse& u);
    bool Switch5(const IdFamilyUse& u);
    bool Switch6(const IdFamilyUse& u);
    bool Switch7(const IdFamilyUse& u);
    bool Switch8(const IdFamilyUse& u);
    bool Pills(const IdFamilyUse& u);
    bool Requests(const IdFamilyUse& u);

    IdFamilyState& state_;
};

}  // namespace qc
