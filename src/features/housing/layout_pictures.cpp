/*
 * Draws the pieces of a housing layout from picture archives. Each draw entry is split into parts,
 * and for each part Place picks the animation frame, fetches its picture through a small store and
 * works out the screen point. The viewing path adds hit tests and see-through drawing; the edit
 * path draws with a tint code instead. Both start by putting the camera into the engine and
 * beginning an animation pass, which the later steps rely on, so DrawPieceEntry and DrawWalkGrid
 * belong after one of them. The animation cursor and the see-through state carry over from entry
 * to entry, so drawing order matters.
 */
#include "features/housing/layout_pictures.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "base/diag.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "features/housing/rud_layout_rules.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "platform/files.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

// Holds plain pointers and frees nothing. Both are null until someone sets them through the
// references that the two functions below return.
struct FeaturesHousingLayoutPicturesInstances {
    LayoutPainter* House = nullptr;
    LayoutPainter* Headquarters = nullptr;
};

LayoutPainter*& HousePainter() { return Instance<FeaturesHousingLayoutPicturesInstances>().House; }
LayoutPainter*& HeadquartersPainter() { return Instance<FeaturesHousingLayoutPicturesInstances>().Headquarters; }

namespace {

// Whether a data archive is there: a missing one is not opened (opening would leave an
// empty archive behind).
bool LayoutArchiveExists(const std::string& name) {
    const auto path = DataPath(name);
    return path && platform::FileExists(*path);
}

// Both ends belong to the range, so {25, 28, 10, 0} moves pictures 25, 26, 27 and 28 ten pixels to
// the right. The ranges do not overlap, so their order does not matter.
struct FineOffsetRange {
    int16_t First, Last;
    int8_t X, Y;
};

// The house pictures whose drawing is nudged, as ranges of picture numbers.
constexpr FineOffsetRange kHouseFineOffsets[] = {
    {1, 1, 10, 0},     {3, 3, 10, 0},     {5, 5, 10, 0},     {7, 7, 10, 0},     {11, 11, 10, 0},
    {13, 13, 10, 0},   {15, 15, 10, 0},   {17, 17, 10, 0},   {25, 28, 10, 0},   {201, 203, 10, 0},
    {207, 209, 10, 0}, {412, 413, 10, 0}, {21, 24, 5, 0},    {401, 401, 5, 0},  {404, 404, 5, 0},
    {421, 424, 5, 0},  {31, 32, -30, -5}, {33, 38, 20, -5},  {102, 102, -10, 0}, {354, 354, -10, 0},
    {358, 358, -10, 0}, {103, 103, 15, -5}, {104, 105, 5, -5}, {343, 343, 5, -5}, {347, 347, 5, -5},
    {106, 106, -5, -5}, {344, 344, -5, -5}, {348, 348, -5, -5}, {107, 107, 8, 10}, {108, 108, -2, 10},
    {111, 111, 0, -5}, {115, 115, 0, -5}, {304, 304, 0, -5}, {308, 308, 0, -5}, {112, 112, -10, -5},
    {116, 116, -10, -5}, {113, 113, 10, -20}, {117, 117, 10, -20}, {114, 114, 0, -20}, {118, 118, 0, -20},
    {204, 206, 10, 15}, {210, 212, 10, 15}, {301, 301, 10, 15}, {305, 305, 10, 15}, {351, 351, 10, 15},
    {355, 355, 10, 15}, {302, 302, 0, 15}, {306, 306, 0, 15}, {352, 352, 0, 15}, {356, 356, 0, 15},
    {303, 303, 10, -5}, {307, 307, 10, -5}, {321, 322, 25, 5}, {327, 328, 25, 5}, {335, 336, 25, 5},
    {323, 324, 25, -10}, {325, 326, 25, -5}, {331, 332, 20, 5}, {333, 334, 20, -10}, {337, 338, 20, -15},
    {341, 341, 20, 10}, {345, 345, 20, 10}, {342, 342, 10, 10}, {346, 346, 10, 10}, {411, 411, 20, 0},
    {414, 414, 20, 0}, {442, 442, 20, 0}, {431, 431, 15, 0}, {432, 432, -15, 0}, {433, 433, 30, 0},
    {434, 434, -30, 0}, {441, 441, -30, 0}, {443, 444, -25, 0},
};

// Indexed by the last digit of a tint code. An entry of 0 means that no tint is applied, not that
// the piece is painted black.
constexpr uint16_t kTintColours[10] = {0, 20480, 1600, 20, 22080, 20500, 6474, 21140, 20480, 3200};

}  // namespace

