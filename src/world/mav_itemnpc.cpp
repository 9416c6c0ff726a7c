/*
 * Keeps the campfires, wish trees, sand castles, stall signs and resource areas of the map in a
 * table of fixed slots, and loads, animates and draws them. Objects are looked up by id and kind,
 * while drawing goes by slot number. AddToDrawList hands the slots near the view to the camera,
 * DrawObject draws the picture of one slot, and DrawOverlays later walks the camera's list for
 * lights, numbers, labels and banners. Tick moves the frames on and removes castles whose
 * finishing effect has ended. A kind shows no pictures until LoadKindPictures has run for it.
 */
#include "world/mav_itemnpc.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "net/out_code_152.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/game_set.h"
#include "net/qo_msgsender.h"
#include "core/client_context.h"
#include "core/roasting_window_link.h"
#include "core/services/scene_service.h"
#include "engine/picture/blit16.h"
#include "engine/picture/locked_view.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/world_module.h"

namespace qc {

namespace {

// This holder owns the manager. FreeItemNpcManager has to null the pointer after its delete, or
// the destructor here would delete it again.
struct WorldItemNpcInstances {
    TMav_ItemNpcManager* Manager = nullptr;
    ~WorldItemNpcInstances() { delete Manager; }
};

// Goods places around a stall sign, by layout row (1 to 6) and goods number (1 to 10).
constexpr int16_t kGoodsLayout[6][10][2] = {
    {{47, 13}, {28, 47}, {87, 21}, {135, 4}, {73, 63}, {127, 44}, {182, 22}, {128, 83}, {176, 63}, {221, 45}},
    {{40, 31}, {87, 14}, {122, 0}, {95, 40}, {134, 19}, {134, 53}, {171, 39}, {140, 75}, {192, 62}, {219, 35}},
    {{21, 34}, {67, 9}, {109, 3}, {151, 3}, {191, 16}, {230, 36}, {188, 57}, {145, 72}, {102, 66}, {61, 54}},
    {{35, 53}, {76, 34}, {118, 24}, {160, 6}, {203, 0}, {106, 74}, {146, 63}, {183, 47}, {222, 37}, {208, 88}},
    {{37, 35}, {81, 19}, {121, 8}, {74, 56}, {118, 46}, {162, 28}, {123, 85}, {164, 67}, {203, 34}, {207, 72}},
    {{89, 0}, {140, 0}, {188, 4}, {228, 28}, {217, 74}, {173, 91}, {125, 94}, {75, 87}, {32, 61}, {42, 15}},
};

// The goods layout row of a stall style; 0 for a style without goods places.
int32_t GoodsRow(uint8_t style) {
    // Rows count from 1, so PlaceStall takes 1 off to index kGoodsLayout. It must test for 0
    // first, as that would index in front of the table.
    switch (style) {
    case 1: return 1;
    case 2: return 2;
    case 5: return 4;
    case 9: return 5;
    case 10: return 6;
    case 3: case 4: case 6: case 7: case 8: return 3;
    default: return 0;
    }
}

// The roof picture's offset from the sign's picture point; false for a style without roof.
bool RoofOffset(uint8_t style, int32_t& a, int32_t& b) {
    // For a style outside 1 to 10, a and b are left as they were, and AddObject then sets no
    // second point.
    switch (style) {
    case 1: a = 140, b = -42; return true;
    case 2: a = 162, b = -26; return true;
    case 4: case 5: a = 174, b = -50; return true;
    case 6: a = 172, b = -47; return true;
    case 9: a = 150, b = -30; return true;
    case 10: a = 168, b = -57; return true;
    case 3: case 7: case 8: a = 151, b = -46; return true;
    default: return false;
    }
}

// Wide, so that a far-off place from the server clamps instead of overflowing.
uint16_t ToU16(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

std::unique_ptr<Tqo_Mem8bit> LoadObjectPicture(Tqo_MrgFile& file, const std::string& entry) {
    const int32_t index = file.FindEntry(entry);
    // A missing entry gives null instead of an error. The drawing code tests each picture, so that
    // object is simply not drawn.
    if (index < 0) return nullptr;
    auto picture = std::make_unique<Tqo_Mem8bit>();
    file.SeekEntry(index, 0);
    picture->LoadFromArchive(file, index);
    picture->SetColorKey(0);
    return picture;
}

// The second and third pictures of a resource area: (dx1, dy1, dx2, dy2) by row.
constexpr int16_t kAreaOffsets[6][4] = {{-40, -25, 50, -30}, {-40, -25, 40, 30}, {-40, 25, 40, 30},
                                        {-40, 25, 50, -30},  {-50, 0, 50, 0},    {0, -40, 0, 40}};

// The wish tree's lights 1 to 39 from the tree's picture point.
constexpr int16_t kTreeLightPlaces[kTreeLights][2] = {
    {89, 1},    {99, 38},   {81, 44},   {116, 62},  {106, 72},  {93, 84},   {76, 89},   {60, 99},
    {131, 88},  {116, 103}, {104, 115}, {88, 123},  {66, 130},  {48, 135},  {35, 143},  {147, 133},
    {129, 143}, {114, 159}, {89, 171},  {66, 177},  {41, 181},  {17, 183},  {165, 164}, {142, 180},
    {122, 195}, {92, 208},  {63, 217},  {38, 223},  {11, 230},  {179, 210}, {158, 224}, {135, 235},
    {99, 250},  {73, 258},  {42, 261},  {14, 265},  {193, 247}, {173, 264}, {141, 274}};

// Turns pixels into tiles of 16 and clamps to what a footprint can hold: 100 becomes tile 6. The
// division rounds towards zero, so -8 becomes tile 0.
int16_t Tile(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v / 16, -32768, 32767)); }

// A resource area stands by its work kind (the state byte): trees tall above their foot,
// fish and ore beside it; the blocked tile blocks follow the pictures.
void PlaceResourceArea(TMav_ItemNpc& o, int32_t x, int32_t y) {
    // A footprint stores only its first tile; IsTileBlocked spreads it over 5 by 2 tiles.
    auto footprint = [&o](size_t n, int32_t px, int32_t py) { o.Footprints[n] = {Tile(px), Tile(py)}; };
    switch (o.State) {
    case 1:
        // For a tree placed at (500, 400) the picture starts at (404, 180) and the anchor is (404,
        // 415). The blocked tiles start at (30, 24), from the pixel point (484, 388) near the
        // foot.
        o.X = x - 96, o.Y = y - 220, o.AnchorX = o.X, o.AnchorY = o.Y + 235, o.OffsetRow = 0;
        footprint(0, o.X + 80, o.Y + 208);
        return;
    case 2:
        // Fishing places block no tiles and replace the constructor's 160 ms frame time with 250
        // ms.
        o.X = x - 32, o.Y = y - 25, o.AnchorX = o.X + 32, o.AnchorY = o.Y, o.OffsetRow = 2, o.Interval = 250;
        return;
    case 3: case 4: {
        o.X = x - 25, o.Y = y - 32, o.AnchorX = o.X, o.AnchorY = o.Y + 32;
        // The row is set before it is read below. DrawObject places the second and third pictures
        // by the same row, so the blocked tiles and the pictures stay together.
        o.OffsetRow = o.State == 3 ? 2 : 0;
        const int16_t* d = kAreaOffsets[o.OffsetRow];
        footprint(0, x, y);
        footprint(1, x + d[0], y + d[1]);
        footprint(2, x + d[2], y + d[3]);
        return;
    }
    default:
        // A work kind without pictures stands where given and blocks nothing.
        o.X = x, o.Y = y, o.AnchorX = x, o.AnchorY = y;
        return;
    }
}

// Night is hours 10, 11, 0, 1 and 2 of the calendar's double hours, so the test runs across the
// day's end.
bool NightHour() {
    const int32_t hour = Context().Scene().Calendar().doubleHour;
    return hour < 3 || hour == 10 || hour == 11;
}

// A glow mask of size 1 to 4 (its second frame on odd frames) centred on (px, py), merged
// into the light picture by the larger signed value; only on the own avatar's map.
void DrawNightLight(int32_t size, int32_t frame, int32_t px, int32_t py) {
    if (size < 1 || size > 4 || LightPic() == nullptr || ManManager() == nullptr) return;
    const Tqo_Man* own = ManManager()->OwnAvatar();
    if (own == nullptr || own->MapId != Context().Scene().CurrentMapId()) return;
    const Tqo_PlainPic& mask = MaskPictures()[static_cast<size_t>(size - 1)][frame % 2 == 1 ? 1 : 0];
    Tqo_PlainPic& light = *LightPic();
    if (!mask.Pixels() || !light.Pixels()) return;
    const int32_t left = px - mask.Width() / 2, top = py - mask.Height() / 2;
    const int32_t x0 = std::max(left, 0), y0 = std::max(top, 0);
    // The visible part ends at the mask's edge, the light picture's edge or the screen's edge,
    // whichever comes first. The blit is given this clipped rectangle, and a mask wholly outside
    // returns before it.
    const int32_t right = std::min({left + mask.Width(), light.Width(), 800});
    const int32_t bottom = std::min({top + mask.Height(), light.Height(), 600});
    if (x0 >= right || y0 >= bottom) return;
    BlitMax16(mask.Pixels(), light.Pixels(), BlitRect{x0 - left, y0 - top, right - left, bottom - top}, x0, y0,
              mask.Pitch(), light.Pitch());
}

// Numbers outside the set give null, so callers can pass Style - 1 or a raw state byte unchecked:
// style 0 becomes -1 and draws nothing.
const Tqo_Mem8bit* PictureAt(const std::unique_ptr<Tqo_Mem8bit>* pictures, size_t count, int32_t n) {
    return n >= 0 && static_cast<size_t>(n) < count ? pictures[n].get() : nullptr;
}

}  // namespace

