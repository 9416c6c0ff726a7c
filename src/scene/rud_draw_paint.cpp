// Painting the tile-map ground: textures cut into 48 x 48 cells, the edges of
// higher-order neighbours blended over them, a sliding cache of rendered cells, the coast
// and mountain pieces on top.
#include <algorithm>
#include <exception>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/ijl_jpg.h"
#include "engine/util/locale_flag.h"
#include "scene/rud_draw.h"

namespace qc {

namespace {

// Ground codes in layer order, with their texture names.
struct GroundKind {
    int32_t code;
    const char* texture;
};
// The position in this table is the layer order, not the code: code 10 stands at 4, below code 4
// at 5. BlendEdges paints a neighbour over a cell when its position is higher, so moving a row
// changes which ground overlaps which.
constexpr GroundKind kGroundKinds[TRud_Draw::kTextureCount] = {
    {0, "Dirt1"},    {1, "Poison"},     {2, "Blood"},      {3, "FireSt"},    {10, "GWater2"},   {4, "Dirt2"},
    {8, "Dirt4"},    {12, "Dirt3"},     {20, "Road1"},     {24, "StonePlace1"}, {30, "MudPlace1"}, {34, "Desert2"},
    {35, "Desert3"}, {36, "Desert4"},   {37, "DRoad"},     {38, "Desert1"},  {40, "Leave"},     {44, "Grass1"},
    {48, "Grass2"},  {52, "Grass3"},    {54, "Grass4"},    {56, "Grass5"},   {60, "SnowGround"}, {62, "Ice1"},
    {64, "Snow1"},   {80, "Water1"},    {84, "Water2"},    {88, "Water3"},   {90, "Water4"},    {92, "Water5"},
    {94, "Water6"},  {96, "GWater1"},   {98, "water13"},   {99, "water14"},  {100, "water15"}};

// Texture numbers: the order in which textures are numbered and given slots.
constexpr const char* kTextureNames[TRud_Draw::kTextureCount] = {
    "Dirt1",  "Poison", "Blood",   "FireSt", "GWater2", "Dirt2",  "Dirt3",      "Road1",   "Desert1",
    "Leave",  "Grass1", "Grass2",  "Grass3", "Desert2", "StonePlace1", "MudPlace1", "Ice1", "Snow1",
    "Water1", "Water2", "Water3",  "Dirt4",  "SnowGround", "Water4", "Water5", "Water6", "Grass4",
    "Grass5", "GWater1", "Desert3", "Desert4", "DRoad", "water13", "water14", "water15"};

// Code -> (layer order, texture number), built once; -1 where the code is none of the 35.
struct CodeTables {
    // Both arrays are indexed by the ground code, so a code must fit in a byte; the positions
    // stored are below 35 and fit a signed byte beside the -1.
    std::array<int8_t, 256> order{};
    std::array<int8_t, 256> texture{};
    CodeTables() {
        order.fill(-1);
        texture.fill(-1);
        for (int i = 0; i < TRud_Draw::kTextureCount; ++i) {
            const auto code = static_cast<size_t>(kGroundKinds[i].code);
            order[code] = static_cast<int8_t>(i);
            // The two tables are joined by name, so the spelling must agree; a name without a
            // partner would leave -1 and the default texture. Code 8, "Dirt4", gets order 6 and
            // texture number 21.
            for (int t = 0; t < TRud_Draw::kTextureCount; ++t) {
                if (std::string_view(kTextureNames[t]) == kGroundKinds[i].texture) texture[code] = static_cast<int8_t>(t);
            }
        }
    }
};
const CodeTables& Codes() {
    // Built on the first call and shared from then on.
    static const CodeTables tables;
    return tables;
}

// Just the first code of each animated triple counts. The others, such as 84 or 92, are drawn as
// still ground when they stand in the map.
bool IsWaterCode(int32_t code) { return code == 80 || code == 90 || code == 98; }

// The frame code of an animated water code for water frame f.
int32_t WaterFrameCode(int32_t code, int32_t f) {
    // Any code other than 80 and 90 falls to the third row, so callers check IsWaterCode first.
    // Code 90 at frame 2 gives 94.
    static constexpr int32_t k80[3] = {80, 84, 88}, k90[3] = {90, 92, 94}, k98[3] = {98, 99, 100};
    const size_t i = static_cast<size_t>(f % 3);
    if (code == 80) return k80[i];
    if (code == 90) return k90[i];
    return k98[i];
}

// Coast pieces by group (index g' 1..14): source top, width, height, screen offset x.
struct CoastPiece {
    int16_t top, width, height, dx;
};
// Rows 0, 6 and 9 have width 0 and draw nothing. The last piece ends at 1392 + 96 = 1488, the
// distance DrawCoastLayer adds to reach the second set.
constexpr CoastPiece kCoast[15] = {
    {0, 0, 0, 0},        {0, 144, 144, 0},     {144, 144, 144, -48}, {288, 144, 144, 0},  {432, 144, 96, 0},
    {528, 144, 144, 0},  {0, 0, 0, 0},         {672, 144, 144, 0},   {816, 144, 96, -48}, {0, 0, 0, 0},
    {912, 144, 144, -48}, {1056, 144, 144, -48}, {1200, 96, 96, 0},   {1296, 96, 96, 0},   {1392, 96, 96, 0}};

// Mountain pieces of the plain layout by group 1..14. The bottom is cut by the mountain
// code b of the cell two rows below and its group bg: `bottomA` when bg is one of
// bgA (-1 unused) or (zeroA and b = 0); else `bottomB` when bg = bgB; else `bottom`.
struct MountainPiece {
    // The bottom is a row in the source picture, not a height: group 1 normally shows rows 0 to
    // 144.
    int16_t width, top, bottom;
    // A group computed from a map byte is never negative, so -1 here and in bgB can never match.
    int8_t bgA1, bgA2;
    bool zeroA;
    int16_t bottomA;
    int8_t bgB;
    int16_t bottomB;
    int16_t dx, dy;
};
constexpr MountainPiece kMountain[15] = {
    {0, 0, 0, -1, -1, false, 0, -1, 0, 0, 0},
    {144, 0, 144, 5, -1, true, 240, -1, 0, -48, 0},
    {144, 240, 288, 10, -1, true, 480, -1, 0, -96, 0},
    {96, 480, 576, -1, -1, true, 672, -1, 0, -48, 48},
    {144, 672, 796, 5, -1, false, 864, -1, 0, -48, 0},
    {144, 864, 960, 5, 1, true, 1056, 13, 988, 0, 0},
    {96, 864, 912, -1, -1, false, 0, -1, 0, -48, 48},
    {96, 1056, 1152, 5, -1, false, 1248, -1, 0, -48, 48},
    {144, 1248, 1382, 10, -1, false, 1440, -1, 0, -96, 0},
    {96, 1344, 1392, -1, -1, false, 0, -1, 0, -48, 0},
    {144, 1440, 1536, 10, 2, true, 1632, 14, 1564, -144, 0},
    {96, 1632, 1738, 10, -1, false, 1824, -1, 0, -48, 48},
    {96, 1824, 1920, -1, -1, false, 0, -1, 0, -48, 0},
    {96, 1920, 2016, -1, -1, false, 0, -1, 0, -48, 0},
    {96, 2016, 2108, -1, -1, false, 0, -1, 0, -48, 0}};

// Mountain pieces of the flowing-ground layout by group 0..15: source top and height
// (0 = no piece); every piece is 48 wide.
constexpr int16_t kFlowTop[16] = {0, 0, 48, 96, 144, 192, 0, 288, 384, 0, 432, 528, 624, 672, 720, 768};
// Each top in the table above is the sum of the heights before it, so changing one height moves
// the tops that follow. Group 5 starts at 192 and is 96 high, which puts group 7 at 288.
constexpr int16_t kFlowHeight[16] = {0, 48, 48, 48, 48, 96, 0, 96, 48, 0, 96, 96, 48, 48, 48, 48};

// In the flowing layout 46 would otherwise be the first variant of group 15, a group that has a
// height; 47 and 48 are still drawn.
bool NoPiece(int32_t p) { return p == 0 || p == 46 || p == 92; }

}  // namespace

// Gives -1 for a code outside a byte or not in the table. That is below every real layer, so
// BlendEdges never paints such a neighbour over a cell.
int32_t TRud_Draw::GroundOrder(int32_t code) {
    if (code < 0 || code > 255) return -1;
    return Codes().order[static_cast<size_t>(code)];
}

int32_t TRud_Draw::TextureOfCode(int32_t code) {
    if (code < 0 || code > 255) return -1;
    return Codes().texture[static_cast<size_t>(code)];
}

// Drawing code calls this in every frame, so repeats are dropped. The key is made from the length
// of the text and the value; the text itself is not compared.
void TRud_Draw::LogOnce(std::string_view what, int64_t value) {
    const int64_t key = (static_cast<int64_t>(what.size()) << 40) ^ value;
    if (std::find(loggedOnce_.begin(), loggedOnce_.end(), key) != loggedOnce_.end()) return;
    loggedOnce_.push_back(key);
    LogWarning("ground: " + std::string(what) + " " + std::to_string(value));
}

// False means the entry is absent or could not be read. The exception is caught here, so one
// damaged picture does not stop the loading of the others.
bool TRud_Draw::LoadMem8(Tqo_Mem8bit& pic, Tqo_MrgFile* archive, std::string_view entry) {
    const int32_t index = FindIn(archive, entry);
    if (index < 0) return false;
    try {
        archive->SeekEntry(index, 0);
        pic.LoadFromArchive(*archive, index);
        return true;
    } catch (const std::exception& e) {
        LogError("ground: picture " + std::string(entry) + " unreadable: " + e.what());
        return false;
    }
}

// True means that the entry was found, not that it was decoded, so LoadGroundTextures does not go
// on to the second archive for a damaged one. The pixels are decoded as 24-bit rows first and then
// converted to 16-bit.
bool TRud_Draw::DecodeTexture(Tqo_MrgFile* archive, std::string_view name, Tqo_PlainPic& into) {
    const int32_t index = FindIn(archive, name);
    if (index < 0) return false;
    TIJL_JpgToBmp jpeg;
    jpeg.OpenEntry(index, *archive);
    const int64_t stride = TIJL_JpgToBmp::RowBytes(kTextureWidth, 3);
    std::vector<uint8_t> bgr(static_cast<size_t>(stride * kTextureHeight), 0);
    // The tests run from left to right, so DecodeRect is reached just when the picture is ready
    // and has three channels.
    if (!jpeg.Ready() || jpeg.Channels() != 3 ||
        !jpeg.DecodeRect(bgr.data(), bgr.size(), TRect{0, 0, kTextureWidth, kTextureHeight})) {
        LogError("ground: texture " + std::string(name) + " is not a colour JPEG");
        return true;  // found, but left as it was
    }
    if (into.Width() != kTextureWidth || into.Height() != kTextureHeight) into.SetSize(kTextureWidth, kTextureHeight);
    TIJL_JpgToBmp::BitmapToRgb565(bgr.data(), kTextureWidth, kTextureHeight, stride, into.Pixels());
    return true;
}

// SeaCoast and FlowingGround must be set before this call, and it must run again when they change:
// DrawMountainLayer picks its source layout by the same flag. An entry that fails to load leaves a
// blank picture.
void TRud_Draw::LoadPiecePictures() {
    coastPic_ = std::make_unique<Tqo_Mem8bit>();
    mountainPic_ = std::make_unique<Tqo_Mem8bit>();
    for (Tqo_Mem8bit* p : {coastPic_.get(), mountainPic_.get()}) {
        p->SetKeyMask(1);
        p->SetColorKey(0);
    }
    if (SeaCoast) LoadMem8(*coastPic_, rudCom_[7], "Coast2");
    else LoadMem8(*coastPic_, rudCom_[10], "Coast");
    if (FlowingGround) LoadMem8(*mountainPic_, rudCom_[6], "MazRoad");
    else LoadMem8(*mountainPic_, rudCom_[10], "Mt1");
}

void TRud_Draw::ResetView() {
    VisibleColumns = (800 - offsetX_) / kCell + 2;
    VisibleRows = (512 - offsetY_) / kCell + 2;
    // The -1 makes the next DrawGround lay its cell cache anew instead of sliding it.
    lastColumn_ = lastRow_ = -1;
    offsetX_ = offsetY_ = -16;
    WaterStepX = WaterStepY = 1;
    FrameCounter = 0;
    // Random phases and delays keep objects drawn one after another from moving in step.
    for (size_t i = 0; i < kPhaseEntries; ++i) {
        framePhase_[i] = static_cast<uint8_t>(Random().Next(8));
        delayAdd_[i] = static_cast<uint8_t>(Random().Next(8));
    }
}

// Scans layer 0 of the whole map, so the map must be loaded first, and then loads the textures it
// found. The slots are numbered without gaps in texture order, with the default texture after
// them.
void TRud_Draw::LoadGroundTextures() {
    std::array<bool, kTextureCount> used{};
    for (int32_t c = 0; c < MapWidth; ++c) {
        for (int32_t r = 0; r < MapHeight; ++r) {
            const int32_t code = CellByte(c, r, 0);
            if (IsWaterCode(code)) {
                // The map holds just the first code of an animated water, but TexturePicture will
                // ask for all three.
                for (int f = 0; f < 3; ++f) used[size_t(TextureOfCode(WaterFrameCode(code, f)))] = true;
            } else if (TextureOfCode(code) >= 0) {
                used[size_t(TextureOfCode(code))] = true;
            }
        }
    }
    FreeGroundTextures();
    int32_t n = 0;
    // If textures 0, 5 and 10 are used, they get slots 0, 1 and 2, and the rest get -1.
    for (int t = 0; t < kTextureCount; ++t) textureSlot_[size_t(t)] = used[size_t(t)] ? n++ : -1;
    // The bound includes n, which makes one picture more than there are used textures; the last is
    // the default that TexturePicture falls back to.
    for (int32_t i = 0; i <= n; ++i) {
        textures_.push_back(std::make_unique<Tqo_PlainPic>());
        textures_.back()->SetSize(kTextureWidth, kTextureHeight);
    }
    for (int t = 0; t < kTextureCount; ++t) {
        if (!used[size_t(t)]) continue;
        std::string name = kTextureNames[t];
        // Sea-coast maps show the sea's own water.
        if (SeaCoast && name.size() == 6 && name.compare(0, 5, "Water") == 0 && name[5] >= '1' && name[5] <= '6') {
            // "Water1" becomes "water7" and "Water6" becomes "water12". The length test keeps the
            // seven-letter names such as "water13" out.
            name = "water" + std::to_string(name[5] - '0' + 6);
        }
        Tqo_PlainPic& pic = *textures_[size_t(textureSlot_[size_t(t)])];
        // The second archive is tried when the first lacks the entry; the message appears when
        // neither has it.
        if (!DecodeTexture(rudJ5_, name, pic) && !DecodeTexture(rudJ4_, name, pic)) {
            ShowConvertedMessage(ByteString(name) + "缺图");
        }
    }
    std::copy_n(defaultTexture_.Pixels(), size_t{kTextureWidth} * kTextureHeight, textures_.back()->Pixels());
}

// With no pictures left, TexturePicture returns -1 and the callers skip the cell until textures
// are loaded again.
void TRud_Draw::FreeGroundTextures() {
    textures_.clear();
    textureSlot_.fill(-1);
}

// Returns an index into textures_, not a texture number. With 12 textures and the default loaded,
// the fallback is 12; with nothing loaded it is -1, which callers must test. Water codes are first
// replaced by the code of the current frame.
int32_t TRud_Draw::TexturePicture(int32_t code) {
    if (IsWaterCode(code)) code = WaterFrameCode(code, WaterFrame);
    const int32_t t = TextureOfCode(code);
    const int32_t fallback = static_cast<int32_t>(textures_.size()) - 1;
    if (t < 0) {
        LogOnce("ground code outside the 35, default texture used:", code);
        return fallback;
    }
    const int32_t slot = textureSlot_[size_t(t)];
    return slot >= 0 ? slot : fallback;
}

// Picks the texture square by map position, so neighbouring cells join up. For scrolling codes at
// column 13 and ScrollX 100 the left edge is 4 * 48 + 100 = 292. The remainders 432 and 336 keep
// such a square within 480 x 384, the area the other codes use. It relies on c, r and the scroll
// values not being negative.
TRect TRud_Draw::TextureOffset(int32_t c, int32_t r, int32_t code) const {
    int32_t left, top;
    if (code == 1 || code == 2 || code == 3 || code == 10) {
        left = ((c % 9) * kCell + ScrollX) % 432;
        top = ((r % 7) * kCell + ScrollY) % 336;
    } else {
        left = (c % 10) * kCell;
        top = (r % 8) * kCell;
    }
    return TRect{left, top, left + kCell, top + kCell};
}

// The cache's first index runs along map columns, which is why RefRow is subtracted from c. The
// cell must lie in the current window, and the reference serves until the window moves.
TRud_Draw::CacheCell& TRud_Draw::CacheAt(int32_t c, int32_t r) {
    // Map cell (c, r) of the current view; DrawGround has moved the window over it.
    const int32_t i = c - GroundCache.RefRow(), j = r - GroundCache.RefCol();
    Tqo_CacheArray::Cell slot;
    GroundCache.GetCell(i, j, slot);
    CacheCell& cell = *static_cast<CacheCell*>(static_cast<Tqo_CahPic*>(slot.object));
    if (slot.flag == 0) {
        // Newly in view: the holder came back reset (frame 0, nothing rendered). A cell
        // off the map is never rendered and shows black.
        if (!InMap(c, r)) {
            for (Tqo_PlainPic& p : cell.pictures) std::fill_n(p.Pixels(), size_t{kCell} * kCell, uint16_t{0});
        }
        // Marks the holder as set up, so a cell off the map is blackened once and not on every
        // call.
        GroundCache.SetFlag(i, j, 1);
    }
    return cell;
}

// Paints cells that have no picture for the current frame yet, over the same 13 x 18 block that
// DrawGround copies. WaterFrame and the cache window must be up to date before it runs.
void TRud_Draw::RenderCells(int32_t camColumn, int32_t camRow) {
    for (int32_t r = camRow; r < camRow + 13; ++r) {
        for (int32_t c = camColumn; c < camColumn + 18; ++c) {
            if (!InMap(c, r) || CellByte(c, r, 2) != 0) continue;
            CacheCell& cell = CacheAt(c, r);
            const int32_t code = CellByte(c, r, 0);
            // A water cell keeps one picture for each water frame, so after a full cycle nothing
            // is painted again. Other cells use picture 0.
            cell.frameIndex = IsWaterCode(code) ? WaterFrame : 0;
            const size_t f = size_t(cell.frameIndex);
            // Flowing ground is painted in every frame, because its texture squares and those of
            // its neighbours move with the scroll.
            if (!FlowingGround && cell.frameFlags[f] != 0) continue;
            const int32_t slot = TexturePicture(code);
            if (slot < 0) continue;  // no map loaded
            // The own texture is copied whole first; the edges have to come after it or they would
            // be overwritten.
            cell.pictures[f].BlitRect(0, 0, *textures_[size_t(slot)], TextureOffset(c, r, code), 0);
            cell.frameFlags[f] = 1;
            ++RenderedCells;
            BlendEdges(c, r, cell);
        }
    }
}

// Gathers the eight neighbours, sorts them by layer and blends those above the cell's own layer,
// lowest first, so the highest ends on top.
void TRud_Draw::BlendEdges(int32_t c, int32_t r, CacheCell& cell) {
    struct Entry {
        int32_t order, code, mask, direction;
    };
    const int32_t own = GroundOrder(CellByte(c, r, 0));
    static constexpr int32_t kDx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static constexpr int32_t kDy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
    std::array<Entry, 8> e{};
    for (int k = 0; k < 8; ++k) {
        const int32_t nc = c + kDx[k], nr = r + kDy[k];
        if (InMap(nc, nr)) {
            const int32_t code = CellByte(nc, nr, 0);
            // The edge shape comes from the neighbour's own layer 1 byte. The direction runs
            // against k: the neighbour above, k = 1, uses row 6 of the edge mask.
            e[size_t(k)] = Entry{GroundOrder(code), code, CellByte(nc, nr, 1), 7 - k};
        } else {
            // Code -1 marks a place off the map, which the last loop skips.
            e[size_t(k)] = Entry{0, -1, 0, 7 - k};
        }
    }
    for (size_t i = 0; i < 8; ++i)
        for (size_t k = i + 1; k < 8; ++k)
            if (e[k].order < e[i].order) std::swap(e[i], e[k]);
    for (const Entry& n : e) {
        if (n.code >= 0 && n.order > own) BlendNeighbour(c, r, n.mask, n.direction, n.code, cell);
    }
}

void TRud_Draw::BlendNeighbour(int32_t c, int32_t r, int32_t mask, int32_t direction, int32_t code,
                               CacheCell& cell) {
    // The water range below ends at 94, so codes 96 and 98 to 100 can blend over any lower ground.
    const int32_t own = CellByte(c, r, 0);
    // Water edges are painted only over water.
    if (code >= 80 && code <= 94 && !(own >= 80 && own <= 94)) return;
    const int32_t slot = TexturePicture(code);
    if (slot < 0) return;
    // The scratch picture takes the neighbour's texture, then the edge mask drawn over it, and the
    // result is laid on the cell. Mask 3 and direction 6 take the square at (144, 288). Each call
    // overwrites the whole scratch picture, so nothing remains from the neighbour before.
    workPiece_.BlitRect(0, 0, *textures_[size_t(slot)], TextureOffset(c, r, code), 0);
    workPiece_.BlitRect(0, 0, edgeMask_, TRect{mask * kCell, direction * kCell, mask * kCell + kCell,
                                               direction * kCell + kCell}, 1);
    cell.pictures[size_t(cell.frameIndex)].Blit(0, 0, workPiece_, 1);
}

// The byte holds group and variant together: 8 gives group 2, variant 1, the square at (144, 144)
// shifted 48 pixels left. The loop goes beyond the view because a piece is up to three cells wide
// and reaches out of its own cell.
void TRud_Draw::DrawCoastLayer(Tqo_PlainPic& target) {
    for (int32_t r = camRow_ - 2; r <= camRow_ + VisibleRows + 3; ++r) {
        for (int32_t c = camColumn_ - 2; c <= camColumn_ + VisibleColumns + 3; ++c) {
            if (!InMap(c, r)) continue;
            const int32_t p = CellByte(c, r, 4);
            if (NoPiece(p)) continue;
            const int32_t g = (p - 1) / 3, v = (p - 1) % 3;
            int32_t h = 0, gi = g;
            if (g >= 16 && g <= 29) {
                h = 1;
                // Groups 16 to 29 are the same 14 shapes in the second set: byte 50 gives group
                // 16, so shape 1 with its top moved down by 1488.
                gi = g - 15;
            } else if (g < 1 || g > 14) {
                continue;
            }
            const CoastPiece& piece = kCoast[gi];
            if (piece.width == 0) continue;
            const int32_t left = v * piece.width, top = piece.top + 1488 * h;
            const int32_t x = (c - camColumn_) * kCell - offsetX_ + piece.dx;
            const int32_t y = (r - camRow_) * kCell - offsetY_;
            target.BlitRect(x, y, *coastPic_, TRect{left, top, left + piece.width, top + piece.height}, 1);
        }
    }
}

void TRud_Draw::DrawMountainLayer(Tqo_PlainPic& target) {
    // The two layouts read the same map byte but use different tables and pictures.
    if (FlowingGround) {
        for (int32_t r = camRow_ - 2; r <= camRow_ + VisibleRows + 3; ++r) {
            for (int32_t c = camColumn_ - 2; c <= camColumn_ + VisibleColumns + 3; ++c) {
                if (!InMap(c, r)) continue;
                const int32_t p = CellByte(c, r, 3);
                if (NoPiece(p)) continue;
                const int32_t g = (p - 1) / 3, v = (p - 1) % 3;
                // The bound protects the 16-entry tables; groups 0, 6 and 9 have no height and are
                // skipped.
                if (g < 0 || g > 15 || kFlowHeight[g] == 0) continue;
                const int32_t x = (c - camColumn_) * kCell - offsetX_;
                const int32_t y = (r - camRow_) * kCell - offsetY_;
                target.BlitRect(x, y, *mountainPic_, TRect{v * 48, kFlowTop[g], v * 48 + 48, kFlowTop[g] + kFlowHeight[g]},
                                1);
            }
        }
        return;
    }
    // Starts four rows above the view because the tallest cut, 240 pixels, is five cells high and
    // so still reaches the first visible row.
    for (int32_t r = camRow_ - 4; r <= camRow_ + VisibleRows + 1; ++r) {
        for (int32_t c = camColumn_; c <= camColumn_ + VisibleColumns + 1; ++c) {
            if (!InMap(c, r)) continue;
            const int32_t p = CellByte(c, r, 3);
            // Values 1 to 45 give groups 0 to 14, the rows of kMountain.
            if (p < 1 || p > 45) continue;
            const int32_t g = (p - 1) / 3, v = (p - 1) % 3;
            if (g == 0) continue;
            const MountainPiece& m = kMountain[g];
            const int32_t b = CellByte(c, r + 2, 3);  // 0 outside the map
            const int32_t bg = (b - 1) / 3;           // truncating: b = 0 gives 0
            int32_t bottom = m.bottom;
            // For group 5, b = 0 cuts at 1056, a height of 192; b from 40 to 42 is group 13 and
            // cuts at 988; a group with no match cuts at 960. The test on b itself tells an empty
            // cell from values 1 to 3, which also give group 0.
            if (bg == m.bgA1 || bg == m.bgA2 || (m.zeroA && b == 0)) bottom = m.bottomA;
            else if (bg == m.bgB) bottom = m.bottomB;
            const int32_t left = v * m.width;
            const int32_t x = (c - camColumn_) * kCell - offsetX_ + m.dx;
            const int32_t y = (r - camRow_) * kCell - offsetY_ + m.dy;
            target.BlitRect(x, y, *mountainPic_, TRect{left, m.top, left + m.width, bottom}, 1);
        }
    }
}

void TRud_Draw::PayOwedClear(int32_t cameraX, int32_t cameraY, const CellPictures& cells, Tqo_PlainPic& target) {
    // Cleared before any early exit, so the debt is dropped even when the target has no pixels.
    ClearOwed = false;
    // The 13 x 18 cells are copied whole and opaque from (x0, y0): when every one is a full
    // 48 x 48 picture and they span the width from the top, only the rows below them are
    // left bare (offset - 24 rows at the bottom, at most 23, when the camera's offset in its
    // cell is over 24).
    const bool whole = std::all_of(cells.begin(), cells.end(), [](const Tqo_PlainPic* p) {
        return p->Pixels() && p->Width() == kCell && p->Height() == kCell;
    });
    const int64_t x0 = int64_t{camColumn_} * kCell - cameraX, y0 = int64_t{camRow_} * kCell - cameraY;
    int64_t bare = 0;
    // If one condition fails, bare stays 0 and the whole target is blackened. With an offset of 40
    // the cells end at -40 + 624 = 584, so a target of 600 rows has its last 16 cleared.
    if (whole && x0 <= 0 && x0 + 18 * kCell >= target.Width() && y0 <= 0) bare = std::max<int64_t>(0, y0 + 13 * kCell);
    if (!target.Pixels()) return;
    for (int64_t y = bare; y < target.Height(); ++y) {
        // Pitch counts bytes, so the row start is found through a byte pointer before the 16-bit
        // pixels are filled.
        auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(target.Pixels()) + y * target.Pitch());
        std::fill_n(row, target.Width(), uint16_t{0});
    }
}

