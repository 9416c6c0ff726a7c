// Tqo_Man: one player character on the current map, the own avatar (place 0 of the
// visible-characters table) or another player the server reports nearby. It holds where
// the character stands and walks to, its speed, facing and motion state, its followers,
// the three items it visibly wears and the state of what is drawn on it. Name, nickname,
// sect, organisation and figure codes live in its player record, which it reaches by id
// through the player directory (never by a pointer that could outlive the record).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "world/followers.h"

namespace qc {

class Tqo_Player;
class Tqo_PlainPic;
struct TManExtras;
namespace platform {
class Surface;
}

class Tqo_Man {
public:
    Tqo_Man();
    ~Tqo_Man();
    Tqo_Man(const Tqo_Man&) = delete;
    Tqo_Man& operator=(const Tqo_Man&) = delete;

    // ---- light-shadow effects (the server's event group sets and removes them) --------
    // Three slots of (effect id, value): setting uses the slot that holds the id, else the
    // first free one, and fails when all three hold other ids; removing clears the slot.
    struct LightShadowSlot {
        uint16_t EffectId = 0;
        int32_t Value = 0;
    };
    std::array<LightShadowSlot, 3> LightShadows{};
    bool SetLightShadow(uint16_t effectId, int32_t value) {
        LightShadowSlot* place = nullptr;
        for (auto& s : LightShadows)
            if (s.EffectId == effectId) place = &s;
        for (auto& s : LightShadows)
            if (place == nullptr && s.EffectId == 0) place = &s;
        if (place == nullptr || effectId == 0) return false;
        place->EffectId = effectId;
        place->Value = value;
        return true;
    }
    bool RemoveLightShadow(uint16_t effectId) {
        for (auto& s : LightShadows)
            if (effectId != 0 && s.EffectId == effectId) {
                s = LightShadowSlot{};
                return true;
            }
        return false;
    }

    struct WornItem {
        uint16_t ItemId = 0;
        int16_t WordValue = 0;
        uint8_t ByteValue = 0;
    };

