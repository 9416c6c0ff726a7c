/*
 * Judges from the map id and a snapshot of the own character's state whether an item may be used
 * or taken up, and turns the answers of the teleport prompts into server requests.
 * OwnItemPlaceFacts fills the snapshot, a caller may add a scene ban to it, and the two item
 * checks then test their conditions in a fixed order and stop at the first refusal. The
 * destination answers store a number in the role before they send anything, because the teleport
 * show reads it later.
 */
#include "world/item_place_rules.h"

#include <algorithm>

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Both ends belong to the range, so a single map is written with the same number twice, as in {2,
// 2}.
struct IpRange {
    int32_t first, last;
};

// The scan is linear and stops at the first hit, so the rows need no order for a right answer.
template <size_t N>
bool IpIn(int32_t v, const IpRange (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges), [v](const IpRange& r) { return v >= r.first && v <= r.last; });
}

// Maps where no item may be used.
constexpr IpRange kNoItemMaps[] = {
    {2, 2}, {65, 65}, {67, 69}, {74, 74}, {87, 87}, {96, 98}, {101, 108}, {111, 112}, {117, 119}, {121, 121},
    {123, 130}, {141, 162}, {1206, 1206}, {1253, 1273}, {1326, 1326}, {1332, 1332}, {1344, 1346}, {1348, 1350},
    {1362, 1367}, {1405, 1408}, {1504, 1504}, {1512, 1512}, {1618, 1636}, {1802, 1802}, {1909, 1910},
    {1921, 1925}, {2106, 2107}, {2110, 2111}, {2206, 2206}, {2220, 2221}, {2223, 2244}, {2260, 2263},
    {2403, 2403}, {2410, 2410}, {2417, 2446}, {2450, 2450}, {2455, 2466}, {2481, 2493}, {2505, 2505},
    {2508, 2508}, {2510, 2510}, {2701, 2701}, {2836, 2838}, {2848, 2850}, {2871, 2874}, {2877, 2877},
    {2886, 2886}, {3102, 3102}, {3207, 3214}, {3324, 3324}, {3329, 3332}, {3347, 3356}, {3406, 3409},
    {3504, 3505}, {3708, 3708}, {3812, 3812}, {4103, 4103}, {4110, 4110}, {4115, 4116}, {4203, 4204},
    {4301, 4301}, {4306, 4306}, {4309, 4309}, {4385, 4385}, {4388, 4388}, {4392, 4395}, {4406, 4409},
    {4505, 4505}, {4771, 4772}, {4801, 4801}, {4805, 4829}, {4912, 4912}, {5102, 5102}, {5104, 5105},
    {5202, 5206}, {5211, 5216}, {5305, 5306}, {5401, 5405}, {6117, 6120}, {6305, 6310}, {6401, 6401},
    {6452, 6452}, {6458, 6459}, {7110, 7110}, {7113, 7116}, {7120, 7120}, {8144, 8166}, {8169, 8175},
    {8194, 8203}, {9116, 9121}, {9140, 9141}, {9855, 9856}, {10100, 10103}, {10110, 10111}, {10200, 10201},
    {10203, 10230}, {10300, 10326}, {10330, 10332}, {10400, 10404}, {10500, 10501}, {10508, 10514},
    {10644, 10648}, {11000, 11020}, {11200, 11399}, {12000, 12200}, {15935, 15949},
};

// Maps where an item or equipment picture may be taken up.
constexpr IpRange kTakeMaps[] = {
    {1000, 1000}, {1300, 1306}, {2000, 2000}, {2800, 2803}, {3000, 3000}, {3300, 3305}, {4000, 4000},
    {5000, 5000}, {6000, 6000}, {6460, 6462}, {7000, 7000}, {8000, 8000}, {8100, 8106}, {9000, 9000},
    {9151, 9151}, {9350, 9352}, {10701, 10704}, {17108, 17108},
};

constexpr IpRange kRememberMaps[] = {
    {1000, 1000}, {1300, 1305}, {1820, 1868}, {1870, 1889}, {2000, 2000}, {2611, 2655}, {2800, 2803},
    {3000, 3000}, {3300, 3304}, {3611, 3647}, {3651, 3660}, {4000, 4000}, {4711, 4770}, {5000, 5000},
    {6000, 6000}, {7000, 7000}, {8000, 8000}, {8100, 8106}, {9000, 9000}, {9151, 9151}, {9350, 9352},
    {9851, 9854}, {13000, 13200}, {21000, 21009}, {22000, 22006},
};

constexpr IpRange kBlockingGoods[] = {{47001, 47163}, {51019, 51054}, {51204, 51209}, {51283, 51320}};

// Returns false so that a check can write its note and refuse in one return statement.
bool IpRefuse(const char* note) {
    Context().MessageLog().AddNote(note, 0);
    return false;
}

}  // namespace

bool IsBlockingGood(int32_t itemId) { return IpIn(itemId, kBlockingGoods); }
bool CanRememberPlace(int32_t mapId) { return IpIn(mapId, kRememberMaps); }

// Without an own avatar the ship, team and horse facts keep their defaults, which read as on foot,
// alone and without a horse. ActionBanned stays empty here.
ItemPlaceFacts OwnItemPlaceFacts(const Tqo_Role& role) {
    ItemPlaceFacts f;
    ClientContext& c = Context();
    f.MapId = c.Scene().CurrentMapId();
    // The carriage ride is the cart the own character rides; the boat ride the ship the
    // own avatar is aboard.
    f.CarriageRide = role.RideId;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr) {
        f.BoatRide = own->ShipId;
        f.InTeam = own->Group != nullptr;
        f.TeamLeader = own->IsGroupLeader != 0;
        f.LeadsHorse = own->Horse != nullptr;
    }
    f.InBattle = c.Battle().InBattle();
    return f;
}

