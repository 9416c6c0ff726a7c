// The own character's race display on the race map 6457: the next checkpoint's marker and
// the computer racers at the start, with the race state the outgoing position reports read
// and change (the track, the next checkpoint, whether the race runs).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

struct OwnRaceState {
    OwnRaceState();
    ~OwnRaceState();
    static constexpr int32_t kRaceMap = 6457;
    uint8_t OnRaceMap = 0;
    uint8_t RaceStarted = 0;
    uint8_t Sprinting = 0;  // the own racer sprints (its speed went up)
    uint8_t RaceTrack = 0;       // 1..4: the course that the race start (169/83) names
    uint8_t RaceCheckpoint = 0;  // next checkpoint 1..75
    uint8_t RaceMarkerFrame = 0;
    uint8_t RaceFinishFrame = 0;
    uint32_t RaceTick = 0;
    uint8_t RaceRunOff = 0;  // pixels the computer racers have run from the start
    std::array<std::unique_ptr<Tqo_Mem8bit>, 13> RacePictures;
    struct Racer {
        int32_t Value = 0;  // a character id, or 100,000,000 + the NPC sprite of a computer racer
        uint8_t Speed = 0;
        uint8_t Mount = 0;  // the rank byte less one, which is also the index of the racer's horse kind
    };
    // The race table that the race positions record (169/81) fills, one place per racer.
    std::array<Racer, 7> Racers{};
    // The place of a character in the race table, -1 when it has none.
    int32_t PlaceOf(int32_t id) const;
};

OwnRaceState& OwnRace();

// Map entry: the race map sets the flag and the display up; every other map clears the
// flag and the running race.
void EnterRaceMapOrNot(int32_t map);
void SetUpRaceDisplay();
// The next checkpoint's marker (drawn with the own avatar).
void DrawNextCheckpoint(int32_t viewX, int32_t viewY, Tqo_PlainPic& target);
// The computer racers at the start, three-quarter size.
void DrawComputerRacers(int32_t viewX, int32_t viewY, Tqo_PlainPic& target);
// Once per frame: the started racers run 20 pixels further off, up to 240.
void StepComputerRacers();

}  // namespace qc
