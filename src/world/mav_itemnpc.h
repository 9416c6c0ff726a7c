// The world objects the server places on the current map beside characters, NPCs and
// ground items (campfires, the wish tree, sand castles, resource areas, stall signs), in
// one table of 2,500 slots. The table is made by the first message that needs it and
// freed when another map is entered, so every object and picture belongs to one visit.
//
// Stall signs carry the stall's goods as ground items of the owner and, in their second
// form, advertisement lines shown in a speech bubble that rotates every 3 seconds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/bytestring.h"
#include "engine/picture/mem8bit.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_MapCtrl;
class Tqo_PlainPic;
namespace platform {
class Surface;
}

namespace item_npc_kind {
inline constexpr uint8_t kCampfire = 1;
inline constexpr uint8_t kWishTree = 3;
inline constexpr uint8_t kSandCastle = 6;
inline constexpr uint8_t kResourceArea = 21;
inline constexpr uint8_t kStallSign = 22;
}  // namespace item_npc_kind

// The stall mark: bit 3 of a visible character's state byte, set while it keeps a stall.
inline constexpr uint8_t kStallMarkBit = 0x08;

// One goods record of a stall message: the goods' place byte and item id.
struct StallGoodsUnit {
    uint8_t Place = 0;
    uint16_t ItemId = 0;
};

// An object is a world element: drawn with a hit test it becomes the hovered element.
class TMav_ItemNpc : public Tqo_Element {
public:
    explicit TMav_ItemNpc(uint8_t kind);

    int32_t Id = 0;
    int32_t X = 0, Y = 0;
    int32_t AnchorX = 0, AnchorY = 0;
    int32_t SecondX = 0, SecondY = 0;
    uint32_t LastFrameTime = 0;
    uint32_t LastSecondTime = 0;
    uint8_t Rise = 0;
    uint16_t FrameA = 0, FrameB = 0;
    uint8_t FrameCountA = 0, FrameCountB = 0;
    uint16_t Interval = 0;
    uint8_t Kind = 0;
    uint8_t Style = 0;
    uint8_t State = 0;
    uint8_t Stage = 0;
    platform::Rect FrameRectA{}, FrameRectB{};
    uint8_t EffectRunning = 0;
    ByteString Name;
    int16_t Change = 0;
    uint16_t AreaCode = 0;
    std::array<std::array<int16_t, 2>, 3> Footprints{};
    uint8_t OffsetRow = 0;
    // A stall's advertisement lines (each at most 50 bytes).
    std::array<ByteString, 5> BannerLines{};
    uint8_t BannerLineCount = 0;
    uint8_t BannerCurrent = 0;
    uint32_t BannerSwitchTime = 0;
    uint16_t BannerColour = 0xF800;
    uint8_t StagedByte = 0;
    int32_t StagedValue = 0;
    ByteString OwnerName;
    // A resource area's authorisation table: place 1 (index 0) its owner, places 2 to 5
    // the characters permitted to work in it (0 a free place).
    std::array<uint32_t, 5> AreaPermits{};

    // The advertisement line on show at `now`: after more than 3,000 ms the next line
    // becomes current, empty lines skipped. -1 when the sign has no lines.
    int32_t StepBanner(uint32_t now);

    // The second pass's blits onto the back surface. A glow frame is the source rectangle
    // of the picture added colour by colour (saturating, key colour left out) within the
    // 800 x 490 area at the top of the screen; a light frame is the whole picture within
    // the 800 x 600 screen, colour-keyed when the picture has a key colour.
    static void DrawGlowFrame(Tqo_PlainPic& target, const Tqo_MemSur& picture, int32_t px, int32_t py,
                              const TRect& source);
    static void DrawLightFrame(Tqo_PlainPic& target, const Tqo_MemSur& picture, int32_t px, int32_t py);

    // The grill cursor's click on a campfire without a grill: one's own asks for a grill
    // (152/17), another's is refused with a note; one that holds a grill is left alone.
    void PutOnFire();
};

// The 39 lights of the wish tree, as offsets from the tree's picture point.
inline constexpr int32_t kTreeLights = 39;

class TMav_ItemNpcManager {
public:
    static constexpr int32_t kSlots = 2500;

    TMav_ItemNpcManager();
    ~TMav_ItemNpcManager();
    TMav_ItemNpcManager(const TMav_ItemNpcManager&) = delete;
    TMav_ItemNpcManager& operator=(const TMav_ItemNpcManager&) = delete;

    int32_t Count() const { return count_; }
    int32_t Top() const { return top_; }

    int32_t FindObject(int32_t id, uint8_t kind) const;
    TMav_ItemNpc* GetObject(int32_t slot) const;
    int32_t FirstFreeSlot() const;
    // The slot the new object went to; -1 (and nothing added) when the table is full.
    int32_t AddObject(int32_t id, uint8_t kind, int32_t x, int32_t y, uint8_t style, uint8_t state);
    void RemoveObject(int32_t id, uint8_t kind);
    // Frees every object and picture.
    void Clear();

