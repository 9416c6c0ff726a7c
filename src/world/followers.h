// What follows a character on the map: escort carts, passengers, bodyguards and master
// followers (Tqo_Car, follower_car.cpp), the pet (Tzv_Pet, pet_follower.cpp), the horse
// (Tqo_Horse, horse.cpp), and the group a character belongs to (Tqo_Group). Each walks
// to its place behind its owner's walk target by the characters' walking model, and is
// drawn among the figures of the map.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "engine/util/pathfind.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_Man;
class Tqo_PlainPic;
namespace platform {
class Surface;
}

// ---- shared by the followers, the horse and the pet -------------------------------
// The offset of a follower's place from its owner's walk target: scene mode 0 uses the
// tile-map half of the table, modes 1, 6 and 8 the scene-map half; `count` followers (1
// to 3), this one's `order` and the owner's direction. A count above 3 takes the last
// place of the three-follower row (a fourth follower has no row of its own); other modes
// and a count of 0 give (0, 0).
void FollowerOffset(int32_t sceneMode, int32_t count, int32_t order, int32_t direction, int32_t& dx, int32_t& dy);
// Moves a follower's place to where it can stand: a free cell near it on the tile and
// scene maps (50 rings), on the headquarters and house grids a cell reachable from the
// own avatar or else the own avatar's cell. Negative coordinates become 0.
void SnapFollowerPlace(int32_t sceneMode, int32_t& x, int32_t& y);
// The place a follower walks to when its owner heads for (x, y): the table's offset
// (FollowerOffset), clamped at 0, then moved to where it can stand (SnapFollowerPlace).
void FollowerPlace(int32_t sceneMode, int32_t count, int32_t order, int32_t direction, int32_t x, int32_t y,
                   int32_t& px, int32_t& py);
// One step of a follower's leg: the point reached after `elapsed` ms at `speed` pixels per
// 2,000 ms (float32 distance, truncated or rounded to nearest, x + y kept even, clamped
// at the target).
void FollowerLegPoint(int32_t fromX, int32_t fromY, int32_t targetX, int32_t targetY, int32_t speed,
                      uint32_t elapsed, bool roundNearest, int32_t& nx, int32_t& ny);
// Moves one axis forward only: false (nothing taken) when the new value would lie behind
// the current one, so that the caller restarts its leg where it stands.
bool ForwardOnly(int32_t target, int32_t current, int32_t next);

class Tqo_Car : public Tqo_Element {
public:
    explicit Tqo_Car(Tqo_Man* owner);
    Tqo_Man* Owner;  // not owned
    int32_t SpeechOffsetX = -83, SpeechOffsetY = -118;
    uint8_t Speaking = 0;
    uint32_t SpeechStart = 0;
    ByteString SpeechText;
    int16_t NameColour = -1;
    int32_t Kind = 0;
    int32_t Class = 0;  // 0 convoy, 1-2 carts, 3-6 passengers, 7 bodyguard, 8-9 master followers
    int32_t Sprite = 0;
    ByteString Name;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    uint32_t MoveStart = 0;
    uint32_t FrameTime = 0;
    int32_t FromX = 0, FromY = 0;
    uint8_t Moving = 0;
    uint8_t Direction = 0;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    int16_t IdleFrameTime = 120;

    void SetKind(int32_t kind);
    void SetName(const ByteString& text) { Name = text; }
    const ByteString& GetName() const { return Name; }
    bool IsValuableEscort() const;
    static bool IsValuableEscortKind(int32_t kind);
    // The shown name of an escort cart or convoy kind (empty for other kinds).
    static ByteString CartName(int32_t kind);
    void PlaceAt(int32_t x, int32_t y);
    void FollowTo(int32_t x, int32_t y);
    void StopAt();
    void Run();
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    void DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    void Say(const ByteString& text);
    // A click: the line chosen for a roll (see ChooseLine) is said.
    void Chatter();
    // The line for roll `r` (0 to 8) and, for bodyguards, the season and festival rolls.
    // Empty when nothing is said.
    ByteString ChooseLine(int32_t r, int32_t i, int32_t i2, int32_t j, int32_t lore) const;
    void OpenMercenaryWindow();
    int32_t GetOwnerAttackTargetId() const;

private:
    bool OwnerIsOwnAvatar() const;
    bool Hidden() const;
};

class Tzv_Pet : public Tqo_Element {
public:
    explicit Tzv_Pet(Tqo_Man* owner = nullptr);
    int32_t Kind = 0;
    ByteString Name;
    int32_t Sprite = 0;
    Tqo_Man* Owner;  // not owned
    int32_t X = 0, Y = 0;
    int32_t StartX = 0, StartY = 0, TargetX = 0, TargetY = 0;
    uint8_t Moving = 0;
    uint8_t Frame = 0, FrameCount = 8;
    int32_t FrameTime = 120;
    uint32_t WalkStart = 0, FrameTick = 0;
    uint16_t NameColour = 0x07E0;
    uint8_t SpeechShown = 0;
    uint32_t SpeechTick = 0;
    ByteString SpeechText;
    int32_t SpeechOffsetX = -53, SpeechOffsetY = -110;
    int32_t FollowX = 30, FollowY = 30, FollowBack = 0;
    uint32_t HungerTick = 0;
    uint32_t HungerInterval = 120000;
    uint32_t OutingTimerStart = 0;
    uint8_t OutingTimerFresh = 1;
    uint8_t Direction = 0;
    // What the own avatar's follower carries of the active pet: the own character's pet
    // setters keep these in step with its place (other characters' followers leave them 0).
    int32_t Money = 0;
    uint8_t Tameness = 0, Satiety = 0, Fatigue = 0, Learning = 0, Strength = 0, Stamina = 0, Speed = 0;
    uint8_t Mood = 0, MoodState = 0, GrowthPoints = 0;
    int32_t Growth = 0, JobExperience = 0;
    std::array<int32_t, 6> LifeSkillExp{};
    // The two rest flags of the own avatar's pet: while both are set it stays put.
    uint8_t RestFlagA = 0, RestFlagB = 0;
    // Roaming (sent out on an errand: play or a practised life skill) and what the outing
    // messages set; the errand's time runs from ErrandStart with ErrandTime already spent.
    uint8_t OnErrand = 0;
    int32_t ErrandTime = 0;
    uint32_t ErrandStart = 0;
    uint8_t Playing = 0, PlayStarted = 0, ReturnGood = 0, FaceShown = 0, Returning = 0, Away = 0, Training = 0;
    uint32_t FaceTick = 0;