// Pads to five digits: picture 42 is entry "t00042".
ByteString LayoutPictureEntryName(int32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "t%05d", number);
    return name;
}

layout_grid::Point HouseFineOffset(int32_t picture) {
    for (const FineOffsetRange& r : kHouseFineOffsets)
        if (picture >= r.First && picture <= r.Last) return {r.X, r.Y};
    return {};
}

// Codes 0 to 9 draw solid and 10 to 19 see-through, with the same ten colours: 13 is see-through
// with colour 20, and 0 is solid without a tint. Any other code gives the default tint.
LayoutTint LayoutTintOf(int32_t code) {
    if (code < 0 || code > 19) return {};
    return LayoutTint{true, code >= 10, kTintColours[code % 10]};
}

// Puts the bottom edge 16 pixels below the cell point and shifts the picture sideways by its
// anchor. A 200 x 150 picture at cell point (400, 300) gets y = 166, and x = 252 for anchor 0, 300
// for anchor 1 and 400 for the rest. Pictures up to 96 wide count as having no half width, so with
// anchor 0 a 96-wide one is centred on the cell.
layout_grid::Point PiecePictureOrigin(layout_grid::Point cell, int32_t width, int32_t height, uint8_t anchorKind) {
    const int32_t half = width >= 97 ? width / 2 : 0;
    layout_grid::Point p;
    p.y = cell.y - height + 16;
    if (anchorKind == 0) p.x = cell.x - half - 48;
    else if (anchorKind == 1) p.x = cell.x - half;
    else p.x = cell.x;
    return p;
}

// ---- store ------------------------------------------------------------------------------

LayoutPictureStore::LayoutPictureStore(Loader loader) : loader_(std::move(loader)) {
    // Every place starts with an empty picture, so Picture can dereference a place that was never
    // loaded.
    for (auto& p : pictures_) p = std::make_unique<Tqo_Mem8bit>();
}

LayoutPictureStore::~LayoutPictureStore() = default;

// Returns the place of a picture, loading it if no place holds it. Places are reused in turn, and
// a hit does not make a place younger, so even a picture in constant use is replaced when its turn
// comes. A place or a picture reference should therefore not be kept across further calls.
int32_t LayoutPictureStore::GetPicture(int32_t number) {
    for (int32_t p = 0; p < kPlaces; ++p)
        if (keys_[static_cast<size_t>(p)] == number) return p;
    const int32_t p = next_;
    // The key is set before loading and stays after a failure, so a missing picture is not looked
    // for again on each draw while it holds its place.
    keys_[static_cast<size_t>(p)] = number;
    // The place's old picture goes even when the new one is missing, so a missing
    // picture never shows the one that was there before.
    auto fresh = std::make_unique<Tqo_Mem8bit>();
    ++loads_;
    if (loader_) {
        try {
            // A loader that fails may have filled part of the picture, so an empty one takes over.
            if (!loader_(number, *fresh)) fresh = std::make_unique<Tqo_Mem8bit>();
        } catch (const std::exception& e) {
            // A damaged entry draws nothing; the store goes on.
            LogError("layout picture " + std::to_string(number) + ": " + e.what());
            fresh = std::make_unique<Tqo_Mem8bit>();
        }
    }
    fresh->SetColorKey(0);
    fresh->SetKeyMask(1);
    pictures_[static_cast<size_t>(p)] = std::move(fresh);
    next_ = (p + 1) % kPlaces;
    return p;
}

