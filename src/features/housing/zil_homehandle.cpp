/*
 * Keeps the client's knowledge of housing: the plots in Plots, the character's own plots in
 * OwnPlots and the fields of the house selected last. Records read from messages replace or patch
 * Plots, after which anchors and sign places are worked out again for the drawing methods. A click
 * on the map is matched against the fixed plot table, then looked up in Plots, and leads to a
 * dialog, a note or nothing. SelectCurrentHouse copies one plot into the single fields that the
 * house windows show. Dialogs go through HouseDialogSlot, with their mode written before they are
 * opened.
 */
#include "features/housing/zil_homehandle.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "features/housing/uvo_homework.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_housedialogs.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "text/qo_tpu_chin.h"
#include "windows/command_panel_fields.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesHousingZilHomehandleInstances {
    Tzil_homeHandle* HomeHandle = nullptr;
};

Tzil_homeHandle*& HomeHandle() { return Instance<FeaturesHousingZilHomehandleInstances>().HomeHandle; }

namespace {

// The scene controller's map comes first, the context's only when there is no controller. Clicks,
// door messages and SelectCurrentHouse without a map id all go by this.
int32_t HomeCurrentMap() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : Context().Scene().CurrentMapId(); }

void HomeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

constexpr int32_t kHomeWhite = 0xFFFF;
constexpr int32_t kHomeYellow = 0xFFE0;

}  // namespace

// ---- dialogs --------------------------------------------------------------------------

// The handle binds every slot to its window when it is made; a slot without one (only a
// test's) keeps its bookkeeping alone.
void HouseDialogSlot::Prepare() {
    Exists = true;
    // Creates without registering or showing. Create is run again by a later Open although the
    // window exists, so it has to cope with a window already made.
    if (Ops != nullptr) Ops->Create();
}

// The order is create, register, show; Make does the first two and registers only once until
// Forget clears the flag.
void HouseDialogSlot::Open() {
    Make();
    ++Shows;
    if (Ops != nullptr) Ops->Show();
}

void HouseDialogSlot::Make() {
    Exists = true;
    if (Ops != nullptr) Ops->Create();
    // A window that a message prepared without registering it is registered now; one
    // already registered is not registered a second time.
    if (!Registered) {
        Registered = true;
        ++Registrations;
        if (Ops != nullptr) Ops->Register();
    }
}

// Ops is asked to free only a window that was made. The flags are dropped in either case, so the
// next Open registers the window anew; the counters Shows and Registrations keep running.
void HouseDialogSlot::Free() {
    if (Exists && Ops != nullptr) Ops->Free();
    Forget();
}

void HouseDialogSlot::Forget() {
    Exists = false;
    Registered = false;
}

// ---- state ------------------------------------------------------------------------------

Tzil_homeHandle::Tzil_homeHandle() {
    Reset();
    BindHouseDialogs(ConfirmWindow, InputWindow, ChoiceWindow);
    BindHouseStoreWindow(StoreWindow);
}

Tzil_homeHandle::~Tzil_homeHandle() {
    // Windows that were never made are passed over. The flags need no clearing, as the slots end
    // with the handle.
    for (HouseDialogSlot* slot : {&ConfirmWindow, &InputWindow, &ChoiceWindow, &StoreWindow})
        if (slot->Exists && slot->Ops != nullptr) slot->Ops->Free();
}

// Clears only what belongs to a clicked plot; the plot lists and the selected house stay.
void Tzil_homeHandle::Reset() {
    PlotIndex = 0;
    ClickedPlot = 0;
    PlotOwnerId = 0;
    PlotHasHouse = 0;
}

int32_t Tzil_homeHandle::OwnAvatarId() {
    return ManManager() ? ManManager()->OwnAvatarId : Context().OwnCharacter().OwnId();
}

bool Tzil_homeHandle::IsOwnAvatar(int32_t characterId) { return characterId == OwnAvatarId(); }

