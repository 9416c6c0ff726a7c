// Where the own character may use an item (the general rule, asked before an item is
// used) or take an item picture up (the short rule), which places the teleport skills can
// remember, and the answer to the remember and go-there questions. A refusal writes its
// reason into the message log.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// What the rules read beyond the own character's bags.
struct ItemPlaceFacts {
    int32_t MapId = 0;
    bool ActionBanned = false;  // the scene bans action kind 4 here (it says why itself)
    int32_t CarriageRide = 0;
    int32_t BoatRide = 0;
    bool InTeam = false, TeamLeader = false;
    bool InBattle = false;
    bool LeadsHorse = false;
};

bool CanUseItemHere(const Tqo_Role& role, const ItemPlaceFacts& facts);
bool CanTakeItemHere(const ItemPlaceFacts& facts);
bool CanRememberPlace(int32_t mapId);
// The escort goods that block item use, wider than the escort check of the bags.
bool IsBlockingGood(int32_t itemId);
// The answer to "remember this place?" (tag 1) or "go to the remembered place?" (tag 2).
void OnRememberPlaceAnswer(Tqo_Role& role, bool accepted, int32_t tag);

}  // namespace qc
