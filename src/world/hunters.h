// The map's wandering actors: NPC-like figures that stroll around their home, notice the
// own character when it comes near and tell the server (130), then chase, stand, bet or go
// home as the server's hunter messages (161, 162) decide. A chasing actor that reaches the
// own character, or one the player attacks, runs its map object's events; one that loses
// its quarry gives up and says so (131) every 4 s until the server answers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "engine/util/pathfind.h"
#include "ui/qo_element.h"

namespace qc {

class ClientContext;
class MessageRegistry;
class Tqo_MapCtrl;
class Tqo_PlainPic;
class Tqo_Hunter;
namespace platform {
class Surface;
}

// One actor record of the map's event data, as the scene hands it over (home in cells).
struct HunterPlacement {
    int16_t EventNumber = 0;
    uint16_t NpcId = 0;
    ByteString Name;
    int32_t HomeCellX = 0, HomeCellY = 0;
    uint8_t Direction = 4;
    std::array<uint8_t, 5> ShowFrom{255, 255, 255, 255, 255}, ShowTo{255, 255, 255, 255, 255};
};

// What the actors ask of the scene, which installs it with the world.
class HunterSceneLink {
public:
    virtual ~HunterSceneLink() = default;
    // Whether the own character may trigger the map object `objectNumber` now.
    virtual bool CanTrigger(int32_t objectNumber) = 0;
    // Runs the actor's map object events (its dialogue or wager).
    virtual void RunHunterEvents(const Tqo_Hunter& hunter) = 0;
    // Whether the map point lies on sea (the sea-going actors walk only there).
    virtual bool IsSeaCell(int32_t x, int32_t y) = 0;
};

class Tqo_Hunter final : public Tqo_Element {
public:
    // Actor states: 0 resting, 1 gave up, 2 wandering, 3 approached the own character,
    // 4 chasing, 5 its event runs, 6 betting, 7 stopped and hidden.
    enum : uint8_t { kResting = 0, kGaveUp = 1, kWandering = 2, kApproached = 3, kChasing = 4,
                     kEventRuns = 5, kBetting = 6, kStopped = 7 };
    static constexpr uint16_t kFrameTime = 120;
    static constexpr uint16_t kChaseFrameTime = 90;
    // A gave-up or event-running actor repeats its give-up this often; an approached one
    // waits this long for the server.
    static constexpr uint32_t kAnswerWait = 4000;
    // Within this many pixels a chasing actor has reached its quarry; beyond the far
    // limit it has lost it.
    static constexpr int32_t kReachDistance = 60;
    static constexpr int32_t kLostDistance = 800;

    uint16_t Number = 0;
    uint16_t NpcId = 0;
    uint16_t Portrait = 0, Sprite = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t Speed = 200;
    int32_t ChaseSpeed = 330;
    uint32_t WalkClock = 0;
    uint32_t FrameClock = 0;
    uint32_t StateClock = 0;
    int32_t RestTime = 900;
    uint32_t ApproachClock = 0;
    uint32_t ReleaseClock = 0;
    int32_t StartX = 0, StartY = 0;
    int32_t FollowedX = 0, FollowedY = 0;
    uint8_t State = kResting;
    uint8_t Direction = 4;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    uint16_t FrameTime = kFrameTime;
    bool Shown = true;
    int32_t HomeX = 0, HomeY = 0;
    // The double-hour of the time window (the other bytes are not read); 255 always.
    static constexpr uint8_t kNoWindow = 255;
    uint8_t ShowFromHour = kNoWindow;
    uint8_t ShowToHour = kNoWindow;
    uint8_t Sect = 0;
    int16_t NameColourValue = 0;
    uint16_t EventNumber = 0;
    int32_t AltSprite = 0;
    // The chased character, kept by id (0 none): a character that leaves the view is no
    // longer found, and the chase ends.
    int32_t FollowedId = 0;

    // RestTime and ReleaseClock from the tick of creation.
    Tqo_Hunter();
    // The NPC-table values of record `index`.
    void LoadTableValues(int32_t index);