    bool IsAreaTaken(int32_t px, int32_t py) const;
    bool IsTileBlocked(int32_t tx, int32_t ty) const;
    // The walk planners' test of a 16-pixel tile: only while the resource-area or stall
    // pictures are loaded do the resource areas' footprints block it.
    bool IsWalkTileBlocked(int32_t tx, int32_t ty) const {
        return (areaPicturesLoaded_ || stallPicturesLoaded_) && IsTileBlocked(tx, ty);
    }

    // ---- campfires ----
    // 184/20: 10-byte records (id, x, y, food byte with 0 for none, fire byte); a campfire
    // already in the table is left as it is.
    void AddCampfires(const ByteString& records);
    // 184/21: a new campfire without grill; ignored when present.
    void AddCampfire(int32_t id, int32_t x, int32_t y);
    // Food 0 means none (255); otherwise the food's style.
    void SetCampfireFood(int32_t id, uint8_t food);
    void SetCampfireFire(int32_t id, uint8_t fire);
    // Food the grill takes: 44051-44067, 44212, 44252-44270, 44354 and 44355.
    static bool IsRoastable(uint16_t itemId);
    // Asks the server to roast a bag item on a campfire's grill (152/20); an item that is
    // not food is refused with a note and nothing is sent.
    static void RoastItem(int32_t campfireId, uint16_t itemId, uint16_t variant, uint8_t itemByte);

    // ---- sand castles and the wish tree ----
    // Set when the own character built a sand castle.
    uint8_t SandCastleBuilt = 0;
    // The stage a progress gives (1 to 6 over 0 to 120); above 120 `current` stays.
    static uint8_t SandCastleStage(uint8_t progress, uint8_t current);
    // 184/90: 10-byte records (owner id, x, y, style, progress).
    void AddSandCastles(const ByteString& records);
    // A castle at (x, y); one already standing for that owner is left as it is. The slot,
    // -1 when the table is full or the castle stands already.
    int32_t AddSandCastle(int32_t ownerId, int32_t x, int32_t y, uint8_t style, uint8_t progress);
    // The object's progress becomes `value`; at `threshold` or more, a castle of another
    // organisation than the own one starts its finishing effect.
    void UpdateProgress(uint8_t kind, int32_t id, uint8_t threshold, uint8_t value);
    // False when the castle is not in the table.
    bool StartFinishingEffect(int32_t ownerId);
    // 184/162: the map's wish tree, unlit for 0 seconds; a tree already standing for the
    // map is replaced.
    int32_t AddWishTree(uint16_t mapId, int32_t x, int32_t y, uint16_t seconds);
    // The wish tree of a map; null when none stands.
    TMav_ItemNpc* WishTreeOf(int32_t mapId) const;

    // ---- resource areas ----
    // The type number (1 to 14) of a resource area's item code.
    static uint8_t ResourceAreaType(uint16_t areaCode);
    // A resource area of 189/2 (operation 1) at (x, y): its work kind and picture style come
    // from the code's type number, its name is the code's item name, place 1 of its
    // authorisation table its owner. An area already standing under the id is replaced.
    // The slot, -1 when the table is full.
    int32_t AddResourceArea(uint16_t areaCode, uint32_t ownerId, uint16_t areaId, int32_t x, int32_t y);
    // The area standing under an id; null when none.
    TMav_ItemNpc* ResourceArea(uint16_t areaId) const;

    // ---- stall signs ----
    // Filled by the second stall form's handler just before it adds a sign.
    struct StallStage {
        std::array<ByteString, 5> Lines{};
        uint8_t LineCount = 0;
        uint8_t Byte = 0;
        int32_t Value = 0;
        uint16_t Colour = 0xF800;
        ByteString OwnerName;
    };
    StallStage Staged;
    // First form: the sign at the owner's map point; the owner's pose becomes 4.
    void OpenStallSign(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods, uint8_t value,
                       uint8_t style, int32_t y);
    // Second form: also takes the staged lines, colour and name.
    void OpenStallSign2(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods, uint8_t value,
                        uint8_t style, int32_t y);
    int32_t AddStallSign(int32_t ownerId, uint8_t value, uint8_t style, int32_t x, int32_t y);
    void RemoveStallSign(int32_t ownerId);

    // The stall colour of a style 1 to 10 (red for any other).
    static uint16_t StallColour(uint8_t style);

    // ---- animation ----
    // Once per frame: every object's animation step; a sand castle whose finishing effect
    // has run its steps leaves the table. Afterwards the roasting cursor over no campfire
    // (52) returns to 51, and an open roasting window whose campfire has left is closed.
    void Tick(uint32_t now);
    // The numbers of the lit tree lights ("1" to "39" as numbers), the running light's
    // direction (0 none, 1 upwards, 2 downwards).
    std::vector<int32_t> LitLights;
    uint8_t RunningLight = 0;
    void PickTreeLights();
    void StepTreeLights();

