/*
 * Finds NPCs in the table by scanning places from 0 up to Top, and changes what it finds: the
 * statues' sprites, or a copy added or removed. Empty places may lie between held ones, so each
 * scan skips null entries. A search without a match yields -1, and the callers either pass that to
 * At and test the pointer, or stop on the negative place.
 */
#include "world/npc_lookups.h"

#include "world/npcs.h"

namespace qc {

namespace {

constexpr uint16_t kPlainStatue = 41378;

void SetStatueSprite(Tqo_NPCManager& npcs, int32_t instance, uint16_t sprite) {
    const int32_t place = IndexOfNpc(npcs, kRankStatueKind, instance);
    if (Tqo_NPC* statue = npcs.At(place)) statue->Sprite = sprite;
}

}  // namespace

int32_t IndexOfNthNpcOfKind(const Tqo_NPCManager& npcs, uint16_t kind, int32_t n) {
    int32_t seen = 0;
    for (int32_t i = 0; i < npcs.Top; ++i) {
        const Tqo_NPC* npc = npcs.At(i);
        if (npc == nullptr) continue;
        // Counting is one-based: for n = 2 the first match raises seen to 1 and the scan goes on,
        // and the second match returns its place.
        if (npc->NpcId == kind) ++seen;
        if (seen == n) return i;
    }
    return -1;
}

int32_t IndexOfNpc(const Tqo_NPCManager& npcs, uint16_t kind, int32_t instance) {
    for (int32_t i = 0; i < npcs.Top; ++i) {
        const Tqo_NPC* npc = npcs.At(i);
        if (npc != nullptr && npc->NpcId == kind && (instance == -1 || npc->Number == instance)) return i;
    }
    return -1;
}

int32_t IndexOfNpcAt(const Tqo_NPCManager& npcs, uint16_t kind, int32_t x, int32_t y) {
    for (int32_t i = 0; i < npcs.Top; ++i) {
        const Tqo_NPC* npc = npcs.At(i);
        if (npc != nullptr && npc->NpcId == kind && npc->X == x && npc->Y == y) return i;
    }
    return -1;
}

void AddOrRemoveNpcCopy(Tqo_NPCManager& npcs, uint16_t kind, int32_t x, int32_t y, int mode) {
    if (mode == 1) {
        const Tqo_NPC* source = npcs.At(IndexOfNpc(npcs, kind, -1));
        if (source == nullptr) return;
        // Taken by value, so the fields used after AddNpc don't depend on a pointer into the table
        // that is being changed.
        const Tqo_NPC original = *source;
        if (Tqo_NPC* copy = npcs.At(npcs.AddNpc(original.Number, original.NpcId, original.Name))) {
            copy->SetName(original.Name);
            // All four pairs of coordinates get the new point, so no stored position of the copy
            // still refers to where the original stands.
            copy->X = copy->HomeX = copy->SecondX = copy->StartX = x;
            copy->Y = copy->HomeY = copy->SecondY = copy->StartY = y;
            copy->Direction = original.Direction;
            copy->MoveKind = original.MoveKind;
            copy->ShowFrom = original.ShowFrom;
            copy->ShowTo = original.ShowTo;
            copy->ResetWalk();
            copy->SetShown(true);
        }
        ++npcs.CopyCount;
    } else if (mode == 2) {
        const int32_t place = IndexOfNpcAt(npcs, kind, x, y);
        if (place < 0) return;
        npcs.RemoveAt(place);
        --npcs.CopyCount;
    }
}

void UpdateAreaStatues(Tqo_NPCManager& npcs, const std::array<uint8_t, 3>& areaStates) {
    static constexpr int32_t kInstances[3] = {38, 39, 36};
    static constexpr uint16_t kState2[3] = {41388, 41389, 41390};
    static constexpr uint16_t kState1[3] = {41385, 41386, 41387};
    for (size_t a = 0; a < 3; ++a) {
        const uint8_t s = areaStates[a];
        // Any state other than 2 or 1 gives the plain picture, and the sprite is written on every
        // call whether or not the state changed.
        SetStatueSprite(npcs, kInstances[a], s == 2 ? kState2[a] : s == 1 ? kState1[a] : kPlainStatue);
    }
}

void UpdateRankStatue(Tqo_NPCManager& npcs, uint8_t state, int32_t& remembered) {
    if (state == 2 || state == 1) {
        remembered = state == 2 ? 41390 : 41387;
        SetStatueSprite(npcs, 37, static_cast<uint16_t>(remembered));
        return;
    }
    // The plain picture is set just once after a ranked one. State 2 stores 41390, the next state
    // 0 resets the sprite and clears the memory, and further zeros leave the statue untouched.
    if (remembered != 0) SetStatueSprite(npcs, 37, kPlainStatue);
    remembered = 0;
}

}  // namespace qc
