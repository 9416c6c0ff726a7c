// The map's wandering actors as far as the server's hunter messages (codes 161 and 162)
// reach them: the table keyed by the actor's number, and each actor's state change. The
// actors' loading from the map, their walking, chasing, drawing and events come with the
// rest of the wandering actors.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class ClientContext;
class MessageRegistry;

class Tqo_Hunter {
public:
    // Actor states: 0 resting, 1 gave up, 2 wandering, 3 approached the own character,
    // 4 chasing, 5 its event runs, 6 betting, 7 stopped and hidden.
    enum : uint8_t { kResting = 0, kGaveUp = 1, kWandering = 2, kApproached = 3, kChasing = 4,
                     kEventRuns = 5, kBetting = 6, kStopped = 7 };
    static constexpr uint16_t kFrameTime = 120;
    static constexpr uint16_t kChaseFrameTime = 90;

    uint16_t Number = 0;
    uint16_t NpcId = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t StartX = 0, StartY = 0;
    int32_t HomeX = 0, HomeY = 0;
    uint32_t WalkClock = 0;
    uint32_t StateClock = 0;
    uint32_t ReleaseClock = 0;
    uint8_t State = kResting;
    uint16_t FrameTime = kFrameTime;
    bool Shown = true;
    // The double-hours in which the actor shows (kNoWindow: always).
    static constexpr uint8_t kNoWindow = 255;
    uint8_t ShowFromHour = kNoWindow;
    uint8_t ShowToHour = kNoWindow;
    // The chased character, by id (0 none): a character that leaves the view is then
    // simply not found.
    int32_t FollowedId = 0;

    // The server's state kinds 0-4: stop and hide, chase a visible character, bet, rest,
    // go home. `now` is the game tick.
    void SetState(uint8_t kind, int32_t characterId, uint32_t now);
    // Target and walk start at the position, both clocks at `now`.
    void ResetWalk(uint32_t now);
    // Shown again, within its double-hour window.
    void RefreshShown();

private:
    void LetGo(uint32_t now);
};

class Tqo_HunterManager {
public:
    static constexpr int32_t kPlaces = 3200;

    // Places `hunter` in the first hole or at the end; -1 when all places are taken.
    int32_t AddHunter(std::unique_ptr<Tqo_Hunter> hunter);
    // The first place whose actor has `number`, -1 for none.
    int32_t IndexOfNumber(uint16_t number) const;
    Tqo_Hunter* GetHunter(int32_t place) const;
    void Clear();
    // `Tqo_Hunter::SetState` on the actor with `number`; nothing when none has it.
    void SetHunterState(uint16_t number, uint8_t kind, int32_t characterId, uint32_t now);

    int32_t Count = 0;
    int32_t ActiveHunter = 0;

private:
    std::vector<std::unique_ptr<Tqo_Hunter>> hunters_;
};

// The single table of the game stage (empty until a map loads its actors).
Tqo_HunterManager& HunterManager();

// HunterState (161) and HunterFlag (162).
void RegisterHunterHandlers(MessageRegistry& m);

}  // namespace qc
