// Followers of a character: escort carts and convoys, escorted passengers, the bodyguard
// and the two master followers. They walk to fixed places behind their owner's walk
// target, chat when clicked and are drawn among the figures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {

namespace {

// ---- the place table: (dx, dy) pairs, scene-map half then tile-map half --------------
// Within a half: 0-7 one follower by direction; 8-23 two (8 + 2 d + order); 24-47 three
// (24 + 3 d + order).
constexpr std::array<std::array<int8_t, 2>, 96> kPlaces{{
    // scene maps
    {0, 46}, {34, 34}, {46, 0}, {34, -34}, {0, -46}, {-34, -34}, {-46, 0}, {-34, 34},
    {-20, 38}, {20, 38}, {16, 34}, {42, 16}, {38, 20}, {30, -18}, {42, -16}, {16, -34},
    {22, -38}, {-22, -38}, {-16, -34}, {-42, -16}, {-30, -16}, {-38, 22}, {-42, 16}, {-16, 34},
    {-38, 38}, {0, 38}, {38, 38}, {8, 46}, {30, 30}, {46, 8}, {41, 25}, {38, -4},
    {33, -21}, {46, -8}, {30, -30}, {8, -46}, {38, -38}, {0, -38}, {-38, -38}, {-8, -46},
    {-30, -30}, {-46, -8}, {-33, -21}, {-38, -4}, {-41, 25}, {-46, 8}, {-30, 30}, {-8, 46},
    // tile map
    {0, 34}, {25, 25}, {34, 0}, {25, -25}, {0, -34}, {-25, -25}, {-34, 0}, {-25, 25},
    {-17, 27}, {17, 27}, {11, 27}, {31, 11}, {27, 17}, {22, -14}, {31, -11}, {11, -17},
    {17, -27}, {-17, -27}, {-11, -27}, {-31, -11}, {-22, -14}, {-27, 15}, {-31, 11}, {-11, 27},
    {-28, 28}, {0, 28}, {28, 28}, {6, 34}, {22, 22}, {34, 6}, {32, 18}, {28, -2},
    {24, -14}, {34, -6}, {22, -22}, {6, -34}, {28, -28}, {0, -28}, {-28, -28}, {-6, -34},
    {-22, -22}, {-34, -6}, {-24, -14}, {-28, -2}, {-28, 18}, {-34, 6}, {-22, 22}, {-6, 34},
}};

// ---- talk ---------------------------------------------------------------------------
// Travel talk (`EscortClientLines`): row r, place p (西夏, 大理, 华山山脚, 衡山山脚, 京城) at 5 r + p.
constexpr const char* kFromYangzhou = "我来自扬州";
enum Place { kXixia = 0, kDali = 1, kHuashan = 2, kHengshan = 3, kCapital = 4 };

ByteString Travel(int32_t row, int32_t place) {
    if (row < 0 || row > 5 || place < 0 || place > 4) return {};
    return ByteString(EscortClientLines[5 * row + place]);
}

// The escort condition of a kind: the wear class of the carried goods (-1 when the own
// character carries none).
int32_t EscortCondition(int32_t kind) {
    // The range is checked before the cast, since a larger kind would wrap to some other 16-bit
    // number.
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || kind <= 0 || kind > 0xFFFF) return -1;
    return role->GetItemWearClass(static_cast<uint16_t>(kind));
}

int32_t SceneModeNow() { return Context().Scene().SceneMode(); }

}  // namespace

// ---- shared with the horse and the pet ---------------------------------------------

void FollowerOffset(int32_t sceneMode, int32_t count, int32_t order, int32_t direction, int32_t& dx, int32_t& dy) {
    // Zero offsets are set first, so an unlisted scene mode or an empty count puts the follower on
    // the given point itself.
    dx = dy = 0;
    int32_t half;
    if (sceneMode == 0) half = 48;
    else if (sceneMode == 1 || sceneMode == 6 || sceneMode == 8) half = 0;
    else return;
    if (count <= 0) return;
    const int32_t d = direction & 7;
    int32_t entry;
    if (count == 1) {
        entry = d;
    } else if (count == 2) {
        // Direction 1, order 1 gives entry 11: (42, 16) on scene maps and, 48 entries further on,
        // (31, 11) on the tile map.
        entry = 8 + 2 * d + std::clamp(order, 0, 1);
    } else {
        // Three followers, and the fourth in the last place of their row.
        entry = 24 + 3 * d + std::clamp(order, 0, 2);
    }
    dx = kPlaces[static_cast<size_t>(half + entry)][0];
    dy = kPlaces[static_cast<size_t>(half + entry)][1];
}

