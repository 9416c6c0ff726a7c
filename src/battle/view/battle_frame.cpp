#include "battle/view/battle_frame.h"
#include "battle/view/battle_status.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/marks/cell_marks.h"
#include "battle/record/jq_fight.h"
#include "battle/record/poison_mines.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/zones.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/figure_calls.h"
#include "battle/view/fight_overlays.h"
#include "battle/view/fighter_draw.h"
#include "battle/view/battle_animations.h"
#include "battle/view/battle_effects.h"
#include "battle/record/fight_effects.h"
#include "base/game_tick.h"
#include "battle/view/structure_shots.h"
#include "battle/war/war_state.h"
#include "battle/record/fight_server_state.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "scene/scene_npc_services.h"
#include "scene/vy_scene.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct BattleViewBattleFrameInstances {
    FrameLayerObserver LayerObserver = nullptr;
    DepthDrawObserver DepthObserver = nullptr;
    // The acting structures' frame counters of the battle record they were counted for.
    const TJq_Fight* CountedFight = nullptr;
    std::array<uint8_t, TJq_Fight::kStructures> StructureCounters{};
};

FrameLayerObserver& LayerObserver() { return Instance<BattleViewBattleFrameInstances>().LayerObserver; }
DepthDrawObserver& DepthObserver() { return Instance<BattleViewBattleFrameInstances>().DepthObserver; }

namespace {

bool BfIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

bool BfGameMasterCtrl(const TJq_Fight& f) { return f.CtrlHeld && BfIn(f.OwnFighterId, 90, 400); }

bool BfHeadquartersKind(uint8_t k) { return k == 5 || k == 11 || k == 13 || k == 15; }

// The layout's pieces that a battle frame lists at most.
constexpr int32_t kHeadquartersPieces = 2500;

bool BfMarkMap(int32_t map) { return map == 1736603 || map == 1739700 || map == 1739900; }

// The kinds whose map objects are the scene's elements.
bool BfElementKind(uint8_t k) {
    return k == 1 || k == 3 || k == 6 || k == 7 || k == 8 || k == 10 || k == 12 || k == 13 || k == 14 ||
           BfIn(k, 17, 27) || k == 29 || k == 31 || k == 32;
}

void BfLayer(FrameLayer layer, bool drawn) {
    if (LayerObserver()) LayerObserver()(layer, drawn);
}

// A cell's screen point from its base and the view, with its on-screen test.
bool BfCellOnScreen(TJq_Fight& f, int32_t column, int32_t row, int32_t& x, int32_t& y) {
    GridCell& c = f.Cell(column, row);
    x = CheckedAdd(c.BaseX, f.ViewX);
    y = CheckedAdd(c.BaseY, f.ViewY);
    c.ScreenX = x;
    c.ScreenY = y;
    return UpdateCellOnScreen(f, row, column);
}

void BfSheet(TMyImage* pic, uint8_t kind, int32_t column, int32_t originY, int32_t w, int32_t h, int32_t x,
             int32_t y, Tqo_PlainPic& target) {
    if (pic) pic->DrawFrame(target, kind, 0, column, 0, originY, w, h, x, y, 1, 0);
}

void BfDepthAt(FightFrameState& fr, int32_t at, int32_t x, int32_t y, int32_t index) {
    if (at < 0 || at >= FightFrameState::kDepthCapacity) throw RangeError("depth list index " + std::to_string(at));
    fr.Depth[static_cast<size_t>(at)] = DepthEntry{x, y, index};
}

void BfObjectAt(FightFrameState& fr, int32_t at, int32_t x, int32_t y, uint8_t a, uint8_t b) {
    if (at < 0 || at >= FightFrameState::kDepthCapacity) throw RangeError("object side table index " + std::to_string(at));
    fr.Objects[static_cast<size_t>(at)] = DepthObject{x, y, a, b};
}

int32_t BfDisplayCount(const TJq_Fight& f) {
    return std::min<int32_t>(int32_t{f.Side1Count} + f.Side2Count, TJq_Fight::kDisplaySlots);
}

}  // namespace

bool FightCellExists(TJq_Fight& f, int32_t column, int32_t row) {
    if (!BfIn(column, 0, TJq_Fight::kGridMax) || !BfIn(row, 0, TJq_Fight::kGridMax)) return false;
    const CellFlagWord& w = f.Flags(column, row);
    return w.Passable || w.StartSide || w.ExitCell || w.StepCost;
}

int32_t FightDepthFootOffset(const TJq_Fight& f) { return FighterDepthOffset(f); }

