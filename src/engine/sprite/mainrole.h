// The sprite composer: draws every character of the game from 8-bit sprite parts held in
// the role archives. Player figures are composed from a body, its shadow and one part per
// worn item; everything else (NPCs, monsters, mounts, objects, markers) is one sprite
// drawn by number. Unpacked frames are kept per (part, action, direction) in three caches,
// each under a byte budget that the machine's memory class sets; the oldest entries go
// first when a budget is exceeded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "engine/sprite/brymem8bit.h"
#include "engine/sprite/role_palette.h"
#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

class Tqo_MrgFile;
class Tqo_Element;

// One frame descriptor of a sprite part entry (12 bytes on disk).
struct SpriteFrameInfo {
    int16_t Dx = 0;
    int16_t Dy = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    int32_t PackedEnd = 0;
};

// Layout of a sprite part entry: int32 FrameCount N, 256 RGB565 palette words, N frame
// descriptors, then each frame as its own LZSS stream.
constexpr int32_t kSpriteEntryHeader = 4 + 512;
constexpr int32_t kSpriteFrameInfoSize = 12;
constexpr int32_t kMaxSpriteDescriptors = 201;
constexpr int32_t kMaxPlayerFrames = 15;  // per direction, bodies and worn parts
constexpr int32_t kMaxNpcFrames = 20;     // per direction, NPC sprites
// A frame wider or taller than the work buffer can never be drawn; larger frames of an
// entry are kept as empty frames instead of being unpacked.
constexpr int32_t kSpriteBufferSide = 700;

// The key of a cache slot. Primary is the figure (bodies, parts) or the sprite number
// (NPC sprites); a slot whose Primary is 0 is empty.
struct SpriteKey {
    int32_t Primary = 0;
    uint8_t Action = 0;
    uint8_t Direction = 0;
    uint8_t Shadow = 0;
    ByteString PartId;  // up to 4 characters, worn parts only
    friend bool operator==(const SpriteKey&, const SpriteKey&) = default;
};

// How a frame was expanded to RGB565: the palette (-1 the slot's own, else role palette
// record * 8 + colour variant), the colour table, the checkerboard (0 none, else 1 + its
// screen phase) and the size.
struct ExpansionKey {
    int32_t Palette = -1;
    int32_t Table = 0;
    uint8_t Checker = 0;
    bool Small = false;
    friend bool operator==(const ExpansionKey&, const ExpansionKey&) = default;
};

// A frame as expanded for drawing, kept with its slot so that a frame drawn again the same
// way is blitted without being expanded anew. Empty Pixels: nothing kept.
struct ExpandedFrame {
    ExpansionKey Key;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels;
};

// Expansions kept per frame of a slot, the most recently used first. Two cover a frame
// drawn plain and dithered at either phase (the shadows under many figures). The memory
// is bounded by the slot: at most 2 x 2 bytes per unpacked pixel, freed with the slot.
constexpr int32_t kExpansionsPerFrame = 2;

// One cache slot: the unpacked frames of one direction of one entry.
struct SpriteCacheSlot {
    SpriteKey Key;
    int32_t FrameCount = 0;  // frames kept (descriptors beyond it are all zero)
    std::array<SpriteFrameInfo, kMaxNpcFrames> Frames{};
    std::array<int32_t, kMaxNpcFrames> FrameOffset{};  // where each frame starts in Pixels
    std::vector<uint8_t> Pixels;
    std::array<uint16_t, 256> Palette{};  // bodies and NPC sprites
    int32_t PaletteIndex = 0;             // worn parts: the role palette record
    int32_t Size = 0;                     // bytes in Pixels
    // kExpansionsPerFrame entries per kept frame, filled as frames are drawn (a cache of
    // the drawing, hence mutable).
    mutable std::vector<ExpandedFrame> Expanded;

