/*
 * Connects the housing objects to the rest of the client: server messages of code 188, the drawing
 * of the scene, mouse and key input, and questions about the walk grid. HousingSceneLink creates
 * and frees the home handle, the two layout engines (UvoKDraw for houses, RudKDraw for
 * headquarters) and their painters, which sit in global slots and are tested for null before use.
 * In a frame DrawLayoutFloor draws ground and floor and hands back piece indices with sort keys,
 * DrawLayoutPiece draws single pieces, and DrawHoveredPieceLabel then relies on the hover found
 * while drawing. HousingInputLayer sends input to an editor or to the hovered piece, depending on
 * the scene mode.
 */
#include "features/housing/housing_handlers.h"

#include <tuple>
#include <vector>

#include "core/client_context.h"
#include "base/not_built.h"
#include "base/errors.h"
#include "features/housing/house_entry.h"
#include "features/housing/land_pictures.h"
#include "features/housing/layout_pictures.h"
#include "features/housing/plot_tables.h"
#include "features/housing/rud_hq_draw.h"
#include "features/housing/rud_zonework.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_homehandle.h"
#include "net/msg_registry.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/vy_scene.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "ui/mouse_routing.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// 188/16: int16 map, then 30-byte plot records to the end (a cut last record is dropped,
// at most 255 are read). The plot list first, then the land map's pictures.
void HandleOwnedPlots(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int16_t map = r.Int16();
    std::vector<HousePlot> records;
    while (r.Remaining() >= 30 && records.size() < 255) records.push_back(ReadPlotRecord(r));
    // The handle takes the records first; the pictures are updated from the same records even when
    // there is no handle.
    if (HomeHandle()) HomeHandle()->ApplyOwnedPlots(map, records);
    ApplyLandPlotListPictures(static_cast<uint16_t>(map), records);
}

// 188/34: int16 map and one plot record.
void HandlePlotChanged(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int16_t map = r.Int16();
    HousePlot record = ReadPlotRecord(r);
    if (HomeHandle()) HomeHandle()->ApplyPlotChange(map, record);
    // The map stands before the record in the message, so it is filled in by hand before the
    // record goes to the pictures.
    record.Map = static_cast<uint16_t>(map);
    ApplyLandPlotUpdatePictures(static_cast<uint16_t>(map), record);
}

// 188/10: int16 (not used), the door state. Without plots there is no house whose door
// could have changed.
void HandleDoorState(ClientContext&, PayloadReader& r) {
    r.Byte();
    r.Int16();
    const uint8_t state = r.Byte();
    if (!HomeHandle()) return;
    // Thrown only when a handle exists; without one the message has already been dropped quietly.
    if (HomeHandle()->Plots.empty()) throw RangeError("door state without plots");
    HomeHandle()->ApplyDoorState(state);
}

// 188/14: int16 (not used), result, instalments left.
void HandleLoanPaid(ClientContext&, PayloadReader& r) {
    r.Byte();
    r.Int16();
    const uint8_t result = r.Byte();
    const uint8_t left = r.Byte();
    if (HomeHandle()) HomeHandle()->ApplyLoanPaid(result, left);
}

// 188/31: 4-byte records (int16 map, plot, house kind) to the end, at most six. A seventh
// (or a cut record) stops the message after the six entries were stored: the house choice
// does not follow.
void HandleOwnPlots(ClientContext&, PayloadReader& r) {
    r.Byte();
    // The limit is taken from the size of the handle's array, so both change together.
    constexpr size_t kShown = std::tuple_size_v<decltype(Tzil_homeHandle::OwnPlots)>;
    std::vector<HousePlot> records;
    while (r.Remaining() >= 4 && records.size() < kShown) {
        HousePlot p;
        p.Map = r.UInt16();
        p.Plot = r.Byte();
        p.HouseKind = r.Byte();
        records.push_back(p);
    }
    // Bytes left over mean a cut record or one too many. Two records and two further bytes report
    // a cut record; seven full records leave four bytes after the sixth and report too many. What
    // was read is stored in both cases before the throw.
    if (!r.AtEnd()) {
        if (HomeHandle()) HomeHandle()->StoreOwnPlots(records);
        throw RangeError(records.size() < kShown ? "own plot record cut" : "more than six own plots");
    }
    // Reached only when the message ended exactly on a record, so the full step, with the house
    // choice, sees complete data.
    if (HomeHandle()) HomeHandle()->ApplyOwnPlots(records);
}

}  // namespace

