// A solution of the river crossing, found breadth first over the game's own rules, and the
// clicks that play it: what the unit test replays on the scene and the end-to-end test
// scripts for the real client.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "games/board/zil_passriver.h"

namespace qc::test {

inline void SetRiverBanks(Tzil_PassRiver& game, uint32_t rightMask) {
    for (int32_t i = 0; i < Tzil_PassRiver::kPeople; ++i) {
        const bool right = (rightMask >> i) & 1u;
        game.People[static_cast<size_t>(i)].OnRight = right ? 1 : 0;
        game.People[static_cast<size_t>(i)].OnLeft = right ? 0 : 1;
    }
}

// The people of each crossing (one or two, a rower among them), in order.
inline std::vector<std::vector<int32_t>> SolveRiver(Tzil_PassRiver& probe) {
    using River = Tzil_PassRiver;
    auto key = [](uint32_t mask, uint32_t side) { return mask * 2 + side; };
    auto rows = [](int32_t p) { return p == River::kHero || p == River::kMaster || p == River::kMistress; };
    auto legal = [&probe](uint32_t mask) {
        SetRiverBanks(probe, mask);
        probe.BrokenRule = 0;
        return probe.CheckRules() == 0;
    };
    std::map<uint32_t, std::pair<uint32_t, std::vector<int32_t>>> from;  // key -> previous key, crossing
    std::deque<std::pair<uint32_t, uint32_t>> queue{{0, 0}};
    from[key(0, 0)] = {~0u, {}};
    while (!queue.empty()) {
        const auto [mask, side] = queue.front();
        queue.pop_front();
        if (mask == 0xFF) break;
        for (int32_t a = 0; a < River::kPeople; ++a)
            for (int32_t b = a; b < River::kPeople; ++b) {
                if (((mask >> a) & 1u) != side || ((mask >> b) & 1u) != side || (!rows(a) && !rows(b))) continue;
                const uint32_t next = mask ^ (1u << a) ^ (a == b ? 0u : 1u << b);
                if (from.count(key(next, 1 - side)) || !legal(next)) continue;
                from[key(next, 1 - side)] = {key(mask, side), a == b ? std::vector<int32_t>{a} : std::vector<int32_t>{a, b}};
                queue.push_back({next, 1 - side});
            }
    }
    std::vector<std::vector<int32_t>> path;
    for (uint32_t k = key(0xFF, 1); from.count(k) && from[k].first != ~0u; k = from[k].first)
        path.insert(path.begin(), from[k].second);
    return path;
}

struct RiverClick {
    int32_t tick, x, y;  // ticks of 20 ms from the first click
};

// The first click starts the game; then each crossing: the passengers board from their
// homes, the go button, 150 ticks for the raft, and the passengers step off again (but
// after the last crossing). The raft starts at x 135, stops at 391 on the right and at 127
// when it comes back.
inline std::vector<RiverClick> RiverClicks(const std::vector<std::vector<int32_t>>& crossings) {
    using River = Tzil_PassRiver;
    std::vector<RiverClick> out{{0, 450, 450}};
    int32_t t = 20, side = 0, raftX = 135;
    for (size_t c = 0; c < crossings.size(); ++c) {
        const auto& homes = side == 0 ? River::kLeftHomes : River::kRightHomes;
        for (size_t i = 0; i < crossings[c].size(); ++i, t += 10) {
            const auto home = homes[static_cast<size_t>(crossings[c][i])];
            out.push_back({t, home.X + 25, home.Y + 50});
        }
        out.push_back({t, 450, 450});
        t += 150;
        side = 1 - side;
        raftX = side == 1 ? 391 : 127;
        if (c + 1 < crossings.size())
            for (size_t i = 0; i < crossings[c].size(); ++i, t += 10)
                out.push_back({t, raftX + (i == 0 ? 50 : 135), 190});
        t += 20;
    }
    return out;
}

}  // namespace qc::test