void ComposeFightFrame(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    const uint8_t k = f.FightKind;
    try {
        BfLayer(FrameLayer::Ground, true);
        jq.DrawBattleGround(target);
        BfLayer(FrameLayer::Backdrop, k == 4 && f.ArenaLayout == 2);
        DrawFightBackdrop(jq, f, target);
        BfLayer(FrameLayer::Grid, true);
        LoadWarEffectPictures(f);
        // The command's move, range, area and formation cells over the ground.
        if (jq.BattlePicturesLoaded) DrawCellMarks(f, jq.Pictures, target);
        BfLayer(FrameLayer::CellObjects, (k == 4 || k == 9) && !BfGameMasterCtrl(f));
        DrawFightCellObjects(jq, f, target);
        // The siege traps lie on the ground: drawn with its layers, under the fighters.
        if (IsSiegeBattle(f)) HeadquartersLayout().DrawTraps(target, -f.ViewX, -f.ViewY);
        BfLayer(FrameLayer::GroundItems, true);
        DrawFightGroundItems(f, target);
        BfLayer(FrameLayer::BuildDepthList, true);
        BuildFightDepthList(f);
        BfLayer(FrameLayer::GateMarkers, true);
        DrawWarGateMarkers(f, target);
        BfLayer(FrameLayer::ExplosionCrosses, true);
        DrawFightExplosions(f, target);
        BfLayer(FrameLayer::DepthList, true);
        DrawFightDepthList(jq, f, target);
        BfLayer(FrameLayer::CellMarkers, true);
        DrawFightCellMarkers(f, target);
        BfLayer(FrameLayer::Overlays, true);
        DrawFighterOverlays(jq, f, target);
        BfLayer(FrameLayer::BuildingHits, k == 5 || k == 15);
        if (k == 5 || k == 15) AnimateStructures(f, target);
        const bool top = !BfHeadquartersKind(k) && !BfGameMasterCtrl(f);
        BfLayer(FrameLayer::TopLayer, top);
        if (top) Context().Scene().DrawTopLayer(-(f.ViewX + f.SceneOffsetX), -(f.ViewY + f.SceneOffsetY), target);
        BfLayer(FrameLayer::SpecialUnit, k == 8);
        // Fight kind 8 has a special-unit layer whose drawing nothing describes: it stays empty.
        BfLayer(FrameLayer::CursorCell, true);
        if (jq.BattlePicturesLoaded) DrawCellCursor(f, jq.Pictures, target);
        BfLayer(FrameLayer::StatusText, true);
        DrawBattleStatus(jq, f, target);
        BfLayer(FrameLayer::AnimationStep, true);
        RunBattleAnimations(jq, f, &target);
        StepFightEffects(f, TickNow());
        f.AnimStepCount = f.AnimStepCount == INT32_MAX ? 0 : f.AnimStepCount + 1;
        BfLayer(FrameLayer::Fog, f.Frame.FogOn != 0);
        if (f.Frame.FogOn) NpcWindows().Open("life skills", "Tzil_MovingPic", {"Draw", {f.ViewX, f.ViewY}, {}, {}});
    } catch (const GameError& e) {
        // A range error ends this frame's drawing; the next frame starts anew.
        LogError(std::string("battle frame: ") + e.what());
    }
}

namespace {

// An item's ground picture at (x + 29, y - 5) of a cell's screen point, with its label
// below (x + 48 - 4 x length, y) in yellow while Ctrl is held.
void BfCellItem(Tqo_PlainPic& target, int32_t x, int32_t y, const FightCellCodeItem& shown, bool ctrl) {
    if (shown.item == 0) return;
    if (ItemPictureDB()) ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y - 5, shown.item, false);
    if (!ctrl) return;
    const ByteString label = shown.itemLabel ? ItemRecordOfId(shown.item).Name.Str() : ByteString(shown.label);
    if (!label.empty()) DrawFightLabel(target, 1, x + 48 - 4 * static_cast<int32_t>(label.size()), y, 0xFFE0, label);
}

}  // namespace

FightCellCodeItem FightCellFirstCode(int32_t code) {
    switch (code) {
        case 4: return {58028, {}, false};
        case 5: return {58029, BombNames[0], false};
        case 6: return {58030, BombNames[1], false};
        case 7: return {58031, BombNames[2], false};
        case 9: return {58027, BombNames[3], false};
        default: return {};
    }
}

