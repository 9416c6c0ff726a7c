// Tzil_PassRiver: the river crossing puzzle (mini-game kind 31). Eight people cross a river
// on a raft for two that only the hero, the master and the mistress can row, under three
// rules about who may be left with whom, within 120 seconds. A broken rule shows its scene
// and fails; the game leaves 3 s after a failure or 6 s after everyone has crossed.
#pragma once

#include <array>
#include <cstdint>

#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/stopwatch.h"

namespace qc {

class Tzil_PassRiver final : public SmallGame {
public:
    static constexpr int32_t kPeople = 8;
    static constexpr int32_t kHero = 0, kBandit = 1, kMaster = 2, kMistress = 5;
    static constexpr uint32_t kLimitMs = 120000, kFailShownMs = 3000, kSuccessShownMs = 6000;
    struct Point {
        int32_t X, Y;
    };
    static constexpr std::array<Point, kPeople> kLeftHomes{
        {{93, 323}, {163, 363}, {90, 220}, {145, 255}, {200, 290}, {255, 325}, {310, 360}, {365, 390}}};
    static constexpr std::array<Point, kPeople> kRightHomes{
        {{580, 0}, {650, 30}, {375, -5}, {430, 10}, {500, 65}, {565, 85}, {610, 120}, {655, 150}}};
    static constexpr TRect kGoButton{436, 435, 478, 477};
    struct Person {
        TRect Hit{};
        // The bank flags; a person on the raft carries those of the bank where the raft is.
        uint8_t OnLeft = 1, OnRight = 0;
        bool OnRaft = false;
        uint8_t Facing = 0;  // 0 left picture, 1 right picture
        int32_t X = 0, Y = 0;
        uint8_t Seat = 0;  // 0 none, 1, 2
    };

    Tzil_PassRiver();

    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { DrawGame(work); }
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    void DrawGame(Tqo_PlainPic& work);
    bool RaftFull() const { return Seat1Taken && Seat2Taken; }
    // A seat is taken and the hero, the master or the mistress is aboard.
    bool CanRow() const;
    // 1 when a rule is broken: records which and sets the result to 0.
    int32_t CheckRules();
    // 1 when all eight are on the right bank: sets the result to 1.
    int32_t AllAcross();
    // The bank of a person: 1 right, 0 left.
    int32_t BankOf(int32_t person) const { return People[static_cast<size_t>(person)].OnRight ? 1 : 0; }

    std::array<Person, kPeople> People{};
    int32_t RaftX = 135, RaftY = 85;
    bool Seat1Taken = false, Seat2Taken = false, Moving = false;
    uint8_t Side = 0;  // 0 left, 1 right
    bool NobodyCanRow = false;
    bool Started = false, Failed = false;
    int32_t BrokenRule = 0;  // 0 none, else 1 to 3
    uint32_t FailTick = 0, StartTick = 0;

private:
    void PlaceOnSeat(Person& p) const;
    void MoveRaft();
    void DrawRuleScene(Tqo_PlainPic& work, bool odd);
    void Load();

    TvyTime raftTimer_, successTimer_;
    Tqo_PlainPic river_, instructions_;
    std::array<std::array<Tqo_Mem8bit, 2>, kPeople> roles_;  // facing 0, facing 1
    std::array<Tqo_Mem8bit, 3> hits_;
    Tqo_Mem8bit fight_, raft_, goButton_;
};

}  // namespace qc
