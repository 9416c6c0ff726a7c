// What the headless back end offers end-to-end tests and people checking a run: input
// scripted at given ticks, and the shown frame written as a PNG picture.
//
// An input script is a text of lines `<tick> <command> <arguments>`, where <tick> counts
// the main-loop ticks run so far (0: before the first tick). Empty lines and lines
// starting with '#' are skipped. Commands:
//   move <x> <y>              the mouse moves to game point (x, y)
//   click <x> <y>             a left click there: the move at <tick>, the press and the
//   rclick <x> <y>            release one tick later (an element is hovered only once a
//                             frame has been drawn with the mouse over it); rclick: right
//   dblclick <x> <y>          a click as above, then two ticks after <tick> the double
//                             click, a press marked as double and the release
//   press <x> <y>             the mouse moves there at <tick> and the left button goes
//   release <x> <y>           down (press) or up (release) one tick later: a drag
//   rpress <x> <y>, rrelease <x> <y>  the same with the right button
//   key [shift+|ctrl+|alt+]<key>  a key press and release; <key> is a decimal virtual-key
//                             code, one letter or digit, or RETURN, TAB, BACK, ESCAPE,
//                             SPACE, LEFT, UP, RIGHT, DOWN, F1..F12. RETURN, TAB, BACK and
//                             ESCAPE also type their character, as the SDL back end does
//   keydown <key>, keyup <key>  one half of a key stroke (the same key words), to hold a
//                             key such as Ctrl (17) over other input
//   type <text>               the rest of the line (UTF-8), typed as GBK characters
// A tick written g<n> counts from the start of a mini-game instead: the event comes n
// ticks after the tick in which a game started, so a script does not hang on when the
// server's records arrive. A line `game <kind>` makes the g<n> lines below it wait for a
// game of that kind (each start of one); g<n> lines before any such line follow every
// game's start. The dice tables (the scene's dice mode) count as games of kind 250 (the
// house's table) and 251 (the team's). A line `after code<c>[.<s>][#<n>]` makes the g<n>
// lines below it count from the first tick that received that server record (with first
// payload byte s; its n-th arrival). Only the headless back end delivers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace qc::platform {

struct ScriptedInput {
    static constexpr int32_t kAbsolute = -2, kAnyGame = -1, kAfterRecord = -3;
    // The game kinds of the dice tables: the house's, then the team's.
    static constexpr int32_t kDiceTableGame = 250;
    uint64_t tick = 0;
    InputEvent event;
    // kAbsolute: `tick` counts the main loop's ticks; kAfterRecord: it counts from the
    // first tick that received the server record `recordCode` (with `recordSub` as its
    // first payload byte, unless -1; the `recordNth`-th such record); else from the start of
    // a game of this kind (kAnyGame: of any game).
    int32_t game = kAbsolute;
    int32_t recordCode = -1;
    int32_t recordSub = -1;
    int32_t recordNth = 1;
};

// The events of a script in delivery order; nullopt and `error` (naming the line) when a
// line is malformed.
std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string& error);

// The events of typing `gbk` (one Char event per byte) and of one key press and release.
std::vector<InputEvent> TypedTextEvents(std::string_view gbk);
std::vector<InputEvent> KeyStrokeEvents(uint16_t key, uint32_t shift);

// A width x height RGB565 picture (rows `pitchPixels` apart) as an 8-bit RGB PNG file.
// Each 5- or 6-bit channel is widened by repeating its top bits, so white stays white.
std::string EncodePngRgb565(const uint16_t* pixels, int width, int height, int pitchPixels);

}  // namespace qc::platform
