// TVy_SceneHandle: the one current scene map (the ground of scene mode 1 and the battle
// grounds): the ground picture, a walk grid of 20 x 20-pixel cells, up to 800 picture
// elements in four groups (2 below everything, 3 sorted with the characters, 4 and 5 on
// top) and up to ten fight areas. Scene maps are entries of "dat\WSG.dat" .. "dat\WSG11.dat"
// and "dat\WSG99.dat"; a load is validated into a temporary and committed at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "scene/scene_elm.h"

namespace qc {

class TGroundHandle;
class Tqo_PlainPic;

struct TFightArea {
    int16_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    int32_t CellSize = 0;
    // CellSize x CellSize cells of 4 bytes, cell (a, b) at (a * CellSize + b) * 4.
    std::vector<uint8_t> Cells;
};

class TVy_SceneHandle {
public:
    static constexpr int32_t kCell = 20;
    static constexpr int32_t kMaxRows = 350;
    static constexpr int32_t kMaxColumns = 343;
    static constexpr int32_t kWalkRowBytes = 43;
    static constexpr int32_t kGroupSize = 200;
    static constexpr int32_t kMaxFightAreas = 10;
    static constexpr int32_t kMaxAreaSide = 251;
    static constexpr int32_t kRevealFlags = 22;

    // Opens the element and scene-map archives that exist; `openArchives` false keeps
    // them closed (tests that load from bytes).
    explicit TVy_SceneHandle(bool openArchives = true);
    ~TVy_SceneHandle();
    TVy_SceneHandle(const TVy_SceneHandle&) = delete;
    TVy_SceneHandle& operator=(const TVy_SceneHandle&) = delete;

    // Loads a scene map by name (a map number or "g" and digits). A name that is neither
    // raises a conversion error before anything changes; a damaged entry raises a read
    // or range error and leaves the previous scene map in place. The two exchanged battle
    // grounds keep their names while a battle of fight kind 3 numbered 5609 .. 5708 runs;
    // every call clears the control bar's reveal flags.
    void LoadSceneMap(const ByteString& name);
    // Validates and commits one scene-map entry's bytes (the part of LoadSceneMap after
    // the entry was found); all or nothing.
    void LoadFromBytes(const ByteString& paddedName, const ByteString& entry);
    static int32_t ResolveSceneNumber(int32_t number);
    // The entry name of a requested name: numbers padded to four digits, the two
    // exchanged battle grounds swapped unless `keepGroundName`.
    static ByteString EntryNameOf(const ByteString& name, bool keepGroundName);

    void ResetElements();
    void ClearFightAreas();
    bool IsCellBlocked(int32_t row, int32_t column) const;
    // Moves the point onto a free cell: the probe search is bounded by the grid, and a
    // point that finds none (or would leave the map) keeps where step 1 put it.
    void PlaceOnFreeCell(int32_t& x, int32_t& y) const;
    int32_t NearestFightArea(int32_t x, int32_t y) const;
    void BlockNpcFootprint(uint16_t pictureCode, uint16_t x, uint16_t y);
    // Applies `codes` (entries 0 .. count - 1, at most the list's length and 200) to the
    // group-3 elements of a house map; the fixed places are read only from a list long
    // enough to hold them.
    void ApplyHouseLayout(const std::vector<int32_t>& codes, int32_t count);
    // Patches the group-3 elements 0 .. count - 1 from `codes` where a code says so: 0 is
    // skipped, a picture number renames, shows and loads, 5 or a code past the pictures
    // hides; any other code (2 among them) leaves the element as it is.
    void RefreshElementPictures(const std::vector<int32_t>& codes, int32_t count);

    // ---- drawing (by layers) ----
    using SortList = std::vector<std::pair<int32_t, int32_t>>;  // (group-3 index, depth key)
    // The own avatar's map (house-map offsets and flag maps).
    int32_t OwnMapId = 0;
    void DrawGroundLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target, SortList& list);
    void DrawElement(int32_t camX, int32_t camY, int32_t index, uint8_t rowMode, uint8_t tint,
                     Tqo_PlainPic& target);
    void DrawTopLayer(int32_t camX, int32_t camY, Tqo_PlainPic& target);
    bool IsFlagElementShown(int32_t index, int64_t number);
    static bool IsFlagMap(int32_t mapId);
    static int32_t DepthKey(const TElmHandle& e) { return int32_t{e.DepthRow} * 20 + 20; }

    TElmHandle& Element(int32_t group, int32_t index);
    // Renames an element (cut to 50 bytes) and loads the picture of its new name.
    void LoadElementPicture(int32_t group, int32_t index, const ByteString& name);
    int32_t ElementCount(int32_t group) const;

    // ---- state ----
    std::unique_ptr<TGroundHandle> Ground;
    ByteString GroundName;
    uint16_t MapWidth = 0, MapHeight = 0;
    uint16_t RowCount = 0, ColumnCount = 0;
    std::vector<uint8_t> WalkGrid = std::vector<uint8_t>(kMaxRows * kMaxRows, 0);
    bool GroundLoaded = false;
    ByteString LoadedName;
    bool ShowAllLayers = true;
    uint8_t FrameRowMode = 0, TintMode = 0;
    int32_t FightAreaCount = 0;
    std::array<TFightArea, kMaxFightAreas> FightAreas{};
    std::array<std::array<TElmHandle, kGroupSize>, 4> ElementGroups;
    std::array<uint16_t, 4> ElementCounts{};

private:
    void ApplyGroundFixUps();
    void ApplyForcedWeather();
    TElmHandle::DrawModes Modes() const { return {FrameRowMode, TintMode, OwnMapId}; }

    SceneElementArchives elementArchives_;
    std::array<std::unique_ptr<Tqo_MrgFile>, 12> mapArchives_;  // searched from [0]
    bool archivesOpen_ = false;
};

// The scene holder, made with the world (null outside the game stage).
TVy_SceneHandle*& VySceneHandle();

}  // namespace qc
