// The item-picture database: the 120 x 120 picture of an item (information windows,
// shops), its 36 x 36 icon (bags, shortcut slots, the dragged icon) and its ground
// pictures on the map (36 x 36, a 27 x 27 reduction and a dotted shadow of either). The
// pictures are found by names derived from the item's record and searched newest archive
// first; icons and ground pictures stay in small first-in-first-out caches. A picture that
// no archive holds shows as fully transparent, never as some other item's pixels.
//
// The same unit loads the mask pictures (light shapes laid under characters) at start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/picture/ijl_jpg.h"
#include "engine/picture/plain_pic.h"
#include "base/bytestring.h"
#include "platform/surface.h"

namespace qc {

class Tqo_MrgFile;

class Tqo_DXSurItemDB {
public:
    static constexpr int32_t kMaxIcons = 200;
    static constexpr int32_t kMaxGrounds = 80;
    static constexpr int32_t kPictureSide = 120;
    static constexpr int32_t kIconSide = 36;
    static constexpr int32_t kSmallSide = 27;
    static constexpr int32_t kSheetColumns = 20;

    // Creates the pictures for IconSlotCount icons and GroundSlotCount ground slots (both
    // limited to their maximum), the icon sheet when useIconSheet is set. Opens no archive.
    explicit Tqo_DXSurItemDB(bool useIconSheet);
    ~Tqo_DXSurItemDB();
    Tqo_DXSurItemDB(const Tqo_DXSurItemDB&) = delete;
    Tqo_DXSurItemDB& operator=(const Tqo_DXSurItemDB&) = delete;

    // Opens the items archive (freeing one opened before), "pic\add.mrg" and
    // "pic\add2.mrg" to "pic\add10.mrg".
    void OpenArchives(std::string_view itemsPath);

    // The archive holding `name`, searched add10 down to add2, add, items; null when none
    // (entry then -1).
    Tqo_MrgFile* FindItemPicture(std::string_view name, int32_t& entry) const;

    // The 120 x 120 picture, opaque, on `back` at (x, y); decoded only when another item
    // is asked for than the one shown last.
    void DrawItemPicture(platform::Surface& back, int32_t x, int32_t y, uint16_t itemId);
    // Decodes the item's 120 x 120 picture into `pic` (made 120 x 120); transparent when no
    // archive holds it.
    void LoadItemPicture(uint16_t itemId, Tqo_PlainPic& pic);
    // Draws srcRect of `pic` on `back` with srcRect's top-left at (x, y), value 0
    // transparent, clipped to the picture and to the surface.
    void DrawPicRectToScreen(platform::Surface& back, int32_t x, int32_t y, const Tqo_MemSur& pic,
                             const TRect& srcRect);
    // The item's icon at (x, y) on `back`; without the icon sheet always keyed.
    void DrawItemIcon(platform::Surface& back, int32_t x, int32_t y, uint16_t itemId, bool transparent);
    // The item's icon, opaque, at (0, 0) of DragIconSurface.
    void SetDragIcon(uint16_t itemId);
    // The top-left 36 x 36 pixels of DragIconSurface on the front surface at window
    // position (x, y) of a window whose client area starts at (windowLeft, windowTop) on
    // the screen, 3 and 25 pixels further when the window has a border; key 0 transparent.
    void DrawHeldIconOnScreen(platform::Surface& front, int32_t windowLeft, int32_t windowTop, bool hasBorder,
                              int32_t x, int32_t y);

    // Ground pictures, drawn keyed into WorkPic. The first two return whether the point
    // (mouseX, mouseY) misses the drawn picture (outside it or on a transparent pixel).
    bool DrawGroundPicture(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, uint16_t itemId);
    bool DrawGroundPictureSmall(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, uint16_t itemId);
    // The dotted shadow (kind 1 of the 36 x 36 picture, kind 2 of the 27 x 27 one) of an
    // item already in the ground cache; never loads. Into WorkPic, or into `target` when
    // one is given (the picture the map is composed in).
    void DrawGroundSilhouette(int32_t x, int32_t y, uint16_t itemId, int32_t kind, Tqo_PlainPic* target = nullptr);
    void DrawGroundPictureCentred(int32_t x, int32_t y, uint16_t itemId);
    // The 36 x 36 picture (27 x 27 when `small`) keyed onto `target` instead of WorkPic;
    // the same answer as the two above.
    bool DrawGroundPictureOn(Tqo_PlainPic& target, int32_t mouseX, int32_t mouseY, int32_t x, int32_t y,
                             uint16_t itemId, bool small);

    // The first used slot holding the item or the first empty one; -1 when neither.
    int32_t FindIconSlot(uint16_t itemId) const;
    int32_t FindGroundSlot(uint16_t itemId) const;
    // The cache step: the slot that holds the item afterwards (-1 when there are no slots).
    int32_t IconSlotOf(uint16_t itemId);
    int32_t GroundSlotOf(uint16_t itemId);

