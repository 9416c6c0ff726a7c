// TLix_SharkRace: the race of two to five pet sharks (mini-game kind 59). The server
// decides everything: lanes, speeds, positions, bites and the finishing order. The client
// shows the countdown, the start gate, a camera following the own shark through three
// stretches of water, ranks, the own distance, and the finishing list with the prize line;
// 7,000 ms after the result it ends the game. The race never sends a message.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "core/services/small_game_service.h"
#include "games/lix_unit.h"
#include "games/sharks/lix_game_unit.h"
#include "platform/surface.h"

namespace qc {

class TLix_Num;

struct TLix_SharkRacer {
    uint8_t Segment = 0;  // 1 to 3; 0 while unknown
    ByteString Name;
    uint8_t Lane = 0;
    int32_t PlayerId = 0;
    int32_t Colour = 0;  // 1 black, 2 blue, 3 green, 4 red
    double Speed = 0;
    int32_t Progress = 0;
    uint8_t GaveUp = 0;
    uint8_t Rank = 0;
};

class TLix_SharkRace final : public SmallGame, public TLix_GameUnitOwner {
public:
    static constexpr int kRacers = 5;
    static constexpr uint32_t kResultShownMs = 7000;

    TLix_SharkRace();
    ~TLix_SharkRace() override;

    // The host's hooks: one step a tick, the picture a frame.
    void Run(int32_t, int32_t) override { Tick(); }
    void Draw(Tqo_PlainPic& work, int32_t, int32_t) override { Paint(work); }

    // Sub-codes 28, 31, 32, 33, 36 and 37 of code 172 (payload after the sub-code).
    void HandleMessage(uint8_t subCode, const ByteString& payload);
    void Tick();
    void Paint(Tqo_PlainPic& work);
    int32_t IndexOfRacer(int32_t id) const;
    int32_t LaneY(int32_t lane, int32_t count) const;
    void StartRun();
    void StopAllSharks();
    void DriftBranches();
    int32_t RacerCount() const { return static_cast<int32_t>(Sharks.size()); }

    // The owner side of the sprites.
    Game OwnerGame() const override { return Game::Race; }
    platform::Rect PlayArea() const override { return {Left, Top, Left + Width, Top + Height}; }
    uint32_t GameTick() const override;
    int32_t MouseX() const override { return 0; }
    int32_t MouseY() const override { return 0; }

    platform::Rect Clip{97, 12, 703, 458};
    std::unique_ptr<Tqo_Mem8bit> FramePicture, AttackBackdrop;
    int32_t Left = 85, Top = 0, Width = 630, Height = 470;
    std::array<TLix_SharkRacer, kRacers> Racers{};
    std::array<int32_t, 3> SegmentBackgrounds{};
    std::unique_ptr<TLix_GameUnit> Gate;
    std::array<std::unique_ptr<TLix_GameUnit>, 4> Balls;
    std::vector<std::unique_ptr<TLix_GameUnit>> Sharks;
    std::vector<std::unique_ptr<TLix_Ani>> Bites;
    std::vector<ByteString> ResultLines;
    std::unique_ptr<TLix_Ani> Attack;
    std::array<std::unique_ptr<TLix_GameUnit>, 5> Backgrounds;
    std::array<std::unique_ptr<TLix_GameUnit>, 5> Branches;
    uint8_t BackgroundIndex = 0;
    uint8_t OwnIndex = 0;
    std::unique_ptr<TLix_Num> Countdown;
    uint8_t State = 1;  // 1 countdown, 2 start, 3 racing, 4 result
    int32_t Distance = 0;
    uint8_t OwnRank = 0;
    uint32_t ResultTime = 0;
    uint8_t BallsRolling = 0;
    int32_t PendingBite = -1;

private:
    void Start(const ByteString& payload);
    void Positions(const ByteString& payload);
    void Result(const ByteString& payload);
    void MoveSharksAlong(int32_t bound);
    void DrawText(Tqo_PlainPic& work, int32_t x, int32_t y, uint16_t colour, int32_t wrap, const ByteString& text);
};

// The race of kind 59 when the host runs it; null otherwise.
TLix_SharkRace* RunningSharkRace();
std::unique_ptr<SmallGame> CreateSharkGame(int32_t kind);

}  // namespace qc