// The map calls work on 16-bit coordinates, so the point is clamped first and copied back
// afterwards. Without a map the clamped point is the result.
void SnapFollowerPlace(int32_t sceneMode, int32_t& x, int32_t& y) {
    x = std::clamp(x, 0, 65535);
    y = std::clamp(y, 0, 65535);
    if (MapCtrl() == nullptr) return;
    uint16_t px = static_cast<uint16_t>(x), py = static_cast<uint16_t>(y);
    if (sceneMode == 0 || sceneMode == 1) {
        MapCtrl()->SnapToFreeCell(px, py, 50);
    } else if (sceneMode == 6 || sceneMode == 8) {
        const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
        // When SnapToReachableCell fails, the follower goes to the layout cell of the own avatar,
        // whoever its owner is. Without an own avatar the point stays as clamped.
        if (own != nullptr && !MapCtrl()->SnapToReachableCell(px, py, own->X, own->Y)) {
            const LayoutGridService::Cell c = Context().LayoutGrid().SnapPointToCell(sceneMode == 8, own->X, own->Y);
            px = static_cast<uint16_t>(std::clamp(c.x, 0, 65535));
            py = static_cast<uint16_t>(std::clamp(c.y, 0, 65535));
        }
    }
    x = px;
    y = py;
}

// Adds the table offset to the point, then snaps. The sum is taken in 64 bits so that it cannot
// overflow, and held at 0 or above: x 20 with offset -34 gives 0, not -14.
void FollowerPlace(int32_t sceneMode, int32_t count, int32_t order, int32_t direction, int32_t x, int32_t y,
                   int32_t& px, int32_t& py) {
    int32_t dx = 0, dy = 0;
    FollowerOffset(sceneMode, count, order, direction, dx, dy);
    px = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(x) + dx));
    py = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(y) + dy));
    SnapFollowerPlace(sceneMode, px, py);
}

// Finds the point on a straight leg after `elapsed` ms by scaling the whole leg, so rounding does
// not add up from call to call. The pace is speed / 2 map units a second: from (0, 0) to (300,
// 400) at speed 200, 1000 ms give 300 * 200 * 1000 / (500 * 2000) = 60 for x and likewise 80 for
// y.
void FollowerLegPoint(int32_t fromX, int32_t fromY, int32_t targetX, int32_t targetY, int32_t speed,
                      uint32_t elapsed, bool roundNearest, int32_t& nx, int32_t& ny) {
    const int64_t dx = static_cast<int64_t>(targetX) - fromX;
    const int64_t dy = static_cast<int64_t>(targetY) - fromY;
    if (dx == 0 && dy == 0) {
        nx = targetX;
        ny = targetY;
        return;
    }
    const float dist = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const double denom = static_cast<double>(dist) * 2000.0;
    const double ex = static_cast<double>(fromX) + static_cast<double>(dx * speed * static_cast<int64_t>(elapsed)) / denom;
    const double ey = static_cast<double>(fromY) + static_cast<double>(dy * speed * static_cast<int64_t>(elapsed)) / denom;
    int64_t x = static_cast<int64_t>(roundNearest ? std::nearbyint(ex) : std::trunc(ex));
    int64_t y = static_cast<int64_t>(roundNearest ? std::nearbyint(ey) : std::trunc(ey));
    // Keeps x + y even by moving x one to the right: (59, 80) becomes (60, 80). It comes before
    // the clamps, so the leg ends on the exact target even when the target's sum is odd.
    if ((x + y) % 2 != 0) ++x;
    if (targetX >= fromX ? x >= targetX : x <= targetX) x = targetX;
    if (targetY >= fromY ? y >= targetY : y <= targetY) y = targetY;
    nx = static_cast<int32_t>(x);
    ny = static_cast<int32_t>(y);
}

