// Entering a house interior: the interior's scene map, floor rectangle and grid extent, the
// furniture of the map's slot with its hover targets and the walk grid; the closed-door
// picture of the upper floor; the furniture's hover labels and what a click on a piece does.
#pragma once

#include <cstdint>

namespace qc {

namespace platform {
class Surface;
}
class TLayoutModule;
class TUVO_KDraw;
class Tqo_PlainPic;

// The interior of house map m: the size class and the upper door of the current house, the
// floor rectangle and scene map of the interior table, the grid extent of the loaded scene
// map (rounded down to 96 x 32), then the layout rebuilt from the map's slot.
void SetupInterior(TUVO_KDraw& house, int32_t m);
// Scene mode 8 enters house map m: the map's remembered furniture is placed again, the
// modules refreshed, the objects of the house's layout loaded, the interior set up and the
// walk grid rebuilt; after a battle only the interior is set up again. False without the
// house engine; (width, height) is then left as it was.
bool EnterHouseInterior(int32_t m, int32_t& width, int32_t& height, bool afterBattle = false);

// The closed-door picture of a house kind: its entry in "pic\Scene6.mrg" and its map point;
// false for kinds whose upper floor has no such door.
struct ClosedDoor {
    const char* Entry = "";
    int32_t X = 0, Y = 0;
};
bool ClosedDoorOf(int32_t kind, ClosedDoor& out);
// The four pictures, read into the house engine when it is made (a missing archive or entry
// draws nothing).
void LoadClosedDoorPictures(TUVO_KDraw& house);
// On a first floor whose upper door is closed: the house kind's closed-door picture.
void DrawClosedDoor(const TUVO_KDraw& house, Tqo_PlainPic& target, int32_t camX, int32_t camY);

// How far left of and above the anchor cell's point a piece's label starts; false for kinds
// without a label.
struct LabelOffset {
    int32_t Dx = 0, Dy = 0;
};
bool HoverLabelOffset(int32_t kind, LabelOffset& out);
// The hovered piece's group name in yellow above it.
void DrawHouseHoverLabel(platform::Surface& target, const TLayoutModule& module, int32_t camX, int32_t camY);

// A left click on a shown piece in scene mode 8 (cabinets, stalls, beds, the game board) and
// a right click (the keeper's furniture management).
void UsePiece(const TLayoutModule& module);
void ManagePiece(const TLayoutModule& module);

}  // namespace qc
