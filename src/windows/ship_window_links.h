// What the windows hand to the ship windows, which the sea windows own and install: the
// list of a consigned ship's equipment (the buying answer of the consignment list) names
// its parts and is confirmed or cancelled through the consignment list, and the chat
// partner window gives a typed name to the ship building panel first.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class ShipWindowLinks {
public:
    virtual ~ShipWindowLinks() = default;
    // The shipyard's name of the ship part with this code, empty when it has none.
    virtual ByteString PartName(int32_t code);
    // The OK and Cancel buttons of the equipment list.
    virtual void ConfirmPurchase();
    virtual void CancelPurchase();
    // A chat partner by name (typed) or by id (chosen): true when a ship window took it.
    virtual bool TakeTalkerName(const ByteString& name);
    virtual bool TakeTalkTarget(int32_t playerId);
};

LinksSlot<ShipWindowLinks>& ShipWindows();

}  // namespace qc
