/*
 * Plays a shark race from server messages on one side and the host's tick and paint calls on the
 * other. Messages fill the racer records and give each sprite a target, a speed and a frame
 * interval; Tick moves the sprites and Paint draws them. State links the two: the countdown's end
 * moves it from 1 to 2, the first usable positions message to 3, a result to 4. Racers, Sharks and
 * Bites share one index, so a start message has to fill them before positions or a result can
 * place anyone.
 */
#include "games/sharks/lix_shark_race.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "engine/texts/game_texts.h"
#include "games/sharks/lix_shark_rooms.h"
#include "games/sharks/lix_shark_game.h"
#include "games/sharks/lix_train_shark.h"
#include "games/tables/lix_game_panels.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

constexpr std::string_view kRaceArchive = "pic\\LixGame.mrg";
constexpr int32_t kRaceKind = 59;
constexpr int32_t kSharkW = 123, kSharkH = 50;
// Indexed by BackgroundIndex, in step with kRaceBackgroundKinds below. Entries 1 and 2 share a
// picture but are separate layers, so going from one to the other still counts as a change of
// background in Positions.
constexpr const char* kRaceBackgrounds[5] = {"F_S_Threshold", "F_S_Deep", "F_S_Deep", "F_S_Shoal", "F_S_destination"};
constexpr uint8_t kRaceBackgroundKinds[5] = {TLix_GameUnit::kStill, TLix_GameUnit::kWrappingLayer,
                                             TLix_GameUnit::kWrappingLayer, TLix_GameUnit::kWrappingLayer,
                                             TLix_GameUnit::kStill};

int32_t RaceLe32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}
uint16_t RaceLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
double RaceDouble(const uint8_t* p) {
    double d = 0;
    std::memcpy(&d, p, sizeof d);  // little-endian IEEE 754, as the host
    return d;
}
int32_t RaceId(const uint8_t* p) {
    const int32_t id = RaceLe32(p);
    if (id < 0) throw RangeError("shark race: negative player id");
    return id;
}
// Whole entries of `size` bytes; a cut entry drops the message.
std::size_t RaceEntries(const ByteString& payload, std::size_t offset, std::size_t size) {
    // The size is tested first because the subtraction is unsigned and would wrap on a short
    // payload. A start message of 59 bytes gives (59 - 3) / 14 = 4 entries and one of 60 throws;
    // with offset 0 an empty payload counts as zero entries.
    if (payload.size() < offset || (payload.size() - offset) % size != 0) throw RangeError("shark race: cut message");
    return (payload.size() - offset) / size;
}

void RaceNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

ByteString RaceNumeral(int32_t n) { return n >= 1 && n <= 10 ? ByteString(ChineseNumerals[n - 1]) : std::to_string(n); }

// The shark name the room window's seats hold for the player; empty without a room.
ByteString SeatSharkName(int32_t id) {
    // Leaving the room hides its window but keeps its record, so the names can still be read here
    // once the race has begun.
    const TLix_SharkRaceMenu* list = Lix_SharkRaceMenu();
    if (list == nullptr || list->RoomWindow == nullptr) return {};
    const TLix_SmallMenu& room = *list->RoomWindow;
    for (int s = 1; s <= TLix_SmallMenu::kSeats; ++s)
        if (room.SeatPlayer(s) == id) {
            // Seats follow 14 header bytes and take 26 bytes each, with the id at 0, the name
            // length at 4 and the name from 5; seat 3 starts at 14 + 52 = 66. The cap of 16 ends
            // the name before the next field at 21.
            const uint8_t* seat = room.Record.data() + 14 + 26 * (s - 1);
            return ByteString(reinterpret_cast<const char*>(seat + 5), std::min<uint8_t>(seat[4], 16));
        }
    return {};
}

}  // namespace

TLix_SharkRace* RunningSharkRace() {
    if (SceneCtrl() == nullptr || SceneCtrl()->SmallGameKind != kRaceKind) return nullptr;
    return dynamic_cast<TLix_SharkRace*>(SceneCtrl()->RunningSmallGame());
}

std::unique_ptr<SmallGame> CreateSharkGame(int32_t kind) {
    if (kind == kRaceKind) return std::make_unique<TLix_SharkRace>();
    if (kind == 57) return std::make_unique<TLix_TrainShark>();
    if (kind == 58) return std::make_unique<TLix_SharkGame>();
    return nullptr;
}