void RegisterHousingHandlers(MessageRegistry& m) {
    m.Register(188, 10, 10, "Tzil_homeHandle.DoorState", HandleDoorState, RecordShape{4});
    m.Register(188, 14, 14, "Tzil_homeHandle.LoanPaid", HandleLoanPaid, RecordShape{5});
    m.Register(188, 16, 16, "Tzil_homeHandle.OwnedPlots", HandleOwnedPlots, RecordShape{3});
    m.Register(188, 31, 31, "Tzil_homeHandle.OwnPlots", HandleOwnPlots);
    // 33 bytes are the leading byte, the two of the map and one plot record of 30.
    m.Register(188, 34, 34, "Tzil_homeHandle.PlotChanged", HandlePlotChanged, RecordShape{33});
}

namespace {

// A house's painter: the houses' own fine offsets; a shown piece's module is hovered.
class HouseLayoutPainter final : public LayoutPainter {
public:
    // Keeps a reference to the house, so the painter has to be deleted before the engine;
    // FreeWorldObjects keeps that order.
    HouseLayoutPainter(TUVO_KDraw& house, LayoutPictureStore::Loader loader)
        : LayoutPainter(house, std::move(loader)), house_(house) {}
    layout_grid::Point FineOffset(int32_t picture) override { return HouseFineOffset(picture); }
    // Maps a drawn piece back to its module, which is what the mouse routing later finds as the
    // hovered element.
    Tqo_Element* OwnerElement(int32_t owner) override { return house_.ShownModule(owner); }

private:
    TUVO_KDraw& house_;
};

// The editor's preview at the cell under the mouse: the delete or pick-up marker, or the
// chosen layout's parts, tinted where the layout cannot be placed.
void DrawLayoutPreview(Tqo_PlainPic& view, TLayoutEngine& house, LayoutPainter& painter, uint8_t mode, int32_t mouseX,
                       int32_t mouseY) {
    // The mouse is turned into a grid cell first, so the preview jumps from cell to cell and does
    // not slide with the pointer.
    const layout_grid::Point cell =
        layout_grid::ScreenPointToCell(house.GridW, house.GridH, house.CameraX, house.CameraY, mouseX, mouseY);
    if (mode == 1 || mode == 2) {
        // Converting the cell back to the screen puts the marker on the cell's own point, wherever
        // in the cell the mouse is.
        const layout_grid::Point p =
            layout_grid::CellToScreenPoint(house.GridW, house.GridH, house.CameraX, house.CameraY, cell.x, cell.y);
        painter.DrawMarker(view, mode == 1 ? LayoutPainter::Marker::Delete : LayoutPainter::Marker::PickUp, p);
        return;
    }
    // Layout 0 stands for nothing chosen, so there is nothing to preview.
    if (house.CurrentLayout() == 0) return;
    const int32_t tint = house.CanPlace(cell.x, cell.y) ? 0 : 1;
    // CanPlace may move to the next variant: the parts are read after it.
    const std::vector<LayoutPart> parts = house.Current().Parts;
    // Part offsets count from the cell under the mouse: with the mouse at (10, 7), a part with Dx
    // 1 and Dy -1 is drawn at (11, 6). All parts share one tint, as the layout can be placed only
    // as a whole.
    for (const LayoutPart& part : parts) {
        LayoutDrawEntry entry;
        entry.Picture = part.Picture;
        entry.CellX = cell.x + part.Dx;
        entry.CellY = cell.y + part.Dy;
        painter.DrawTinted(view, entry, 1, tint);
    }
}

}  // namespace

