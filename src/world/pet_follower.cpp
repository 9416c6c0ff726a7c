// The pet that follows a character: it trots behind its owner, roams out on errands and
// comes back, and, for the own character's pet, grows hungry and tired over time and says
// so in the message log and the chat log.
#include <algorithm>
#include <cmath>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/random.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/sprite/mainrole.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "world/air_lights.h"
#include "world/character_marks.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "world/walk_plans.h"

namespace qc {

namespace {

// The own pet's record in the own character (null without an active pet).
TRolePet* OwnPetRecord() {
    // ActivePet indexes PetPlaces directly and counts from 1, so 0 or anything above 5 gives null.
    // Callers test for null before they read the record.
    Tqo_Role* role = OwnRole();
    if (role == nullptr || role->ActivePet < 1 || role->ActivePet > 5) return nullptr;
    return &role->PetPlaces[role->ActivePet];
}

// The speech lines (`ParrotLines`) are seven rows of seven by mood; the first line of each
// mood row is the pet's own, the rest of those rows are placeholders that say nothing.
// Row 6 holds the cries of the first seven kinds; `PetSounds` those of kinds 52011-52019.
ByteString Speech(int32_t row, int32_t column) { return ByteString(ParrotLines[7 * row + column]); }

}  // namespace

// Reset leaves Kind, Name and the errand flags alone. The owner is kept as a plain pointer, and
// the methods below test it for null before they follow it.
Tzv_Pet::Tzv_Pet(Tqo_Man* owner) : Owner(owner) { Reset(); }

void Tzv_Pet::Reset() {
    Sprite = 0;
    X = Y = StartX = StartY = TargetX = TargetY = 0;
    Moving = 0;
    Direction = 0;
    Frame = 0;
    // Eight frames of 120 ms make up the standing animation. Update works out another interval
    // while the pet walks, and a FrameTime of 0 freezes the frames in both cases.
    FrameCount = 8;
    FrameTime = 120;
    SpeechShown = 0;
    SpeechText.clear();
    FollowX = FollowY = 30;
    FollowBack = 0;
    // Starting the hunger clock at the present tick puts the first hunger step two minutes (120000
    // ms) after the reset instead of in the next frame.
    HungerTick = TickNow();
    HungerInterval = 120000;
    OutingTimerStart = TickNow();
    OutingTimerFresh = 1;
}

bool Tzv_Pet::OwnerIsOwnAvatar() const { return Owner != nullptr && Owner->IsOwnAvatar(); }

void Tzv_Pet::SetKind(int32_t kind, int32_t r) {
    // The kind is stored before the range test, so a kind outside 52001 to 52019 is remembered
    // while the sprite and the offsets keep their former values.
    Kind = kind;
    if (kind < 52001 || kind > 52019) return;
    // A negative r lets chance pick one of two placements beside the owner: 1 reads the S or M
    // columns of the row, any other value reads zx and zy.
    if (r < 0) r = Context().Random().Next(2);
    const int32_t mode = Context().Scene().SceneMode();
    // Mode 8 counts as a scene map for rows of rule 0 but not for rows of rule 1, hence two flags.
    const bool s = mode == 1 || mode == 6 || mode == 8;
    const bool s16 = mode == 1 || mode == 6;
    struct Row {
        int32_t sprite;
        int32_t sx, sy, mx, my;  // r = 1: scene maps (S), other modes (M)
        int32_t zx, zy;          // r = 0
        int32_t back, speech;
        uint8_t rule;            // 0: S/M; 1: modes 1 and 6 / else
    };
    // One row for each kind, in order from 52001. Kind 52009 is row 8, sprite 20507, with rule 1:
    // for r = 1 it stands at -20, -17 in mode 1, but at -20, -50 in modes 0 and 8. Inserting a row
    // would shift the kinds after it.
    static constexpr Row kRows[19] = {
        {20504, -20, -17, -20, -45, 20, 10, 10, -110, 0}, {20502, -18, -17, -18, -45, 18, 10, 10, -108, 0},
        {20500, -15, -15, -15, -50, 15, 5, 15, -88, 0},   {20501, -15, -15, -15, -75, 15, 5, 40, -55, 0},
        {20503, -18, -17, -18, -45, 18, 5, 20, -108, 0},  {20505, -25, -20, -25, -60, 25, 15, 25, -98, 0},
        {20506, -15, -20, -15, -80, 15, 5, 40, -78, 0},   {20511, -20, -17, -20, -45, 20, 10, 10, -110, 0},
        {20507, -20, -17, -20, -50, 20, 5, 10, -110, 1},  {20508, -20, -17, -20, -45, 20, 10, 10, -110, 1},
        {20509, -20, -17, -20, -45, 20, 10, 10, -130, 1}, {20510, -25, -17, -25, -45, 30, -30, -10, -110, 1},
        {20512, -20, -35, -25, -35, 23, -35, 20, -110, 0}, {20513, -20, -17, -20, -45, 20, 10, 10, -88, 1},
        {20514, -20, -17, -20, -18, 20, 10, 10, -110, 1}, {20515, -20, -17, -20, -45, 20, 10, 10, -110, 1},
        {20516, -20, -30, -20, -45, 20, 10, 10, -110, 1}, {20517, -20, -17, -20, -45, 20, 10, 10, -110, 1},
        {20518, 30, 20, 15, -25, 30, 20, 40, -78, 0},
    };
    const Row& row = kRows[kind - 52001];
    Sprite = row.sprite;
    FollowBack = row.back;
    speechY_ = row.speech;
    SpeechOffsetY = row.speech;
    const bool sceneSide = row.rule == 0 ? s : s16;
    // This kind uses its S and M columns whatever r was passed or drawn, so its zx and zy are not
    // read.
    if (kind == 52019) r = 1;
    if (r == 1) {
        FollowX = sceneSide ? row.sx : row.mx;
        FollowY = sceneSide ? row.sy : row.my;
        // These tile map offsets replace the ones just taken from the row, so they have to come
        // after it.
        if (kind == 52012 && mode == 0) FollowX = -30, FollowY = -30;
        if (kind == 52017 && mode == 0) FollowX = -20, FollowY = -58;
        // On scene maps these three kinds follow at 25 instead of the 40 in their rows. FollowTo
        // uses the value when the owner faces direction 0 or 4.
        if ((kind == 52004 || kind == 52007 || kind == 52019) && s) FollowBack = 25;
    } else {
        FollowX = row.zx;
        FollowY = row.zy;
        // With r = 0 the same two kinds also leave their rows: a smaller distance back on scene
        // maps, a negative vertical offset in every other mode.
        if (kind == 52004 || kind == 52007) {
            if (s) FollowBack = 25;
            else FollowY = kind == 52004 ? -25 : -26;
        }
    }
}

// Turns the owner's destination into a place beside it, chosen by the owner's facing rather than
// the pet's, so the owner's Direction must be set before this call. On the tile map, with offsets
// 20, 10 and 10 and the owner bound for 500, 400 facing 4, the pet walks to 460, 390. In modes not
// listed here it heads for the given point itself.
void Tzv_Pet::FollowTo(int32_t x, int32_t y) {
    const int32_t d = Owner ? Owner->Direction & 7 : 4;
    const int32_t a = FollowX, b = FollowY, c = FollowBack;
    const int32_t mode = Context().Scene().SceneMode();
    int64_t px = x, py = y;
    if (mode == 0) {
        if (d == 0) px = x - 2 * a, py = y - 3 * c / 2;
        else if (d == 2 || d == 6) py = y + b;
        else if (d == 3 || d == 7) px = x + a, py = y + b;
        else if (d == 4) px = x - 2 * a, py = y - c;
        else px = x - a, py = y + b;
    } else if (mode == 1 || mode == 6 || mode == 8) {
        if (d == 0) px = x - 3 * a, py = y - 3 * c / 2;
        else if (d == 2 || d == 6) py = y + 3 * b;
        else if (d == 3 || d == 7) px = x + 2 * a, py = y + 2 * b;
        else if (d == 4) px = x - 3 * a, py = y - c;
        else px = x - 2 * a, py = y + 2 * b;
    }
    // The sums are formed in 64 bits and clamped here, so a destination near the end of the 32-bit
    // range cannot wrap round to the other side.
    WalkTo(static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
           static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
}

void Tzv_Pet::WalkTo(int32_t x, int32_t y) {
    const int32_t mode = Context().Scene().SceneMode();
    // The snap works on x and y before they are stored, so the leg, its direction and the arrival
    // test in Update all use the same adjusted target.
    SnapFollowerPlace(mode, x, y);
    TargetX = x;
    TargetY = y;
    // The leg starts where the pet stands now, which lets a new target arrive in the middle of a
    // walk without a jump.
    StartX = X;
    StartY = Y;
    WalkStart = TickNow();
    Direction = static_cast<uint8_t>(Tqo_Man::DirectionTo(X, Y, x, y));
    Moving = 1;
}

void Tzv_Pet::StopWalking() {
    // With start, target and place all equal, no distance is left for Update to walk.
    TargetX = StartX = X;
    TargetY = StartY = Y;
    WalkStart = TickNow();
    Moving = 0;
}

void Tzv_Pet::PetMessage(const ByteString& text, int32_t kind) {
    // Indexed by the severity the callers pass; anything outside 0 to 2 is clamped to the nearer
    // end.
    static constexpr uint8_t kChatKinds[3] = {11, 14, 10};
    Context().MessageLog().AddChatLine(ByteString("<Q宝讯息>") + text, kChatKinds[std::clamp(kind, 0, 2)]);
}

void Tzv_Pet::HungerStep() {
    if (!OwnerIsOwnAvatar()) return;
    TRolePet* pet = OwnPetRecord();
    if (pet == nullptr) return;
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps: 5 minus 4294967290 gives
    // 11. It is widened afterwards for a signed comparison.
    if (static_cast<int64_t>(now - HungerTick) > static_cast<int64_t>(HungerInterval)) {
        if (!Training) {
            // The test inside the loop stops the drop at 0, so a satiety of 1 loses one point, not
            // two.
            for (int i = 0; i < 2; ++i)
                if (pet->Satiety > 0) --pet->Satiety;
        }
        // Tested after the drop, so the step that empties the satiety already costs a point of
        // mood and tameness. This also applies to a pet in training whose satiety is 0.
        if (pet->Satiety == 0) {
            if (pet->Mood > 0) --pet->Mood;
            if (pet->Tameness > 0) --pet->Tameness;
        }
        if (!Training) {
            MessageLogService& log = Context().MessageLog();
            if (pet->Satiety <= 30) {
                log.AddNote(Name + "需要喂食......", 0);
                if (pet->Satiety == 0) PetMessage(Name + "饿到快生病了!", 2);
            } else if (pet->Satiety <= 50) {
                PetMessage(Name + "肚子饿了......", 1);
            }
            // Fatigue runs on a scale of 200 and is turned into a percentage: 120 gives 60 and the
            // first note, 180 gives 90, 200 gives 100.
            const int32_t f = pet->Fatigue * 100 / 200;
            if (f >= 60 && f <= 89) {
                PetMessage(Name + "宠物看起来有点疲倦!", 1);
            } else if (f >= 90 && f <= 99) {
                PetMessage(Name + ByteString(PetTiredNotes[0]), 1);
                log.AddNote("宠物需要休息........  宠物需要休息........", 0);
            } else if (f == 100) {
                PetMessage(Name + "宠物累到快要生病!", 2);
            }
        }
        // The clock restarts from now rather than moving on by one interval, so a long pause costs
        // a single hunger step and is not made up for.
        HungerTick = now;
    }
    // Worked out again on every call, not just when the interval has passed. PickSpeech chooses
    // its row from this state, whose numbers do not rise with the mood; a mood above 100 leaves
    // the state as it was.
    if (pet->Mood < 25) pet->MoodState = 3;
    else if (pet->Mood < 50) pet->MoodState = 4;
    else if (pet->Mood <= 75) pet->MoodState = 0;
    else if (pet->Mood <= 100) pet->MoodState = 2;
}

int32_t Tzv_Pet::PracticeSeconds(int32_t level, int32_t speed) {
    const int32_t sum = level + speed;
    if (sum <= 0) return 278;
    const int32_t seconds = static_cast<int32_t>(std::nearbyint(2500.0 / sum));
    return std::clamp(seconds, 10, 278);
}

// The numbers are picture choices, not ranks: growing past 9999, 39999, 79999 and 99999 gives 1,
// 4, 3 and 2. Do not compare them by size; 0 means no glow.
int32_t Tzv_Pet::GrowthTier(int32_t growth) {
    if (growth > 99999) return 2;
    if (growth > 79999) return 3;
    if (growth > 39999) return 4;
    if (growth > 9999) return 1;
    return 0;
}

int32_t Tzv_Pet::PractisedSkill() const {
    // The errand flags that the pet messages set: the own pet's are kept with the pet
    // windows, another character's with its marks.
    if (OwnerIsOwnAvatar()) return Context().Pets().OwnPetErrand();
    if (Owner == nullptr || !HasPetErrandMarks(Owner->Id)) return 0;
    return FirstPetErrand(PetErrandMarks(Owner->Id));
}

// Tells whether the outing that began at `start` has run its length, counting the ErrandTime
// already spent. It also stamps OutingTimerStart the first time the answer is yes, and Draw
// measures its wait from that stamp.
bool Tzv_Pet::OutingDone(uint32_t start) {
    const uint32_t now = TickNow();
    const int64_t spent = ErrandTime;
    bool done = false;
    auto over = [&](int64_t length) {
        // The time spent is moved to the other side of the comparison: with 5000 ms spent of
        // 22000, more than 17000 ms must have passed since the start.
        return spent > length || static_cast<int64_t>(now - start) > length - spent;
    };
    if (PlayStarted) {
        done = Playing && over(22000);
    } else {
        // Ten seconds is the length for an outing without a practised skill; with the 2 seconds
        // added below it ends after 12. Level 5 with speed 20 makes it 102.
        int32_t seconds = 10;
        const int32_t skill = PractisedSkill();
        if (skill >= 1 && skill <= 6) {
            const TRolePet* pet = OwnPetRecord();
            const int32_t level = pet ? PetLifeSkillLevel(pet->LifeSkillExp[skill - 1]) : 0;
            seconds = PracticeSeconds(level, pet ? pet->Speed : 0);
        }
        done = over(static_cast<int64_t>(seconds) * 1000 + 2000);
    }
    // Later calls find the flag cleared and keep the first stamp. Without that the wait in Draw
    // would begin anew each frame and never end.
    if (done && OutingTimerFresh) {
        OutingTimerStart = now;
        OutingTimerFresh = 0;
    }
    return done;
}

void Tzv_Pet::Update() {
    HungerStep();
    const uint32_t now = TickNow();
    // The pet is 40 faster than its owner so that it can catch up. The same figure sets the
    // walking frame interval: an owner at 260 gives 300 and a frame about every 86 ms.
    const int32_t v = (Owner ? Owner->GetEffectiveSpeed() : 0) + 40;
    if (Moving) {
        const int64_t dx = static_cast<int64_t>(TargetX) - StartX, dy = static_cast<int64_t>(TargetY) - StartY;
        if (dx == 0 && dy == 0) {
            Moving = 0;
        } else if (dx < -3000 || dx > 2999 || dy < -3000 || dy > 2999) {
            // A leg this long is not walked: the pet appears at its target, and the rest of the
            // update waits for the next call.
            X = TargetX;
            Y = TargetY;
            Moving = 0;
            return;
        } else {
            int32_t nx = 0, ny = 0;
            FollowerLegPoint(StartX, StartY, TargetX, TargetY, v, now - WalkStart, false, nx, ny);
            const int32_t cx = X, cy = Y;
            // When the new point is refused on an axis, the leg begins again from the place held
            // before this step, so later points are measured from there.
            auto restart = [&] {
                StartX = cx;
                StartY = cy;
                WalkStart = now;
            };
            if (ForwardOnly(TargetX, cx, nx)) X = nx;
            else restart();
            if (ForwardOnly(TargetY, cy, ny)) Y = ny;
            else restart();
            if (X == TargetX && Y == TargetY) Moving = 0;
        }
    }
    const int32_t interval = Moving ? 26000 / std::max(1, v) : FrameTime;
    if (FrameTime != 0 && static_cast<int64_t>(now - FrameTick) > interval) {
        FrameTick = now;
        if (++Frame >= FrameCount) Frame = 0;
    }
    if (SpeechShown && static_cast<int64_t>(now - SpeechTick) > 2000) {
        SpeechShown = 0;
        SpeechText.clear();
    }
    const int32_t mode = Context().Scene().SceneMode();
    if ((mode == 0 || mode == 1) && OnErrand && !Away) {
        // Offsets in pixels by direction, turning from up (0) through left (2), down (4) and right
        // (6). Aiming a short way ahead on every update keeps the errand pet going the way it
        // faces.
        static constexpr int32_t kAhead[8][2] = {{0, -30}, {-40, -30}, {-40, 0}, {-40, 30},
                                                 {0, 30},  {40, 30},   {40, 0},  {40, -30}};
        const int32_t tx = std::max(0, X + kAhead[Direction & 7][0]);
        const int32_t ty = std::max(0, Y + kAhead[Direction & 7][1]);
        if (!RoamStepWalks(mode, tx, ty)) return;
        WalkTo(tx, ty);
    }
}

// Decides whether a roaming pet takes its next step. Away is a second result: it can be set along
// with either answer, and Draw then stops showing the pet until its errand ends.
bool Tzv_Pet::RoamStepWalks(int32_t mode, int32_t tx, int32_t ty) {
    // The window of cells around the camera: 16-pixel cells, 51 x 39, on the tile map;
    // 20-pixel cells, 41 x 31, on a scene map.
    const int32_t cell = mode == 0 ? 16 : 20;
    const int32_t cols = mode == 0 ? 51 : 41, rows = mode == 0 ? 39 : 31, edge = mode == 0 ? 20 : 16;
    // Cells are counted from the camera's corner. With the camera at 320 on the tile map, left is
    // 20, and a pet at X 500 (cell 31) has window column 11.
    const int32_t left = MapCtrl() ? MapCtrl()->CameraLeft / cell : 0, top = MapCtrl() ? MapCtrl()->CameraTop / cell : 0;
    const GridPoint from{X / cell - left, Y / cell - top}, to{tx / cell - left, ty / cell - top};
    if (from == to) return true;
    // Near the window's edge the pet goes out of sight.
    if (from.x <= 2 || from.y <= 2 || from.x >= edge || from.y >= edge) {
        Away = 1;
        return false;
    }
    // A step is a cell or two, so its target lies inside the window; one that does not is
    // walked straight.
    if (to.x < 0 || to.y < 0 || to.x >= cols || to.y >= rows) return true;
    SceneService& scene = Context().Scene();
    roamFinder_.SetSize(cols, rows);
    roamFinder_.SetMaxSteps(CellWalkSteps(cols, rows));
    // The grid is filled on each call because the window moves with the camera; left and top turn
    // window cells back into map cells for the lookup.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) roamFinder_.SetCell(c, r, scene.IsCellBlocked(left + c, top + r) ? -1 : 0);
    roamFinder_.LinePath(from.x, from.y, to.x, to.y);
    const int32_t traced = roamFinder_.Count();
    // The straight line reached the target cell, so no search is needed.
    if (traced > 0 && roamFinder_.PathAt(traced - 1) == to) return true;
    // A blocked target sends the pet out of sight; it still steps when the line got past
    // its own cell.
    if (roamFinder_.GetCell(to.x, to.y) == -1) {
        Away = 1;
        if (traced < 2) return false;
    }
    // Around an obstacle the pet steps straight on when any way leads there (the found way
    // itself is not walked); without one it stays, unless the line got past its own cell.
    if (!roamFinder_.FindPath(from.x, from.y, to.x, to.y) && traced < 2) return false;
    return true;
}

// Besides drawing, this asks the server to end a finished outing and keeps Away up to date, so
// those stop when the pet is no longer drawn.
void Tzv_Pet::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    const uint32_t now = TickNow();
    if (!Training && OnErrand && ErrandStart != 0 && OutingDone(ErrandStart)) {
        // OutingDone stamps the moment it first says yes, so the first request also waits 3
        // seconds.
        if (OwnerIsOwnAvatar() && now - OutingTimerStart >= 3000) {
            // Asked again about every 3 s until the server ends the outing.
            OutingTimerFresh = 1;
            if (MsgSender() != nullptr) SendPetRequest34(*MsgSender());
        }
    }
    const int32_t sx = X - cameraX, sy = Y - cameraY;
    if (sx > 900 || sx < -100 || sy > 600 || sy < 0) Away = 1;
    // Cleared after the screen test above, so a pet without an errand is not held to be away just
    // for standing off screen.
    if (!OnErrand) Away = 0;
    if ((Away && OnErrand) || Training) return;
    if (Returning && Owner != nullptr) {
        // A returning pet is set 250 pixels off on both axes and then walks in to its owner.
        // Clearing Returning makes this happen once.
        X = Owner->X + 250;
        Y = Owner->Y + 250;
        Returning = 0;
        FaceShown = 1;
        FaceTick = now;
        FollowTo(Owner->X, Owner->Y);
    }
    if (Owner == nullptr) return;
    if ((Owner->ActionState & 0x3F) == 10) return;
    if (!OwnerIsOwnAvatar() && Owner->HiddenAfterAppear == 1 && now - Owner->HiddenSince < 2000) return;
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (own != nullptr && own->MapId >= 17011 && own->MapId <= 17090) return;
    if (Owner->CartRideId != 0) return;
    const int32_t action = Moving ? 1 : 2;
    const int32_t mode = Context().Scene().SceneMode();
    // Taken again rather than reusing sx and sy, since the return above may have moved the pet.
    const int32_t px = X - cameraX, py = Y - cameraY;
    if (Tmainrole* composer = MainRole()) {
        const int32_t map = Context().Scene().CurrentMapId();
        if (mode == 0 || ((mode == 1 || mode == 6 || mode == 8) && map >= 21000 && map <= 22999))
            composer->DrawNpcSpriteSmall(px, py, this, Sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
        else if (mode == 1 || mode == 6 || mode == 8)
            composer->DrawNpcSprite(px, py, this, Sprite, action, Direction, Frame, target, 0, 0, 1, true, 0, 0);
    }
    // Two pet sprites shine at night with the glow of the own pet's growth tier, above
    // their screen point (20 pixels on the tile map, 50 on a scene map).
    if ((Sprite == 20507 || Sprite == 20508) && (mode == 0 || mode == 1) && OwnRole() != nullptr) {
        const int32_t hour = Context().Scene().Calendar().doubleHour;
        if (hour == 0 || hour == 1 || hour == 10 || hour == 11) {
            const int32_t tier = GrowthTier(OwnRole()->ActivePetRecord().Growth);
            if (tier != 0) DrawLanternGlow(tier, Frame % 2, px, py - (mode == 0 ? 20 : 50));
        }
    }
}

void Tzv_Pet::DrawSpeechAndFace(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ChineseRenderer() == nullptr) return;
    if (!SpeechText.empty()) {
        const int32_t left = X + SpeechOffsetX - cameraX, top = Y + SpeechOffsetY - cameraY;
        ChineseRenderer()->DrawText(left + 10, top + 8, 0, 0x07FF, 0, 128, 18, Name, target, true);
        ChineseRenderer()->DrawText(left + 6, top + 26, 0, 0xFFFF, 0, 168, 18, SpeechText, target, true);
    }
    if (!OwnerIsOwnAvatar() || !FaceShown) return;
    // Milliseconds since the return; the face stays for 15 seconds. At 1000 ms the frame is 5 % 4
    // = 1, cut from x 88 to 176.
    const uint32_t since = TickNow() - FaceTick;
    if (since > 15000) {
        FaceShown = 0;
        return;
    }
    // The mood face: four frames of 88 x 88 side by side.
    if (PictureDB()) {
        const int32_t picture = PictureDB()->IndexOfPicture(ReturnGood ? "ptface1" : "ptface2");
        const int32_t frame = static_cast<int32_t>((since / 200) % 4);
        PictureDB()->DrawPictureRect(picture, target, X - cameraX - 50, Y - cameraY - 125,
                                     TRect{frame * 88, 0, frame * 88 + 88, 88}, true);
    }
    // Drawn just on even milliseconds, which makes the text flicker.
    if (since % 2 == 0) {
        const ByteString text = ReturnGood ? "Q宝回来了精神看起来很不错" : "Q宝回来了精神看起来不是很好!";
        ChineseRenderer()->DrawText(X - cameraX - 65, Y - cameraY - 145, 0, 0xFFFF, 0, 300, 18, text, target, true);
    }
}

void Tzv_Pet::DrawNameAndStatus(int32_t cameraX, int32_t cameraY, platform::Surface& target) {
    if (ChineseRenderer() == nullptr) return;
    const TRolePet* pet = OwnerIsOwnAvatar() ? OwnPetRecord() : nullptr;
    // Other characters' pets have no record here and count as fully fed, so their names are green.
    // The own pet's name turns yellow at 50 and red at 30.
    const int32_t s = pet ? pet->Satiety : 100;
    NameColour = s <= 30 ? 0xF800 : s <= 50 ? 0xFFE0 : 0x07E0;
    // Four pixels to the left for each byte centres the name: ten bytes start 40 pixels left of
    // the pet.
    const int32_t x = X - cameraX - 4 * static_cast<int32_t>(Name.size()), y = Y - cameraY - 68;
    ChineseRenderer()->DrawText(x, y, 0, NameColour, 0, 200, 15, Name, target, true);
    if (pet == nullptr) return;
    ChineseRenderer()->DrawText(x, y - 40, 0, 0xFFE0, 0, 200, 15, "饱食度" + std::to_string(pet->Satiety), target, true);
    ChineseRenderer()->DrawText(x, y - 20, 0, 0xFFE0, 0, 200, 15, "疲劳值" + std::to_string(pet->Fatigue), target, true);
}

void Tzv_Pet::ShowSpeech(const ByteString& text) {
    SpeechOffsetX = -53;
    // The height belongs to the kind and was set by SetKind. New text replaces the old and starts
    // the 2 seconds of Update again.
    SpeechOffsetY = speechY_;
    SpeechShown = 1;
    SpeechTick = TickNow();
    SpeechText = text;
}

ByteString Tzv_Pet::PickSpeech(int32_t column) const {
    column = std::clamp(column, 0, 6);
    if (OwnerIsOwnAvatar()) {
        const TRolePet* pet = OwnPetRecord();
        if (pet == nullptr) return {};
        int32_t row;
        // Health comes first, then hunger, then mood, so a cheerful pet with a satiety of 49 still
        // speaks from row 5.
        if (pet->Health == 1) row = 4;
        else if (pet->Satiety < 50) row = 5;
        else if (pet->MoodState == 2) row = 0;
        else if (pet->MoodState == 3) row = 3;
        else if (pet->MoodState == 4) row = 2;
        else row = 1;
        return Speech(row, column);
    }
    // For other characters' pets the kind picks the cry and the column is ignored; kinds 52008 to
    // 52010 stay silent.
    if (Kind >= 52001 && Kind <= 52007) return Speech(6, Kind - 52001);
    if (Kind >= 52011 && Kind <= 52019) return ByteString(PetSounds[Kind - 52011]);
    return {};
}

void Tzv_Pet::Click() {
    if (Owner != nullptr && Owner->CartRideId != 0) return;
    const ByteString text = PickSpeech(Context().Random().Next(7));
    // An empty line shows nothing and leaves speech that is already up in place.
    if (!text.empty()) ShowSpeech(text);
}

}  // namespace qc
