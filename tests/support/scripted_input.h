// An input layer and a routing world whose every operation a test sets as it likes; an
// operation left empty answers as the framework's own would (the layer: not taken).
#pragma once

#include <functional>

#include "base/bytestring.h"
#include "base/globals.h"
#include "ui/input_layers.h"
#include "ui/mouse_routing.h"

namespace qc::test {

// A layer that hands each call to the function a test has set for it. The `f && f(...)` form tests
// the std::function first, because calling an empty one throws std::bad_function_call; an empty
// one thus answers false, and the test sets only what it needs.
class ScriptedLayer : public InputLayer {
public:
    std::function<bool(int32_t, uint32_t, int32_t, int32_t)> sceneMouseDown, sceneMouseUp, groundPress, groundRelease;
    // The key is passed by reference through to the function, so a test can change the key code
    // that the caller sees afterwards.
    std::function<bool(uint16_t&, uint32_t)> sceneKeyDown, sceneKeyUp, hotKey, gameKeyDown, gameKeyUp;
    std::function<bool(uint32_t, int32_t, int32_t)> walk;
    std::function<bool()> inBattle, hasScene;
    std::function<Tqo_GrBasic*()> keyWindow;

    bool SceneMouseDown(int32_t b, uint32_t s, int32_t x, int32_t y) override { return sceneMouseDown && sceneMouseDown(b, s, x, y); }
    bool SceneMouseUp(int32_t b, uint32_t s, int32_t x, int32_t y) override { return sceneMouseUp && sceneMouseUp(b, s, x, y); }
    bool GroundPress(int32_t b, uint32_t s, int32_t x, int32_t y) override { return groundPress && groundPress(b, s, x, y); }
    bool GroundRelease(int32_t b, uint32_t s, int32_t x, int32_t y) override { return groundRelease && groundRelease(b, s, x, y); }
    bool SceneKeyDown(uint16_t& k, uint32_t s) override { return sceneKeyDown && sceneKeyDown(k, s); }
    bool SceneKeyUp(uint16_t& k, uint32_t s) override { return sceneKeyUp && sceneKeyUp(k, s); }
    bool HotKey(uint16_t& k, uint32_t s) override { return hotKey && hotKey(k, s); }
    bool GameKeyDown(uint16_t& k, uint32_t s) override { return gameKeyDown && gameKeyDown(k, s); }
    bool GameKeyUp(uint16_t& k, uint32_t s) override { return gameKeyUp && gameKeyUp(k, s); }
    bool Walk(uint32_t s, int32_t x, int32_t y) override { return walk && walk(s, x, y); }
    bool InBattle() const override { return inBattle && inBattle(); }
    bool HasScene() const override { return hasScene && hasScene(); }
    // Null stands for no window here, as there is no bool to fall back on.
    Tqo_GrBasic* KeyWindow() const override { return keyWindow ? keyWindow() : nullptr; }
};

// Unlike the layer, an operation left empty here runs the base class's own code, so a test can
// replace one operation and keep the behaviour of the others.
class ScriptedWorld : public InputWorld {
public:
    std::function<bool(int32_t, uint32_t, int32_t, int32_t)> actionClick;
    std::function<void()> pressQuestionButton;
    std::function<Tqo_GrBasic*()> chatEditor, worldMap;
    std::function<bool()> isGameMaster;
    std::function<int32_t()> ownCharacterId;
    std::function<void(const ByteString&)> queueMessage;
    std::function<void(const ByteString&, uint8_t)> note;

    bool ActionClick(int32_t b, uint32_t s, int32_t x, int32_t y) override {
        // The qualified name calls the base version directly; an unqualified call would come back
        // to this override and never end.
        return actionClick ? actionClick(b, s, x, y) : InputWorld::ActionClick(b, s, x, y);
    }
    void PressQuestionButton() override { pressQuestionButton ? pressQuestionButton() : InputWorld::PressQuestionButton(); }
    Tqo_GrBasic* ChatEditor() override { return chatEditor ? chatEditor() : InputWorld::ChatEditor(); }
    Tqo_GrBasic* WorldMap() override { return worldMap ? worldMap() : InputWorld::WorldMap(); }
    bool IsGameMaster() override { return isGameMaster ? isGameMaster() : InputWorld::IsGameMaster(); }
    int32_t OwnCharacterId() override { return ownCharacterId ? ownCharacterId() : InputWorld::OwnCharacterId(); }
    void QueueMessage(const ByteString& m) override { queueMessage ? queueMessage(m) : InputWorld::QueueMessage(m); }
    void Note(const ByteString& t, uint8_t k) override { note ? note(t, k) : InputWorld::Note(t, k); }
};

// Swaps in an empty layer stack and the given routing world for a test's lifetime.
struct ScopedInput {
    // Only the pointer is kept, so a world passed in must outlive this object. Without one,
    // routing goes to the shared plain InputWorld.
    explicit ScopedInput(InputWorld* world = nullptr) : world_(RoutingWorld(), world != nullptr ? world : &Framework()) {}
    static InputWorld& Framework() {
        // Built on first use and then shared by all the scopes that pass no world, so any state it
        // holds carries over from one test to the next.
        static InputWorld framework;
        return framework;
    }
    // Declared before the world, so the stack is swapped first and, as members are destroyed in
    // reverse order, put back last. Layers a test needs are to be added after this object is made.
    ScopedGlobal<InputLayerStack> layers_{InputLayers(), InputLayerStack{}};
    ScopedGlobal<InputWorld*> world_;
};

}  // namespace qc::test