// Needs the engines to exist already; an engine that is absent simply gets no painter. Freeing
// first makes a repeated call replace the painters without leaking the old ones.
void MakeLayoutPainters() {
    FreeLayoutPainters();
    if (TUVO_KDraw* house = UvoKDraw()) {
        auto* painter = new HouseLayoutPainter(*house, ArchivePictureLoader({"pic\\HomeObj.mrg"}));
        // The engine only borrows the painter through this pointer. The global slot set below owns
        // it, and FreeLayoutPainters has to clear both.
        house->PictureWidths = painter;
        painter->LoadMarker("pic\\HomeObj.mrg");
        HousePainter() = painter;
    }
    if (TRud_KDraw* hq = RudKDraw()) {
        auto* painter = new HeadquartersLayoutPainter(
            *hq, ArchivePictureLoader({"pic\\KComMrg3.Mrg", "pic\\KComMrg2.Mrg", "pic\\KComMrg.Mrg", "pic\\KComMrg4.Mrg"}));
        painter->BeastRule = true;
        hq->PictureWidths = painter;
        painter->LoadMarker("pic\\KComMrg.Mrg");
        HeadquartersPainter() = painter;
    }
}

// The engines' borrowed pointers are cleared before the painters are deleted, so no engine is left
// pointing at a freed painter. Absent engines and painters are fine: deleting null does nothing,
// and setting the slots to null allows a second call.
void FreeLayoutPainters() {
    if (UvoKDraw()) UvoKDraw()->PictureWidths = nullptr;
    if (RudKDraw()) RudKDraw()->PictureWidths = nullptr;
    delete HousePainter();
    HousePainter() = nullptr;
    delete HeadquartersPainter();
    HeadquartersPainter() = nullptr;
}

HousingSceneLink& HousingLinkInstance() {
    // Made at the first call and shared by all callers until the program ends.
    static HousingSceneLink link;
    return link;
}

void HousingSceneLink::CreateWorldObjects() {
    // Drops the objects of an earlier world first, since the assignments below would otherwise
    // lose the only pointers to them.
    FreeWorldObjects();
    LoadTownPlotAreas();
    HomeHandle() = new Tzil_homeHandle();
    UvoKDraw() = new TUVO_KDraw();
    UvoKDraw()->Create();
    LoadClosedDoorPictures(*UvoKDraw());
    RudKDraw() = new TRud_KDraw();
    RudKDraw()->Create();
    // Comes last because the painters take references to both engines.
    MakeLayoutPainters();
}

void HousingSceneLink::FreeWorldObjects() {
    // The painters go first: they refer to the engines, and freeing them still writes to the
    // engines' PictureWidths.
    FreeLayoutPainters();
    delete RudKDraw();
    RudKDraw() = nullptr;
    delete UvoKDraw();
    UvoKDraw() = nullptr;
    delete HomeHandle();
    HomeHandle() = nullptr;
}

void HousingSceneLink::DrawLayoutEditor(Tqo_PlainPic& view, bool headquarters, int32_t camX, int32_t camY) {
    TLayoutEngine* engine = headquarters ? static_cast<TLayoutEngine*>(RudKDraw()) : UvoKDraw();
    LayoutPainter* painter = headquarters ? HeadquartersPainter() : HousePainter();
    if (engine == nullptr || painter == nullptr) return;
    // The view is scrolled before the camera is read below, so a scroll step already shows in this
    // frame and the layers share one position.
    if (headquarters) ScrollLayoutView(*engine, HeadquartersEditing().MouseX, HeadquartersEditing().MouseY);
    else ScrollEditView();
    // The map's camera replaces the position passed in; the arguments count only while there is no
    // map control.
    if (MapCtrl() != nullptr) camX = MapCtrl()->CameraLeft, camY = MapCtrl()->CameraTop;
    if (VySceneHandle() != nullptr) {
        TVy_SceneHandle::SortList unused;
        // The call also fills a list for depth sorting, which the editor does not need because it
        // draws its own layers next.
        VySceneHandle()->DrawGroundLayer(camX, camY, view, unused);
    }
    // The order of drawing is the stacking: ground, placed pieces, the preview over them and the
    // walk grid on top.
    painter->DrawEditLayers(view, camX, camY);
    if (!headquarters && HouseEditing().Active)
        DrawLayoutPreview(view, *engine, *painter, HomeWorkForm() != nullptr ? HomeWorkForm()->Mode : 0,
                          HouseEditing().MouseX, HouseEditing().MouseY);
    if (headquarters && HeadquartersEditing().Active)
        DrawLayoutPreview(view, *engine, *painter, ZoneWorkForm() != nullptr ? ZoneWorkForm()->Mode : 0,
                          HeadquartersEditing().MouseX, HeadquartersEditing().MouseY);
    if (engine->WalkGridShown) painter->DrawWalkGrid(view);
}