TLix_SharkRace::TLix_SharkRace() {
    for (int i = 0; i < 5; ++i) {
        Backgrounds[i] = std::make_unique<TLix_GameUnit>(kRaceBackgrounds[i], 3, this);
        Backgrounds[i]->Place(Left, Top, Width, Height, 6, kRaceBackgroundKinds[i]);
    }
    FramePicture = LoadLixPicture(kRaceArchive, "F_S_BF");
    Countdown = std::make_unique<TLix_Num>(0);
    Countdown->SetBounds(static_cast<uint16_t>(Left + 315), static_cast<uint16_t>(Top + 235), 55, 55);
    Countdown->OnExpire = [this] { StartRun(); };
    Countdown->Start(5);
    Gate = std::make_unique<TLix_GameUnit>("A_S_Paling", 8, this);
    Gate->Place(407, 95, 148, 296, 0, TLix_GameUnit::kPlayOnce);
    for (int i = 0; i < 4; ++i) {
        Balls[i] = std::make_unique<TLix_GameUnit>("A_S_EndBall", 8, this);
        Balls[i]->Place(Left + 70, Top + 95 + 65 * i, 62, 61, 0, TLix_GameUnit::kJumpBall);
        Balls[i]->FrameInterval = 300 + static_cast<uint32_t>(Random().Next(200));
    }
    for (auto& branch : Branches) {
        branch = std::make_unique<TLix_GameUnit>("F_S_Branch1", 1, this);
        branch->Place(0, 0, 0, 0, 5, TLix_GameUnit::kSlideRight);
    }
    Attack = std::make_unique<TLix_Ani>(kRaceArchive, "A_S_Atk", 16, 1);
    Attack->EndMode = 2;
    AttackBackdrop = LoadLixPicture(kRaceArchive, "F_S_AniF");
}

TLix_SharkRace::~TLix_SharkRace() = default;

uint32_t TLix_SharkRace::GameTick() const { return TickNow(); }

// Searches all five slots, filled or not, so the index found may lie beyond Sharks; compare it
// with the shark count before using it on a sprite.
int32_t TLix_SharkRace::IndexOfRacer(int32_t id) const {
    for (int i = 0; i < kRacers; ++i)
        if (Racers[i].PlayerId == id) return i;
    return -1;
}

// Divides the height by one more than the racer count, which leaves room above and below the
// lanes. With five racers lane 2 lies at 90 + 2 * 45 - 12 = 168 in state 1 and at 90 + 2 * 48 - 12
// = 174 in state 3. The answer depends on State, so callers set State first.
int32_t TLix_SharkRace::LaneY(int32_t lane, int32_t count) const {
    if (State == 1 || State == 4) return 90 + lane * (270 / (count + 1)) - 12;
    if (State == 3) return 90 + lane * (290 / (count + 1)) - 12;
    return -12;
}

void TLix_SharkRace::StartRun() {
    State = 2;
    for (auto& s : Sharks) {
        s->FrameInterval = 650;
        s->SpeedFactor = 200;
    }
}

// Sets flags and leaves the vector alone, so MoveSharksAlong can call it from inside its loop over
// Sharks.
void TLix_SharkRace::StopAllSharks() {
    for (auto& s : Sharks) s->Stopped = 1;
}

void TLix_SharkRace::HandleMessage(uint8_t subCode, const ByteString& payload) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    switch (subCode) {
        case 28: return Start(payload);
        case 31: {
            if (payload.size() < 4) throw RangeError("shark race: cut give-up");
            const int32_t i = IndexOfRacer(RaceId(bytes));
            if (i < 0) return;
            // The racer keeps its slot and sprite, since the arrays are matched by index. The flag
            // takes it out of the others' rank count and off the result picture.
            Racers[i].GaveUp = 1;
            return RaceNote(Racers[i].Name + "放弃比赛！");
        }
        case 32: return Positions(payload);
        case 33: return Result(payload);
        case 36: {
            if (payload.size() < 4) throw RangeError("shark race: cut bite mark");
            const int32_t i = IndexOfRacer(RaceId(bytes));
            // One bite waits at a time: a later mark replaces it, and Tick plays it when the
            // bitten shark has swum far enough left.
            if (i >= 0) PendingBite = i;
            return;
        }
        case 37: {
            if (payload.size() < 8) throw RangeError("shark race: cut bite");
            Attack->Play(Left + 145, Top + 75, 100, 0);
            const int32_t attacker = IndexOfRacer(RaceId(bytes)), victim = IndexOfRacer(RaceId(bytes + 4));
            if (attacker >= 0 && victim >= 0)
                RaceNote(Racers[victim].Name + ByteString(SharkBiteParts[0]) + Racers[attacker].Name + ByteString(SharkBiteParts[1]));
            return;
        }
        default: return;
    }
}