// A place outside the store throws std::out_of_range.
const Tqo_Mem8bit& LayoutPictureStore::Picture(int32_t place) const { return *pictures_.at(static_cast<size_t>(place)); }

LayoutPictureStore::Loader ArchivePictureLoader(std::vector<std::string> archives) {
    // Sized before the list of names is moved into the lambda. Because it is shared, copies of the
    // loader use the same opened archives.
    auto opened = std::make_shared<std::vector<std::unique_ptr<Tqo_MrgFile>>>(archives.size());
    return [archives = std::move(archives), opened](int32_t number, Tqo_Mem8bit& into) {
        const ByteString name = LayoutPictureEntryName(number);
        // Archives are tried in the order given and the first one with the entry wins, so an
        // earlier archive overrides a later one.
        for (size_t i = 0; i < archives.size(); ++i) {
            auto& archive = (*opened)[i];
            if (!archive) {
                // A missing archive is skipped for this picture only; the next load checks for it
                // again.
                if (!LayoutArchiveExists(archives[i])) continue;
                archive = std::make_unique<Tqo_MrgFile>(archives[i]);
            }
            const int32_t index = archive->FindEntry(name);
            if (index < 0) continue;
            into.LoadFromArchive(*archive, index);
            return true;
        }
        return false;
    };
}

// ---- animation --------------------------------------------------------------------------

void LayoutAnimation::BeginPass() {
    cursor_ = 0;
    // The wrap at 100 keeps odd and even passes alternating, which FrameOf relies on.
    frame_ = (frame_ + 1) % 100;
}

// Phases belong to the order of drawing: the n-th animated picture of a pass uses slot n, and
// after 1024 the slots are shared. A phase moves on every second pass, so a picture 500 with 4
// frames runs 500 to 503, two passes each. Pictures with fewer than two frames take no slot.
int32_t LayoutAnimation::FrameOf(int32_t picture, int32_t frames) {
    if (frames < 2) return picture;
    uint8_t& phase = phases_[static_cast<size_t>(cursor_)];
    if (frame_ % 2 == 0) phase = static_cast<uint8_t>((phase + 1) % frames);
    cursor_ = (cursor_ + 1) % 1024;
    // The second modulo matters when the drawing order changes and a slot still holds the phase of
    // a longer animation.
    return picture + phase % frames;
}

// ---- painter ----------------------------------------------------------------------------

LayoutPainter::LayoutPainter(TLayoutEngine& engine, LayoutPictureStore::Loader loader)
    : engine_(engine), store_(std::move(loader)), animation_(engine.Phase) {}

layout_grid::Point LayoutPainter::FineOffset(int32_t) { return {0, 0}; }

// Turns the avatar's map position into a screen point, so the engine's camera must be that of the
// current pass. Without an avatar `out` is left alone.
bool LayoutPainter::AvatarPoint(layout_grid::Point& out) {
    const Tqo_Man* avatar = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (avatar == nullptr) return false;
    out = {avatar->GetX() - engine_.CameraX, avatar->GetY() - engine_.CameraY};
    return true;
}

// A painter without modules (the engines' painters have theirs) hovers nothing.
Tqo_Element* LayoutPainter::OwnerElement(int32_t) { return nullptr; }

int32_t LayoutPainter::PictureWidth(int32_t picture) { return store_.Picture(store_.GetPicture(picture)).Width(); }

