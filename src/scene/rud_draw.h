// TRud_Draw: the tile-map ground of scene mode 0. It holds the terrain of the current tile
// map (sea cells, the ground kind and overlay pieces of every 48 x 48 cell, four lists of
// placed objects, one walk-block bit per 16 x 16 sub-cell), loads it by map id from the
// cell-grid archives, answers the walk and sea queries, and paints the ground, its coast
// and mountain pieces and its objects into the frame picture.
//
// Every count and size of a map entry is checked against the grids before anything of the
// current ground changes: a map that does not fit is a failed load and the previous ground
// stays whole.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/containers.h"

namespace qc {

class Tqo_MrgFile;

// One placed object of a map list: catalogue id and cell.
struct TRud_ObjEntry {
    uint32_t Id = 0;
    int32_t Column = 0;
    int32_t Row = 0;
};

// One catalogue entry of the ground objects.
class TRud_Com {
public:
    int32_t Id = -1;
    ByteString Name;
    int32_t Width = 0, Height = 0;
    int32_t AnchorX = 0, AnchorY = 0;
    uint8_t Flag1 = 0;
    int8_t FrameCount = -1;  // -1 (255 in the file): not animated
    int8_t FrameDelay = 0;
    uint8_t Flag2 = 0;
    int32_t Value = 0;
    TRect SourceRect{0, 0, 0, 0};
    bool Covered = false;
};

class TRud_Draw {
public:
    static constexpr int32_t kCell = 48;
    static constexpr int32_t kMaxColumns = 640;
    static constexpr int32_t kMaxRows = 480;
    static constexpr size_t kCellRecord = 5;
    static constexpr size_t kCellGridBytes = size_t{kMaxColumns} * kMaxRows * kCellRecord;
    static constexpr size_t kSeaGridBytes = 38400;
    static constexpr int32_t kBlockRows = 1441;
    static constexpr int32_t kBlockByteColumns = 241;
    static constexpr size_t kBlockGridBytes = size_t{kBlockRows} * kBlockByteColumns;  // 347,281
    static constexpr size_t kMaxListEntries = 3600;
    static constexpr int kTextureCount = 35;
    static constexpr int32_t kTextureWidth = 480;
    static constexpr int32_t kTextureHeight = 384;
    static constexpr int32_t kCacheColumns = 20;
    static constexpr int32_t kCacheRows = 15;
    static constexpr int kCatalogueSize = 3600;
    static constexpr int kPictureSlots = 50;
    static constexpr int kPhaseEntries = 1024;

    enum ListKind { kGroundList = 0, kStandingList = 1, kUpperList = 2, kTopList = 3 };

    // Opens the archives that exist under the data root (a missing archive holds nothing
    // and is not created), loads the edge mask, the plain mountain picture, the default
    // texture and the object catalogue, and builds the zone tables.
    TRud_Draw();
    ~TRud_Draw();
    TRud_Draw(const TRud_Draw&) = delete;
    TRud_Draw& operator=(const TRud_Draw&) = delete;

    // ---- ground ---------------------------------------------------------------------------
    // Replaces the whole ground by the named map's. False (and the previous ground kept)
    // when no cell-grid archive holds the map or its entry does not fit the grids.
    bool LoadGround(std::string_view mapIdText);
    // The map's entry after expansion, checked and taken in (tests, fuzzing): false and
    // nothing changed when it does not fit. `aliasedId` decides the map's kind.
    bool ApplyGroundEntry(const ByteString& expanded, std::string_view aliasedId, const ByteString& seaGrid);
    bool IsCellBlocked(int32_t u, int32_t v) const;
    void SetCellBlocked(int32_t x, int32_t y, bool blocked);
    bool IsSeaCell(int32_t x, int32_t y) const;
    // Sets or clears the ships' bit of one 48-pixel cell; cells outside the sea grid are
    // left alone.
    void SetSeaCellBlocked(int32_t column, int32_t row, bool blocked);
    // Replaces the sea grid by "dat\9857.sbk"; a missing file leaves it empty (all land).
    void LoadSeaGridFile();
    void RelocateToZoneSpot(int32_t mapId, int32_t& x, int32_t& y) const;
    void ComputeBattleGround(int32_t x, int32_t y, uint8_t direction);
    // Applies the id aliases of the cell grid ("9853" -> "9120", "6457" -> "1000" ...).
    static std::string AliasMapId(std::string_view id);
    static bool IsSeaCoastId(std::string_view aliasedId);
    static bool IsFlowingGroundId(std::string_view aliasedId);