void TLix_SharkRace::Start(const ByteString& payload) {
    const std::size_t n = RaceEntries(payload, 3, 14);
    // Checked whole before anything changes, so a bad start leaves the race as it was.
    if (n > kRacers) throw RangeError("shark race: more than five racers");
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    for (int k = 0; k < 3; ++k)
        if (bytes[k] > 4) throw RangeError("shark race: background index");
    // The ids are thrown away here; the pass is run for its exception, so a negative id in the
    // last entry cannot leave half the racers replaced.
    for (std::size_t i = 0; i < n; ++i) RaceId(bytes + 3 + 14 * i + 1);
    Racers = {};
    for (int k = 0; k < 3; ++k) SegmentBackgrounds[k] = bytes[k];
    const int32_t own = Context().OwnCharacter().OwnId();
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* e = bytes + 3 + 14 * i;
        TLix_SharkRacer& r = Racers[i];
        r.Segment = bytes[0];
        r.Lane = e[0];
        r.PlayerId = RaceLe32(e + 1);
        r.Name = SeatSharkName(r.PlayerId);
        r.Colour = e[5];
        r.Speed = RaceDouble(e + 6);
        if (r.PlayerId == own) OwnIndex = static_cast<uint8_t>(i);
    }
    Sharks.clear();
    Bites.clear();
    static constexpr const char* kColours[4] = {"A_S_Black", "A_S_Blue", "A_S_Green", "A_S_Red"};
    std::string entry;
    for (std::size_t i = 0; i < n; ++i) {
        const TLix_SharkRacer& r = Racers[i];
        if (r.Colour >= 1 && r.Colour <= 4) entry = kColours[r.Colour - 1];
        auto shark = std::make_unique<TLix_GameUnit>(entry, 8, this);
        shark->Place(580, LaneY(r.Lane, static_cast<int32_t>(n)), kSharkW, kSharkH, 0, TLix_GameUnit::kRacer);
        shark->SpeedFactor = 100;
        shark->RaceSpeed = 2 * r.Speed;
        shark->TargetY = shark->CenterY;
        Sharks.push_back(std::move(shark));
        auto bite = std::make_unique<TLix_Ani>(kRaceArchive, entry + "J", 16, 1);
        bite->EndMode = 2;
        Bites.push_back(std::move(bite));
    }
    State = 1;
}

