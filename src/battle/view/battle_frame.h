// The battle frame: the fixed order of layers that composes one battle picture into the
// work picture, the depth list that draws fighters and map objects together sorted by
// their foot line, the per-kind backdrop and cell objects, and the once-per-battle
// set-up of the map marks.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class TJq;
class TJq_Fight;
class Tqo_PlainPic;

// The layers of a frame, in drawing order.
enum class FrameLayer : uint8_t {
    Ground = 1,
    Backdrop,
    Grid,
    CellObjects,
    GroundItems,
    BuildDepthList,
    GateMarkers,
    ExplosionCrosses,
    DepthList,
    CellMarkers,
    Overlays,
    BuildingHits,
    TopLayer,
    SpecialUnit,
    CursorCell,
    StatusText,
    AnimationStep,
    Fog,
};

// Composes one frame. A range error ends the frame's drawing (logged); the next frame is
// drawn anew.
void ComposeFightFrame(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
// The per-frame run's part of the frame: the map marks' set-up once after entering.
void RunFightFrameMarks(TJq& jq, TJq_Fight& f);

// The steps, each usable alone.
void DrawFightBackdrop(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
void DrawFightCellObjects(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
// The items lying on the cells: in kind 13 the record's ten item slots, in kind 15 the
// own character's two codes per cell, each with its label while Ctrl is held.
void DrawFightGroundItems(TJq_Fight& f, Tqo_PlainPic& target);
// What a kind-15 cell's codes show, each at the same place: the first code 4-7 or 9 an
// item with its bomb name (none for 4), the second code 1-9 an item named "普通炸弹" for 9
// and by the item table otherwise; item 0 for nothing.
struct FightCellCodeItem {
    uint16_t item = 0;
    std::string_view label;
    bool itemLabel = false;  // labelled with the item's name
};
FightCellCodeItem FightCellFirstCode(int32_t code);
FightCellCodeItem FightCellSecondCode(int32_t code);
void BuildFightDepthList(TJq_Fight& f);
// Sorts the entries 0..n by y, smallest first, equal keys in list order; returns n + 1.
int32_t SortFightDepthList(TJq_Fight& f);
void DrawFightDepthList(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target);
void DrawFightMapObject(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t index);
// Headquarters piece m of a siege with its war building: the wreck of a fallen one, else
// the piece tinted by the building's flags, and its life gauge while shown.
void DrawFightHeadquartersPiece(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t m);
// The pieces of structure `index` on its footprint cells within 3 of its anchor.
void DrawStructureCells(TJq_Fight& f, Tqo_PlainPic& target, int32_t index);
// The acting structures (kinds 5 and 15): drawn again for 21 frames, then idle; a
// structure without hit points falls then.
void AnimateStructures(TJq_Fight& f, Tqo_PlainPic& target);
void SetUpFightMarks(TJq& jq, TJq_Fight& f);

// Whether a cell of the grid exists (its presence word is not zero); false outside.
bool FightCellExists(TJq_Fight& f, int32_t column, int32_t row);
// The foot offset of a fighter's depth key by fight kind and map.
int32_t FightDepthFootOffset(const TJq_Fight& f);

// Observers for tests and diagnostics: each layer as it starts (drawn false when the
// layer does nothing in this kind), and each depth entry as it is drawn.
using FrameLayerObserver = void (*)(FrameLayer layer, bool drawn);
FrameLayerObserver& LayerObserver();
using DepthDrawObserver = void (*)(int32_t index);
DepthDrawObserver& DepthObserver();

}  // namespace qc
