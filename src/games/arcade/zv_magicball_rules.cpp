/*
 * Finds, removes and scores groups of equal balls and pushes garbage into the wells. ResolveGroup
 * ties it together: SearchGroup leaves a queue of cells and marks on the board, Remove uses both
 * at once and lets the columns settle, and a big enough group raises the other well. CheckChains
 * repeats this over the whole board after a removal, and its phase change tells the game whether
 * to wait or to spawn. The queue belongs to the player and holds only the latest search.
 */
#include "games/arcade/zv_magicball_rules.h"

#include <algorithm>

namespace qc {

// The colour is left alone, so whoever resets a ball must set it as well.
void Tzv_Ball::Reset(uint32_t now) {
    frameTimer = now;
    framePeriod = 300;
    frame = 1;
    occupied = shown = 0;
    unvisited = 1;
    mark = 2;
    x = y = 0;
}

void Tzv_BallBoom::Reset(uint32_t now) {
    frameTimer = now;
    framePeriod = 150;
    frame = 1;
    active = 0;
    playing = 1;
    x = y = 0;
}

Tzv_MagicBallRules::Tzv_MagicBallRules(uint32_t now) {
    for (int32_t p = 0; p < 2; ++p) {
        Player& pl = players[static_cast<size_t>(p)];
        for (int32_t r = 0; r < kRows; ++r)
            for (int32_t c = 0; c < kColumns; ++c) {
                Tzv_Ball& b = pl.board[static_cast<size_t>(r)][static_cast<size_t>(c)];
                b.Reset(now);
                b.colour = 1;
                // Cell positions are set once: Settle and RaiseColumns move the balls' state
                // between cells but leave x and y.
                b.x = kBoardX[p] + kCell * c;
                b.y = kBoardY + kCell * r;
            }
        for (Tzv_BallBoom& boom : pl.bursts) boom.Reset(now);
        pl.queue.reserve(kRows * kColumns);
    }
}

// The search counts every addition to the queue, so a ball reached twice counts twice (a
// 2 x 2 block counts 5); the count is a byte as the scores and the thresholds expect.
uint8_t Tzv_MagicBallRules::SearchGroup(Player& p, int32_t row, int32_t column) {
    Board& b = p.board;
    auto at = [&b](int32_t r, int32_t c) -> Tzv_Ball& { return b[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
    p.queue.assign(1, Cell{static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
    p.head = 0;
    p.tail = 0;
    p.pending = 1;
    uint8_t size = 1;
    while (p.pending > 0) {
        // Taken by value, because test appends to the same queue and may move its storage.
        const Cell x = p.queue[static_cast<size_t>(p.head)];
        Tzv_Ball& xb = at(x.row, x.column);
        const uint8_t k = xb.colour;
        // Garbage is never expanded, so a search begun on it ends with size 1.
        if (k != kGarbage) {
            auto test = [&](int32_t r, int32_t c) {
                Tzv_Ball& n = at(r, c);
                // A ball counts as visited only when it is taken from the queue, not when it is
                // added. In a 2 x 2 block searched from the top left, the ball diagonally opposite
                // is added by both of its neighbours, hence 5.
                if (n.occupied == 0 || n.shown == 0 || n.unvisited == 0 || n.colour != k) return;
                // Two touching balls are enough for mark 3, so DrawBall also animates groups too
                // small to be removed.
                xb.mark = 3;
                n.mark = 3;
                ++p.tail;
                p.queue.push_back(Cell{static_cast<uint8_t>(r), static_cast<uint8_t>(c)});
                ++p.pending;
                ++size;
            };
            if (x.column > 0) test(x.row, x.column - 1);
            if (x.column < kColumns - 1) test(x.row, x.column + 1);
            // Row 0 is never reached from below.
            if (x.row > 1) test(x.row - 1, x.column);
            if (x.row < kRows - 1) test(x.row + 1, x.column);
        }
        xb.unvisited = 0;
        --p.pending;
        ++p.head;
    }
    // Without this the next search would pass over these balls.
    for (const Cell& c : p.queue) at(c.row, c.column).unvisited = 1;
    return size;
}

// Packs the column downwards in one pass, with `write` as the lowest row not yet filled. Balls in
// rows 14, 12 and 11 end in 14, 13 and 12, and rows 11 to 0 are then cleared, since moved balls
// are still present in their old cells.
void Tzv_MagicBallRules::Settle(Board& board, int32_t column) {
    const size_t c = static_cast<size_t>(column);
    int32_t write = kRows - 1;
    for (int32_t r = kRows - 1; r >= 0; --r) {
        Tzv_Ball& from = board[static_cast<size_t>(r)][c];
        if (from.occupied == 0) continue;
        if (write != r) {
            Tzv_Ball& to = board[static_cast<size_t>(write)][c];
            // The cell keeps its place on the screen; the ball's state moves down.
            to.colour = from.colour;
            to.mark = from.mark;
            to.frame = from.frame;
            to.frameTimer = from.frameTimer;
            to.occupied = from.occupied;
            to.shown = from.shown;
            to.unvisited = from.unvisited;
        }
        --write;
    }
    for (int32_t r = write; r >= 0; --r) {
        Tzv_Ball& e = board[static_cast<size_t>(r)][c];
        e.occupied = 0;
        e.shown = 0;
        e.mark = 2;
    }
}

void Tzv_MagicBallRules::Remove(Player& p) {
    pendingSound = "sg16";
    soundRepeats = 2;
    p.columnFlags.fill(0);
    p.burstCount = 0;
    // The tail is the index of the last entry, so it is included. An entry queued twice finds its
    // cell already empty the second time and makes no second burst.
    for (int32_t i = 0; i <= p.tail; ++i) {
        const Cell cell = p.queue[static_cast<size_t>(i)];
        Tzv_Ball& b = p.board[cell.row][cell.column];
        if (b.occupied == 0 || b.shown == 0 || b.mark != 3) continue;
        b.occupied = 0;
        b.shown = 0;
        Tzv_BallBoom& boom = p.bursts[static_cast<size_t>(p.burstCount)];
        // Keeps the kind within the four burst pictures: colour 5 gives 2 and colour 7 gives 4.
        boom.kind = b.colour <= 2 ? b.colour : static_cast<uint8_t>(b.colour % 4 + 1);
        boom.x = b.x - 58;
        boom.y = b.y - 76;
        boom.active = 1;
        boom.playing = 1;
        // From the twentieth ball on, the last burst is restarted.
        if (p.burstCount < kBursts - 1) ++p.burstCount;
        p.columnFlags[cell.column] = 1;
    }
    // Settling waits until the whole queue is done, because its entries name the cells as they
    // were before anything moved.
    for (int32_t c = 0; c < kColumns; ++c)
        if (p.columnFlags[static_cast<size_t>(c)] != 0) Settle(p.board, c);
}

void Tzv_MagicBallRules::RaiseColumns(int32_t player, int32_t columns) {
    Board& b = players[static_cast<size_t>(player)].board;
    for (int32_t c = 0; c < columns && c < kColumns; ++c) {
        const size_t cc = static_cast<size_t>(c);
        // Copies from the top down, so each row is read before it is overwritten. What was in row
        // 0 is lost, and a ball lifted into row 0 is what LandBall takes as a full well.
        for (size_t r = 0; r + 1 < kRows; ++r) {
            Tzv_Ball& to = b[r][cc];
            const Tzv_Ball& from = b[r + 1][cc];
            to.colour = from.colour;
            to.shown = from.shown;
            to.occupied = from.occupied;
            to.mark = from.mark;
        }
        Tzv_Ball& bottom = b[kRows - 1][cc];
        bottom.colour = kGarbage;
        bottom.occupied = 1;
        bottom.shown = 1;
        bottom.mark = 1;
    }
}

bool Tzv_MagicBallRules::ResolveGroup(int32_t row, int32_t column, int32_t player, uint32_t now) {
    (void)now;
    Player& p = players[static_cast<size_t>(player)];
    const uint8_t size = SearchGroup(p, row, column);
    lastSize = size;
    bool removed = false;
    if (size > kRemoveAbove) {
        Remove(p);
        removed = true;
    }
    if (size > kAttackAbove) {
        pendingSound = "390903b";
        soundRepeats = 2;
        // Garbage is dealt in rows filled from the left: 11 becomes a full row of 8 and then 3
        // more under columns 0 to 2.
        for (int32_t n = size; n > 0;) {
            const int32_t chunk = std::min(n, kColumns);
            n -= chunk;
            RaiseColumns(1 - player, chunk);
        }
    }
    // The size is the search's count, so a straight four earns 300 while a 2 x 2 block, counted as
    // 5, earns 500.
    if (size == 4) p.score += 300;
    else if (size == 5) p.score += 500;
    else if (size >= 6) p.score += size * 3 / 2;
    return removed;
}

void Tzv_MagicBallRules::CheckChains(int32_t player, uint32_t now) {
    Player& p = players[static_cast<size_t>(player)];
    for (int32_t c = 0; c < kColumns; ++c)
        for (int32_t r = 0; r < kRows; ++r) {
            const Tzv_Ball& b = p.board[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (b.occupied == 0 || b.shown == 0 || b.colour == kGarbage) continue;
            if (ResolveGroup(r, c, player, now)) {
                p.phase = 2;
                p.chainTimer = now;
                // The removal has shifted the columns, so the scan stops here and starts afresh
                // after the delay. Phase 3 is set only when a full scan removes nothing.
                return;
            }
        }
    p.phase = 3;
}

}  // namespace qc
