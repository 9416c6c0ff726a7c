/*
 * Keeps furniture layouts on an isometric grid for two engines that share one base class, houses
 * and headquarters. Create reads the piece catalogue and the layout records; SelectLayout then
 * makes one record current, and placing, checking and stamping all work on that current layout, so
 * it has to be chosen first. Piece records sit in one set per map slot, with slot 0 as a running
 * copy, and in a working set while editing. The sorted draw layers and the bit grid of blocked
 * cells are derived from those records and are rebuilt when a set changes wholesale.
 */
#include "features/housing/uvo_kdraw.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/random.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "features/housing/house_interior.h"
#include "features/housing/rud_layout_rules.h"
#include "features/housing/zil_homehandle.h"
#include "engine/util/data_fault.h"
#include "engine/util/keys.h"
#include "engine/picture/mem8bit.h"
#include "platform/files.h"
#include "ui/menu_handler.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesHousingUvoKdrawInstances {
    TUVO_KDraw* UvoKDraw = nullptr;
    TRud_KDraw* RudKDraw = nullptr;
};

// The accessor returns the pointer itself by reference, so the same call serves to read, set and
// clear it. It is null until it is assigned.
TUVO_KDraw*& UvoKDraw() { return Instance<FeaturesHousingUvoKdrawInstances>().UvoKDraw; }
TRud_KDraw*& RudKDraw() { return Instance<FeaturesHousingUvoKdrawInstances>().RudKDraw; }

namespace layout_grid {

// One step in y moves 48 right and 16 down, one step in x 48 left and 16 down. With an 800 by 600
// grid and the camera at 0, cell (10, 12) gives x = 400 + 96 - 48 = 448 and y = 352 + 16 - 300 =
// 68.
Point CellToScreenPoint(int32_t W, int32_t H, int32_t camX, int32_t camY, int32_t cellX, int32_t cellY) {
    // C++ division truncates toward zero, as the grid's halves do.
    return {W / 2 + 48 * (cellY - cellX) - 48 - camX, 16 * (cellX + cellY) + 16 - H / 2 - camY};
}

// The inverse of CellToScreenPoint, and both must keep the same offsets. For the point (448, 68)
// on an 800 by 600 grid, a = 96 and b = 352, so x = (1056 - 96) / 96 = 10 and y = (1056 + 96) / 96
// = 12.
Point ScreenPointToCell(int32_t W, int32_t H, int32_t camX, int32_t camY, int32_t screenX, int32_t screenY) {
    // Relative to the grid origin a cell's top corner is (48 (y - x), 16 (x + y)); the
    // diamond of (x, y) holds the points whose grid coordinates floor to it.
    const int64_t a = int64_t{screenX} + camX - W / 2 + 48;
    const int64_t b = int64_t{screenY} + camY + H / 2 - 16;
    // Rounds toward minus infinity. Plain division would turn -1 / 96 into 0 and so count points
    // just outside the grid as cell 0; here it gives -1.
    auto floorDiv = [](int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); };
    return {static_cast<int32_t>(floorDiv(3 * b - a, 96)), static_cast<int32_t>(floorDiv(3 * b + a, 96))};
}

}  // namespace layout_grid

// ---- catalogue ----------------------------------------------------------------------

void PieceCatalogue::Read(std::string_view bytes, const std::vector<uint16_t>& bandPictures) {
    // Both the entries and the picture index are emptied, so a second read leaves nothing of the
    // first.
    entries_.clear();
    std::fill(index_.begin(), index_.end(), uint16_t{0});
    // The catalogue holds at most 2,001 entries; a longer file is cut there.
    const size_t count = std::min(bytes.size() / 9, kMaxEntries);
    ByteReader r(bytes);
    // An entry takes nine bytes (2 + 1 + 1 + 1 + 4); the division above drops an incomplete one at
    // the end.
    for (size_t i = 0; i < count; ++i) {
        CatalogueEntry e;
        e.Picture = r.UInt16();
        e.AnchorKind = r.Byte();
        e.FrameCount = r.Byte();
        e.BottomBand = r.Byte();
        e.Reserved = r.Int32();
        // These pictures get 16 more band, which StampPiece subtracts from the sort key, so they
        // are sorted further back. The sum is held at 255 because the field is one byte: 250
        // becomes 255, not 10.
        if (std::find(bandPictures.begin(), bandPictures.end(), e.Picture) != bandPictures.end())
            e.BottomBand = static_cast<uint8_t>(std::min(255, e.BottomBand + 16));
        // When a picture occurs twice, the later entry wins.
        index_[e.Picture] = static_cast<uint16_t>(i);
        entries_.push_back(e);
    }
}

// A picture that is not in the catalogue has index 0 and therefore gets the first entry, not an
// empty one. The empty entry is returned just when nothing was read. The reference is good until
// the next Read.
const CatalogueEntry& PieceCatalogue::OfPicture(uint16_t picture) const {
    static const CatalogueEntry kEmpty{};
    if (entries_.empty()) return kEmpty;
    return entries_[index_[picture] < entries_.size() ? index_[picture] : 0];
}

// ---- layout file --------------------------------------------------------------------

LayoutMasks LayoutMasks::FromKeys() {
    LayoutMasks m;
    const KeySettings& k = Keys();
    // One key stands for the whole group: without it the masks stay as LayoutMasks initialises
    // them, and the layouts are still read with those.
    if (!k.Has("layout_mask_placement")) {
        LogError("layout masks missing from the settings");
        return m;
    }
    m.Placement = static_cast<uint8_t>(k.Constant("layout_mask_placement", 1));
    m.Value1 = k.Constant("layout_mask_value1", 4);
    m.Value2 = k.Constant("layout_mask_value2", 4);
    m.Width = static_cast<uint8_t>(k.Constant("layout_mask_width", 1));
    m.Depth = static_cast<uint8_t>(k.Constant("layout_mask_depth", 1));
    return m;
}

// The file starts with a 16-bit count and that many 32-bit sizes, and the records follow. The
// sizes are summed into start offsets: three sizes 40, 50 and 60 give 14, 54, 104 and 164, so
// layout 1 starts at 54 and the last offset is the end of the data.
void LayoutFile::Open(std::string bytes) {
    bytes_ = std::move(bytes);
    offsets_.clear();
    // Set before the length check: a file too short for its count is open but has no offsets, so
    // ReadLayout refuses each number.
    open_ = true;
    ByteReader r(bytes_, ByteReader::Mode::Lenient);
    if (bytes_.size() < 2) return;
    const uint16_t n = r.UInt16();
    // The offset table holds layout numbers 0..1000: more layouts than that are not
    // reachable, and sizes the file does not hold are not read.
    const size_t kept = std::min<size_t>(n, kMaxOffsets - 1);
    int64_t offset = 2 + 4 * int64_t{n};
    offsets_.push_back(offset);
    for (size_t i = 0; i < kept && r.Remaining() >= 4; ++i) {
        // A size is signed and may lead to a negative or far offset. The sum is kept in 64 bits
        // and checked in ReadLayout, not here.
        offset += r.Int32();
        offsets_.push_back(offset);
    }
}

