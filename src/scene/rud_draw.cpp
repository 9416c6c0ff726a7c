/*
 * Loads a tile map's ground from archives into fixed-size grids and answers questions about
 * walking, sea and battle ground from them. LoadGround finds the sea grid and the packed cell
 * grid, expands the latter and hands both to ApplyGroundEntry, which parses into locals and
 * replaces the members once the sizes are checked. The grids are column-major with fixed strides,
 * so an offset does not depend on the size of the loaded map. The constructor has to open the
 * archives before it loads pictures from them.
 */
#include "scene/rud_draw.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/lzss.h"
#include "engine/archive/mrg_file.h"
#include "engine/util/locale_flag.h"
#include "platform/files.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct SceneRudDrawInstances {
    TRud_Draw* RudDraw = nullptr;
};

// Gives a reference to the pointer itself, so a caller can also set or clear it through this call.
TRud_Draw*& RudDraw() { return Instance<SceneRudDrawInstances>().RudDraw; }

// Owns one opened archive. The Tqo_MrgFile pointers kept in the members point into these holders
// and own nothing.
struct TRud_Draw::Archive {
    std::unique_ptr<Tqo_MrgFile> file;
};

// Fallback cells of the six large world maps: 5 zone rows of 6 zones, (column, row).
struct TRud_Draw::ZoneTable {
    int32_t mapId;
    std::array<std::array<std::array<int16_t, 2>, 6>, 5> spots;
};