// A renter, when there is one, takes the owner's place. The ids are those SelectCurrentHouse
// copied last, so the answer is about that house.
bool Tzil_homeHandle::IsHouseKeeper() const {
    return IsOwnAvatar(HouseRenterId != 0 ? HouseRenterId : HouseOwnerId);
}

void Tzil_homeHandle::SendLandRequest24() {
    if (MsgSender()) qc::SendLandRequest24(*MsgSender());
}

// ---- clicks -----------------------------------------------------------------------------

void Tzil_homeHandle::ClickMap(int32_t x, int32_t y) {
    // Cleared before the search, so that a click beside every plot leaves ClickedPlot 0 and goes
    // no further.
    PlotIndex = 0;
    ClickedPlot = 0;
    ClickedMap = 0;
    const int32_t map = HomeCurrentMap();
    const auto& table = PlotTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const HousePlot& r = table[i];
        if (r.Map != map) continue;
        // Left and top edges belong to the plot, right and bottom do not: with an area from x 100
        // to 300, 299 hits and 300 misses. Plots that share an edge therefore never both match on
        // it.
        if (x >= r.Area[0] && x < r.Area[2] && y >= r.Area[1] && y < r.Area[3]) {
            // Counted from 1, because 0 stands for no plot.
            PlotIndex = static_cast<int32_t>(i + 1);
            ClickedPlot = r.Plot;
            ClickedMap = static_cast<int16_t>(r.Map);
            PlotClicked = 1;
            break;
        }
    }
    if (ClickedPlot != 0) HandlePlotClick();
}

// Plots is searched by number and map together, since a plot number alone does not name the map.
// When nothing is found PlotOwnerId keeps its earlier value, so it may be read only after a true
// result.
bool Tzil_homeHandle::FindClickedPlot() {
    PlotHasHouse = 0;
    for (const HousePlot& r : Plots) {
        if (r.Plot == ClickedPlot && r.Map == static_cast<uint16_t>(ClickedMap)) {
            PlotOwnerId = r.Owner;
            PlotHasHouse = r.HouseKind != 0 ? 1 : 0;
            return true;
        }
    }
    return false;
}

void Tzil_homeHandle::HandlePlotClick() {
    // A plot missing from Plots has no owner, as ApplyPlotChange takes out plots whose owner
    // becomes 0. Such a plot is offered for sale.
    if (!FindClickedPlot()) {
        SendLandRequest24();
        AskBuyPlot();
        return;
    }
    // A click on a plot with a house does nothing more; only bare ground leads to the dialog or
    // the note.
    if (PlotHasHouse) return;
    if (IsOwnAvatar(PlotOwnerId)) {
        ChoiceMode = 5;
        ChoiceWindow.Open();
    } else {
        HomeNote("此空地不属于你的");
    }
}

void Tzil_homeHandle::AskBuyPlot() {
    ConfirmMode = 0;
    ConfirmWindow.Open();
}

void Tzil_homeHandle::OfferHouseKinds() {
    const bool village = IsVillageMap(ClickedMap);
    uint8_t k = 0;
    // The first kind offered depends on the place: in a village plots up to 18 start at kind 1 and
    // later ones at 7, elsewhere plots up to 12 start at 12 and later ones at 17.
    if (village) k = ClickedPlot <= 18 ? 1 : 7;
    else k = ClickedPlot <= 12 ? 12 : 17;
    OfferedKind = k;
    int32_t x = 0, y = 0;
    // The same grid of seven 170 x 113 pictures a row as in HouseKindPictureCell. Kind 12 gives x
    // 170 * 4 = 680, y 113; kind 17 gives x 340, y 226.
    if (k <= 7) x = 170 * (k - 1);
    else if (k <= 14) x = 170 * (k - 8), y = 113;
    else x = 170 * (k - 15), y = 226;
    OfferedRect = {x, y, x + 170, y + 113};
    // The purchase page (pets) opens on the plot's first style and finishes the effect.
    NpcWindows().Open("pets", "Tzv_MercenaryForm", {"ShowHousePage", {PlotIndex, ClickedPlot}, {}, {}});
}

// ---- plots and houses ---------------------------------------------------------------------