// Standing still counts as forward towards a larger or equal target but not towards a smaller one:
// from 80, a next value of 80 passes for target 90 and fails for target 50.
bool ForwardOnly(int32_t target, int32_t current, int32_t next) {
    if (target < current) return next < current;
    return next >= current;
}

// ---- Tqo_Car ------------------------------------------------------------------------

Tqo_Car::Tqo_Car(Tqo_Man* owner) : Owner(owner), FrameTime(TickNow()) {}

// Cuts across the classes of SetKind: 47161 is class 2, 51051 class 5 and 51283-51296 class 6,
// while the other kinds here are class 0.
bool Tqo_Car::IsValuableEscortKind(int32_t k) {
    return (k >= 47085 && k <= 47090) || (k >= 47147 && k <= 47161) || k == 51051 || (k >= 51283 && k <= 51296);
}

bool Tqo_Car::IsValuableEscort() const { return IsValuableEscortKind(Kind); }

// Maps number ranges onto the name tables. 47161 shares entry 21 with 47136, and the second convoy
// range goes on where the first ends: 47090 is entry 5 and 47147 entry 6. Other kinds get an empty
// name.
ByteString Tqo_Car::CartName(int32_t kind) {
    if (kind >= 47037 && kind <= 47072) return ByteString(EscortCartNamesA[kind - 47037]);
    if (kind == 47161) return ByteString(EscortCartNamesB[21]);
    if (kind >= 47115 && kind <= 47138) return ByteString(EscortCartNamesB[kind - 47115]);
    if (kind >= 47085 && kind <= 47090) return ByteString(EscortConvoyNames[kind - 47085]);
    if (kind >= 47147 && kind <= 47160) return ByteString(EscortConvoyNames[kind - 47141]);
    return {};
}

// Derives the class from the kind, and with it the sprite and name. The class then steers
// counting, drawing and talk: 0-2 are carts and convoys, 3-6 passengers, 7 the bodyguard, 8 and 9
// the two master followers. A kind in no range ends as class 0 and keeps the Sprite and Name it
// had.
void Tqo_Car::SetKind(int32_t kind) {
    Kind = kind;
    NameColour = -1;
    auto in = [kind](int32_t a, int32_t b) { return kind >= a && kind <= b; };
    auto fromNpc = [this, kind](int32_t cls) {
        Class = cls;
        const uint16_t index = FindNpcRecord(static_cast<uint16_t>(kind));
        // A kind missing from the NPC table is drawn without a sprite and named by nothing.
        if (index != 0 && index < NpcTable().size()) {
            Sprite = NpcTable()[index].Word(25);
            Name = NpcTable()[index].NpcName();
        }
    };
    static constexpr int32_t kGuards[10] = {10136, 10020, 10215, 10317, 10320, 10238, 10291, 10078, 10386, 10058};
    Class = 0;
    if (kind == 10119 || kind == 27018 || kind == 38041 || kind == 38050 || kind == 38083 || kind == 38374 ||
        kind == 38458 || kind == 38554 || kind == 56011 || kind == 56323 || kind == 56410) {
        fromNpc(8);
    } else if (in(43001, 43010)) {
        Class = 7;
        Sprite = kGuards[kind - 43001];
    } else if (in(47037, 47060) || in(47115, 47130)) {
        Class = 1;
        Sprite = 42101;
        Name = CartName(kind);
    } else if (in(47061, 47072) || in(47131, 47138) || kind == 47161) {
        Class = 2;
        Sprite = 42102;
        Name = CartName(kind);
    } else if (in(47085, 47090) || in(47147, 47160)) {
        Class = 0;
        Sprite = 42101;
        Name = CartName(kind);
    } else if (in(51019, 51030) || in(51313, 51320)) {
        Class = 3;
        Sprite = 10517;
        Name = ByteString(EscortClientKinds[0]);
    } else if (in(51031, 51042) || in(51305, 51312)) {
        Class = 4;
        Sprite = 10382;
        Name = ByteString(EscortClientKinds[1]);
    } else if (in(51043, 51054) || in(51297, 51304) || kind == 51501) {
        Class = 5;
        Sprite = 10398;
        Name = ByteString(EscortClientKinds[2]);
    } else if (in(51204, 51209) || in(51283, 51296)) {
        Class = 6;
        Sprite = 10398;
        Name = ByteString(EscortClientKinds[3]);
    } else if (in(59000, 59100)) {
        fromNpc(9);
    }
}

