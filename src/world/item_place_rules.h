// Where the own character may use an item (the general rule, asked before an item is
// used) or take an item picture up (the short rule), which places the teleport skills can
// remember, and the answer to the remember and go-there questions. A refusal writes its
// reason into the message log.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Role;

// What the rules read beyond the own character's bags.
struct ItemPlaceFacts {
    int32_t MapId = 0;
    // The scene's ban of action kind 4 here (it says why itself); asked only when the map
    // itself allows items, so that one refusal is shown. None: no ban.
    std::function<bool()> ActionBanned;
    int32_t CarriageRide = 0;
    int32_t BoatRide = 0;
    bool InTeam = false, TeamLeader = false;
    bool InBattle = false;
    bool LeadsHorse = false;
};

// The facts of the running client: the scene's map, the cart the own character rides,
// the own avatar's ship, team and horse, and the battle. No scene ban: the callers above
// the scene add theirs.
ItemPlaceFacts OwnItemPlaceFacts(const Tqo_Role& role);

bool CanUseItemHere(const Tqo_Role& role, const ItemPlaceFacts& facts);
bool CanTakeItemHere(const ItemPlaceFacts& facts);
bool CanRememberPlace(int32_t mapId);
// The escort goods that block item use, wider than the escort check of the bags.
bool IsBlockingGood(int32_t itemId);
// The answer to "remember this place?" (tag 1) or "go to the remembered place?" (tag 2).
void OnRememberPlaceAnswer(Tqo_Role& role, bool accepted, int32_t tag);
// The 75 names of the destination list, in its order (one name stands twice).
std::vector<ByteString> TeleportDestinationNames();
// The destination number (1..75) of a name of the destination list, 0 for a name that is
// not on it (a name listed twice gives its first place).
int32_t FindTeleportDestination(const ByteString& name);
// The answers of the destination prompt of the teleport scroll (58117) and of the
// teleport talisman (48022): the chosen destination is kept for the teleport show, and
// the request to start the show is sent while the own avatar is on the map.
void OnDestinationChosen(Tqo_Role& role, bool accepted, const ByteString& name);
void OnDestinationChosen2(Tqo_Role& role, bool accepted, const ByteString& name);

}  // namespace qc
