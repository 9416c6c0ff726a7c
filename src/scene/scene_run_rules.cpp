/*
 * Decides three things for the running scene: how the pools refill during a rest, which actions a
 * map forbids, and whether the held tool suits the spot under the mouse. The rest is driven by two
 * flags kept per context; regeneration needs both and clears only RestRegenOn when its time is up.
 * The tool checks build on each other, from the item lists through the spot test to the cursor
 * change.
 */
#include "scene/scene_run_rules.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_objects.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneSceneRunRulesInstances {
    bool Resting = false;
    bool RestRegenOn = false;
};

// Returns a reference into the state store, so callers both read and set the flag through it.
bool& Resting() { return Instance<SceneSceneRunRulesInstances>().Resting; }
bool& RestRegenOn() { return Instance<SceneSceneRunRulesInstances>().RestRegenOn; }

namespace {

// A 16-bit pool grows in unsigned 32-bit arithmetic, a 32-bit pool in signed 64-bit.
void GrowSmallPool(uint16_t& value, uint16_t maximum, uint32_t elapsed) {
    // Multiplying before dividing keeps short times from rounding to nothing: 50 ms with a maximum
    // of 600 adds 30000 / 15000 = 2, while 50 / 15000 taken first would add 0.
    const uint32_t grown = value + elapsed * maximum / 15000u;
    value = static_cast<uint16_t>(std::min<uint32_t>(grown, maximum));
}

void GrowLargePool(int32_t& value, int32_t maximum, uint32_t elapsed) {
    // Widened before the multiplication, because a maximum of 1,000,000 times 15,000 ms is 15
    // billion, far beyond 32 bits.
    const int64_t grown = int64_t{value} + int64_t{elapsed} * maximum / 15000;
    value = static_cast<int32_t>(std::min<int64_t>(grown, maximum));
}

}  // namespace

void RunRestRegeneration(uint32_t now) {
    if (!Resting() || !RestRegenOn() || !SceneCtrl() || !OwnRole()) return;
    // Unsigned subtraction stays right when the tick counter wraps: from 4294967291 to 5 it gives
    // 10.
    const uint32_t elapsed = now - SceneCtrl()->RegenTick;
    Tqo_Role& role = *OwnRole();
    GrowSmallPool(role.Jing, role.JingMax, elapsed);
    GrowLargePool(role.Qi, role.QiMax, elapsed);
    GrowSmallPool(role.Shen, role.ShenMax, elapsed);
    GrowLargePool(role.Neili, role.NeiliMax, elapsed);
    if (elapsed <= 15000) return;
    // Cleared before the request, so later frames return at the top and the server is asked once
    // for this run.
    RestRegenOn() = false;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    // Only a group member who is not its leader counts as a follower. Without an avatar or a group
    // this is false and the request goes out.
    const bool follower = own && own->Group && own->IsGroupLeader == 0;
    if (!follower && MsgSender()) SendSceneRequest2(*MsgSender());
}

bool IsActionBannedOnMap(uint8_t kind) {
    // The kind also indexes the restriction texts at kind + 1, so anything above 7 must leave
    // here.
    if (kind > 7 || !SceneCtrl()) return false;
    const int32_t m = SceneCtrl()->CurrentMapId;
    bool banned = false;
    // Examples: map 15940 bans only kind 5, map 17369 bans all eight kinds, and map 17372 bans 0,
    // 1, 2 and 6 but allows 3, 4, 5 and 7.
    if (m >= 15935 && m <= 15949) banned = kind == 5;
    else if (m == 17369) banned = true;
    else if (m >= 17370 && m <= 17379) banned = kind == 0 || kind == 1 || kind == 2 || kind == 6;
    // The note: the restriction text, then the action (parts 1 to 8).
    if (banned) Context().MessageLog().AddNote(ByteString(SceneRestrictionParts[0]) + ByteString(SceneRestrictionParts[kind + 1]), 0);
    return banned;
}

bool ToolFitsWorkKind(int32_t kind, int32_t toolItemId) {
    static constexpr int32_t kKind1[] = {45010, 45023, 45035, 45039, 45403, 45423};
    static constexpr int32_t kKind2[] = {45001, 45002, 45018, 45033, 45037, 45405, 45425};
    static constexpr int32_t kKind3[] = {45007, 45021, 45034, 45038, 45401, 45421};
    static constexpr int32_t kKind4[] = {45014, 45026, 45214, 45269, 45321, 45036, 45040, 45408, 45428};
    // Generic, because the lists differ in length and so in array type.
    auto in = [toolItemId](const auto& list) { return std::find(std::begin(list), std::end(list), toolItemId) != std::end(list); };
    switch (kind) {
    case 1: return in(kKind1);
    case 2: return in(kKind2);
    case 3: return in(kKind3);
    case 4: return in(kKind4);
    default: return false;
    }
}

bool ToolFitsWorkSpot(int32_t spotKind, int32_t toolItemId) {
    return ToolFitsWorkKind(spotKind, toolItemId) || (spotKind == 4 && IsWorkObjectItem(toolItemId));
}

// Moves only between 20 and 21. Picking a spot the tool does not fit leaves 21 as it is; only a
// pick of -1 takes it back to 20.
int32_t NextWorkSpotCursor(int32_t cursor, int32_t pickedKind, int32_t toolItemId) {
    if (pickedKind == -1) return cursor == 21 ? 20 : cursor;
    if (pickedKind >= 1 && pickedKind <= 4 && cursor == 20 && ToolFitsWorkSpot(pickedKind, toolItemId)) return 21;
    return cursor;
}

}  // namespace qc