// Anchor and fine offset go by the entry's own picture number, not by the frame shown, so an
// animated piece keeps one set of rules through all its frames. Returns null for an empty picture,
// yet the animation slot is used up all the same, which keeps later pieces on their slots.
const Tqo_Mem8bit* LayoutPainter::Place(const LayoutDrawEntry& entry, layout_grid::Point& origin) {
    const CatalogueEntry& cat = engine_.Catalogue().OfPicture(entry.Picture);
    const int32_t shown = animation_.FrameOf(entry.Picture, cat.FrameCount);
    const Tqo_Mem8bit& pic = store_.Picture(store_.GetPicture(shown));
    if (pic.Pixels() == nullptr || pic.Width() <= 0 || pic.Height() <= 0) return nullptr;
    const layout_grid::Point cell = layout_grid::CellToScreenPoint(engine_.GridW, engine_.GridH, engine_.CameraX,
                                                                   engine_.CameraY, entry.CellX, entry.CellY);
    origin = PiecePictureOrigin(cell, pic.Width(), pic.Height(), cat.AnchorKind);
    const layout_grid::Point fine = FineOffset(entry.Picture);
    origin.x += fine.x;
    origin.y += fine.y;
    return &pic;
}

void LayoutPainter::PartsOf(const LayoutDrawEntry& entry, int32_t, bool, std::vector<PiecePart>& out) {
    out.assign(1, PiecePart{entry.Picture, 0, 0});
}

// False means that the tint code draws nothing; true does not promise that every part had a
// picture.
bool LayoutPainter::DrawTinted(Tqo_PlainPic& target, const LayoutDrawEntry& entry, int32_t layer, int32_t tintCode) {
    const LayoutTint tint = LayoutTintOf(tintCode);
    if (!tint.Drawn) return false;
    PartsOf(entry, layer, true, parts_);
    for (const PiecePart& part : parts_) BlitTintedPart(target, entry, part, tint);
    return true;
}

void LayoutPainter::BlitTintedPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                                   const LayoutTint& tint) {
    // A part that DrawOwnPart draws itself skips the picture store and the tint choices below.
    // Null is passed because this path has no hit test.
    if (DrawOwnPart(target, entry, part, nullptr)) return;
    LayoutDrawEntry shown = entry;
    shown.Picture = static_cast<uint16_t>(part.Picture);
    layout_grid::Point at;
    const Tqo_Mem8bit* pic = Place(shown, at);
    if (pic == nullptr) return;
    at.x += part.Dx;
    at.y += part.Dy;
    if (tint.SeeThrough) {
        if (tint.Colour != 0) target.BlitCheckeredTinted(at.x, at.y, *pic, tint.Colour);
        else target.BlitCheckered(at.x, at.y, *pic);
    } else if (tint.Colour != 0) {
        target.BlitTinted(at.x, at.y, *pic, tint.Colour);
    } else {
        target.Blit(at.x, at.y, *pic, 1);
    }
}

// Returns the owner of the last part drawn see-through, or -1 if all were solid.
int32_t LayoutPainter::DrawViewing(Tqo_PlainPic& target, const LayoutDrawEntry& entry, int32_t layer, int32_t mouseX,
                                   int32_t mouseY) {
    PartsOf(entry, layer, false, parts_);
    // The loop runs over a copy, so a nested draw that refills parts_ cannot disturb it.
    const std::vector<PiecePart> parts = parts_;
    int32_t seeThroughOwner = -1;
    for (const PiecePart& part : parts) {
        LayoutDrawEntry shown = entry;
        shown.Picture = static_cast<uint16_t>(part.Picture);
        if (const int32_t o = DrawViewingPart(target, shown, part, layer, mouseX, mouseY); o >= 0) seeThroughOwner = o;
    }
    return seeThroughOwner;
}

