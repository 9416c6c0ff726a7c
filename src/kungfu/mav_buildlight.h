// The light building of a self-created art: four light slots filled by dragging from
// sixteen candidate frames, a page of candidates at a time, and a sound chosen from a
// drawn set. How many pages and sounds are offered follows the art's light level. This
// unit keeps the building's state and rules and builds what finishing sends; the scene
// and the bar draw it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct LightSound {
    const char* EffectKey;
};
// Sounds 1-120, index number - 1 (their names: MoveNames).
extern const std::array<LightSound, 120> kLightSounds;

// R(0.025 weapon + 0.025 inner force + 0.45 reference), exact, halves to even.
int32_t NewArtLightLevel(int32_t weaponBasicLevel, int32_t innerForceLevel, int32_t referenceLevel);
struct LightOffer {
    int32_t Pages = 0;
    int32_t Sounds = 0;
};
LightOffer LightOfferOf(int32_t lightLevel);
// `count` distinct sound numbers of 1-120 drawn from the program's random source, in the
// order of their decimal texts ("1", "10", "100", "11" ...).
std::vector<int32_t> DrawLightSounds(int32_t count);
// The pop-up row of position p (1-based) for a sound number: "p.name".
ByteString LightSoundRow(int32_t position, int32_t number);

class TMav_BuildLight {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kCandidates = 16;

    // Mode 1 a new general art, 2 a combined art, 3 new lights for an own art.
    uint8_t Mode = 1;
    int32_t ArtId = 0;
    int32_t ReferenceLevel = 0;
    int32_t WeaponBasicLevel = 0;
    ByteString Name;
    uint8_t Kind = 0;
    int32_t PartnerArtId = 0;
    int32_t LightLevel = 0;
    int32_t Page = 1, PageCount = 0, SoundCount = 0;
    int32_t FirstFrame = 1;
    std::array<int32_t, kSlots> SlotFrames{};
    int32_t Dragged = 0;  // candidate 1-16 being dragged, 0 none
    int32_t CarriedX = 0, CarriedY = 0;
    uint8_t Cell = 0;
    uint32_t LastCellStep = 0;

    // Mode 3 takes the own level of the art; the others the new art's level.
    void ComputeLightLevel(int32_t ownArtLevel, int32_t innerForceLevel);
    void NextPage();
    void PreviousPage();
    // Screen points; the left button only.
    void MouseDown(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    // The animation cell steps 1-6 every 200 ms.
    void Tick(uint32_t now);
    bool SlotsFilled() const;
    // The candidate under a screen point (1-16), 0 none.
    static int32_t CandidateAt(int32_t x, int32_t y);

    // What a confirmed finish sends (code 150): its sub-code and payload by mode.
    uint8_t FinishSubCode() const;
    ByteString FinishPayload(int32_t soundNumber) const;
    // The combined art's preview (150/8) with the partner's id.
    ByteString PreviewPayload(int32_t partnerId, int32_t soundNumber) const;
};

}  // namespace qc
