// The routing world of the menu handler's input routers (Tqo_MenuHandler::MouseDown and
// the others; their mouse part is in mouse_routing.cpp, the key part in key_routing.cpp).
// Every mouse and key event of the main window passes through them: the stage
// controller's seven input events are set to them. The mouse routers decide, in a fixed order, whether an event belongs to a special scene mode, an open
// pop-up, the modal window, the cursor's action, a window element, a world object under
// the mouse, or the map itself (walking).
//
// The routers work on the menu handler's state (hovered, focused, pop-ups, modality,
// button bits, drag source) and the cursor; the stage controller, the practice window and
// the dialogs are reached through RoutingHooks (routing_hooks.h). What they hand to the
// scene, the battle, the ship and the other parts that take input goes through the input
// layers (input_layers.h); the few questions and operations of other parts that are no
// layer go through `InputWorld`, whose every operation logs `not built` once until the
// program installs the part that owns it.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_Element;
class Tqo_GrBasic;
class Tqo_MenuHandler;

class InputWorld {
public:
    virtual ~InputWorld() = default;
    // The scene controller's mode (0 the map, 2 battle, 3 mini-game ...).
    virtual int32_t SceneMode();
    // The action click of the cursor's action mode beyond the locked case (control-bar
    // buttons, the message log, the alchemy stove, the advanced skill); true when taken.
    virtual bool ActionClick(int32_t button, uint32_t shift, int32_t x, int32_t y);
    // The locked cursor's click: presses the visible question dialog's button.
    virtual void PressQuestionButton();
    // Work in progress that a press ends or keeps (life-skill work, advanced skill);
    // true when the press was taken.
    virtual bool WorkPress(int32_t button, uint32_t shift, int32_t x, int32_t y);
    // The clipboard's text, pasted into the control bar's chat line on a right press on an
    // editor (empty: nothing to paste), and that chat line.
    virtual ByteString ClipboardText();
    virtual Tqo_GrBasic* ChatEditor();
    // The world map and the maze map opened by a key (for the click that closes them)
    // and the map window of the item mall.
    virtual Tqo_GrBasic* WorldMap();
    virtual Tqo_GrBasic* MazeMap();
    virtual Tqo_GrBasic* MallMap();
    // Whether the own character is a game master, its id, and the game-master replay's
    // exit (the message builder queues the built message text).
    virtual bool IsGameMaster();
    virtual int32_t OwnCharacterId();
    virtual void QueueMessage(const ByteString& message);
    virtual void Note(const ByteString& text, uint8_t kind);
    // The screenshot (Alt+P): the framework's own takes the front surface it was given,
    // with the server line: the address of the game server the link is connected to,
    // "DAR_IDOzoraz" on the cross-server link.
    virtual void Screenshot();
    virtual ByteString ScreenshotServerText();
    // A referee's screenshot: true for a game master whose id is a referee id during a
    // tournament battle (kind 6), with that battle's number; and the label of the server
    // that names the referee's folder ("DAR_IDOzoraz" on the cross-server link, else the
    // server's label in "server.ini", whose absence raises a read error).
    virtual bool RefereeBattle(int32_t& battleNumber);
    virtual ByteString ScreenshotServerLabel();
};

// The routing world of this run (never null: the framework's own until the program
// installs another; tests swap it).
InputWorld*& RoutingWorld();

// The press of the cursor's action mode; true when it was consumed.
bool ActionClick(int32_t button, uint32_t shift, int32_t x, int32_t y);

}  // namespace qc
