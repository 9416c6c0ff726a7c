// Three small animated overlays of one pattern: pictures loaded at creation, moved or
// stepped on a timer and drawn every frame until the owner is told they are done.
// Tzil_MovingPic is the drifting fog over one kind of battle, Tzil_MovingArrow a volley of
// eight arrows across the screen, Tzil_MovinGjiguan a trap mechanism that plays four
// frames in place of a hidden NPC.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace qc {

class ClientContext;
class Tqo_Mem8bit;

struct MovingPicture {
    std::unique_ptr<Tqo_Mem8bit> Picture;
    int32_t X = 0, Y = 0;
};

class Tzil_MovingPic {
public:
    static constexpr uint32_t kStepMs = 100;
    // The four fogs, scattered around the battle's view.
    Tzil_MovingPic(int32_t viewX, int32_t viewY);
    ~Tzil_MovingPic();
    // Each 100 ms every fog drifts by (-5, -2); one past the top left comes back from the
    // bottom right.
    void Move();
    void Draw(int32_t viewX, int32_t viewY);

    std::array<MovingPicture, 4> Fogs;
    uint32_t StepTime = 0;
};

class Tzil_MovingArrow {
public:
    static constexpr uint32_t kStepMs = 10;
    // The eight arrows at the screen's edges, relative to the camera.
    Tzil_MovingArrow(int32_t cameraX, int32_t cameraY);
    ~Tzil_MovingArrow();
    // Each 10 ms every arrow flies its step; the volley ends when one leaves the area.
    void Move();
    void Draw(int32_t cameraX, int32_t cameraY);

    std::array<MovingPicture, 8> Arrows;
    bool Alive = true;
    uint32_t StepTime = 0;
};

class Tzil_MovinGjiguan {
public:
    static constexpr uint32_t kFrameMs = 560;
    // Kind 1-10 at map point (x, y), in place of the hidden NPC `npcId`.
    Tzil_MovinGjiguan(int32_t kind, int32_t x, int32_t y, int32_t npcId);
    ~Tzil_MovinGjiguan();
    // Steps the frame once more than 560 ms passed; the step after frame 3 ends the trap
    // and shows the hidden NPC again.
    void Animate();
    void Draw(int32_t cameraX, int32_t cameraY);
    // The frame height of a kind's picture.
    static int32_t FrameHeight(int32_t kind) { return kind == 5 || kind == 6 ? 46 : 50; }

    MovingPicture Trap;
    bool Active = true;
    int32_t Kind = 0;
    int32_t NpcId = 0;
    int32_t Frame = 0;
    uint32_t StepTime = 0;
};

Tzil_MovingPic*& MovingFog();
Tzil_MovingArrow*& MovingArrow();
Tzil_MovinGjiguan*& MovingTrap();
// Registers the three with the scene's window table: "Create" and "Draw" (values: the
// view or camera origin; the trap's "Create" takes kind, x, y, NPC id), the arrow and trap freed
// by their Draw once done, the fog by "Free".
void InstallMovingPictures(ClientContext& context);

}  // namespace qc
