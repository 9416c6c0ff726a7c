/*
 * Walks a figure along the links of a fixed network of nodes, choosing each next link at random.
 * Start picks the first leg; Step then places the figure by the time passed since the leg began
 * and calls ChooseNext on arrival. The caller passes the time in, and it has to come from the same
 * clock throughout.
 */
#include "ui/random_path.h"

#include <cmath>

#include "base/random.h"

namespace qc {

namespace {

struct NodeRow {
    int32_t x, y;
    // Unused places hold 0, which is also a node's index, so only the first `count` entries may be
    // read. Links are listed at both ends, because ChooseNext looks up the way it came by.
    std::array<int32_t, 4> neighbours;
    int32_t count;
};

constexpr std::array<NodeRow, Tqo_RandomPath::kNodeCount> kNetwork{{
    {43, 15, {1, 0, 0, 0}, 1},  {43, 33, {0, 2, 3, 4}, 4},   {23, 39, {1, 6, 0, 0}, 2},  {49, 41, {1, 4, 5, 7}, 4},
    {63, 37, {1, 3, 8, 0}, 3},  {32, 47, {3, 6, 0, 0}, 2},   {17, 57, {2, 5, 9, 0}, 3},  {44, 58, {3, 9, 10, 0}, 3},
    {67, 58, {4, 10, 13, 0}, 3}, {28, 64, {6, 7, 11, 12}, 4}, {57, 65, {7, 8, 12, 0}, 3}, {16, 73, {9, 14, 0, 0}, 2},
    {44, 70, {9, 10, 0, 0}, 2}, {71, 73, {8, 14, 15, 0}, 3}, {44, 85, {11, 13, 15, 0}, 3}, {66, 87, {13, 14, 0, 0}, 2},
}};

constexpr uint32_t kFrameFlipMs = 251;

}  // namespace

Tqo_RandomPath::Tqo_RandomPath() {
    for (int32_t i = 0; i < kNodeCount; ++i) {
        const NodeRow& r = kNetwork[static_cast<size_t>(i)];
        Nodes[static_cast<size_t>(i)] = Node{r.count, r.x, r.y, r.neighbours};
    }
}

void Tqo_RandomPath::Start(uint32_t now) {
    const int32_t from = Random().Next(kNodeCount);
    const Node& n = Nodes[static_cast<size_t>(from)];
    StartLeg(from, n.Neighbours[static_cast<size_t>(Random().Next(n.NeighbourCount))], now);
}

void Tqo_RandomPath::StartLeg(int32_t from, int32_t to, uint32_t now) {
    FromNode = from;
    TargetNode = to;
    FigureX = Nodes[static_cast<size_t>(from)].X;
    FigureY = Nodes[static_cast<size_t>(from)].Y;
    MoveStart = now;
    FrameTick = now;
    Started = true;
}

void Tqo_RandomPath::Step(uint32_t now) {
    const Node& from = Nodes[static_cast<size_t>(FromNode)];
    const Node& to = Nodes[static_cast<size_t>(TargetNode)];
    const double dx = to.X - from.X, dy = to.Y - from.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Unsigned subtraction stays right when the tick counter wraps. The place is worked out from
    // the start of the leg, so rounding does not add up over the steps.
    const double e = static_cast<double>(now - MoveStart);
    const double ox = d > 0 ? dx * Speed * e / d : 0, oy = d > 0 ? dy * Speed * e / d : 0;
    auto shortOf = [](double offset, double leg) { return leg > 0 ? offset < leg : offset > leg; };
    // An axis without movement is left out. From (43, 15) to (43, 33) only y counts, and after 9
    // of the 18 pixels y is 24.
    const bool underway = (dx != 0 && shortOf(ox, dx)) || (dy != 0 && shortOf(oy, dy));
    if (underway) {
        FigureX = static_cast<int32_t>(std::nearbyint(from.X + ox));
        FigureY = static_cast<int32_t>(std::nearbyint(from.Y + oy));
    } else {
        FigureX = to.X;
        FigureY = to.Y;
        // Any overshoot is dropped: even a very late step ends at this node, and the next leg
        // starts from it now.
        ChooseNext(now);
    }
    if (now - FrameTick >= kFrameFlipMs) {
        FrameTick = now;
        AnimFrame = AnimFrame == 0 ? 1 : 0;
    }
}

// At a crossing the figure never turns straight back: it takes one of the other ways at
// equal chance; a dead end sends it back.
void Tqo_RandomPath::ChooseNext(uint32_t now) {
    MoveStart = now;
    const int32_t reached = TargetNode, came = FromNode;
    const Node& n = Nodes[static_cast<size_t>(reached)];
    int32_t next = came;
    if (n.NeighbourCount == 2) {
        next = n.Neighbours[0] != came ? n.Neighbours[0] : n.Neighbours[1];
    } else if (n.NeighbourCount == 3 || n.NeighbourCount == 4) {
        const int32_t ways = n.NeighbourCount;
        int32_t i = 0;
        while (i < ways && n.Neighbours[static_cast<size_t>(i)] != came) ++i;
        const int32_t r = Random().Next(ways - 1);
        // Skips entry i, the way back. At node 1, coming from node 2, i is 1, and r of 0, 1 or 2
        // picks entries 2, 3 or 0, which are nodes 3, 4 and 0.
        next = n.Neighbours[static_cast<size_t>((r + i + 1) % ways)];
    }
    FromNode = reached;
    TargetNode = next;
}

}  // namespace qc
