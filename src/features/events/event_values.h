// What the server's event group and the notice group write for the own character, the
// control bar and the battle screen, kept here until their owners take them over: the
// battle and exchange values, the kill roster, the daily-login state, the kill-score
// board, the flags of the duel question and of the special battle.
//
// It also reaches the view of the battle record that the rule functions read and the
// battle messages write (FightRecord: null outside a battle; the battle's own record
// while a battle runs).
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "core/fight_rule_record.h"

namespace qc {

struct TKillRosterEntry {
    int32_t PlayerId = 0;  // 0 = free
    uint16_t Kills = 0;
    ByteString Name;  // at most 30 bytes
};

struct TScorePlace {
    ByteString Name;     // player places
    uint8_t SectId = 0;  // sect places
    uint16_t Score = 0;
};

struct TEventRoleValues {
    uint16_t BattleValue = 0;
    int32_t SectBattleMoney = 0;
    std::array<TKillRosterEntry, 8> KillRoster{};
    uint16_t ArtCapacity = 16;
    std::array<uint8_t, 80> ControlBarBlock{};
    double DeletionDate = 0;
    bool SpecialBattle = false;
    // The notice group.
    uint16_t OwnKillScore = 0;
    std::array<TScorePlace, 6> TopPlayers{};  // places 1..5
    std::array<TScorePlace, 6> TopSects{};    // places 1..5
};

// Values of the running client; ResetEventRoleValues starts them again (a new own
// character).
TEventRoleValues& EventRole();
void ResetEventRoleValues();

// ---- the battle record as these rules see it -----------------------------------------

// The running battle's record as these rules see it, null outside a battle. A record
// pinned here stands in for the battle (the rules' own tests).
TFightRecord* FightRecord();
TFightRecord*& PinnedFightRecord();

// The own combatant (the side-1 record of the own character), null when none.
TFightHuman* OwnCombatant();

}  // namespace qc
