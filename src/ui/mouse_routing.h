// The routing world of the menu handler's input routers (Tqo_MenuHandler::MouseDown and
// the others; their mouse part is in mouse_routing.cpp, the key part in key_routing.cpp).
// Every mouse and key event of the main window passes through them: the stage
// controller's seven input events are set to them. The mouse routers decide, in a fixed order, whether an event belongs to a special scene mode, an open
// pop-up, the modal window, the cursor's action, a window element, a world object under
// the mouse, or the map itself (walking).
//
// The routers work on the menu handler's state (hovered, focused, pop-ups, modality,
// button bits, drag source) and the cursor; the stage controller, the practice window and
// the dialogs are reached through RoutingHooks (routing_hooks.h). What they hand to the scene, the world, the
// battle screen and the feature windows goes through `InputWorld`: each entry is optional
// and does nothing when empty, so the routing of the windows works before those parts
// exist, and each part installs its operations when it is built.
#pragma once

#include <cstdint>
#include <functional>

#include "base/bytestring.h"

namespace qc {

class Tqo_Element;
class Tqo_GrBasic;
class Tqo_MenuHandler;

struct InputWorld {
    // The scene controller's mode (0 the map, 2 battle, 3 mini-game ...; 0 without a scene)
    // and whether a battle runs.
    std::function<int32_t()> sceneMode;
    std::function<bool()> inBattle;
    std::function<bool()> hasScene;
    // Special scene modes and the widget sets that see an event before the windows:
    // mini-game, special scene, demonstration bar (modes 3, 4, 10), the small battle menu,
    // the shipyard, the layout editors and the other builders. `stop` tells the router
    // that the event was taken.
    std::function<bool(int32_t button, uint32_t shift, int32_t x, int32_t y)> sceneMouseDown;
    std::function<bool(int32_t button, uint32_t shift, int32_t x, int32_t y)> sceneMouseUp;
    std::function<bool(uint32_t shift, int32_t x, int32_t y)> sceneMouseMove;
    // The keys of scene mode 3 (the mini-game); the key-down one only while no window is
    // modal. True when taken.
    std::function<bool(uint16_t& key, uint32_t shift)> sceneKeyDown;
    std::function<bool(uint16_t& key, uint32_t shift)> sceneKeyUp;
    // The action click of the cursor's action mode beyond the locked case (control-bar
    // buttons, the message log, the alchemy stove, the advanced skill); true when taken.
    std::function<bool(int32_t button, uint32_t shift, int32_t x, int32_t y)> actionClick;
    // The locked cursor's click: presses the visible question dialog's button.
    std::function<void()> pressQuestionButton;
    // Whether the hovered object is a world item (cursor 63 goes on after its pick).
    std::function<bool(Tqo_Element* hovered)> isWorldItem;
    // Work in progress that a press ends or keeps (life-skill work, advanced skill);
    // true when the press was taken.
    std::function<bool(int32_t button, uint32_t shift, int32_t x, int32_t y)> workPress;
    // A left press on a hovered world object (pick up, talk, ride, board ...).
    std::function<void(Tqo_Element* hovered, uint32_t shift, int32_t x, int32_t y)> clickWorldObject;
    // A right press on a hovered world object (house modules, children, horses).
    std::function<void(Tqo_Element* hovered, uint32_t shift, int32_t x, int32_t y)> rightClickWorldObject;
    // Walking to the screen point (the scene adds the camera and moves the avatar);
    // called only for a left press on the map in the game stage, more than 250 ms after
    // a battle ended, inside the 800 x 600 surface.
    std::function<void(uint32_t shift, int32_t x, int32_t y)> walk;
    // The press on empty ground that nothing above took (battle screen, contests).
    std::function<void(int32_t button, uint32_t shift, int32_t x, int32_t y)> groundPress;
    // The clipboard's text, pasted into the control bar's chat line on a right press on an
    // editor; empty when there is nothing to paste.
    std::function<ByteString()> clipboardText;
    std::function<Tqo_GrBasic*()> chatEditor;
    // Release and double click on the world.
    std::function<void(int32_t button, uint32_t shift, int32_t x, int32_t y)> groundRelease;
    std::function<void(Tqo_Element* hovered)> dblClickObject;
    std::function<void()> battleDblClick;
    // The world map and the maze map opened by a key: their windows (for the click that
    // closes them) and the map window of the item mall.
    std::function<Tqo_GrBasic*()> worldMap;
    std::function<Tqo_GrBasic*()> mazeMap;
    std::function<Tqo_GrBasic*()> mallMap;

    // ---- keys (key_routing.cpp) ----
    // The auto-play helper's hot keys and the game's own hot keys that act on feature
    // windows, the scene or the battle (Escape, Ctrl+M, Alt+J, F1-F12, Alt/Ctrl+digits,
    // arrows ...); true when the key was taken.
    std::function<bool(uint16_t& key, uint32_t shift)> hotKey;
    // The ship control window: while it is shown it gets every key before a focused
    // editor (null while there is none).
    std::function<Tqo_GrBasic*()> shipBar;
    // Keys that nothing else took: the battle screen, the control bar's page keys, the
    // map camera's scrolling.
    std::function<void(uint16_t& key, uint32_t shift)> gameKeyDown;
    std::function<void(uint16_t& key, uint32_t shift)> gameKeyUp;
    // The Ctrl key went down (true) or up (false) while a scene exists: the control bar
    // keeps the state.
    std::function<void(bool held)> ctrlHeld;
    // Whether the own character is a game master, its id, and the game-master replay's
    // exit (the message builder queues the built message text).
    std::function<bool()> isGameMaster;
    std::function<int32_t()> ownCharacterId;
    std::function<void(const ByteString& message)> queueMessage;
    std::function<void(const ByteString& text, uint8_t kind)> note;
    // The screenshot (Alt+P): the front surface is read by the caller.
    std::function<void()> screenshot;
};

// The routing world of this run (the parts install their entries; tests swap it).
extern InputWorld RoutingWorld;

// The press of the cursor's action mode; true when it was consumed.
bool ActionClick(int32_t button, uint32_t shift, int32_t x, int32_t y);

}  // namespace qc
