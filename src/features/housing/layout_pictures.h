// The pictures of house and headquarters layouts: a store of 50 decoded pictures per
// engine (TKUVO_CachePic for houses, TKRud_CachePic for headquarters) that replaces its
// oldest place in turn, and the drawing of one layout piece: where its picture lands, which
// animation frame it shows, its tint while editing, and the see-through rule that keeps the
// own character visible behind furniture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "features/housing/uvo_kdraw.h"

namespace qc {

class Tqo_Element;
class Tqo_Mem8bit;
class Tqo_MemSur;
class Tqo_MrgFile;
class Tqo_PlainPic;

// The archive entry of picture n: "t" and n in five digits ("t00007").
ByteString LayoutPictureEntryName(int32_t number);

// The fine offset of a house picture (by its number before animation); (0, 0) for the
// pictures the table does not list.
layout_grid::Point HouseFineOffset(int32_t picture);

// What a tint code (row x 10 + column) draws: nothing above 19; see-through from 10; a
// tint colour added with saturation (0 none).
struct LayoutTint {
    bool Drawn = false;
    bool SeeThrough = false;
    uint16_t Colour = 0;
};
LayoutTint LayoutTintOf(int32_t code);

// Where a piece picture's top-left lands for the cell's screen point: half the width is
// taken off for pictures of 97 pixels and wider; anchor kind 0 goes a further 48 left.
layout_grid::Point PiecePictureOrigin(layout_grid::Point cell, int32_t width, int32_t height, uint8_t anchorKind);

class LayoutPictureStore {
public:
    static constexpr int32_t kPlaces = 50;
    // Loads picture `number` into `into`; false when no archive has it.
    using Loader = std::function<bool(int32_t number, Tqo_Mem8bit& into)>;

    explicit LayoutPictureStore(Loader loader);
    ~LayoutPictureStore();
    LayoutPictureStore(const LayoutPictureStore&) = delete;
    LayoutPictureStore& operator=(const LayoutPictureStore&) = delete;

    // The place holding picture n, loading it into the next place when none does.
    int32_t GetPicture(int32_t number);
    const Tqo_Mem8bit& Picture(int32_t place) const;
    int32_t KeyOf(int32_t place) const { return keys_.at(static_cast<size_t>(place)); }
    int32_t NextPlace() const { return next_; }
    int32_t Loads() const { return loads_; }

    // The see-through memory: the owner drawn see-through last and whether it holds.
    int32_t SeeThroughOwner = -1;
    bool SeeThroughActive = false;
    // Headquarters: the cell of the last guardian beast drawn.
    bool BeastDrawn = false;
    int32_t BeastCellX = 0, BeastCellY = 0;

private:
    Loader loader_;  // required: the picture source given at construction
    std::array<int32_t, kPlaces> keys_{};
    std::array<std::unique_ptr<Tqo_Mem8bit>, kPlaces> pictures_;
    int32_t next_ = 0;
    int32_t loads_ = 0;
};

// A loader that reads the entry from the first of `archives` (data-root names) that has
// it, the last one without a test; each archive is opened on first use.
LayoutPictureStore::Loader ArchivePictureLoader(std::vector<std::string> archives);

// The animation of pieces whose catalogue entry has two frames or more: each animated
// draw takes the phase at the cursor of the engine's phase table and moves the cursor
// on; on even frames the phase steps first, so every animation runs at half the frame
// rate from its own start.
class LayoutAnimation {
public:
    explicit LayoutAnimation(std::array<uint8_t, 1024>& phases) : phases_(phases) {}
    // A drawing pass starts: the cursor goes back to 0 and the frame counter (0-99) on.
    void BeginPass();
    // The picture drawn for picture n of `frames` frames.
    int32_t FrameOf(int32_t picture, int32_t frames);
    int32_t FrameCounter() const { return frame_; }

private:
    std::array<uint8_t, 1024>& phases_;
    int32_t cursor_ = 0;
    int32_t frame_ = 0;
};

// One engine's piece drawing: its picture store and its animation, the camera, and the
// pieces' extra rules (fine offsets, the own avatar, the guardian beasts, hovering).
class LayoutPainter : public LayoutPictureWidths {
public:
    LayoutPainter(TLayoutEngine& engine, LayoutPictureStore::Loader loader);
    ~LayoutPainter() override = default;

