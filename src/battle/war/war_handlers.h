// The handlers of the war-mode sub-codes, one entry each (the receiver's table calls
// them); the fighter lookups they share.
#pragma once

#include <cstdint>
#include <vector>

#include "base/payload_reader.h"

namespace qc {

class TJq_Fight;
struct Human;
struct WarPlayer;

// War-player records.
void WarHeroChosen(PayloadReader& r);     // 2
void WarTeams(PayloadReader& r);          // 3
void WarPlayerStats(PayloadReader& r);    // 5
void WarPlayerEffects(PayloadReader& r);  // 6
void WarPlayerLife(PayloadReader& r);     // 7
void WarPlayerForce(PayloadReader& r);    // 9
void WarPlayerGold(PayloadReader& r);     // 10
void WarPlayerItems(PayloadReader& r);    // 11
void WarDamageBonus(PayloadReader& r);    // 12
void WarArmourBonus(PayloadReader& r);    // 13
void WarStrengthBonus(PayloadReader& r);  // 14
void WarAgilityBonus(PayloadReader& r);   // 15
void WarWisdomBonus(PayloadReader& r);    // 16
void WarPlayerExp(PayloadReader& r);      // 17
void WarPlayerExpNext(PayloadReader& r);  // 18
void WarMoveRange(PayloadReader& r);      // 19
void WarSpeedSetting(PayloadReader& r);   // 20
void WarSkillLevel(PayloadReader& r);     // 21
void WarItemCheck(PayloadReader& r);      // 23
void WarIgnoredValues(PayloadReader& r);  // 25
void WarItemSlot(PayloadReader& r);       // 26
void WarPlayerLevel(PayloadReader& r);    // 41
void WarTeamRecords(PayloadReader& r);    // 46
void WarClearPlayersMessage(PayloadReader& r);  // 47
void WarBonusShift(PayloadReader& r);     // 50-54

// Fighters entering and leaving; moves, attacks and life.
void WarStart(PayloadReader& r);              // 4
void WarLifeChange(PayloadReader& r);         // 8
void WarFighterMoved(PayloadReader& r);       // 22
void WarFighterRemoved(PayloadReader& r);     // 30
void WarPlayerJoinedLoud(PayloadReader& r);   // 36
void WarPlayerJoinedQuiet(PayloadReader& r);  // 37
void WarSpeedReset(PayloadReader& r);         // 40
void WarUnitSpawned(PayloadReader& r);        // 35
void WarWatchMode(PayloadReader& r);          // 48
void WarReenter(PayloadReader& r);            // 42
void WarAttackMissed(PayloadReader& r);       // 45
void WarFighterAttack(PayloadReader& r);      // 24
void WarFighterCast(PayloadReader& r);        // 33
void WarFighterPlaced(PayloadReader& r);      // 34

// Map objects, bases and markers.
void WarGroundItems(PayloadReader& r);        // 27
void WarItemPickedUp(PayloadReader& r);       // 28
void WarHostFlag(PayloadReader& r);           // 29
void WarEffectPlaced(PayloadReader& r);       // 31
void WarEffectCleared(PayloadReader& r);      // 32
void WarUnitLives(PayloadReader& r);          // 38
void WarEffectList(PayloadReader& r);         // 39
void WarUnitStates(PayloadReader& r);         // 43
void WarTeammatePositions(PayloadReader& r);  // 44
void WarSkillCooldown(PayloadReader& r);      // 49

// The bases 1..7 a war map shows (none on other maps).
std::vector<int32_t> WarBasesOfMap(int32_t map);
// What the war mode asks of the war screen and the war shop: a base's picture after a
// life change (the unit's side-2 slot, its life, the base or 0 for the office bases),
// the shop of a zone kind, and the effect pictures of a war battle.
void WarShowStructureDamage(int32_t slot, int32_t life, int32_t base);
void WarShowShop(int32_t zoneKind);
void WarLoadEffectPictures();

// The base 1..7 of a unit kind (60328-60332, 60880, 60881), 0 for other kinds.
int32_t WarBaseOfKind(int32_t kind);
// The first side-1 slot among 0..count-1 in use with the id, -1 when none.
int32_t WarPresentSide1(TJq_Fight& f, int32_t id, int32_t count);

// The war-shop zone kind of the own hero's cell on a map, -1 outside every zone.
int32_t WarShopZone(int32_t map, int32_t x, int32_t y);

// The battle record while a battle runs (null otherwise).
TJq_Fight* WarFight();
// The first side-1 slot among 0..count-1 whose fighter id is `id`, -1 when none.
int32_t WarPlayerFighterSlot(TJq_Fight& f, int32_t id, int32_t count);
// The war-player record of a side-1 fighter: the slot it was built from, else the
// record of its id.
WarPlayer* WarRecordOfFighter(TJq_Fight& f, int32_t slot);

}  // namespace qc