FightCellCodeItem FightCellSecondCode(int32_t code) {
    static constexpr uint16_t kItems[] = {28055, 28056, 28059, 28060, 28042, 28043, 28036, 26022};
    if (code == 9) return {58027, BombNames[3], false};
    if (code >= 1 && code <= 8) return {kItems[code - 1], {}, true};
    return {};
}

void DrawFightGroundItems(TJq_Fight& f, Tqo_PlainPic& target) {
    const uint8_t k = f.FightKind;
    const bool ctrl = f.CtrlHeld != 0;
    if (k == 13) {
        // The ten item slots: column, row, item id. A slot off the grid has no cell.
        for (const FightSlot& s : FightServer(f).Slots) {
            if (s.C == 0 || s.A > f.GridSize || s.B > f.GridSize) continue;
            int32_t x = 0, y = 0;
            if (BfCellOnScreen(f, s.A, s.B, x, y))
                BfCellItem(target, x, y, {static_cast<uint16_t>(s.C), {}, true}, ctrl);
        }
        return;
    }
    if (k == 15) {
        // The own character's two codes per cell; the cells beyond its 151 x 151 table
        // have none.
        OwnTraps& codes = OwnTrapGrid();
        const int32_t last = std::min<int32_t>(f.GridSize, OwnTraps::kSize - 1);
        for (int32_t row = 0; row <= last; ++row)
            for (int32_t column = 0; column <= last; ++column) {
                if (!FightCellExists(f, column, row)) continue;
                int32_t x = 0, y = 0;
                if (!BfCellOnScreen(f, column, row, x, y)) continue;
                const auto& cell = codes.At(column, row);
                BfCellItem(target, x, y, FightCellFirstCode(cell[0]), ctrl);
                BfCellItem(target, x, y, FightCellSecondCode(cell[1]), ctrl);
            }
        return;
    }
    const uint8_t ownCamp = f.S1(0).Camp;
    // A camp flag (58027..58030) shows only to its own camp, without its variant.
    auto campFlag = [](uint16_t item) { return item >= 58027 && item <= 58030; };
    if (k == 5 || k == 7) {
        const int32_t column = f.FlagColumn, row = f.FlagRow;
        int32_t x = 0, y = 0;
        if (FightCellExists(f, column, row) && BfCellOnScreen(f, column, row, x, y)) {
            const uint16_t item = f.Cell(column, row).ObjectId;
            if (item != 0 && ItemPictureDB()) ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y - 6, item, false);
        }
        // The camp flags laid on the battle's cells (the mine list of 183/52: column, then
        // row): only those of the own camp show, without their variant.
        const PoisonMines& mines = BattleMines();
        for (int32_t e = 0; e < mines.Count; ++e) {
            const std::array<uint8_t, 6>& entry = mines.List[static_cast<size_t>(e)];
            const int32_t flagColumn = entry[0], flagRow = entry[1];
            if (!FightCellExists(f, flagColumn, flagRow) || !BfCellOnScreen(f, flagColumn, flagRow, x, y)) continue;
            const PoisonMineCell laid = mines.At(flagRow, flagColumn);
            if (campFlag(laid.Mine) && laid.Owner == ownCamp && ItemPictureDB())
                ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y, laid.Mine, false);
        }
        return;
    }
    if (!f.Command.ShowGroundItems) return;
    const bool warItems = f.FightKind == 19;
    for (int32_t row = 0; row <= f.GridSize; ++row)
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            if (!FightCellExists(f, column, row)) continue;
            int32_t x = 0, y = 0;
            if (!BfCellOnScreen(f, column, row, x, y)) continue;
            const GridCell& c = f.Cell(column, row);
            uint16_t item = c.ObjectId, variant = c.ObjectExtra;
            // The war receiver keeps the items of the war map's cells.
            if (item == 0 && warItems) {
                const WarGroundItem& g = WarMode().GroundItem(column, row);
                item = g.ItemId;
                variant = g.Variant;
            }
            if (item == 0 || !ItemPictureDB()) continue;
            if (campFlag(item)) {
                if (variant == ownCamp) ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y, item, false);
                continue;
            }
            ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y - 6, item, false);
        }
    if (f.FightKind == 14 && f.WarMapId == 1736603) {
        for (int32_t row = 0; row <= f.GridSize; ++row)
            for (int32_t column = 0; column <= f.GridSize; ++column) {
                if (!FightCellExists(f, column, row)) continue;
                const int32_t mark = FindFightMapMark(f, 2, column, row);
                if (mark < 0) continue;
                int32_t x = 0, y = 0;
                if (!BfCellOnScreen(f, column, row, x, y)) continue;
                const int32_t value = f.Mark(2, mark).MarkId;
                if (value > 0 && value <= 0xFFFF && ItemPictureDB())
                    ItemPictureDB()->DrawGroundPictureOn(target, -1, -1, x + 29, y - 6, static_cast<uint16_t>(value), false);
            }
    }
}

