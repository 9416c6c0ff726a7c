// TMav_Ammunition: one flying projectile (a cannon ball, a snowball or another thrown
// item). It flies from a start point to a target either ballistically under gravity, seen
// through the sea view's tilted projection, or lobbed along a straight line with a sine
// arc. The client that owns the report sends the landing to the server, which decides the
// damage. The projectile never frees itself: on landing it sets Landed and its pool sweeps
// it after the pool's loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "features/sea/mav_boatmanager.h"

namespace qc {

// The sea view's projection: (x, y, z) becomes (x, 0.5 y + 0.866 z) on the screen.
void SeaTiltProject(double x, double y, double z, double& screenX, double& screenY);
// The ground point of a screen point (the inverse in the plane z = 0): (x, 2 y).
void SeaTiltUnproject(double x, double y, double& groundX, double& groundY);
// Entry i (0-360) = -sin(i degrees).
const std::array<double, 361>& SineTable();
// The lob speed for the finer throw direction 0-11 and elevation 15-45 (clamped).
int32_t LobSpeed(int32_t direction, int32_t elevation);

// The check byte of the landing reports, from the own character's id and the
// installation's setting (the server holds the same).
uint8_t SeaLandingCheck(int32_t ownId);

class TMav_Ammunition : public SeaProjectile {
public:
    enum Mode : uint8_t { kLanded = 0, kBallistic = 1, kLobbed = 4 };

    // Builds the flight; `now` is the start time.
    TMav_Ammunition(int32_t kind, int32_t gunClass, int32_t startX, int32_t startY, int32_t targetX,
                    int32_t targetY, int32_t elevation, uint32_t now);

    // A shot of a pool: the flight from now, with its id, mode and flags.
    static std::unique_ptr<TMav_Ammunition> Make(int32_t id, int32_t kind, int32_t gunClass, int32_t startX,
                                                 int32_t startY, int32_t targetX, int32_t targetY, int32_t elevation,
                                                 uint8_t mode, bool report, bool npcShooter);

    void Update(uint32_t now) override;
    void Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) override;

    // 1 when (x, y) lies on the positive side of the flight line, 255 on the negative
    // side, 7 on the line (or when the sum overflows 32 bits).
    uint8_t SideOfLine(int32_t x, int32_t y) const;

    int32_t Height = 0;
    int32_t GroundStartX = 0, GroundStartY = 0, GroundTargetX = 0, GroundTargetY = 0;
    uint32_t StartTime = 0;
    int32_t Speed = 0;
    uint32_t LastFrameTime = 0;
    uint8_t FlightMode = kBallistic;
    uint8_t Direction = 0;
    uint8_t Frame = 0, FrameCount = 4;
    int16_t FramePeriod = 100;
    double HorizontalSpeed = 0, VerticalSpeed = 0;
    float BallisticHeight = 0;
    float Gravity = 0;
    int32_t LandingLine = 0;
    bool Descending = false;
    int8_t ReferenceSide = 0;
    int32_t LineStartX = 0, LineTargetX = 0, LineStartY = 0, LineTargetY = 0;
    int32_t DrawX = 0, ShadowY = 0;
    int16_t BandTop = 0, BandBottom = 0;
    uint8_t SnowballKind = 0;
    float TotalDistance = 0;
    uint16_t ArcHeight = 0;

private:
    void SetFlight(int32_t elevation, int32_t gunClass);
    void SetLobFlight(int32_t elevation);
    void SetFrameBand();
    void UpdateBallistic(uint32_t t);
    void UpdateLobbed(uint32_t t);
    void SendLandingReport() const;
};

}  // namespace qc