    // The picture's offset by its number (each engine's painter has its own table; none
    // here).
    virtual layout_grid::Point FineOffset(int32_t picture);
    // The own avatar's screen point (map position minus camera); false when it is absent.
    virtual bool AvatarPoint(layout_grid::Point& out);
    // The element a piece's owner stands for while hovered (its module when shown; none
    // here).
    virtual Tqo_Element* OwnerElement(int32_t owner);
    // Headquarters: pieces in front of the last beast drawn are drawn see-through.
    bool BeastRule = false;
    // The pictures drawn for one entry, each shifted by (Dx, Dy) pixels: the entry's own
    // picture unless a painter joins walls or shows damage; none leaves the entry out.
    struct PiecePart {
        int32_t Picture = 0;
        int32_t Dx = 0, Dy = 0;
    };
    virtual void PartsOf(const LayoutDrawEntry& entry, int32_t layer, bool editing, std::vector<PiecePart>& out);
    // A picture the painter draws itself instead of from the store (the headquarters'
    // guardian beasts), with the element hit by the mouse (none while editing and in
    // battles); false leaves the picture to the store.
    virtual bool DrawOwnPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                             Tqo_Element* hit) {
        (void)target, (void)entry, (void)part, (void)hit;
        return false;
    }
    // Whether a picture may be drawn see-through in front of the own character.
    virtual bool MaySeeThrough(int32_t picture) {
        (void)picture;
        return true;
    }

    // Draws one entry while editing or in battle with a tint code; false when nothing was
    // drawn (a code above 19).
    bool DrawTinted(Tqo_PlainPic& target, const LayoutDrawEntry& entry, int32_t layer, int32_t tintCode);
    // Draws one entry while viewing; answers the owner when it was drawn see-through, else
    // -1.
    int32_t DrawViewing(Tqo_PlainPic& target, const LayoutDrawEntry& entry, int32_t layer, int32_t mouseX,
                        int32_t mouseY);

    // The viewing pass: layer 0 drawn, the indexes of the layer-1 entries answered for the
    // camera to sort among the characters.
    std::vector<int32_t> DrawFloorAndCollect(Tqo_PlainPic& target, int32_t camX, int32_t camY, int32_t mouseX,
                                             int32_t mouseY);
    // One layer-1 entry of the viewing pass.
    void DrawPieceEntry(Tqo_PlainPic& target, int32_t index, int32_t mouseX, int32_t mouseY);
    // The editing pass: layers 0, 1 and 2 with tint code 0.
    void DrawEditLayers(Tqo_PlainPic& target, int32_t camX, int32_t camY);
    // The blocked-cell markers of the walk grid, for the 401 x 401 cells (headquarters:
    // 201 x 201) around the cell under the view's top-left corner.
    void DrawWalkGrid(Tqo_PlainPic& target);

    // The cell markers ("Mark12": blocked cell, delete and pick-up cursors, 96 x 33 each
    // from row 33); false when the archive has no such entry.
    bool LoadMarker(const std::string& archive);
    enum class Marker { Blocked = 1, Delete = 2, PickUp = 3 };
    void DrawMarker(Tqo_PlainPic& target, Marker which, layout_grid::Point cellPoint);

    LayoutPictureStore& Store() { return store_; }
    TLayoutEngine& Engine() { return engine_; }
    LayoutAnimation& Animation() { return animation_; }
    // The picture's width (0 when no archive has it).
    int32_t PictureWidth(int32_t picture) override;

protected:
    // One picture of an entry drawn with a tint (see-through, tint colour or plain).
    void BlitTintedPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                        const LayoutTint& tint);

private:
    // The picture and its top-left for an entry; null when it has no pixels.
    const Tqo_Mem8bit* Place(const LayoutDrawEntry& entry, layout_grid::Point& origin);
    int32_t DrawViewingPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part, int32_t layer,
                            int32_t mouseX, int32_t mouseY);
    std::vector<PiecePart> parts_;

    TLayoutEngine& engine_;
    std::unique_ptr<Tqo_Mem8bit> marker_;
    LayoutPictureStore store_;
    LayoutAnimation animation_;
};

// The two painters, made with the engines (null otherwise).
LayoutPainter*& HousePainter();
LayoutPainter*& HeadquartersPainter();

}  // namespace qc