bool Tqo_Car::OwnerIsOwnAvatar() const { return Owner != nullptr && Owner->IsOwnAvatar(); }

// Puts the follower down at once. Position, start and target are made equal so that Run has no old
// leg to go on with.
void Tqo_Car::PlaceAt(int32_t x, int32_t y) {
    X = TargetX = FromX = x;
    Y = TargetY = FromY = y;
    MoveStart = TickNow();
    Moving = 0;
}

// Starts a leg to the follower's place beside (x, y): the class picks the owner's matching count,
// then count, order and the owner's direction pick the offset. Without an owner nothing changes.
void Tqo_Car::FollowTo(int32_t x, int32_t y) {
    if (Owner == nullptr) return;
    int32_t count = 0, order = 0;
    if (Class == 7) Owner->CountFollowersForBodyguard(count, order);
    else if (Class == 8) Owner->CountFollowersForThird(count, order);
    else if (Class == 9) Owner->CountFollowersForFourth(count, order);
    else Owner->CountFollowers(count, order);
    const int32_t mode = SceneModeNow();
    int32_t px = 0, py = 0;
    FollowerPlace(mode, count, order, Owner->Direction, x, y, px, py);
    TargetX = px;
    TargetY = py;
    // The leg starts where the follower stands now. From and MoveStart must change together,
    // because Run works out the position from both.
    FromX = X;
    FromY = Y;
    MoveStart = TickNow();
    Direction = static_cast<uint8_t>(Tqo_Man::DirectionTo(X, Y, px, py));
    Moving = 1;
}

void Tqo_Car::StopAt() {
    TargetX = FromX = X;
    TargetY = FromY = Y;
    MoveStart = TickNow();
    Moving = 0;
}

// Advances walking, animation and speech from the clock, so the position does not depend on how
// often it is called. The two early returns in the walking part skip animation and speech for that
// call.
void Tqo_Car::Run() {
    const uint32_t now = TickNow();
    const uint32_t elapsed = now - MoveStart;
    // 20 more than the owner, so a follower that lags can catch up; without an owner the speed is
    // just 20.
    const int32_t speed = (Owner ? Owner->GetEffectiveSpeed() : 0) + 20;
    if (Moving) {
        const int64_t dx = static_cast<int64_t>(TargetX) - FromX, dy = static_cast<int64_t>(TargetY) - FromY;
        if (dx == 0 && dy == 0) {
            Moving = 0;
            return;
        }
        // A leg outside -3000 to 2999 on either axis is not walked; the follower jumps to its
        // target.
        if (dx < -3000 || dx > 2999 || dy < -3000 || dy > 2999) {
            X = TargetX;
            Y = TargetY;
            Moving = 0;
            return;
        }
        int32_t nx = 0, ny = 0;
        FollowerLegPoint(FromX, FromY, TargetX, TargetY, speed, elapsed, false, nx, ny);
        // The old position is kept before either axis changes, so a restart for one axis does not
        // begin from a half-made step.
        const int32_t cx = X, cy = Y;
        auto restart = [&] {
            FromX = cx;
            FromY = cy;
            MoveStart = now;
        };
        // Each axis takes the new value only if it goes forward. Otherwise it stays, and the leg
        // begins again from the old position with the clock at now.
        if (ForwardOnly(TargetX, cx, nx)) X = nx;
        else restart();
        if (ForwardOnly(TargetY, cy, ny)) Y = ny;
        else restart();
        if (X == TargetX && Y == TargetY) Moving = 0;
    }
    // Walking frames follow the pace: speed 200 gives 130 ms a frame. The lower bound of 1 keeps a
    // zero or negative speed out of the division.
    const int32_t interval = Moving ? 26000 / std::max(1, speed) : IdleFrameTime;
    // IdleFrameTime 0 turns the animation off, also while walking. One call moves one frame at
    // most, since FrameTime is set to now and missed frames are dropped.
    if (IdleFrameTime != 0 && static_cast<int64_t>(now - FrameTime) > interval) {
        FrameTime = now;
        if (++Frame >= FrameCount) Frame = 0;
    }
    // A line stays for two seconds. Clearing the text is what ends the balloon, as DrawSpeech
    // looks at the text and not at Speaking.
    if (Speaking && static_cast<int64_t>(now - SpeechStart) > 2000) {
        Speaking = 0;
        SpeechText.clear();
    }
}

