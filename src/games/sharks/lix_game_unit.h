// TLix_GameUnit: the animated sprite of the three shark games (training, catching and the
// race). A unit shows one frame of a horizontal strip from "pic\LixGame.mrg", steps
// through the frames on a timer and moves by one of nine kinds, bounded by its owner's
// play area. The owner decides targets, speeds and when a unit shows or stops.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/picture/mem8bit.h"
#include "platform/surface.h"

namespace qc {

class Tqo_PlainPic;

// What a unit reads from the game that owns it. The game kind picks the rules of a few
// movements; the clock and the mouse point are the game's, so tests and benchmarks step
// them.
class TLix_GameUnitOwner {
public:
    enum class Game : uint8_t { Training, Catching, Race };
    virtual ~TLix_GameUnitOwner() = default;
    virtual Game OwnerGame() const = 0;
    // Left, top, right and bottom of the play area.
    virtual platform::Rect PlayArea() const = 0;
    virtual uint32_t GameTick() const = 0;
    virtual int32_t MouseX() const = 0;
    virtual int32_t MouseY() const = 0;
};

class TLix_GameUnit {
public:
    enum Kind : uint8_t {
        kStill = 0,
        kWrappingLayer = 1,
        kSlideRight = 2,
        kFollowMouse = 3,
        kFall = 4,
        kFollowMouseX = 5,
        kRacer = 6,
        kPlayOnce = 7,
        kJumpBall = 8,
    };

    // An empty name leaves the unit without a picture (the owner reshapes it later).
    TLix_GameUnit(std::string_view name, uint8_t frameCount, TLix_GameUnitOwner* owner);

    void Place(int32_t x, int32_t y, int32_t width, int32_t height, int32_t speed, uint8_t kind);
    void MoveTo(int32_t x, int32_t y, int32_t speed);
    void Reshape(int32_t x, int32_t y, int32_t width, int32_t height, int32_t speed, std::string_view name);
    // Draws the current frame into the work picture when visible and owned.
    void Draw(Tqo_PlainPic& work) const;
    void Paint(Tqo_PlainPic& work) const;
    // Animation and movement, once per tick of the owner game.
    void Tick();

    std::unique_ptr<Tqo_Mem8bit> Picture;
    // Kind 1 draws the picture a second time at SecondX (the wrapped copy).
    bool HasSecondPicture = false;
    int32_t X = 0, Y = 0;
    int32_t FrameWidth = 0, FrameHeight = 0;
    int32_t Speed = 0;
    int32_t SpeedFactor = 0;
    double RaceSpeed = 0;
    int32_t SecondX = 0;
    uint8_t UnitKind = kStill;
    uint8_t Visible = 0;
    uint8_t Stopped = 0;
    platform::Rect Source{};
    platform::Rect SecondSource{};
    TLix_GameUnitOwner* Owner = nullptr;
    uint8_t FrameCount = 1;
    uint8_t Frame = 0;
    uint32_t LastFrameTime = 0;
    uint32_t FrameInterval = 300;
    uint32_t LastMoveTime = 0;
    int32_t CenterX = 0, CenterY = 0, TargetX = 0, TargetY = 0;
    uint8_t Tag = 0;

private:
    bool OwnedBy(TLix_GameUnitOwner::Game game) const { return Owner != nullptr && Owner->OwnerGame() == game; }
    platform::Rect Area() const;
    void Animate(uint32_t now);
    void MoveWrapping();
    void SlideRight();
    void Fall();
    void FollowMouse(bool horizontalOnly);
    void Race(uint32_t now);
    void JumpBall(uint32_t now);
    void DrawStrip(Tqo_PlainPic& work, const platform::Rect& source, int32_t x) const;
};

}  // namespace qc