    // Cell record access (column-major), inside the map only; 0 outside.
    uint8_t CellByte(int32_t c, int32_t r, int byteIndex) const;
    bool InMap(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < MapWidth && r < MapHeight; }
    const std::vector<TRud_ObjEntry>& List(ListKind kind) const { return lists_[kind]; }
    const uint8_t* SeaGridBytes() const { return seaGrid_.data(); }
    const uint8_t* BlockGridBytes() const { return blockGrid_.data(); }

    uint16_t MapWidth = 0;
    uint16_t MapHeight = 0;
    int32_t WaterStepX = 1;
    int32_t WaterStepY = 1;
    bool SeaCoast = false;
    bool FlowingGround = false;
    uint16_t BattleGroundCode = 10000;

    // ---- drawing --------------------------------------------------------------------------
    // Paints the ground for the camera's top-left map pixel into `target` and returns the
    // indices of the standing objects near the view.
    void DrawGround(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target, std::vector<int32_t>& standing);
    // Set when the frame's clear of `target` is owed to the next DrawGround, the frame's
    // first drawer: it clears only the rows its cells leave bare (all of them when the
    // cells do not span the target's width from its top) and resets the flag.
    bool ClearOwed = false;
    void ResetView();
    void LoadGroundTextures();
    void FreeGroundTextures();
    // Texture slot of a ground code; a code outside the 35 gives the default slot (logged
    // once per code).
    int32_t TexturePicture(int32_t code);
    TRect TextureOffset(int32_t c, int32_t r, int32_t code) const;
    static int32_t GroundOrder(int32_t code);
    // Texture number (0..34) of a ground code, -1 for other values.
    static int32_t TextureOfCode(int32_t code);

    int32_t FrameCounter = 0;
    int32_t WaterFrame = 0;
    uint32_t WaterFrameTick = 0;
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    int32_t VisibleColumns = 0;
    int32_t VisibleRows = 0;
    // Cells rendered into the cache since creation (tests and benchmarks).
    int64_t RenderedCells = 0;

    // ---- objects --------------------------------------------------------------------------
    static int32_t SlotOfObjectId(int64_t id);
    static int32_t ClassifyPickedObject(int64_t id);
    void DrawGroundObjects(Tqo_PlainPic& target);
    void DrawUpperObjects(Tqo_PlainPic& target);
    void DrawTopObjects(Tqo_PlainPic& target);
    void CollectStandingObjects(std::vector<int32_t>& out) const;
    // Appends to `out` the indices, in list order, of the entries of `kind` inside the
    // rows and columns given (both ends included).
    void EntriesNear(ListKind kind, int32_t rowLo, int32_t rowHi, int32_t colLo, int32_t colHi,
                     std::vector<int32_t>& out) const;
    bool DrawStandingObject(int32_t cameraX, int32_t cameraY, int32_t entryIndex, int32_t drawIndex,
                            Tqo_PlainPic& target);
    void SetPictureBudget(int64_t bytes) { PictureBudget = bytes; }
    const TRud_Com& CatalogueEntry(int32_t slot) const { return catalogue_[static_cast<size_t>(slot)]; }
    // Reads "pic\Comt2.Pos" and "Pic\S02.pak"; a missing or damaged file leaves the entries
    // read so far (logged).
    void LoadObjectCatalogue();
    // Sets the mouse point the picking tests against (the menu handler's point).
    void SetMousePoint(int32_t x, int32_t y) { mouseX_ = x, mouseY_ = y; }

    int64_t PictureBudget = 3145728;
    bool PickWorkMode = false;
    bool PickChildMode = false;
    int32_t PickedKind = -1;
    int32_t PickedGroundIndex = 0;
    int32_t ChildPickValue = -1;
    bool ChildPickHit = false;
    // Work-picture index of a field plot's crop item id: 0..13 a work picture, 100 + n crop
    // picture n.
    static int32_t CropPictureOf(int32_t itemId);
    // Decoded object pictures (tests).
    int32_t CachedPictureId(int slot) const { return pictureIds_[static_cast<size_t>(slot)]; }
    int32_t NextPictureSlot() const { return nextPictureSlot_; }

private:
    struct ZoneTable;
    struct Archive;
    // One cell of the ground cache: the frame it shows, a rendered flag per water frame
    // (the base's frame flags) and one 48 x 48 picture per frame.
    struct TRud_CahPic : Tqo_CahPic {
        std::array<Tqo_PlainPic, 3> pictures;
    };
    using CacheCell = TRud_CahPic;