    // ---- fields -------------------------------------------------------------
    // Of the own avatar: the kinds of the guardian spirits that follow it and that
    // possess it (0 none).
    uint8_t GuardianFollowKind = 0, GuardianPossessKind = 0;
    uint8_t MarkIcon = 0;
    uint32_t MarkSince = 0;
    int32_t WalkFrameTime = 100;
    uint8_t Shown = 1;
    int32_t SpeechOffsetX = -83;
    int32_t SpeechOffsetY = -118;
    uint8_t Speaking = 0;
    uint32_t StateIconTime = 0;
    int32_t StateIconFrame = 0;
    int32_t Y = 0;
    uint32_t SpeechStart = 0;
    ByteString SpeechText;
    int32_t Id = 0;
    uint16_t MapId = 0;
    int32_t TargetY = 0;
    int32_t StepTime = 260;
    int32_t GroupStepTimeTold = 0;
    uint32_t WalkStart = 0;
    uint32_t FrameTime = 0;
    int32_t FromY = 0;
    uint8_t Motion = 0;
    uint8_t Direction = 0;
    uint8_t Frame = 0;
    uint8_t FrameCount = 8;
    int16_t IdleFrameTime = 100;
    std::shared_ptr<Tqo_Group> Group;  // shared with the group's other members
    int32_t GroupId = 0;
    uint8_t IsGroupLeader = 0;
    int32_t Repute = 0;
    int32_t Infamy = 0;
    int32_t X = 0;
    int32_t TargetX = 0;
    uint32_t AuraStart = 0;
    int32_t AuraLength = 0;
    int32_t AuraKind = 0;
    int32_t FromX = 0;
    int32_t DrawnX = 0, DrawnY = 0;
    // Leap: start point on the ground plane, start height, three velocity components and
    // the time the figure shows its walking action after the start; single precision.
    float LeapStartX = 0, LeapStartY = 0;
    int32_t LeapStartHeight = 0;
    float LeapVx = 0, LeapVy = 0, LeapVz = 0;
    int32_t LeapTime = 0;
    uint8_t PoseFlag = 0;
    uint8_t ArtShowKind = 0;
    uint8_t HiddenAfterAppear = 0;
    uint32_t HiddenSince = 0;
    std::array<WornItem, 3> WornItems{};
    int32_t DisplayValue = 0;
    uint8_t ActionState = 0;
    uint8_t StatusFlags = 0;
    // The stall's hawking lines (at most 20 bytes each), their count, text colour and the
    // point where the stall was set up; written by the first stall form's signs.
    std::array<ByteString, 5> HawkTexts{};
    uint8_t HawkCount = 0;
    uint16_t HawkColour = 0;
    int32_t HawkX = 0, HawkY = 0;
    // The line the bubble shows now (0..4) and the tick of its last change.
    uint8_t HawkIndex = 0;
    uint32_t HawkTick = 0;
    uint8_t SectLook = 0;
    uint8_t LifeTitle = 0;
    std::unique_ptr<Tqo_Car> EscortCart;
    std::unique_ptr<Tqo_Car> Bodyguard;
    int32_t CartRideId = 0;
    int32_t ShipId = 0;
    uint8_t Aboard = 0;
    std::unique_ptr<Tzv_Pet> Pet;
    std::unique_ptr<Tqo_Horse> Horse;
    uint8_t Riding = 0;
    uint8_t Transformed = 0;
    uint16_t TransformSprite = 0;
    std::array<uint8_t, 7> ExtraMarks{};
    uint8_t MarkA = 0, MarkB = 0;
    uint8_t FigureHidden = 0;
    uint8_t EffectBits = 0;  // 1 hit effect A, 2 flying, 4 title effect, 16 hit effect B
    // The running timed effect: its frame and the steps taken, its length and start, its
    // variant, a further value and the frame time (the title effect steps from
    // EffectFrameSince).
    int32_t EffectFrame = 0, EffectSteps = 0;
    int32_t EffectLength = 0;
    uint32_t EffectStart = 0;
    int32_t EffectKind = 0, EffectValue = 0, EffectFrameTime = 0;
    uint32_t EffectFrameSince = 0;
    uint8_t HasChildCompanion = 0;
    std::unique_ptr<Tqo_Car> FourthFollower;
    uint16_t ServerNo = 0;
    ByteString ServerName;
    std::unique_ptr<Tqo_Car> ThirdFollower;
    uint8_t WarGodMark = 0;
    // The clash mark above the head, shown for 8,000 ms from FightMarkStart while set.
    uint8_t FightMarkOn = 0;
    uint32_t FightMarkStart = 0;
    // Circling flight (motion 6): the eight ring points the flight goes round, the index of
    // the point it flies to, its height above the ground, its speed (pixels per 2,000 ms),
    // the phase (1: the leading flyer, who shows the flight pictures), its length in
    // seconds from FlightStart, the descending and couple flags and the picture frame.
    struct RingPoint {
        uint16_t X = 0, Y = 0;
    };
    std::array<RingPoint, 8> RingPoints{};
    uint8_t RingIndex = 0;
    int32_t FlightHeight = 0;
    uint8_t FlightSpeed = 0;
    uint8_t FlightPhase = 0;
    int32_t FlightSeconds = 0;
    uint32_t FlightStart = 0;
    uint8_t FlightDescending = 0;
    uint8_t FlightCouple = 0;
    int32_t FlightFrame = 0;
    int32_t FlightFrameTime = 100;
    uint32_t FlightFrameSince = 0;
    // The action byte before the last action-state message.
    uint8_t PreviousAction = 0;
    // The social action shown above the head for 4,000 ms from its start.
    int32_t EmotePicture = -1;
    uint8_t EmoteShown = 0;
    uint32_t EmoteStart = 0;
    int32_t EmoteFrameCount = 4;
    int32_t EmoteFrame = 0;
    // The cheer: another part sets the trigger; the cheer then shows for 15,000 ms.
    uint8_t CheerTrigger = 0;
    uint8_t CheerShown = 0;
    uint32_t CheerStart = 0;
    // A martial-art move animation played on the character (offset from the foot point).
    uint8_t MoveAnimShown = 0;
    int32_t MoveAnimX = 0, MoveAnimY = 0;
    uint8_t MoveAnimKind = 0;
    int32_t MoveAnimId = 0;
    uint32_t MoveAnimStart = 0;
    int32_t MoveAnimLength = 0;
    // The timed displays and marks drawn with the character (teleport and effect shows,
    // flash places, companions, the glow and aura clocks): kept apart so that their
    // pictures and tables stay out of this header.
    // Made with the character, never null.
    std::unique_ptr<TManExtras> Extras;

