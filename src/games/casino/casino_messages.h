// The casino windows' answers of the server-event message (code 50), which the
// server-event handler hands on through the casino link.
#pragma once

#include "core/casino_link.h"

namespace qc {

class GamesCasinoLink final : public CasinoLink {
public:
    void CasinoMessage(uint8_t sub, PayloadReader& r) override;
    void OpenBoxPicture(uint8_t kind) override;
    bool StoreBoxItemIndex(int32_t index) override;
    bool OnlineSlotMachineOpen() override;
};

// Frees the casino windows at the end of the program.
void FreeCasinoWindows();

}  // namespace qc