// Draws one frame from the bottom up: cells, coast, mountains, ground objects. The standing
// objects are not drawn but returned in standing. The camera fields set first are read by every
// step after them.
void TRud_Draw::DrawGround(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target, std::vector<int32_t>& standing) {
    camColumn_ = cameraX / kCell;
    camRow_ = cameraY / kCell;
    offsetX_ = cameraX % kCell;
    offsetY_ = cameraY % kCell;
    // Must come before the objects are drawn, since DrawObject in work mode accepts a hit just
    // while this is -1.
    PickedKind = -1;
    if (SeaCoast) {
        const uint32_t now = TickNow();
        // The unsigned difference stays right when the tick counter wraps round.
        if (now - WaterFrameTick > 1200) {
            WaterFrame = (WaterFrame + 1) % 3;
            WaterFrameTick = now;
        }
    } else {
        // Counts 0 to 6 show frame 0, 7 to 13 frame 1 and 14 to 19 frame 2.
        WaterFrame = (FrameCounter % 20) / 7;
    }
    // The cache window starts one cell up and left of the camera's cell; it is laid anew
    // after a reset of the view and slides along whenever the camera's cell changes.
    if (lastColumn_ == -1) {
        GroundCache.ResetWithObjects(camColumn_ - 1, camRow_ - 1);
    } else if (camColumn_ != lastColumn_ || camRow_ != lastRow_) {
        GroundCache.RecentreWithObjects(camColumn_ - 1, camRow_ - 1);
    }
    RenderCells(camColumn_, camRow_);
    // The pictures are gathered before any is copied, so that PayOwedClear can check them all. The
    // pointers hold because the window does not move again in this call.
    CellPictures cells;
    for (int32_t r = 0; r < 13; ++r) {
        for (int32_t c = 0; c < 18; ++c) {
            CacheCell& cell = CacheAt(camColumn_ + c, camRow_ + r);
            // Row by row: row 2, column 5 is entry 41.
            cells[size_t(r * 18 + c)] = &cell.pictures[size_t(cell.frameIndex)];
        }
    }
    if (ClearOwed) PayOwedClear(cameraX, cameraY, cells, target);
    for (int32_t r = 0; r < 13; ++r) {
        for (int32_t c = 0; c < 18; ++c) {
            const int32_t mc = camColumn_ + c, mr = camRow_ + r;
            target.Blit(mc * kCell - cameraX, mr * kCell - cameraY, *cells[size_t(r * 18 + c)], 0);
        }
    }
    DrawCoastLayer(target);
    DrawMountainLayer(target);
    DrawGroundObjects(target);
    standing.clear();
    CollectStandingObjects(standing);
    // Advanced after the drawing, so the whole frame sees one value. The wrap at 100 is a multiple
    // of 20, so the water cycle above runs on without a jump.
    FrameCounter = (FrameCounter + 1) % 100;
    if (FlowingGround && FrameCounter % 6 == 0) {
        // The remainder is taken twice because it can be negative in C++: 0 minus a step of 1
        // gives -1 and ends as 431, a value TextureOffset can use.
        ScrollX = ((ScrollX - WaterStepX) % 432 + 432) % 432;
        ScrollY = ((ScrollY - WaterStepY) % 336 + 336) % 336;
    }
    // Kept for the next call, which compares them to decide whether the cache window has to slide.
    lastColumn_ = camColumn_;
    lastRow_ = camRow_;
}

}  // namespace qc