void HousingSceneLink::DrawLayoutFloor(bool headquarters, int32_t camX, int32_t camY, Tqo_PlainPic& target,
                                       std::vector<std::pair<int32_t, int32_t>>& sorted) {
    // Cleared before the early return, so a caller that reuses its vector never draws indices from
    // the frame before.
    sorted.clear();
    TLayoutEngine* engine = headquarters ? static_cast<TLayoutEngine*>(RudKDraw()) : UvoKDraw();
    LayoutPainter* painter = headquarters ? HeadquartersPainter() : HousePainter();
    if (engine == nullptr || painter == nullptr) return;
    if (VySceneHandle() != nullptr) {
        // A house's ground lies 15 pixels lower, 35 on the first floors of town houses.
        const int32_t map = engine->CurrentMap();
        // Map 24001 is odd and in the 24 thousands, giving 35; 24002 and every 23 thousand map
        // give 15.
        const int32_t lower = headquarters ? 0 : (map / 1000 == 24 && map % 2 != 0 ? 35 : 15);
        TVy_SceneHandle::SortList unused;
        // A smaller camera Y moves the picture down on the screen, hence the subtraction.
        VySceneHandle()->DrawGroundLayer(camX, camY - lower, target, unused);
    }
    // Without a menu handler the mouse is placed far outside any picture, so no piece counts as
    // hovered.
    const int32_t mouseX = MenuHandler() ? MenuHandler()->MouseX : -1000000;
    const int32_t mouseY = MenuHandler() ? MenuHandler()->MouseY : -1000000;
    // Each index points into layer 1 of the engine and goes out with its YKey, so that the caller
    // can order the pieces by depth. The index is what DrawLayoutPiece takes, so the layer must
    // not change between the two calls.
    for (const int32_t i : painter->DrawFloorAndCollect(target, camX, camY, mouseX, mouseY))
        sorted.emplace_back(i, engine->Layer(1)[static_cast<size_t>(i)].YKey);
    if (!headquarters && UvoKDraw() != nullptr) DrawClosedDoor(*UvoKDraw(), target, camX, camY);
}

// Draws one piece that DrawLayoutFloor collected. The mouse is passed again because the hover test
// of a standing piece happens as it is drawn.
void HousingSceneLink::DrawLayoutPiece(bool headquarters, int32_t index, Tqo_PlainPic& target) {
    LayoutPainter* painter = headquarters ? HeadquartersPainter() : HousePainter();
    if (painter == nullptr) return;
    const int32_t mouseX = MenuHandler() ? MenuHandler()->MouseX : -1000000;
    const int32_t mouseY = MenuHandler() ? MenuHandler()->MouseY : -1000000;
    painter->DrawPieceEntry(target, index, mouseX, mouseY);
}

void HousingSceneLink::LayoutEditStep(bool headquarters) {
    if (headquarters) return HeadquartersEditStep();
    HouseEditStep();
}

void HousingSceneLink::EnterMap(int32_t mapId) {
    // Dividing by 1000 gives the map family: 21009 / 1000 = 21, a village, and 22006 / 1000 = 22,
    // a town. Families 23 and 24 are the interiors tested below.
    const bool houseLand = mapId / 1000 == 21 || mapId / 1000 == 22;
    if (HomeHandle()) HomeHandle()->InHousingArea = houseLand ? 1 : 0;
    if (houseLand) CloseHouseAttributeWindow();
    // Entering a house interior makes its house the current one.
    if (HomeHandle() && (mapId / 1000 == 23 || mapId / 1000 == 24)) HomeHandle()->SelectCurrentHouse(mapId);
}