    // State for tests and diagnostics.
    int32_t IconCount() const { return iconCount_; }
    int32_t GroundCount() const { return groundCount_; }
    int32_t IconNext() const { return iconNext_; }
    int32_t GroundNext() const { return groundNext_; }
    uint16_t ShownItem() const { return shownItem_; }
    int32_t JpegDecodes() const { return jpegDecodes_; }
    int32_t ArchiveLoads() const { return archiveLoads_; }
    uint16_t IconItem(int32_t slot) const;
    const Tqo_PlainPic& IconPicture(int32_t slot) const;
    uint16_t GroundItem(int32_t slot) const;
    const Tqo_PlainPic& GroundPicture36(int32_t slot) const;
    const Tqo_PlainPic& GroundPicture27(int32_t slot) const;
    const Tqo_PlainPic& ItemPicture() const { return itemPicture_; }
    const platform::Surface* IconSheet() const { return iconSheet_.get(); }
    bool UsesIconSheet() const { return useIconSheet_; }

    // Builds the 27 x 27 reduction of a 36 x 36 picture: rows and columns 3, 7, ..., 35
    // are dropped.
    static void Reduce36To27(const Tqo_MemSur& from, Tqo_PlainPic& to);
    // "jg00007", "bm40006".
    static ByteString PictureName(std::string_view prefix, uint16_t pictureNo);

private:
    struct IconRec {
        uint16_t ItemId = 0;
        Tqo_PlainPic Picture;
    };
    struct GroundRec {
        uint16_t ItemId = 0;
        Tqo_PlainPic Picture36;
        Tqo_PlainPic Picture27;
        uint8_t SilhouetteKind = 0;
        std::unique_ptr<Tqo_PlainPic> Silhouette;
    };

    // Loads the named raw picture into `pic` (kept at side x side, cleared first), clipped;
    // false when no archive holds it.
    bool LoadSquare(std::string_view name, Tqo_PlainPic& pic, int32_t side);
    // Decodes the named JPEG into a 120 x 120 picture; cleared when absent or unreadable.
    void DecodeItemPicture(uint16_t itemId, Tqo_PlainPic& pic);
    void LoadIcon(int32_t slot, uint16_t itemId);
    void CopyIconToSheet(int32_t slot);
    void LoadGroundPicture(int32_t slot, uint16_t itemId);
    TRect SheetCell(int32_t slot) const;
    // Copies 36 x 36 icon pixels into a locked surface at (x, y), clipped, keyed or not.
    static void PutIcon(const Tqo_PlainPic& icon, platform::Surface& target, int32_t x, int32_t y, bool keyed);
    bool DrawGround(int32_t mouseX, int32_t mouseY, int32_t x, int32_t y, uint16_t itemId, bool small,
                    Tqo_PlainPic* target = nullptr);

    std::unique_ptr<Tqo_MrgFile> itemsArchive_;
    std::unique_ptr<Tqo_MrgFile> addArchive_;
    std::array<std::unique_ptr<Tqo_MrgFile>, 9> addArchives_;  // add2 .. add10
    TIJL_JpgToBmp jpegDecoder_;
    uint16_t shownItem_ = 0;
    bool hasShown_ = false;  // nothing is on ItemSurface before the first draw
    Tqo_PlainPic itemPicture_;
    std::unique_ptr<platform::Surface> itemSurface_;
    std::unique_ptr<platform::Surface> iconSheet_;
    bool useIconSheet_ = false;
    int32_t iconCount_ = 0;
    int32_t groundCount_ = 0;
    int32_t iconNext_ = 0;
    int32_t groundNext_ = 0;
    std::array<IconRec, kMaxIcons> icons_;
    std::array<GroundRec, kMaxGrounds> grounds_;
    int32_t jpegDecodes_ = 0;
    int32_t archiveLoads_ = 0;
};

// The one instance; it exists while the game stage runs.
Tqo_DXSurItemDB*& ItemPictureDB();
// Set by the creator before construction (at most 200 and 80).
int32_t& IconSlotCount();
int32_t& GroundSlotCount();

// The cache sizes of a video-memory class: 0 -> 40 ground, 100 icons, no sheet;
// 1 -> 40, 100, sheet; 2 (and above) -> 80, 200, sheet.
struct ItemPictureSettings {
    int32_t GroundSlots;
    int32_t IconSlots;
    bool UseIconSheet;
};
ItemPictureSettings ItemPictureSettingsOfClass(int32_t videoClass);

// The light masks: four pairs, pair 1 to 4 (index 0 to 3), members 0 and 1.
std::array<std::array<Tqo_PlainPic, 2>, 4>& MaskPictures();
// Loads entries 0 to 7 of "pic\mask.mrg" by position; a missing archive or entry leaves
// the pictures without pixels.
void LoadMaskPictures();
void FreeMaskPictures();

}  // namespace qc
