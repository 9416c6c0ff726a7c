/*
 * Keeps a stack of input layers for each rank and finds the one an event or question should reach.
 * Push and Pop change a rank's stack, and Top exposes only its last entry. The InputLayer defaults
 * decline everything, so a layer overrides just what it handles. The stacks hold plain pointers
 * without ownership, so a layer must be popped before it is destroyed.
 */
#include "ui/input_layers.h"
#include "base/single_state.h"

#include <algorithm>

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiInputLayersInstances {
    InputLayerStack InputLayers;
};

InputLayerStack& InputLayers() { return Instance<UiInputLayersInstances>().InputLayers; }

bool InputLayer::SceneMouseDown(int32_t, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::SceneMouseUp(int32_t, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::SceneMouseMove(uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::SceneKeyDown(uint16_t&, uint32_t) { return false; }
bool InputLayer::SceneKeyUp(uint16_t&, uint32_t) { return false; }
bool InputLayer::HotKey(uint16_t&, uint32_t) { return false; }
bool InputLayer::GameKeyDown(uint16_t&, uint32_t) { return false; }
bool InputLayer::GameKeyUp(uint16_t&, uint32_t) { return false; }
bool InputLayer::CtrlHeld(bool) { return false; }
bool InputLayer::Walk(uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::BuilderPress(int32_t, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::GroundPress(int32_t, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::GroundRelease(int32_t, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::ClickWorldObject(Tqo_Element*, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::RightClickWorldObject(Tqo_Element*, uint32_t, int32_t, int32_t) { return false; }
bool InputLayer::DblClickObject(Tqo_Element*) { return false; }
bool InputLayer::BattleDblClick() { return false; }
bool InputLayer::HasScene() const { return false; }
bool InputLayer::InBattle() const { return false; }
bool InputLayer::IsWorldItem(Tqo_Element*) const { return false; }
Tqo_GrBasic* InputLayer::KeyWindow() const { return nullptr; }

void InputLayerStack::Push(InputRank rank, InputLayer& layer) {
    auto& layers = ranks_.at(static_cast<size_t>(rank));
    if (!layers.empty() && layers.back() == &layer) return;
    // A layer buried lower in the rank is moved to the top instead of being listed twice, so a
    // single Pop removes it completely.
    std::erase(layers, &layer);
    layers.push_back(&layer);
}

// Popping a layer that is not in the rank changes nothing.
void InputLayerStack::Pop(InputRank rank, InputLayer& layer) { std::erase(ranks_.at(static_cast<size_t>(rank)), &layer); }

InputLayer* InputLayerStack::Top(InputRank rank) const {
    const auto& layers = ranks_.at(static_cast<size_t>(rank));
    return layers.empty() ? nullptr : layers.back();
}

Tqo_GrBasic* InputLayerStack::KeyWindow() const {
    // The test comes before the decrement, so the unsigned index runs from 11 down to 0 without
    // wrapping. Only the top of each rank is asked; if it has no key window, the search goes to
    // the next rank, not to the layer beneath it.
    for (size_t r = kInputRankCount; r-- > 0;)
        if (InputLayer* l = Top(static_cast<InputRank>(r)); l != nullptr)
            if (Tqo_GrBasic* w = l->KeyWindow()) return w;
    return nullptr;
}

}  // namespace qc