TMav_ItemNpc::TMav_ItemNpc(uint8_t kind) : Kind(kind) {
    switch (kind) {
    case item_npc_kind::kCampfire: Interval = 120, FrameCountA = 4, FrameCountB = 6, Stage = 2; break;
    case item_npc_kind::kWishTree: Interval = 150, FrameCountA = 2, FrameCountB = 13; break;
    // FrameCountA is the length of the effect's frame cycle. FrameCountB is no cycle length for a
    // castle: Animate counts it up from 13 to know when the effect ends.
    case item_npc_kind::kSandCastle: Interval = 80, FrameCountA = 13, FrameCountB = 13; break;
    case item_npc_kind::kResourceArea: Interval = 160, FrameCountA = 5; break;
    default: break;
    }
}

// Returns the line to show, or -1 without lines. It is called while drawing, so the lines change
// only while the banner is on screen.
int32_t TMav_ItemNpc::StepBanner(uint32_t now) {
    if (BannerLineCount == 0) return -1;
    if (static_cast<uint32_t>(now - BannerSwitchTime) > 3000) {
        BannerSwitchTime = now;
        // The index runs over all five places, whatever the line count, and empty places are then
        // skipped. With lines only in places 0 and 2, the step from 2 lands on 3; the search tries
        // 3 and 4 and then starts again at 0.
        BannerCurrent = static_cast<uint8_t>((BannerCurrent + 1) % 5);
        if (BannerLines[BannerCurrent].empty()) {
            bool found = false;
            for (uint8_t i = BannerCurrent; i < 5 && !found; ++i) {
                if (!BannerLines[i].empty()) BannerCurrent = i, found = true;
            }
            // The end is copied into limit because the body writes to BannerCurrent. If all five
            // lines are empty, the index stays where the step put it.
            for (uint8_t i = 0, limit = BannerCurrent; i <= limit && !found; ++i) {
                if (!BannerLines[i].empty()) BannerCurrent = i, found = true;
            }
        }
    }
    return BannerCurrent;
}

namespace {
// The part of `source` that lands inside (0, 0)-(width, height) when its top-left is drawn
// at (px, py); empty when nothing does.
struct ClippedFrame {
    TRect source;
    int32_t x = 0, y = 0;
    // A default ClippedFrame is ClipFrame's answer for nothing visible, so callers have to ask
    // this before they blit.
    bool Empty() const { return source.Left >= source.Right || source.Top >= source.Bottom; }
};
ClippedFrame ClipFrame(const Tqo_MemSur& picture, int32_t px, int32_t py, TRect source, int32_t width, int32_t height) {
    // Wide arithmetic: a far-off object's screen point must not wrap into view.
    const int64_t left = int64_t{px} - source.Left, top = int64_t{py} - source.Top;
    // The source is cut to the picture only after left and top have been worked out. Those two say
    // where the picture's own corner would land, so cutting the source does not shift what is
    // drawn.
    source.Left = std::max(source.Left, 0);
    source.Top = std::max(source.Top, 0);
    source.Right = std::min(source.Right, picture.Width());
    source.Bottom = std::min(source.Bottom, picture.Height());
    // A frame from column 150 drawn at px -30 gives left -180. The first visible column is then
    // 180, and it lands at x = -180 + 180 = 0.
    const int64_t l = std::max<int64_t>(source.Left, -left), t = std::max<int64_t>(source.Top, -top);
    const int64_t r = std::min<int64_t>(source.Right, width - left), b = std::min<int64_t>(source.Bottom, height - top);
    ClippedFrame c;
    if (l >= r || t >= b) return c;
    c.source = TRect{static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b)};
    c.x = static_cast<int32_t>(left + c.source.Left);
    c.y = static_cast<int32_t>(top + c.source.Top);
    return c;
}
}  // namespace

void TMav_ItemNpc::DrawGlowFrame(Tqo_PlainPic& target, const Tqo_MemSur& picture, int32_t px, int32_t py,
                                 const TRect& source) {
    // Glows stay above the control bar: only the top 490 rows take them.
    const ClippedFrame c = ClipFrame(picture, px, py, source, 800, 490);
    if (!c.Empty()) target.BlitRectAdditive(c.x, c.y, picture, c.source, 1);
}

// Unlike DrawGlowFrame, this takes the whole picture, uses a plain instead of an additive blit,
// and may reach all 600 rows.
void TMav_ItemNpc::DrawLightFrame(Tqo_PlainPic& target, const Tqo_MemSur& picture, int32_t px, int32_t py) {
    const ClippedFrame c = ClipFrame(picture, px, py, TRect{0, 0, picture.Width(), picture.Height()}, 800, 600);
    if (!c.Empty()) target.BlitRect(c.x, c.y, picture, c.source, 1);
}

// The table never grows, and each object sits behind its own pointer. Slot numbers and object
// pointers therefore stay good until that object is removed.
TMav_ItemNpcManager::TMav_ItemNpcManager() : slots_(kSlots), keys_(kSlots, kFreeSlot) {}
TMav_ItemNpcManager::~TMav_ItemNpcManager() = default;

// If several objects share an id and kind, this gives the one in the lowest slot, which AddObject
// and RemoveObject keep up to date.
int32_t TMav_ItemNpcManager::FindObject(int32_t id, uint8_t kind) const {
    const auto it = places_.find(SlotKey(id, kind));
    return it == places_.end() ? -1 : it->second.slot;
}

TMav_ItemNpc* TMav_ItemNpcManager::GetObject(int32_t slot) const {
    // The -1 of a failed FindObject is accepted and gives null, so the two calls can be chained.
    // The table keeps ownership of what is returned.
    if (slot < 0 || slot >= kSlots) return nullptr;
    return slots_[static_cast<size_t>(slot)].get();
}

int32_t TMav_ItemNpcManager::FirstFreeSlot() const {
    // The search may start at freeFrom_ because no slot below it is free. AddObject and
    // RemoveObject keep that rule; if it broke, free slots would be passed over.
    for (int32_t i = freeFrom_; i < kSlots; ++i)
        if (keys_[static_cast<size_t>(i)] == kFreeSlot) return i;
    return -1;
}

