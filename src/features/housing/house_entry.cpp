/*
 * Sets up a house interior when its map is entered, and draws and handles what the player finds in
 * it. EnterHouseInterior places the remembered furniture, loads the map objects and calls
 * SetupInterior for the floor and grid; its two outputs come from the grid size stored in the
 * house engine. The door pictures are loaded ahead and picked by house kind when drawn. Hover
 * labels and left clicks both take a module's Index as a position in the current slot's records,
 * and the record's kind then selects the label offset or the action.
 */
#include "features/housing/house_entry.h"

#include <exception>
#include <string>

#include "base/diag.h"
#include "core/client_context.h"
#include "core/trade_presence_link.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "features/housing/house_interior.h"
#include "features/housing/house_message_handlers.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_gameboardform.h"
#include "features/housing/zil_homehandle.h"
#include "net/out_code_158.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/rud_objects.h"
#include "scene/vy_scene.h"
#include "text/qo_tpu_chin.h"
#include "world/qo_manmanager.h"

namespace qc {

// Without a table entry for the map, the floor and grid keep their earlier values; the door state
// is still read and the layout still rebuilt.
void SetupInterior(TUVO_KDraw& house, int32_t m) {
    const uint8_t sizeClass = house.InteriorClassOfHouse();
    house.UpperDoor = HomeHandle() != nullptr ? HomeHandle()->GetUpperDoorState(m) : 0;
    HouseInterior room;
    if (HouseInteriorOf(m, sizeClass, room)) {
        house.FloorLeft = room.Left, house.FloorRight = room.Right;
        house.FloorTop = room.Top, house.FloorBottom = room.Bottom;
        if (VySceneHandle() != nullptr) {
            VySceneHandle()->OwnMapId = m;
            VySceneHandle()->LoadSceneMap(room.SceneMap);
            // The scene map has to be loaded first, as its size gives the grid. The sides are
            // rounded down to multiples of 96 and 32: 2000 by 700 becomes 1920 by 672.
            house.GridW = VySceneHandle()->MapWidth / 96 * 96;
            house.GridH = VySceneHandle()->MapHeight / 32 * 32;
        }
    }
    house.RebuildFromSlot();
}

bool EnterHouseInterior(int32_t m, int32_t& width, int32_t& height, bool afterBattle) {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr) return false;
    if (afterBattle) {
        // Back from a battle the furniture and the objects are still there.
        SetupInterior(*house, m);
        width = house->GridW;
        height = house->GridH;
        return true;
    }
    // The house handler made the map's house the current one when the map was entered.
    house->SetCurrentMap(m);
    // The records are copied before the layout is cleared, and the loop below places from the
    // copy, so clearing and refilling the layout can't disturb its source.
    house->CopySlotToReloadSet();
    house->ClearLayout();
    for (const PieceRecord& r : house->Reload().Records)
        if (r.Kind != 0) house->PlaceHouseFurniture(r.Kind, r.X, r.Y);
    house->RefreshModuleFlags();
    const int32_t kind = HomeHandle() != nullptr ? HomeHandle()->HouseKind : 0;
    // The objects of the house's layout (none for a kind without one); a layout that does
    // not load leaves the house without objects and the entry goes on.
    const int32_t objectMap = HouseObjectMap(kind, m, 0);
    HouseObjectMapNumber() = objectMap;
    if (RudObjArray() != nullptr) {
        try {
            RudObjArray()->LoadMapObjects(objectMap);
        } catch (const std::exception& e) {
            LogError("house objects of layout " + std::to_string(objectMap) + ": " + e.what());
        }
    }
    SetupInterior(*house, m);
    house->SaveLayoutForMap();
    // Packs the kind above the low byte: kind 12 gives 3072 plus the size class.
    house->HouseValue = kind * 256 + HouseDrawingSizeClass(kind);
    house->RebuildWalkGrid();
    width = house->GridW;
    height = house->GridH;
    return true;
}

// ---- the closed door of the upper floor ----------------------------------------------------