void Tzil_homeHandle::SetPlotFromHouseMap(int32_t mapId) { PlotOfHouseMap(mapId, HousePlotMap, HousePlotNo); }

uint8_t Tzil_homeHandle::GetUpperDoorState(int32_t mapId) const {
    // Only the first floor's map is compared although the state is the upper door's, so the id of
    // the upper floor finds nothing and gives 0.
    for (const HousePlot& r : Plots)
        if (r.FloorMaps[0] == mapId) return r.Door2;
    return 0;
}

void Tzil_homeHandle::LoadHouseKind(int32_t mapId) {
    // First floors have odd map ids and upper floors the even id that follows, so going upstairs
    // keeps the interior loaded for the first floor.
    if (mapId % 2 == 0) return;
    uint16_t c = 0;
    uint8_t g = 0;
    PlotOfHouseMap(mapId, c, g);
    uint8_t kind = 0;
    for (const HousePlot& r : Plots)
        if (r.Map == c && r.Plot == g) {
            kind = r.HouseKind;
            break;
        }
    InteriorOfKind(kind, InteriorClass, InteriorVariant);
    PlotPoint door;
    // Only the parity of the thousands picks the door table: 21 is odd and gives 21000, 22 gives
    // 22000. Without a door for the plot DoorX and DoorY stay unchanged.
    if (DoorOfPlot((c / 1000) % 2 != 0 ? 21000 : 22000, g, door)) {
        DoorX = door.x;
        DoorY = door.y;
    }
}

void Tzil_homeHandle::SelectCurrentHouse(int32_t mapId) {
    // Map 0 stands for the map the character is on. Either floor selects the house; if no plot
    // matches, the earlier selection stays and its kind and name are looked up again below.
    const int32_t m = mapId != 0 ? mapId : HomeCurrentMap();
    for (size_t i = 0; i < Plots.size(); ++i) {
        HousePlot& r = Plots[i];
        if (r.FloorMaps[0] != m && r.FloorMaps[1] != m) continue;
        // A position in Plots, good only until the list changes: ApplyPlotChange can erase a
        // record and move the later ones down.
        HouseIndex = static_cast<uint8_t>(i);
        HousePlotMap = r.Map;
        HousePlotNo = r.Plot;
        HouseOwnerId = r.Owner;
        HouseRenterId = r.Renter;
        HouseKind = r.HouseKind;
        r.LoansLeft = LoansLeft;
        DoorState1 = r.Door1;
        DoorState2 = r.Door2;
        SignKind = r.SignKind;
        SignText = r.SignText;
        break;
    }
    // An unknown kind leaves the name, price, tax and instalment of the kind looked up before.
    if (const HouseKindRecord* s = HouseKindOf(HouseKind)) {
        HouseKindName = s->Name;
        HouseFloors = s->Floors;
        HousePrice = s->TotalPrice;
        HouseTax = s->HouseTax;
        LoanInstalment = s->LoanInstalment;
    }
    if (const int32_t pos = PlotPosition(HousePlotMap, HousePlotNo)) PlotName = PlotAt(pos).Name;
}

void Tzil_homeHandle::UseFurniture(int32_t piece) {
    if (piece < 0 || piece >= 120) throw RangeError("furniture piece index");
    if (!UvoKDraw()) return;
    // The pieces of the set the house layout shows now (each house map has its own set).
    TUVO_KDraw& house = *UvoKDraw();
    const int16_t kind = house.Slot(house.CurrentSlot()).Records.at(size_t(piece)).Kind;
    if (kind < 0 || kind >= 256) throw RangeError("furniture kind");
    // Counted from 1, so piece 119 becomes slot 120, which still fits the byte.
    FurnitureSlot = static_cast<uint8_t>(piece + 1);
    // Up to 72, four kinds in a row share a group: kind 30 gives 29 / 4 + 1 = 8. The last three
    // kinds have a group each, 75 giving 20 and 77 giving 22.
    if (kind >= 1 && kind <= 72) FurnitureGroup = (kind - 1) / 4 + 1;
    else if (kind == 73 || kind == 74) FurnitureGroup = 19;
    else if (kind >= 75 && kind <= 77) FurnitureGroup = kind - 55;
    // Groups 1-4 open the choice window, 7, 8 and 22 the input window; the other groups open none.
    if (FurnitureGroup >= 1 && FurnitureGroup <= 4) {
        ChoiceMode = 3;
        ChoiceWindow.Open();
    } else if (FurnitureGroup == 7 || FurnitureGroup == 8 || FurnitureGroup == 22) {
        InputMode = 6;
        InputWindow.Open();
    }
}