    // ---- identity and the player record ---------------------------------------
    // Sets the id and links (creating when needed) the player record.
    void SetId(int32_t id);
    // The player record, or null (a record the directory removed is never reached).
    Tqo_Player* Player() const;
    ByteString GetName() const;
    ByteString GetNickname() const;
    void SetName(const ByteString& text);
    uint8_t GetBaseFigure() const;
    uint8_t GetFigure() const;
    void SetBaseFigure(uint8_t code);
    void SetFigure(uint8_t code);
    uint32_t GetPlayerValue() const;
    void SetMapId(uint16_t id) { MapId = id; }
    void SetShown(uint8_t v) { Shown = v; }
    // True for the own avatar (place 0 of the visible-characters table).
    bool IsOwnAvatar() const;

    // ---- position, placing and walking ---------------------------------------
    int32_t GetX() const { return X; }
    int32_t GetY() const { return Y; }
    void SetX(int32_t x) { X = x; }
    void SetY(int32_t y) { Y = y; }
    void PlaceAt(int32_t x, int32_t y, int32_t direction);
    void JumpTo(int32_t x, int32_t y);
    void StopWalking();
    void WalkTo(int32_t x, int32_t y);
    void StartWalkTo(int32_t reportedX, int32_t reportedY, int32_t targetX, int32_t targetY);
    void SailTo(int32_t x, int32_t y);
    // The deck walk of the drawn position alone: SailTo without the own child's following.
    void WalkDrawnTo(int32_t x, int32_t y);
    void WalkFromDrawnTo(int32_t x, int32_t y);
    void LeapTo(int32_t startX, int32_t startY, int32_t targetX, int32_t targetY);
    void SetMotion(uint8_t state, uint8_t frame, uint8_t frameCount, int16_t idleFrameTime);
    static int32_t DirectionTo(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

    // ---- speed ---------------------------------------------------------------
    void SetSpeed(uint8_t speed);
    int32_t GetStepTime() const { return StepTime; }
    int32_t GetEffectiveSpeed();
    void UpdateWalkClock();

    // ---- followers, horse and child -------------------------------------------
    void AttachEscortCart(int32_t kind);
    void RemoveEscortCart() { EscortCart.reset(); }
    void AttachBodyguard(int32_t kind, const ByteString& name);
    void RemoveBodyguard() { Bodyguard.reset(); }
    void AttachThirdFollower(int32_t kind);
    void RemoveThirdFollower() { ThirdFollower.reset(); }
    void AttachFourthFollower(int32_t kind);
    void RemoveFourthFollower() { FourthFollower.reset(); }
    // Mounting creates the horse of row `kind` (0-5) at the character's position.
    void MountHorse(int32_t kind);
    void DismountHorse();
    void StartRiding();
    void StopRiding();
    // The number of followers that share the place table with a follower, and its order.
    void CountFollowers(int32_t& count, int32_t& order) const;
    void CountFollowersForBodyguard(int32_t& count, int32_t& order) const;
    void CountFollowersForThird(int32_t& count, int32_t& order) const;
    void CountFollowersForFourth(int32_t& count, int32_t& order) const;
    void CountFollowersForHorse(int32_t& count, int32_t& order) const;
    void AttachPet(int32_t kind, const ByteString& name);
    void RemovePet() { Pet.reset(); }
    void ReleaseChild();
    // Restarts the aura clock; codes 1 to 5 also choose the glow and its length.
    void SetAura(uint8_t code);
    void ClearAura() { AuraKind = 0; }
    // The aura of an aura item the own character used (other items: only the clock).
    void StartItemAura(int32_t itemId);
    void SetMoveAnimation(int32_t offsetX, int32_t offsetY, int32_t moveId, uint8_t kind, uint32_t start,
                          int32_t length);
    void StartItemMoveAnimation(int32_t itemId);
    // The own avatar's pill timers and automatic training pills, once per drawn frame.
    void RunTimedPills();
    // The aura glow of kinds 1 to 4 centred on the foot point, by per-channel maximum.
    void DrawAura(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The menu pictures of the four aura glows (two frames side by side each).
    static constexpr std::array<const char*, 4> kAuraGlowPictures{"aur001", "aur002", "aur003", "aur004"};
    void ShowClashMark() {
        FightMarkOn = 1;
        FightMarkStart = TickNowForMan();
    }

    // ---- names, titles, speech and emotes --------------------------------------------
    // Sets the speech bubble's text (item links expanded) for the next 2,000 ms.
    void ShowSpeech(const ByteString& text, bool onlyKnownItems);
    // Plays social action 0 to 27 toward the character `targetId` (0 nobody): its picture
    // above the head and its sentence in the message log. Other actions do nothing.
    void ShowEmote(uint8_t action, int32_t targetId);
    // The sentence of an emote, from the actor's and the target's point of view; empty
    // when the action has no text for that case.
    static ByteString EmoteSentence(uint8_t action, int32_t actorId, int32_t ownId, int32_t targetId,
                                    const ByteString& actorName, const ByteString& targetName);
    // The emote picture's name: fce001 to fce028.
    static ByteString EmotePictureName(uint8_t action);
    // Colour of the name in the title lines: red with infamy, else white / cyan beyond
    // +-350 reputation, yellow in between.
    static int32_t NameColour(int32_t repute, int32_t infamy);
    // Colour of the name in the speech bubble: red with infamy, else by the sign of the
    // reputation (white above 0, yellow at 0, cyan below).
    static int32_t BubbleNameColour(int32_t repute, int32_t infamy);
    // Level word + skill word of life-skill title 1 to 100 (empty otherwise).
    static ByteString LifeTitleText(uint8_t title);
    // The built-in name of sects 10 to 41 (empty otherwise).
    static ByteString BuiltInSectName(uint16_t id);
    // The offset from the foot point of the emblem drawn when `j` emblems remain (1 to 9),
    // and the emblem row's base height above the foot point for `count` emblems; the cart
    // view has its own offsets.
    static void EmblemOffset(int32_t j, bool cartView, int32_t& dx, int32_t& dy);
    static int32_t EmblemBase(int32_t count);
    void DrawSpeech(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // The hawking bubble over a character that runs a stall: its lines in turn, every 3 s,
    // at the point where the stall was set up.
    void DrawHawkingBubble(int32_t cameraX, int32_t cameraY, int32_t sceneMode, platform::Surface& target);
    void DrawTitles(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // On the race map while the race runs: the horse name of the racer's place and, for the
    // own avatar, the sprint state, the speed bar and the speed.
    void DrawRaceLines(int32_t col, int32_t nicknameY, platform::Surface& target);
    void DrawTitlesInCart(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    void DrawFlightName(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // The emote picture above the head (second pass).
    void DrawEmote(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // True when the screen point lies on the figure's box (for the hovered character).
    bool FigureContains(int32_t cameraX, int32_t cameraY, int32_t px, int32_t py) const;

    // ---- worn items -----------------------------------------------------------
    void SetWornItem(uint8_t slot, int16_t itemId, int16_t wordValue, uint8_t byteValue);
    void ClearWornItem(uint8_t slot);
    void ClearWornItems() { WornItems = {}; }
    // The three worn items as the figure shows them: members of sects 10 and 19 without
    // their sect's look show no place-1 item (65534).
    std::array<uint16_t, 3> ShownWornItems() const;

    // ---- per-frame update ----------------------------------------------------------
    // The animation frame step: the frame advances once its interval has passed.
    void StepAnimationFrame(bool atSea);
    // The per-frame update on the map: frame, walk, leap, speech expiry, the own aura.
    void RunFrame();
    // Adds the straight length from (fromX, fromY) to (toX, toY) to the own character's
    // walked distance; a leg too long to walk adds 1,000.
    void CountOwnStep(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    void CountFarLeg();
    // Step 7 of the update: followers, pet and horse, each on its own.
    void RunFollowers();
    // The update in the ship scene: frame and the walk of the drawn position.
    void RunFrameAtSea();
    // One step of the circling flight (motion 6 while flying).
    void RunCircling();
    // The flight's timing, advanced where the flight is drawn: full speed for the last
    // 3,500 ms, then the descent to the ground.
    void AdvanceFlightTiming();
    // Ends the flight state of the character (ring, height, speed, flags, timers).
    void ClearFlight();

    // ---- drawing -----------------------------------------------------------------------
    // The figure pass: the character at its screen point (map point - camera).
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The status mark the figure is drawn with (0 none): the composer's colour-transform
    // code; two or more marks take turns every 2,000 ms. `withExtraMarks`: the map figure
    // also counts the seven extra marks.
    uint8_t CurrentStatusMark(bool withExtraMarks);
    // The composer's action: 1 walking, 7 standing, 4 special pose, 8 / 9 riding.
    int32_t FigureAction();
    // The flight picture of a flying character (figure pass, before the figure).
    void DrawFlight(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // The effect animations (man_effects.cpp): hit effects A and B end with their length;
    // the title effect runs until it is stopped; the hearts show under a leading flier.
    void DrawHitEffectA(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawHitEffectB(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawTitleEffect(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawFlightHearts(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // Second pass: the icon of the action state above the figure.
    void DrawStateIcon(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // Last pass: the clash mark above the head.
    void DrawFightMark(int32_t cameraX, int32_t cameraY, platform::Surface& target);
    // The state icon's picture name and frame count; false for states without an icon.
    static bool StateIconOf(int32_t state, const char*& picture, int32_t& frames);

    // ---- records from the server, the shown name, targets and reach -------------
    // The 48-byte enter record at the front of `text` (a shorter text changes nothing).
    void ApplyEnterInfo(const ByteString& text);
    // The 90-byte appearance record at the front of `text`, which it removes; a shorter
    // text changes nothing and raises a range error.
    void ApplyAppearance(ByteString& text);
    // The 48-byte short appearance record, likewise.
    void ApplyShortAppearance(ByteString& text);
    ByteString GetDisplayName() const;
    // `name` as this character is named in cross-server play: its home realm's short label,
    // a blank, then the name; outside cross-server play the name as it is.
    ByteString WithRealm(const ByteString& name) const;
    bool CanStartFight() const;
    int32_t GetRequestTargetId() const;
    int32_t GetRequestTargetIdB() const { return GetRequestTargetId(); }
    int32_t GetAttackTargetId() const;
    int32_t GetBattleTargetId() const;
    int32_t GetIdUnlessBattling() const { return (ActionState & 0x3F) == 2 ? -1 : Id; }
    bool IsInToolReach(int32_t px, int32_t py) const;
    bool IsInCraftReach(int32_t px, int32_t py) const;
    bool IsInItemReach(int32_t itemId, int32_t px, int32_t py) const;

private:
    static uint32_t TickNowForMan();
    // The emblem row and the title lines from the foot point (screen), shared by the
    // map view and the cart view.
    void DrawEmblems(int32_t fx, int32_t fy, bool cartView, platform::Surface& target) const;
    void BecomeIdle();
    void FollowersWalkTo(int32_t x, int32_t y, bool petAlwaysFollows);
    bool WithinReach(int32_t px, int32_t py, int64_t limit) const;
    // One walk step of (x, y) from (FromX, FromY) toward the target at `speed` pixels per
    // 2,000 ms; false when the leg was too long to walk (the point is then on the target).
    bool WalkStep(int32_t& x, int32_t& y, int32_t speed, uint32_t elapsed) const;
    void NextRingPoint(bool first);
    void EndFlight();
    void DrawOnMap(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawFigureOnMap(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // A racer on its horse (from its place in the own race table), the rider 20 pixels up;
    // a character without a place is not drawn. The rider takes the status mark.
    void DrawOnRaceHorse(int32_t sx, int32_t sy, Tqo_Element* hitOwner, int32_t figure, int32_t action,
                         std::array<uint16_t, 3>& items, int32_t mark, Tqo_PlainPic& target);
    void DrawMoveAnimation(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    void DrawOnShip(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target);
    // Over the figure: the rank glow, the event emblem and the title animation of a titled
    // or marked character, at the tile map's or the scene maps' sizes.
    void DrawTitleOverlays(int32_t cameraX, int32_t cameraY, bool sceneMap, Tqo_PlainPic& target);
    // Fields shared by the full and the short appearance record, from `worn` (offset of the
    // first worn-item id) on.
    void ApplyAppearanceTail(const ByteString& record, size_t worn);
};

}  // namespace qc
