/*
 * Throws a burst of items out of one map point and turns each into a ground item where it lands. A
 * payload fills places in one shared pool; each record works out its path once at launch, and
 * later passes place it by the time elapsed. The map painter lists, draws and moves the items
 * through an installed link object. Records are switched off rather than deleted, so later bursts
 * can reuse them. The pool frees itself in a pass that finds nothing active, so its users must
 * fetch it anew through GushItemPool.
 */
#include "games/lix_gushitem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picturedb/item_pic_db.h"
#include "world/ground_items.h"
#include "world/gush_item_links.h"
#include "world/npc_lookups.h"
#include "world/npcs.h"
#include "world/qo_mapctrl.h"

namespace qc {

namespace {

// The NPC kind that stands at the origin of a kind-1 burst, whatever its instance.
constexpr uint16_t kGushNpcKind = 38708;
constexpr uint32_t kGushStepMs = 50;

struct GamesGushItemInstances {
    std::unique_ptr<TLix_GushItemMrg> Pool;
};

bool GushInBattle() { return Context().Battle().InBattle(); }

void ShowGushNpc(bool shown, int32_t x, int32_t y, bool move) {
    // Without such an NPC nothing happens. When move is false the coordinates are ignored, so
    // hiding leaves the NPC where it stood.
    Tqo_NPC* npc = NpcManager() ? NpcManager()->At(IndexOfNpc(*NpcManager(), kGushNpcKind, -1)) : nullptr;
    if (npc == nullptr) return;
    npc->SetShown(shown);
    if (move) npc->X = x, npc->Y = y;
}

// Half to even, as the default rounding mode does; the library's nearbyint saves and restores
// the whole floating-point state on every call, which a step of two thousand items feels.
int32_t RoundHalfEven(long double v) {
    if (!(std::fabs(v) < 0x1p62L)) return static_cast<int32_t>(std::nearbyintl(v));
    int64_t t = static_cast<int64_t>(v);  // toward zero; the rest is exact below 2^62
    // The part cut off decides: 2.5 leaves 2 and 0.5, and as 2 is even it stays 2; 3.5 goes to 4
    // and -3.5 to -4.
    const long double frac = v - static_cast<long double>(t);
    if (frac > 0.5L || (frac == 0.5L && (t & 1) != 0)) ++t;
    else if (frac < -0.5L || (frac == -0.5L && (t & 1) != 0)) --t;
    return static_cast<int32_t>(t);
}

}  // namespace

TLix_GushItemMrg* GushItemPool() { return Instance<GamesGushItemInstances>().Pool.get(); }
// A burst that arrives while another is in flight joins the same pool.
TLix_GushItemMrg& MakeGushItemPool() {
    auto& pool = Instance<GamesGushItemInstances>().Pool;
    if (!pool) pool = std::make_unique<TLix_GushItemMrg>();
    return *pool;
}
void FreeGushItemPool() { Instance<GamesGushItemInstances>().Pool.reset(); }

// Expects the position and target to be set already, and fixes what Update needs for the whole
// flight.
void TLix_GushItem::Launch() {
    Height = 0;
    PrevX = X, PrevY = Y, PrevHeight = 0;
    StartX = X, StartY = Y;
    Speed = 50;
    const double dx = double(TargetX) - X, dy = double(TargetY) - Y;
    Distance = static_cast<int32_t>(std::trunc(std::sqrt(dx * dx + dy * dy)));
    // A target this near gets no flight: the item is active and landed at once, and the next
    // UpdateAll hands it over. This also keeps Distance, a divisor in Update, away from zero.
    if (Distance < 5) {
        Landed = 1;
        Active = 1;
        return;
    }
    Speed = 50 + Random().Next(Distance);
    HalfDistance = RoundHalfEven(Distance / 2.0L);
    PeakHeight = -50 - Random().Next(100);
    // Makes the height a parabola that is 0 at both ends. With HalfDistance 100 and PeakHeight -80
    // the factor is 10000 / 80 = 125; Update then gets 10000 / 125 - 80 = 0 at the start, 2500 /
    // 125 - 80 = -60 after 50 pixels and -80 halfway.
    ArcFactor = -(double(HalfDistance) * HalfDistance) / PeakHeight;
    const long double pi = std::numbers::pi_v<long double>;
    XAngle = 0, YAngle = pi / 2, Slope = 0, PathAngle = pi / 2;
    // These two angles only supply signs: CosX becomes 1, or -1 for a target to the left, and SinY
    // becomes 1, or -1 for a target with the greater Y.
    if (TargetX < X) XAngle = pi;
    if (TargetY > Y) YAngle = 3 * pi / 2;
    if (TargetX != X) {
        // Slope divides by the absolute x distance, so its sign depends on y alone. A vertical
        // path skips both divisions and keeps the defaults set above.
        Slope = static_cast<long double>(Y - TargetY) / std::abs(TargetX - X);
        PathAngle = std::atan(static_cast<long double>(Y - TargetY) / (TargetX - X));
    }
    CosX = std::cos(XAngle), SinY = std::sin(YAngle), CosPath = std::cos(PathAngle);
    LastUpdate = StartTime = TickNow();
    Active = 1;
}

void TLix_GushItem::Update() {
    const uint32_t now = TickNow();
    if (now - LastUpdate < kGushStepMs) return;
    LastUpdate = now;
    if (Landed != 0) return;
    if (X == TargetX && Y == TargetY) {
        Landed = 1;
        return;
    }
    const long double pi = std::numbers::pi_v<long double>;
    // Measured from the launch and not from the last step, so late passes add no error: at speed
    // 120, 500 ms give 60 pixels.
    const int64_t d = static_cast<int64_t>(std::trunc(static_cast<long double>(Speed) * (now - StartTime) / 1000));
    const int32_t dx = RoundHalfEven(CosX * d * CosPath);
    int32_t dy = 0;
    // A CosPath of 0.5 or less rounds to 0, so steep paths, like vertical ones, put the whole
    // distance into y. On flatter paths the straight line's rise is multiplied by a cosine that is
    // 1 halfway and about 0.92 at both ends, which bends the path slightly.
    if (RoundHalfEven(CosPath) == 0)
        dy = RoundHalfEven(SinY * d);
    else
        dy = RoundHalfEven(std::cos((2.0L * d / Distance - 1) * pi / 8) * CosPath * d * Slope);
    const double off = double(d) - HalfDistance;
    const int32_t h = static_cast<int32_t>(std::trunc(off * off / ArcFactor + PeakHeight));
    PrevX = X, PrevY = Y, PrevHeight = Height;
    X = StartX + dx;
    Y = StartY - dy;
    Height = h;
    // A product turns negative once the target is passed on that axis: flying right to 300, an X
    // of 305 gives 300 - 305 = -5. Passing on either axis is enough to put the item exactly on its
    // target. An exact hit gives 0 and is noticed by the next step instead.
    const float passedX = static_cast<float>(CosX) * static_cast<float>(TargetX - X);
    const float passedY = static_cast<float>(SinY) * static_cast<float>(Y - TargetY);
    if (passedX < 0 || passedY < 0) {
        X = TargetX, Y = TargetY, Height = 0;
        Landed = 1;
    }
}

void TLix_GushItem::Draw(int32_t offsetX, int32_t offsetY, Tqo_PlainPic& target) const {
    if (Active == 0 || Landed != 0 || !ItemPictureDB()) return;
    // The shadow stays at the ground point while the picture is raised by Height. In battle the
    // offsets are added instead of subtracted, and the 18 pixel shift is dropped.
    int32_t sx = X - offsetX - 18, sy = Y - offsetY - 18, iy = Y + Height - offsetY - 18;
    if (GushInBattle()) sx = offsetX + X, sy = offsetY + Y, iy = offsetY + Y + Height;
    // Both into the picture the map is composed in (the shadow only once the picture is
    // in the ground cache, from the second frame on).
    ItemPictureDB()->DrawGroundSilhouette(sx, sy, ItemId, 1, &target);
    ItemPictureDB()->DrawGroundPictureOn(target, -1000000, -1000000, sx, iy, ItemId, false);
}

int32_t TLix_GushItemMrg::FindFree(int32_t from) const {
    // Searches only below Count; when it finds nothing, Launch extends Count itself.
    for (int32_t i = std::max(from, 0); i < Count; ++i)
        if (Records[static_cast<size_t>(i)] && Records[static_cast<size_t>(i)]->Active == 0) return i;
    return -1;
}

int32_t TLix_GushItemMrg::Find(uint16_t itemId, uint16_t value, int32_t targetX, int32_t targetY,
                               uint8_t itemByte) const {
    // The target has to match as well as the item. Of identical entries the first is returned, so
    // Remove takes away one per call.
    for (int32_t i = 0; i < Count; ++i) {
        const TLix_GushItem* r = Records[static_cast<size_t>(i)].get();
        if (r != nullptr && r->Active != 0 && r->ItemId == itemId && r->ItemValue == value && r->TargetX == targetX &&
            r->TargetY == targetY && r->ItemByte == itemByte)
            return i;
    }
    return -1;
}

void TLix_GushItemMrg::Remove(uint16_t itemId, uint16_t value, int32_t targetX, int32_t targetY, uint8_t itemByte) {
    const int32_t at = Find(itemId, value, targetX, targetY, itemByte);
    if (at >= 0) Deactivate(at);
}

void TLix_GushItemMrg::Deactivate(int32_t place) {
    if (place < 0 || place >= Count) return;
    // The record stays allocated, so other places keep their numbers and Launch can fill this one
    // again.
    if (TLix_GushItem* r = Records[static_cast<size_t>(place)].get()) r->Active = 0;
}

void TLix_GushItemMrg::Clear() {
    for (auto& r : Records) r.reset();
    Count = 0;
}

void TLix_GushItemMrg::Launch(const ByteString& payload) {
    PayloadReader r(payload);
    if (r.Remaining() < 5) return;
    Kind = r.Byte();
    const int32_t originX = r.UInt16();
    const int32_t originY = r.UInt16();
    // Done before the battle check, so the NPC appears even when no item is thrown; an UpdateAll
    // that finds nothing active hides it again.
    if (Kind == 1) ShowGushNpc(true, originX, originY, true);
    if (GushInBattle()) return;
    // A cut last record ends the list. The places this burst passed over or filled stay
    // taken while it is read, so each search for a free one goes on after the last.
    int32_t searchFrom = 0;
    while (r.Remaining() >= 9) {
        int32_t place = FindFree(searchFrom);
        if (place < 0) {
            // With 1999 places in use and none idle, the rest of the burst is dropped.
            if (Count >= kMostRecords) return;
            place = Count++;
        }
        searchFrom = place + 1;
        auto& slot = Records[static_cast<size_t>(place)];
        const uint16_t id = r.UInt16();
        if (!slot) slot = std::make_unique<TLix_GushItem>(id);
        TLix_GushItem& g = *slot;
        g.ItemId = id;
        g.ItemValue = r.UInt16();
        g.ItemByte = r.Byte();
        g.TargetX = r.UInt16();
        g.TargetY = r.UInt16();
        g.X = originX, g.Y = originY;
        // Has to come before Launch, which sets it again for a very near target. A reused record
        // would otherwise still count as landed from its last flight.
        g.Landed = 0;
        g.Launch();
    }
}

void TLix_GushItemMrg::AddToDrawList(Tqo_MapCtrl& map, int32_t cameraX, int32_t cameraY, int32_t sceneMode) const {
    int32_t margin = 0, right = 0, bottom = 0;
    // The margins let items just outside the view through: in mode 0 with cameraX 1000, an X from
    // 986 to 1813 passes. Modes not named here list nothing.
    if (sceneMode == 0) margin = 14, right = 814, bottom = 554;
    else if (sceneMode == 1 || sceneMode == 6 || sceneMode == 8) margin = 18, right = 818, bottom = 558;
    else return;
    for (int32_t i = 0; i < Count; ++i) {
        const TLix_GushItem* g = Records[static_cast<size_t>(i)].get();
        if (g == nullptr || g->Active == 0) continue;
        if (g->X < cameraX - margin || g->X >= cameraX + right || g->Y < cameraY - margin || g->Y >= cameraY + bottom)
            continue;
        map.AddToDrawList(DrawObjectKind::Feature, kGushItemDrawId, i, g->X, g->Y);
    }
}

void TLix_GushItemMrg::UpdateAll() {
    bool allIdle = true;
    for (int32_t i = 0; i < Count; ++i) {
        TLix_GushItem* g = Records[static_cast<size_t>(i)].get();
        if (g == nullptr || g->Active == 0) continue;
        // Cleared even for an item that lands in this pass, so the pool outlives the last landing
        // until a later pass.
        allIdle = false;
        g->Update();
        if (g->Landed == 0) continue;
        // An item that lands during battle ends without becoming a ground item. Targets were read
        // as 16-bit values, so the casts lose nothing.
        if (!GushInBattle() && GdItemManager())
            GdItemManager()->AddItem(GroundItemKey{g->ItemId, g->ItemValue, g->ItemByte}, static_cast<uint16_t>(g->TargetX),
                                     static_cast<uint16_t>(g->TargetY));
        Deactivate(i);
    }
    if (!allIdle) return;
    if (Kind == 1) ShowGushNpc(false, 0, 0, false);
    FreeGushItemPool();  // frees this object: nothing after it
}

void InstallGushItemLinks() {
    struct PoolLinks final : GushItemLinks {
        void AddToDrawList(Tqo_MapCtrl& map, int32_t cameraLeft, int32_t cameraTop, int32_t sceneMode) override {
            // Fetched on every call because the pool comes and goes with the bursts; a pointer
            // kept here could dangle.
            if (const TLix_GushItemMrg* pool = GushItemPool()) pool->AddToDrawList(map, cameraLeft, cameraTop, sceneMode);
        }
        void DrawEntry(int32_t place, int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) override {
            const TLix_GushItemMrg* pool = GushItemPool();
            if (pool == nullptr || place < 0 || place >= pool->Count) return;
            if (const TLix_GushItem* g = pool->Records[static_cast<size_t>(place)].get()) g->Draw(cameraLeft, cameraTop, target);
        }
        void UpdateAll() override {
            if (TLix_GushItemMrg* pool = GushItemPool()) pool->UpdateAll();
        }
        void FreePool() override { FreeGushItemPool(); }
    };
    // Static because the slot is given its address, which has to stay valid after this call.
    static PoolLinks links;
    GushItemSlot().Set(&links);
}

}  // namespace qc