    Tqo_MrgFile* OpenArchive(std::string_view name);
    int32_t FindIn(Tqo_MrgFile* archive, std::string_view entry) const;
    bool LoadMem8(Tqo_Mem8bit& pic, Tqo_MrgFile* archive, std::string_view entry);
    bool DecodeTexture(Tqo_MrgFile* archive, std::string_view name, Tqo_PlainPic& into);
    size_t CellOffset(int32_t c, int32_t r) const { return (size_t(c) * kMaxRows + size_t(r)) * kCellRecord; }
    void LoadPiecePictures();
    CacheCell& CacheAt(int32_t c, int32_t r);
    void RenderCells(int32_t camColumn, int32_t camRow);
    // The picture each of the frame's 13 x 18 ground cells copies, row by row.
    using CellPictures = std::array<const Tqo_PlainPic*, 13 * 18>;
    void PayOwedClear(int32_t cameraX, int32_t cameraY, const CellPictures& cells, Tqo_PlainPic& target);
    void BlendEdges(int32_t c, int32_t r, CacheCell& cell);
    void BlendNeighbour(int32_t c, int32_t r, int32_t mask, int32_t direction, int32_t code, CacheCell& cell);
    void DrawCoastLayer(Tqo_PlainPic& target);
    void DrawMountainLayer(Tqo_PlainPic& target);
    void DrawList(ListKind kind, Tqo_PlainPic& target);
    bool DrawObject(TRud_Com& com, int32_t x, int32_t y, int32_t k, Tqo_PlainPic& target);
    void DrawWorkOverlay(TRud_Com& com, int32_t x, int32_t y, Tqo_PlainPic& target);
    void LoadWorkPictures();
    void NextFrame(TRud_Com& com, int32_t k);
    void TrimPictureCache();
    void LogOnce(std::string_view what, int64_t value);

    std::vector<uint8_t> seaGrid_;
    std::vector<uint8_t> cellGrid_;
    std::vector<uint8_t> blockGrid_;
    std::array<std::vector<TRud_ObjEntry>, 4> lists_;
    // Each list's entry indices sorted by row (list order within a row), made on loading,
    // so a frame looks only at the rows near the view.
    std::array<std::vector<int32_t>, 4> byRow_;
    std::vector<std::unique_ptr<Archive>> archives_;
    std::vector<ZoneTable> zones_;

    // Drawing state.
    Tqo_MrgFile* rudCom_[11] = {};  // object and piece archives, Rud_Com12 .. Rud_Com
    Tqo_MrgFile* mapMrg_[11] = {};  // MapMrg15 .. MapMrg5
    Tqo_MrgFile* seaBk1_ = nullptr;
    Tqo_MrgFile* seaBk_ = nullptr;
    Tqo_MrgFile* rudJ5_ = nullptr;
    Tqo_MrgFile* rudJ4_ = nullptr;
    Tqo_MrgFile* rudJ_ = nullptr;
    Tqo_MrgFile* workPic2_ = nullptr;
    std::vector<std::unique_ptr<Tqo_PlainPic>> textures_;
    std::array<int32_t, kTextureCount> textureSlot_{};
    Tqo_PlainPic defaultTexture_;
    Tqo_Mem8bit edgeMask_;
    std::unique_ptr<Tqo_Mem8bit> coastPic_;
    std::unique_ptr<Tqo_Mem8bit> mountainPic_;
    Tqo_PlainPic workPiece_;
    // The 20 x 15 holders, owned here, laid over the map by GroundCache: its first index is
    // the column, cache cell (c, r) standing for map cell (camera column - 1 + c, camera
    // row - 1 + r).
    std::unique_ptr<CacheCell[]> cache_;
    Tqo_CacheArray GroundCache;
    int32_t camColumn_ = 0, camRow_ = 0, offsetX_ = -16, offsetY_ = -16;
    int32_t lastColumn_ = -1, lastRow_ = -1;
    bool drawnSinceReset_ = false;
    std::vector<int64_t> loggedOnce_;

    // Objects.
    std::vector<TRud_Com> catalogue_;
    std::array<int32_t, kPictureSlots> pictureIds_{};
    std::array<std::unique_ptr<Tqo_Mem8bit>, kPictureSlots> pictures_;
    int32_t nextPictureSlot_ = 0;
    std::array<uint8_t, kPhaseEntries> framePhase_{};
    std::array<uint8_t, kPhaseEntries> delayAdd_{};
    int32_t mouseX_ = -100000, mouseY_ = -100000;
    // Work-state pictures (18; 14 to 17 stay empty) and crop pictures (28), loaded once.
    bool workPicturesLoaded_ = false;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 18> workPictures_;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 28> cropPictures_;
    int32_t currentPlot_ = 0;
};

// The tile-map ground; exists while the world does (null otherwise).
TRud_Draw*& RudDraw();

}  // namespace qc