void TLix_SharkRace::Positions(const ByteString& payload) {
    // An entry holds the id at 0, the speed as a double at 4, the stretch at 12 and the progress
    // at 13. Entries take effect as they are read. An empty payload works out ranks and targets
    // again from the stored values.
    const std::size_t entries = RaceEntries(payload, 0, 15);
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    for (std::size_t k = 0; k < entries; ++k) {
        const uint8_t* e = bytes + 15 * k;
        const int32_t i = IndexOfRacer(RaceId(e));
        if (i < 0) {
            LogWarning("shark race: positions for an unknown racer dropped", "shark race");
            return;
        }
        if (e[12] > 3) throw RangeError("shark race: segment");
        TLix_SharkRacer& r = Racers[i];
        r.Speed = RaceDouble(e + 4);
        r.Segment = e[12];
        r.Progress = RaceLe16(e + 13);
        if (static_cast<std::size_t>(i) < Sharks.size()) {
            TLix_GameUnit& s = *Sharks[i];
            s.RaceSpeed = r.Speed;
            // Faster sharks change frames sooner, and the random cut keeps sharks of equal speed
            // out of step: at speed 45 the interval is 150 less up to 24.
            const uint32_t interval = r.Speed < 30 ? 200 : r.Speed < 40 ? 175 : r.Speed < 50 ? 150 : r.Speed < 60 ? 125 : 100;
            s.FrameInterval = interval - static_cast<uint32_t>(Random().Next(25));
        }
    }
    const int32_t n = RacerCount();
    if (n == 0 || OwnIndex >= n) return;
    const TLix_SharkRacer& me = Racers[OwnIndex];
    const int32_t d = (4 - me.Segment) * 1000 - static_cast<int32_t>(std::nearbyint(me.Progress * 5.0 / 3.0));
    // Rounds to a step of 500 above the true value. In stretch 2 with progress 150, d is 2 * 1000
    // - 250 = 1750, and 1750 - 250 + 500 shows 2000; an exact 1500 also shows 2000. A stretch
    // counts 1000, which 600 of progress fills.
    Distance = d - d % 500 + 500;
    // A rank is one more than the number of racers ahead, by stretch first and progress second.
    // Ties share a rank: 300, 300 and 200 in one stretch give 1, 1 and 3. Empty slots hold stretch
    // 0 and progress 0, so they push nobody back.
    for (int i = 0; i < kRacers; ++i) {
        int ahead = 0;
        for (int j = 0; j < kRacers; ++j) {
            if (j == i || Racers[j].GaveUp) continue;
            if (Racers[j].Segment > Racers[i].Segment ||
                (Racers[j].Segment == Racers[i].Segment && Racers[j].Progress > Racers[i].Progress))
                ++ahead;
        }
        Racers[i].Rank = static_cast<uint8_t>(1 + ahead);
    }
    OwnRank = me.Rank;
    TLix_GameUnit& ownShark = *Sharks[OwnIndex];
    const int32_t right = Left + Width;
    if (State == 1 || State == 2) {
        // Set before the MoveTo calls, because LaneY spaces the lanes by State and racing uses the
        // wider spacing.
        State = 3;
        ownShark.Stopped = 0;
        for (int k = 0; k < n; ++k) Sharks[k]->MoveTo(right, LaneY(Racers[k].Lane, n), 0);
    }
    if (me.Segment != 0) {
        const uint8_t bg = static_cast<uint8_t>(SegmentBackgrounds[me.Segment - 1]);
        // Compares backgrounds, not stretches: two stretches in a row with the same index run on
        // without moving anyone.
        if (bg != BackgroundIndex) {
            BackgroundIndex = bg;
            ownShark.Stopped = 0;
            for (int k = 0; k < n; ++k) {
                const TLix_SharkRacer& r = Racers[k];
                // Left is ahead. The own shark goes to the right edge, 715, and a racer 50 further
                // on to 665. A racer in a later stretch waits beyond the left edge, one in an
                // earlier stretch beyond the right.
                const int32_t x = r.Segment == me.Segment ? right - (r.Progress - me.Progress)
                                  : r.Segment > me.Segment ? Left - kSharkW
                                                           : right + kSharkW;
                Sharks[k]->MoveTo(x, LaneY(r.Lane, n), 0);
            }
            if (bg != 1)
                for (auto& b : Branches) b->Visible = 0;
        }
    }
    for (int k = 0; k < n; ++k) {
        const TLix_SharkRacer& r = Racers[k];
        TLix_GameUnit& s = *Sharks[k];
        // While the own shark is held near the middle, the view travels with it: the others are
        // placed by their lead over it and move at the difference in speed.
        if (ownShark.Stopped) {
            if (k != OwnIndex) s.TargetX = ownShark.CenterX - (r.Progress - me.Progress);
            s.RaceSpeed = std::fabs(r.Speed - me.Speed);
            // Speeds of 60 and 40 give a RaceSpeed of 20 and a factor of 10000 / 20 = 500.
            // Differences of 10 or less take 10000 directly, which also keeps the own shark's
            // difference of 0 out of the division.
            s.SpeedFactor = s.RaceSpeed > 10 ? static_cast<int32_t>(10000 / s.RaceSpeed) : 10000;
        } else {
            s.TargetX = r.GaveUp ? right + kSharkW : right - r.Progress;
            s.RaceSpeed = r.Speed;
            s.SpeedFactor = 90;
        }
        // Comes last so that it overrides both branches above: a racer in another stretch heads
        // out of the picture at its full speed.
        if (k != OwnIndex && r.Segment != me.Segment) {
            s.TargetX = r.Segment < me.Segment ? right + kSharkW : Left - kSharkW;
            s.RaceSpeed = r.Speed;
            s.SpeedFactor = 90;
        }
    }
}