// Unmasks one record into `out`. On failure `out` is an empty record, because it is reset first
// and filled from a local one after the last check.
bool LayoutFile::ReadLayout(uint32_t n, const LayoutMasks& masks, LayoutRecord& out) const {
    out = LayoutRecord{};
    if (!open_ || n >= offsets_.size()) return false;
    const int64_t at = offsets_[n];
    // 33 bytes is the fixed head: placement 1, skipped 20, two values of 4, width, depth, one
    // unused byte and the part count.
    if (at < 0 || at + 33 > static_cast<int64_t>(bytes_.size())) return false;
    ByteReader r(bytes_, ByteReader::Mode::Strict, static_cast<size_t>(at));
    LayoutRecord rec;
    rec.Placement = r.Byte() ^ masks.Placement;
    r.Skip(20);
    r.UInt32();  // the two masked values are not used
    r.UInt32();
    rec.Width = r.Byte() ^ masks.Width;
    rec.Depth = r.Byte() ^ masks.Depth;
    r.Byte();
    const uint8_t parts = r.Byte();
    if (parts > kMaxParts) return false;  // a record of more than 51 parts is refused
    // A part is 11 bytes (2 + 4 + 4 + 1), so three parts need 33 more bytes. Checking them
    // together keeps a cut record from being taken in half.
    if (r.Remaining() < size_t{parts} * 11) return false;
    for (uint8_t i = 0; i < parts; ++i) {
        LayoutPart p;
        p.Picture = r.UInt16();
        p.Dx = r.Int32();
        p.Dy = r.Int32();
        r.Byte();
        rec.Parts.push_back(p);
    }
    out = std::move(rec);
    return true;
}

// ---- config -------------------------------------------------------------------------

LayoutConfig LayoutConfig::ForHouse() {
    LayoutConfig c;
    c.House = true;
    // SlotOfMap gives each map number two slots, so 120 slots cover numbers whose last two digits
    // are 0 to 59.
    c.Slots = 120;
    c.RecordsPerSet = 120;
    c.WorkingMax = 120;
    c.FullText = "布置物不能超过120件物品";
    c.CatalogueTestName = "Pic\\Uvo_Kbjs.pkb";
    c.CatalogueName = "pic\\Uvo_Kbjs.pkb";
    c.LayoutName = "pic\\Uvo_Kcbs.pkb";
    return c;
}

LayoutConfig LayoutConfig::ForHeadquarters() {
    LayoutConfig c;
    c.House = false;
    c.Slots = 28;
    // More records than the editing limit below: a slot can hold 1500 pieces from
    // PlaceHouseFurniture, while the working set stops at 1400.
    c.RecordsPerSet = 1500;
    c.WorkingMax = 1400;
    c.FullText = "布置物不能超过1400个物品";
    c.CatalogueTestName = "Pic\\Rud_Kbjs.pkb";
    c.CatalogueName = "pic\\rud_Kbjs.pkb";
    c.LayoutName = "pic\\rud_Kcbs.pkb";
    return c;
}