    // The server's state kinds 0-4: stop and hide, chase a visible character, bet, rest,
    // go home. `now` is the game tick.
    void SetState(uint8_t kind, int32_t characterId, uint32_t now);
    // Target and walk start at the position, both clocks at `now`.
    void ResetWalk(uint32_t now);
    // Shown again, within its double-hour window.
    void RefreshShown();
    // The game clock's turn: back home and resting (a betting actor stays).
    void ResetToHome(uint32_t now);
    // One frame (only while shown).
    void Update(uint32_t now);
    // The attack cursor on the actor: its events run at once. True when taken.
    bool OnAttack(uint32_t now);

    void PickWanderTarget();
    void PlanChase();
    void TryApproach(uint32_t now);
    void GiveUp(uint32_t now);
    void ArriveAtTarget(uint32_t now);

    void Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target);
    void DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const;
    // The betting mark over the actor's head (state 6 only), stepping every 240 ms.
    void DrawBetMark(int32_t cameraX, int32_t cameraY, int32_t sceneMode, platform::Surface& target);
    uint8_t BetFrame = 0;
    uint32_t BetFrameTick = 0;

private:
    void LetGo(uint32_t now);
    void StartEvents(uint32_t now);
    void WanderStep(uint32_t now);
    void ChaseStep(uint32_t now);
    bool StepBlocked(int32_t x, int32_t y, int32_t sceneMode) const;
};

class Tqo_HunterManager {
public:
    static constexpr int32_t kPlaces = 3200;

    // Places `hunter` in the first hole or at the end; -1 when all places are taken.
    int32_t AddHunter(std::unique_ptr<Tqo_Hunter> hunter);
    // A new actor with its number, map object and NPC-table values; its place or -1.
    int32_t AddHunter(uint16_t number, uint16_t eventNumber, uint16_t npcId);
    // The map's actors from its records (the place in the list is the actor's number).
    void LoadMapHunters(const std::vector<HunterPlacement>& records);
    // The first place whose actor has `number`, -1 for none.
    int32_t IndexOfNumber(uint16_t number) const;
    Tqo_Hunter* GetHunter(int32_t place) const;
    int32_t Top() const { return static_cast<int32_t>(hunters_.size()); }
    void Clear();
    // `Tqo_Hunter::SetState` on the actor with `number`; nothing when none has it.
    void SetHunterState(uint16_t number, uint8_t kind, int32_t characterId, uint32_t now);
    // Every actor home (the game clock's message).
    void ResetAll(uint32_t now);
    // Every other actor chasing the own character goes home and gives up.
    void ReleaseOthers(uint16_t number, uint32_t now);
    // The per-frame update of every shown actor (an error of one is logged, the rest run).
    void UpdateAll(uint32_t now);
    // The shown actors in view, into the camera's draw list (value = place).
    void AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const;
    // Whether `element` is one of the table's actors.
    Tqo_Hunter* AsHeldHunter(Tqo_Element* element) const;

    // The chase path from (fromX, fromY) to (toX, toY), map pixels: the centre of the
    // turning point after the start into (outX, outY); false leaves them unchanged.
    bool FindPathTile(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool sea, int32_t& outX, int32_t& outY);
    bool FindPathScene(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t& outX, int32_t& outY);

    void SetSceneLink(HunterSceneLink* link) { link_ = link; }
    HunterSceneLink* SceneLink() const { return link_; }

    int32_t Count = 0;
    int32_t ActiveHunter = 0;
    // This frame's shortened rests and release spacing (the quick maps, the advanced skill).
    bool Quick = false;

private:
    bool FindPathOnGrid(int32_t cell, int32_t cols, int32_t rows, int32_t fromX, int32_t fromY, int32_t toX,
                        int32_t toY, bool sea, int32_t& outX, int32_t& outY);
    std::vector<std::unique_ptr<Tqo_Hunter>> hunters_;
    HunterSceneLink* link_ = nullptr;
    Tqo_FindPath finder_;
};

// The single table of the game stage (empty until a map loads its actors).
Tqo_HunterManager& HunterManager();

// HunterState (161) and HunterFlag (162).
void RegisterHunterHandlers(MessageRegistry& m);

// A left press on a hovered actor under the attack cursor (kinds 2 and 10): its events run.
// True when the press was taken.
bool PressHunter(Tqo_Element* hovered);

// The actors' numbers sent to the server: an approach (130) and a give-up (131).
void SendHunterNotice(uint8_t code, uint16_t number);

}  // namespace qc
