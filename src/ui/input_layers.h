// The input layers of the game: the parts above the window framework that take mouse and
// key events the windows leave (the battle, the ship, housing, the mini-game, the map ...)
// each push one layer. The routers ask the layers from the top down, and the first that
// takes an event ends its way down; the order is fixed by rank, never by who pushed first:
//
//   battle > ship > housing > light building > mini-game > carts > item objects > map features
//   > world objects > characters > map > game windows
//
// Within one rank the layer pushed last is asked, and popping it brings back the one
// before. A layer answers only what it owns; every operation defaults to "not mine".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qc {

class Tqo_Element;
class Tqo_GrBasic;

enum class InputRank : uint8_t {
    GameWindows,   // the game windows' keys: hot keys, page keys, the Ctrl state
    Map,           // walking on the map
    Characters,    // the characters on the map, hit by their figures (a press on one is no walk)
    WorldObjects,  // objects lying on the map (ground items, remains)
    MapFeatures,   // objects a feature hangs on the map (riddle lanterns): their own rank, so
                   // that they do not hide the ground items' layer, which only the top of a
                   // rank would reach
    ItemObjects,   // the world item objects (campfires, the wish tree, sand castles, resource
                   // areas), beside the features' own objects for the same reason
    Carts,         // the scheduled carts and boats: a click boards, looks inside or gets off
    MiniGame,      // scene mode 3
    LightBuilding, // scene modes 11 and 10: the light building of an own martial art and its demonstration
    Housing,       // house and headquarters plots
    Ship,          // the own ship at sea
    Battle,        // the battle screen
};
inline constexpr size_t kInputRankCount = 12;

class InputLayer {
public:
    virtual ~InputLayer() = default;

    // Events; true when the layer took it (no lower layer sees it).
    // Mouse events before the windows see them (special scene modes).
    virtual bool SceneMouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y);
    virtual bool SceneMouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y);
    virtual bool SceneMouseMove(uint32_t shift, int32_t x, int32_t y);
    // Keys before the windows see them (the key-down one only while no window is modal).
    virtual bool SceneKeyDown(uint16_t& key, uint32_t shift);
    virtual bool SceneKeyUp(uint16_t& key, uint32_t shift);
    // Hot keys that act on the game whatever has the focus.
    virtual bool HotKey(uint16_t& key, uint32_t shift);
    // Keys that nothing else took (during a battle: before a focused editor).
    virtual bool GameKeyDown(uint16_t& key, uint32_t shift);
    virtual bool GameKeyUp(uint16_t& key, uint32_t shift);
    // The Ctrl key went down (true) or up (false) while a scene exists.
    virtual bool CtrlHeld(bool held);
    // A left press on the map in the game stage (screen point).
    virtual bool Walk(uint32_t shift, int32_t x, int32_t y);
    // A press that reached the builder scenes' turn (no window modal): the shipyard takes
    // every such press, on a window or not, with either button.
    virtual bool BuilderPress(int32_t button, uint32_t shift, int32_t x, int32_t y);
    // A press and a release on empty ground that nothing above took.
    virtual bool GroundPress(int32_t button, uint32_t shift, int32_t x, int32_t y);
    virtual bool GroundRelease(int32_t button, uint32_t shift, int32_t x, int32_t y);
    // Presses on a hovered world object (pick up, talk, ride ...) and its double click.
    virtual bool ClickWorldObject(Tqo_Element* hovered, uint32_t shift, int32_t x, int32_t y);
    virtual bool RightClickWorldObject(Tqo_Element* hovered, uint32_t shift, int32_t x, int32_t y);
    virtual bool DblClickObject(Tqo_Element* hovered);
    // The double click while a battle runs.
    virtual bool BattleDblClick();

    // Questions; the stack answers true when any layer does.
    virtual bool HasScene() const;
    virtual bool InBattle() const;
    virtual bool IsWorldItem(Tqo_Element* hovered) const;
    // A window that, while shown, gets every key before a focused editor (the ship's
    // control bar); the first layer that has one answers.
    virtual Tqo_GrBasic* KeyWindow() const;
};

class InputLayerStack {
public:
    // Puts `layer` on top of its rank. Pushing a layer that is on its rank's top already
    // changes nothing, so an owner may install itself more than once.
    void Push(InputRank rank, InputLayer& layer);
    // Takes `layer` off its rank (wherever it lies there); the one below it comes back.
    void Pop(InputRank rank, InputLayer& layer);
    // The layer that rank's events reach (null: none).
    InputLayer* Top(InputRank rank) const;

    // Hands an event to the layers from the highest rank down until one takes it.
    template <typename... Params, typename... Args>
    bool Take(bool (InputLayer::*event)(Params...), Args&&... args) const {
        for (size_t r = kInputRankCount; r-- > 0;)
            if (InputLayer* l = Top(static_cast<InputRank>(r)); l != nullptr && (l->*event)(args...)) return true;
        return false;
    }
    // Whether any layer answers yes.
    template <typename... Params, typename... Args>
    bool Any(bool (InputLayer::*question)(Params...) const, Args&&... args) const {
        for (size_t r = kInputRankCount; r-- > 0;)
            if (InputLayer* l = Top(static_cast<InputRank>(r)); l != nullptr && (l->*question)(args...)) return true;
        return false;
    }
    Tqo_GrBasic* KeyWindow() const;

private:
    std::array<std::vector<InputLayer*>, kInputRankCount> ranks_;
};

// The input layers of this run (the subsystems push theirs; tests swap it).
InputLayerStack& InputLayers();

}  // namespace qc