namespace {

using ZoneRows = std::array<std::array<std::array<int16_t, 2>, 6>, 5>;

// Has the same shape as ZoneTable, which is a private type of the class and cannot be named in
// this unnamed namespace; the constructor copies the rows across.
struct ZoneData {
    int32_t mapId;
    ZoneRows spots;
};

// Spots are in cells of 48 pixels: the first one of map 1000, {25, 21}, is the pixel position
// (1200, 1008).
const ZoneData kZoneData[] = {
    {1000,
     {{{{{25, 21}, {55, 15}, {93, 15}, {146, 19}, {180, 22}, {235, 22}}},
       {{{16, 58}, {73, 57}, {108, 54}, {145, 51}, {167, 49}, {227, 51}}},
       {{{19, 89}, {61, 94}, {105, 95}, {139, 104}, {177, 103}, {233, 100}}},
       {{{25, 153}, {68, 143}, {102, 142}, {129, 135}, {182, 134}, {235, 123}}},
       {{{25, 171}, {74, 173}, {106, 179}, {134, 185}, {168, 185}, {230, 178}}}}}},
    {2000,
     {{{{{27, 21}, {71, 18}, {101, 32}, {127, 33}, {188, 28}, {243, 15}}},
       {{{20, 55}, {66, 57}, {95, 64}, {138, 62}, {189, 63}, {239, 64}}},
       {{{16, 81}, {69, 84}, {97, 99}, {145, 97}, {174, 99}, {233, 100}}},
       {{{4, 145}, {43, 142}, {99, 151}, {142, 143}, {176, 153}, {233, 137}}},
       {{{16, 185}, {55, 179}, {98, 183}, {139, 173}, {173, 176}, {226, 176}}}}}},
    {3000,
     {{{{{11, 20}, {68, 22}, {99, 21}, {127, 20}, {185, 23}, {224, 23}}},
       {{{20, 51}, {63, 66}, {103, 65}, {126, 65}, {185, 62}, {236, 70}}},
       {{{22, 108}, {58, 103}, {102, 108}, {143, 109}, {182, 110}, {226, 111}}},
       {{{22, 136}, {54, 136}, {99, 151}, {91, 140}, {145, 141}, {219, 142}}},
       {{{8, 177}, {70, 172}, {109, 192}, {140, 183}, {194, 193}, {228, 180}}}}}},
    {4000,
     {{{{{20, 20}, {53, 30}, {98, 24}, {150, 21}, {181, 15}, {227, 16}}},
       {{{19, 61}, {61, 76}, {107, 58}, {131, 52}, {175, 62}, {241, 55}}},
       {{{11, 100}, {48, 99}, {92, 101}, {143, 103}, {171, 110}, {220, 103}}},
       {{{20, 113}, {64, 134}, {109, 132}, {136, 133}, {200, 128}, {217, 139}}},
       {{{30, 183}, {64, 184}, {100, 176}, {136, 173}, {175, 172}, {235, 183}}}}}},
    {5000,
     {{{{{28, 18}, {63, 21}, {108, 23}, {156, 23}, {198, 26}, {242, 20}}},
       {{{21, 64}, {74, 65}, {114, 59}, {153, 57}, {198, 58}, {243, 58}}},
       {{{16, 102}, {65, 92}, {116, 104}, {160, 105}, {200, 105}, {237, 102}}},
       {{{29, 140}, {59, 149}, {106, 144}, {156, 146}, {190, 144}, {239, 132}}},
       {{{24, 176}, {70, 178}, {120, 178}, {136, 173}, {195, 181}, {233, 175}}}}}},
    {6000,
     {{{{{28, 18}, {63, 21}, {110, 23}, {152, 25}, {198, 26}, {242, 20}}},
       {{{21, 64}, {74, 65}, {114, 59}, {157, 58}, {198, 58}, {243, 61}}},
       {{{16, 102}, {59, 103}, {116, 105}, {160, 105}, {200, 99}, {237, 102}}},
       {{{29, 140}, {59, 140}, {106, 144}, {156, 146}, {185, 144}, {239, 132}}},
       {{{20, 173}, {74, 175}, {120, 178}, {136, 173}, {197, 173}, {233, 175}}}}}},
};

// The numeric value of a map id text; -1 when it is not a plain decimal number.
int64_t IdNumber(std::string_view text) {
    int64_t v = 0;
    if (text.empty()) return -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Text left over after the digits, as in "9120a", and a number too large for 64 bits both give
    // -1, which lies in none of the id ranges tested below.
    if (ec != std::errc() || end != text.data() + text.size()) return -1;
    return v;
}

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// The largest expanded map entry: header, full cell grid, four full lists, reserved
// bytes and the block image.
constexpr size_t kMaxGroundEntry = 6 + TRud_Draw::kCellGridBytes + 4 * (4 + TRud_Draw::kMaxListEntries * 12) + 8 +
                                   TRud_Draw::kBlockGridBytes;

// Reads "dat\9857.sbk" into `grid` (cleared first). A missing or unreadable file, or one
// longer than the grid, is a failure (false, grid all land): a map load ends there and
// keeps the previous ground whole rather than mixing its cells with this map's sea.
bool ReadSeaGridFile(std::vector<uint8_t>& grid) {
    std::fill(grid.begin(), grid.end(), uint8_t{0});
    const auto path = DataPath("dat\\9857.sbk");
    if (!path || !platform::FileExists(*path)) {
        LogError("ground: sea grid file dat\\9857.sbk missing");
        return false;
    }
    const auto bytes = platform::ReadWholeFile(*path);
    if (!bytes) {
        LogError("ground: sea grid file dat\\9857.sbk unreadable");
        return false;
    }
    if (bytes->size() > grid.size()) {
        LogError("ground: sea grid file dat\\9857.sbk longer than the grid");
        return false;
    }
    std::copy(bytes->begin(), bytes->end(), grid.begin());
    // A fixed patch of the sea-zone editor's chart is land.
    grid[8736] = 0;
    // A byte's index is column / 8 * 480 + row. Index 8736 is therefore row 96 of columns 144 to
    // 151, and 9216 to 9219 are rows 96 to 99 of columns 152 to 159.
    for (size_t i = 9216; i <= 9219; ++i) grid[i] = 0;
    return true;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------

Tqo_MrgFile* TRud_Draw::OpenArchive(std::string_view name) {
    const auto path = DataPath(name);
    if (!path || !platform::FileExists(*path)) return nullptr;
    try {
        auto a = std::make_unique<Archive>();
        a->file = std::make_unique<Tqo_MrgFile>(name);
        // The plain pointer stays valid when archives_ grows, because the vector moves its owning
        // pointers and not the files they own.
        Tqo_MrgFile* f = a->file.get();
        archives_.push_back(std::move(a));
        return f;
    } catch (const std::exception& e) {
        LogError(std::string("ground: archive ") + std::string(name) + " unreadable: " + e.what());
        return nullptr;
    }
}

int32_t TRud_Draw::FindIn(Tqo_MrgFile* archive, std::string_view entry) const {
    // A null archive counts as one without the entry, so callers can search the archive members
    // without testing which of them were opened.
    return archive ? archive->FindEntry(entry) : -1;
}

// The three grids get their full size here and keep it. The bounds checks in the queries rely on
// that, since they compare with the constants or the map size and mostly not with the vectors'
// lengths.
TRud_Draw::TRud_Draw()
    : seaGrid_(kSeaGridBytes, 0), cellGrid_(kCellGridBytes, 0), blockGrid_(kBlockGridBytes, 0) {
    WaterFrameTick = TickNow();
    static constexpr const char* kRudCom[11] = {
        "pic\\Rud_Com12.mrg", "pic\\Rud_Com11.mrg", "pic\\Rud_Com10.mrg", "pic\\Rud_Com8.mrg",
        "pic\\Rud_Com7.mrg",  "pic\\Rud_Com6.mrg",  "pic\\Rud_Com5.mrg",  "pic\\Rud_Com4.mrg",
        "pic\\Rud_Com3.mrg",  "pic\\Rud_Com2.mrg",  "pic\\Rud_Com.mrg"};
    for (int i = 0; i < 11; ++i) rudCom_[i] = OpenArchive(kRudCom[i]);
    // Slot 0 is MapMrg15 and slot 10 is MapMrg5. LoadGround searches the slots in this order, so
    // the higher number wins when two archives hold the same map.
    for (int i = 0; i < 11; ++i) mapMrg_[i] = OpenArchive("pic\\MapMrg" + std::to_string(15 - i) + ".mrg");
    rudJ5_ = OpenArchive("pic\\Rud_J5.mrg");
    rudJ4_ = OpenArchive("pic\\Rud_J4.mrg");
    rudJ_ = OpenArchive("pic\\Rud_J.mrg");
    workPic2_ = OpenArchive("pic\\workpic2.mrg");
    workPiece_.SetSize(kCell, kCell);
    workPiece_.SetKeyMask(1);
    workPiece_.SetColorKey(0);
    edgeMask_.SetKeyMask(1);
    edgeMask_.SetColorKey(0xFFFF);
    // Slot 6 is Rud_Com5 in the list above; reordering that list would make this read from another
    // archive.
    LoadMem8(edgeMask_, rudCom_[6], "Mask3");
    LoadPiecePictures();
    defaultTexture_.SetSize(kTextureWidth, kTextureHeight);
    DecodeTexture(rudJ_, "Dirt1", defaultTexture_);
    cache_ = std::make_unique<CacheCell[]>(size_t{kCacheColumns} * kCacheRows);
    GroundCache.SetSize(kCacheColumns, kCacheRows);
    for (int32_t c = 0; c < kCacheColumns; ++c) {
        for (int32_t r = 0; r < kCacheRows; ++r) {
            // The backing array is laid out row by row, unlike the map grids. GroundCache is given
            // the address of each cell, so cache_ must not be reallocated while GroundCache is in
            // use.
            CacheCell& cell = cache_[size_t(r) * kCacheColumns + size_t(c)];
            for (Tqo_PlainPic& p : cell.pictures) p.SetSize(kCell, kCell);
            GroundCache.SetObject(c, r, &cell);
        }
    }
    catalogue_.resize(kCatalogueSize);
    // -1 marks a slot as holding no catalogue picture; 0 would look like an id.
    pictureIds_.fill(-1);
    for (auto& p : pictures_) {
        p = std::make_unique<Tqo_Mem8bit>();
        p->SetKeyMask(1);
    }
    offsetX_ = offsetY_ = 0;
    ResetView();
    LoadObjectCatalogue();
    BattleGroundCode = 10000;
    for (const ZoneData& z : kZoneData) zones_.push_back(ZoneTable{z.mapId, z.spots});
    seaBk1_ = OpenArchive("dat\\SeaBK1.mrg");
    seaBk_ = OpenArchive("dat\\SeaBK.mrg");
}

// Defined here and not in the header because destroying the members needs the complete Archive and
// ZoneTable types.
TRud_Draw::~TRud_Draw() = default;

// ---- loading ----------------------------------------------------------------------------

std::string TRud_Draw::AliasMapId(std::string_view in) {
    std::string id(in);
    if (id == "9853" || id == "9854" || id == "9855" || id == "9856") {
        id = "9120";
    } else if (id == "9140" || id == "9141") {
        id = "9122";
    } else if (id == "6457") {
        id = "1000";
    }
    if (id == "8201") id = "9501";
    if (id == "9302") id = "9103";
    if (id == "9301") id = "9104";
    // Folds every id that begins with "95" into one map, so "9512" and "9501" share a cell grid.
    if (id.size() >= 2 && id.compare(0, 2, "95") == 0) id = "9501";
    return id;
}

bool TRud_Draw::IsSeaCoastId(std::string_view id) {
    // The prefix is compared as text, so this holds for any id beginning with "98", whatever
    // follows. Ids 9853 to 9856 arrive here as "9120" after aliasing and are accepted by the range
    // below.
    if (id.size() >= 2 && id.substr(0, 2) == "98") return true;
    const int64_t v = IdNumber(id);
    return InRange(v, 9119, 9120) || InRange(v, 9136, 9137) || InRange(v, 9220, 9223) || InRange(v, 9314, 9316);
}

bool TRud_Draw::IsFlowingGroundId(std::string_view id) {
    // Judges the first four characters alone, so a longer id is classed by its leading number:
    // "91301" counts as 9130.
    const int64_t v = IdNumber(id.substr(0, std::min<size_t>(4, id.size())));
    return InRange(v, 9130, 9134) || v == 9306 || InRange(v, 9311, 9313);
}

// Every early return leaves the current ground untouched, because the sea grid and the expanded
// entry are locals until ApplyGroundEntry accepts them.
bool TRud_Draw::LoadGround(std::string_view mapIdText) {
    std::string id(mapIdText);
    if (id == "9115") id = "9114";
    // The sea grid is looked up under the id before the aliases.
    std::vector<uint8_t> sea(kSeaGridBytes, 0);
    Tqo_MrgFile* seaArchive = seaBk1_;
    // Map "9853", for example, looks for a sea grid of its own here although its cells come from
    // "9120" further down. When neither archive has an entry the grid stays all land, which is not
    // a failure.
    int32_t seaIndex = FindIn(seaBk1_, id);
    if (seaIndex < 0) {
        seaArchive = seaBk_;
        seaIndex = FindIn(seaBk_, id);
    }
    try {
        if (seaIndex >= 0) {
            const ByteString bytes = seaArchive->ReadWhole(seaIndex);
            if (bytes.size() > kSeaGridBytes) {
                LogError("ground: sea grid of map " + id + " longer than the grid");
                return false;
            }
            std::copy(bytes.begin(), bytes.end(), sea.begin());
        }
        // Runs after the archive copy and clears the grid first, so for this map the separate file
        // replaces whatever the archive supplied.
        if (id == "9857" && !ReadSeaGridFile(sea)) return false;

        const std::string aliased = AliasMapId(id);
        int32_t index = -1;
        Tqo_MrgFile* archive = nullptr;
        for (Tqo_MrgFile* a : mapMrg_) {
            index = FindIn(a, aliased);
            if (index >= 0) {
                archive = a;
                break;
            }
        }
        if (!archive) {
            LogError("ground: no cell grid for map " + aliased);
            return false;
        }
        const ByteString packed = archive->ReadWhole(index);
        const auto* in = reinterpret_cast<const uint8_t*>(packed.data());
        const int32_t inLength = static_cast<int32_t>(packed.size());
        const int32_t expected = LzssUnpackedSize(in, inLength);
        // The claimed size is checked before it is used for an allocation, so a damaged header
        // cannot ask for more than the largest entry.
        if (expected < 0 || static_cast<size_t>(expected) > kMaxGroundEntry) {
            ShowConvertedMessage("express error");
            LogError("ground: cell grid of map " + aliased + " claims an impossible size");
            return false;
        }
        // A claimed size of 0 is taken as unknown: the buffer gets room for the largest entry and
        // the size comparison below is skipped.
        const size_t capacity = expected > 0 ? static_cast<size_t>(expected) : kMaxGroundEntry;
        ByteString expanded(capacity, '\0');
        const int32_t got = LzssDecode(inLength, in, reinterpret_cast<uint8_t*>(expanded.data()),
                                       static_cast<int32_t>(capacity));
        if (got < 0) {
            ShowConvertedMessage("express error");
            LogError("ground: cell grid of map " + aliased + " does not expand");
            return false;
        }
        // A size that differs from the header's is reported and the load goes on with what
        // was expanded; a grid that then falls short of its own counts is refused whole.
        if (expected > 0 && got != expected) {
            ShowConvertedMessage("express error");
            LogError("ground: cell grid of map " + aliased + " expands to the wrong size");
        }
        // Cuts the buffer to the bytes really written, so that the length checks in
        // ApplyGroundEntry do not count the zero filling as data.
        expanded.resize(static_cast<size_t>(got));
        return ApplyGroundEntry(expanded, aliased, ByteString(sea.begin(), sea.end()));
    } catch (const std::exception& e) {
        LogError("ground: map " + id + " not loaded: " + e.what());
        return false;
    }
}

// The entry holds a 6-byte header, the cell records column by column, four counted object lists, 8
// skipped bytes and the block grid. Checks come first and writes to members after them; a new
// check belongs above the point where cellGrid_ is cleared, or a refused map would leave a mixed
// ground.
bool TRud_Draw::ApplyGroundEntry(const ByteString& expanded, std::string_view aliasedId, const ByteString& seaGrid) {
    const auto* p = reinterpret_cast<const uint8_t*>(expanded.data());
    const size_t size = expanded.size();
    size_t at = 0;
    auto fail = [&](const char* why) {
        LogError(std::string("ground: map ") + std::string(aliasedId) + " refused: " + why);
        return false;
    };
    if (seaGrid.size() > kSeaGridBytes) return fail("sea grid too long");
    if (size < 6) return fail("entry shorter than its header");
    const uint16_t w = LoadLE16(p);
    const uint16_t h = LoadLE16(p + 2);
    if (w > kMaxColumns || h > kMaxRows) return fail("map larger than 640 x 480 cells");
    // The step bytes are stored with 128 added: 129 means 1, 127 means -1, and the range is -128
    // to 127.
    const int32_t stepX = int32_t{p[4]} - 128;
    const int32_t stepY = int32_t{p[5]} - 128;
    at = 6;
    const size_t cellBytes = size_t{w} * h * kCellRecord;
    // The position never passes the size, so this unsigned subtraction cannot wrap. The later
    // checks keep to the same form for the same reason.
    if (size - at < cellBytes) return fail("cell records cut short");
    const size_t cellsAt = at;
    at += cellBytes;
    std::array<std::vector<TRud_ObjEntry>, 4> lists;
    for (auto& list : lists) {
        if (size - at < 4) return fail("object count cut short");
        const uint32_t count = LoadLE32(p + at);
        at += 4;
        if (count > kMaxListEntries) return fail("object list longer than 3,600 entries");
        // Dividing the remaining bytes by the 12 of an entry avoids multiplying a count read from
        // the file. With 30 bytes left two entries fit, and a count of 3 is refused.
        if ((size - at) / 12 < count) return fail("object list cut short");
        list.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            list[i].Id = LoadLE32(p + at);
            list[i].Column = LoadLEInt32(p + at + 4);
            list[i].Row = LoadLEInt32(p + at + 8);
            at += 12;
        }
    }
    if (size - at < 8 + kBlockGridBytes) return fail("block grid cut short");
    at += 8;

    // Everything fits: the new ground replaces the old.
    std::fill(cellGrid_.begin(), cellGrid_.end(), uint8_t{0});
    for (size_t c = 0; c < w; ++c) {
        // The file packs columns h records apart while the grid keeps them 480 apart, so each
        // column is copied by itself. With h = 200, column 1 starts at byte 1000 of the records
        // and goes to byte 2400 of the grid.
        std::copy_n(p + cellsAt + c * h * kCellRecord, size_t{h} * kCellRecord,
                    cellGrid_.begin() + static_cast<std::ptrdiff_t>(c * kMaxRows * kCellRecord));
    }
    std::copy_n(p + at, kBlockGridBytes, blockGrid_.begin());
    std::fill(seaGrid_.begin(), seaGrid_.end(), uint8_t{0});
    std::copy(seaGrid.begin(), seaGrid.end(), seaGrid_.begin());
    lists_ = std::move(lists);
    for (size_t k = 0; k < lists_.size(); ++k) {
        std::vector<int32_t>& order = byRow_[k];
        order.resize(lists_[k].size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
        // Sorts indices and leaves the list in file order. Entries in rows 7, 3, 7 give the order
        // 1, 0, 2; the stable sort keeps 0 before 2.
        std::stable_sort(order.begin(), order.end(),
                         [&list = lists_[k]](int32_t a, int32_t b) { return list[size_t(a)].Row < list[size_t(b)].Row; });
    }
    MapWidth = w;
    MapHeight = h;
    ResetView();
    WaterStepX = stepX;
    WaterStepY = stepY;
    SeaCoast = IsSeaCoastId(aliasedId);
    FlowingGround = IsFlowingGroundId(aliasedId);
    LoadPiecePictures();
    LoadGroundTextures();
    // Fixed passages through the walls of the two large maps.
    if (aliasedId == "2000") {
        // Takes map pixels: (8501, 5572) is sub-cell (531, 348). This has to follow both the copy
        // of the block grid, which would overwrite the bit, and the new map size, which
        // SetCellBlocked checks against.
        SetCellBlocked(8501, 5572, false);
        SetCellBlocked(8836, 5751, false);
    } else if (aliasedId == "1000") {
        SetCellBlocked(9624, 2011, false);
        SetCellBlocked(9305, 2200, false);
    }
    return true;
}

// Works directly on the live grid, unlike LoadGround, so the old sea cells are gone even when the
// read fails.
void TRud_Draw::LoadSeaGridFile() { ReadSeaGridFile(seaGrid_); }

// ---- queries ----------------------------------------------------------------------------

uint8_t TRud_Draw::CellByte(int32_t c, int32_t r, int byteIndex) const {
    // The 0 given outside the map is also a valid ground kind, so a caller that counts kinds has
    // to test InMap itself.
    if (!InMap(c, r) || byteIndex < 0 || byteIndex >= static_cast<int>(kCellRecord)) return 0;
    return cellGrid_[CellOffset(c, r) + static_cast<size_t>(byteIndex)];
}

bool TRud_Draw::IsCellBlocked(int32_t u, int32_t v) const {
    // Each map cell has 3 x 3 sub-cells of 16 pixels. Anything outside the loaded map counts as
    // blocked, which keeps walkers inside it.
    if (u < 0 || v < 0 || u >= 3 * int32_t{MapWidth} || v >= 3 * int32_t{MapHeight}) return true;
    // One byte covers eight sub-cells side by side, the leftmost in the highest bit. Sub-cell
    // (531, 348) is in byte 66 * 1441 + 348 = 95454 under mask 0x10.
    const size_t byte = size_t(u / 8) * kBlockRows + size_t(v);
    return (blockGrid_[byte] & (0x80 >> (u % 8))) != 0;
}

// Takes pixels, while IsCellBlocked takes sub-cells. Positions beyond the loaded map are ignored,
// since bits there are never consulted.
void TRud_Draw::SetCellBlocked(int32_t x, int32_t y, bool blocked) {
    const int32_t u = x / 16;
    const int32_t v = y / 16;
    if (u < 0 || v < 0 || u >= 3 * int32_t{MapWidth} || v >= 3 * int32_t{MapHeight}) return;
    uint8_t& b = blockGrid_[size_t(u / 8) * kBlockRows + size_t(v)];
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (u % 8));
    b = blocked ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

bool TRud_Draw::IsSeaCell(int32_t x, int32_t y) const {
    if (x < 0 || y < 0) return true;
    const int32_t c = x / kCell;
    const int32_t r = y / kCell;
    // Beyond the 640 x 480 grid there is no land to stand on: sea, as for negative
    // positions (the grid itself holds no bit there).
    if (c >= kMaxColumns || r >= kMaxRows) return true;
    // The bit order is the reverse of the block grid's: the lowest bit is the leftmost column.
    // Pixel (7000, 4700) is cell (145, 97), hence byte 18 * 480 + 97 = 8737 and mask 2.
    return (seaGrid_[size_t(c / 8) * kMaxRows + size_t(r)] & (1 << (c % 8))) != 0;
}

// Takes cells where IsSeaCell takes pixels, and is bounded by the full 640 x 480 grid and not by
// the loaded map.
void TRud_Draw::SetSeaCellBlocked(int32_t c, int32_t r, bool blocked) {
    if (c < 0 || r < 0 || c >= kMaxColumns || r >= kMaxRows || seaGrid_.size() < kSeaGridBytes) return;
    uint8_t& b = seaGrid_[size_t(c / 8) * kMaxRows + size_t(r)];
    const uint8_t mask = static_cast<uint8_t>(1 << (c % 8));
    b = blocked ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

// Overwrites x and y with the spot of the zone they lie in; they stay as they were for a map
// without a table or a position that matches no zone. On map 1000, (3000, 2000) is in row 1, zone
// 1, whose spot {73, 57} gives (3504, 2736).
void TRud_Draw::RelocateToZoneSpot(int32_t mapId, int32_t& x, int32_t& y) const {
    for (const ZoneTable& t : zones_) {
        if (t.mapId != mapId) continue;
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 6; ++j) {
                // A zone is 44 cells wide and 40 high; the last one in each row reaches further,
                // to x = 12815.
                const int32_t left = j * 2112, top = i * 1920;
                const int32_t right = j == 5 ? 12815 : left + 2111;
                const int32_t bottom = top + 1919;
                if (x >= left && x < right && y >= top && y < bottom) {
                    x = t.spots[size_t(i)][size_t(j)][0] * kCell;
                    y = t.spots[size_t(i)][size_t(j)][1] * kCell;
                    return;
                }
            }
        }
        return;
    }
}

// Builds a code from 10000 by adding digits for direction, surroundings and ground, and leaves it
// in BattleGroundCode. A matching object close by decides the code at once, before any cell is
// counted.
void TRud_Draw::ComputeBattleGround(int32_t xIn, int32_t yIn, uint8_t direction) {
    // Positions are reduced to 16 bits, so 70000 is treated as 4464.
    const int32_t x = static_cast<uint16_t>(xIn);
    const int32_t y = static_cast<uint16_t>(yIn);
    int32_t code = 10000;
    // Directions 1 to 4 add nothing. Direction 0 wraps to 255 in the subtraction and so gets the
    // 1000, like those from 5 upwards.
    if (static_cast<uint8_t>(direction - 1) >= 4) code += 1000;
    // Rounds up to the next cell: pixel 96 gives 2, pixel 100 gives 3.
    const int32_t cx = x / kCell + (x % kCell != 0 ? 1 : 0);
    const int32_t cy = y / kCell + (y % kCell != 0 ? 1 : 0);
    for (const TRud_ObjEntry& e : lists_[kGroundList]) {
        // Looks at the 3 x 3 cells around the position. The first matching entry in list order
        // wins; id 3275 with direction 2 gives 10310.
        if (e.Column < cx - 1 || e.Column > cx + 1 || e.Row < cy - 1 || e.Row > cy + 1) continue;
        int32_t add = 0;
        if (InRange(e.Id, 3250, 3269)) add = 311;
        else if (InRange(e.Id, 3270, 3285)) add = 310;
        else if (InRange(e.Id, 3286, 3301)) add = 314;
        else if (InRange(e.Id, 3302, 3309)) add = 313;
        else if (InRange(e.Id, 3310, 3333)) add = 312;
        if (add != 0) {
            BattleGroundCode = static_cast<uint16_t>(code + add);
            return;
        }
    }
    int32_t water = 0, mountains = 0;
    std::array<int32_t, 5> groups{};
    // The three counts use windows of different sizes: 6 x 6 cells for water, 9 x 13 for mountain
    // pieces and 11 x 11 for ground kinds.
    for (int32_t c = cx - 3; c <= cx + 2; ++c)
        for (int32_t r = cy - 3; r <= cy + 2; ++r)
            if (InMap(c, r) && (CellByte(c, r, 0) == 80 || CellByte(c, r, 0) == 90)) ++water;
    for (int32_t c = cx - 4; c <= cx + 4; ++c)
        for (int32_t r = cy - 6; r <= cy + 6; ++r)
            if (InMap(c, r) && CellByte(c, r, 3) != 0) ++mountains;
    for (int32_t c = cx - 5; c <= cx + 5; ++c) {
        for (int32_t r = cy - 5; r <= cy + 5; ++r) {
            // Without this test, cells beyond the map's edge would read as kind 0 and be counted
            // in group 0.
            if (!InMap(c, r)) continue;
            switch (CellByte(c, r, 0)) {
                case 0: case 4: case 8: case 24: ++groups[0]; break;
                case 12: ++groups[1]; break;
                case 40: case 44: case 48: case 52: case 54: ++groups[2]; break;
                case 60: case 62: case 64: ++groups[3]; break;
                case 30: case 34: case 38: ++groups[4]; break;
                default: break;
            }
        }
    }
    // When both are present just one of the two is added, so the hundreds never reach 300. Equal
    // counts go to water: 5 and 5 add 200.
    if (mountains > 0 && water > 0) {
        code += water < mountains ? 100 : 200;
    } else {
        if (mountains > 0) code += 100;
        if (water > 0) code += 200;
    }
    int32_t groupAdd = 1;
    for (int g = 0; g < 5; ++g) {
        // A group needs at least 74 of the 121 cells, since 73 gives 60 after the division; two
        // groups can therefore never both qualify. The divisor stays 121 at the map's edge, where
        // fewer cells are counted. With no such group the digit is 1, the same as for group 1.
        if (groups[size_t(g)] * 100 / 121 > 60) {
            groupAdd = g;
            break;
        }
    }
    // Direction 0 with water but no mountains and 80 cells of group 3 gives 10000 + 1000 + 200 + 3
    // = 11203.
    BattleGroundCode = static_cast<uint16_t>(code + groupAdd);
}

}  // namespace qc
