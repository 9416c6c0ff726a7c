// The running battle as the server events' rules read and write it: the battle's kind and
// map number, the side-1 count, and per combatant its in-use flag, id, cell and inner
// force (taken from the battle's own record whenever the rules ask for it), with the
// four status slots these rules keep beside them. The battle record owns one, so what the
// rules write lives and goes with the battle. (The contest flag and the switch words are
// the fighters' own state byte and status words: the battle's fighter-flag links write
// them.)
#pragma once

#include <array>
#include <cstdint>

namespace qc {

struct TFightStatusSlot {
    uint8_t DisplayCode = 0;
    uint8_t Kind = 0;
    uint8_t StartCounter = 0;
    int32_t Value = 0;
    int32_t ValueCopy = 0;
};

struct TFightHuman {
    uint8_t Active = 0;
    int32_t Id = 0;
    uint8_t GridX = 0, GridY = 0;
    int32_t InnerForce = 0;
    std::array<TFightStatusSlot, 4> Slots{};  // kinds 1, 2, 3, 24
};

struct TFightRecord {
    static constexpr int kSideSize = 250;
    uint8_t FightKind = 0;
    int32_t BattleNumber = 0;
    uint8_t Side1Count = 0;
    std::array<TFightHuman, kSideSize> Side1{};
    std::array<TFightHuman, kSideSize> Side2{};
};

}  // namespace qc
