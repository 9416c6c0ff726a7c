// The character-growth windows that the handlers of other subsystems open: the growth
// module installs its links; the defaults open nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

class GrowthWindowLinks {
public:
    virtual ~GrowthWindowLinks() = default;
    // Code 176's opening sub-codes: the attribute distribution window, filled from the
    // seven attribute bytes of the payload.
    virtual void OpenRebirthWindow(uint8_t subCode, const ByteString& values);
    // A result of code 176 that ends the distribution.
    virtual void CloseRebirthWindow();
    // The stance items: the OK/Cancel window asking for the control bar's two stance flags.
    virtual void OpenStanceQuestion();
    // The slot machine's big/small double-up (choice 1 or 2): the OK/Cancel question, made
    // or reused; `slotInput` switches the machine's input off while it shows and on again.
    virtual void AskSlotDoubleUp(uint8_t choice, std::function<void(bool)> slotInput);
    // The greeting card item: a card window when none is open; false when one is (or none
    // can be made), and the item is not used then.
    virtual bool OpenGreetingCard();
    // The martial-art point items (kinds 0 to 10): the point window, made or reused.
    virtual void OpenMartialArtPoints(uint8_t kind);
    // A repair box or pack used with its item byte: the repair window when none is shown.
    virtual void OpenRepairBox(uint16_t boxId, uint8_t itemByte);
    // Item 45030 used from the bag: the ghost pet's first name, or its window; false when
    // the poison skill is too low for a ghost pet (the inventory then stays).
    virtual bool UseGhostPetItem();
    // The ghost pet's values from the server (183/50: kind and value; 183/51: its name).
    virtual void GhostPetStatus(uint8_t kind, uint32_t value);
    virtual void GhostPetNamed(const ByteString& name);
    // A confirmed trade left the own character without the ghost pet's charm (45030).
    virtual void GhostPetCharmTraded();
    // One cap of the art table (50/23): art id, cap level, cap value.
    struct ArtCap {
        uint16_t art = 0, level = 0;
        int32_t value = 0;
    };
    // The art table into the point window's caps; false when that window is not open.
    virtual bool FillMartialArtCaps(const std::vector<ArtCap>& caps);
    // The game master's lists, filled with these lines and shown modal: the locked
    // accounts, and the attribute list.
    virtual void ShowGmLockList(const std::vector<ByteString>& lines);
    virtual void ShowGmAttributeList(const std::vector<ByteString>& lines);
    // A player's values from the server: the command window steps aside for the list, which
    // shows its first `lineCount` lines.
    virtual void ShowPlayerInspection(const std::vector<ByteString>& lines, int32_t lineCount);
};

LinksSlot<GrowthWindowLinks>& GrowthWindowSlot();

}  // namespace qc
