// The timed displays and marks drawn with a character beside its body figure: the teleport
// show and the effect show, the seven flash effect places and the three flash-picture
// places, and the marks chosen by server data (shape figure, companions, head icon, the
// glow and aura clocks). Each character keeps one
// (`Tqo_Man::Extras`).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "world/flash_pictures.h"

namespace qc {

class Tqo_Element;
class Tqo_Man;
class Tqo_Mem8bit;
class Tqo_PlainPic;

// One flash effect place: a looping or one-shot light picture of the character table.
struct TFlashPlace {
    uint8_t Active = 0;
    int16_t Frame = 0;
    uint8_t Once = 0;  // 1: the place switches itself off after its last frame
    uint32_t Tick = 0;
};

struct TManExtras {
    TManExtras();
    ~TManExtras();

    // Set on the visible character of the player list's marked player.
    uint8_t Marked = 0;

    // ---- the teleport show (running while the character's ArtShowKind is not 0) ---------
    uint8_t ShowKind = 0;
    uint32_t ShowStartTick = 0;
    uint32_t ShowElapsed = 0;
    int32_t ShowBaseY = 0;
    int32_t ShowDrawY = 0;
    uint8_t ShowFrame1 = 0;
    uint8_t ShowFrame2 = 0;
    uint8_t ShowSoundPlayed = 0;
    std::unique_ptr<Tqo_Mem8bit> ShowPicture1, ShowPicture2;

    // ---- the effect show --------------------------------------------------------------
    uint8_t EffectShowOn = 0;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 3> EffectPictures;
    uint32_t EffectTick = 0;
    uint8_t EffectStepA = 0, EffectStepB = 0, EffectStepC = 0;

    // ---- flash places (index 0 is place 1) ------------------------------------------
    std::array<TFlashPlace, 7> FlashPlaces{};
    std::array<TSingleFlashPicDraw, 3> FlashPicPlaces{};