// The order decides which single note the player sees: the map comes first, then the scene's ban,
// the rides, the team or battle state, and last the walk through the bags.
bool CanUseItemHere(const Tqo_Role& role, const ItemPlaceFacts& f) {
    if (IpIn(f.MapId, kNoItemMaps)) return IpRefuse("此场景无法使用此物品");
    // Calling an empty std::function throws, so the ban is tested for presence first. No note is
    // added here, since the ban gives its own reason.
    if (f.ActionBanned && f.ActionBanned()) return false;
    if (role.CarriesEscortGoods()) return IpRefuse("运镖时无法使用此物品");
    if (f.CarriageRide != 0) return IpRefuse("坐马车时无法使用此物品");
    if (f.BoatRide > 0) return IpRefuse("坐船时无法使用此物品");
    // The team branch replaces the battle and horse tests: a leader passes without either, and a
    // member is refused whatever the battle state.
    if (f.InTeam) {
        // A team leader may use items even in a battle.
        if (!f.TeamLeader) return IpRefuse("队员无法使用此物品");
    } else {
        if (f.InBattle) return IpRefuse("战斗中无法使用此物品");
        if (f.LeadsHorse) return IpRefuse("带马时无法使用此物品");
    }
    // Bags are numbered from 1. The stored length is clamped to the size of a bag, so a negative
    // or too large length cannot lead the loop outside Places.
    for (int bag = 1; bag <= Tqo_Role::kBagCount; ++bag) {
        const TRoleBag& b = role.Bag(bag);
        const int32_t length = std::clamp(b.Length, 0, Tqo_Role::kBagPlaces);
        for (int32_t i = 0; i < length; ++i) {
            const TRoleItem& e = b.Places[static_cast<size_t>(i)];
            // The raw field only tells an empty place from a filled one; the range test goes
            // through Id().
            if (e.ItemId != 0 && IsBlockingGood(e.Id())) return IpRefuse("运镖时无法使用此物品");
        }
    }
    return true;
}

// The map list works the other way round than in CanUseItemHere: a map that is not listed refuses.
// A leader in battle is refused here too.
bool CanTakeItemHere(const ItemPlaceFacts& f) {
    if (!IpIn(f.MapId, kTakeMaps)) return IpRefuse("此场景无法使用此物品");
    if (f.CarriageRide != 0) return IpRefuse("坐马车时无法使用此物品");
    if (f.BoatRide > 0) return IpRefuse("坐船时无法使用此物品");
    if (f.InTeam) {
        if (!f.TeamLeader) return IpRefuse("队员无法使用此物品");
        if (f.InBattle) return IpRefuse("战斗中无法使用此物品");
    }
    return true;
}

// Only a refusal clears PendingTeleportSlot; after an acceptance it stays set. A tag other than 1
// or 2 sends nothing.
void OnRememberPlaceAnswer(Tqo_Role& role, bool accepted, int32_t tag) {
    if (!accepted) {
        role.PendingTeleportSlot = 0;
        return;
    }
    if (!MsgSender()) return;
    if (tag == 1) SendTeleportMemory(*MsgSender(), 31, 0);
    else if (tag == 2) SendTeleportMemory(*MsgSender(), 34, 2);
}

std::vector<ByteString> TeleportDestinationNames() { return {ArenaPlaceNames.begin(), ArenaPlaceNames.end()}; }

int32_t FindTeleportDestination(const ByteString& name) {
    // An empty answer names no place.
    if (name.empty()) return 0;
    // The index is shifted by one so that 0 can mean "not found": the first name gives 1, the last
    // of 75 gives 75. Reordering the names would change the numbers.
    for (size_t i = 0; i < ArenaPlaceNames.size(); ++i)
        if (ArenaPlaceNames[i] == name) return static_cast<int32_t>(i) + 1;
    return 0;
}

namespace {

// Value 1 asks for the teleport show of the scroll, 3 for that of the talisman.
void DestinationChosen(Tqo_Role& role, bool accepted, const ByteString& name, uint8_t value) {
    // A declined prompt leaves an earlier TeleportDestination as it was.
    if (!accepted) return;
    // The highest number is 75, so the cast to a byte loses nothing. An unknown name stores 0 over
    // the earlier choice.
    role.TeleportDestination = static_cast<uint8_t>(FindTeleportDestination(name));
    if (role.TeleportDestination == 0) {
        Context().MessageLog().AddNote("您无法传送到此处", 0);
        return;
    }
    // The destination is already stored at this point and stays so even when no request can be
    // sent.
    if (ManManager() == nullptr || ManManager()->IndexOfId(role.CharacterId) == -1 || !MsgSender()) return;
    SendTeleportMemory(*MsgSender(), 34, value);
}

}  // namespace

void OnDestinationChosen(Tqo_Role& role, bool accepted, const ByteString& name) {
    // The values 1 and 3 go out under the same code 34 as the value 2 of OnRememberPlaceAnswer, so
    // the three must stay distinct.
    DestinationChosen(role, accepted, name, 1);
}

void OnDestinationChosen2(Tqo_Role& role, bool accepted, const ByteString& name) {
    DestinationChosen(role, accepted, name, 3);
}

}  // namespace qc