void DrawFightBackdrop(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    if (f.FightKind != 4 || f.ArenaLayout != 2) return;
    if (f.ArenaAxis == 0) BfSheet(jq.Pictures.B10200.get(), 4, 0, 0, 728, 407, f.ViewX + 527, f.ViewY + 98, target);
    else if (f.ArenaAxis == 1) BfSheet(jq.Pictures.B11200.get(), 4, 0, 0, 728, 407, f.ViewX - 3, f.ViewY + 99, target);
}

void DrawFightCellObjects(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    const uint8_t k = f.FightKind;
    if ((k != 4 && k != 9) || BfGameMasterCtrl(f)) return;
    TMyImage* obj = jq.Pictures.Obj0.get();
    for (int32_t row = 0; row <= f.GridSize; ++row)
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            if (!FightCellExists(f, column, row)) continue;
            int32_t x = 0, y = 0;
            if (!BfCellOnScreen(f, column, row, x, y)) continue;
            const GridCell& c = f.Cell(column, row);
            const int32_t frame = c.ObstacleVariant;
            switch (c.ObstacleKind) {
                case 1: BfSheet(obj, k, frame, 0, 100, 50, x, y - 26, target); break;
                case 3:
                    if (f.MapUnit == 3) BfSheet(obj, k, frame, 450, 100, 100, x - 3, y - 43, target);
                    else if (BfIn(f.MapUnit, 0, 2) || f.MapUnit == 4) BfSheet(obj, k, frame, 250, 100, 100, x - 3, y - 43, target);
                    break;
                case 9: BfSheet(obj, k, frame, 150, 150, 100, x - 25, y - 38, target); break;
                default: break;
            }
        }
}