// See-through sticks to an owner: once one part hides the avatar, the parts drawn after it for the
// same owner are see-through as well, while parts already drawn stay solid. This works as intended
// only when an owner's entries are drawn one after another.
int32_t LayoutPainter::DrawViewingPart(Tqo_PlainPic& target, const LayoutDrawEntry& entry, const PiecePart& part,
                                       int32_t layer, int32_t mouseX, int32_t mouseY) {
    const int32_t owner = entry.Owner;
    // The first part of another owner ends the carried-over state, including one from the floor
    // layer.
    if (owner != store_.SeeThroughOwner) store_.SeeThroughActive = false;
    if (DrawOwnPart(target, entry, part, OwnerElement(owner))) return -1;
    layout_grid::Point at;
    const Tqo_Mem8bit* pic = Place(entry, at);
    if (pic == nullptr) return -1;
    at.x += part.Dx;
    at.y += part.Dy;
    Tqo_Element* element = OwnerElement(owner);
    // A floor covering never hides the character: it is drawn solid.
    bool seeThrough = layer > 0 && store_.SeeThroughActive && MaySeeThrough(entry.Picture);
    if (!seeThrough && layer > 0 && MaySeeThrough(entry.Picture)) {
        layout_grid::Point avatar;
        const int32_t band = engine_.Catalogue().OfPicture(entry.Picture).BottomBand;
        // The lowest rows do not count, so an avatar standing at the foot of a piece leaves it
        // solid. With the top at 100, height 200 and band 30 the limit is 260: an avatar at y 259
        // triggers see-through, one at 260 does not.
        const int64_t bottom = int64_t{at.y} + pic->Height() - band - 10;
        if (AvatarPoint(avatar) && avatar.x >= at.x && avatar.x < int64_t{at.x} + pic->Width() &&
            avatar.y >= at.y && avatar.y < bottom)
            seeThrough = true;
        // A second cause that does not depend on the avatar: with the beast at cell (40, 60),
        // pieces at x 40 to 45 and y 60 to 65 become see-through.
        if (BeastRule && store_.BeastDrawn && entry.CellX >= store_.BeastCellX && entry.CellY >= store_.BeastCellY &&
            entry.CellX - store_.BeastCellX <= 5 && entry.CellY - store_.BeastCellY <= 5)
            seeThrough = true;
        if (seeThrough) {
            store_.SeeThroughOwner = owner;
            store_.SeeThroughActive = true;
        }
    }
    if (seeThrough) {
        // The hit test runs here too, so a see-through piece can still be hovered.
        target.BlitCheckeredWithHitTest(element, mouseX, mouseY, at.x, at.y, *pic);
        return owner;
    }
    target.BlitWithHitTest(element, mouseX, mouseY, at.x, at.y, *pic, 1);
    return -1;
}

// Draws layer 0 at once and returns indices into layer 1, leaving the caller to draw those through
// DrawPieceEntry in an order of its own. The indices hold only as long as layer 1 does not change.
std::vector<int32_t> LayoutPainter::DrawFloorAndCollect(Tqo_PlainPic& target, int32_t camX, int32_t camY,
                                                        int32_t mouseX, int32_t mouseY) {
    engine_.CameraX = camX;
    engine_.CameraY = camY;
    animation_.BeginPass();
    for (const LayoutDrawEntry& e : engine_.Layer(0)) DrawViewing(target, e, 0, mouseX, mouseY);
    std::vector<int32_t> upper;
    const auto& layer = engine_.Layer(1);
    upper.reserve(layer.size());
    for (size_t i = 0; i < layer.size(); ++i) {
        if (!engine_.Config().House) {
            // Headquarters pieces far outside the view are left out.
            const layout_grid::Point p = engine_.CellToMapPoint(layer[i].CellX, layer[i].CellY);
            // With the camera at x 1000, pieces from x 600 to 2200 are kept. The wide margin is
            // needed because the test uses the cell's point, while a large picture can reach far
            // from it.
            if (p.x < camX - 400 || p.x > camX + 1200 || p.y < camY - 600 || p.y > camY + 1200) continue;
        }
        upper.push_back(static_cast<int32_t>(i));
    }
    return upper;
}