// The anchor is the top left corner of the plot's area. Records from messages carry none, so this
// has to run after each change of Plots, before the labels are drawn.
void Tzil_homeHandle::PlacePlotAnchors() {
    for (HousePlot& r : Plots)
        if (const int32_t pos = PlotPosition(r.Map, r.Plot)) {
            r.AnchorX = PlotAt(pos).Area[0];
            r.AnchorY = PlotAt(pos).Area[1];
        }
}

void Tzil_homeHandle::PlaceSignboards() {
    for (HousePlot& r : Plots) {
        PlotPoint door;
        if (DoorOfPlot(r.Map, r.Plot, door)) {
            // The sign hangs 25 right of the door and 218 above it: a door at 500, 600 puts it at
            // 525, 382.
            r.SignX = door.x + 25;
            r.SignY = door.y - 218;
        }
    }
}

bool Tzil_homeHandle::HasHouseAtMap(int32_t mapId) const {
    for (const HousePlot& r : Plots)
        if (r.FloorMaps[0] == mapId && r.HouseKind != 0) return true;
    return false;
}

bool Tzil_homeHandle::PointHouseDoor(int32_t moveTarget) {
    DoorTested = 1;
    DoorMap = static_cast<int16_t>(moveTarget);
    // Map 23045 counts as a house map and needs a built house, while 23100, a whole hundred, does
    // not. Any target that is no house map is let through. DoorMap is kept for DrawDoorLabel.
    const bool houseMap = moveTarget % 100 != 0 && moveTarget >= 23000 && moveTarget <= 24999;
    return !houseMap || HasHouseAtMap(moveTarget);
}

bool Tzil_homeHandle::HasThreePlots() const {
    int n = 0;
    // Unused places have plot 0, as StoreOwnPlots blanks the array before filling it.
    for (const HousePlot& r : OwnPlots) n += r.Plot != 0;
    return n >= 3;
}

// ---- messages -----------------------------------------------------------------------------

HousePlot ReadPlotRecord(PayloadReader& r) {
    // The reads follow the order of the record, 30 bytes in all, and must not be rearranged. The
    // map is not part of it: ApplyOwnedPlots and ApplyPlotChange add it along with the floor maps.
    HousePlot p;
    p.Owner = r.Int32();
    p.Renter = r.Int32();
    // Character ids are below 2^31: a top bit set is not an id.
    if (p.Owner < 0 || p.Renter < 0) throw RangeError("plot owner or tenant");
    p.Plot = r.Byte();
    p.HouseKind = r.Byte();
    p.Door1 = r.Byte();
    p.Door2 = r.Byte();
    p.SignKind = r.Byte();
    const ByteString sign = r.Bytes(17);
    // The first of the 17 bytes is the text's length. It is capped at the 16 bytes that follow, so
    // a length of 20 yields 16, and a length of 0 an empty sign.
    const size_t len = std::min<size_t>(static_cast<uint8_t>(sign[0]), 16);
    p.SignText = sign.substr(1, len);
    return p;
}

void Tzil_homeHandle::ApplyOwnedPlots(int16_t map, const std::vector<HousePlot>& records) {
    // The records replace the whole list, so plots of a map shown earlier do not linger.
    Plots.clear();
    for (HousePlot r : records) {
        r.Map = static_cast<uint16_t>(map);
        r.FloorMaps[0] = HouseMapOfPlot(map, r.Plot);
        r.FloorMaps[1] = static_cast<uint16_t>(r.FloorMaps[0] + 1);
        Plots.push_back(std::move(r));
    }
    PlacePlotAnchors();
    PlaceSignboards();
}