// Does not look for an object with the same id and kind; callers that want only one must check or
// remove first. Returns the slot, or -1 when the table is full.
int32_t TMav_ItemNpcManager::AddObject(int32_t id, uint8_t kind, int32_t x, int32_t y, uint8_t style, uint8_t state) {
    const int32_t slot = FirstFreeSlot();
    if (slot < 0) return -1;
    auto o = std::make_unique<TMav_ItemNpc>(kind);
    o->Id = id;
    o->Style = style;
    o->State = state;
    // The animation clocks start when the object comes, so that its first frame and its
    // first counted second last their whole length.
    o->LastFrameTime = o->LastSecondTime = TickNow();
    switch (kind) {
    case item_npc_kind::kCampfire:
        o->X = x - 52, o->Y = y - 76, o->AnchorX = x, o->AnchorY = y;
        // For a campfire, Stage is the size of its night glow: state 1 gives size 3, state 2 gives
        // size 1, and the other states give 2.
        o->Stage = state == 1 ? 3 : state == 2 ? 1 : 2;
        break;
    case item_npc_kind::kWishTree:
        o->X = x, o->Y = y, o->AnchorX = x + 110, o->AnchorY = y + 320;
        // The two bytes together are the tree's age in seconds. A byte alone could not reach the
        // 300 at which its lights go out.
        o->Change = static_cast<int16_t>(style + state);
        break;
    case item_npc_kind::kSandCastle:
        o->X = x - 40, o->Y = y - 146, o->AnchorX = o->X + 52, o->AnchorY = o->Y + 76;
        break;
    case item_npc_kind::kStallSign: {
        o->X = x - 140, o->Y = y - 70, o->AnchorX = o->X, o->AnchorY = o->Y;
        int32_t a = 0, b = 0;
        // The second point is the roof's. DrawObject takes a point of (0, 0) as no roof.
        if (RoofOffset(style, a, b)) o->SecondX = o->X + a, o->SecondY = o->Y + b;
        break;
    }
    case item_npc_kind::kResourceArea:
        PlaceResourceArea(*o, x, y);
        break;
    default:
        // No message makes objects of another kind; such an object stands where given.
        o->X = x, o->Y = y, o->AnchorX = x, o->AnchorY = y;
        break;
    }
    slots_[static_cast<size_t>(slot)] = std::move(o);
    const int64_t key = SlotKey(id, kind);
    keys_[static_cast<size_t>(slot)] = key;
    KeyPlace& place = places_[key];
    // The count is tested first because a new entry's slot means nothing yet. After that only a
    // lower slot replaces the stored one, as a freed low slot may be filled later than a higher
    // one.
    if (place.count == 0 || slot < place.slot) place.slot = slot;
    ++place.count;
    // The slot was the first free one, so every slot below the next is now taken.
    freeFrom_ = slot + 1;
    ++count_;
    // top_ is one past the highest slot in use, and the loops over the table stop there.
    if (slot >= top_) top_ = slot + 1;
    return slot;
}

void TMav_ItemNpcManager::RemoveObject(int32_t id, uint8_t kind) {
    const int32_t slot = FindObject(id, kind);
    if (slot < 0) return;
    TMav_ItemNpc* o = slots_[static_cast<size_t>(slot)].get();
    // A castle showing its finishing effect stays, even when a message asks for its removal. Tick
    // clears the flag before its own call for this reason.
    if (o->Kind == item_npc_kind::kSandCastle && o->EffectRunning) return;
    slots_[static_cast<size_t>(slot)].reset();
    // The key is read before its place is overwritten, since it is still needed to correct
    // places_.
    const int64_t key = keys_[static_cast<size_t>(slot)];
    keys_[static_cast<size_t>(slot)] = kFreeSlot;
    // The freed slot may lie below the search start, which has to come down to it for
    // FirstFreeSlot to find it.
    freeFrom_ = std::min(freeFrom_, slot);
    // The removed one was the lowest of its key: the next lowest, if another is left.
    auto place = places_.find(key);
    // With one key in slots 3 and 8, removing it frees slot 3 and leaves a count of 1; the scan
    // then makes 8 the slot FindObject returns.
    if (--place->second.count == 0) {
        places_.erase(place);
    } else {
        for (int32_t i = slot + 1; i < top_; ++i)
            if (keys_[static_cast<size_t>(i)] == key) {
                place->second.slot = i;
                break;
            }
    }
    --count_;
    while (top_ > 0 && !slots_[static_cast<size_t>(top_ - 1)]) --top_;
}

// Unlike RemoveObject, this also drops castles whose effect is running. The pictures go too, so
// LoadKindPictures has to run again before new objects can be seen.
void TMav_ItemNpcManager::Clear() {
    for (auto& s : slots_) s.reset();
    std::fill(keys_.begin(), keys_.end(), kFreeSlot);
    places_.clear();
    freeFrom_ = 0;
    count_ = 0;
    top_ = 0;
    FreeKindPictures();
}

void TMav_ItemNpcManager::FreeKindPictures() {
    for (auto& p : stallSigns_) p.reset();
    stallRoof_.reset();
    for (auto* set : {&fires_, &ores_, &fish_, &seeds_}) for (auto& p : *set) p.reset();
    for (auto& p : foods_) p.reset();
    for (auto& p : snowmen_) p.reset();
    for (auto& p : treeLights_) p.reset();
    for (auto& p : woods_) p.reset();
    for (auto& row : castles_) for (auto& p : row) p.reset();
    for (auto& p : castleEffects_) p.reset();
    tree_.reset();
    // The flags must fall together with the pictures. If one stayed set, LoadKindPictures would
    // return at once and that kind would no longer be drawn.
    stallPicturesLoaded_ = campfirePicturesLoaded_ = treePicturesLoaded_ = castlePicturesLoaded_ =
        areaPicturesLoaded_ = false;
    LitLights.clear();
    RunningLight = 0;
}

// Progress 0 to 20 is stage 1, 21 is stage 2 and 99 is stage 5; 100 to 120 is stage 6. Above 120
// the castle keeps the stage it has.
uint8_t TMav_ItemNpcManager::SandCastleStage(uint8_t progress, uint8_t current) {
    if (progress > 120) return current;
    if (progress >= 100) return 6;
    if (progress == 0) return 1;
    return static_cast<uint8_t>((progress - 1) / 20 + 1);
}

void TMav_ItemNpcManager::AddSandCastles(const ByteString& records) {
    ByteReader r(records);
    // Every field of a record is read before AddSandCastle may refuse it, so the reader always
    // stands at the start of the next record.
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const int32_t x = r.UInt16(), y = r.UInt16();
        const uint8_t style = r.Byte(), progress = r.Byte();
        AddSandCastle(id, x, y, style, progress);
    }
}

// Returns -1 both for a builder whose castle already stands and for a full table. The name is
// filled in only if the builder is known to the player manager at this moment and has an
// organisation.
int32_t TMav_ItemNpcManager::AddSandCastle(int32_t ownerId, int32_t x, int32_t y, uint8_t style, uint8_t progress) {
    if (FindObject(ownerId, item_npc_kind::kSandCastle) >= 0) return -1;
    const int32_t slot = AddObject(ownerId, item_npc_kind::kSandCastle, x, y, style, progress);
    if (slot < 0) return slot;
    TMav_ItemNpc& castle = *slots_[static_cast<size_t>(slot)];
    castle.Stage = SandCastleStage(progress, castle.Stage);
    // The castle shows its builder's organisation.
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* owner = PlayerManager()->Find(ownerId); owner != nullptr && owner->OrgId != 0)
            castle.Name = owner->OrgName;
    return slot;
}

void TMav_ItemNpcManager::UpdateProgress(uint8_t kind, int32_t id, uint8_t threshold, uint8_t value) {
    const int32_t slot = FindObject(id, kind);
    if (slot < 0) return;
    TMav_ItemNpc& o = *slots_[static_cast<size_t>(slot)];
    // The difference is taken before State is overwritten. From 40 to 65 it is 25, which
    // DrawCastleOverlay shows as a rising "+25"; a falling value gives a negative number.
    o.Change = static_cast<int16_t>(value - o.State);
    o.State = value;
    if (kind == item_npc_kind::kSandCastle) o.Stage = SandCastleStage(value, o.Stage);
    if (value < threshold || PlayerManager() == nullptr) return;
    const Tqo_Player* own = PlayerManager()->Find(Context().OwnCharacter().OwnId());
    // The effect starts only on reaching the threshold, and only if the own player belongs to an
    // organisation whose name differs from the object's. Without an own player nothing starts.
    if (own != nullptr && own->OrgId != 0 && own->OrgName != o.Name) o.EffectRunning = 1;
}