void LayoutPainter::DrawPieceEntry(Tqo_PlainPic& target, int32_t index, int32_t mouseX, int32_t mouseY) {
    const auto& layer = engine_.Layer(1);
    // An index past the end of the layer is ignored, but one that now points at another entry is
    // not noticed.
    if (index < 0 || static_cast<size_t>(index) >= layer.size()) return;
    DrawViewing(target, layer[static_cast<size_t>(index)], 1, mouseX, mouseY);
}

void LayoutPainter::DrawEditLayers(Tqo_PlainPic& target, int32_t camX, int32_t camY) {
    engine_.CameraX = camX;
    engine_.CameraY = camY;
    animation_.BeginPass();
    // Layers go from 0 up to 2 so that higher ones cover lower ones. Tint code 0 draws them solid
    // and untinted, with no hit test and no see-through.
    for (int32_t layer = 0; layer < 3; ++layer)
        for (const LayoutDrawEntry& e : engine_.Layer(layer)) DrawTinted(target, e, layer, 0);
}

// Marks blocked cells around the top left corner of the view, using the camera that the last
// drawing pass left in the engine.
void LayoutPainter::DrawWalkGrid(Tqo_PlainPic& target) {
    const layout_grid::Point corner = engine_.PointToCell(engine_.CameraX, engine_.CameraY);
    // Headquarters cover 100 cells around the corner and show a war zone's columns past
    // its limit as blocked.
    const bool house = engine_.Config().House;
    const int32_t reach = house ? 200 : 100;
    const int32_t limit = house ? INT32_MAX : HeadquartersColumnLimit(engine_.CurrentMap());
    // The range is cut to the grid: with a reach of 100, a corner at row 30 scans rows 0 to 130.
    for (int32_t y = std::max(0, corner.y - reach); y <= std::min(TLayoutEngine::kGrid - 1, corner.y + reach); ++y)
        for (int32_t x = std::max(0, corner.x - reach); x <= std::min(TLayoutEngine::kGrid - 1, corner.x + reach); ++x) {
            if (!engine_.IsCellBlocked(x, y) && x <= limit) continue;
            const layout_grid::Point p =
                layout_grid::CellToScreenPoint(engine_.GridW, engine_.GridH, engine_.CameraX, engine_.CameraY, x, y);
            // The margins match the 96 x 33 marker, so one that is partly in view is still drawn.
            if (p.x < -96 || p.x > target.Width() + 96 || p.y < -33 || p.y > target.Height() + 33) continue;
            DrawMarker(target, Marker::Blocked, p);
        }
}

// The new marker is built aside and takes over only once it is fully loaded, so any failure keeps
// the marker used before.
bool LayoutPainter::LoadMarker(const std::string& archive) {
    if (!LayoutArchiveExists(archive)) return false;
    try {
        Tqo_MrgFile file(archive);
        const int32_t index = file.FindEntry("Mark12");
        if (index < 0) return false;
        auto marker = std::make_unique<Tqo_Mem8bit>();
        marker->LoadFromArchive(file, index);
        marker->SetColorKey(0);
        marker->SetKeyMask(1);
        marker_ = std::move(marker);
        return true;
    } catch (const std::exception& e) {
        LogError("layout markers: " + std::string(e.what()));
        return false;
    }
}

void LayoutPainter::DrawMarker(Tqo_PlainPic& target, Marker which, layout_grid::Point cellPoint) {
    if (!marker_ || marker_->Pixels() == nullptr) return;
    // The marker picture is a column of 33-pixel rows, one for each Marker value: value 2 is cut
    // from rows 66 to 98. The offsets of 48 and 16 centre it on the cell point.
    const int32_t top = 33 * static_cast<int32_t>(which);
    target.BlitRect(cellPoint.x - 48, cellPoint.y - 16, *marker_, TRect{0, top, 96, top + 33}, 1);
}

}  // namespace qc
