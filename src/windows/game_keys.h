// The game stage's keys that act on the main game windows, the lowest input layer: Escape
// folds and unfolds the whole HUD, Alt+Space steps the message log's display mode, Ctrl+M
// asks for the world map, F1 to F8 press the command slots, Alt+1 to Alt+8 use the item
// slots, Ctrl+1 to Ctrl+5 press the system buttons, Alt+J starts the flight mode, a game
// master's F10, F11, End and Home ask for a jump, an event by number and the scene timer
// or send the marker request, the arrows scroll the map, Delete
// clears the message log, Ctrl with the page keys steps the shortcut pages, and the Ctrl
// key's state is kept in the control bar. Every layer above is asked first.
#pragma once

#include <cstdint>

namespace qc {

// Pushes the game windows' input layer (the lowest): their hot keys, the keys nothing
// else took and the Ctrl state; and the layer of the characters on the map, a press on
// which picks the chat partner.
void InstallGameWindowKeys();

// The single steps, for the router entries and their tests.
// Escape in the game stage: the HUD switches between its two layouts.
void ToggleWholeHud();
// A key the router hands on after every window had its chance; true when taken.
bool GameWindowHotKey(uint16_t key, uint32_t shift);
void GameWindowKeyDown(uint16_t key, uint32_t shift);
void GameWindowKeyUp(uint16_t key);

}  // namespace qc