    bool Empty() const { return Key.Primary == 0; }
    // Frame `f` expanded the way `key` says (its checkerboard phase from (x, y)): the kept
    // expansion, or a new one that replaces the least recently used. Null when the frame
    // has no pixels or is larger than maxPixels.
    const ExpandedFrame* Expansion(int32_t f, const ExpansionKey& key, const uint16_t* palette, int32_t x, int32_t y,
                                   uint8_t checker, int32_t transform, int64_t maxPixels) const;
    // Bytes held by the kept expansions.
    int64_t ExpandedBytes() const;
    // Frame `f` when it is kept and has pixels, else null.
    const SpriteFrameInfo* Frame(int32_t f) const;
    const uint8_t* FramePixels(int32_t f) const;
};

// A cache of sprite slots with its rover, byte total and budget.
class SpriteCache {
public:
    SpriteCache(int32_t capacity, int32_t maxFrames);

    int32_t Capacity() const { return static_cast<int32_t>(slots_.size()); }
    int32_t MaxFrames() const { return maxFrames_; }
    int32_t Rover() const { return rover_; }
    int64_t Total() const { return total_; }
    int64_t PeakTotal() const { return peak_; }
    int32_t Budget() const { return budget_; }
    void SetBudget(int32_t bytes) { budget_ = bytes; }
    const SpriteCacheSlot& Slot(int32_t index) const;
    SpriteCacheSlot& SlotRef(int32_t index);
    int32_t UsedSlots() const;
    // Bytes held by the kept expansions of all slots.
    int64_t ExpandedBytes() const;

    // The slot holding `key`, or -1; on a miss `target` receives the slot to fill (the
    // first empty one, else the one after the rover) and the rover moves there.
    int32_t Find(const SpriteKey& key, int32_t& target);
    // Empties the slot and stores `slot` there (its Size added to the total); trims when
    // the total exceeds the budget and returns the entry's index afterwards.
    int32_t Store(int32_t target, SpriteCacheSlot slot);
    void FreeSlot(int32_t index);
    // Evicts the oldest entries until the total fits the budget; the entry in the rover's
    // slot is never evicted. Returns the rover (the entry's new index).
    int32_t Trim();
    void Clear();

private:
    void MoveSlot(int32_t from, int32_t to);

    std::vector<SpriteCacheSlot> slots_;
    int32_t maxFrames_;
    int32_t rover_ = 0;
    int64_t total_ = 0;
    int64_t peak_ = 0;
    int32_t budget_ = 0;
};

// The body, worn-part and NPC byte budgets of a physical-memory class (0 to 3; others
// are clamped).
struct SpriteBudgets {
    int32_t Body;
    int32_t Equip;
    int32_t Npc;
};
SpriteBudgets SpriteBudgetsOfClass(int32_t memoryClass);

// "0007", "0042", "0123", "1234", "10001".
ByteString PadSpriteNumber(int32_t sprite);
// The default look of a part family: "MA", "MB", "MC" -> "MA0100"; "PA".."PD" -> "PA0100";
// "WA".."WF" -> "WA0100".."WF0100"; any other code unchanged.
ByteString DefaultPartName(std::string_view code);
// The text naming an NPC sprite's action in its entry name (1 "w", 2 "s", 3 "a", 4 "",
// 5 "w-s", 6 "s-s"); false for any other action.
bool NpcActionSuffix(int32_t action, ByteString& suffix);

// The self-animating objects' counter, advanced once per drawing call of such a sprite.
int32_t& NpcPoseCounter();
// The pose and placement rules of the sprites drawn by number; true means the sprite
// gets no ground shadow. Offsets marked scaled are taken at three quarters unless
// fullScale.
bool AdjustNpcPose(int32_t& x, int32_t& y, int32_t& sprite, int32_t& action, int32_t& direction, int32_t& frame,
                   bool fullScale);
// The frame counter wrapped into the sprite's animation range (remainder with the sign of
// `frame`).
int32_t WrapNpcFrame(int32_t sprite, int32_t action, int32_t frame);