void BuildFightDepthList(TJq_Fight& f) {
    FightFrameState& fr = f.Frame;
    const uint8_t k = f.FightKind;
    const bool hqMap = BfIn(f.WarMapId, 9601, 9603);
    const int32_t display = BfDisplayCount(f);
    if (BfHeadquartersKind(k) || hqMap)
        fr.ObjectCount = std::min(HeadquartersLayout().PieceCount(), kHeadquartersPieces);
    if (k == 13 && f.WarMapId == 136) fr.ObjectCount = 0;
    // Objects and fighters must fit the list: objects beyond its room are left out (one
    // log line) instead of losing the whole frame.
    const int32_t room = FightFrameState::kDepthCapacity - 1 - display;
    auto cap = [&]() {
        if (fr.ObjectCount > room) {
            LogWarning("battle frame: " + std::to_string(fr.ObjectCount - room) + " map objects beyond the depth list",
                       "battle");
            fr.ObjectCount = room;
        }
    };
    cap();
    const int32_t resetTo = std::min(display + std::max(fr.ObjectCount, 0), FightFrameState::kDepthCapacity - 1);
    for (int32_t i = 0; i <= resetTo; ++i) fr.Depth[static_cast<size_t>(i)] = DepthEntry{};
    if (k == 4 || k == 9) {
        fr.ObjectCount = 0;
        for (int32_t row = 0; row <= f.GridSize; ++row)
            for (int32_t column = 0; column <= f.GridSize; ++column) {
                if (!FightCellExists(f, column, row)) continue;
                int32_t x = 0, y = 0;
                if (!BfCellOnScreen(f, column, row, x, y)) continue;
                const GridCell& c = f.Cell(column, row);
                if (c.ObstacleKind != 2 || fr.ObjectCount >= room) continue;
                const int32_t n = fr.ObjectCount++;
                BfObjectAt(fr, n, x, y, c.ObstacleVariant, c.ObstacleKind);
                BfDepthAt(fr, n, x, y + 16, 1000 + n);
            }
    } else if (BfElementKind(k) && !hqMap) {
        // The element list bounds the objects as well (kind 13 counts the headquarters
        // pieces, which need not match the scene's elements).
        fr.ObjectCount = std::min<int32_t>(std::max(fr.ObjectCount, 0), static_cast<int32_t>(fr.Elements.size()));
        for (int32_t n = 0; n < fr.ObjectCount; ++n) {
            const auto& e = fr.Elements[static_cast<size_t>(n)];
            BfDepthAt(fr, n, CheckedAdd(e.first, f.ViewX), CheckedAdd(CheckedAdd(e.second, f.ViewY), f.SceneOffsetY),
                      1000 + n);
        }
        if (BfMarkMap(f.WarMapId)) {
            for (int32_t row = 0; row <= f.GridSize; ++row)
                for (int32_t column = 0; column <= f.GridSize; ++column) {
                    if (!FightCellExists(f, column, row)) continue;
                    int32_t x = 0, y = 0;
                    if (!BfCellOnScreen(f, column, row, x, y)) continue;
                    if (FindFightMapMark(f, 1, column, row) < 0 || fr.ObjectCount >= room) continue;
                    const int32_t n = fr.ObjectCount++;
                    BfObjectAt(fr, n, x, y, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
                    BfDepthAt(fr, n, x, y + 24, 1000 + n);
                }
        }
    } else if (BfHeadquartersKind(k) || k == 12) {
        HeadquartersLayoutLink& layout = HeadquartersLayout();
        for (int32_t n = 0; n < fr.ObjectCount; ++n) {
            const HeadquartersLayoutLink::Piece p = layout.PieceAt(n);
            BfDepthAt(fr, n, CheckedAdd(p.X, f.ViewX), CheckedAdd(p.Y, f.ViewY), 1000 + n);
        }
    } else {
        fr.ObjectCount = 0;
    }
    const int32_t foot = FighterDepthOffset(f);
    for (int32_t i = 0; i < display; ++i) {
        const Human& d = f.Display(i);
        BfDepthAt(fr, fr.ObjectCount + i, CheckedAdd(d.PixelX, f.ViewX),
                  CheckedAdd(CheckedAdd(d.PixelY, f.ViewY), foot), i);
    }
    BfDepthAt(fr, fr.ObjectCount + display, 0, 0, -1);
    fr.DepthCount = fr.ObjectCount + display + 1;
}

int32_t SortFightDepthList(TJq_Fight& f) {
    FightFrameState& fr = f.Frame;
    const int32_t n = std::clamp(fr.DepthCount, 0, FightFrameState::kDepthCapacity);
    for (int32_t i = 0; i < n; ++i) fr.Order[static_cast<size_t>(i)] = i;
    // By y, smallest first; equal keys keep their list order (objects, which come first,
    // before fighters). The position breaks ties, so an in-place sort gives the order of
    // neighbour swaps that swap only on a strictly smaller later key.
    std::sort(fr.Order.begin(), fr.Order.begin() + n, [&fr](int32_t a, int32_t b) {
        const int32_t ya = fr.Depth[static_cast<size_t>(a)].Y, yb = fr.Depth[static_cast<size_t>(b)].Y;
        return ya != yb ? ya < yb : a < b;
    });
    return n;
}

namespace {

// A list-1 mark of the mark maps, at its object's side-table point. On maps 1736603 and
// 1739900 the mark's value is its frame of the 42-frame animation (twelve_5 frames 0..11,
// twelve_6 12..21, twelve_7 22..41, 194 x 410 columns); it steps on every main-loop tick
// whose millisecond clock is divisible by 3 and starts again after 41. On map 1739700 the
// value is an NPC sprite.
void DrawFightMarkObject(TJq_Fight& f, Tqo_PlainPic& target, int32_t m) {
    if (m < 0 || m >= FightFrameState::kDepthCapacity) throw RangeError("object side table index " + std::to_string(m));
    const DepthObject& o = f.Frame.Objects[static_cast<size_t>(m)];
    const int32_t at = FindFightMapMark(f, 1, o.A, o.B);
    if (at < 0) return;
    MapMark& mark = f.Mark(1, at);
    if (f.WarMapId == 1739700) {
        const int32_t x = o.X + 48, y = o.Y + 12;
        if (FigureObserver())
            FigureObserver()(FigureCall{FigureCall::Kind::Npc, -1, mark.MarkId, x, y, 0, 1, 0, 0, 0, false});
        if (MainRole()) MainRole()->DrawNpcSprite(x, y, nullptr, mark.MarkId, 0, 0, 1, target, 0, 0, 1, false, 0, 0);
        return;
    }
    const int32_t frame = mark.MarkId;
    if (BfIn(frame, 0, 41)) {
        const int32_t slot = frame <= 11 ? 43 : frame <= 21 ? 44 : 45;  // twelve_5, twelve_6, twelve_7
        const int32_t column = frame - (frame <= 11 ? 0 : frame <= 21 ? 12 : 22);
        if (const Tqo_Mem8bit* pic = EffectPicture(slot))
            target.BlitRect(o.X - 50, o.Y - 380, *pic, TRect{194 * column, 0, 194 * (column + 1), 410}, 1);
    }
    // A value outside the animation (a mark the server set) starts it at frame 0.
    if (TickNow() % 3 == 0) mark.MarkId = BfIn(frame, 0, 40) ? frame + 1 : 0;
}

}  // namespace

void DrawFightDepthList(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    FightFrameState& fr = f.Frame;
    const int32_t n = SortFightDepthList(f);
    const bool markMap = f.FightKind == 14 && BfMarkMap(f.WarMapId);
    for (int32_t p = 0; p < n; ++p) {
        const int32_t at = fr.Order[static_cast<size_t>(p)];
        const int32_t index = fr.Depth[static_cast<size_t>(at)].Index;
        if (index == -1) continue;
        if (DepthObserver()) DepthObserver()(index);
        if (markMap && index >= 1000 && index - 1000 < fr.ObjectCount) {
            DrawFightMarkObject(f, target, index - 1000);
            continue;
        }
        if (index >= 0 && index < 1000) {
            try {
                DrawDisplayEntry(jq, f, target, index);
            } catch (const GameError& e) {
                // One fighter's fault must not hide the others.
                LogError(std::string("battle: drawing display entry ") + std::to_string(index) + ": " + e.what());
            }
        } else if (index >= 1000) {
            DrawFightMapObject(jq, f, target, index);
        }
    }
    DrawCreatureEffects(jq, f, target);
}

namespace {

// The part of a kind-8 scene element to draw by its code and its record's state (-1: not
// drawn).
int32_t SiegeElementPart(const TJq_Fight& f, int32_t code, uint8_t state, int32_t shipLevel) {
    if (code == 107) return state == 2 ? 7 : 6;
    if (BfIn(code, 100, 199)) return 1 + state;
    if (BfIn(code, 200, 299)) return state == 2 ? -1 : 0;
    if (code >= 300 || state == 2) return -1;
    if ((code == 8 || code == 9) && f.KeyObjectDestroyed == 1) return -1;
    const int32_t map = f.WarMapId;
    switch (code) {
        case 6: return map == 990200 && shipLevel == 3 ? 0 : -1;
        case 7: return map == 990200 && shipLevel == 4 ? 0 : -1;
        case 18: return map == 990200 && shipLevel == 5 ? 0 : -1;
        case 19: return map == 990200 && shipLevel == 6 ? 0 : -1;
        case 25: return map == 990200 && (shipLevel == 5 || shipLevel == 6) ? 0 : -1;
        case 1:
        case 2: return map == 990300 && shipLevel == 2 ? 0 : -1;
        default: return 0;
    }
}

void DrawSiegeElement(TJq_Fight& f, Tqo_PlainPic& target, int32_t element, int32_t camX, int32_t camY) {
    TVy_SceneHandle* scene = VySceneHandle();
    if (!scene) return;
    int32_t number = 0;
    // An unnamed element reads 0; a name that is no number is drawn as a plain element
    // (code 0) rather than ending the frame.
    const ByteString& name = scene->Element(3, element).Name;
    if (!name.empty() && !TryStrToInt(name, number)) number = 0;
    // The element's record is the war object the battle's set-up made of the same scene
    // element (one record per element listed then); an element not listed then has none.
    static const WarObjRd kNoRecord{};
    const int32_t slot = element >= 0 && static_cast<size_t>(element) < f.WarObjectOfElement.size()
                             ? f.WarObjectOfElement[static_cast<size_t>(element)]
                             : -1;
    const WarObjRd& record = slot >= 0 && slot < kWarObjSlots ? f.WarObjects.Slot(slot) : kNoRecord;
    // The own ship's level is its kind while the character is at sea (maps 9800-9899).
    const int32_t sceneMap = Context().Scene().CurrentMapId();
    const int32_t shipLevel = BfIn(sceneMap, 9800, 9899) ? Context().Sea().OwnShipKind() : 0;
    const int32_t part = SiegeElementPart(f, number % 1000, record.ObjState, shipLevel);
    if (part < 0) return;
    // The record's flags: the cursor over it (first), inside the attack range (second).
    const uint8_t style = record.InRange ? 8 : record.Hovered ? 6 : 0;
    scene->DrawElement(camX, camY, element, static_cast<uint8_t>(part), style, target);
}

}  // namespace

void DrawFightMapObject(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t index) {
    FightFrameState& fr = f.Frame;
    const int32_t m = index - 1000;
    const uint8_t k = f.FightKind;
    const bool hqMap = BfIn(f.WarMapId, 9601, 9603);
    if (k == 4 || k == 9) {
        if (m < 0 || m >= FightFrameState::kDepthCapacity) throw RangeError("object side table index " + std::to_string(m));
        const DepthObject& o = fr.Objects[static_cast<size_t>(m)];
        if (o.B != 2) return;
        TMyImage* obj = jq.Pictures.Obj0.get();
        TMyImage* tree = jq.Pictures.T010.get();
        if (BfIn(f.MapUnit, 0, 2)) {
            BfSheet(tree, k, 0, 0, 366, 353, o.X - 133, o.Y - 331, target);
        } else if (f.MapUnit == 3) {
            BfSheet(tree, k, 0, 0, 366, 353, o.X - 133, o.Y - 331, target);
            const int64_t at = ((int64_t{o.A} + 2 + f.RandomOffset) % 256 + 256) % 256 * 257;
            const uint8_t r = at < static_cast<int64_t>(jq.RandomTable.size()) ? jq.RandomTable[static_cast<size_t>(at)] : 0;
            BfSheet(obj, k, (r & 1) ? 3 : 0, 350, 150, 100, o.X - 25, o.Y - 38, target);
        } else if (f.MapUnit == 4) {
            BfSheet(obj, k, o.A, 650, 100, 200, o.X - 2, o.Y - 175, target);
        }
        return;
    }
    if (BfHeadquartersKind(k) || hqMap) {
        DrawFightHeadquartersPiece(jq, f, target, m);
        return;
    }
    if (m < 0 || static_cast<size_t>(m) >= fr.Elements.size()) throw RangeError("element list index " + std::to_string(m));
    const int32_t element = fr.Elements[static_cast<size_t>(m)].first;
    const int32_t camX = -(f.ViewX + f.SceneOffsetX), camY = -(f.ViewY + f.SceneOffsetY);
    if (k == 8) {
        DrawSiegeElement(f, target, element, camX, camY);
        return;
    }
    Context().Scene().DrawSortedElement(camX, camY, element, target);
}

void DrawFightHeadquartersPiece(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target, int32_t m) {
    if (m < 0 || m >= kHeadquartersPieces) throw RangeError("headquarters piece " + std::to_string(m));
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    const int32_t building = layout.PieceAt(m).Building;
    if (!BfIn(building, 0, TJq_Fight::kStructures - 1)) return;
    const WarStructure& b = f.Structure(building);
    const int32_t kind = b.NpcId;
    // The siege buildings are drawn as the side-2 fighters that stand for them.
    if (BfIn(kind, 44003, 44007) || BfIn(kind, 44009, 44999) || BfIn(kind, 41391, 41399)) return;
    int32_t x = 0, y = 0;
    const bool onGrid = FightCellExists(f, b.Column, b.Row);
    if (onGrid) BfCellOnScreen(f, b.Column, b.Row, x, y);
    if (b.State == 2) {
        if (!onGrid) return;
        BattlePictures& pics = jq.Pictures;
        const uint8_t k = f.FightKind;
        if (kind == 45001) BfSheet(pics.T00920.get(), k, b.Variant, 0, 96, 48, x, y - 20, target);
        else if (kind == 45023 || kind == 45024 || BfIn(kind, 45026, 45028))
            BfSheet(pics.T00921.get(), k, b.Variant, 0, 190, 97, x, y - 20, target);
        else if (kind == 45025 || kind == 45029) BfSheet(pics.StatusPictures[0].get(), k, b.Variant, 0, 190, 96, x, y - 20, target);
        else BfSheet(pics.Break3.get(), k, b.Variant, 0, 108, 57, x, y - 20, target);
        return;
    }
    // The record's flags in their order: show-life (Hovered), highlight (Alert), the
    // third (NearSiegeBuilding), target (Targeted).
    const uint8_t command = f.Command.PendingCommand;
    int32_t style = 0;
    if (b.Alert) style = 8;
    else if ((BfIn(command, 2, 6) || command == 27) && f.Command.CommandLock == 0 && b.Targeted) style = 6;
    else if (b.NearSiegeBuilding == 1) style = 10;
    // The tint row stays 0: a row of 2 would hide the piece (tint codes above 19 draw
    // nothing), and the record's random variant is the wreck's frame.
    layout.DrawPiece(target, -f.ViewX, -f.ViewY, 0, style, m);
    if (!onGrid || !(b.Hovered || f.CtrlHeld) || IsInSafeZone(f, b.Row)) return;
    if (f.FightKind == 5 && BfIn(f.WarMapId, 9606, 9613) && (b.Piece == 42 || BfIn(b.Piece, 105, 154))) return;
    int32_t gx = x, gy = y + 20;
    if (kind == 45019) gx -= 80;
    else if (kind == 45006) gx -= 20;
    else if (kind == 45002) gy += 50;
    DrawFightGauge(jq, target, 35, 2, b.Hp, gx + 48, gy - 16 * b.Height);
}

void DrawStructureCells(TJq_Fight& f, Tqo_PlainPic& target, int32_t index) {
    const WarStructure& s = f.Structure(index);
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    const int32_t top = std::max(0, s.Row - 3), bottom = std::min<int32_t>(f.GridSize, s.Row + 3);
    const int32_t left = std::max(0, s.Column - 3), right = std::min<int32_t>(f.GridSize, s.Column + 3);
    for (int32_t row = top; row <= bottom; ++row)
        for (int32_t column = left; column <= right; ++column) {
            const bool covered = row > s.Row - s.Height && row <= s.Row && column > s.Column - s.Width && column <= s.Column;
            // No tint is named for these cells: plain.
            if (covered) layout.DrawTrapOfBuilding(target, -f.ViewX, -f.ViewY, index, row, column, 0);
        }
}

void AnimateStructures(TJq_Fight& f, Tqo_PlainPic& target) {
    BattleViewBattleFrameInstances& state = Instance<BattleViewBattleFrameInstances>();
    if (state.CountedFight != &f) {
        state.CountedFight = &f;
        state.StructureCounters.fill(0);
    }
    HeadquartersLayoutLink& layout = HeadquartersLayout();
    const int32_t pieces = std::min(layout.PieceCount(), kHeadquartersPieces);
    const int32_t count = std::clamp(f.StructureCount, 0, TJq_Fight::kStructures);
    for (int32_t i = 0; i < count; ++i) {
        WarStructure& s = f.Structure(i);
        if (s.ActionState != 2 || s.State != 0) continue;
        // The structure's object: every piece of it.
        for (int32_t m = 0; m < pieces; ++m)
            if (layout.PieceAt(m).Building == i) layout.DrawPiece(target, -f.ViewX, -f.ViewY, 0, 0, m);
        DrawStructureCells(f, target, i);
        uint8_t& counter = state.StructureCounters[static_cast<size_t>(i)];
        if (counter == 255) throw RangeError("structure frame counter");
        ++counter;
        layout.SetFrameCounter(counter);
        if (counter <= 20) continue;
        if (s.Hp < 1) {
            s.State = 2;
            layout.SetBuildingState(i, 2);
        }
        s.ActionState = 0;
        // The next action of this structure plays from its first frame again.
        counter = 0;
    }
}

void SetUpFightMarks(TJq& jq, TJq_Fight& f) {
    (void)jq;
    f.Frame.MarksSetUpPending = 0;
    const uint8_t k = f.FightKind;
    if (k == 14 && f.WarMapId == 1739900) {
        for (int32_t row = 37; row <= 42; ++row)
            for (int32_t column = 40; column <= 45; ++column) {
                const int32_t n = f.MarkCount(1);
                if (n >= TJq_Fight::kMarks) throw RangeError("map mark list 1 is full");
                MapMark& mk = f.Mark(1, n);
                mk.Used = 1;
                mk.MarkId = Context().Random().Next(42);
                mk.Column = column;
                mk.Row = row;
                f.MarkCount(1) = n + 1;
            }
        LoadWarEffectPictures(f);
    } else if (k == 14 && f.WarMapId == 1739700) {
        static constexpr int32_t kCells[4][2] = {{35, 32}, {52, 53}, {51, 37}, {38, 51}};
        for (const auto& c : kCells) {
            const int32_t n = f.MarkCount(2);
            if (n >= TJq_Fight::kMarks) throw RangeError("map mark list 2 is full");
            MapMark& mk = f.Mark(2, n);
            mk.Used = 1;
            mk.MarkId = 1;
            mk.Column = c[0];
            mk.Row = c[1];
            f.MarkCount(2) = n + 1;
        }
    }
    // Kinds 27, 28, 29 and 31 would centre the view on a centre point of the battle that
    // no message gives: the view stays where the battle start put it.
}

void RunFightFrameMarks(TJq& jq, TJq_Fight& f) {
    if (!f.Frame.MarksSetUpPending) return;
    try {
        SetUpFightMarks(jq, f);
    } catch (const GameError& e) {
        LogError(std::string("battle: map marks: ") + e.what());
    }
}

}  // namespace qc
