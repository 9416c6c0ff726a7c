// The layout engine of house interiors and organisation headquarters: the piece catalogue
// and the layout file, the layout groups, the piece records of every house or
// headquarters map, the depth-sorted draw entries of the current map and the walk bit
// grid that movement consults on these maps. Two twin instances differ only in their
// constants (LayoutConfig): the house engine TUVO_KDraw and the headquarters engine
// TRud_KDraw.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_Mem8bit;

// The diamond cell grid of the layouts: a cell's screen point is the top corner of its
// 96 x 32 diamond. W and H are the grid extent, (camX, camY) the view's top-left map pixel.
namespace layout_grid {
struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
Point CellToScreenPoint(int32_t W, int32_t H, int32_t camX, int32_t camY, int32_t cellX, int32_t cellY);
// The cell whose diamond holds the screen point (left and top corners inside; the
// point may lie outside 0..299).
Point ScreenPointToCell(int32_t W, int32_t H, int32_t camX, int32_t camY, int32_t screenX, int32_t screenY);
}  // namespace layout_grid

struct CatalogueEntry {
    uint16_t Picture = 0;
    uint8_t AnchorKind = 0;
    uint8_t FrameCount = 0;
    uint8_t BottomBand = 0;
    int32_t Reserved = 0;
};

// The piece catalogue: 9-byte entries, at most 2,001 (a longer file is cut there).
class PieceCatalogue {
public:
    static constexpr size_t kMaxEntries = 2001;
    // Reads the file's bytes; `bandPictures` get 16 more pixels of bottom band (at most 255).
    void Read(std::string_view bytes, const std::vector<uint16_t>& bandPictures);
    // The entry of a picture number (entry 0 for a number no entry has; an empty entry
    // when the catalogue is empty).
    const CatalogueEntry& OfPicture(uint16_t picture) const;
    size_t Count() const { return entries_.size(); }

private:
    std::vector<CatalogueEntry> entries_;
    std::vector<uint16_t> index_ = std::vector<uint16_t>(65536, 0);
};

// The masking constants of the layout file's masked fields (config/keys.ini).
struct LayoutMasks {
    uint8_t Placement = 0;
    uint32_t Value1 = 0, Value2 = 0;
    uint8_t Width = 0, Depth = 0;
    static LayoutMasks FromKeys();
};

struct LayoutPart {
    uint16_t Picture = 0;
    int32_t Dx = 0, Dy = 0;
};

struct LayoutRecord {
    uint8_t Placement = 0;
    uint8_t Width = 0, Depth = 0;
    std::vector<LayoutPart> Parts;  // at most 51
};

// The layout file: count N, N sizes, the records. Kept in memory while the engine lives.
class LayoutFile {
public:
    static constexpr size_t kMaxOffsets = 1001;  // layout numbers 0..1000
    static constexpr size_t kMaxParts = 51;
    // Takes the file's bytes; the offset table holds at most 1,001 entries.
    void Open(std::string bytes);
    bool IsOpen() const { return open_; }
    size_t OffsetCount() const { return offsets_.size(); }
    // Reads layout n into `out`; false (and `out` empty) when n has no offset, the record
    // leaves the file, or it claims more than 51 parts.
    bool ReadLayout(uint32_t n, const LayoutMasks& masks, LayoutRecord& out) const;

private:
    bool open_ = false;
    std::string bytes_;
    std::vector<int64_t> offsets_;
};

struct PieceRecord {
    uint16_t Item = 0;
    int16_t Kind = 0;  // layout number; 0 free
    uint16_t X = 0, Y = 0;
    uint8_t Layer = 0;
    uint8_t State = 0;
    int32_t Width = 0, Depth = 0;
    int32_t Height = 0;
};

struct PieceSet {
    std::vector<PieceRecord> Records;
    int32_t Count = 0;
};

struct LayoutDrawEntry {
    uint16_t Picture = 0;
    int32_t CellX = 0, CellY = 0;
    int32_t XKey = 0, YKey = 0;
    uint16_t Owner = 0;
};

struct LayoutGroup {
    uint16_t First = 0;
    uint16_t Variants = 0;
    uint16_t Stock = 0;
};

struct LayoutConfig {
    bool House = true;
    int32_t Slots = 120;
    int32_t RecordsPerSet = 120;
    int32_t WorkingMax = 120;
    const char* FullText = "";
    const char* CatalogueTestName = "";
    const char* CatalogueName = "";
    const char* LayoutName = "";
    static LayoutConfig ForHouse();
    static LayoutConfig ForHeadquarters();
};

// The widths of a layout's pictures, answered by the painter that draws the layout.
class LayoutPictureWidths {
public:
    virtual ~LayoutPictureWidths() = default;
    virtual int32_t PictureWidth(int32_t picture) = 0;
};

class TLayoutEngine {
public:
    static constexpr int32_t kGrid = 300;
    static constexpr size_t kLayerCapacity = 2500;
    static constexpr size_t kWalkBytes = 38 * 301;