// Starts the effect whatever the progress or organisation. The castle is removed by Tick when the
// effect has run out.
bool TMav_ItemNpcManager::StartFinishingEffect(int32_t ownerId) {
    const int32_t slot = FindObject(ownerId, item_npc_kind::kSandCastle);
    if (slot < 0) return false;
    slots_[static_cast<size_t>(slot)]->EffectRunning = 1;
    return true;
}

int32_t TMav_ItemNpcManager::AddWishTree(uint16_t mapId, int32_t x, int32_t y, uint16_t seconds) {
    // A second tree for the map would be drawn twice and found first by the wishes.
    RemoveObject(mapId, item_npc_kind::kWishTree);
    uint8_t style = 0, state = 0;
    // AddObject adds the two bytes up again, so the age is split here: 280 seconds become 255 and
    // 25. The value 0 becomes 255 + 46 = 301, past 300, so such a tree stands unlit. Ages above
    // 510 are held at 510.
    if (seconds == 0) style = 255, state = 46;
    else if (seconds >= 256) style = 255, state = static_cast<uint8_t>(std::min<int32_t>(seconds - 255, 255));
    else style = static_cast<uint8_t>(seconds);
    return AddObject(mapId, item_npc_kind::kWishTree, x - 110, y - 290, style, state);
}

TMav_ItemNpc* TMav_ItemNpcManager::WishTreeOf(int32_t mapId) const {
    return GetObject(FindObject(mapId, item_npc_kind::kWishTree));
}

uint8_t TMav_ItemNpcManager::ResourceAreaType(uint16_t code) {
    static constexpr struct {
        uint16_t first, last;
        uint8_t type;
    } kTypes[] = {
        {59034, 59063, 2},  {59067, 59096, 3},  {59301, 59330, 4},  {59334, 59363, 6},
        {59367, 59396, 8},  {59501, 59510, 9},  {59511, 59520, 10}, {59521, 59530, 11},
        {59601, 59630, 12}, {59634, 59663, 13}, {59667, 59696, 14},
    };
    // The ranges have gaps. A code between them, such as 59064, gets type 1 just like an unknown
    // code.
    for (const auto& t : kTypes)
        if (code >= t.first && code <= t.last) return t.type;
    return 1;
}

// Turns the area code into a work kind and a picture style. Types 1 to 3 stay mining with the type
// as style, and farming types 12 to 14 become styles 1 to 3.
int32_t TMav_ItemNpcManager::AddResourceArea(uint16_t areaCode, uint32_t ownerId, uint16_t areaId, int32_t x, int32_t y) {
    const uint8_t type = ResourceAreaType(areaCode);
    // Work kind (the state byte: 1 woodcutting, 2 fishing, 3 mining, 4 farming) and style.
    uint8_t work = 3, style = type;
    // Each tree type owns two neighbouring pictures, and the random part picks one of them: type 6
    // starts at style 3, type 8 at style 5.
    if (type >= 4 && type <= 8) work = 1, style = static_cast<uint8_t>(type - 3 + Random().Next(2));
    else if (type >= 9 && type <= 11) work = 2;
    else if (type >= 12) work = 4, style = static_cast<uint8_t>(type - 11);
    LoadKindPictures(item_npc_kind::kResourceArea);
    // One area per id: a second add would be drawn twice and outlive its remove.
    RemoveObject(areaId, item_npc_kind::kResourceArea);
    const int32_t slot = AddObject(areaId, item_npc_kind::kResourceArea, x, y, style, work);
    // When the table is full the slot is -1 and GetObject gives null, so the details are skipped
    // and -1 is returned.
    if (TMav_ItemNpc* area = GetObject(slot)) {
        area->AreaCode = areaCode;
        area->AreaPermits[0] = ownerId;
        area->Name = ItemRecordOfId(areaCode).Name.Str();
    }
    return slot;
}

TMav_ItemNpc* TMav_ItemNpcManager::ResourceArea(uint16_t areaId) const {
    return GetObject(FindObject(areaId, item_npc_kind::kResourceArea));
}

// Tells whether a map point is too close to a standing castle, ore area or stall sign. Campfires,
// wish trees and the other work kinds are passed over.
bool TMav_ItemNpcManager::IsAreaTaken(int32_t px, int32_t py) const {
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o) continue;
        int32_t cx = 0, cy = 0, hw = 0, hh = 0;
        if (o->Kind == item_npc_kind::kSandCastle) {
            // A castle takes a square 200 pixels wide round its middle: at X 100 it covers px 65
            // to 264.
            cx = o->X + 65, cy = o->Y + 65, hw = 100, hh = 100;
        } else if (o->Kind == item_npc_kind::kResourceArea && o->State == 3) {
            cx = o->X + 30, cy = o->Y + 40, hw = 90, hh = 40;
        } else if (o->Kind == item_npc_kind::kStallSign) {
            // The 250 x 150 rectangle below the point against the sign's own rectangle.
            const bool overlaps = px - 125 < o->X + 265 && o->X + 15 < px + 125 && py < o->Y + 140 && o->Y + 10 < py + 150;
            if (overlaps) return true;
            continue;
        } else {
            continue;
        }
        // The lower edges belong to the area and the upper ones do not.
        if (cx - hw <= px && px < cx + hw && cy - hh <= py && py < cy + hh) return true;
    }
    return false;
}

bool TMav_ItemNpcManager::IsTileBlocked(int32_t tx, int32_t ty) const {
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o || o->Kind != item_npc_kind::kResourceArea) continue;
        for (const auto& f : o->Footprints) {
            // A footprint starting at tile (30, 24) blocks columns 30 to 34 and rows 24 and 25.
            // That is 80 by 32 pixels.
            if (f[0] <= tx && tx < f[0] + 5 && f[1] <= ty && ty < f[1] + 2) return true;
        }
    }
    return false;
}

void TMav_ItemNpcManager::AddCampfires(const ByteString& records) {
    ByteReader r(records);
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const int32_t x = r.UInt16(), y = r.UInt16();
        const uint8_t food = r.Byte(), fire = r.Byte();
        // With every slot taken no record can add a fire (one already shown is skipped
        // either way): the rest are only read, not each searched among 2,500 objects.
        if (count_ >= kSlots) continue;
        if (FindObject(id, item_npc_kind::kCampfire) >= 0) continue;
        // Style 255 means no food on the fire, so a food byte of 0 is translated. DrawObject draws
        // food only for other styles, and PutOnFire works only on a fire without food.
        AddObject(id, item_npc_kind::kCampfire, x, y, food == 0 ? 255 : food, fire);
    }
}

// A fire added this way starts without food and with state 0. An id that already has a campfire is
// left unchanged.
void TMav_ItemNpcManager::AddCampfire(int32_t id, int32_t x, int32_t y) {
    if (FindObject(id, item_npc_kind::kCampfire) >= 0) return;
    AddObject(id, item_npc_kind::kCampfire, x, y, 255, 0);
}

void TMav_ItemNpcManager::SetCampfireFood(int32_t id, uint8_t food) {
    // The same translation of 0 to 255 as in AddCampfires. Without it an emptied fire would not
    // count as free in PutOnFire.
    if (TMav_ItemNpc* o = GetObject(FindObject(id, item_npc_kind::kCampfire))) o->Style = food == 0 ? 255 : food;
}

bool TMav_ItemNpcManager::IsRoastable(uint16_t itemId) {
    return (itemId >= 44051 && itemId <= 44067) || itemId == 44212 || (itemId >= 44252 && itemId <= 44270) ||
           itemId == 44354 || itemId == 44355;
}

// Only sends a request; nothing in the table changes here. The food on a fire changes through
// SetCampfireFood.
void TMav_ItemNpcManager::RoastItem(int32_t campfireId, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (!IsRoastable(itemId)) return Context().MessageLog().AddNote("此物品不能烤", 0);
    if (MsgSender() == nullptr) return;
    ByteWriter w;
    w.Int32(campfireId);
    w.UInt16(itemId);
    w.UInt16(variant);
    w.Byte(itemByte);
    SendMiscRequest(*MsgSender(), 20, w.Buffer());
}

