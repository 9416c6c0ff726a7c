// Tzil_homeHandle: what the client knows of land plots and houses: the owned plots of the
// map the player stands on, the own plots, the house the player is in, and the state the
// house dialogs share. It turns clicks on village and town maps into plot questions, maps
// between plots and house interiors, and draws the plot labels over the map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "features/housing/house_stalls.h"
#include "features/housing/plot_tables.h"

namespace qc::platform {
class Surface;
}

namespace qc {

// How a dialog slot reaches its window: make it when its global is empty, register it
// with the menu handler, show it modal, close and free it.
struct HouseDialogOps {
    void (*Create)();
    void (*Register)();
    void (*Show)();
    void (*Free)();
};

// One of the house dialogs (confirmation, input, choice, store). The slot keeps what the
// handler decides about its window: made, registered with the menu handler (exactly once
// while it exists), shown; the handle binds each slot to its window.
struct HouseDialogSlot {
    const char* Name = "";
    const HouseDialogOps* Ops = nullptr;
    bool Exists = false;
    bool Registered = false;
    int32_t Registrations = 0;  // over the slot's life, for the checks of the tests
    int32_t Shows = 0;
    void Prepare();
    // Made when missing and registered unless it already is; not shown.
    void Make();
    // Made when missing, registered unless it already is, shown modal.
    void Open();
    // Unregistered (when it was) and freed.
    void Free();
    // The window closed itself: the slot no longer holds it.
    void Forget();
};

// The items of the cabinet or bookcase opened last: five rows of eight places, filled
// column by column.
struct FurnitureStore {
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kColumns = 8;
    struct Entry {
        uint16_t ItemId = 0;
        uint16_t Value = 0;
        uint8_t Flag = 0;
    };
    bool Bookcase = false;
    int32_t Count = 0;
    std::array<std::array<Entry, kColumns>, kRows> Places{};
};

class Tzil_homeHandle {
public:
    Tzil_homeHandle();
    // The house dialogs still open go with the handler.
    ~Tzil_homeHandle();
    Tzil_homeHandle(const Tzil_homeHandle&) = delete;
    Tzil_homeHandle& operator=(const Tzil_homeHandle&) = delete;

    void Reset();
    // ---- map clicks ----
    void ClickMap(int32_t x, int32_t y);
    void HandlePlotClick();
    bool FindClickedPlot();
    void AskBuyPlot();
    void OfferHouseKinds();

    // ---- plots and houses ----
    void SetPlotFromHouseMap(int32_t mapId);
    static uint16_t HouseMapOfPlot(int32_t map, int32_t plot) { return qc::HouseMapOfPlot(map, plot); }
    uint8_t GetUpperDoorState(int32_t mapId) const;
    void LoadHouseKind(int32_t mapId);
    // The house of map `mapId` (0: the current map) becomes the current house.
    void SelectCurrentHouse(int32_t mapId = 0);
    void UseFurniture(int32_t piece);
    void PlacePlotAnchors();
    void PlaceSignboards();
    bool HasHouseAtMap(int32_t mapId) const;
    // The scene's test of map-event areas found the own avatar in a village or town area
    // leading to `moveTarget`: it becomes the door of the label. False when it leads into
    // a house map (not a 100s id, 23000-24999) that has no house, so the area is not
    // touched.
    bool PointHouseDoor(int32_t moveTarget);
    bool HasThreePlots() const;
    static bool IsOwnAvatar(int32_t characterId);
    // The own avatar's id (entry 0 of the character list).
    static int32_t OwnAvatarId();
    // Whether the own character keeps the current house: its renter, or its owner while it
    // has none.
    bool IsHouseKeeper() const;