void Tzil_homeHandle::ApplyPlotChange(int16_t map, const HousePlot& record) {
    HousePlot r = record;
    r.Map = static_cast<uint16_t>(map);
    r.FloorMaps[0] = HouseMapOfPlot(map, r.Plot);
    r.FloorMaps[1] = static_cast<uint16_t>(r.FloorMaps[0] + 1);
    bool listed = false;
    for (size_t i = 0; i < Plots.size(); ++i) {
        if (Plots[i].Map != r.Map || Plots[i].Plot != r.Plot) continue;
        listed = true;
        // Owner 0 means the plot is free again, and free plots are not listed. The loop ends right
        // after the erase, since the positions behind it have shifted.
        if (r.Owner == 0) Plots.erase(Plots.begin() + static_cast<std::ptrdiff_t>(i));
        else Plots[i] = r;
        break;
    }
    if (!listed && r.Owner != 0) Plots.push_back(r);
    PlacePlotAnchors();
    PlaceSignboards();
}

void Tzil_homeHandle::ApplyDoorState(uint8_t state) {
    const int32_t m = HomeCurrentMap();
    // An odd map is the first floor. The notes are picked by state and floor: state 2 on the upper
    // floor reads entry (2 - 1) * 2 + 1 = 3.
    const bool first = m % 2 != 0;
    for (HousePlot& r : Plots)
        if (r.FloorMaps[first ? 0 : 1] == m) {
            (first ? r.Door1 : r.Door2) = state;
            break;
        }
    (first ? DoorState1 : DoorState2) = state;
    // The door notes: the first and the second floor opened, then closed.
    if (state == 1 || state == 2) HomeNote(ByteString(HouseDoorNotes[(state - 1) * 2 + (first ? 0 : 1)]));
    // Copies both door states back from the plot's record, which is why the loop above had to
    // update that record first; otherwise the old state would return.
    SelectCurrentHouse();
    // The house layout takes the upper door; a closed one is drawn over the first floor's
    // stairs. No rule closes walk cells with it: the interior's fixed cells stay as they are.
    if (UvoKDraw()) UvoKDraw()->UpperDoor = DoorState2;
}

void Tzil_homeHandle::ApplyLoanPaid(uint8_t result, uint8_t left) {
    // Taken over whatever the result is, refusals included.
    LoansLeft = left;
    switch (result) {
        case 0: HomeNote("你的房税贷已成功缴纳贷款期数剩" + std::to_string(left) + "期"); break;
        case 1: HomeNote("你不是屋主 交易失败"); break;
        case 2: HomeNote("你的金钱不足, 缴税失败"); break;
        case 3: HomeNote(" 无法提前付款 交易失败"); break;
        case 4: HomeNote("已经付清"); break;
        default: break;
    }
}

void Tzil_homeHandle::StoreOwnPlots(const std::vector<HousePlot>& records) {
    OwnPlots.fill(HousePlot{});
    size_t used = 0;
    for (const HousePlot& rec : records) {
        // OwnPlots has a fixed size, and records beyond it are dropped. Each record needs its Map
        // set beforehand, because the floor maps are derived from it.
        if (used >= OwnPlots.size()) break;
        HousePlot& o = OwnPlots[used++];
        o.Map = rec.Map;
        o.Plot = rec.Plot;
        o.HouseKind = rec.HouseKind;
        o.FloorMaps[0] = HouseMapOfPlot(rec.Map, rec.Plot);
        o.FloorMaps[1] = static_cast<uint16_t>(o.FloorMaps[0] + 1);
    }
}