void TMav_ItemNpc::PutOnFire() {
    // A fire that already holds food is passed over silently, while another player's fire gives a
    // note. A campfire's Id is its owner's character id, which is why it can be compared with the
    // own one.
    if (Kind != item_npc_kind::kCampfire || Style != 255) return;
    if (Id != Context().OwnCharacter().OwnId()) return Context().MessageLog().AddNote("不是自个儿的营火堆", 0);
    if (MsgSender() == nullptr) return;
    ByteWriter w;
    w.Int32(Id);
    SendMiscRequest(*MsgSender(), 17, w.Buffer());
}

void TMav_ItemNpcManager::SetCampfireFire(int32_t id, uint8_t fire) {
    if (TMav_ItemNpc* o = GetObject(FindObject(id, item_npc_kind::kCampfire))) {
        // A fire byte of 255 takes the flame and its glow away in DrawObject, while the food is
        // still drawn.
        o->State = fire;
        o->Stage = fire == 1 ? 3 : 1;
    }
}

uint16_t TMav_ItemNpcManager::StallColour(uint8_t style) {
    static constexpr uint16_t kColours[10] = {0xF800, 0x0540, 0x001F, 0xAD60, 0xFC00,
                                              0xF81F, 0xA815, 0x0015, 0xAAA0, 0xA800};
    // Styles outside 1 to 10 get the first colour.
    return style >= 1 && style <= 10 ? kColours[style - 1] : 0xF800;
}

// The lines, colour and owner name come from Staged, which has to be filled before this call.
int32_t TMav_ItemNpcManager::AddStallSign(int32_t ownerId, uint8_t value, uint8_t style, int32_t x, int32_t y) {
    const int32_t slot = AddObject(ownerId, item_npc_kind::kStallSign, x, y, style, value);
    TMav_ItemNpc* sign = GetObject(slot);
    if (!sign) return slot;
    const uint8_t lines = std::min<uint8_t>(Staged.LineCount, 5);
    for (size_t i = 0; i < 5; ++i) {
        // Places beyond the line count are set to empty strings, and StepBanner skips those.
        // Longer lines are cut to 50 bytes.
        ByteString line = i < lines ? Staged.Lines[i] : ByteString();
        if (line.size() > 50) line.resize(50);
        sign->BannerLines[i] = std::move(line);
    }
    sign->BannerLineCount = lines;
    sign->StagedByte = Staged.Byte;
    sign->StagedValue = Staged.Value;
    sign->BannerColour = Staged.Colour;
    sign->OwnerName = Staged.OwnerName;
    return slot;
}

// Old sign and goods go first, then the new goods are laid out, the sign is added and the owner is
// marked. The order matters: the removals work by owner and would otherwise take the new sign and
// goods as well.
void TMav_ItemNpcManager::PlaceStall(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                     uint8_t value, uint8_t style, int32_t y, bool secondForm) {
    // A stall has one sign: a repeated open message moves it.
    RemoveObject(ownerId, item_npc_kind::kStallSign);
    if (GdItemManager()) GdItemManager()->RemoveItems(ownerId, -1);
    const int32_t row = GoodsRow(style);
    const int32_t baseX = ToU16(int64_t{x} + 140), baseY = ToU16(int64_t{y} + 130);
    // A style without goods places shows no goods; only the first ten are laid out.
    for (size_t n = 0; row != 0 && n < goods.size() && n < 10 && GdItemManager(); ++n) {
        const auto& p = kGoodsLayout[row - 1][n];
        // For x 1000 and y 800 the base is (1140, 930). The first place of style 1 is (47, 13), so
        // that item lies at (932, 838).
        GdItemManager()->AddOwnedItem(GroundItemKey{goods[n].ItemId, 0, 200}, ToU16(baseX + p[0] - 255),
                                      ToU16(baseY + p[1] - 105), ownerId, static_cast<uint8_t>(goods[n].Place + 20));
    }
    // The second form takes its banner and owner name from Staged; the first adds a bare sign.
    // Both stand 60 pixels below the given y.
    if (secondForm) {
        AddStallSign(ownerId, value, style, x, y + 60);
    } else {
        AddObject(ownerId, item_npc_kind::kStallSign, x, y + 60, style, value);
    }
    Tqo_Man* man = ManManager() ? ManManager()->Find(ownerId) : nullptr;
    // The motion is set only together with a new mark, so a repeated open message does not set it
    // again.
    if (man && !(man->StatusFlags & kStallMarkBit)) {
        man->StatusFlags |= kStallMarkBit;
        if (!secondForm) man->Motion = 4;
    }
}

void TMav_ItemNpcManager::OpenStallSign(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                        uint8_t value, uint8_t style, int32_t y) {
    PlaceStall(ownerId, x, goods, value, style, y, false);
}

void TMav_ItemNpcManager::OpenStallSign2(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                         uint8_t value, uint8_t style, int32_t y) {
    PlaceStall(ownerId, x, goods, value, style, y, true);
}

void TMav_ItemNpcManager::RemoveStallSign(int32_t ownerId) {
    RemoveObject(ownerId, item_npc_kind::kStallSign);
    if (GdItemManager()) GdItemManager()->RemoveItems(ownerId, -1);
    Tqo_Man* man = ManManager() ? ManManager()->Find(ownerId) : nullptr;
    // With the mark gone, the next stall of this owner can set the motion again.
    if (man) man->StatusFlags = static_cast<uint8_t>(man->StatusFlags & ~kStallMarkBit);
}

// ---- drawing ----------------------------------------------------------------------------

std::unique_ptr<Tqo_Mem8bit> TMav_ItemNpcManager::LoadPicture(const char* archive, const char* entry) {
    const auto path = DataPath(archive);
    // A missing archive gives null without a message. One that exists but fails to load gives null
    // and a warning, and no std::exception reaches the caller.
    if (!path || !platform::FileExists(*path)) return nullptr;
    try {
        Tqo_MrgFile file(archive);
        return LoadObjectPicture(file, entry);
    } catch (const std::exception& e) {
        LogWarning(std::string("world object picture ") + entry + ": " + e.what());
        return nullptr;
    }
}

namespace {
// Runs `load` on an open archive; a missing or damaged archive leaves the set empty.
template <typename Load>
void WithArchive(const char* archive, Load&& load) {
    const auto path = DataPath(archive);
    if (!path || !platform::FileExists(*path)) return;
    try {
        Tqo_MrgFile file(archive);
        // Pictures that `load` stored before an exception stay in place; only the remaining ones
        // are missing.
        load(file);
    } catch (const std::exception& e) {
        LogWarning(std::string("world object pictures of ") + archive + ": " + e.what());
    }
}

// A picture whose colour 0 is left out when drawn and hit-tested.
std::unique_ptr<Tqo_Mem8bit> KeyedPicture(Tqo_MrgFile& file, const std::string& entry) {
    auto picture = LoadObjectPicture(file, entry);
    if (picture) picture->SetKeyMask(1);
    return picture;
}

std::string Numbered(const char* format, int32_t n) {
    // The precision in formats such as "Vendor%.2d" pads to two digits, so 3 gives "Vendor03". A
    // name longer than 23 characters would be cut.
    char name[24];
    std::snprintf(name, sizeof name, format, n);
    return name;
}
}  // namespace

