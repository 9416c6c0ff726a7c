// The map camera's fireworks (bursts of particles that stand at map points, single or as a
// show at five screen points) and the wedding decoration that flies across the screen
// after a wedding nearby.
#include <algorithm>
#include <array>

#include "base/game_tick.h"
#include "base/random.h"
#include "engine/picturedb/cache_pic_db.h"
#include "base/single_state.h"
#include "world/qo_mapctrl.h"

namespace qc {

namespace {
// A burst's kind indexes this table directly. Entry 0 is filler, because Kind 0 marks a free burst
// place and LaunchFireworks refuses it.
constexpr std::array<uint16_t, 6> kParticlesPerKind = {0, 30, 30, 30, 40, 30};
// These are screen points, not map points. LaunchFireworks adds the camera position when the burst
// starts, so a burst then stays at its map spot while the camera moves.
constexpr std::array<std::array<int32_t, 2>, 5> kShowPoints = {{{100, 100}, {600, 250}, {300, 150}, {530, 380}, {350, 300}}};
constexpr int32_t kDecoW = Tqo_MapCtrl::kViewWidth, kDecoH = Tqo_MapCtrl::kViewHeight;
}  // namespace

// Both clocks start at the current tick, so the first 300 ms show step and the first 100 ms
// decoration frame last their full length.
Tqo_MapCtrl::Tqo_MapCtrl() : LastShowTick(TickNow()), DecorationTimerTick(TickNow()) { ResetWeddingDecoration(); }

void Tqo_MapCtrl::LaunchFireworks(int32_t x, int32_t y, uint8_t kind, uint8_t style) {
    // Kinds and styles outside 1-5 have no table row; they are refused rather than read
    // past the tables.
    if (kind < 1 || kind > 5 || style < 1 || style > 5) return;
    // A place is free when its Kind is 0. If none is free the launch is dropped without a sign,
    // and this bounds the show, which launches on every call of RunFireworkShow.
    int32_t place = -1;
    for (int32_t i = 0; i < kBurstPlaces; ++i) {
        if (Bursts[static_cast<std::size_t>(i)].Kind == 0) {
            place = i;
            break;
        }
    }
    if (place < 0) return;
    FireBurst& burst = Bursts[static_cast<std::size_t>(place)];
    burst.Kind = kind;
    burst.ParticleCount = kParticlesPerKind[kind];
    burst.Spread = static_cast<int8_t>(TMav_Fire::LiftRange(style));
    burst.Particles.clear();
    // The full count is reserved first, so adding the particles does not move the ones already
    // built.
    burst.Particles.reserve(burst.ParticleCount);
    for (int32_t i = 0; i < burst.ParticleCount; ++i) {
        TMav_Fire& fire = burst.Particles.emplace_back(kind, style, x + CameraLeft, y + CameraTop);
        fire.Speed += fire.SpeedAdd;
        fire.Lift = static_cast<int16_t>(fire.Lift + Random().Next(burst.Spread) - (fire.Mode == 1 ? 10 : 0));
    }
    // Age 1 is what makes the burst live: UpdateFireworks steps only ages from 1 up, and
    // DrawFireworks draws only ages 1 to 99.
    BurstAges[static_cast<std::size_t>(place)] = 1;
}

// Bursts stand still until ShowCounter has left 0, which RunFireworkShow does after its first 300
// ms.
void Tqo_MapCtrl::UpdateFireworks() {
    if (!FireworksActive || ShowCounter <= 0) return;
    // Idle places are counted before any burst ages. The call that frees the last burst therefore
    // still counts it as running, and FireworksActive is cleared by a later call that finds every
    // place idle.
    int32_t idle = 0;
    for (int32_t i = 0; i < kBurstPlaces; ++i) {
        if (BurstAges[static_cast<std::size_t>(i)] <= 0) ++idle;
    }
    for (int32_t i = 0; i < kBurstPlaces; ++i) {
        FireBurst& burst = Bursts[static_cast<std::size_t>(i)];
        int16_t& age = BurstAges[static_cast<std::size_t>(i)];
        if (burst.Kind == 0) continue;
        // A burst launched at age 1 is stepped with ages 1 to 99. The next call finds age 100 and
        // frees the place.
        if (age >= 100) {
            burst.Particles.clear();
            burst.Kind = 0;
            age = 0;
        } else if (age >= 1) {
            for (TMav_Fire& fire : burst.Particles) fire.Step(age);
            ++age;
        }
    }
    if (idle == kBurstPlaces) FireworksActive = 0;
}

bool Tqo_MapCtrl::AnyBurstRunning() const {
    for (int32_t i = 0; i < kBurstPlaces; ++i) {
        if (Bursts[static_cast<std::size_t>(i)].Kind != 0) return true;
    }
    return false;
}

// The counter walks round the five points, and each point has its own kind. At ShowCounter 7, i is
// 2, so kind 3 goes up at (300, 150) with a random style; point 0 keeps style 2.
void Tqo_MapCtrl::LaunchShowBurst() {
    const int32_t i = ShowCounter % 5;
    const auto& p = kShowPoints[static_cast<std::size_t>(i)];
    if (WeddingFirstBurst) {
        // The wedding opens with one big burst at the first point.
        WeddingFirstBurst = 0;
        LaunchFireworks(kShowPoints[0][0], kShowPoints[0][1], 5, 2);
        return;
    }
    const auto r = static_cast<uint8_t>(Random().Next(5) + 1);
    static constexpr std::array<uint8_t, 5> kKinds = {5, 2, 3, 1, 4};
    LaunchFireworks(p[0], p[1], kKinds[static_cast<std::size_t>(i)], i == 0 ? 2 : r);
}

void Tqo_MapCtrl::LaunchStyledShowBurst() {
    const int32_t i = ShowCounter % 5;
    const auto& p = kShowPoints[static_cast<std::size_t>(i)];
    static constexpr std::array<std::array<uint8_t, 2>, 4> kStyles = {{{0, 0}, {2, 3}, {4, 5}, {1, 4}}};
    // The clamp keeps the row within 1 to 3. Row 0 is filler, and its kind 0 would be refused by
    // LaunchFireworks. With ShowStyle 2 and ShowCounter 8, i is 3 and kind 5 rises at (530, 380).
    const auto& ab = kStyles[std::clamp<std::size_t>(ShowStyle, 1, 3)];
    LaunchFireworks(p[0], p[1], i <= 2 ? ab[0] : ab[1], 2);
}

void Tqo_MapCtrl::RunFireworkShow(platform::Surface& target) {
    // Launching ends when the counter reaches 75, fifteen rounds of the five points. Drawing goes
    // on below until UpdateFireworks clears FireworksActive, so the last bursts can burn out.
    if (FireworksActive && ShowCounter >= 0 && ShowCounter < 75) {
        if (ShowStyle >= 1 && ShowStyle <= 3) LaunchStyledShowBurst();
        else LaunchShowBurst();
        const uint32_t now = TickNow();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x140
        // it gives 336, which is over 300.
        if (static_cast<int64_t>(static_cast<uint32_t>(now - LastShowTick)) > 300) {
            ++ShowCounter;
            LastShowTick = now;
        }
    }
    if (FireworksActive) DrawFireworks(target);
}

void Tqo_MapCtrl::DrawFireworks(platform::Surface& target) {
    for (int32_t i = 0; i < kBurstPlaces; ++i) {
        const FireBurst& burst = Bursts[static_cast<std::size_t>(i)];
        const int16_t age = BurstAges[static_cast<std::size_t>(i)];
        if (burst.Kind == 0 || age < 1 || age > 99) continue;
        for (const TMav_Fire& fire : burst.Particles) fire.Draw(target, CameraLeft, CameraTop);
    }
}

// ---- the wedding decoration ----------------------------------------------------------

void Tqo_MapCtrl::ResetWeddingDecoration() {
    // Only positions are set here; DecorationPhaseB and DecorationPhaseC keep their values. The
    // five pairs of the first phase start together at the bottom, one stack at each side.
    for (std::size_t k = 0; k < PhaseA1.size(); ++k) {
        PhaseA1[k] = {kDecoW - 50, kDecoH};
        PhaseA2[k] = {0, kDecoH};
    }
    PhaseB1 = {kDecoW - 50, 100};
    PhaseB2 = {0, 100};
    for (std::size_t j = 0; j < PhaseC1.size(); ++j) {
        // Half of the 36 pixel frame width is taken off, so the pictures start centred.
        PhaseC1[j] = {kDecoW / 2 - 18, kDecoH - 100};
        PhaseC2[j] = {kDecoW / 2 - 18, kDecoH - 100};
    }
}

void Tqo_MapCtrl::StepDecorationFrame() {
    const uint32_t now = TickNow();
    if (static_cast<int64_t>(static_cast<uint32_t>(now - DecorationTimerTick)) < 100) return;
    DecorationTimerTick = now;
    // The picture is a strip of five frames, 36 pixels each. Frame number 3 gives columns 108 to
    // 144 and the next number is 4, after which it wraps to 0.
    DecorationFrameLeft = 36 * DecorationFrameNumber;
    DecorationFrameRight = DecorationFrameLeft + 36;
    DecorationFrameNumber = (DecorationFrameNumber + 1) % 5;
}

void Tqo_MapCtrl::DrawDecorationPicture(platform::Surface& target, int32_t picture, int32_t x, int32_t y) {
    if (picture < 0 || !PictureDB()) return;
    PictureDB()->DrawPictureRect(picture, target, x, y, TRect{DecorationFrameLeft, 0, DecorationFrameRight, 36}, true);
}

// The empty body lets LaunchWeddingText call a plain MapTextFireworks when nothing has been
// linked.
void MapTextFireworks::LaunchText(int32_t, int32_t, int32_t, int32_t, int32_t, const ByteString&) {
}

namespace {
// The link is borrowed: this holder never deletes it.
struct WorldMapFireworksInstances {
    MapTextFireworks* Link = nullptr;
};
}  // namespace

MapTextFireworks*& TextFireworksLink() { return Instance<WorldMapFireworksInstances>().Link; }

void Tqo_MapCtrl::LaunchWeddingText() {
    // The launch is counted even when no text receiver is linked.
    ++WeddingTextLaunches;
    static MapTextFireworks missing;
    MapTextFireworks* link = TextFireworksLink() ? TextFireworksLink() : &missing;
    link->LaunchText(CameraLeft + 450, CameraTop + 450, 7, CameraLeft + 400, CameraTop + 400, "荣谐伉俪百年好合");
}

void Tqo_MapCtrl::DrawWeddingDecoration(platform::Surface& target) {
    // The pictures are looked up each frame: the database may have been reloaded.
    DecorationPicture1 = PictureDB() ? PictureDB()->IndexOfPicture("wbbd001") : -1;
    DecorationPicture2 = PictureDB() ? PictureDB()->IndexOfPicture("wbbd002") : -1;
    StepDecorationFrame();
    static constexpr std::array<std::array<int32_t, 2>, 5> kPhaseA = {{{2, 10}, {4, 8}, {6, 6}, {8, 4}, {10, 2}}};
    // Each call draws the pictures and then moves them, so flight speed follows the number of
    // calls; only the frame change in StepDecorationFrame is timed. The pairs fan out as mirror
    // images, from steep (2 across, 10 up) to flat (10 across, 2 up).
    for (std::size_t k = 0; k < 5; ++k) {
        DrawDecorationPicture(target, DecorationPicture2, PhaseA2[k].X, PhaseA2[k].Y);
        DrawDecorationPicture(target, DecorationPicture1, PhaseA1[k].X, PhaseA1[k].Y);
        PhaseA2[k].X += kPhaseA[k][0];
        PhaseA2[k].Y -= kPhaseA[k][1];
        PhaseA1[k].X -= kPhaseA[k][0];
        PhaseA1[k].Y -= kPhaseA[k][1];
    }
    if (PhaseA2[4].X > kDecoW || PhaseA2[4].Y < 0) DecorationPhaseB = 1;
    if (DecorationPhaseB) {
        DecorationPoint& p2 = PhaseB2;
        DecorationPoint& p1 = PhaseB1;
        DrawDecorationPicture(target, DecorationPicture2, p2.X, p2.Y);
        DrawDecorationPicture(target, DecorationPicture1, p1.X, p1.Y);
        // Two copies trail 60 and 120 pixels behind each leader. They wait until the leader is far
        // enough in, so that none is drawn beyond the edge it came from.
        if (p2.X > 60) DrawDecorationPicture(target, DecorationPicture2, p2.X - 60, p2.Y);
        if (p1.X < kDecoW - 60) DrawDecorationPicture(target, DecorationPicture1, p1.X + 60, p1.Y);
        if (p2.X > 120) DrawDecorationPicture(target, DecorationPicture2, p2.X - 120, p2.Y);
        if (p1.X < kDecoW - 120) DrawDecorationPicture(target, DecorationPicture1, p1.X + 120, p1.Y);
        constexpr int32_t m = kDecoW / 2;
        // The picture from the left sinks before the middle and climbs after it. The one from the
        // right meets the same zones in reverse order, so it climbs first and then sinks.
        auto dy = [](int32_t x) { return (x > m - 150 && x < m) ? 2 : (x > m && x < m + 150) ? -2 : 0; };
        p2.Y += dy(p2.X);
        p2.X += 7;
        p1.Y += dy(p1.X);
        p1.X -= 7;
        // From 0 in steps of 7, X takes the values 119, 126 and 133. Only 126 lies in this window,
        // so the text is launched once per flight. Another step or start could miss the window or
        // hit it twice.
        if (p2.X > 120 && p2.X < 127) LaunchWeddingText();
        if (p2.X > 600) DecorationPhaseC = 1;
    }
    if (DecorationPhaseC) {
        for (std::size_t j = 0; j < 3; ++j) {
            DrawDecorationPicture(target, DecorationPicture2, PhaseC2[j].X, PhaseC2[j].Y);
            DrawDecorationPicture(target, DecorationPicture1, PhaseC1[j].X, PhaseC1[j].Y);
        }
        // The vertical offsets equal 72 moves of each pair (72 * 11 = 792, 72 * 9 = 648, 72 * 7 =
        // 504), and the sideways ones come close to that. The copies therefore follow the same
        // paths about 72 calls behind, and must change along with kPhaseC.
        static constexpr std::array<std::array<int32_t, 4>, 3> kCopies1 = {{{-500, 792, 506, 792}, {-286, 648, 290, 648}, {-70, 504, 84, 504}}};
        if (PhaseC2[2].Y < 0) {
            for (std::size_t j = 0; j < 3; ++j) {
                DrawDecorationPicture(target, DecorationPicture2, PhaseC2[j].X + kCopies1[j][0], PhaseC2[j].Y + kCopies1[j][1]);
                DrawDecorationPicture(target, DecorationPicture1, PhaseC1[j].X + kCopies1[j][2], PhaseC1[j].Y + kCopies1[j][3]);
            }
        }
        if (PhaseC2[2].Y < -500) {
            for (std::size_t j = 0; j < 3; ++j) {
                DrawDecorationPicture(target, DecorationPicture2, PhaseC2[j].X + 2 * kCopies1[j][0], PhaseC2[j].Y + 2 * kCopies1[j][1]);
                DrawDecorationPicture(target, DecorationPicture1, PhaseC1[j].X + 2 * kCopies1[j][2], PhaseC1[j].Y + 2 * kCopies1[j][3]);
            }
        }
        static constexpr std::array<std::array<int32_t, 2>, 3> kPhaseC = {{{7, 11}, {4, 9}, {1, 7}}};
        for (std::size_t j = 0; j < 3; ++j) {
            PhaseC2[j].X += kPhaseC[j][0];
            PhaseC2[j].Y -= kPhaseC[j][1];
            PhaseC1[j].X -= kPhaseC[j][0];
            PhaseC1[j].Y -= kPhaseC[j][1];
        }
    }
}

}  // namespace qc
