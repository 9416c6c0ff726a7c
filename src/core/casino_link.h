// How the other subsystems reach the casino windows (the slot machines, the poke board,
// the treasure boxes and their ranking), which the games build: the server-event
// handler passes the windows' answers on, the item use opens the box pictures. Until the
// games install their form, each operation does nothing.
#pragma once

#include <cstdint>

#include "base/links.h"
#include "base/payload_reader.h"

namespace qc {

class CasinoLink {
public:
    virtual ~CasinoLink() = default;
    // Whether sub-code `sub` of the server-event message (code 50) is a casino window's.
    static bool IsCasinoMessage(uint8_t sub) {
        return (sub >= 96 && sub <= 98) || (sub >= 101 && sub <= 104) || sub == 112 || sub == 113 || sub == 115 ||
               sub == 116 || sub == 119 || sub == 120;
    }
    // One such message; `r` stands after the sub-code.
    virtual void CasinoMessage(uint8_t sub, PayloadReader& r);
    // A confirmed box key: the box picture of `kind` (0 classic secret key, 1 ultimate
    // gold or silver key, 2 classic gold key, 3 golden key).
    virtual void OpenBoxPicture(uint8_t kind);
    // The special box item used at bag-3 index `index`: kept by the treasure-box window
    // when one exists; false when none does.
    virtual bool StoreBoxItemIndex(int32_t index);
    // Whether the online slot machine's window exists (item tooltips then show preview
    // values).
    virtual bool OnlineSlotMachineOpen();
};

// The installed casino (the logging defaults until one is installed).
LinksSlot<CasinoLink>& CasinoLinks();

}  // namespace qc