bool Tqo_Car::Hidden() const {
    if (Owner == nullptr) return true;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    // Other characters' followers stay hidden for two seconds after HiddenSince; the own
    // character's are exempt.
    if (!OwnerIsOwnAvatar() && Owner->HiddenAfterAppear && TickNow() - Owner->HiddenSince < 2000) return true;
    // This looks at the own avatar's map, so while it is on maps 17011-17090 nobody's follower is
    // drawn.
    if (own != nullptr && own->MapId >= 17011 && own->MapId <= 17090) return true;
    if ((Owner->ActionState & 0x3F) == 10) return true;
    if (Class == 7 && Owner->CartRideId != 0) return true;
    if (Class == 9 && (Owner->CartRideId != 0 || Owner->Aboard)) return true;
    return false;
}

void Tqo_Car::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    if (MainRole() == nullptr || Hidden()) return;
    const int32_t sx = X - cameraX, sy = Y - cameraY;
    const int32_t action = Moving ? 1 : 2;
    const int32_t extra = Kind == 56322 ? 10 : 0;
    const int32_t mode = SceneModeNow();
    Tmainrole& composer = *MainRole();
    if (mode == 0) {
        const bool oddSecond = (TickNow() / 1000) % 2 == 1;
        if (Class <= 2 || Class == 6) {
            if (Class <= 2 && Context().Scene().CurrentMapId() > 8999) return;
            // The cart sprite routine is the composer's three-quarter, always dithered
            // drawing; the convoy and the rich guest take turns with the plain
            // three-quarter sprite every second.
            const bool small = (Class == 0 || Class == 6) && oddSecond;
            if (small) composer.DrawNpcSpriteSmall(sx, sy, this, Sprite, action, Direction, Frame, target, extra, 0, 1, true, 0, 0);
            else composer.DrawNpcGhostSmall(sx, sy, this, Sprite, action, Direction, Frame, target, extra, 1, true);
            return;
        }
        composer.DrawNpcSpriteSmall(sx, sy, this, Sprite, action, Direction, Frame, target, extra, 0, 1, true, 0, 0);
        return;
    }
    if ((mode == 1 || mode == 6 || mode == 8) && Class >= 3) {
        const int32_t map = Context().Scene().CurrentMapId();
        if (map >= 21000 && map <= 22999)
            composer.DrawNpcSpriteSmall(sx, sy, this, Sprite, action, Direction, Frame, target, extra, 0, 1, true, 0, 0);
        else
            composer.DrawNpcSprite(sx, sy, this, Sprite, action, Direction, Frame, target, extra, 0, 1, true, 0, 0);
    }
}

void Tqo_Car::DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ChineseRenderer() == nullptr) return;
    if (Class <= 2) {
        // The condition is read from the own character's goods, whoever owns the cart. With -1 the
        // colour set before stays.
        const int32_t c = EscortCondition(Kind);
        if (c == 0) NameColour = static_cast<int16_t>(0x07E0);
        if (c == 1) NameColour = static_cast<int16_t>(0xFFE0);
        if (c == 2) NameColour = static_cast<int16_t>(0xF800);
    }
    // Shifts left by 4 pixels a byte, which centres text that is 8 pixels a byte wide: a name of 8
    // bytes starts 32 to the left.
    const int32_t x = X - cameraX - 4 * static_cast<int32_t>(Name.size());
    ChineseRenderer()->DrawText(x, Y - cameraY - 118, 0, static_cast<uint16_t>(NameColour), 0, 200, 15, Name, target, true);
}