// Loads a kind's pictures once and returns at once when asked again.
void TMav_ItemNpcManager::LoadKindPictures(uint8_t kind) {
    static constexpr const char* kFirst = "pic\\ItemNpc1.mrg";
    static constexpr const char* kSecond = "pic\\ItemNpc2.mrg";
    switch (kind) {
    case item_npc_kind::kStallSign:
        if (stallPicturesLoaded_) return;
        // The flag is set before the archive is opened, so a missing or damaged archive is not
        // tried again on every call. FreeKindPictures clears it.
        stallPicturesLoaded_ = true;
        WithArchive(kSecond, [this](Tqo_MrgFile& file) {
            // Stall signs are stored under the style itself, from 1 to 10. The other sets here are
            // stored from 0, so their users take 1 off.
            for (int32_t style = 1; style <= 10; ++style)
                stallSigns_[static_cast<size_t>(style)] = LoadObjectPicture(file, Numbered("Vendor%.2d", style));
            stallRoof_ = LoadObjectPicture(file, "Vendor22");
        });
        return;
    case item_npc_kind::kCampfire:
        if (campfirePicturesLoaded_) return;
        campfirePicturesLoaded_ = true;
        WithArchive(kFirst, [this](Tqo_MrgFile& file) {
            static constexpr const char* kFires[3] = {"bfire", "mfire", "sfire"};
            static constexpr const char* kFoods[5] = {"gempty", "gother", "gfish", "gchick", "gpig"};
            for (size_t i = 0; i < 3; ++i) fires_[i] = KeyedPicture(file, kFires[i]);
            for (size_t i = 0; i < 5; ++i) foods_[i] = KeyedPicture(file, kFoods[i]);
        });
        return;
    case item_npc_kind::kWishTree:
        if (treePicturesLoaded_) return;
        treePicturesLoaded_ = true;
        WithArchive(kFirst, [this](Tqo_MrgFile& file) {
            tree_ = KeyedPicture(file, "XMasTree");
            for (int32_t n = 1; n <= 5; ++n)
                if (!snowmen_[static_cast<size_t>(n - 1)])
                    snowmen_[static_cast<size_t>(n - 1)] = KeyedPicture(file, Numbered("snowpm%d", n));
            for (int32_t n = 1; n <= kTreeLights; ++n)
                treeLights_[static_cast<size_t>(n - 1)] = KeyedPicture(file, Numbered("TL%.2d", n));
        });
        return;
    case item_npc_kind::kSandCastle:
        if (castlePicturesLoaded_) return;
        castlePicturesLoaded_ = true;
        // "ksand00" is never shown, so it is not loaded.
        WithArchive(kSecond, [this](Tqo_MrgFile& file) {
            // The entry number joins style and picture: style 2, picture 3 is "ksand23" and goes
            // to castles_[1][2].
            for (int32_t style = 1; style <= 3; ++style)
                for (int32_t n = 1; n <= 6; ++n)
                    castles_[static_cast<size_t>(style - 1)][static_cast<size_t>(n - 1)] =
                        KeyedPicture(file, Numbered("ksand%d", style * 10 + n));
        });
        // The finishing effect's frames come from the martial-arts archives.
        WithArchive("pic\\KongFu.mrg", [this](Tqo_MrgFile& file) {
            // The index is the drawing order in DrawCastleOverlay, so the picture from the second
            // archive lies between these two.
            castleEffects_[0] = KeyedPicture(file, "012");
            castleEffects_[2] = KeyedPicture(file, "014");
        });
        WithArchive("pic\\KongFu6.mrg", [this](Tqo_MrgFile& file) { castleEffects_[1] = KeyedPicture(file, "374"); });
        return;
    case item_npc_kind::kResourceArea:
        if (areaPicturesLoaded_) return;
        areaPicturesLoaded_ = true;
        WithArchive(kFirst, [this](Tqo_MrgFile& file) {
            static constexpr const char* kOres[3] = {"sun", "moon", "star"};
            // The order is fixed by AddResourceArea, which expects the two pictures of a tree type
            // side by side.
            static constexpr const char* kWoods[6] = {"rTree1", "rTree2", "yTree1", "yTree2", "bTree1", "bTree2"};
            static constexpr const char* kFish[3] = {"yfish", "rfish", "bfish"};
            for (size_t i = 0; i < 3; ++i) ores_[i] = KeyedPicture(file, kOres[i]);
            for (size_t i = 0; i < 6; ++i) woods_[i] = KeyedPicture(file, kWoods[i]);
            for (size_t i = 0; i < 3; ++i) fish_[i] = KeyedPicture(file, kFish[i]);
        });
        WithArchive(kSecond, [this](Tqo_MrgFile& file) {
            static constexpr const char* kSeeds[3] = {"rSeed", "ySeed", "bSeed"};
            for (size_t i = 0; i < 3; ++i) seeds_[i] = KeyedPicture(file, kSeeds[i]);
        });
        return;
    default:
        return;
    }
}

// Only scene modes 0 and 1 show these objects, and DrawOverlays makes the same test.
void TMav_ItemNpcManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const {
    if (sceneMode != 0 && sceneMode != 1) return;
    const int32_t left = camera.CameraLeft, top = camera.CameraTop;
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o) continue;
        // The anchor decides, not the picture, so a margin lets large pictures come in gradually.
        // With the camera at x 1000, anchors from 850 to 1950 are kept.
        if (o->AnchorX < left - 150 || o->AnchorX > left + 950 || o->AnchorY < top - 150 || o->AnchorY > top + 690)
            continue;
        // The slot is passed along with the id, and DrawOverlays reads it back as the entry's
        // Value, with no search by key.
        camera.AddToDrawList(DrawObjectKind::WorldObject, o->Id, i, o->AnchorX, o->AnchorY);
    }
}

void TMav_ItemNpcManager::DrawObject(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    TMav_ItemNpc* o = GetObject(slot);
    if (!o) return;
    const int32_t sx = o->X - cameraX, sy = o->Y - cameraY;
    // Without a menu handler the mouse is put far outside, so nothing can be hit.
    const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : -1000000, my = MenuHandler() ? MenuHandler()->MouseY : -1000000;
    // The object itself goes into the blit, which can make it the hovered element. DrawOverlays
    // and Tick compare against that element by pointer.
    auto hit = [&](int32_t x, int32_t y, const Tqo_Mem8bit* picture) {
        if (picture) target.BlitWithHitTest(o, mx, my, x, y, *picture, 1);
    };
    auto hitRect = [&](int32_t x, int32_t y, const Tqo_Mem8bit* picture, const TRect& rect) {
        if (picture) target.BlitRectWithHitTest(o, mx, my, x, y, *picture, rect, 1);
    };
    switch (o->Kind) {
    case item_npc_kind::kCampfire:
        if (o->State != 255) {
            // The flame of state 0 is 96 pixels high and the others are 48. The lower ones start
            // 48 further down, so all of them end at sy + 96.
            hitRect(sx, o->State == 0 ? sy : sy + 48, PictureAt(fires_.data(), fires_.size(), o->State), o->FrameRectA);
            if (NightHour()) DrawNightLight(o->Stage, o->FrameA, sx + 45, sy + 60);
        }
        // Food is tested apart from the flame, so it stays visible on a fire that is out.
        if (o->Style != 255)
            hitRect(sx - 20, sy - 30, PictureAt(foods_.data(), foods_.size(), o->Style - 1), o->FrameRectB);
        return;
    case item_npc_kind::kWishTree:
        hit(sx, sy, tree_.get());
        // The tree glows at any hour until its count reaches 300, while a campfire glows only at
        // night.
        if (o->Change < 300) DrawNightLight(3, o->FrameA, sx + 105, sy + 310);
        hit(sx - 80, sy + 210, snowmen_[4].get());
        hit(sx + 160, sy + 210, snowmen_[3].get());
        return;
    case item_npc_kind::kSandCastle: {
        if (o->Style < 1 || o->Style > 3) return;
        // Stages 1 and 2 share the first picture, and from there each stage uses the one before
        // its number: stage 4 shows picture 3.
        const int32_t picture = o->Stage <= 1 ? 1 : std::min<int32_t>(o->Stage, 6) - 1;
        hit(sx, sy, castles_[static_cast<size_t>(o->Style - 1)][static_cast<size_t>(picture - 1)].get());
        return;
    }
    case item_npc_kind::kResourceArea: {
        // The limit keeps the row within the six of the table.
        const int16_t* d = kAreaOffsets[std::min<uint8_t>(o->OffsetRow, 5)];
        const int32_t px[3] = {sx, sx + d[0], sx + d[2]}, py[3] = {sy, sy + d[1], sy + d[3]};
        const Tqo_Mem8bit* picture = nullptr;
        TRect rect{};
        bool whole = true;
        switch (o->State) {
        case 1:
            hit(sx, sy, PictureAt(woods_.data(), woods_.size(), o->Style - 1));
            return;
        case 2: {
            // Five frames share three pictures. Frame 3 uses picture 0 again, but with its own
            // part, rows 288 to 384.
            static constexpr int8_t kFishOfFrame[5] = {0, 1, 2, 0, 1};
            picture = PictureAt(fish_.data(), fish_.size(), o->FrameA < 5 ? kFishOfFrame[o->FrameA] : -1);
            rect = TRect{0, 96 * o->FrameA, 48, 96 * o->FrameA + 96};
            whole = false;
            break;
        }
        case 3:
            picture = PictureAt(ores_.data(), ores_.size(), o->Style - 1);
            // Ore frames lie one below the other, 48 pixels high: frame 2 covers rows 96 to 144.
            rect = TRect{0, 48 * o->FrameA, 96, 48 * o->FrameA + 48};
            whole = false;
            break;
        case 4: picture = PictureAt(seeds_.data(), seeds_.size(), o->Style - 1); break;
        default: return;
        }
        // The pictures of one area share one frame, so they move in step.
        for (size_t i = 0; i < 3; ++i) whole ? hit(px[i], py[i], picture) : hitRect(px[i], py[i], picture, rect);
        return;
    }
    case item_npc_kind::kStallSign:
        // Stall signs are drawn plain: they never become the hovered element.
        if (o->Style >= 1 && o->Style <= 10) {
            if (const Tqo_Mem8bit* sign = stallSigns_[o->Style].get()) target.Blit(sx, sy, *sign, 1);
        }
        // The roof is placed by its own map point, so the camera position is taken off again here.
        if (stallRoof_ && (o->SecondX != 0 || o->SecondY != 0))
            target.Blit(o->SecondX - cameraX, o->SecondY - cameraY, *stallRoof_, 1);
        return;
    default:
        return;
    }
}