    // Away from its owner: sent out (the away flag of the outing messages) or gone to
    // practise; the practice result clears both.
    bool IsAway() const { return Away != 0 || Training != 0; }

    void Reset();
    // Kind, sprite, follow offsets and speech height; `r` picks one of the two follow
    // placements (a random bit when -1).
    void SetKind(int32_t kind, int32_t r = -1);
    void FollowTo(int32_t x, int32_t y);
    void WalkTo(int32_t x, int32_t y);
    void StopWalking();
    void Update();
    void HungerStep();
    bool OutingDone(uint32_t start);
    // The life skill the outing practises: the first errand flag set (1-6), 0 none.
    int32_t PractisedSkill() const;
    // Seconds of a practice at a skill level and pet speed (10 to 278).
    static int32_t PracticeSeconds(int32_t level, int32_t speed);
    static int32_t GrowthTier(int32_t growth);
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawSpeechAndFace(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    void DrawNameAndStatus(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    void Click();
    void ShowSpeech(const ByteString& text);
    ByteString PickSpeech(int32_t column) const;
    void PetMessage(const ByteString& text, int32_t kind);

private:
    bool OwnerIsOwnAvatar() const;
    // The roaming step towards (tx, ty) on the cells of scene mode 0 or 1: true when the
    // pet walks there; false when it stays (and may have gone out of sight, Away).
    bool RoamStepWalks(int32_t mode, int32_t tx, int32_t ty);
    int32_t speechY_ = -110;
    Tqo_FindPath roamFinder_;
};

// The six horse kinds (a kind number 1-6 from the server is row number - 1).
struct HorseKind {
    const char* Name;
    int32_t Lifetime;  // seconds
    int32_t Stamina;
    int32_t Speed;
    int32_t Figure;
    int32_t StableValue;
};
const HorseKind* HorseKindRow(int32_t row);

class Tqo_Horse : public Tqo_Element {
public:
    explicit Tqo_Horse(Tqo_Man* rider = nullptr);
    Tqo_Man* Rider;  // not owned
    uint8_t Speaking = 0;
    uint8_t MountRequested = 0;
    uint32_t SpeechStart = 0;
    ByteString SpeechText;
    int32_t Kind = 0;
    int32_t Figure = 0;
    ByteString Name;
    int32_t Stamina = 0, MaxStamina = 0;
    int32_t X = 0, Y = 0;
    int32_t TargetX = 0, TargetY = 0;
    int32_t SpeedValue = 330;
    uint32_t MoveStart = 0;
    uint32_t FrameTime = 0;
    int32_t FromX = 0, FromY = 0;
    uint8_t Motion = 0;  // 0 standing, 1 to a follower place, 2 called to the rider, 3 ridden
    uint8_t Direction = 0;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    uint16_t FrameInterval = 120;

    void SetKind(int32_t row);
    const ByteString& GetName() const { return Name; }
    void SetName(const ByteString& text) { Name = text; }
    void FollowTo(int32_t x, int32_t y);
    void Stop();
    void CallToRider();
    void SetRidden() {
        Motion = 3;
        MountRequested = 0;
    }
    void Dismount();
    void ToggleRiding();
    void OpenHorseMenu();
    void Run();
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawLabel(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // The label's bars: the remaining-time bar's length (kind number 1-6) and the stamina
    // bar's length and colour.
    static int32_t TimeBarLength(int32_t kindNumber, int32_t remaining);
    static int32_t StaminaBar(int32_t stamina, int32_t maxStamina, uint16_t& colour);

private:
    bool RiderIsOwnAvatar() const;
    void LegStep(uint32_t now, int32_t speed);
};

// The mouse on a follower, a pet or a horse (the object the map's drawing found under the
// mouse): a left press makes a follower talk, a pet speak and the own horse come or go; a
// right press opens the own horse's menu; a double-click on the own bodyguard opens the
// mercenary window. False when `hovered` is none of them (it is looked up among the
// visible characters' company, never dereferenced blindly).
bool PressFollower(Tqo_Element* hovered);
bool RightPressFollower(Tqo_Element* hovered);
bool DoubleClickFollower(Tqo_Element* hovered);
// The visible characters' follower that `hovered` is, or null.
Tqo_Car* HeldFollowerCar(const Tqo_Element* hovered);
// The visible characters' pet follower that `hovered` is, or null.
Tzv_Pet* HoveredPetFollower(const Tqo_Element* hovered);

// A team shown on the map. Members are kept by character id, never by pointer, so a
// character that leaves the view can never be reached through its group.
class Tqo_Group {
public:
    ByteString Name;  // the party's name
    int32_t Id = 0;
    int32_t LeaderId = 0;
    std::vector<int32_t> MemberIds;
};

}  // namespace qc
