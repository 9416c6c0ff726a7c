// The item-use and manual-learning rules: fixed tables compared with the own character's
// values. They keep the client from sending hopeless requests and tell the player why;
// the server decides. An empty text means the use is allowed.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The client-variant flags of the main window (start-up sets A and B), as the rules read
// them. The two reduced-cost flags the server sets are the stage's (StageFlagSets).
struct TRuleFlags {
    bool VariantA = true, VariantB = true, VariantC = false, VariantD = false;
};
TRuleFlags& RuleFlags();

// 0, 1, 150, 180 or 200 (0: the manual cannot be read).
int32_t ManualLevel(uint16_t itemId);
bool HasManualPrerequisite(int32_t art, int32_t mode);
bool KnowsArtAtLevel(int32_t art, int32_t minimum);
ByteString CheckSpecialArtItem(uint16_t itemId);
ByteString CheckArtScroll(int32_t art);
ByteString CheckArtListFull();
ByteString CheckBattleArtItem(uint16_t itemId);
bool IsSpecialBattle();
bool IsUniformEquipment(uint16_t itemId);  // the inventory's (windows/qo_itemform.cpp)
// The weapon in hand suits the art item (battle rules).
bool WeaponFitsArtItem(uint16_t itemId);

}  // namespace qc