const Tqo_Mem8bit* TMav_ItemNpcManager::FirePicture(uint8_t size) const { return PictureAt(fires_.data(), fires_.size(), size); }

const Tqo_Mem8bit* TMav_ItemNpcManager::FoodPicture(uint8_t style) const {
    return PictureAt(foods_.data(), foods_.size(), int32_t{style} - 1);
}


void TMav_ItemNpcManager::DrawTreeLights(const TMav_ItemNpc& tree, int32_t sx, int32_t sy, platform::Surface& target) const {
    DrawOnLockedSurface(target, [&](Tqo_PlainPic& view) {
        // The top light only ever blinks as a glow; a "1" in the lit list draws nothing.
        if (tree.FrameA != 0 && treeLights_[0])
            TMav_ItemNpc::DrawGlowFrame(view, *treeLights_[0], sx + kTreeLightPlaces[0][0], sy + kTreeLightPlaces[0][1],
                                        TRect{0, 0, treeLights_[0]->Width(), treeLights_[0]->Height()});
        // The loop goes over the lights and looks each one up in the lit list. Numbers above 39,
        // which StepTreeLights can put there, therefore draw nothing and never index the tables.
        for (int32_t n = 2; n <= kTreeLights; ++n) {
            const Tqo_Mem8bit* light = treeLights_[static_cast<size_t>(n - 1)].get();
            if (!light || std::find(LitLights.begin(), LitLights.end(), n) == LitLights.end()) continue;
            TMav_ItemNpc::DrawLightFrame(view, *light, sx + kTreeLightPlaces[n - 1][0], sy + kTreeLightPlaces[n - 1][1]);
        }
    });
}

void TMav_ItemNpcManager::DrawCastleOverlay(const TMav_ItemNpc& castle, int32_t sx, int32_t sy,
                                            platform::Surface& target) const {
    Tqo_Chinese* chinese = ChineseRenderer().get();
    // Without a text renderer only the number is left out; the effect below is still drawn.
    if (castle.Change != 0 && chinese) {
        // The change rises one pixel a step. A single line: width and line height are the
        // hover labels'.
        const int32_t x = sx + 57, y = sy - castle.Rise + 70;
        const ByteString number(std::to_string(castle.Change));
        // Large gains of 20 or more use the large text. A negative number brings its own minus
        // sign, so only the gains get a "+".
        if (castle.Change >= 20) chinese->DrawLargeText(x, y, 0, 0x07FF, 0, 200, 20, "+" + number, target, true);
        else if (castle.Change < 0) chinese->DrawText(x, y, 0, 0xF800, 0, 200, 20, number, target, true);
        else chinese->DrawText(x, y, 0, 0x07E0, 0, 200, 20, "+" + number, target, true);
    }
    if (!castle.EffectRunning) return;
    DrawOnLockedSurface(target, [&](Tqo_PlainPic& view) {
        // All effect pictures use the same frame rectangle, which Animate moves on. A picture that
        // failed to load is skipped.
        for (const Picture& effect : castleEffects_)
            if (effect) TMav_ItemNpc::DrawGlowFrame(view, *effect, sx + 80, sy + 40, castle.FrameRectA);
    });
}

void TMav_ItemNpcManager::DrawOverlays(const Tqo_MapCtrl& camera, int32_t sceneMode, platform::Surface& target) {
    if (sceneMode != 0 && sceneMode != 1) return;
    const Tqo_Element* hovered = MenuHandler() ? MenuHandler()->HoverCandidate : nullptr;
    // Walks the camera's list instead of the table, so only objects near the view are handled, in
    // the list's order.
    for (int32_t i = 0; i < camera.DrawCount; ++i) {
        const DrawEntry& e = camera.DrawEntries[i];
        if (e.Kind != DrawObjectKind::WorldObject) continue;
        TMav_ItemNpc* o = GetObject(e.Value);
        // The object may have been removed after the list was filled, which leaves an empty slot.
        if (!o) continue;
        const int32_t sx = o->X - camera.CameraLeft, sy = o->Y - camera.CameraTop;
        if (o->Kind == item_npc_kind::kWishTree && o->Change < 300) DrawTreeLights(*o, sx, sy, target);
        else if (o->Kind == item_npc_kind::kSandCastle) DrawCastleOverlay(*o, sx, sy, target);
        // This test stands apart from the one above, so a hovered tree or castle gets its label on
        // top of its lights or numbers. Stall signs get their banner and never a label.
        if (o->Kind == item_npc_kind::kStallSign) DrawStallBanner(*o, sx, sy, sceneMode, target);
        else if (o == hovered) DrawHoverLabel(*o, sx, sy, target);
    }
}

void TMav_ItemNpcManager::DrawHoverLabel(const TMav_ItemNpc& o, int32_t sx, int32_t sy, platform::Surface& target) const {
    Tqo_Chinese* chinese = ChineseRenderer().get();
    auto label = [&](int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
        if (chinese) chinese->DrawText(x, y, 0, colour, 0, 200, 20, text, target, true);
    };
    switch (o.Kind) {
    case item_npc_kind::kCampfire:
        // Over a campfire the roasting cursor shows its lit form.
        if (GameCursor() && GameCursor()->CursorNumber == 51) GameCursor()->SetCursor(52);
        label(sx + 25, sy + 90, 0xFFE0, "营火堆");
        return;
    case item_npc_kind::kWishTree: label(sx + 70, sy + 330, 0xFFE0, "圣诞许愿树"); return;
    case item_npc_kind::kSandCastle:
        label(sx + 24, sy + 85, 0xF81F, o.Name);
        label(sx + 24, sy + 105, 0xFFE0, "完成度:" + ByteString(std::to_string(o.State)) + "%");
        return;
    case item_npc_kind::kResourceArea: label(sx + 32, sy + 25, 0xFFE0, o.Name); return;
    default: return;
    }
}

