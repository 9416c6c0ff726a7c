/*
 * Turns a packed list of items and places into falling pictures, moves them frame by frame and
 * puts each item on the ground where its picture stops. StartCashGifts stores a shower only when
 * its entries gave at least one gift. RunCashGifts then has to be called every frame, since it
 * does the moving, the drawing and the final freeing. A gift goes from falling to rest, with a hop
 * in between for kinds 4 to 6. Positions come from the time since the start, so the frame rate
 * doesn't change the path or the pace.
 */
#include "features/sects/mav_letcashgift.h"

#include <algorithm>
#include <cmath>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "world/ground_items.h"

namespace qc {

namespace {

struct GiftKind {
    const char* picture;
    int32_t w, h;
    int32_t speed;
};

// Kinds 1..7: picture, frame size (kind 7: the whole picture) and base speed.
constexpr GiftKind kKinds[8] = {
    {"", 0, 0, 0},         {"rmo001", 35, 25, 70},  {"rmo003", 75, 30, 70},  {"rmo002", 100, 65, 70},
    {"wpa001", 20, 24, 300}, {"wpa002", 23, 20, 300}, {"wpa003", 23, 20, 300}, {"ThreeF", 0, 0, 150},
};

// The ground projection's constants: a hop's step along its direction and its height.
constexpr double kGround = 3.7418;
constexpr double kHeight = 3.94;
// Pull on the hop's height, per millisecond squared. With a Rise of 0.05 the height peaks after
// about 833 ms at 0.05 * 0.05 / (4 * 0.00003) = 20.8, which kHeight turns into about 82 pixels.
constexpr double kFall = 0.00003;

// Gives -1 without a picture database, and Draw skips a negative index. A gift looks its pictures
// up only once, in its constructor.
int32_t PictureOf(const char* name) { return PictureDB() ? PictureDB()->IndexOfPicture(name) : -1; }

// Rounds to the nearest integer, halves to the even neighbour.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// One axis of the straight fall, held at the target once reached or passed.
int32_t Clamp(int32_t v, int32_t start, int32_t target) {
    if (target > start) return std::min(v, target);
    if (target < start) return std::max(v, target);
    return target;
}

struct CashGiftState {
    std::unique_ptr<TMav_LetCashGift> Shower;
};

CashGiftState& State() { return Instance<CashGiftState>(); }

}  // namespace

void TMav_CashGift::FrameSize(int32_t kind, int32_t& w, int32_t& h) {
    const GiftKind& k = kKinds[std::clamp(kind, 1, 7)];
    w = k.w;
    h = k.h;
}

TMav_CashGift::TMav_CashGift(int32_t kind, uint32_t now) {
    Kind = static_cast<uint8_t>(std::clamp(kind, 1, 7));
    const GiftKind& k = kKinds[Kind];
    Picture = PictureOf(k.picture);
    EnvelopePicture = PictureOf("rmo001");
    // Speed counts pixels per 2000 ms: at 70 a fall of 600 pixels takes about 17 seconds, at 300
    // it takes 4. The random extra makes gifts of one kind drift apart.
    Speed = k.speed + Random().Next(50);
    const double angle = Random().Next(360) * 3.14159265358979323846 / 180.0;
    DirX = 0.01 * std::cos(angle);
    DirY = 0.01 * std::sin(angle);
    Rise = 0.05;
    StartTime = FrameTime = now;
    int32_t w = 0, h = 0;
    FrameSize(Kind, w, h);
    SourceRect = TRect{0, 0, w, h};
}

void TMav_CashGift::AimHop(int32_t x, int32_t y) {
    // About 1667 ms for a Rise of 0.05. At angle 0, a is 16.67 and b is 0, so the fall is aimed 62
    // pixels left of and 62 above the landing point. Update adds the same offset back during the
    // hop, so both formulas must change together.
    const double duration = Rise / kFall;  // when the hop's height is back at 0
    const double a = duration * DirX, b = duration * DirY;
    LandX = x;
    LandY = y;
    TargetX = x - RoundEven(kGround * (a - b));
    TargetY = y - RoundEven(kGround * (a + b));
}

void TMav_CashGift::Update(uint32_t now) {
    if (State == kFalling) {
        const int32_t dx = TargetX - StartX, dy = TargetY - StartY;
        if (dx == 0 && dy == 0) {
            State = kAtRest;
        } else {
            const float d = std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) +
                                      static_cast<float>(dy) * static_cast<float>(dy));
            const double t0 = static_cast<double>(now - StartTime);
            const double across = static_cast<double>(d) * 2000.0;
            // The start plus the part of the way covered after t0 ms. d can't be 0 here, because
            // equal start and target were handled above.
            int32_t x = static_cast<int32_t>(std::trunc(StartX + dx * static_cast<double>(Speed) * t0 / across));
            const int32_t y = static_cast<int32_t>(std::trunc(StartY + dy * static_cast<double>(Speed) * t0 / across));
            // Keeps x + y even on the way: (101, 200) becomes (102, 200). Clamping comes
            // afterwards, so a target with an odd sum is still met exactly.
            if (((x + y) & 1) != 0) ++x;
            X = Clamp(x, StartX, TargetX);
            Y = Clamp(y, StartY, TargetY);
            if (X == TargetX && Y == TargetY) {
                if (Kind >= 4 && Kind <= 6) {
                    State = kHopping;
                    HopTime = now;
                } else {
                    State = kAtRest;
                }
            }
        }
    } else if (State == kHopping) {
        const double t = static_cast<double>(now - HopTime);
        const double a = t * DirX, b = t * DirY;
        const double z = Rise * t - kFall * t * t;
        // The first update that finds the height below 0 snaps to the landing place, so a late
        // frame can't carry the gift past it.
        if (z < 0) {
            State = kAtRest;
            X = LandX;
            Y = LandY;
        } else {
            X = TargetX + RoundEven(kGround * (a - b));
            Y = TargetY + RoundEven(kGround * (a + b) - kHeight * z);
        }
    }
    // Near the ground the larger money pictures turn into the envelope.
    if (Kind <= 3 && TargetY - Y < 100) {
        // Kind 1 makes the FrameSize call below use the envelope's 35 x 25 frame. Speed stays as
        // it was, so the fall keeps its pace.
        Kind = 1;
        Picture = EnvelopePicture;
    }
    if (now - FrameTime > FramePeriod) {
        FrameTime = now;
        if (++Frame >= FrameCount) Frame = 0;
    }
    if (Kind != 7) {
        int32_t w = 0, h = 0;
        FrameSize(Kind, w, h);
        SourceRect = TRect{Frame * w, 0, (Frame + 1) * w, h};
    }
}

