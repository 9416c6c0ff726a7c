// The rules of the two falling-ball boards: 15 rows by 8 columns of coloured balls per
// player. A landed ball's connected group of its colour is searched; a group of more than
// three is removed with bursts and its columns close up, a group of more than five also
// pushes grey garbage balls into the bottom of the other board, and the player scores.
// The chain scan searches the board again after a removal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qc {

struct Tzv_Ball {
    uint8_t colour = 1;  // 1-7 ordinary colours, 10 garbage
    uint8_t mark = 2;    // 1 upper frame, 2 lower frame, 3 member of a group (flashes)
    int32_t x = 0, y = 0;
    uint32_t frameTimer = 0;
    uint16_t framePeriod = 300;
    uint8_t frame = 1;
    uint8_t occupied = 0;
    uint8_t shown = 0;
    uint8_t unvisited = 1;
    void Reset(uint32_t now);
};

struct Tzv_BallBoom {
    uint8_t kind = 1;
    int32_t x = 0, y = 0;
    uint32_t frameTimer = 0;
    uint16_t framePeriod = 150;
    uint8_t frame = 1;
    uint8_t active = 0;
    uint8_t playing = 1;
    void Reset(uint32_t now);
};

class Tzv_MagicBallRules {
public:
    static constexpr int32_t kRows = 15, kColumns = 8, kBursts = 20;
    static constexpr uint8_t kGarbage = 10;
    static constexpr int32_t kRemoveAbove = 3, kAttackAbove = 5;
    static constexpr int32_t kBoardX[2] = {145, 442};
    static constexpr int32_t kBoardY = 38, kCell = 25;

    struct Cell {
        uint8_t row = 0, column = 0;
    };
    using Board = std::array<std::array<Tzv_Ball, kColumns>, kRows>;

    struct Player {
        Board board;
        // The search queue. A group with loops queues a ball once for every processed
        // neighbour that reaches it first, so its length is not bounded by the 120 cells:
        // it grows as the search needs.
        std::vector<Cell> queue;
        int32_t head = 0, tail = 0, pending = 0;
        std::array<uint8_t, kColumns> columnFlags{};
        int32_t burstCount = 0;
        std::array<Tzv_BallBoom, kBursts> bursts;
        int32_t score = 0;
        // 1 falling, 2 waiting for the chain scan, 3 spawn the next ball.
        uint8_t phase = 1;
        uint32_t chainTimer = 0;
    };

    explicit Tzv_MagicBallRules(uint32_t now);

    // Searches the group at (row, column) of `player`'s board, removes it when it is large
    // enough, attacks the other board and scores; true when balls were removed.
    bool ResolveGroup(int32_t row, int32_t column, int32_t player, uint32_t now);
    // The chain scan: phase 2 (and the chain timer) at the first removing group in
    // column order, else phase 3.
    void CheckChains(int32_t player, uint32_t now);
    // Every column of `player`'s board listed in `columns` moves up one cell and gets a
    // garbage ball at the bottom (a ball in row 0 is lost).
    void RaiseColumns(int32_t player, int32_t columns);

    // The size that the last search counted (a byte, as the search counts; see the .cpp).
    uint8_t lastSize = 0;
    std::array<Player, 2> players;
    // The one pending sound and how often it is still to be played.
    std::string pendingSound;
    int8_t soundRepeats = 0;

protected:
    uint8_t SearchGroup(Player& p, int32_t row, int32_t column);
    void Remove(Player& p);
    static void Settle(Board& board, int32_t column);
};

}  // namespace qc
