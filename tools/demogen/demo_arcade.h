// The demo's catch-fish game: its background ("pic\CatchBG.mrg", a JPEG) and sprites
// ("pic\CatchPic.mrg", at the game's frame sizes), and a map area whose event starts the
// practice game (effect kind 18, game number 11).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/scene_writers.h"

namespace qc::demo {

// The area on the demo map (cell 25, 5; 100 x 100 pixels) whose event `eventIndex` plays
// the fish game.
test::ObjectSpec DemoFishArea(int32_t eventIndex);
// The event and its one effect (index `effectIndex` of the package).
test::EventSpec DemoFishEvent(int32_t effectIndex);
std::string DemoFishEffect();

// The arcade hall along the bottom of the demo map: one 40 x 40 area for each arcade kind
// that a map event can start, in this order, 16 a row from cell (1, 32), three cells apart.
// Kinds whose practice end reports to the server start as practice games (effect 18); the
// others as event games (effect 26) whose success and failure events carry a condition,
// so that the outcome goes to the server as its event request.
inline constexpr int32_t kDemoHallKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 20,
                                             24, 25, 26, 27, 28, 32, 33, 34, 35, 46, 47, 48, 49, 52, 53, 54, 60};
inline constexpr int32_t kDemoHallAreas = static_cast<int32_t>(sizeof(kDemoHallKinds) / sizeof(kDemoHallKinds[0]));
// The area of hall game i (its cell and pixel centre) and whether it is a practice game.
struct DemoHallPlace {
    int32_t cellX, cellY, centreX, centreY;
    bool practice;
};
DemoHallPlace DemoHallPlaceOf(int32_t i);
// The hall's areas (slots from `firstSlot`), events (area i runs event firstEvent + i,
// which runs effects firstEffect + 2i, the game, and firstEffect + 2i + 1, the step out of
// the area onto the walk below it; then the success and the failure event) and effects.
std::vector<test::ObjectSpec> DemoHallObjects(uint16_t firstSlot, int32_t firstEvent);
std::vector<test::EventSpec> DemoHallEvents(int32_t firstEffect, int32_t condition);
std::vector<std::string> DemoHallEffects(int32_t firstEvent);

// The flat colours (red, green, blue) of the 640 x 480 backgrounds in "pic\MavGB.mrg":
// the drinking contest, the acupoints, the arrows, the jump, the birds and the paper.
struct DemoArcadeBackground {
    const char* entry;
    int32_t kind;
    uint8_t r, g, b;
};
inline constexpr DemoArcadeBackground kDemoArcadeBackgrounds[] = {
    {"DrinkBG", 1, 120, 40, 40},  {"HitBG", 2, 40, 120, 40},    {"Dodge", 3, 40, 40, 120},
    {"LightJump", 4, 120, 120, 40}, {"GrabBird", 5, 40, 120, 120}, {"CutPaper", 6, 120, 40, 120},
};

bool WriteDemoArcade(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