namespace {

const auto kHouseGroupNames = TextPointers(FurnitureNames);

// Layouts 1 to 72 form 18 groups of four, then come 73 and 74 as a pair and 75, 76 and 77 alone,
// 22 groups together. The order must match the group names, which use the same index. Stock starts
// at 0.
std::vector<LayoutGroup> HouseGroups() {
    std::vector<LayoutGroup> g;
    for (uint16_t i = 0; i < 18; ++i) g.push_back({static_cast<uint16_t>(1 + 4 * i), 4, 0});
    g.push_back({73, 2, 0});
    g.push_back({75, 1, 0});
    g.push_back({76, 1, 0});
    g.push_back({77, 1, 0});
    return g;
}

bool InGrid(int32_t x, int32_t y) { return x >= 0 && x < TLayoutEngine::kGrid && y >= 0 && y < TLayoutEngine::kGrid; }

void NoteLayout(const char* text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

// A group outside 0 to 21 gives an empty text, so the result can be used without a null check.
const char* HouseGroupName(int32_t group) { return group >= 0 && group < 22 ? kHouseGroupNames[group] : ""; }

// Matches just the first layout of a group: 5 gives group 1, while 6, a variant of the same group,
// gives -1. GroupOfLayout is the one that accepts variants.
int32_t HouseGroupOfFirst(int32_t first) {
    const std::vector<LayoutGroup> groups = HouseGroups();
    for (size_t g = 0; g < groups.size(); ++g)
        if (groups[g].First == first) return static_cast<int32_t>(g);
    return -1;
}

// ---- engine -------------------------------------------------------------------------

TLayoutEngine::TLayoutEngine(LayoutConfig config) : config_(config) {
    // The sets all get the same length here and keep it. Code that copies between sets uses one
    // index for both, so they must not be resized separately.
    slots_.resize(size_t(config_.Slots));
    for (auto& s : slots_) s.Records.resize(size_t(config_.RecordsPerSet));
    working_.Records.resize(size_t(config_.RecordsPerSet));
    backup_.Records.resize(size_t(config_.RecordsPerSet));
    reload_.Records.resize(size_t(config_.RecordsPerSet));
    for (auto& l : layers_) l.reserve(kLayerCapacity);
    // A set bit means blocked, so no cell can be walked on until a rebuild opens the floor.
    walk_.fill(0xFF);
    // Three entries per cell, one for each layer. A house leaves these vectors empty, which is how
    // CellPicture knows to answer 0.
    if (!config_.House) {
        cellPictures_.assign(size_t(kGrid) * kGrid * 3, 0);
        cellOwners_.assign(size_t(kGrid) * kGrid * 3, 0);
    }
}

// Resets the choice and the derived data, then loads files and groups. The groups are assigned
// anew, so a house's stock starts again at 0; the piece sets are not touched.
void TLayoutEngine::Create() {
    current_ = 0;
    currentGroupFirst_ = 0;
    layout_ = LayoutRecord{};
    ClearLayers();
    walk_.fill(0xFF);
    // The phase table only staggers animations: it draws from a source of its own, so that
    // making the world leaves the ordinary draws (which tests seed) as they were.
    RandomSource phases(TickNow() ^ 0x9E3779B9u);
    for (auto& p : Phase) p = static_cast<uint8_t>(phases.Next(100));
    // This one name decides whether either file is read. If it is missing the layout file stays
    // unopened, and SelectLayout then returns false without logging an error.
    if (const auto test = DataPath(config_.CatalogueTestName); test && platform::FileExists(*test)) {
        const auto cat = DataPath(config_.CatalogueName);
        const auto lay = DataPath(config_.LayoutName);
        // A file that is there but empty gives what a missing one gives, and is named.
        const auto read = [](const std::optional<std::filesystem::path>& p, std::string_view name) {
            std::optional<std::string> bytes = p ? platform::ReadWholeFile(*p) : std::nullopt;
            if (bytes && bytes->empty()) WarnDataFault(name, "empty");
            return bytes.value_or("");
        };
        const std::string catalogue = read(cat, config_.CatalogueName);
        std::string layouts = read(lay, config_.LayoutName);
        LoadFiles(catalogue, std::move(layouts));
    }
    if (config_.House) Groups = HouseGroups();
    else Groups = HeadquartersGroups(HeadquartersTableOfMap(currentMap_, false));
}

void TLayoutEngine::LoadFiles(std::string_view catalogue, std::string layouts) {
    static const std::vector<uint16_t> kHouseBand{113, 114, 201, 207, 212, 213, 219};
    catalogue_.Read(catalogue, config_.House ? kHouseBand : std::vector<uint16_t>{});
    layouts_.Open(std::move(layouts));
    // The masks are applied when a record is read, so they have to be in place before the first
    // SelectLayout.
    masks_ = LayoutMasks::FromKeys();
}

// Gives the index in Groups, or -1. In a house 18 lies in 17 to 20 and gives group 4, while 78
// belongs to no group.
int32_t TLayoutEngine::GroupOfLayout(uint32_t n) const {
    // Headquarters groups follow their table's order and aliases; a siege's table is the
    // defence grounds' (the siege state is the events subsystem's).
    if (!config_.House) {
        const int32_t g = HeadquartersGroupOfLayout(n, HeadquartersTableOfMap(currentMap_, false));
        // The index comes from the map's table and is checked against Groups, since the two need
        // not be of equal length.
        return g >= 0 && size_t(g) < Groups.size() ? g : -1;
    }
    for (size_t i = 0; i < Groups.size(); ++i)
        if (n >= Groups[i].First && n < uint32_t{Groups[i].First} + Groups[i].Variants) return static_cast<int32_t>(i);
    return -1;
}

// Makes layout n current, with its group and variant: in a house 18 gives first 17 and variant 1.
// The choice changes even when false is returned because the record cannot be read; above 1000 the
// former choice stays. SelectLayout(0) is the way to choose nothing.
bool TLayoutEngine::SelectLayout(uint32_t n) {
    if (n > 1000) return false;
    current_ = n;
    const int32_t g = GroupOfLayout(n);
    currentGroupFirst_ = g >= 0 ? Groups[size_t(g)].First : 0;
    variant_ = g >= 0 ? static_cast<uint8_t>(n - Groups[size_t(g)].First) : 0;
    layout_ = LayoutRecord{};
    // Without a layout file (no catalogue) nothing is read: the layout has no parts.
    if (n == 0 || !layouts_.IsOpen()) return false;
    if (!layouts_.ReadLayout(n, masks_, layout_)) {
        LogError("layout " + std::to_string(n) + " cannot be read");
        return false;
    }
    if (config_.House) {
        for (auto& p : layout_.Parts) {
            // The two pictures change places in a house. The else matters: without it a 443 turned
            // into 444 would be turned back at once.
            if (p.Picture == 443) p.Picture = 444;
            else if (p.Picture == 444) p.Picture = 443;
        }
    } else {
        layout_.Placement = HeadquartersPlacementKind(n, layout_.Placement);
    }
    return true;
}

// A piece is anchored at its largest x and y and extends toward smaller ones: anchor 10 with width
// 3 covers 8 to 10. A piece at 12 with width 2 covers 11 and 12, so the two touch without
// overlapping. Pieces on another layer are ignored.
bool TLayoutEngine::Overlaps(int32_t x, int32_t y, int32_t w, int32_t d, uint8_t layer) const {
    for (const PieceRecord& p : working_.Records) {
        if (p.Kind == 0 || p.Layer != layer) continue;
        const int32_t l1 = x - w + 1, t1 = y - d + 1, l2 = p.X - p.Width + 1, t2 = p.Y - p.Depth + 1;
        if (l1 <= p.X && l2 <= x && t1 <= p.Y && t2 <= y) return true;
    }
    return false;
}

bool TLayoutEngine::CanPlaceHeadquarters(int32_t x, int32_t y) {
    const int32_t w = layout_.Width, d = layout_.Depth;
    const uint8_t placement = layout_.Placement;
    // Maps below 9606 have a floor rectangle. From 9606 on, the blocked cells decide instead, so
    // there the answer depends on the last rebuild of the walk grid.
    if (currentMap_ < 9606) {
        if (placement == 2 || placement == 3) return false;
        if (x - w + 1 < FloorLeft || x > FloorRight || y - d + 1 < FloorTop || y > FloorBottom) return false;
    } else {
        if (x > HeadquartersColumnLimit(currentMap_)) return false;
        for (int32_t cx = x - w + 1; cx <= x; ++cx)
            for (int32_t cy = y - d + 1; cy <= y; ++cy)
                if (IsCellBlocked(cx, cy)) return false;
    }
    // Ground pieces compete just with layer 0. The others must be clear of both layers above it.
    if (placement == 7) return !Overlaps(x, y, w, d, 0);
    if (Overlaps(x, y, w, d, 1) || Overlaps(x, y, w, d, 2)) return false;
    // The ground of a standing beast structure stays free.
    const bool beast = std::any_of(working_.Records.begin(), working_.Records.end(), [](const PieceRecord& r) {
        return r.Kind == 95 || r.Kind == 97 || r.Kind == 161 || r.Kind == 162;
    });
    // Refuses a footprint that meets x 30 to 33 and y 62 to 65. A 2 by 2 piece at (34, 66) reaches
    // cell (33, 65) and is refused; a 1 by 1 piece there is not. Ground pieces have returned
    // before this test.
    return !(beast && x - w + 1 <= 33 && x >= 30 && y - d + 1 <= 65 && y >= 62);
}

// Not a pure question: for a house layout with placement 2 or 3 it also moves on to the next
// variant, so the caller's current layout may have changed when it returns false.
bool TLayoutEngine::CanPlace(int32_t x, int32_t y) {
    if (!config_.House) return CanPlaceHeadquarters(x, y);
    if (layout_.Placement == 2 || layout_.Placement == 3) {
        NextVariant();
        return false;
    }
    const int32_t w = layout_.Width, d = layout_.Depth;
    if (x - w + 1 < FloorLeft || x > FloorRight || y - d + 1 < FloorTop || y > FloorBottom) return false;
    // The layer is taken from the placement here, while PlacePiece stores it by layout number (69
    // to 74 on layer 0). The two must agree for an overlap to be found.
    if (Overlaps(x, y, w, d, layout_.Placement == 7 ? 0 : 1)) return false;
    // No furniture stands on a first floor's stairwell.
    if (currentMap_ % 2 != 0 && HomeHandle() != nullptr) {
        // Odd map numbers are first floors. Without a house handler the kind is unknown and the
        // stairwell is not tested.
        const int32_t kind = HomeHandle()->HouseKind;
        for (int32_t cx = x - w + 1; cx <= x; ++cx)
            for (int32_t cy = y - d + 1; cy <= y; ++cy)
                if (InStairwell(kind, cx, cy)) return false;
    }
    return true;
}

// Goes round within the group: from 20 in the group 17 to 20, (20 - 17 + 1) % 4 is 0 and gives 17
// again. A group without variants returns early, as the remainder would divide by zero.
void TLayoutEngine::NextVariant() {
    const int32_t g = GroupOfLayout(current_);
    if (g < 0 || Groups[size_t(g)].Variants == 0) return;
    const LayoutGroup& group = Groups[size_t(g)];
    const uint32_t index = (current_ - group.First + 1) % group.Variants;
    SelectLayout(group.First + index);
}

bool TLayoutEngine::TakeStock() {
    const int32_t g = GroupOfLayout(current_);
    // A house layout of no group has no stock: it is not placed. Headquarters structures
    // of no group (the fixed ones, moved while editing) have none to count.
    if (g < 0) return !config_.House;
    if (Groups[size_t(g)].Stock == 0) return false;
    --Groups[size_t(g)].Stock;
    return true;
}

// The stock belongs to the group, so any variant gives back to the same count. It stops at 65535,
// and a kind of 0 or below is dropped before the conversion to unsigned.
void TLayoutEngine::ReturnStock(int16_t kind) {
    const int32_t g = kind > 0 ? GroupOfLayout(uint32_t(kind)) : -1;
    if (g >= 0 && Groups[size_t(g)].Stock < 0xFFFF) ++Groups[size_t(g)].Stock;
}

// The tests run from the cheapest to the one with a lasting effect: stock is taken last, so a
// refusal by place, floor, stall or limit costs nothing. After that the record is added, and its
// index becomes the owner of the drawn parts.
bool TLayoutEngine::PlacePiece(int32_t x, int32_t y) {
    // With no layout chosen there is nothing to place (no empty record is counted in).
    if (current_ == 0) return false;
    if (!InGrid(x, y) || !CanPlace(x, y)) return false;
    // Layouts 17 to 20 and 21 to 24 are the variants of the two stall groups. A house takes one of
    // each, counted in BuyStalls and SellStalls, and none on even map numbers.
    const bool buy = current_ >= 17 && current_ <= 20, sell = current_ >= 21 && current_ <= 24;
    if (config_.House && (buy || sell)) {
        if (currentMap_ % 2 == 0) {
            NoteLayout(buy ? "二楼不能布置收购摊" : "二楼不能布置贩卖摊");
            return false;
        }
        if ((buy && BuyStalls > 0) || (sell && SellStalls > 0)) {
            NoteLayout(buy ? "一楼收购摊只能布置一个" : "一楼贩卖摊只能布置一个");
            return false;
        }
    }
    if (!config_.House) {
        if (const ByteString note = HeadquartersLimitNote(working_, current_); !note.empty()) {
            Context().MessageLog().AddNote(note, 0);
            return false;
        }
    }
    if (working_.Count >= config_.WorkingMax) {
        NoteLayout(config_.FullText);
        return false;
    }
    if (!TakeStock()) {
        // With the stock used up the choice is dropped, so further presses end at the first test
        // above.
        SelectLayout(0);
        return false;
    }
    const uint8_t layer = config_.House ? (current_ >= 69 && current_ <= 74 ? 0 : 1)
                                        : HeadquartersLayerOfPlacement(layout_.Placement);
    const int32_t i = AddWorkingRecord(static_cast<int16_t>(current_), x, y, layout_.Width, layout_.Depth, layer);
    if (i < 0) return false;
    if (buy) ++BuyStalls;
    if (sell) ++SellStalls;
    // Must follow the choice of layout directly, since the parts drawn are those of the current
    // one.
    StampPiece(x, y, static_cast<uint16_t>(i));
    if (WalkGridShown) RebuildEditWalkGrid();
    return true;
}

// Uses the first free record: if 0 to 4 were taken and 2 was removed, the next piece gets 2. The
// index identifies the piece in the draw layers. Returns -1 for a kind of 0 or below or a full
// set; place and stock are the caller's concern.
int32_t TLayoutEngine::AddWorkingRecord(int16_t kind, int32_t x, int32_t y, int32_t width, int32_t depth,
                                        uint8_t layer) {
    if (kind <= 0 || working_.Count >= config_.WorkingMax) return -1;
    for (size_t i = 0; i < working_.Records.size() && i < size_t(config_.WorkingMax); ++i) {
        PieceRecord& r = working_.Records[i];
        if (r.Kind != 0) continue;
        r = PieceRecord{};
        r.Kind = kind;
        r.X = static_cast<uint16_t>(x);
        r.Y = static_cast<uint16_t>(y);
        r.Layer = layer;
        r.Width = width;
        r.Depth = depth;
        if (!config_.House) {
            r.Item = HeadquartersItemOfKind(kind);
            r.Height = HeadquartersHeightOfKind(kind);
        }
        ++working_.Count;
        return static_cast<int32_t>(i);
    }
    return -1;
}

// Leaves a hole, so the other pieces keep their indices. The draw layers and the walk grid still
// show the piece until they are rebuilt.
void TLayoutEngine::RemoveWorkingRecord(int32_t i) {
    if (i < 0 || size_t(i) >= working_.Records.size()) return;
    PieceRecord& r = working_.Records[size_t(i)];
    if (r.Kind == 0) return;
    if (r.Kind >= 17 && r.Kind <= 20 && BuyStalls > 0) --BuyStalls;
    if (r.Kind >= 21 && r.Kind <= 24 && SellStalls > 0) --SellStalls;
    // Must come before the record is cleared, as the kind says which group gets the piece back.
    ReturnStock(r.Kind);
    r = PieceRecord{};
    --working_.Count;
}

// Row by row, three layers to a cell. 0 means no picture, and it is also the answer outside the
// grid and for a house.
uint16_t TLayoutEngine::CellPicture(int32_t x, int32_t y, int layer) const {
    if (cellPictures_.empty() || !InGrid(x, y) || layer < 0 || layer > 2) return 0;
    return cellPictures_[(size_t(y) * kGrid + size_t(x)) * 3 + size_t(layer)];
}

// The owner counts just where there is a picture. ClearLayers resets the pictures and leaves old
// owners behind, so this test must not be dropped.
int32_t TLayoutEngine::CellOwner(int32_t x, int32_t y, int layer) const {
    if (CellPicture(x, y, layer) == 0) return -1;
    return cellOwners_[(size_t(y) * kGrid + size_t(x)) * 3 + size_t(layer)];
}

// Adds the current layout's parts to a draw layer with the cell as anchor. It reads current_ and
// layout_ and not the record of `owner`, so SelectLayout must have been called for that piece.
void TLayoutEngine::StampPiece(int32_t x, int32_t y, uint16_t owner) {
    const size_t layerIndex = config_.House ? (current_ >= 69 && current_ <= 74 ? 0 : 1)
                                            : HeadquartersLayerOfPlacement(layout_.Placement);
    auto& layer = layers_[layerIndex];
    // A position and not an iterator, because adding entries may move the vector's storage.
    const size_t before = layer.size();
    std::vector<LayoutPart> parts = layout_.Parts;
    if (!config_.House && (current_ == 1 || current_ == 2)) {
        // A wall is one picture of three, kept in the cell grid for its neighbours.
        const uint16_t picture = static_cast<uint16_t>((current_ == 1 ? 1 : 4) + Random().Next(3));
        if (InGrid(x, y)) {
            cellPictures_[(size_t(y) * kGrid + size_t(x)) * 3 + layerIndex] = picture;
            cellOwners_[(size_t(y) * kGrid + size_t(x)) * 3 + layerIndex] = owner;
        }
        parts = {LayoutPart{picture, 0, 0}};
    } else if (!config_.House && current_ >= 160 && current_ <= 162) {
        // A beast structure of these three is its one sprite picture near the anchor.
        int32_t dx = 0, dy = 1;
        // The offset depends on who stamps. For layout 162 it is (1, 2) from the server, (0, 2)
        // from a slot, (0, 0) when loading and (0, 1) while editing, so callers must set
        // beastStamp_ first and put it back afterwards.
        if (beastStamp_ == BeastStamp::Server) dx = current_ == 160 ? 0 : 1, dy = current_ == 162 ? 2 : 1;
        else if (beastStamp_ == BeastStamp::Slot) dy = current_ == 162 ? 2 : 1;
        else if (beastStamp_ == BeastStamp::Loading) dy = current_ == 162 ? 0 : 1;
        parts = {LayoutPart{static_cast<uint16_t>(1006 + (current_ - 160)), dx, dy}};
    }
    for (const LayoutPart& part : parts) {
        // Offsets come from the file and may be of any size, so the sum is made in 64 bits.
        // Clamping to one cell outside the grid keeps a far value outside when it is narrowed.
        const int64_t cx = int64_t{x} + part.Dx, cy = int64_t{y} + part.Dy;
        if (!InGrid(static_cast<int32_t>(std::clamp<int64_t>(cx, -1, kGrid)),
                    static_cast<int32_t>(std::clamp<int64_t>(cy, -1, kGrid))))
            continue;
        if (layer.size() >= kLayerCapacity) break;  // a full layer drops further entries
        const auto& cat = catalogue_.OfPicture(part.Picture);
        const layout_grid::Point p =
            layout_grid::CellToScreenPoint(GridW, GridH, CameraX, CameraY, int32_t(cx), int32_t(cy));
        LayoutDrawEntry e;
        e.Picture = part.Picture;
        e.CellX = int32_t(cx);
        e.CellY = int32_t(cy);
        e.Owner = owner;
        // Other anchor kinds keep the default x key. A picture at least 97 wide is shifted by half
        // its width: 200 wide gives p.x + CameraX - 52. If the widths are not available yet, it
        // counts as narrow.
        if (cat.AnchorKind == 1) {
            int32_t w = 0;
            // The painters are made with the layouts (with the world objects).
            if (PictureWidths != nullptr) w = PictureWidths->PictureWidth(part.Picture);
            e.XKey = p.x + CameraX - (w >= 97 ? w / 2 : 0) + 48;
        }
        // Adding the camera undoes the subtraction in CellToScreenPoint, so the keys are map
        // coordinates and the order stays right when the view scrolls.
        e.YKey = p.y + CameraY - cat.BottomBand;
        layer.push_back(e);
    }
    // The layer stays sorted by (y key, x key); a new entry goes after the equal ones.
    auto less = [](const LayoutDrawEntry& a, const LayoutDrawEntry& b) {
        return a.YKey != b.YKey ? a.YKey < b.YKey : a.XKey < b.XKey;
    };
    const auto mid = layer.begin() + static_cast<std::ptrdiff_t>(before);
    // The old part is already in order, so just the new tail is sorted and then merged in. Both
    // steps are stable, which keeps equal entries in the order they were added.
    std::stable_sort(mid, layer.end(), less);
    std::inplace_merge(layer.begin(), mid, layer.end(), less);
}

// Adds a piece straight to the current slot, with no test of overlap, limits or stock. The first
// free record takes it, and slot 0 gets the same record at the same index.
void TLayoutEngine::PlaceHouseFurniture(int16_t kind, int32_t x, int32_t y) {
    if (kind <= 0) return;
    if (uint32_t(kind) != current_) SelectLayout(uint32_t(kind));
    if (!InGrid(x, y)) return;
    PieceSet& slot = Slot(currentSlot_);
    PieceSet& mirror = Slot(0);
    for (size_t i = 0; i < slot.Records.size(); ++i) {
        if (slot.Records[i].Kind != 0) continue;
        PieceRecord r;
        r.Kind = kind;
        r.X = static_cast<uint16_t>(x);
        r.Y = static_cast<uint16_t>(y);
        r.Layer = kind >= 69 && kind <= 74 ? 0 : 1;
        r.Width = layout_.Width;
        r.Depth = layout_.Depth;
        if (!config_.House) {
            r.Layer = HeadquartersLayerOfPlacement(layout_.Placement);
            r.Item = HeadquartersItemOfKind(kind);
            r.Height = HeadquartersHeightOfKind(kind);
            // Where a fixed footprint is known for the kind, it replaces the one from the layout
            // record.
            if (const auto fixed = HeadquartersFixedFootprint(kind); fixed.first != 0)
                r.Width = fixed.first, r.Depth = fixed.second;
        }
        slot.Records[i] = r;
        ++slot.Count;
        // When the current slot is slot 0 itself, a second write would count the piece twice.
        if (&mirror != &slot) {
            mirror.Records[i] = r;
            ++mirror.Count;
        }
        beastStamp_ = BeastStamp::Server;
        StampPiece(x, y, static_cast<uint16_t>(i));
        beastStamp_ = BeastStamp::Editing;
        return;
    }
    // A full slot takes no further piece.
}

// Adds the map's own structures behind the pieces already there, once per slot. A slot whose last
// used record is a beast structure is taken as finished.
void TLayoutEngine::PlaceFixedStructures() {
    if (config_.House) return;
    const PieceSet& slot = Slot(currentSlot_);
    int32_t last = -1;
    for (size_t i = 0; i < slot.Records.size(); ++i)
        if (slot.Records[i].Kind != 0) last = static_cast<int32_t>(i);
    if (last >= 0 && IsBeastStructure(slot.Records[size_t(last)].Kind)) return;
    const std::vector<HqFixedPiece> fixed = HeadquartersFixedStructures(currentMap_, currentSlot_, Siege);
    // A slot that kept them from the last time (most maps do not end on the beast) does
    // not take them twice.
    if (!fixed.empty() && std::any_of(slot.Records.begin(), slot.Records.end(), [&](const PieceRecord& r) {
            return r.Kind == fixed.front().Layout && r.X == fixed.front().X && r.Y == fixed.front().Y;
        }))
        return;
    // PlaceHouseFurniture selects each layout in turn, so the current layout afterwards is that of
    // the last structure.
    for (const HqFixedPiece& p : fixed) PlaceHouseFurniture(p.Layout, p.X, p.Y);
    SaveLayoutForMap();
}

// Returns record indices in ascending order, at most 120, from every layer: a rug and the table on
// it are both listed.
std::vector<int32_t> TLayoutEngine::CollectPiecesAtCell(int32_t x, int32_t y) const {
    std::vector<int32_t> out;
    for (size_t i = 0; i < working_.Records.size() && out.size() < 120; ++i) {
        const PieceRecord& p = working_.Records[i];
        if (p.Kind == 0) continue;
        if (x >= p.X - p.Width + 1 && x <= p.X && y >= p.Y - p.Depth + 1 && y <= p.Y)
            out.push_back(static_cast<int32_t>(i));
    }
    return out;
}

// ---- rebuilds -------------------------------------------------------------------------

void TLayoutEngine::ClearLayers() {
    // Clearing keeps the reserved storage. For a house the picture grid is empty and the fill does
    // nothing.
    for (auto& l : layers_) l.clear();
    std::fill(cellPictures_.begin(), cellPictures_.end(), uint16_t{0});
}

// Overwrites the records in place instead of resizing, so the length that the shared indices rely
// on stays.
void TLayoutEngine::ClearSet(PieceSet& set) {
    std::fill(set.Records.begin(), set.Records.end(), PieceRecord{});
    set.Count = 0;
}

// Stamps each used record under its own index and counts it. The caller sets the counts to 0
// first, otherwise they add up over calls. With `countInto`, slot 0 is counted along unless it is
// the set itself.
void TLayoutEngine::StampSet(PieceSet& set, bool countInto) {
    for (size_t i = 0; i < set.Records.size(); ++i) {
        const PieceRecord r = set.Records[i];
        if (r.Kind <= 0) continue;
        SelectLayout(uint32_t(r.Kind));
        StampPiece(r.X, r.Y, static_cast<uint16_t>(i));
        if (countInto) {
            ++set.Count;
            if (&set != &Slot(0)) ++Slot(0).Count;
        } else {
            ++set.Count;
        }
    }
}

// Draws the current slot afresh and renews its count and that of slot 0. Slot 0's records are not
// copied here.
void TLayoutEngine::RebuildFromSlot() {
    ClearLayers();
    walk_.fill(0);
    PieceSet& slot = Slot(currentSlot_);
    slot.Count = 0;
    Slot(0).Count = 0;
    beastStamp_ = BeastStamp::Slot;
    StampSet(slot, true);
    beastStamp_ = BeastStamp::Editing;
    RebuildWalkGrid();
}

// Stamping selects each piece's layout, so afterwards the last piece's layout is current; a caller
// that needs its former choice must select it again.
void TLayoutEngine::RebuildFromWorkingSet() {
    ClearLayers();
    walk_.fill(0);
    working_.Count = 0;
    StampSet(working_, false);
    RebuildEditWalkGrid();
}

// Empties the current slot and slot 0. The zero fill leaves every cell of the walk grid free until
// the next rebuild.
void TLayoutEngine::ClearLayout() {
    ClearLayers();
    walk_.fill(0);
    ClearSet(Slot(currentSlot_));
    ClearSet(Slot(0));
}

// Draws any slot without changing counts or the walk grid, unlike RebuildFromSlot, so it can show
// a map other than the current one.
void TLayoutEngine::RebuildLayersFromSlot(int32_t s) {
    ClearLayers();
    const PieceSet& set = Slot(s);
    beastStamp_ = BeastStamp::Slot;
    for (size_t i = 0; i < set.Records.size(); ++i) {
        const PieceRecord& r = set.Records[i];
        if (r.Kind <= 0) continue;
        SelectLayout(uint32_t(r.Kind));
        StampPiece(r.X, r.Y, static_cast<uint16_t>(i));
    }
    beastStamp_ = BeastStamp::Editing;
}

void TRud_KDraw::LoadBuildingSet(int32_t slot) {
    if (slot != 0) Slot(0) = Slot(slot);
    // The battle names the fought map's set when it builds its structures: the siege is
    // drawn from that set, also when the own avatar came from another map.
    const int32_t fought = slot >= 0 && slot < Config().Slots ? slot : 0;
    // The layers are left alone just when the fought slot is the current one and was already set.
    // SetCurrentMap puts FoughtSlot to -1, so the first call after it always rebuilds.
    const bool rebuild = fought != CurrentSlot() || FoughtSlot != fought;
    FoughtSlot = fought;
    if (rebuild) RebuildLayersFromSlot(fought);
}

// Writes the state to slot 0 and to the set being drawn, the fought one or else the current one,
// so that the two stay alike. If both are the same set, the second write changes nothing.
void TRud_KDraw::SetBuildingState(int32_t index, uint8_t state) {
    for (PieceSet* set : {&Slot(0), &Slot(FoughtSlot >= 0 ? FoughtSlot : CurrentSlot())})
        if (index >= 0 && size_t(index) < set->Records.size()) set->Records[size_t(index)].State = state;
}

void TLayoutEngine::SaveLayoutForMap() { Slot(currentSlot_).Count = Slot(0).Count; }

// Keeps number and place at the same index; the other fields stay at their defaults.
void TLayoutEngine::CopySlotToReloadSet() {
    PieceSet& slot = Slot(currentSlot_);
    ClearSet(reload_);
    for (size_t i = 0; i < slot.Records.size(); ++i) {
        reload_.Records[i].Kind = slot.Records[i].Kind;
        reload_.Records[i].X = slot.Records[i].X;
        reload_.Records[i].Y = slot.Records[i].Y;
    }
    reload_.Count = slot.Count;
}

// Number and place go over at the same index, holes included, and the count is made anew. Layer,
// width and depth are not carried, so the slot's records have the defaults there.
void TLayoutEngine::CommitWorkingSet() {
    PieceSet& slot = Slot(currentSlot_);
    ClearSet(slot);
    for (size_t i = 0; i < working_.Records.size(); ++i) {
        const PieceRecord& w = working_.Records[i];
        if (w.Kind == 0) continue;
        slot.Records[i].Kind = w.Kind;
        slot.Records[i].X = w.X;
        slot.Records[i].Y = w.Y;
        ++slot.Count;
    }
}

// Fills the working set from the current slot. Headquarters pieces are added directly up to the
// working limit; house pieces go through PlacePiece with its full tests.
void TLayoutEngine::LoadWorkingSet() {
    ClearSet(working_);
    const PieceSet slot = Slot(currentSlot_);
    if (!config_.House) {
        // The granted layout comes in whole: no limits, no stock taken.
        ClearLayers();
        beastStamp_ = BeastStamp::Loading;
        for (const PieceRecord& r : slot.Records) {
            if (r.Kind <= 0) continue;
            if (uint32_t(r.Kind) != current_) SelectLayout(uint32_t(r.Kind));
            const int32_t i = AddWorkingRecord(r.Kind, r.X, r.Y, r.Width, r.Depth, r.Layer);
            if (i >= 0) StampPiece(r.X, r.Y, static_cast<uint16_t>(i));
        }
        beastStamp_ = BeastStamp::Editing;
        RebuildEditWalkGrid();
        return;
    }
    for (const PieceRecord& r : slot.Records) {
        if (r.Kind <= 0) continue;
        if (uint32_t(r.Kind) != current_) SelectLayout(uint32_t(r.Kind));
        // Each piece takes one from its group's stock, so the stock must already include the
        // pieces standing in the house, or they are left out. Holes in the slot close up, so a
        // piece's index may differ from the one it had there.
        PlacePiece(r.X, r.Y);
    }
    // PlacePiece has stamped on top of the layers that were there before, so they are cleared and
    // drawn once more from the working set.
    RebuildFromWorkingSet();
}

void TLayoutEngine::SnapshotWorkingSet() { backup_ = working_; }

// A swap, so a second call brings back the state before the first. Neither the stock nor the stall
// counters are part of the sets; the caller has to count them again.
void TLayoutEngine::SwapWithBackup() {
    std::swap(working_, backup_);
    RebuildFromWorkingSet();
    if (WalkGridShown) RebuildEditWalkGrid();
}

// The next LoadWorkingSet counts the stalls from 0. With an old count left, PlacePiece would
// refuse the stall that already stands in the house.
void TLayoutEngine::EndEditing() {
    BuyStalls = 0;
    SellStalls = 0;
}

// ---- walk grid ------------------------------------------------------------------------

void TLayoutEngine::SetWalkCell(int32_t x, int32_t y, bool blocked) {
    if (x < 0 || x >= 304 || y < 0 || y >= 301) return;
    // One byte holds eight cells along x, highest bit first, with 301 bytes for each such strip.
    // Cell (10, 5) is byte 1 * 301 + 5 = 306, bit 0x20.
    uint8_t& b = walk_[size_t(x / 8) * 301 + size_t(y)];
    const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    b = blocked ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
}

bool TLayoutEngine::IsCellBlocked(int32_t x, int32_t y) const {
    // Outside the grid counts as blocked, so callers need no bounds test of their own.
    if (!InGrid(x, y)) return true;
    return (walk_[size_t(x / 8) * 301 + size_t(y)] & (0x80 >> (x % 8))) != 0;
}

void TLayoutEngine::ApplyFootprints(const PieceSet& set) {
    for (const PieceRecord& p : set.Records) {
        // Just layer 1 blocks the way. This pass sets bits and clears none.
        if (p.Kind == 0 || p.Layer != 1) continue;
        for (int32_t cx = p.X - p.Width + 1; cx <= p.X; ++cx)
            for (int32_t cy = p.Y - p.Depth + 1; cy <= p.Y; ++cy)
                if (InGrid(cx, cy)) SetWalkCell(cx, cy, true);
    }
}

uint8_t TLayoutEngine::InteriorClassOfHouse() const {
    return HomeHandle() != nullptr ? InteriorSizeClass(HomeHandle()->HouseKind, HomeHandle()->InteriorClass) : 0;
}

// Blocks every cell and then opens one rectangle, clipped to the grid. WalkRect takes the place of
// the floor when it is set.
void TLayoutEngine::ResetWalkToFloor() {
    walk_.fill(0xFF);
    const CellRect r = WalkRect.value_or(CellRect{FloorLeft, FloorTop, FloorRight, FloorBottom});
    for (int32_t x = std::max(0, r.Left); x <= std::min(kGrid - 1, r.Right); ++x)
        for (int32_t y = std::max(0, r.Top); y <= std::min(kGrid - 1, r.Bottom); ++y) SetWalkCell(x, y, false);
}

// The order decides: floor first, then the house's fixed cells, which may open or block, and the
// footprints last, so that a piece blocks even a cell the fixed pass has opened.
void TLayoutEngine::RebuildWalkGrid() {
    ResetWalkToFloor();
    if (!config_.House) return ApplyHeadquartersWalk(Slot(currentSlot_), false);
    ApplyFixedViewingCells(currentMap_, InteriorClassOfHouse(), HomeHandle() ? HomeHandle()->InteriorVariant : 0,
                           [this](int32_t x, int32_t y, bool blocked) {
                               if (InGrid(x, y)) SetWalkCell(x, y, blocked);
                           });
    ApplyFootprints(Slot(currentSlot_));
}

// The same steps for the working set, with the cells that hold while editing. It overwrites the
// same grid, so RebuildWalkGrid has to run before walking by the slot again.
void TLayoutEngine::RebuildEditWalkGrid() {
    ResetWalkToFloor();
    if (!config_.House) return ApplyHeadquartersWalk(working_, true);
    ApplyFixedEditingCells(currentMap_, InteriorClassOfHouse(), [this](int32_t x, int32_t y, bool blocked) {
        if (InGrid(x, y)) SetWalkCell(x, y, blocked);
    });
    ApplyFootprints(working_);
}

void TLayoutEngine::ApplyHeadquartersWalk(const PieceSet& set, bool editing) {
    // The war zones have no floor rectangle: their own cells say where one walks.
    if (currentMap_ >= 9606 && currentMap_ <= 9613) {
        walk_.fill(0xFF);
        ApplyHeadquartersWalkCells(currentMap_, !editing && !ServerEvent,
                                   [this](int32_t x, int32_t y, bool blocked) { SetWalkCell(x, y, blocked); });
    }
    ApplyFootprints(set);
    for (const PieceRecord& p : set.Records) {
        // Opens a way through two structures, so it must follow the footprints. Kind 76 opens one
        // cell; kind 78 opens four, for anchor (20, 40) the cells x 17 to 20 at y 38.
        if (p.Kind == 76) SetWalkCell(p.X, p.Y - 2, false);
        if (p.Kind == 78)
            for (int32_t dx = 0; dx < 4; ++dx) SetWalkCell(p.X - dx, p.Y - 2, false);
    }
    // The same square that CanPlaceHeadquarters keeps free, here blocked while editing whether or
    // not a beast structure stands.
    if (editing && (currentMap_ == 9603 || currentMap_ == 9604))
        for (int32_t x = 30; x <= 33; ++x)
            for (int32_t y = 62; y <= 65; ++y) SetWalkCell(x, y, true);
}

// Takes a map point. The camera is subtracted here and added again in the conversion, so the cell
// does not depend on scrolling.
layout_grid::Point TLayoutEngine::PointToCell(int32_t mapX, int32_t mapY) const {
    return layout_grid::ScreenPointToCell(GridW, GridH, CameraX, CameraY, mapX - CameraX, mapY - CameraY);
}

bool TLayoutEngine::IsPointBlocked(int32_t mapX, int32_t mapY) const {
    const layout_grid::Point c = PointToCell(mapX, mapY);
    return IsCellBlocked(c.x, c.y);
}

layout_grid::Point TLayoutEngine::CellToMapPoint(int32_t x, int32_t y) const {
    const layout_grid::Point p = layout_grid::CellToScreenPoint(GridW, GridH, CameraX, CameraY, x, y);
    return {p.x + CameraX, p.y + CameraY};
}

// Gives the top corner of the diamond that holds the point, so points within one cell give the
// same result.
layout_grid::Point TLayoutEngine::SnapToCell(int32_t mapX, int32_t mapY) const {
    const layout_grid::Point c = PointToCell(mapX, mapY);
    return CellToMapPoint(c.x, c.y);
}

// ---- state ----------------------------------------------------------------------------

int32_t TLayoutEngine::SlotOfMap(int32_t m) const {
    // In a house 23005 gives slot 10 and 24005 slot 11; for headquarters 9603 gives 6 and 9703
    // gives 7. A map of another series also gets slot 0, which is the running copy as well.
    int32_t s = 0;
    if (config_.House) {
        if (m / 1000 == 23) s = (m % 100) * 2;
        else if (m / 1000 == 24) s = (m % 100) * 2 + 1;
    } else {
        if (m / 100 == 96) s = (m % 100) * 2;
        else if (m / 100 == 97) s = (m % 100) * 2 + 1;
    }
    // A map whose slot would lie past the last one shares slot 0.
    return s >= 0 && s < config_.Slots ? s : 0;
}

// Changes the map, the slot and the groups, but draws nothing: layers and walk grid belong to the
// former map until a rebuild.
void TLayoutEngine::SetCurrentMap(int32_t m) {
    currentMap_ = m;
    currentSlot_ = SlotOfMap(m);
    FoughtSlot = -1;
    if (config_.House) return;
    // The headquarters groups are those of the map's table; the stock stays while the
    // table does.
    std::vector<LayoutGroup> groups = HeadquartersGroups(HeadquartersTableOfMap(m, false));
    // The sizes are compared first because std::equal reads as many groups from the second list as
    // the first one has.
    const bool same = groups.size() == Groups.size() &&
                      std::equal(groups.begin(), groups.end(), Groups.begin(), [](const LayoutGroup& a, const LayoutGroup& b) {
                          return a.First == b.First && a.Variants == b.Variants;
                      });
    if (!same) Groups = std::move(groups);
}

// A number out of range gives slot 0 instead of failing, so a write with a wrong number lands in
// the running copy.
PieceSet& TLayoutEngine::Slot(int32_t s) {
    if (s < 0 || s >= config_.Slots) s = 0;
    return slots_[size_t(s)];
}

// ---- hover and click modules ----------------------------------------------------------

namespace {
// A module's number is the index of its piece record, the same value the draw entries carry as
// owner.
template <class Modules>
void NumberModules(Modules& modules) {
    for (size_t i = 0; i < modules.size(); ++i) modules[i].Index = static_cast<int16_t>(i);
}

// The menu handler forgets modules that go with their engine.
template <class Modules>
void ForgetModules(const Modules& modules) {
    Tqo_MenuHandler* h = MenuHandler();
    if (h == nullptr || modules.empty()) return;
    const auto* first = &modules.front();
    const auto* last = &modules.back();
    // The modules lie in one block, so an address range tells whose they are. std::less_equal is
    // used because it orders unrelated pointers too, which the plain operator does not promise.
    auto mine = [&](const Tqo_Element* e) {
        return e != nullptr && std::less_equal<const Tqo_Element*>()(first, e) &&
               std::less_equal<const Tqo_Element*>()(e, last);
    };
    if (mine(h->Hovered)) h->Hovered = nullptr;
    if (mine(h->PrevHovered)) h->PrevHovered = nullptr;
    if (mine(h->HoverCandidate)) h->HoverCandidate = nullptr;
}

template <class Modules>
TLayoutModule* ModuleAmong(Modules& modules, const Tqo_Element* element) {
    // Compares addresses, so an element of another window, or null, gives null.
    for (TLayoutModule& m : modules)
        if (&m == element) return &m;
    return nullptr;
}

template <class Modules>
TLayoutModule* ShownAmong(Modules& modules, int32_t owner) {
    // The owner may be -1, as CellOwner returns it; that and numbers past the end give null.
    if (owner < 0 || static_cast<size_t>(owner) >= modules.size()) return nullptr;
    TLayoutModule& m = modules[static_cast<size_t>(owner)];
    return m.Shown ? &m : nullptr;
}
}  // namespace

TUVO_KDraw::TUVO_KDraw() : TLayoutEngine(LayoutConfig::ForHouse()) { NumberModules(Modules); }
// The modules still exist while the destructor's body runs, so their addresses can be compared
// here.
TUVO_KDraw::~TUVO_KDraw() { ForgetModules(Modules); }

// The flags are a copy of the slot's state and need a new call when its pieces change. Kinds 69 to
// 74, which lie on the floor layer, do not react to the mouse.
void TUVO_KDraw::RefreshModuleFlags() {
    const PieceSet& slot = Slot(CurrentSlot());
    for (size_t i = 0; i < Modules.size(); ++i) {
        const int32_t kind = i < slot.Records.size() ? slot.Records[i].Kind : 0;
        Modules[i].Shown = kind != 0 && !(kind >= 69 && kind <= 74);
    }
}

TLayoutModule* TUVO_KDraw::ShownModule(int32_t owner) { return ShownAmong(Modules, owner); }
TLayoutModule* TUVO_KDraw::ModuleOf(const Tqo_Element* element) { return ModuleAmong(Modules, element); }

TRud_KDraw::TRud_KDraw() : TLayoutEngine(LayoutConfig::ForHeadquarters()) { NumberModules(Modules); }
TRud_KDraw::~TRud_KDraw() { ForgetModules(Modules); }

// Looks in the slot at each call and uses no flags, so there is nothing to refresh here. Just
// beast structures have a module that answers.
TLayoutModule* TRud_KDraw::ShownModule(int32_t owner) {
    const PieceSet& slot = Slot(CurrentSlot());
    if (owner < 0 || static_cast<size_t>(owner) >= slot.Records.size() || static_cast<size_t>(owner) >= Modules.size())
        return nullptr;
    if (!IsBeastStructure(slot.Records[static_cast<size_t>(owner)].Kind)) return nullptr;
    return &Modules[static_cast<size_t>(owner)];
}
TLayoutModule* TRud_KDraw::ModuleOf(const Tqo_Element* element) { return ModuleAmong(Modules, element); }

}  // namespace qc