namespace {
// A position here is also the position in DoorPictures. ClosedDoorOf names its entry as text, so
// an entry has to appear in both places to be drawn.
constexpr const char* kDoorEntries[4] = {"210902", "210903", "210906", "210904"};
}  // namespace

bool ClosedDoorOf(int32_t kind, ClosedDoor& out) {
    if (kind == 1 || kind == 2) out = {"210902", 685, 210};
    else if (kind == 7 || kind == 8) out = {"210906", 64, 198};
    else if (kind == 12 || kind == 13) out = {"210904", 847, 61};
    else if (kind == 17 || kind == 18) out = {"210903", 180, 47};
    else return false;
    return true;
}

void LoadClosedDoorPictures(TUVO_KDraw& house) {
    static const std::string kArchive = "pic\\Scene6.mrg";
    const auto path = DataPath(kArchive);
    if (!path || !platform::FileExists(*path)) return;
    try {
        Tqo_MrgFile file(kArchive);
        for (size_t i = 0; i < 4; ++i) {
            const int32_t index = file.FindEntry(kDoorEntries[i]);
            // A missing entry leaves its pointer as it was and the loop goes on to the other
            // doors; DrawClosedDoor skips a null picture.
            if (index < 0) continue;
            auto pic = std::make_unique<Tqo_Mem8bit>();
            pic->LoadFromArchive(file, index);
            pic->SetColorKey(0);
            pic->SetKeyMask(1);
            house.DoorPictures[i] = std::move(pic);
        }
    } catch (const std::exception& e) {
        // A damaged archive leaves the doors out; the interior still shows.
        LogError("closed-door pictures: " + std::string(e.what()));
    }
}

void DrawClosedDoor(const TUVO_KDraw& house, Tqo_PlainPic& target, int32_t camX, int32_t camY) {
    if (house.CurrentMap() % 2 == 0 || house.UpperDoor != 2 || HomeHandle() == nullptr) return;
    ClosedDoor door;
    if (!ClosedDoorOf(HomeHandle()->HouseKind, door)) return;
    for (size_t i = 0; i < 4; ++i) {
        const Tqo_Mem8bit* pic = house.DoorPictures[i].get();
        // Compared as strings, since the two names are separate literals whose addresses need not
        // be equal. Subtracting the camera turns the map point into a target position: the door at
        // 64, 198 under a camera at 40, 100 is drawn at 24, 98.
        if (std::string(kDoorEntries[i]) != door.Entry || pic == nullptr || pic->Pixels() == nullptr) continue;
        target.Blit(door.X - camX, door.Y - camY, *pic, 1);
    }
}

// ---- hover labels ---------------------------------------------------------------------------

bool HoverLabelOffset(int32_t kind, LabelOffset& out) {
    struct Row {
        int8_t a, b;  // two kinds sharing the offset (b 0: only a)
        int16_t dx, dy;
    };
    static constexpr Row kRows[] = {
        {1, 3, 80, 100},   {2, 4, 0, 100},    {5, 7, 60, 80},    {6, 8, 10, 80},    {9, 11, 70, 110},
        {10, 12, -10, 110}, {13, 15, 50, 130}, {14, 16, -30, 130}, {17, 19, 20, 90},  {18, 20, 10, 90},
        {25, 27, 60, 70},  {26, 28, 0, 70},   {29, 31, 30, 60},  {30, 32, 0, 70},   {33, 35, 70, 150},
        {34, 36, 0, 150},  {37, 39, 60, 100}, {38, 40, 20, 100}, {41, 43, 80, 120}, {42, 44, -30, 120},
        {45, 47, 70, 120}, {46, 48, -30, 120}, {49, 51, 50, 70}, {50, 52, 15, 65},  {53, 55, 50, 65},
        {54, 56, 15, 65},  {57, 58, 30, 80},  {59, 60, 30, 70},  {65, 68, 0, 100},  {66, 67, 30, 100},
        {75, 0, 32, 100},  {76, 0, 30, 110},  {77, 0, 24, 58},
    };
    // The test of b against 0 keeps kind 0 from matching the rows with a single kind. Kinds
    // missing from the table are then tried against three ranges; 22 gives 20, 110. A negative dx
    // moves the label right: kind 10 starts 10 pixels right of its anchor.
    for (const Row& r : kRows)
        if (kind == r.a || (r.b != 0 && kind == r.b)) {
            out = {r.dx, r.dy};
            return true;
        }
    if (kind >= 21 && kind <= 24) out = {20, 110};
    else if (kind >= 61 && kind <= 64) out = {30, 70};
    else if (kind >= 69 && kind <= 74) out = {0, 100};
    else return false;
    return true;
}

