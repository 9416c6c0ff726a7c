// The scene and battle restrictions: whether the scene refuses an item, the server's
// switches mirrored into the side-1 combatants, the replacement of the gun and the kite,
// the status-slot update of combatants and the supreme arts' cost in battle.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

// The personal messages whose rest these rules take: 190/18 advances the combatants'
// contest flags, 190/22 replaces the gun, 190/23 the kite.
void RegisterSceneRuleHandlers(MessageRegistry& m);

// True when the scene refuses (a note was shown where the kind has one).
bool CheckSceneRestriction(uint8_t kind);
void ApplyCombatantFlag(int32_t characterId, uint8_t value);
void ApplyCombatantSwitch(int32_t characterId, uint8_t value, int wordNumber);
void AdvanceCombatantFlags();
// The payloads after code and sub-code (190/22, 190/23, 189/20); a payload that ends
// inside a field raises a range error.
void ReplaceGun(const ByteString& payload);
void ReplaceKite(const ByteString& payload);
void ApplyFighterStatus(const ByteString& payload);

struct TSupremeArtCost {
    int32_t BaseLevel = 600, BaseInner = 0, InnerPerLevel = 0, BaseAura = 0, AuraPerLevel = 0;
};
TSupremeArtCost SupremeArtCost(int32_t art);
// Writes the weapon kind of a supreme art; leaves `kind` for 5506 and other ids.
void SupremeArtWeaponKind(uint8_t& kind, int32_t art);
ByteString CheckSupremeArtCost(int32_t art, uint16_t level);
bool IsInWarScene();
bool IsInWarSafeZone();
int32_t KiteDisplayKind();

}  // namespace qc