    // ---- marks (the shape figure itself is the character's Transformed / TransformSprite) --
    uint32_t BlinkTick = 0;
    uint8_t HasOwl = 0;
    // The contest messages' head marks 1-3: the companion, the side companion and the
    // head icon (drawn on tile maps while not 0).
    uint8_t CompanionKind = 0;
    uint8_t SideCompanionKind = 0;
    uint8_t HeadIconKind = 0;
    // The zodiac draw's prize: told once when the next draw is revealed.
    uint8_t ZodiacPrizeMark = 0;
    uint32_t GlowTick = 0;
    int16_t GlowFrameA = 0, GlowFrameB = 0;
    uint32_t AuraTick = 0;
    std::array<int16_t, 11> AuraFrames{};  // indexed by aura kind; 4..10 are used
};

// ---- the teleport show ------------------------------------------------------------------
// The own character's side of the show: the request flag (1 from the moment the show sent
// its teleport request until the show ends). The destination is the own character's.
struct OwnShowState {
    uint8_t TeleportRequested = 0;
};
OwnShowState& OwnShow();
// The label, label offset and width, second picture and its frame size and count, and the
// sound of the third second of teleport art 0..3.
struct TeleportArt {
    const char* Label;
    int32_t LabelDx, LabelWidth;
    const char* Archive;
    const char* Entry;
    int32_t FrameSize, FrameCount;
    const char* Sound;
    uint8_t RequestCode;  // 30 with the destination, 33 with 0
};
const TeleportArt* TeleportArtOf(uint8_t kind);
// The kind the teleport message's byte names (0 -> 3, 1 -> 0, 2 -> 1, 3 -> 2), or 255.
uint8_t TeleportKindOfMessage(uint8_t byte);
// Starts (on) or stops the teleport show. A missing archive shows its message, then ends
// the show and, for the own avatar, the modal state (the show could not run).
void SetMartialArtShow(Tqo_Man& man, bool on, uint8_t kind);
// Per-frame update of the show (frames, rise, vanish, the own avatar's request).
void UpdateMartialArtShow(Tqo_Man& man);
// Ends a running show of the own avatar on entering a map (y back, shown again).
void EndShowOnMapEntry(Tqo_Man& man);
// Draws the show at full (small false) or three-quarter scale; the figure takes the
// caller's tint (the composer's colour-transform code).
void DrawMartialArtShow(Tqo_Man& man, int32_t viewX, int32_t viewY, int32_t action, bool small, int32_t tint,
                        Tqo_PlainPic& target);

// ---- the effect show ----------------------------------------------------------------------
void LoadMartialArtPictures(Tqo_Man& man);
void DrawEffectShow(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target);
// Sets EffectShowOn and loads the pictures (the land-and-service message, the map event).
void StartEffectShow(Tqo_Man& man);

// ---- flash effect places --------------------------------------------------------------
void AdvanceFlashPictures(Tqo_Man& man);
// (x, y): the view origin outside a battle, the fighter's screen point in one (battle).
void DrawFlashPlaces(Tqo_Man& man, int32_t x, int32_t y, bool battle, Tqo_PlainPic& target);
// True while any of places 2..6 is on.
bool AnyFlashPlace2To6(const Tqo_Man& man);
void SetFlashPlace(Tqo_Man& man, uint8_t place, bool on);

// ---- flash-picture places ------------------------------------------------------------------
bool StartFlashPicture(Tqo_Man& man, int32_t flashId, int32_t seconds);
bool StopFlashPicture(Tqo_Man& man, int32_t flashId);
TSingleFlashPicDraw* FindFlashPicture(Tqo_Man& man, int32_t flashId);
// Draws the three places of a character at map (x, y) seen from the view origin.
void DrawFlashPicPlaces(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target);

// ---- marks and figures ------------------------------------------------------------------------
// The NPC sprite a blinking shape shows this frame (41107, 41109, 41111 blink to +1 for one
// frame each time 201 ms have passed); other shapes unchanged.
uint16_t ShapeSpriteThisFrame(Tqo_Man& man, uint16_t sprite);
// A shape sprite of 10,001 and above is an NPC sprite, below it a figure code.
constexpr bool ShapeIsNpcSprite(uint16_t sprite) { return sprite > 10000; }
int32_t TitledPlayerCIndex(int32_t id);
// The player list's marked player (0 none). Marking another moves the marked flag from the
// previous player's visible character to the new one's.
int32_t MarkedPlayerId();
void MarkPlayer(int32_t playerId);
bool IsTitledPlayer(int32_t id);
bool IsTitledPlayerB(int32_t id);
bool IsInPlayerIdListA(int32_t id);
// The title figure's sprite for place 1..4 of the third title list (0 for others).
uint16_t TitleFigureSprite(int32_t place, uint8_t baseFigure);
bool WearsGlowGear(const Tqo_Man& man);
bool HasAura(const Tqo_Man& man);
// The glow and aura clocks, then the flash effect places; once per frame for each character.
void UpdateGlow(Tqo_Man& man);
// The companion sprite and its offset for a kind (false for kinds without one).
bool CompanionSprite(uint8_t kind, uint16_t& sprite, int32_t& dx, int32_t& dy);
bool SideCompanionSprite(uint8_t kind, uint8_t direction, uint16_t& sprite, int32_t& dx, int32_t& dy);
// Draws the shape figure, the title figure (third title list) or the teleport show in place
// of the normal figure; false when the character shows its normal figure. The player
// figures among them take the caller's tint (the character's status mark).
bool DrawReplacedFigure(Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_Element* owner, int32_t action, bool small,
                        int32_t tint, Tqo_PlainPic& target);
// The owl, the companion, the side companion and the head icon of the character (tile maps).
void DrawCompanions(Tqo_Man& man, int32_t viewX, int32_t viewY, int32_t action, Tqo_PlainPic& target);
// The head icon of kind 1-6 above the character, in the frame of the icons' clock.
void DrawHeadIcon(const Tqo_Man& man, int32_t viewX, int32_t viewY, Tqo_PlainPic& target);
// The throw pose toward a map point (a snowball throw).
void StartThrowToward(Tqo_Man& man, int32_t x, int32_t y);

}  // namespace qc