void Tqo_Car::DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (SpeechText.empty() || ChineseRenderer() == nullptr) return;
    const int32_t left = X + SpeechOffsetX - cameraX, top = Y + SpeechOffsetY - cameraY;
    ChineseRenderer()->DrawText(left + 10, top + 8, 0, 0x07FF, 0, 128, 18, Name, target, true);
    ChineseRenderer()->DrawText(left + 6, top + 26, 0, 0xFFFF, 0, 168, 18, SpeechText, target, true);
}

void Tqo_Car::Say(const ByteString& text) {
    SpeechOffsetX = -83;
    SpeechOffsetY = -118;
    Speaking = 1;
    SpeechStart = TickNow();
    SpeechText = text;
}

// Picks a line from numbers drawn beforehand: r chooses the topic, the others a line within it,
// and the class and kind decide which texts apply. It draws no random number itself, so the same
// numbers, day and escort state give the same line. An empty result means silence.
ByteString Tqo_Car::ChooseLine(int32_t r, int32_t i, int32_t i2, int32_t j, int32_t lore) const {
    const bool own = OwnerIsOwnAvatar();
    const int32_t k = Kind;
    if (Class == 7) {
        const SceneService::CalendarValues cal = Context().Scene().Calendar();
        const int32_t m = std::clamp(cal.month, 0, 11), d = cal.day;
        auto season = [](int32_t month, int32_t line) { return ByteString(NpcChatLinesSpring[4 * (month / 3) + line]); };
        if (r <= 2) return season(m, i & 3);
        if (r <= 4) {
            auto fest = [](int32_t line) { return ByteString(NpcChatLinesNewYear[line]); };
            // Months 0, 3, 4, 7 and 11 have festival lines by day; days outside their ranges fall
            // back to one of the first three lines of the season.
            switch (m) {
                case 0:
                    if (d == 1) return fest(1);
                    if (d >= 2 && d <= 8) return fest(2);
                    if (d >= 9 && d <= 14) return fest(3);
                    if (d == 15) return fest(4);
                    if (d >= 16 && d <= 29) return fest(5);
                    return season(0, i2 % 3);
                case 3:
                    return d >= 6 && d <= 29 ? fest(6) : season(3, i2 % 3);
                case 4:
                    if (d >= 0 && d <= 3) return fest(6);
                    if (d == 4) return fest(7);
                    if (d >= 5 && d <= 29) return fest(8);
                    return season(4, i2 % 3);
                case 7:
                    if (d >= 0 && d <= 13) return fest(9);
                    if (d == 14) return fest(10);
                    if (d >= 15 && d <= 29) return fest(11);
                    return season(7, i2 % 3);
                case 11:
                    return d >= 0 && d <= 29 ? fest(0) : season(11, i2 % 3);
                default:
                    // j runs from 0 to 4, so one value in five gives the fixed line and the others
                    // the four season lines.
                    return j == 4 ? ByteString("今天天气真好！") : season(m, j & 3);
            }
        }
        if (r <= 6) return ByteString(NpcChatLinesMartial[lore & 3]);
        // The line that names the owner is for other characters' bodyguards only.
        if (own || Owner == nullptr) return {};
        return ByteString("我是") + Owner->GetName() + "的" + "保镖";
    }
    const int32_t cond = own ? EscortCondition(k) : 0;
    if (own && cond == -1 && r <= 2) return {};
    // An own passenger speaks from row 2, 3 or 4 for condition 0, 1 or 2; another character's
    // speaks from row 1, whatever the condition.
    auto ownRow = [&](int32_t dest) { return own ? Travel(cond + 2, dest) : Travel(1, dest); };
    if ((Class >= 3 && Class <= 5) && ((k >= 51019 && k <= 51054) || k == 51501)) {
        // Three classes of twelve kinds share one pattern: 51019, 51031 and 51043 all give 0. For
        // 51501 the result is not used.
        const int32_t kk = ((k - 51019) % 12 + 12) % 12;
        int32_t dest = kHuashan;
        if (k != 51501) {
            if (kk == 0 || kk == 6 || kk == 9) dest = kDali;
            else if (kk == 1 || kk == 4 || kk == 11) dest = kHuashan;
            else if (kk == 2 || kk == 5 || kk == 8) dest = kHengshan;
            else dest = kXixia;
        }
        if (r <= 2) return ownRow(dest);
        if (r == 3) {
            if (k == 51501) return kFromYangzhou;
            // Three kinds per origin. Read with the destinations above, no kind travels to where
            // it comes from: 51023 gives 4, from 大理 to 华山山脚.
            static constexpr int32_t kFrom[4] = {kXixia, kDali, kHuashan, kHengshan};
            return Travel(0, kFrom[kk / 3]);
        }
        if (r <= 7) return Travel(5, r - 4);
        return {};
    }
    if (Class >= 3 && Class <= 5) {
        // Groups of eight: 51297, 51305 and 51313 give 0. Remainders 0-3 go from 京城 to the four
        // other places and 4-7 make the same trips the other way.
        const int32_t dd = ((k - 51297) % 8 + 8) % 8;
        const int32_t dest = dd == 0 ? kHuashan : dd == 1 ? kHengshan : dd == 2 ? kXixia : dd == 3 ? kDali : kCapital;
        if (r <= 2) {
            if (own && k == 51501) return kFromYangzhou;
            return ownRow(dest);
        }
        if (r == 3) {
            if (k == 51501) return kFromYangzhou;
            static constexpr int32_t kFrom[8] = {kCapital, kCapital, kCapital, kCapital, kHuashan, kHengshan, kXixia, kDali};
            return Travel(0, kFrom[dd]);
        }
        return Travel(5, std::min(r - 4, 4));
    }
    if (Class == 6) {
        const bool type1 = k >= 51204 && k <= 51209;
        const int32_t c = type1 ? k - 51204 : ((k - 51283) % 14 + 14) % 14;
        int32_t dest;
        if (type1) {
            static constexpr int32_t kDest1[6] = {kDali, kHuashan, kHengshan, kHuashan, kHengshan, kXixia};
            dest = kDest1[c % 6];
        } else {
            static constexpr int32_t kDest2[14] = {kHuashan, kHengshan, kXixia,  kDali,  kCapital, kCapital, kCapital,
                                                   kCapital, kXixia,    kDali,   kHengshan, kXixia, kDali,   kHuashan};
            // c must index both this table and kFrom2 below: 51291 gives 8, to 西夏 from 华山山脚.
            dest = kDest2[c];
        }
        if (r <= 2) return ownRow(dest);
        if (r == 3) {
            // The first three of the six start in 西夏, the last three in 大理, which agrees with
            // kDest1: 51207 gives 3 and goes on to 华山山脚.
            if (type1) return c >= 3 ? ByteString("我来自大理") : ByteString("我来自西夏");
            static constexpr int32_t kFrom2[14] = {kCapital, kCapital, kCapital, kCapital, kHuashan, kHengshan, kXixia,
                                                   kDali,    kHuashan, kHuashan, kHuashan, kHengshan, kHengshan, kHengshan};
            return Travel(0, kFrom2[c]);
        }
        return Travel(5, std::min(r - 4, 4));
    }
    return {};
}