    explicit TLayoutEngine(LayoutConfig config);
    virtual ~TLayoutEngine() = default;

    // Creation: clears everything, blocks every walk cell, draws the phase table, reads
    // the catalogue and the layout file when the catalogue's test name exists under the
    // data root, and sets the house groups.
    void Create();
    // The same from given bytes (tests, tools).
    void LoadFiles(std::string_view catalogue, std::string layouts);

    // ---- layouts ----
    // Makes layout n current; n above 1,000 is refused; false when no record was read.
    bool SelectLayout(uint32_t n);
    uint32_t CurrentLayout() const { return current_; }
    uint16_t CurrentGroupFirst() const { return currentGroupFirst_; }
    const LayoutRecord& Current() const { return layout_; }
    int32_t GroupOfLayout(uint32_t n) const;  // index into Groups, -1 none
    std::vector<LayoutGroup> Groups;

    // ---- placing ----
    bool CanPlace(int32_t x, int32_t y);
    // The next variant of the current layout's group (in turn, after the last the first).
    void NextVariant();
    bool PlacePiece(int32_t x, int32_t y);
    void PlaceHouseFurniture(int16_t kind, int32_t x, int32_t y);
    void StampPiece(int32_t x, int32_t y, uint16_t owner);
    // Headquarters: the fixed structures of the current map (fences and the map's own
    // structures) when the slot does not end with a beast structure already.
    void PlaceFixedStructures();
    // Headquarters: the wall picture (1-6, 0 none) stamped in cell (x, y) of a draw layer.
    uint16_t CellPicture(int32_t x, int32_t y, int layer) const;
    // Headquarters: the piece whose wall stands in that cell (-1 none).
    int32_t CellOwner(int32_t x, int32_t y, int layer) const;
    std::vector<int32_t> CollectPiecesAtCell(int32_t x, int32_t y) const;
    int32_t AddWorkingRecord(int16_t kind, int32_t x, int32_t y, int32_t width, int32_t depth, uint8_t layer);
    void RemoveWorkingRecord(int32_t i);

    // ---- rebuilds ----
    void RebuildFromSlot();
    // The draw layers (and wall cells) of slot s's pieces; counts and the walk grid stay.
    void RebuildLayersFromSlot(int32_t s);
    void RebuildFromWorkingSet();
    void ClearLayout();
    void SaveLayoutForMap();
    void CopySlotToReloadSet();
    void CommitWorkingSet();
    void LoadWorkingSet();
    void SnapshotWorkingSet();
    void SwapWithBackup();
    void EndEditing();

    // ---- walk grid ----
    void RebuildWalkGrid();
    void RebuildEditWalkGrid();
    void SetWalkCell(int32_t x, int32_t y, bool blocked);
    // The interior size class of the current house (its kind's, else the one it has).
    uint8_t InteriorClassOfHouse() const;
    bool IsCellBlocked(int32_t x, int32_t y) const;
    bool IsPointBlocked(int32_t mapX, int32_t mapY) const;
    layout_grid::Point PointToCell(int32_t mapX, int32_t mapY) const;
    layout_grid::Point CellToMapPoint(int32_t x, int32_t y) const;
    layout_grid::Point SnapToCell(int32_t mapX, int32_t mapY) const;
    const std::array<uint8_t, kWalkBytes>& WalkBits() const { return walk_; }

    // ---- state ----
    // The slot of map m (see the config's map rule), 0 for other maps.
    int32_t SlotOfMap(int32_t m) const;
    void SetCurrentMap(int32_t m);
    int32_t CurrentMap() const { return currentMap_; }
    int32_t CurrentSlot() const { return currentSlot_; }
    PieceSet& Slot(int32_t s);
    PieceSet& Working() { return working_; }
    PieceSet& Backup() { return backup_; }
    PieceSet& Reload() { return reload_; }
    const std::vector<LayoutDrawEntry>& Layer(int i) const { return layers_.at(size_t(i)); }
    const PieceCatalogue& Catalogue() const { return catalogue_; }
    LayoutFile& Layouts() { return layouts_; }

    int32_t GridW = 0, GridH = 0;     // the layout's grid extent
    int32_t CameraX = 0, CameraY = 0; // the view's top-left map pixel
    // Floor rectangle (inclusive cells) where pieces stand and characters walk.
    int32_t FloorLeft = 0, FloorTop = 0, FloorRight = kGrid - 1, FloorBottom = kGrid - 1;
    // The cells characters walk on where they differ from the floor rectangle (the
    // headquarters' defence grounds and inner halls reach further); unset: the floor.
    struct CellRect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    std::optional<CellRect> WalkRect;
    int32_t BuyStalls = 0, SellStalls = 0;
    bool WalkGridShown = false;
    // Headquarters: a siege is being fought (no fences) and the server runs an event (the
    // extra walk cells of the war zones are left out). The client keeps no server-event
    // state yet, so nothing sets them: both stay false.
    bool Siege = false;
    bool ServerEvent = false;
    // Headquarters: the slot of the map a battle fights over, named by the battle when it
    // loads its buildings (-1 none; entering a map ends it).
    int32_t FoughtSlot = -1;
    std::array<uint8_t, 1024> Phase{};
    // The painter's picture widths while it exists; without one a width is 0.
    LayoutPictureWidths* PictureWidths = nullptr;