void Tzil_homeHandle::ApplyOwnPlots(const std::vector<HousePlot>& records) {
    StoreOwnPlots(records);
    int32_t used = 0, withHouse = 0;
    // Counted over the stored plots, not the records received, so the numbers agree with what the
    // choice window can list.
    for (const HousePlot& o : OwnPlots) {
        used += o.Plot != 0;
        withHouse += o.HouseKind != 0;
    }
    ChoiceMode = 4;
    ChoiceUsed = used;
    ChoiceWithHouse = withHouse;
    // The window is prepared in each case, then freed if no plot has a house, or shown if the tax
    // list was asked for. Otherwise it stays made but unshown.
    ChoiceWindow.Prepare();
    if (withHouse == 0) {
        if (OpenTaxList) {
            HomeNote("目前你没有任何房子 无法使用此指令");
            CommandPanel().LandFlag = 0;
        }
        ChoiceWindow.Free();
    } else if (OpenTaxList) {
        ChoiceWindow.Open();
    }
    // The request counts for one answer only; a later list must not open the window by itself.
    OpenTaxList = 0;
}

// ---- drawing ------------------------------------------------------------------------------

void Tzil_homeHandle::DrawSoldPlots(platform::Surface& target, int32_t camX, int32_t camY) {
    if (!ChineseRenderer()) return;
    // Listed plots have an owner, so kind 0 means sold but not built on. Map places become screen
    // places by taking off the camera: anchor x 1000 with camera x 800 is drawn at 230.
    for (const HousePlot& r : Plots)
        if (r.HouseKind == 0)
            ChineseRenderer()->DrawText(r.AnchorX + 30 - camX, r.AnchorY + 20 - camY, 0, kHomeWhite, 0, 800, 16,
                                      "此空地已售出", target, true);
}

void Tzil_homeHandle::DrawSignboards(platform::Surface& target, int32_t camX, int32_t camY) {
    if (!ChineseRenderer()) return;
    for (const HousePlot& r : Plots)
        if (!r.SignText.empty())
            ChineseRenderer()->DrawText(r.SignX - camX, r.SignY - camY, 0, kHomeYellow, 0, 800, 16, r.SignText, target,
                                      true);
}

void Tzil_homeHandle::DrawDoorLabel(platform::Surface& target, int32_t camX, int32_t camY) {
    for (HousePlot& r : Plots) {
        // DoorMap is signed and the floor maps are not, so it is cast to compare like with like.
        if (r.FloorMaps[0] != static_cast<uint16_t>(DoorMap)) continue;
        const Tqo_Player* owner = PlayerManager() ? PlayerManager()->Find(r.Owner) : nullptr;
        ByteString line;
        if (owner) {
            r.OwnerName = owner->GetName();
            line = r.OwnerName + (r.HouseKind != 0 ? "的家" : "的空地");
        } else {
            // An owner who is not in the player list has no name to show: a house then gets a
            // fixed text, bare ground an empty line.
            r.OwnerName = r.HouseKind != 0 ? "主人不在家" : "";
            line = r.OwnerName;
        }
        if (!ChineseRenderer()) return;
        const int32_t x = r.AnchorX + 30 - camX;
        ChineseRenderer()->DrawLargeText(x, r.AnchorY - 30 - camY, 0, kHomeYellow, 0, 800, 24, line, target, true);
        if (const int32_t pos = PlotPosition(r.Map, r.Plot))
            ChineseRenderer()->DrawLargeText(x, r.AnchorY - camY, 0, kHomeYellow, 0, 800, 24, PlotAt(pos).Name, target,
                                           true);
        if (Context().OwnCharacter().IsGameMaster())
            ChineseRenderer()->DrawLargeText(x, r.AnchorY - 60 - camY, 0, kHomeYellow, 0, 800, 24,
                                           std::to_string(r.Owner), target, true);
        // One door leads to one map, so the first match ends the search.
        return;
    }
}

void Tzil_homeHandle::DrawMapOverlay(platform::Surface& target, int32_t camX, int32_t camY) {
    if (InHousingArea) {
        DrawSoldPlots(target, camX, camY);
        DrawSignboards(target, camX, camY);
    }
    // Drawn last, so that the door's label lies over the signs and sold notes.
    if (DoorTested) DrawDoorLabel(target, camX, camY);
}

}  // namespace qc