void TMav_CashGift::Draw(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const {
    if (PictureDB() == nullptr || Picture < 0) return;
    if (Kind == 7)
        PictureDB()->DrawPicture(Picture, target, X - cameraLeft, Y - cameraTop, true);
    else
        PictureDB()->DrawPictureRect(Picture, target, X - cameraLeft, Y - cameraTop, SourceRect, true);
}

bool TMav_LetCashGift::Start(int32_t mode, const ByteString& entries, uint32_t now) {
    const int32_t count =
        std::min<int32_t>(static_cast<int32_t>(entries.size() / kEntryBytes), kMaxEntries);
    if (count <= 0) return false;
    std::vector<int32_t> ids(count), xs(count), ys(count);
    for (int32_t i = 0; i < count; ++i) {
        const char* e = entries.data() + static_cast<size_t>(i) * kEntryBytes;
        ids[i] = LoadLE16(e);
        xs[i] = LoadLE16(e + 2);
        ys[i] = LoadLE16(e + 4);
    }
    GiftCount = count;
    Finished = false;
    Gifts.clear();
    Gifts.resize(static_cast<size_t>(count));

    // A random order of the places: each gift falls above another gift's place.
    std::vector<int32_t> order;
    std::vector<bool> taken(static_cast<size_t>(count), false);
    // Draws again on a repeat, so each place is the start of exactly one gift. A gift can draw its
    // own place, and a lone gift always does; it then falls straight down.
    while (static_cast<int32_t>(order.size()) < count) {
        const int32_t i = Random().Next(count);
        if (taken[static_cast<size_t>(i)]) continue;
        taken[static_cast<size_t>(i)] = true;
        order.push_back(i);
    }

    if (mode <= 0 || mode > 3) mode = 1;
    for (int32_t i = 0; i < count; ++i) {
        // Mode 1 cycles through kinds 1 to 3, mode 2 through 4 to 6, and mode 3 uses kind 7 alone.
        // In mode 2, gift 4 gets 4 + 4 % 3 = 5.
        const int32_t kind = mode == 1 ? 1 + i % 3 : mode == 2 ? 4 + i % 3 : 7;
        auto gift = std::make_unique<TMav_CashGift>(kind, now);
        gift->Index = i;
        const int32_t from = order[static_cast<size_t>(i)];
        gift->X = xs[static_cast<size_t>(from)];
        // A place less than 600 pixels down starts its gift at the top edge: y 400 gives 0, y 900
        // gives 300.
        gift->Y = std::max(0, ys[static_cast<size_t>(from)] - 600);
        // Ids above 32767 turn negative here and come back whole through the uint16_t cast in
        // TMav_LetCashGift::Update: 40000 is held as -25536.
        gift->ItemId = static_cast<int16_t>(ids[static_cast<size_t>(i)]);
        if (mode == 2) {
            gift->AimHop(xs[static_cast<size_t>(i)], ys[static_cast<size_t>(i)]);
        } else {
            gift->TargetX = xs[static_cast<size_t>(i)];
            gift->TargetY = ys[static_cast<size_t>(i)];
        }
        gift->State = TMav_CashGift::kFalling;
        gift->StartX = gift->X;
        gift->StartY = gift->Y;
        gift->Frame = 0;
        gift->FrameCount = 5;
        gift->FramePeriod = 60;
        gift->FrameTime = gift->StartTime = now;
        Gifts[static_cast<size_t>(i)] = std::move(gift);
    }
    return true;
}

void TMav_LetCashGift::Update(uint32_t now) {
    // Checked before the loop, so the shower finishes one update after its last gift was freed.
    const bool any = std::any_of(Gifts.begin(), Gifts.end(), [](const auto& g) { return g != nullptr; });
    if (!any) {
        ClearGifts();
        Finished = true;
        return;
    }
    for (size_t i = 0; i < Gifts.size(); ++i) {
        TMav_CashGift* gift = Gifts[i].get();
        if (gift == nullptr) continue;
        gift->Update(now);
        if (gift->State != TMav_CashGift::kAtRest) continue;
        if (GdItemManager() != nullptr) {
            GroundItemKey key;
            key.ItemId = static_cast<uint16_t>(gift->ItemId);
            key.Count = 0;
            key.ItemByte = 200;
            GdItemManager()->AddItem(key, static_cast<uint16_t>(gift->X), static_cast<uint16_t>(gift->Y));
        }
        // Leaves a null slot and erases nothing, so the indices of the other gifts stay valid
        // during the loop.
        FreeGift(static_cast<int32_t>(i));
    }
}

void TMav_LetCashGift::Draw(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) const {
    for (const auto& gift : Gifts)
        if (gift) gift->Draw(target, cameraLeft, cameraTop);
}

void TMav_LetCashGift::ClearGifts() {
    for (auto& gift : Gifts) gift.reset();
}

void TMav_LetCashGift::FreeGift(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < Gifts.size()) Gifts[static_cast<size_t>(index)].reset();
}

TMav_LetCashGift* LetCashGift() { return State().Shower.get(); }

void StartCashGifts(int32_t mode, const ByteString& entries) {
    if (State().Shower) return;
    auto shower = std::make_unique<TMav_LetCashGift>();
    // Start must succeed before the shower is stored; an empty shower kept here would block the
    // next start.
    if (!shower->Start(mode, entries, TickNow())) return;
    State().Shower = std::move(shower);
}

void RunCashGifts(platform::Surface& target, int32_t cameraLeft, int32_t cameraTop) {
    TMav_LetCashGift* shower = LetCashGift();
    if (shower == nullptr) return;
    shower->Update(TickNow());
    shower->Draw(target, cameraLeft, cameraTop);
    if (shower->Finished) State().Shower.reset();
}

// Empties the slots only. The shower itself stays until the next RunCashGifts finds no gift and
// frees it, and StartCashGifts does nothing until then.
void ClearCashGifts() {
    if (TMav_LetCashGift* shower = LetCashGift()) shower->ClearGifts();
}

}  // namespace qc
