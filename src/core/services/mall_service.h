// The item mall as other subsystems reach it: the server's catalogue (code 93, sub-codes 9
// and 2) and featured goods (code 172, sub-code 52) are handed over here, and the command
// panel, the screen button and the NPC action open the mall through it.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MallService {
public:
    virtual ~MallService() = default;
    // The catalogue payload after the sub-codes 9 and 2: read into the catalogue, the
    // window created when needed, then opened.
    virtual void InstallCatalogue(const ByteString& payload) {
        (void)payload;
    }
    // The three featured item ids (0: none in that place).
    virtual void SetFeaturedGoods(const std::array<uint16_t, 3>& itemIds) {
        (void)itemIds;
    }
    // Whether the mall window is shown (the tooltip then shows practice items as sold).
    virtual bool MallShown() {
        return false;
    }
    // Opens the mall when the catalogue has arrived, otherwise asks the server for it.
    virtual void OpenMall() {}
    // Opens the mall window (created when there is none) whether or not the catalogue
    // has arrived: without one it shows only its bulletin.
    virtual void OpenMallWindow() {}
    // True, after its own note, when the item is an activated one that may not leave the
    // bags or move (drop, waist pack, trade).
    virtual bool RejectActivatedItem(uint16_t itemId, int16_t variant, uint8_t itemByte) {
        (void)itemId, (void)variant, (void)itemByte;
        return false;
    }
    // Takes an item out of the gush-item pool (when no ground item matched it).
    virtual void RemoveGushItem(uint16_t itemId, uint16_t value, uint8_t itemByte, uint16_t x, uint16_t y) {
        (void)itemId, (void)value, (void)itemByte, (void)x, (void)y;
    }
};

class NullMallService final : public MallService {};

}  // namespace qc