// Moves one object on and returns true only when a castle's finishing effect has ended, which
// tells Tick to remove it.
bool TMav_ItemNpcManager::Animate(TMav_ItemNpc& o, uint32_t now) {
    // Unsigned subtraction keeps the passed time right when the tick count wraps.
    const uint32_t passed = now - o.LastFrameTime;
    // With a count of 4 the frames run 0, 1, 2, 3 and back to 0. A count of 0 holds frame 0.
    auto step = [](uint16_t& frame, uint8_t count) { frame = count == 0 || frame + 1 >= count ? 0 : frame + 1; };
    switch (o.Kind) {
    case item_npc_kind::kCampfire:
        if (passed > o.Interval) {
            step(o.FrameA, o.FrameCountA);
            step(o.FrameB, o.FrameCountB);
            o.LastFrameTime = now;
        }
        // The rectangles are worked out on every call and not only on a new frame. A change of
        // state gets the right height at the next tick, without waiting for the interval.
        if (o.State != 255) o.FrameRectA = TRect{96 * o.FrameA, 0, 96 * (o.FrameA + 1), o.State == 0 ? 96 : 48};
        o.FrameRectB = TRect{144 * o.FrameB, 0, 144 * (o.FrameB + 1), 144};
        return false;
    case item_npc_kind::kWishTree:
        if (o.Change >= 300) return false;
        if (passed > o.Interval) {
            step(o.FrameA, o.FrameCountA);
            // The frame flips between 0 and 1. Newly picked lights stay for 150 ms, then a running
            // light moves on for 40 ms before the next pick.
            if (o.FrameA == 0) {
                StepTreeLights();
                o.Interval = 40;
            } else {
                PickTreeLights();
                o.Interval = 150;
            }
            o.LastFrameTime = now;
        }
        if (now - o.LastSecondTime > 1000) {
            // Counts about one a second, and at most one per call. At 300 the test above stops the
            // lights and the counting for good.
            ++o.Change;
            o.LastSecondTime = now;
        }
        return false;
    case item_npc_kind::kSandCastle:
        if (passed <= 80) return false;
        if (o.EffectRunning) {
            step(o.FrameA, o.FrameCountA);
            // The constructor starts this at 13, so the ninth step reaches 22 and ends the effect.
            // A different starting value changes how long it runs.
            if (++o.FrameCountB >= 22) return true;
            o.FrameRectA = TRect{150 * o.FrameA, 0, 150 * (o.FrameA + 1), 150};
            o.LastFrameTime = now;
        }
        if (o.Change != 0 && o.Rise < 255) {
            // After 40 steps the next one clears both values, and the number is no longer drawn.
            // UpdateProgress does not reset Rise, so a change that comes during the rise goes on
            // from the height reached.
            if (++o.Rise > 40) o.Rise = 0, o.Change = 0;
            o.LastFrameTime = now;
        }
        return false;
    case item_npc_kind::kResourceArea:
        if (passed > o.Interval) {
            step(o.FrameA, o.FrameCountA);
            o.LastFrameTime = now;
        }
        return false;
    default:
        return false;
    }
}

void TMav_ItemNpcManager::Tick(uint32_t now) {
    const Tqo_Element* hovered = MenuHandler() ? MenuHandler()->HoverCandidate : nullptr;
    bool hoverFound = false;
    // Removing an object leaves the other slots where they are, so the loop skips nothing. It
    // reads top_ anew each time, as a removal can lower it.
    for (int32_t i = 0; i < top_; ++i) {
        TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o) continue;
        // The hovered pointer is only compared, never followed, so it may belong to an element
        // that is not in this table.
        if (o == hovered) hoverFound = true;
        if (!Animate(*o, now)) continue;
        // The finished castle leaves even though its effect flag is still set.
        o->EffectRunning = 0;
        RemoveObject(o->Id, o->Kind);
    }
    // DrawHoverLabel turns cursor 51 into 52 over a campfire. This turns it back once the hovered
    // element is none of the table's objects.
    if (!hoverFound && GameCursor() && GameCursor()->CursorNumber == 52) GameCursor()->SetCursor(51);
    CloseRoastingWindowWithoutItsFire();
}

void TMav_ItemNpcManager::CloseRoastingWindowWithoutItsFire() const {
    int32_t fireId = 0, slot = -1;
    // False means there is no open window to check. Otherwise fireId and slot say which campfire
    // it belongs to.
    if (!RoastingWindowLinks().Get().OpenCampfire(fireId, slot)) return;
    // A slot taken over by another object counts as empty.
    const TMav_ItemNpc* fire = GetObject(slot);
    // All three tests are needed, because the slot may be empty, hold another kind, or hold
    // another player's campfire.
    if (fire == nullptr || fire->Kind != item_npc_kind::kCampfire || fire->Id != fireId) RoastingWindowLinks().Get().Close();
}

void TMav_ItemNpcManager::PickTreeLights() {
    LitLights.clear();
    const int32_t k = Random().Next(39);
    // Three of the drawn values start a running light instead of a random set. An even r starts it
    // at light 1 going up, an odd one at 39 going down.
    if (k == 1 || k == 11 || k == 21) {
        const int32_t r = Random().Next(40) + 1;
        LitLights = {r % 2 == 0 ? 1 : 39};
        RunningLight = r % 2 == 0 ? 1 : 2;
        return;
    }
    // Lights k + 1 numbers. Repeats are possible, so fewer lights may be lit than were drawn.
    for (int32_t n = 0; n <= k; ++n) LitLights.push_back(Random().Next(39) + 1);
}

void TMav_ItemNpcManager::StepTreeLights() {
    if (RunningLight == 0 || LitLights.empty()) return;
    // The first entry is the position of the run, so the order within LitLights matters.
    const int32_t n = LitLights.front();
    if ((RunningLight == 1 && n >= 40) || (RunningLight == 2 && n < 2)) {
        RunningLight = 0;
        return;
    }
    // Each new list starts one further on. Going up, 1 gives 2, 3, 4 and then 3, 4, 5; going down,
    // 39 gives 38, 39, 40 and then 37, 38, 39.
    LitLights = RunningLight == 1 ? std::vector<int32_t>{n + 1, n + 2, n + 3} : std::vector<int32_t>{n - 1, n, n + 1};
}

void TMav_ItemNpcManager::DrawStallBanner(TMav_ItemNpc& sign, int32_t sx, int32_t sy, int32_t sceneMode,
                                          platform::Surface& target) {
    Tqo_Chinese* chinese = ChineseRenderer().get();
    if (!chinese) return;
    // The owner's name shows with the map's name option or the control bar's name switch.
    WorldModule* world = Context().FindModule<WorldModule>();
    const bool namesSwitched = world != nullptr && world->GroundNames().NamesShown();
    if ((GameSet() && GameSet()->Options[64] != 0) || namesSwitched)
        chinese->DrawText(sx + 110, sy - 70, 0, 0xFFE0, 0, 200, 15, sign.OwnerName + " " + "的摊位", target, true);
    // The name above is drawn before this test, so a sign without lines still shows its owner.
    // Leaving here also skips StepBanner, which holds the banner on its line while it is out of
    // view.
    if (sign.BannerLineCount == 0 || sx < -200 || sx > 1000 || sy < -120 || sy > 720) return;
    // The banner hangs towards the middle of the screen. With sx 300 its picture is drawn at x
    // 440, right of the sign; with sx 500 it is drawn at 490, just left of it.
    const int32_t bx = sx < 400 ? sx + 15 : sx - 135;
    const int32_t tx = sx < 400 ? sx + 37 : sx - 125;
    const int32_t by = sceneMode == 0 ? sy - 140 : sceneMode == 1 ? sy - 155 : sy;
    const int32_t current = sign.StepBanner(TickNow());
    DrawMenuPicture(MenuPictureIndex(sx < 400 ? "vendor04" : "vendor03"), bx + 125, by, true);
    // StepBanner gives -1 when there is no line, which must not be used as an index.
    if (current >= 0 && current < 5)
        chinese->DrawText(tx + 125, by + 15, 0, sign.BannerColour, 0, 100, 25, sign.BannerLines[static_cast<size_t>(current)],
                          target, true);
}

// Returns a reference so that the pointer can be set through it. It is null until
// EnsureItemNpcManager has run, and again after FreeItemNpcManager.
TMav_ItemNpcManager*& ItemNpcManager() { return Instance<WorldItemNpcInstances>().Manager; }

TMav_ItemNpcManager& EnsureItemNpcManager() {
    if (!ItemNpcManager()) ItemNpcManager() = new TMav_ItemNpcManager();
    return *ItemNpcManager();
}

// Also loads the pictures of the kind, so a caller about to add such an object needs no second
// step.
TMav_ItemNpcManager& EnsureItemNpcManager(uint8_t kind) {
    TMav_ItemNpcManager& table = EnsureItemNpcManager();
    table.LoadKindPictures(kind);
    return table;
}

void FreeItemNpcManager() {
    // Deleting null does nothing, so this may be called twice. References taken from
    // EnsureItemNpcManager are no longer valid afterwards, and its next call builds an empty
    // table.
    delete ItemNpcManager();
    ItemNpcManager() = nullptr;
}

}  // namespace qc