void HousingSceneLink::EnterHeadquarters(int32_t mapId) { SetUpHeadquartersMap(mapId); }
void HousingSceneLink::PlaceBattleFurniture(int32_t mapId, const std::vector<std::array<uint8_t, 3>>& pieces) {
    PlaceHeadquartersBattlePieces(mapId, pieces);
}

bool HousingSceneLink::EnterHouseInterior(int32_t mapId, int32_t& width, int32_t& height, bool afterBattle) {
    // The qc:: is needed: without it the name would find this member itself and the call would
    // recurse without end.
    return qc::EnterHouseInterior(mapId, width, height, afterBattle);
}

void HousingSceneLink::DrawHoveredPieceLabel(platform::Surface& target, int32_t camX, int32_t camY) {
    // The frame's own hit: the pieces were drawn just before, and the hovered slot is only
    // settled after the windows.
    const Tqo_Element* hovered = MenuHandler() != nullptr ? MenuHandler()->HoverCandidate : nullptr;
    if (hovered == nullptr) return;
    if (UvoKDraw() != nullptr)
        if (const TLayoutModule* m = UvoKDraw()->ModuleOf(hovered)) return DrawHouseHoverLabel(target, *m, camX, camY);
    if (RudKDraw() != nullptr && HeadquartersPainter() != nullptr)
        if (const TLayoutModule* m = RudKDraw()->ModuleOf(hovered)) {
            const PieceSet& slot = RudKDraw()->Slot(RudKDraw()->CurrentSlot());
            // The slot holds the general painter type, while the beast label belongs to the
            // headquarters painter.
            auto* painter = dynamic_cast<HeadquartersLayoutPainter*>(HeadquartersPainter());
            // A negative index also fails here, because the cast to size_t turns it into a very
            // large number.
            if (painter != nullptr && static_cast<size_t>(m->Index) < slot.Records.size())
                painter->DrawBeastLabel(target, slot.Records[static_cast<size_t>(m->Index)].Kind);
        }
}

bool HousingSceneLink::ClickHeadquarters(int32_t x, int32_t y) { return ClickHeadquartersStructure(x, y); }

void HousingSceneLink::DrawMapOverlay(platform::Surface& target, int32_t camX, int32_t camY) {
    if (!HomeHandle()) return;
    // Set again from the scene at each drawing, so the flag from EnterMap is replaced by the
    // scene's own view before the overlay uses it.
    HomeHandle()->InHousingArea = SceneCtrl() && SceneCtrl()->InHouseLand ? 1 : 0;
    HomeHandle()->DrawMapOverlay(target, camX, camY);
}

ByteString HousingSceneLink::PlotName(int32_t map, int32_t plot) {
    const int32_t position = PlotPosition(map, plot);
    // Position 0 means that the map has no such plot, which gives an empty name.
    return position != 0 ? PlotAt(position).Name : ByteString();
}

bool HousingSceneLink::ClickMap(int32_t x, int32_t y) {
    if (!HomeHandle()) return false;
    HomeHandle()->ClickMap(x, y);
    // The handle reports a hit through PlotClicked. It is read and reset at once, so that a later
    // click beside the plots does not return the old hit.
    const bool hit = HomeHandle()->PlotClicked != 0;
    HomeHandle()->PlotClicked = 0;
    return hit;
}

bool HousingSceneLink::HasOpenHouse(int32_t houseId) {
    return HomeHandle() != nullptr && HomeHandle()->HasHouseAtMap(houseId);
}