// Makes the follower say a random line. Carts and classes 8 and 9 say nothing, nor does a
// bodyguard whose owner rides; an empty choice leaves a line already showing alone.
void Tqo_Car::Chatter() {
    if (Class <= 2 || Class == 8 || Class == 9) return;
    if (Class == 7 && Owner != nullptr && Owner->CartRideId != 0) return;
    // One random source for the whole game; a clicked bodyguard never re-seeds it.
    RandomSource& random = Context().Random();
    // For the own bodyguard only 0-6 are drawn, because ChooseLine has nothing for it to say at 7
    // and 8.
    const int32_t r = random.Next(Class == 7 && OwnerIsOwnAvatar() ? 7 : 9);
    int32_t i = 0, i2 = 0, j = 0, lore = 0;
    if (Class == 7) {
        // All four are drawn even if the topic needs one, so each bodyguard line takes the same
        // number of values from the shared source.
        i = random.Next(4);
        i2 = random.Next(3);
        j = random.Next(5);
        lore = random.Next(4);
    }
    const ByteString line = ChooseLine(r, i, i2, j, lore);
    if (!line.empty()) Say(line);
}

// Only the own character's bodyguard opens it. OwnerIsOwnAvatar also proves that Owner is set, so
// it must come before CartRideId is read.
void Tqo_Car::OpenMercenaryWindow() {
    if (Class != 7 || !OwnerIsOwnAvatar() || Owner->CartRideId != 0) return;
    // The window's one record is the own character's active mercenary.
    const TRoleMercenary& m = ActiveMercenary(OwnCompanions());
    if (m.Id == 0) {
        Context().MessageLog().AddNote(ByteString("目前无佣兵跟随,无法使用此指令"), 0);
        return;
    }
    PetService::MercenaryRecord record;
    record.Id = m.Id;
    record.Name = m.Name.substr(0, 10);
    record.Level = m.Level;
    record.Experience = m.Experience;
    record.Qi = m.Qi;
    record.MaxQi = m.QiMax;
    record.ActionMode = m.ActionMode;
    Context().Pets().ShowMercenary(record, Context().Battle().InBattle());
    // 151/26 asks the server for the mercenary's attributes (the command panel's 2019
    // sends the same request); it dismisses nothing.
    if (MsgSender() != nullptr) SendMercenaryDismiss(*MsgSender());
}