class Tmainrole {
public:
    static constexpr int32_t kBodySlots = 400;
    static constexpr int32_t kEquipSlots = 300;
    static constexpr int32_t kNpcSlots = 300;

    // Builds the colour tables, the work buffer (700 x 700), empty caches, the role
    // palettes (a missing required palette file raises ReadError), the part-name table and
    // opens the role and NPC archives (missing ones are created empty).
    Tmainrole();
    ~Tmainrole();
    Tmainrole(const Tmainrole&) = delete;
    Tmainrole& operator=(const Tmainrole&) = delete;

    // ---- the store --------------------------------------------------------
    // Each loader returns the cache slot of the wanted frames, or -1. A slot index is valid
    // until the next call of a loader of the same cache.
    int32_t LoadBody(int32_t figure, int32_t action, int32_t direction, uint8_t shadow);
    int32_t LoadEquip(int32_t figure, int32_t action, int32_t direction, uint16_t itemId, int32_t& variant);
    int32_t LoadNpc(int32_t sprite, int32_t action, int32_t direction);
    // The part id (up to 4 characters, empty for none) and colour variant (-1 when the
    // code carries none) the item shows on the figure.
    void PartOfItem(uint16_t itemId, int32_t figure, ByteString& partId, int32_t& variant) const;
    // Fills the part-name table from the item table (records 1 .. ItemCount).
    void LoadPartNames();
    void SetEquipPalette(int32_t slot, std::string_view name);
    void FreeBodySlot(int32_t slot) { body_.FreeSlot(slot); }
    void FreeEquipSlot(int32_t slot) { equip_.FreeSlot(slot); }
    void FreeNpcSlot(int32_t slot) { npc_.FreeSlot(slot); }
    void TrimBodyCache() { body_.Trim(); }
    void TrimEquipCache() { equip_.Trim(); }
    void TrimNpcCache() { npc_.Trim(); }
    void SetBudgets(const SpriteBudgets& b);

    SpriteCache& BodyCache() { return body_; }
    SpriteCache& EquipCache() { return equip_; }
    SpriteCache& NpcCache() { return npc_; }
    const RolePalettes& Palettes() const { return palettes_; }
    Tbrymem8bit& WorkBuffer() { return buffer_; }
    // The female (gender 0) or male (gender 1) code of a part-name table entry.
    ByteString PartCode(uint16_t itemId, int32_t gender) const;
    // How many entries were read from the archives so far (tests, diagnostics).
    int64_t EntryReads() const { return entryReads_; }

    // Reads direction `direction` of a sprite part entry into `slot` (frames, pixels, the
    // palette when keepPalette, Size), keeping at most maxFrames frames; false when the
    // entry is damaged (too short, a negative count, packed ranges that run backwards or
    // out of the entry). A frame whose stream would overrun its block is left transparent.
    static bool ReadSpriteEntry(Tqo_MrgFile& archive, int32_t entry, int32_t direction, int32_t maxFrames,
                                bool keepPalette, SpriteCacheSlot& slot);

