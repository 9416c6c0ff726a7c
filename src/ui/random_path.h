// A small figure that strolls along a fixed network of 16 points inside a window,
// choosing its way at random at every crossing and flipping its two-frame walk. The
// owner sets the speed, starts it, steps it every frame and draws its figure at the
// position with the frame, relative to its own origin.
#pragma once

#include <array>
#include <cstdint>

namespace qc {

class Tqo_RandomPath {
public:
    struct Node {
        int32_t NeighbourCount = 0;
        int32_t X = 0, Y = 0;
        std::array<int32_t, 4> Neighbours{};
    };
    static constexpr int32_t kNodeCount = 16;

    Tqo_RandomPath();
    // A random node and one of its neighbours as the first leg, from `now`.
    void Start(uint32_t now);
    // Places the figure on a leg (for owners that resume a walk, and tests).
    void StartLeg(int32_t from, int32_t to, uint32_t now);
    void Step(uint32_t now);
    void ChooseNext(uint32_t now);
    int32_t GetX() const { return FigureX; }
    int32_t GetY() const { return FigureY; }

    int32_t NodeCount = kNodeCount;
    std::array<Node, kNodeCount> Nodes{};
    int32_t TargetNode = 0, FromNode = 0;
    int32_t FigureX = 0, FigureY = 0;
    float Speed = 0.0f;  // pixels per millisecond
    uint32_t MoveStart = 0, FrameTick = 0;
    int32_t AnimFrame = 0;
    bool Started = false;
};

}  // namespace qc
