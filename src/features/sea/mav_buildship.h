// TMav_BuildShip: one ship under construction at a shipyard site. The captain hires up to
// four builders who make one part each; finished parts go into a stock of at most 50 parts
// in twelve category pages; the captain moves parts between the stock and the ship's part
// places and ends the construction. The server decides every step: this object keeps the
// records its notices (code 186) carry, draws the building screen (scene mode 5) and turns
// the captain's mouse work into requests (code 156).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_seautil.h"

namespace qc {

class ClientContext;
class Tqo_Mem8bit;
class Tqo_MrgFile;
class Tqo_PlainPic;

// One builder slot, part place, stock entry or the held part.
struct ShipSlot {
    uint16_t PartId = 0;  // 0 = empty
    int32_t Number = 0;   // builder: slot 1..4; place: place kind; stock: the part's kind
    ByteString Name;
    ByteString Key;       // "B" + three-digit part id, the part's archive entry
    uint8_t Durability = 0;
    int32_t Shown = 0;
    uint8_t Present = 0;
    ByteString BuilderName;
};

class TMav_BuildShip {
public:
    static constexpr int32_t kBuilders = 4;
    static constexpr int32_t kPlaces = 42;
    static constexpr int32_t kPages = 12;
    static constexpr int32_t kPageSlots = 50;
    static constexpr int32_t kStockLimit = 50;
    static constexpr int32_t kCabinPlace = 13;
    static constexpr uint32_t kStageMs = 10000;
    static constexpr uint32_t kAnimationMs = 60;

    // Reads the part table "dat\ShipItem.dat" (a missing file leaves it empty).
    TMav_BuildShip();
    ~TMav_BuildShip();
    TMav_BuildShip(const TMav_BuildShip&) = delete;
    TMav_BuildShip& operator=(const TMav_BuildShip&) = delete;

    // ---- part table ----
    std::vector<ShipItemRecord> ShipItems;
    int32_t FindShipItem(int32_t partId) const;  // the last match, -1 when none
    ByteString PartName(int32_t partId) const;
    uint8_t PartKind(int32_t partId) const;
    static ByteString PictureKey(int32_t partId);
    // The place kind of place 1..42 (0 for another number).
    static int32_t PlaceKind(int32_t place);
    // Whether place 1..42 belongs to ship type 1..6 (the cabin to every type).
    static bool TypeHasPlace(int32_t type, int32_t place);

    // ---- notices ----
    // A code-186 notice: its sub-code and the reader after it.
    void HandleMessage(ClientContext& c, uint8_t sub, PayloadReader& r);
    // 186/1 with result 1: the own character is the captain and pays for the new ship.
    void NewShipAccepted();
    // The hired player's answer to the hire question (tag: the part id).
    void AnswerHire(bool ok, int32_t partId);
    // Whether the own character has the part's materials and skills; notes the first lack.
    bool CanBuildPart(int32_t partId);
    // Takes the new ship's money and materials from the own character.
    void PayNewShip(int32_t type);
    void ConsumePartMaterials(int32_t partId);

    // ---- stock and places ----
    void SetStock(PayloadReader& r);
    void LoadStockBar();
    void StoreFinishedPart(int32_t builderSlot, uint8_t durability);
    void PartDiscarded(int32_t partId, uint8_t durability, int32_t place);
    void PartPlaced(int32_t place, int32_t partId, uint8_t durability);
    void ClearPlace(int32_t place);
    void ReturnHeldPart();
    // The page and slot of the first stock entry with that part and durability; false when none.
    bool FindStockPart(int32_t partId, uint8_t durability, int32_t& page, int32_t& slot) const;
    void RemoveStockPart(int32_t page, int32_t slot);
    int32_t FreeStockSlot(int32_t page) const;  // first empty slot 1..50, -1 when full
    int32_t StockCount() const;
    bool StockHasRoom() const { return StockCount() < kStockLimit; }
    void RequestPlacePart(int32_t page, int32_t place);
    void HoldPlacePart(int32_t place);
    void LoadBarPictures(int32_t firstPage);
    void ShowMiddleRowFrom(int32_t first);
    void ShowLowerRowFrom(int32_t first);