    // ---- drawing ----
    // Loads the picture set of a kind (1, 3, 6, 21, 22) once per visit; a missing archive
    // or entry draws nothing.
    void LoadKindPictures(uint8_t kind);
    // One 8-bit picture of an archive, colour 0 transparent; null when the archive or
    // the entry is missing or damaged (logged).
    static std::unique_ptr<Tqo_Mem8bit> LoadPicture(const char* archive, const char* entry);
    // Puts the objects whose anchor lies near the view into the camera's draw list (scene
    // modes 0 and 1 only).
    void AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const;
    // The first pass: an object's pictures (all but stall signs with the hit test) and the
    // night glows, merged into the light picture.
    void DrawObject(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The second pass: the lit wish tree's lights, a sand castle's rising progress change
    // and finishing effect, the stalls' owner names and advertisements, and the label of
    // the hovered object.
    void DrawOverlays(const Tqo_MapCtrl& camera, int32_t sceneMode, platform::Surface& target);
    // A campfire's fire picture by size (0 big, 1 medium, 2 small) and food picture by style
    // (1 to 5), for the roasting window; null when not loaded or out of range.
    const Tqo_Mem8bit* FirePicture(uint8_t size) const;
    const Tqo_Mem8bit* FoodPicture(uint8_t style) const;

private:
    void PlaceStall(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods, uint8_t value,
                    uint8_t style, int32_t y, bool secondForm);
    void DrawTreeLights(const TMav_ItemNpc& tree, int32_t sx, int32_t sy, platform::Surface& target) const;
    void DrawCastleOverlay(const TMav_ItemNpc& castle, int32_t sx, int32_t sy, platform::Surface& target) const;
    void CloseRoastingWindowWithoutItsFire() const;
    void DrawStallBanner(TMav_ItemNpc& sign, int32_t sx, int32_t sy, int32_t sceneMode, platform::Surface& target);
    void DrawHoverLabel(const TMav_ItemNpc& o, int32_t sx, int32_t sy, platform::Surface& target) const;
    // Returns true when the object is to leave the table (a finished sand castle).
    bool Animate(TMav_ItemNpc& o, uint32_t now);
    void FreeKindPictures();

    // The id and kind of each slot's object side by side (kFreeSlot where none is), so a
    // search runs over one small array rather than through every object: a record of a few
    // thousand objects costs its length, not its length times the objects.
    static constexpr int64_t kFreeSlot = -1;
    static int64_t SlotKey(int32_t id, uint8_t kind) { return int64_t{static_cast<uint32_t>(id)} << 8 | kind; }
    std::vector<std::unique_ptr<TMav_ItemNpc>> slots_;
    std::vector<int64_t> keys_;
    // Where each id and kind stands: the lowest slot holding it and how many slots do
    // (AddObject itself takes a second object of the same id and kind), so a search costs
    // the same with 2,500 objects as with one.
    struct KeyPlace {
        int32_t slot = 0;
        int32_t count = 0;
    };
    std::unordered_map<int64_t, KeyPlace> places_;
    // No slot below this one is free.
    int32_t freeFrom_ = 0;
    int32_t count_ = 0;
    int32_t top_ = 0;
    bool stallPicturesLoaded_ = false;
    // Signs by style 1 to 10 and the roof.
    std::array<std::unique_ptr<Tqo_Mem8bit>, 11> stallSigns_{};
    std::unique_ptr<Tqo_Mem8bit> stallRoof_;
    using Picture = std::unique_ptr<Tqo_Mem8bit>;
    bool campfirePicturesLoaded_ = false, treePicturesLoaded_ = false, castlePicturesLoaded_ = false,
         areaPicturesLoaded_ = false;
    // Fire by size 0 to 2, food by style 1 to 5.
    std::array<Picture, 3> fires_{};
    std::array<Picture, 5> foods_{};
    // The tree, the snowmen 1 to 5 and the lights 1 to 39.
    Picture tree_;
    std::array<Picture, 5> snowmen_{};
    std::array<Picture, kTreeLights> treeLights_{};
    // Castles by style 1 to 3 and picture 1 to 6; the finishing effect's frames "012",
    // "374" and "014".
    std::array<std::array<Picture, 6>, 3> castles_{};
    std::array<Picture, 3> castleEffects_{};
    // Resource areas: mining by style 1 to 3, trees 1 to 6, fish (yellow, red, blue),
    // seeds by style 1 to 3.
    std::array<Picture, 3> ores_{};
    std::array<Picture, 6> woods_{};
    std::array<Picture, 3> fish_{};
    std::array<Picture, 3> seeds_{};
};

// The one table; null until a message needs it and after a map change.
TMav_ItemNpcManager*& ItemNpcManager();
// The table, made when missing.
TMav_ItemNpcManager& EnsureItemNpcManager();
// The table, made when missing, with the picture set of `kind` loaded.
TMav_ItemNpcManager& EnsureItemNpcManager(uint8_t kind);
void FreeItemNpcManager();

}  // namespace qc