bool HousingSceneLink::FindHouseExit(int32_t houseMap, int32_t& map, int32_t& x, int32_t& y) {
    Tzil_homeHandle* handle = HomeHandle();
    if (handle == nullptr) return false;
    // Finding the exit changes the handle: the plot belonging to the house map is selected and its
    // house kind loaded, in this order, before the door place is read.
    handle->SetPlotFromHouseMap(houseMap);
    handle->LoadHouseKind(houseMap);
    // No plot was found for the house map; the three outputs keep the caller's values.
    if (handle->HousePlotMap == 0) return false;
    map = handle->HousePlotMap;
    x = handle->DoorX;
    y = handle->DoorY;
    return true;
}

// Without a handle the answer is true, the opposite of the other queries here, so callers must not
// read true as proof of a house.
bool HousingSceneLink::PointHouseDoor(int32_t moveTarget) {
    return HomeHandle() == nullptr || HomeHandle()->PointHouseDoor(moveTarget);
}

void HousingSceneLink::WantTaxList() {
    // The house handler exists with the world, where the tax command is given.
    if (HomeHandle()) HomeHandle()->OpenTaxList = 1;
}

namespace {
// In the house layout editor (scene mode 9) and the headquarters one (7) the presses, the
// release and the moves of the mouse act on the layout. A press on a village or town map
// reaches its plots through the scene's walk (ClickMap of the scene link).
bool InHouseEditor() { return (SceneCtrl() ? SceneCtrl()->SceneMode : Context().Scene().SceneMode()) == 9; }
// The scene control's mode has precedence; the context's mode is used only while there is no scene
// control.
bool InHeadquartersEditor() { return (SceneCtrl() ? SceneCtrl()->SceneMode : Context().Scene().SceneMode()) == 7; }

// Routes input by scene mode. The press handlers return true when housing has taken the press;
// release, move and key handlers return false even after acting, so that the input goes on to
// others.
class HousingInputLayer final : public InputLayer {
public:
    bool Walk(uint32_t, int32_t, int32_t) override {
        if (InHouseEditor()) {
            // In an editor a press edits the layout, and returning true keeps the same press from
            // also moving the character.
            HouseEditPress();
            return true;
        }
        if (InHeadquartersEditor()) {
            HeadquartersEditPress();
            return true;
        }
        return false;
    }
    // A press on a hovered piece: a house piece is used (left) or managed (right) in scene
    // mode 8; a headquarters beast takes the press as its structure's click.
    bool ClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        const int32_t mode = SceneCtrl() ? SceneCtrl()->SceneMode : Context().Scene().SceneMode();
        if (UvoKDraw() != nullptr)
            if (const TLayoutModule* m = UvoKDraw()->ModuleOf(hovered)) {
                if (mode == 8) UsePiece(*m);
                // The press counts as taken in every mode, though only mode 8 uses the piece; a
                // press on furniture therefore does not fall through to the ground behind it.
                return true;
            }
        if (RudKDraw() != nullptr)
            if (const TLayoutModule* m = RudKDraw()->ModuleOf(hovered)) {
                // The module stands for its piece: a beast's sprite rises far above the
                // cells its structure stands on.
                const PieceSet& slot = RudKDraw()->Slot(RudKDraw()->CurrentSlot());
                // Only scene mode 6 uses the structure. The index is checked against the current
                // slot because the module and the records are separate lists.
                if (mode == 6 && m->Index >= 0 && static_cast<size_t>(m->Index) < slot.Records.size())
                    UseHeadquartersStructure(slot.Records[static_cast<size_t>(m->Index)].Kind);
                return true;
            }
        return false;
    }
    bool RightClickWorldObject(Tqo_Element* hovered, uint32_t, int32_t, int32_t) override {
        // Handles house furniture only; a right press on a headquarters piece is left to the other
        // layers.
        if (UvoKDraw() == nullptr) return false;
        const TLayoutModule* m = UvoKDraw()->ModuleOf(hovered);
        if (m == nullptr) return false;
        ManagePiece(*m);
        return true;
    }
    bool GroundPress(int32_t button, uint32_t, int32_t, int32_t) override {
        // Button 1 is the right one and 0 the left, as in SceneMouseUp. Left presses on the ground
        // arrive through Walk.
        if (button != 1) return false;
        if (InHouseEditor()) HouseEditRightPress();
        else if (InHeadquartersEditor()) HeadquartersEditRightPress();
        else return false;
        return true;
    }
    bool SceneMouseUp(int32_t button, uint32_t, int32_t, int32_t) override {
        // Only the left button ends an edit step. The two editors are different scene modes, so at
        // most one of these lines acts.
        if (button == 0 && InHouseEditor()) HouseEditRelease();
        if (button == 0 && InHeadquartersEditor()) HeadquartersEditRelease();
        return false;
    }
    bool SceneMouseMove(uint32_t, int32_t x, int32_t y) override {
        // Passes on screen coordinates; the editors keep them as MouseX and MouseY, which the
        // preview and the edge scrolling read at the next drawing.
        if (InHouseEditor()) HouseEditMouseMove(x, y);
        if (InHeadquartersEditor()) HeadquartersEditMouseMove(x, y);
        return false;
    }
    // In either editor the arrow keys move the view by a cell (up 1, down 2, left 3,
    // right 4), not while the own character rides a cart (a ride id below 500). The key
    // goes on to the map camera's own scrolling.
    bool SceneKeyDown(uint16_t& key, uint32_t) override {
        const bool house = InHouseEditor();
        if (!house && !InHeadquartersEditor()) return false;
        if (OwnRole() != nullptr && OwnRole()->IsBusy() && OwnRole()->RideId < 500) return false;
        int32_t direction = 0;
        switch (key) {
            case platform::VK_UP: direction = 1; break;
            case platform::VK_DOWN: direction = 2; break;
            case platform::VK_LEFT: direction = 3; break;
            case platform::VK_RIGHT: direction = 4; break;
            default: return false;
        }
        // The cast to the common base gives both branches of the conditional one type; either
        // engine may still be null.
        const TLayoutEngine* engine = house ? static_cast<const TLayoutEngine*>(UvoKDraw()) : RudKDraw();
        if (engine != nullptr) ScrollLayoutByKey(*engine, direction);
        return false;
    }
};
}  // namespace

