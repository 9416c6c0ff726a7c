// How the server events reach the units of the running battle record: status flags set
// and cleared, value B, pairs, display bytes and the battle byte. The battle keeps the
// values (what its screen makes of them is its own business); until it installs its
// object there is no battle record to touch.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

// One record of the status message: the unit owned by `OwnerId` gets status flag
// `Status` (1..4); statuses 3 and 4 also carry the values A, B and C.
struct BattleUnitStatus {
    int32_t OwnerId = 0;
    uint8_t Status = 0;
    uint16_t A = 0;
    uint32_t B = 0;
    uint16_t C = 0;
};

class BattleUnitLinks {
public:
    virtual ~BattleUnitLinks() = default;
    // Whether a battle record exists; every other operation needs one.
    virtual bool HasBattleRecord();
    virtual void SetUnitStatus(const BattleUnitStatus& /*status*/) {}
    virtual void SetUnitValueB(int32_t /*unitId*/, uint32_t /*value*/) {}
    virtual void PairUnits(int32_t /*firstId*/, int32_t /*secondId*/, uint32_t /*value*/) {}
    // Mode 1: the own character's flag too (and its command bar); mode 2: A and B to 0.
    virtual void ClearUnitStatus(int32_t /*ownerId*/, uint8_t /*status*/, uint8_t /*mode*/) {}
    virtual void SetUnitDisplayByte(int32_t /*unitId*/, uint8_t /*value*/) {}
    virtual void SetBattleByte(uint8_t /*value*/) {}
};

LinksSlot<BattleUnitLinks>& BattleUnitSlot();

}  // namespace qc