int32_t Tqo_Car::GetOwnerAttackTargetId() const { return Owner ? Owner->GetAttackTargetId() : -1; }

}  // namespace qc

namespace qc {

namespace {
// The visible character's follower, pet or horse that `hovered` is, by address only.
struct CompanyHit {
    Tqo_Car* car = nullptr;
    Tzv_Pet* pet = nullptr;
    Tqo_Horse* horse = nullptr;
};

// Compares addresses and does not read through `hovered`, so an element of another type simply
// matches nothing. The search ends at the first character with a match.
CompanyHit FindCompany(const Tqo_Element* hovered) {
    CompanyHit hit;
    if (hovered == nullptr || ManManager() == nullptr) return hit;
    for (int32_t i = 0; i < ManManager()->Top; ++i) {
        Tqo_Man* m = ManManager()->GetMan(i);
        if (m == nullptr) continue;
        for (Tqo_Car* car : {m->EscortCart.get(), m->Bodyguard.get(), m->ThirdFollower.get(), m->FourthFollower.get()})
            if (car != nullptr && car == hovered) hit.car = car;
        if (m->Pet && m->Pet.get() == hovered) hit.pet = m->Pet.get();
        if (m->Horse && m->Horse.get() == hovered) hit.horse = m->Horse.get();
        if (hit.car || hit.pet || hit.horse) break;
    }
    return hit;
}
}  // namespace

namespace {
bool Modal() { return MenuHandler() != nullptr && MenuHandler()->ModalFlag; }
}  // namespace

namespace {
bool HorseBusy() { return Context().Scene().IsBusy() || Context().Scene().EventsHoldInput(); }
}  // namespace

bool PressFollower(Tqo_Element* hovered) {
    const CompanyHit hit = FindCompany(hovered);
    if (hit.car) hit.car->Chatter();
    if (hit.pet) hit.pet->Click();
    // A horse answers only while the scene is not busy and the map events do not hold the
    // input; at other times it counts as nothing clickable (the press walks).
    if (hit.horse && HorseBusy()) return hit.car || hit.pet;
    // An open modal window blocks the ride, but the press still counts as used, so the caller gets
    // true.
    if (hit.horse && !Modal()) hit.horse->ToggleRiding();
    return hit.car || hit.pet || hit.horse;
}

// Unlike the left press, this reports a horse as hit even while the scene is busy and no menu
// opens.
bool RightPressFollower(Tqo_Element* hovered) {
    const CompanyHit hit = FindCompany(hovered);
    if (hit.horse && !HorseBusy() && !Modal()) hit.horse->OpenHorseMenu();
    return hit.horse != nullptr;
}

Tqo_Car* HeldFollowerCar(const Tqo_Element* hovered) { return FindCompany(hovered).car; }

Tzv_Pet* HoveredPetFollower(const Tqo_Element* hovered) { return FindCompany(hovered).pet; }

// True for any car, also when no window opens, as OpenMercenaryWindow makes its own checks.
bool DoubleClickFollower(Tqo_Element* hovered) {
    const CompanyHit hit = FindCompany(hovered);
    if (hit.car) hit.car->OpenMercenaryWindow();
    return hit.car != nullptr;
}

}  // namespace qc
