/*
 * Runs the river crossing from clicks and timed drawing. A click boards or lands a person or sends
 * the raft off, and each drawn frame then moves the raft, draws the scene and tests the rules, the
 * clock and success. The people's bank flags are the shared state: the raft's movement updates
 * them for its passengers, and the rule and success tests read nothing else. Moving blocks
 * boarding and landing during a crossing, which keeps Side and those flags in step whenever people
 * can be clicked.
 */
#include "games/board/zil_passriver.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/puzzle_games.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"

namespace qc {

namespace {

constexpr int32_t kRaftRightStop = 385, kRaftLeftStop = 135, kRaftStep = 8;
constexpr uint32_t kRaftStepMs = 30;

// The click box of a person is 50 by 100 pixels from the picture's top-left corner, and has to be
// rebuilt whenever X or Y changes.
TRect RiverHit(int32_t x, int32_t y) { return TRect{x, y, x + 50, y + 100}; }

void RiverSay(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text) {
    PuzzleText(work, x, y, 300, 0xFFE0, text, true);
}

void RiverInstruction(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text, uint16_t colour = 0x07FF) {
    PuzzleText(work, x, y, 520, colour, text, false);
}

}  // namespace

// The people are placed before the pictures are loaded, so their positions and click boxes are
// valid even if loading fails.
Tzil_PassRiver::Tzil_PassRiver() {
    for (int32_t i = 0; i < kPeople; ++i) {
        Person& p = People[static_cast<size_t>(i)];
        p.X = kLeftHomes[static_cast<size_t>(i)].X;
        p.Y = kLeftHomes[static_cast<size_t>(i)].Y;
        p.Hit = RiverHit(p.X, p.Y);
    }
    try {
        Load();
    } catch (const GameError& e) {
        LogWarning(std::string("river crossing pictures: ") + e.what(), "mini-game");
    }
}

void Tzil_PassRiver::Load() {
    LoadArcadeBackground("pic\\MavGB3.mrg", "RBG", 800, 600, river_);
    LoadArcadeBackground("pic\\MavGB3.mrg", "GMIST", 640, 480, instructions_);
    Tqo_MrgFile archive("pic\\MavGame4.mrg");
    for (size_t i = 0; i < roles_.size(); ++i) {
        LoadArcadeSprite(archive, ("LRole" + std::to_string(i + 1)).c_str(), roles_[i][0]);
        LoadArcadeSprite(archive, ("RRole" + std::to_string(i + 1)).c_str(), roles_[i][1]);
    }
    for (size_t i = 0; i < hits_.size(); ++i) LoadArcadeSprite(archive, ("Hit" + std::to_string(i + 1)).c_str(), hits_[i]);
    LoadArcadeSprite(archive, "RFight", fight_);
    LoadArcadeSprite(archive, "RBoat", raft_);
    LoadArcadeSprite(archive, "RPButton", goButton_);
}

bool Tzil_PassRiver::CanRow() const {
    if (!Seat1Taken && !Seat2Taken) return false;
    for (int32_t who : {kHero, kMaster, kMistress})
        if (People[static_cast<size_t>(who)].OnRaft) return true;
    return false;
}

// Passengers count by their bank flags like everyone else. Only the first broken rule in this
// order is recorded. For example, if the hero crosses with the master first, the bandit stays on
// bank 0 with persons 3 to 7, so rule 1 is broken.
int32_t Tzil_PassRiver::CheckRules() {
    auto anyOn = [this](std::initializer_list<int32_t> who, int32_t bank) {
        for (int32_t p : who)
            if (BankOf(p) == bank) return true;
        return false;
    };
    int32_t rule = 0;
    if (BankOf(kHero) != BankOf(kBandit) && anyOn({2, 3, 4, 5, 6, 7}, BankOf(kBandit))) rule = 1;
    else if (BankOf(kMaster) != BankOf(kMistress) && anyOn({6, 7}, BankOf(kMaster))) rule = 2;
    else if (BankOf(kMistress) != BankOf(kMaster) && anyOn({3, 4}, BankOf(kMistress))) rule = 3;
    if (rule == 0) return 0;
    BrokenRule = rule;
    SmallGameResult() = 0;
    return 1;
}

// OnRight is set with the raft's first step, so success is recognised while the last crossing is
// still under way.
int32_t Tzil_PassRiver::AllAcross() {
    for (const Person& p : People)
        if (!p.OnRight) return 0;
    SmallGameResult() = 1;
    return 1;
}

// With the raft at its starting point (135, 85), seat 1 is at (160, 140) and seat 2 at (245, 140).
// The click box moves along, so a passenger can be clicked to land.
void Tzil_PassRiver::PlaceOnSeat(Person& p) const {
    p.X = p.Seat == 1 ? RaftX + 25 : RaftX + 110;
    p.Y = RaftY + 55;
    p.Hit = RiverHit(p.X, p.Y);
}

void Tzil_PassRiver::MouseDown(int32_t, uint32_t, int32_t x, int32_t y) {
    // The first click only leaves the instructions and starts the clock.
    if (!Started) {
        Started = true;
        return;
    }
    const bool everyoneAcross = std::all_of(People.begin(), People.end(), [](const Person& p) { return p.OnRight != 0; });
    // Once the game is decided, clicks do nothing, so the banks stay as they were for the closing
    // scene.
    if (everyoneAcross || BrokenRule != 0 || Failed) return;
    if (!Moving) {
        for (int32_t i = 0; i < kPeople; ++i) {
            Person& p = People[static_cast<size_t>(i)];
            if (!PuzzlePointIn(p.Hit, x, y) || BankOf(i) != Side) continue;  // the far bank ignores clicks
            if (p.OnRaft) {
                // The raft is at rest here, so Side is the bank it lies at and selects the home to
                // return to.
                const Point home = Side == 0 ? kLeftHomes[static_cast<size_t>(i)] : kRightHomes[static_cast<size_t>(i)];
                p.X = home.X;
                p.Y = home.Y;
                p.Hit = RiverHit(p.X, p.Y);
                p.Facing = Side;
                (p.Seat == 1 ? Seat1Taken : Seat2Taken) = false;
                p.Seat = 0;
                p.OnRaft = false;
            } else if (!RaftFull()) {
                // Seat 1 is filled first, and again as soon as it is free, even while seat 2 is
                // taken.
                p.Seat = Seat1Taken ? 2 : 1;
                (p.Seat == 1 ? Seat1Taken : Seat2Taken) = true;
                p.OnRaft = true;
                PlaceOnSeat(p);
            }
        }
    }
    if (PuzzlePointIn(kGoButton, x, y) && !Moving) {
        if (CanRow()) {
            NobodyCanRow = false;
            Moving = true;
            // Side becomes the destination at departure, before the raft has moved, and MoveRaft
            // takes its direction from it.
            Side = Side == 0 ? 1 : 0;
        } else {
            NobodyCanRow = true;
        }
    }
}

// The stop test comes before the step, so the raft rests just past its limit. From 135 it takes 32
// steps of 8 to reach 391, and from there 33 steps back to 127, where later crossings start.
void Tzil_PassRiver::MoveRaft() {
    if (Side == 1 ? RaftX > kRaftRightStop : RaftX < kRaftLeftStop) {
        Moving = false;
        return;
    }
    raftTimer_.BeginInterval();
    if (!raftTimer_.IsElapsed(kRaftStepMs)) return;
    RaftX += Side == 1 ? kRaftStep : -kRaftStep;
    // The passengers ride along and count as being on the bank the raft goes to.
    for (Person& p : People) {
        if (!p.OnRaft) continue;
        PlaceOnSeat(p);
        p.OnLeft = Side == 0 ? 1 : 0;
        p.OnRight = Side == 1 ? 1 : 0;
    }
}

void Tzil_PassRiver::DrawGame(Tqo_PlainPic& work) {
    const uint32_t now = TickNow();
    if (!Started) {
        PuzzleBlit(work, 80, 0, instructions_, false);
        RiverInstruction(work, 340, 120, "游戏说明");
        RiverInstruction(work, 150, 150,
                         "河边有一个木筏，一次可以上去两个人，但是只有师父、师母、大侠可以移动木筏，游戏目的只有一个，"
                         "就是将所有人都带到对岸去，不过有三点需要注意。");
        RiverInstruction(work, 150, 240, "1.当大侠跟大盗不在同一边时，大盗会伤害与他同一边的任何人。");
        RiverInstruction(work, 150, 270, "2.当师父看见师母不在的时候，会趁机教训男弟子。");
        RiverInstruction(work, 150, 300, "3.当师母看见师父不在的时候，会趁机教训女弟子。");
        RiverInstruction(work, 280, 330, "请点选滑鼠开始游戏……", 0xF81F);
        // The start is renewed on every frame of the instructions, so reading them costs no
        // playing time.
        StartTick = now;
        return;
    }
    // The raft moves before the rules are tested below, so a broken rule shows on the first step
    // of a crossing and not at the landing.
    if (Moving) MoveRaft();
    PuzzleBlit(work, 80, 0, river_, false);
    PuzzleBlit(work, RaftX, RaftY, raft_);
    if (IsSimplifiedChinese(false)) PuzzleMenuPicture(work, "RPBtns", kGoButton.Left, kGoButton.Top);
    else PuzzleBlit(work, kGoButton.Left, kGoButton.Top, goButton_);
    // People are drawn after the raft so that passengers appear on top of it.
    for (size_t i = 0; i < People.size(); ++i) PuzzleBlit(work, People[i].X, People[i].Y, roles_[i][People[i].Facing ? 1 : 0]);
    if (NobodyCanRow) PuzzleText(work, 450, 10, 300, 0xFFE0, "船上没有人会开船", false);
    // Testing stops after the first broken rule, which keeps FailTick from being renewed on every
    // frame.
    if (BrokenRule == 0 && CheckRules() == 1) {
        Failed = true;
        FailTick = now;
    }
    if (!Failed && now - StartTick > kLimitMs) {
        Failed = true;
        FailTick = now;
    }
    // The 120 here is kLimitMs in seconds, and the two have to change together.
    RiverSay(work, 380, 10, ByteString(std::to_string(PuzzleSecondsLeft(120, StartTick, now))));
    if (Failed) {
        RiverSay(work, 325, 250, "闯关失败");
        // The leave sequence frees this game: nothing of it runs after.
        if (now - FailTick > kFailShownMs) return PuzzleLeave();
    }
    // The lowest bit of the tick picks one of two picture phases, which makes the fight flicker.
    if (BrokenRule != 0) DrawRuleScene(work, (now & 1u) != 0);
    if (AllAcross() == 1) {
        RiverSay(work, 325, 250, "闯关成功");
        successTimer_.BeginInterval();
        if (successTimer_.IsElapsed(kSuccessShownMs)) return PuzzleLeave();
    }
}

// BrokenRule must be 1 to 3, because it selects the row as BrokenRule - 1. The rows do not follow
// the picture order: rule 2 uses hits_[2] and rule 3 uses hits_[1].
void Tzil_PassRiver::DrawRuleScene(Tqo_PlainPic& work, bool odd) {
    struct SceneRow {
        size_t hit;
        TRect even, odd;
        int32_t victimY;
    };
    static constexpr std::array<SceneRow, 3> kScenes{{{0, {0, 0, 74, 111}, {74, 0, 148, 111}, 330},
                                                      {2, {0, 0, 80, 116}, {78, 0, 160, 116}, 345},
                                                      {1, {0, 0, 78, 128}, {80, 0, 156, 128}, 340}}};
    const SceneRow& row = kScenes[static_cast<size_t>(BrokenRule - 1)];
    PuzzleBlit(work, 600, 250, hits_[row.hit], odd ? row.odd : row.even);
    if (odd) PuzzleBlit(work, 600, 305, fight_);
    // The victim: the first one on the bank of whoever does the harm.
    int32_t victim = -1;
    if (BrokenRule == 1) {
        // The search starts at 2 because the hero is on the other bank whenever rule 1 is broken.
        for (int32_t p = 2; p < kPeople && victim < 0; ++p)
            if (BankOf(p) == BankOf(kBandit)) victim = p;
    } else {
        const int32_t bank = BrokenRule == 2 ? BankOf(kMaster) : BankOf(kMistress);
        const int32_t first = BrokenRule == 2 ? 6 : 3;
        // CheckRules found at least one of the pair on this bank, so if the first is not there,
        // the second is.
        victim = BankOf(first) == bank ? first : first + 1;
    }
    if (victim >= 0) PuzzleBlit(work, 570, row.victimY, roles_[static_cast<size_t>(victim)][1]);
}

}  // namespace qc