void InstallHousingRouting() {
    // Static so that the layer still exists when input arrives after this function has returned.
    // Each call pushes the layer again, so one call at start is enough.
    static HousingInputLayer layer;
    InputLayers().Push(InputRank::Housing, layer);
}

namespace {
// Picks the engine for the four grid queries below; the result is null while no world exists.
TLayoutEngine* HousingGridEngine(bool house) {
    return house ? static_cast<TLayoutEngine*>(UvoKDraw()) : static_cast<TLayoutEngine*>(RudKDraw());
}
}  // namespace

bool HousingLayoutGrid::IsCellBlocked(bool house, int32_t x, int32_t y) {
    const TLayoutEngine* e = HousingGridEngine(house);
    // No engine means blocked: with no grid to ask, nobody may walk. The same holds for
    // IsPointBlocked.
    return e == nullptr || e->IsCellBlocked(x, y);
}

bool HousingLayoutGrid::IsPointBlocked(bool house, int32_t mapX, int32_t mapY) {
    const TLayoutEngine* e = HousingGridEngine(house);
    return e == nullptr || e->IsPointBlocked(mapX, mapY);
}

LayoutGridService::Cell HousingLayoutGrid::PointToCell(bool house, int32_t mapX, int32_t mapY) {
    const TLayoutEngine* e = HousingGridEngine(house);
    // Without an engine the default cell comes back, which cannot be told from a real result, so
    // callers that care have to ask IsPointBlocked too.
    if (e == nullptr) return {};
    const layout_grid::Point c = e->PointToCell(mapX, mapY);
    return {c.x, c.y};
}

LayoutGridService::Cell HousingLayoutGrid::CellToPoint(bool house, int32_t x, int32_t y) {
    const TLayoutEngine* e = HousingGridEngine(house);
    if (e == nullptr) return {};
    // The counterpart of PointToCell: takes a grid cell and gives map coordinates, not screen
    // ones, so the camera plays no part.
    const layout_grid::Point p = e->CellToMapPoint(x, y);
    return {p.x, p.y};
}

}  // namespace qc