    // ---- the building screen ----
    void LoadScreen();
    void EnterScreen();
    void Draw(Tqo_PlainPic& target);
    void Tick(uint32_t now);
    void MouseDown(int32_t x, int32_t y);
    void PickUp(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    // The builder slot 1..4, stock-bar slot 1..7 or part-place rectangle 1..21 under the
    // point, -1 when none.
    static int32_t HitBuilder(int32_t x, int32_t y);
    static int32_t HitBar(int32_t x, int32_t y);
    static int32_t HitPlaceRect(int32_t x, int32_t y);
    static bool InDiscardArea(int32_t x, int32_t y);
    // The screen top-left corners of a builder slot 1..4, a stock-bar slot 1..7 and a
    // part-place rectangle 1..21.
    static std::pair<int32_t, int32_t> BuilderOrigin(int32_t slot);
    static std::pair<int32_t, int32_t> BarOrigin(int32_t slot);
    static std::pair<int32_t, int32_t> PlaceRectOrigin(int32_t rect);
    // The place a part-place rectangle 1..21 shows now.
    int32_t PlaceOfRect(int32_t rect) const;
    void OpenPartOrder();
    // The part order window's large picture of the chosen part ("m" + the three-digit part
    // id); CloseOrderPicture frees it.
    void LoadOrderPicture(int32_t partId);
    void CloseOrderPicture() { OrderPictureKey.clear(); }
    ByteString OrderPictureKey;
    bool IsCaptain() const;

    // ---- records (1-based through the accessors) ----
    ShipSlot& Builder(int32_t slot) { return builders_[size_t(slot - 1)]; }
    ShipSlot& Place(int32_t place) { return places_[size_t(place - 1)]; }
    ShipSlot& Stock(int32_t page, int32_t slot) { return stock_[size_t(page - 1)][size_t(slot - 1)]; }
    uint8_t& SelectedSlot(int32_t page) { return selectedSlot_[size_t(page - 1)]; }
    // The selected part of a page (its selected slot), null when that slot is empty.
    ShipSlot* PageSelectedPart(int32_t page);

    int32_t FirstMiddle = 13, FirstLower = 28, FirstPage = 1;
    int32_t SiteNumber = 0, HireByte = 0;
    int32_t CaptainId = -1;
    ByteString ShipName;
    int32_t ShipType = 0;
    bool OrderWindowOpen = false;
    bool ScreenLoaded = false;
    int32_t Selection = 0;  // 0 none, 1..7 a bar slot, 101..121 a place rectangle
    std::array<uint32_t, kBuilders> ProgressTimer{}, AnimationTimer{};
    std::array<uint8_t, kBuilders> ProgressFrame{}, AnimationFrame{};
    std::array<ByteString, kBuilders> BuilderFigure;
    ShipSlot Held;
    bool HeldFlag = false;
    int32_t SelectedBar = 0;
    int32_t OwnBuilderSlot = 0;
    // The builders' 120-second time bars (started for the captain and the builder), the
    // builder ids of the slots and when a builder's client last reported its full bar.
    std::array<std::unique_ptr<TMav_TimeBar>, kBuilders> TimeBars;
    std::array<int32_t, kBuilders> BuilderIds{};
    std::array<uint32_t, kBuilders> StockReportTime{};
    std::array<bool, kBuilders> StockReported{};
    static constexpr uint32_t kStockResendMs = 5000;
    void RunTimeBars(uint32_t now);
    // The captain's end of the construction (not while the order window is open).
    void EndClicked();
    // The building panel's shown part number and whether its up and down arrows show.
    int32_t PanelPartNumber = 0;
    bool PanelArrowsShown = false;

private:
    void EnterBuildingScreen(ClientContext& c, PayloadReader& r);
    void FillBuilder(int32_t slot, int32_t builderId, int32_t partId);
    void BuilderLeft(int32_t builderId, int32_t slot);
    void PartFinished(int32_t builderId, int32_t slot, uint8_t durability);
    void AskHire(ClientContext& c, PayloadReader& r);
    void ResetRecords();
    void FillStock(int32_t page, int32_t slot, int32_t partId, uint8_t durability);
    void FillPart(ShipSlot& slot, int32_t partId, uint8_t durability);
    bool StorePart(int32_t partId, uint8_t durability, bool returned);
    void MarkShipPlaces();
    void RemoveCarriedItems(int32_t count, uint16_t item);
    void SendRequest(int32_t subCode, const ByteString& payload);
    const Tqo_Mem8bit* Picture(const ByteString& key);
    void DrawPart(Tqo_PlainPic& target, const ShipSlot& part, int32_t x, int32_t y);

    std::array<ShipSlot, kBuilders> builders_{};
    std::array<ShipSlot, kPlaces> places_{};
    std::array<std::array<ShipSlot, kPageSlots>, kPages> stock_{};
    std::array<uint8_t, kPages> selectedSlot_{};
    std::unique_ptr<Tqo_MrgFile> archive_;
    std::map<ByteString, std::unique_ptr<Tqo_Mem8bit>> pictures_;
};

// The one building state (null while none).
TMav_BuildShip*& BuildShip();
TMav_BuildShip& EnsureBuildShip();
void FreeBuildShip();
// Leaves the building screen: the panel closes, the scene goes back to the map and the
// control bar shows again; `end` also frees the building state.
void LeaveShipyardScreen(bool end);

}  // namespace qc