void DrawHouseHoverLabel(platform::Surface& target, const TLayoutModule& module, int32_t camX, int32_t camY) {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr || !ChineseRenderer() || module.Index < 0) return;
    const PieceSet& slot = house->Slot(house->CurrentSlot());
    if (static_cast<size_t>(module.Index) >= slot.Records.size()) return;
    const PieceRecord& r = slot.Records[static_cast<size_t>(module.Index)];
    LabelOffset offset;
    if (!HoverLabelOffset(r.Kind, offset)) return;
    const layout_grid::Point p = house->CellToMapPoint(r.X, r.Y);
    // The offset is subtracted like the camera: for kind 1, a point at 500, 400 and a camera at
    // 100, 50 start the text at 320, 250.
    ChineseRenderer()->DrawText(p.x - offset.Dx - camX, p.y - offset.Dy - camY, 0, 0xFFE0, 0, 800, 16,
                                HouseGroupName(house->GroupOfLayout(static_cast<uint32_t>(r.Kind))), target, true);
}

// ---- clicks -----------------------------------------------------------------------------------

namespace {

int16_t KindOfModule(const TLayoutModule& module) {
    TUVO_KDraw* house = UvoKDraw();
    if (house == nullptr || module.Index < 0) return 0;
    const PieceSet& slot = house->Slot(house->CurrentSlot());
    if (static_cast<size_t>(module.Index) >= slot.Records.size()) return 0;
    return slot.Records[static_cast<size_t>(module.Index)].Kind;
}

void AskOwnRest() {
    Context().Questions().AskOkCancel(0, "是否要休息？", [](bool ok, int32_t) {
        // The callback looks the sender up when it runs instead of capturing it, as the sender may
        // be gone by the time of the answer.
        if (ok && MsgSender() != nullptr) SendHouseRequest35(*MsgSender());
    });
}

}  // namespace

void UsePiece(const TLayoutModule& module) {
    const int32_t own = ManManager() ? ManManager()->OwnAvatarId : Context().OwnCharacter().OwnId();
    if (own >= 71 && own <= 400) return;
    if (own > 1900 && TradePresenceSlot().Get().TradeHandlerActive()) return;
    const int32_t k = KindOfModule(module);
    Tqo_MsgSender* sender = MsgSender();
    if (k <= 0 || k > 77 || sender == nullptr) return;
    const Tzil_homeHandle* home = HomeHandle();
    const bool keeper = home != nullptr && home->IsHouseKeeper();
    // The branches run in ascending order, so they need just an upper bound: 18 falls to the
    // second, 23 to the third. Kinds 33 to 76 match none and do nothing.
    if (k <= 16) {
        // Positions are sent counted from 1: the first record, Index 0, goes out as 1.
        SendHomeRequest(*sender, 5, module.Index + 1);
    } else if (k <= 20) {
        SendHouseRest16(*sender);
    } else if (k <= 24) {
        SendHouseRest20(*sender);
        if (keeper) HomeHandle()->InputMode = 5;
    } else if (k <= 32) {
        if (keeper) AskOwnRest();
        else SendHouseRest34(*sender);
    } else if (k == 77) {
        if (keeper) ShowGameBoard();
        else SendHouseRest33(*sender);
    }
}

void ManagePiece(const TLayoutModule& module) {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr || !home->IsHouseKeeper() || module.Index < 0) return;
    // The position is passed counted from 0 here, unlike the request in UsePiece.
    home->UseFurniture(module.Index);
}

}  // namespace qc