    const LayoutConfig& Config() const { return config_; }

private:
    void ClearLayers();
    // Blocks every walk cell, then frees the walk rectangle (the floor unless set).
    void ResetWalkToFloor();
    void StampSet(PieceSet& set, bool countInto);
    void ApplyFootprints(const PieceSet& set);
    bool Overlaps(int32_t x, int32_t y, int32_t w, int32_t d, uint8_t layer) const;
    bool TakeStock();
    bool CanPlaceHeadquarters(int32_t x, int32_t y);
    void ApplyHeadquartersWalk(const PieceSet& set, bool editing);
    // Where a beast structure's single picture goes: by who stamps it.
    enum class BeastStamp { Editing, Server, Slot, Loading };
    BeastStamp beastStamp_ = BeastStamp::Editing;
    void ReturnStock(int16_t kind);
    static void ClearSet(PieceSet& set);

    LayoutConfig config_;
    PieceCatalogue catalogue_;
    LayoutFile layouts_;
    LayoutMasks masks_;
    uint32_t current_ = 0;
    uint16_t currentGroupFirst_ = 0;
    uint8_t variant_ = 0;
    LayoutRecord layout_;
    int32_t currentMap_ = 0;
    int32_t currentSlot_ = 0;
    std::vector<PieceSet> slots_;
    PieceSet working_, backup_, reload_;
    std::array<std::vector<LayoutDrawEntry>, 3> layers_;
    std::array<uint8_t, kWalkBytes> walk_{};
    std::vector<uint16_t> cellPictures_;  // headquarters: kGrid x kGrid x 3
    std::vector<uint16_t> cellOwners_;    // the pieces of those walls
};

// A hover and click target standing for one entry of the current map's layout (module i
// for entry i): the mouse rests on it over the piece's drawn pixels while it is shown.
class TLayoutModule final : public Tqo_Element {
public:
    int16_t Index = 0;
    bool Shown = false;
};

class TUVO_KDraw final : public TLayoutEngine {
public:
    TUVO_KDraw();
    ~TUVO_KDraw() override;
    // Module i is shown when entry i of the current map's slot holds a piece other than a
    // carpet (kinds 69-74 are neither hovered nor clicked).
    void RefreshModuleFlags();
    // The shown module of entry `owner`, else null.
    TLayoutModule* ShownModule(int32_t owner);
    // The module when `element` is one of this engine's, else null.
    TLayoutModule* ModuleOf(const Tqo_Element* element);
    std::array<TLayoutModule, 120> Modules;
    // The closed-door pictures "210902", "210903", "210906" and "210904" (null when missing).
    std::array<std::unique_ptr<Tqo_Mem8bit>, 4> DoorPictures;
    // The door of the upper floor of the house the own avatar is in (1 open, 2 closed), as
    // the plot messages report it.
    uint8_t UpperDoor = 0;
    // The house kind x 256 + its size class, given by the house layout of the interior.
    int32_t HouseValue = 0;
};

class TRud_KDraw final : public TLayoutEngine {
public:
    TRud_KDraw();
    ~TRud_KDraw() override;
    // The module of entry `owner` of the current map's slot when that entry is a guardian
    // beast structure, else null: only beasts have a hover label here, and no rule shows the
    // other headquarters pieces, so they stay plain pieces that a press walks past.
    TLayoutModule* ShownModule(int32_t owner);
    TLayoutModule* ModuleOf(const Tqo_Element* element);
    std::vector<TLayoutModule> Modules = std::vector<TLayoutModule>(1500);
    // The battle's building list: slot n's records become set 0's, and slot n is the
    // fought map's (its pieces are drawn).
    void LoadBuildingSet(int32_t slot);
    // A building's state (0 intact, 1 and 2 destroyed, 3 and 4 damaged), in set 0 and in
    // the fought map's slot during a battle, else the current map's.
    void SetBuildingState(int32_t index, uint8_t state);
    // Cleared by the battle when a trap acts.
    uint8_t TrapShown = 0;
};

// The two engines, made with the world (null otherwise).
TUVO_KDraw*& UvoKDraw();
TRud_KDraw*& RudKDraw();

// The names of the 22 house groups (also the hover labels of the furniture).
const char* HouseGroupName(int32_t group);
// The house group (0..21) whose first layout number is `first`; -1 for none.
int32_t HouseGroupOfFirst(int32_t first);

}  // namespace qc