    // ---- player characters ------------------------------------------------
    static bool MerchantSprite(int32_t& figure);
    static std::array<int32_t, 4> LayerOrder(int32_t figure, int32_t direction);
    void DrawRole(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action, int32_t direction,
                  int32_t frame, std::array<uint16_t, 3>& items, Tqo_PlainPic& picture, int32_t transform,
                  bool noBody, uint8_t groundLayer, bool withItems, uint8_t groundKind, uint8_t lift);
    void DrawRoleSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action, int32_t direction,
                       int32_t frame, std::array<uint16_t, 3>& items, Tqo_PlainPic& picture, int32_t transform,
                       bool noBody, uint8_t groundLayer, bool withItems, uint8_t groundKind, uint8_t lift);
    // Draws straight onto a display surface; a clip rectangle whose Right equals its Left
    // means no clipping.
    void DrawRolePreview(int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action,
                         int32_t direction, int32_t frame, std::array<uint16_t, 3>& items,
                         platform::Surface& display, const TRect& clipRect, int32_t transform, bool noBody);

    // ---- sprites drawn by number --------------------------------------------
    void DrawNpcFrame(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action, int32_t direction,
                      int32_t frame, Tqo_PlainPic& picture, int32_t transform, uint8_t checker);
    void DrawNpcFrameSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                           int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                           uint8_t checker);
    void DrawNpcSprite(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action, int32_t direction,
                       int32_t frame, Tqo_PlainPic& picture, int32_t transform, uint8_t checker, uint8_t drawSprite,
                       bool drawShadow, uint8_t markerKind, uint8_t lift);
    void DrawNpcSpriteSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                            int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                            uint8_t checker, uint8_t drawSprite, bool drawShadow, uint8_t markerKind, uint8_t lift);
    void DrawNpcPreview(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action, int32_t direction,
                        int32_t frame, platform::Surface& display, const TRect& clipRect, int32_t transform);
    void DrawNpcGhostSmall(int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                           int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                           uint8_t drawSprite, bool drawShadow);

private:
    struct FigureNames;
    static const FigureNames* NamesOf(int32_t figure);
    Tqo_MrgFile* ArchiveOfFigure(int32_t figure, int32_t action) const;
    // Draws frame `f` of a slot through the work buffer into `picture`.
    // paletteKey names the palette for the slot's kept expansions (see ExpansionKey).
    void DrawSlotFrame(const SpriteCacheSlot& slot, int32_t f, const uint16_t* palette, int32_t paletteKey,
                       int32_t x, int32_t y, bool small, uint8_t checker, int32_t transform, Tqo_Element* owner,
                       Tqo_PlainPic& picture);
    // Draws the work buffer's current frame onto a display surface at (x, y), zero pixels
    // left out, clipped to the surface and to clipRect.
    void PutBufferOnDisplay(platform::Surface& display, int32_t x, int32_t y, const TRect& clipRect);
    // The body and worn-item layers of a player figure in their drawing order, at full or
    // three-quarter size.
    void DrawRoleLayers(bool small, int32_t x, int32_t y, Tqo_Element* owner, int32_t figure, int32_t action,
                        int32_t direction, int32_t frame, const std::array<uint16_t, 3>& items,
                        Tqo_PlainPic& picture, int32_t transform, bool noBody, bool withItems);
    // The vertical offset of the figure's own body frame (0 when no body is loaded).
    int32_t BodyFrameDy(int32_t figure, int32_t action, int32_t direction, int32_t frame);
    // The common figure preparation of the three player drawings; false draws nothing.
    bool PrepareRole(int32_t figure, int32_t& action, int32_t& direction) const;
    void DrawNpcSpriteAt(bool small, int32_t x, int32_t y, Tqo_Element* owner, int32_t sprite, int32_t action,
                         int32_t direction, int32_t frame, Tqo_PlainPic& picture, int32_t transform,
                         uint8_t checker, uint8_t drawSprite, bool drawShadow, uint8_t markerKind, uint8_t lift);
    int32_t LoadNpcWithFallback(int32_t sprite, int32_t& action, int32_t direction, int32_t& frame,
                                bool rewrapOnWalk);

    Tbrymem8bit buffer_;
    RolePalettes palettes_;
    SpriteCache body_;
    SpriteCache equip_;
    SpriteCache npc_;
    // Female and male part codes per item id, upper-cased, at most 6 characters.
    std::vector<std::array<ByteString, 2>> partNames_;
    std::vector<std::unique_ptr<Tqo_MrgFile>> archives_;
    std::array<Tqo_MrgFile*, 256> figureArchive_{};
    std::vector<Tqo_MrgFile*> npcArchives_;
    Tqo_MrgFile* horse_ = nullptr;
    int64_t entryReads_ = 0;
};

// The one composer, made by the display initialisation; null before.
Tmainrole*& MainRole();

}  // namespace qc
