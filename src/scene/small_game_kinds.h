// The mini-game kinds 0 to 64 as data: which class plays a kind, what it is created with,
// how the host hands it the mouse and the keys, whether the start and end notices go out,
// and how the end uses the result (the end table).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct SmallGameKindInfo {
    int32_t kind = 0;
    // The class of the arcade game; "" when the kind creates nothing.
    const char* className = "";
    // The creation arguments as the kind fixes them ("" for none).
    const char* createArgs = "";
    bool runPointOffset = false;   // Run gets the mouse point minus (74, 4)
    bool drawPointOffset = false;  // Draw gets it too
    bool mousePointOffset = false; // the left press/release hands on the point minus (74, 4)
    bool leftDown = false;         // left press reaches the game
    bool leftUp = false;           // left release reaches the game
    bool rightDown = false;        // right press reaches the game (the windows never get it)
    bool mouseMove = false;
    bool keyDown = false;
    bool keyUp = false;
    bool hasRun = true;
    // The screen cursor: hidden while the game runs (the game draws its own), or the three
    // grab cursors 16 to 18 loaded at the start with 16 shown, 17 while the left button is
    // down; the default cursor back at the end, and at an end without result.
    bool hidesCursor = false;
    bool grabCursors = false;
    bool restoresCursor = false;
    bool restoresCursorOnCancel = false;
    // The scene's weather effects are freed when the game ends.
    bool freesWeather = false;
};

// Kinds 0 to 64; every other number is a range error.
const SmallGameKindInfo& SmallGameKindRow(int32_t kind);
constexpr int32_t kSmallGameKinds = 65;

// Whether the start sends MiniGameStartNotice (not for 36 to 45, 49 to 51, 55, 56, 61 to 64).
bool SmallGameSendsStartNotice(int32_t kind);
// Whether the result of the kind is used only 10,000 ms after the previous end.
bool SmallGameNeedsTenSeconds(int32_t kind);
// The game-master overwrite of the result, when the kind has one.
std::optional<int32_t> SmallGameMasterResult(int32_t kind);

// What the end does with a result: the practice report (kind byte, value byte), the
// event outcome and the notes, in this order.
struct SmallGameEndUse {
    std::optional<std::pair<uint8_t, uint8_t>> report;
    std::optional<int32_t> outcome;
    std::vector<ByteString> notes;
};
struct SmallGameEndInput {
    int32_t kind = 0;
    int32_t result = 0;        // SmallGameResult after the game-master overwrite
    bool practice = false;     // started by a practice effect (18)
    uint8_t effectKind = 0;    // the starting effect's kind (18, 26), 0 without one
    int32_t commonCatches = 0, rareCatches = 0;  // kinds 11 and 53
    int32_t fruitScore = 0;                      // kind 54
    int32_t sect = 0;
};
SmallGameEndUse SmallGameEndTable(const SmallGameEndInput& in);

// A seeded run's seed (the harness sets it): each game then reseeds the random source with
// seed + kind as it is made, so a game's draws repeat whatever the map drew before it.
std::optional<uint32_t>& SmallGameRunSeed();

// The mini-game kind of a map event's game number (effects 18 and 26); -1 when the number
// starts no game.
int32_t SmallGameKindOfGameNumber(int32_t number);

}  // namespace qc
