// What the fighter drawing hands to the sprite composer, reported to an observer when one
// is installed (tests and diagnostics watch where and how each figure is drawn without
// sprite data).
#pragma once

#include <cstdint>

namespace qc {

struct FigureCall {
    enum class Kind : uint8_t { Npc, Role, Creature };
    Kind kind = Kind::Npc;
    int32_t index = 0;   // display index
    int32_t sprite = 0;  // NPC sprite number, body code, or the creature's character id
    int32_t x = 0, y = 0;
    int32_t colour = 0;  // creatures: the effect code, or the fade alpha while fallen
    int32_t frame = 0;
    int32_t facing = 0;
    int32_t action = 0;
    uint8_t shadowKind = 0;
    bool small = false;
};

using FigureCallObserver = void (*)(const FigureCall& call);
FigureCallObserver& FigureObserver();

}  // namespace qc