void TLix_SharkRace::Result(const ByteString& payload) {
    const std::size_t entries = RaceEntries(payload, 0, 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(payload.data());
    // Checks every id before State changes, so a bad entry cannot leave the race half in its
    // result state.
    for (std::size_t k = 0; k < entries; ++k) RaceId(bytes + 8 * k);
    State = 4;
    const int32_t n = RacerCount();
    for (int k = 0; k < n; ++k) {
        Sharks[k]->MoveTo(Left + Width, LaneY(Racers[k].Lane, n), 0);
        Sharks[k]->SpeedFactor = 100;
        Sharks[k]->RaceSpeed = 5 * Racers[k].Speed;
    }
    BackgroundIndex = 4;
    ResultTime = TickNow();
    // One line for each racer, an empty one as a gap, and the prize line at n + 1. Lines left
    // empty are skipped by DrawText.
    ResultLines.assign(static_cast<std::size_t>(n) + 2, ByteString());
    int32_t line = 0;
    for (std::size_t k = 0; k < entries; ++k) {
        const uint8_t* e = bytes + 8 * k;
        const int32_t i = IndexOfRacer(RaceLe32(e));
        if (i < 0 || i >= n) continue;
        // A racer listed twice would run past the racers' lines: the list keeps one line each.
        if (line >= n) {
            LogWarning("shark race: more result entries than racers", "shark race");
            break;
        }
        if (line == 0) Sharks[i]->RaceSpeed += 20;
        ByteString name = Racers[i].Name;
        // Pads to 17 bytes so the win and loss columns line up; a seat name has at most 16, which
        // leaves at least one space.
        if (name.size() < 17) name.append(17 - name.size(), ' ');
        ResultLines[line] = ByteString(RankLabelParts[0]) + RaceNumeral(line + 1) + ByteString(RankLabelParts[1]) + "  " +
                            name + "  " + std::to_string(RaceLe16(e + 4)) + ByteString(WinLossShort[0]) +
                            std::to_string(RaceLe16(e + 6)) + ByteString(WinLossShort[1]);
        ++line;
    }
    const uint8_t currency = SceneCtrl() != nullptr ? SceneCtrl()->SharkBetKind : 0;
    if (currency != 0) {
        // The prize is the stake times the racers listed, so four at 1000 make 4000. Widening
        // before the multiplication keeps a large stake from overflowing.
        const int64_t prize = int64_t{SceneCtrl()->SharkBetValue} * line;
        ResultLines[static_cast<std::size_t>(n) + 1] =
            ByteString("恭喜第一名获得") + (currency == 1 ? "沧岚币" : currency == 2 ? "娱乐币" : "") + "  " +
            std::to_string(prize) + "两";
    }
}

// Swims the field left without server positions, before racing and after the result. Each call
// moves the targets 5 further left, and sharks still right of the bound also drift one step
// towards height 210. With Left at 85, a bound of 300 ends the drift at x 385 and one of 100 at x
// 185.
void TLix_SharkRace::MoveSharksAlong(int32_t bound) {
    for (auto& s : Sharks) {
        s->TargetX -= 5;
        if (s->X > Left + bound) s->TargetY = s->CenterY < Top + 210 ? s->CenterY + 1 : s->CenterY - 1;
        s->Tick();
        if (s->X < Left + 12) StopAllSharks();
    }
}

void TLix_SharkRace::Tick() {
    if (BackgroundIndex != 0) Backgrounds[BackgroundIndex]->Tick();
    switch (State) {
        case 1:
            // The expiry callback may set State to 2 in this call; the case is already chosen, so
            // the tick still ends as a countdown tick.
            Countdown->Tick();
            for (auto& s : Sharks) s->Tick();
            break;
        case 2:
            MoveSharksAlong(300);
            Gate->Tick();
            break;
        case 3: {
            // The own shark is held once its x falls below 85 + (630 - 123) / 2 = 338. The next
            // positions message sees the flag and changes to targets relative to it.
            if (!Sharks.empty() && OwnIndex < Sharks.size() && Sharks[OwnIndex]->X < Left + (Width - kSharkW) / 2)
                Sharks[OwnIndex]->Stopped = 1;
            if (PendingBite >= 0 && PendingBite < RacerCount()) {
                const TLix_GameUnit& s = *Sharks[PendingBite];
                if (s.X < Left + Width - 340) {
                    TLix_Ani& bite = *Bites[PendingBite];
                    bite.Play(s.X - bite.FrameWidth / 2, s.Y - bite.FrameHeight / 2, 100, 0);
                    PendingBite = -1;
                }
            }
            for (auto& s : Sharks) s->Tick();
            if (BackgroundIndex == 1) DriftBranches();
            break;
        }
        case 4: {
            if (TickNow() - ResultTime > kResultShownMs) {
                // The host frees the race after this call returns.
                if (SceneCtrl() != nullptr) SceneCtrl()->EndSmallGame();
                return;
            }
            MoveSharksAlong(100);
            for (auto& s : Sharks)
                if (s->X < Balls[0]->X + Balls[0]->FrameWidth) BallsRolling = 1;
            // Once set the flag stays set, so the balls keep rolling even if no shark is near them
            // any more.
            if (BallsRolling) {
                for (int i = 0; i < 4; ++i) Balls[i]->TargetX = Balls[i]->CenterX - (i == 0 || i == 3 ? 1 : 2);
                for (auto& b : Balls) b->Tick();
            }
            break;
        }
        default: break;
    }
}

void TLix_SharkRace::DriftBranches() {
    for (auto& b : Branches) {
        if (b->Visible) continue;
        if (Random().Next(6) != 0) continue;
        // A second draw follows the one in six above: four of twelve values start a branch, and
        // any other ends the search for this tick. An idle branch that is reached thus starts with
        // a chance of 1/6 * 4/12 = 1/18.
        const int32_t r = 1 + Random().Next(12);
        bool across;
        if (r == 7 || r == 9) across = true;
        else if (r == 8 || r == 10) across = false;
        else break;
        const int32_t w = across ? 113 : 40, h = across ? 40 : 113;
        b->Reshape(Left + 12, 45 + Random().Next(355 - h), w, h, 1, across ? "F_S_Branch2" : "F_S_Branch3");
    }
    for (auto& b : Branches) b->Tick();
}

void TLix_SharkRace::DrawText(Tqo_PlainPic& work, int32_t x, int32_t y, uint16_t colour, int32_t wrap,
                              const ByteString& text) {
    if (ChineseRenderer() == nullptr || text.empty()) return;
    ChineseRenderer()->DrawLargeTextOnPic(x, y, 0, colour, 0, wrap, 20, text, work, true);
}

void TLix_SharkRace::Paint(Tqo_PlainPic& work) {
    Backgrounds[BackgroundIndex]->Draw(work);
    if (State == 1) Countdown->DrawDigits();
    if (State == 1 || State == 2) {
        for (auto& s : Sharks) s->Draw(work);
        Gate->Draw(work);
    }
    if (State == 3) {
        for (int k = 0; k < RacerCount(); ++k) {
            const TLix_GameUnit& s = *Sharks[k];
            // A running bite is drawn in place of its shark, not on top of it.
            if (Bites[k]->Running && s.Visible) Bites[k]->Run();
            else s.Draw(work);
            const int32_t x = s.CenterX - 24, y = s.CenterY - 12;
            if (x >= Clip.Left && x < Clip.Right && y >= Clip.Top && y < Clip.Bottom)
                DrawText(work, x, y, k == OwnIndex ? 0xF800 : 0xFE04, 640, std::to_string(Racers[k].Rank));
        }
        if (BackgroundIndex == 1)
            for (auto& b : Branches) b->Draw(work);
        DrawText(work, Left + 123, Top + 420, 0xF800, 640,
                 ByteString(RaceStatusLabels[0]) + ByteString(RankLabelParts[0]) + RaceNumeral(OwnRank) +
                     ByteString(RankLabelParts[1]) + "  " + ByteString(RaceStatusLabels[1]) + std::to_string(Distance));
        if (Attack->Running) {
            Attack->Run();
            if (AttackBackdrop) work.BlitRect(Left + 140, Top + 70, *AttackBackdrop, {0, 0, AttackBackdrop->Width(), AttackBackdrop->Height()}, 1);
        }
    }
    if (State == 4) {
        for (int k = 0; k < RacerCount(); ++k)
            if (!Racers[k].GaveUp) Sharks[k]->Draw(work);
        for (auto& b : Balls) b->Draw(work);
        for (std::size_t b = 0; b < ResultLines.size(); ++b)
            DrawText(work, Left + 79, Top + 90 + 30 * static_cast<int32_t>(b), 0x07FF, 512, ResultLines[b]);
    }
    // The frame goes on last so that it covers sprites reaching over the edge of the play area.
    if (FramePicture) work.BlitRect(Left, Top, *FramePicture, {0, 0, FramePicture->Width(), FramePicture->Height()}, 1);
}

}  // namespace qc
