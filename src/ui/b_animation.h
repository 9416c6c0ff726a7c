// The frame and path animation element: plays frames from one picture strip and can at
// the same time move along a path of points at a fixed speed, reporting each point
// reached, the end of the path and the end of each pass through its frames. It draws at
// its own (PosX, PosY) from the parent's client origin; Width x Height is the frame size.
// Frames and movement run only while the element is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/qo_element.h"

namespace qc {

// The direction code of a segment: 0 same point; 1 right and/or up; 2 right and down or
// straight down; 3 left and down or straight left; 4 left and up.
uint8_t SegmentDirection(TPoint start, TPoint target);

class TB_Animation : public Tqo_GrBasic {
public:
    using TagEvent = std::function<void(int32_t tag)>;

    explicit TB_Animation(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void SetupFrames(uint8_t mode, int16_t count, uint32_t interval, std::vector<uint32_t> pictures);
    void SetFrameSequence(std::vector<uint16_t> numbers);
    void StartFrames();
    void StopFrames() { Animating = false; }
    void RestartFrames();
    void SetPath(std::vector<TPoint> points);
    void StartMove();
    void StopMove() { Moving = false; }
    void SetSpeed(uint8_t pixelsPerSecond);
    void SetPosX(int32_t x) { PosX = x; }
    void SetPosY(int32_t y) { PosY = y; }
    void BeginSegment();
    void Tick();

    std::vector<TPoint> Path;
    uint16_t PathIndex = 0;
    uint32_t FrameInterval = 150;
    uint8_t FrameMode = 1;
    uint32_t FrameTime = 0;
    uint8_t Direction = 0;
    uint32_t MoveStartTime = 0;
    int32_t SegmentLength = 0;
    double StepY = 0, StepX = 0;
    int32_t StartX = 0, StartY = 0;
    int16_t FrameCount = 0;
    std::vector<uint32_t> FramePictures;
    bool Animating = false;
    bool Moving = false;
    std::vector<uint16_t> FrameSequence;
    uint8_t Speed = 10;
    int32_t PosX = 0, PosY = 0;
    bool Loop = false;
    TagEvent OnCycle, OnFramesEnd, OnPathEnd;
    std::function<void(int32_t tag, int32_t index)> OnPointReached;
    uint8_t FrameIndex = 0;
    bool Reverse = false;

private:
    int32_t LastFramePosition() const;
};

}  // namespace qc