    // ---- messages (code 188 sub-codes 16, 34, 10, 14, 31; code 187 sub-code 3) ----
    void ApplyOwnedPlots(int16_t map, const std::vector<HousePlot>& records);
    void ApplyPlotChange(int16_t map, const HousePlot& record);
    void ApplyDoorState(uint8_t state);
    void ApplyLoanPaid(uint8_t result, uint8_t left);
    void ApplyOwnPlots(const std::vector<HousePlot>& records);
    // Only the own-plot entries (at most six) of 188/31, without the choice that follows.
    void StoreOwnPlots(const std::vector<HousePlot>& records);
    // Sends LandRequest24 (158/24).
    static void SendLandRequest24();

    // ---- drawing ----
    void DrawSoldPlots(platform::Surface& target, int32_t camX, int32_t camY);
    void DrawSignboards(platform::Surface& target, int32_t camX, int32_t camY);
    void DrawDoorLabel(platform::Surface& target, int32_t camX, int32_t camY);
    void DrawMapOverlay(platform::Surface& target, int32_t camX, int32_t camY);

    // Clicked plot.
    int32_t PlotIndex = 0;
    int16_t ClickedMap = 0;
    int16_t ClickedPlot = 0;
    int32_t PlotOwnerId = 0;
    uint8_t PlotHasHouse = 0;
    uint8_t PlotClicked = 0;
    // Current house.
    int32_t HouseOwnerId = 0, HouseRenterId = 0;
    int32_t HousePrice = 0, HouseTax = 0, LoanInstalment = 0;
    uint16_t HousePlotMap = 0;
    uint8_t HousePlotNo = 0, HouseKind = 0, LoansLeft = 0;
    uint8_t DoorState1 = 0, DoorState2 = 0, SignKind = 0, HouseFloors = 0;
    ByteString SignText, HouseKindName, PlotName;
    uint8_t HouseIndex = 0;
    uint8_t InteriorClass = 0, InteriorVariant = 0;
    int32_t DoorX = 0, DoorY = 0;
    // Dialog state.
    uint8_t InputMode = 0, ConfirmMode = 0, ChoiceMode = 0, CellHost = 0, CellsFilled = 0, PermitAction = 0;
    std::vector<HousePlot> Plots;
    std::array<HousePlot, 6> OwnPlots{};
    int32_t RenterId = 0, RentPrice = 0, BuyerId = 0, SalePrice = 0;
    uint8_t FurnitureSlot = 0;
    int32_t FurnitureGroup = 0;
    uint8_t InHousingArea = 0, OpenTaxList = 0, DoorTested = 0;
    int16_t DoorMap = 0;
    // The house kind offered first by the purchase list and its cell in "home07".
    uint8_t OfferedKind = 0;
    std::array<int32_t, 4> OfferedRect{};
    // The prepared counts of the choice window (used records, records with a house).
    int32_t ChoiceUsed = 0, ChoiceWithHouse = 0;

    // The offer the offer answer window shows: kind 0 a house to rent, 1 a plot to buy.
    struct TradeOffer {
        int32_t Map = 0, Offerer = 0, Plot = 0, Price = 0;
    };
    uint8_t OfferKind = 0;
    TradeOffer Offer;
    // The furniture in use (1..120) and the contents of the cabinet or bookcase.
    uint8_t FurnitureInUse = 0;
    FurnitureStore Furniture;
    // The house game board was paid for.
    bool GameBoardOpen = false;

    HouseDialogSlot ConfirmWindow{"house confirmation window"};
    HouseDialogSlot InputWindow{"house input window"};
    HouseDialogSlot ChoiceWindow{"house choice window"};
    // The house store's furniture stock (kind, amount), at most 77, as its window keeps it.
    struct StoreEntry {
        uint8_t Kind = 0;
        uint16_t Amount = 0;
    };
    std::vector<StoreEntry> StoreEntries;
    HouseDialogSlot StoreWindow{"TUVO_HomeStoreForm"};
    // The stalls' data, which their windows show.
    HouseStalls Stalls;
};

// The house handler, made with the world (null otherwise).
Tzil_homeHandle*& HomeHandle();

// The 30-byte plot record of the plot messages, read into `out` (map and floors not set).
HousePlot ReadPlotRecord(PayloadReader& r);

}  // namespace qc
