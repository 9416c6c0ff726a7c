// TMav_Boat: one player ship of the sea scene. The ship manager creates it from the
// server's ship lists and movement records; between two records the ship moves by dead
// reckoning in 100 ms steps and stops at the coast; the captain steers it by clicking the
// sea, which sends the new course.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class Tqo_PlainPic;
namespace platform {
class Surface;
}

class TMav_Boat {
public:
    enum ShipState : uint8_t { kIdle = 0, kMoving = 1, kSinking = 3 };
    enum SizeClass : uint8_t { kSmall = 0, kMedium = 1, kLarge = 2 };

    struct KindRow {
        int32_t sprite;
        uint16_t framePeriod;
        SizeClass size;
        uint16_t boxWidth, boxHeight, boxOffsetX, boxOffsetY;
    };
    // Kinds 1-8; another kind is a range error.
    static const KindRow& KindOf(int32_t kind);

    // A ship of kind 1-8 (range error otherwise).
    explicit TMav_Boat(int32_t kind);
    ~TMav_Boat();
    TMav_Boat(const TMav_Boat&) = delete;
    TMav_Boat& operator=(const TMav_Boat&) = delete;

    int32_t Id = 0;
    int32_t X = 0, Y = 0;
    int32_t DestX = 0, DestY = 0;
    int32_t PrevDestX = 0, PrevDestY = 0;
    uint32_t LastMoveTime = 0;
    uint32_t LastFrameTime = 0;
    uint32_t LastGlowTime = 0;
    uint8_t State = kIdle;
    uint8_t Heading = 7;
    uint8_t Frame = 0;
    uint8_t GlowFrame = 0;
    uint8_t FrameCount = 4;
    uint16_t FramePeriod = 0;
    uint8_t InScene = 0;
    int32_t Sprite = 0;
    uint8_t Kind = 1;
    uint8_t GlowFrameCount = 1;
    uint16_t BoxWidth = 0, BoxHeight = 0, BoxOffsetX = 0, BoxOffsetY = 0;
    ByteString Name;
    int16_t Durability = 0;
    uint16_t MaxDurability = 0;
    uint16_t Bearing = 45;
    int32_t VelocityX = 0, VelocityY = 0;
    uint8_t Hidden = 0;
    uint16_t LastFacility = 0;
    uint8_t Side = 0;
    uint8_t ContactReported = 0;
    int32_t PreciseX = 0, PreciseY = 0;

    SizeClass Size() const { return KindOf(Kind).size; }
    // The bow point (tested against the coast) as map pixels.
    void BowPoint(int32_t& x, int32_t& y) const;
    // Moves (x, y) from a ship's point to its bow for the heading and size class.
    static void BowOffset(uint8_t heading, SizeClass size, int32_t& x, int32_t& y);
    void SetState(uint8_t state);
    // Course in degrees clockwise from up toward the target in direction d (DirectionTo
    // numbering); a target straight above or below gives 0.
    static int32_t BearingTo(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The captain's steering request toward the map point.
    void SteerTo(int32_t x, int32_t y);
    // The player clicked this ship: the own ship at sea takes a crew member on standby
    // (or the captain) onto its deck.
    void ClickDeck();
    // The per-frame update at game tick `now`.
    void Run(uint32_t now);
    // Draws the ship relative to the camera onto the map picture (with its glow at night).
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const;
    // The night glow: each pixel of the ship's box, clipped to the 800 x 600 screen, takes
    // the larger of itself and the manager's glow picture of the size class (BlitMax16).
    void DrawLights(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const;
    // The same glow for any ship of a kind's box (NPC ships share the player kinds' boxes).
    static void DrawGlow(const KindRow& box, uint8_t glowFrame, int32_t x, int32_t y, int32_t cameraX, int32_t cameraY,
                         Tqo_PlainPic& target);
    // Blends the part of `glow` in the box (left, top, width x height on the screen) that
    // lies on the 800 x 600 screen and the target, by the larger channel.
    static void BlendGlow(const Tqo_PlainPic& glow, int64_t left, int64_t top, int64_t width, int64_t height,
                          Tqo_PlainPic& target);
    // The name above the ship in the 15-pixel font, centred on a 128-pixel label over the
    // ship's point; red for the enemy sides (2 and above), white otherwise.
    void DrawName(int32_t cameraX, int32_t cameraY, platform::Surface& target) const;
    // Night: the game calendar's double-hour 0, 1 or 11.
    static bool IsNight(int32_t doubleHour) { return doubleHour == 0 || doubleHour == 1 || doubleHour == 11; }
    // Kind 8: the first contact with a target around (x, y) is reported to the server.
    void ReportContact(int32_t x, int32_t y);
    // Map 9857: 1 or 2 for the two gate areas, 0 elsewhere.
    static int32_t AreaOfPoint(int32_t x, int32_t y);
    // Map 9857: while the gate switch is on, each sluice gate shows open while a player
    // ship stands in its area and closed again once none does.
    static void UpdateGateFlags();
};

// The tangent table of BearingTo: T[k] = the integer nearest to 100 tan(k degrees) for
// k = 1-89, T[90] = 65535 (T[0] unused).
const std::array<int32_t, 91>& BearingTangents();

}  // namespace qc
