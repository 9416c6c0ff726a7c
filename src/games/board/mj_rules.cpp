/*
 * Works on integer tile codes held in MjHandState and decides which claims the own hand may make
 * and what a winning hand is worth. ComputeOffers clears the offers and raises the claims;
 * CheckWin raises offer 1, so it has to run after ComputeOffers or its result is wiped. CheckWin
 * builds and counts the tile list and passes it to EvaluateHand, which has SplitIntoMelds fill
 * five meld slots and ScoreComplete read the patterns from them. Pattern codes and tai travel down
 * as references and are extended together through Add. The splitting and matching steps depend on
 * ascending tiles.
 */
#include "games/board/mj_rules.h"

#include <algorithm>
#include <initializer_list>

namespace qc {

namespace {

bool In(int32_t v, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Both tables are ascending and hold thirteen tiles; the fourteenth tile of a hand is the doubled
// one that MatchesWithOneDoubled allows for.
constexpr std::array<int32_t, 13> kOrphans = {1, 9, 11, 19, 21, 29, 31, 32, 33, 34, 35, 36, 37};
constexpr std::array<int32_t, 13> kNineGates = {1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9};

bool IsFlower(int32_t t) { return t >= 41 && t <= 49; }
bool IsPung(const MjMeld& m) { return m.kind == 2 || m.kind == 4 || m.kind == 5; }
bool IsPairOrPung(const MjMeld& m) { return m.kind == 1 || IsPung(m); }

// Fourteen sorted tiles against a table with one tile doubled: tiles 1-12 follow the table
// until the first mismatch, from there each equals the previous table entry; the ends are
// tested by the caller.
bool MatchesWithOneDoubled(const std::vector<int32_t>& t, const std::array<int32_t, 13>& table) {
    // For 1 1 1 2 3 4 5 5 6 7 8 9 9 9 against kNineGates the first mismatch is at index 7, 5
    // against 6. From there t[i] is held against table[i - 1], so 5 6 7 8 9 9 fits. A second
    // surplus tile fails because the shift is not undone. t[0] and t[13] are not read here.
    bool shifted = false;
    for (size_t i = 1; i <= 12; ++i) {
        if (!shifted && t[i] == table[i]) continue;
        shifted = true;
        if (t[i] != table[i - 1]) return false;
    }
    return true;
}

bool SevenPairs(const std::vector<int32_t>& t) {
    if (t.size() != 14) return false;
    // Stepping by two finds the pairs because the tiles are sorted; four equal tiles pass as two
    // pairs.
    for (size_t i = 0; i < 14; i += 2)
        if (t[i] != t[i + 1]) return false;
    return true;
}

void Add(std::vector<uint8_t>& patterns, int32_t& tai, uint8_t code, int32_t gain) {
    patterns.push_back(code);
    tai += gain;
}

// The complete hand's patterns, in the order they are looked for.
void ScoreComplete(const std::array<MjMeld, 5>& slot, const std::vector<int32_t>& full, int32_t n,
                   std::vector<uint8_t>& patterns, int32_t& tai) {
    int32_t pairTile = 0;
    for (const MjMeld& m : slot)
        if (m.kind == 1) pairTile = m.tile;

    // Dragons.
    int32_t J = 0;
    // Three dragon pungs give code 24 alone, and two with a dragon pair give code 19 alone.
    // Otherwise code 4 is added once per pung, so two pungs with a plain pair list it twice.
    for (const MjMeld& m : slot)
        if (IsPung(m) && m.tile >= 35 && m.tile <= 37) ++J;
    if (J == 3) {
        Add(patterns, tai, 24, 13);
    } else if (pairTile >= 35 && pairTile <= 37 && J == 2) {
        Add(patterns, tai, 19, 4);
    } else {
        for (int32_t i = 0; i < J; ++i) Add(patterns, tai, 4, 1);
    }

    // All simples.
    bool simples = true;
    for (const MjMeld& m : slot) {
        if (IsPairOrPung(m) && In(m.tile, {1, 9, 11, 19, 21, 29})) simples = false;
        // A chow is stored by its lowest tile, so one touching a terminal starts at 1 (1-2-3) or
        // at 7 (7-8-9) of its suit.
        if (m.kind == 3 && In(m.tile, {1, 7, 11, 17, 21, 27})) simples = false;
        if (m.tile >= 31 && m.tile <= 39) simples = false;
    }
    if (simples) Add(patterns, tai, 7, 1);

    // Three colours, in slot order: runs, then pungs.
    auto threeColours = [&](auto isKind) {
        // Slot i must hold the characters meld, a later slot j the same number in bamboo (+10) and
        // a still later slot k the one in dots (+20), for example 4, 14 and 24. The loop limits
        // leave room for the slots that must follow.
        for (size_t i = 0; i <= 2; ++i) {
            if (!isKind(slot[i]) || slot[i].tile >= 10) continue;
            for (size_t j = i + 1; j <= 3; ++j) {
                if (!isKind(slot[j]) || slot[j].tile != slot[i].tile + 10) continue;
                for (size_t k = j + 1; k <= 4; ++k)
                    if (isKind(slot[k]) && slot[k].tile == slot[i].tile + 20) return true;
            }
        }
        return false;
    };
    if (threeColours([](const MjMeld& m) { return m.kind == 3; })) Add(patterns, tai, 9, 1);
    if (threeColours([](const MjMeld& m) { return IsPung(m); })) Add(patterns, tai, 17, 2);

    // Terminals and honours in every meld.
    bool allPass = true;
    // N counts the pairs and pungs of honours, m the chows that contain a terminal.
    int32_t N = 0, m = 0;
    for (const MjMeld& s : slot) {
        if (IsPairOrPung(s)) {
            if (In(s.tile, {1, 9, 11, 19, 21, 29}) || s.tile >= 31) {
                if (s.tile >= 31) ++N;
            } else {
                allPass = false;
            }
        } else if (s.kind == 3) {
            if (In(s.tile, {1, 7, 11, 17, 21, 27})) ++m;
            else allPass = false;
        } else {
            allPass = false;
        }
    }
    if (allPass) {
        // With every slot passing, the two counters choose exactly one code: neither means
        // terminal pungs and pair alone (32), both means a mixture (14), chows without honours
        // give 21, honours without chows give 22.
        if (N == 0 && m == 0) Add(patterns, tai, 32, 13);
        else if (m > 0 && N > 0) Add(patterns, tai, 14, 2);
        else if (m > 0) Add(patterns, tai, 21, 4);
        else Add(patterns, tai, 22, 8);
    }

    // Suits.
    std::array<int32_t, 4> suits{};  // characters, bamboo, dots, honours
    // One count per slot, not per tile, so a total of 5 means the whole hand.
    for (const MjMeld& s : slot) {
        if (s.tile <= 9) ++suits[0];
        else if (s.tile >= 11 && s.tile <= 19) ++suits[1];
        else if (s.tile >= 21 && s.tile <= 29) ++suits[2];
        else if (s.tile >= 30) ++suits[3];
    }
    // All honours has to be tested first: five honour slots would also satisfy the
    // suit-plus-honours sums further down.
    if (suits[3] == 5) {
        Add(patterns, tai, 28, 13);
    } else if (suits[0] == 5 || suits[1] == 5 || suits[2] == 5) {
        Add(patterns, tai, 23, 8);
    } else if (suits[0] + suits[3] == 5 || suits[1] + suits[3] == 5 || suits[2] + suits[3] == 5) {
        Add(patterns, tai, 20, 4);
    }

    // Green.
    if (std::all_of(full.begin(), full.end(), [](int32_t t) { return In(t, {12, 13, 14, 16, 18, 22, 23, 24, 26, 28, 36}); }))
        Add(patterns, tai, 30, 13);

    // Winds.
    int32_t R = 0;
    // Four wind pungs give code 36; three with a wind as the pair give code 25.
    for (const MjMeld& s : slot)
        if (IsPung(s) && s.tile >= 31 && s.tile <= 34) ++R;
    if (R == 4) Add(patterns, tai, 36, 13);
    else if (pairTile >= 31 && pairTile <= 34 && R == 3) Add(patterns, tai, 25, 13);

    // Nine gates (characters only), else the pure straights.
    if (full.size() == 14 && full.front() == 1 && full.back() == 9 && MatchesWithOneDoubled(full, kNineGates)) {
        Add(patterns, tai, 31, 13);
    } else {
        // A straight is the chows starting at s, s + 3 and s + 6, for example 11, 14 and 17 for
        // bamboo 1 to 9. A nine-gates hand does not reach this loop, so it is not reported as a
        // straight too.
        for (int32_t s : {1, 11, 21}) {
            auto hasChow = [&](int32_t t) {
                return std::any_of(slot.begin(), slot.end(), [&](const MjMeld& x) { return x.kind == 3 && x.tile == t; });
            };
            if (hasChow(s) && hasChow(s + 3) && hasChow(s + 6)) Add(patterns, tai, 11, 2);
        }
    }

    // Seven pairs that also split into melds.
    if (n == 14 && SevenPairs(full)) Add(patterns, tai, 13, 2);

    // Identical chows.
    int32_t same = 0;
    // Counts couples of equal chows in neighbouring slots, or with one pung between them. S is
    // moved past the second chow so that it is not used twice: three equal chows in a row make one
    // couple, four make two. The limits on S keep S + 1 and S + 2 inside the five slots.
    for (size_t S = 0; S <= 3; ++S) {
        if (slot[S].kind != 3) continue;
        if (slot[S + 1].kind == 3 && slot[S + 1].tile == slot[S].tile) {
            ++same;
            ++S;
        } else if (S <= 2 && IsPung(slot[S + 1]) && slot[S + 2].kind == 3 && slot[S + 2].tile == slot[S].tile) {
            ++same;
            S += 2;
        }
    }
    if (same >= 2) Add(patterns, tai, 15, 2);
    else if (same == 1) Add(patterns, tai, 8, 1);

    const auto chows = std::count_if(slot.begin(), slot.end(), [](const MjMeld& x) { return x.kind == 3; });
    // n is the number of concealed tiles, so n < 14 means that something was declared. A fully
    // concealed hand of four pungs gets code 27 in EvaluateHand instead.
    if (chows == 0 && n < 14) Add(patterns, tai, 18, 4);
    // Four chows earn this code only with nothing declared.
    if (chows == 4 && n == 14) Add(patterns, tai, 10, 2);
}

}  // namespace

// Walks down from the highest slot and stops at the first filled one, which is the newest as long
// as the pile fills upwards. Rank 3 in suit 2 gives 23.
int32_t LatestDiscard(const MjHandState& s) {
    for (int32_t i = kMjPileSlots - 1; i >= 0; --i) {
        const MjPileSlot& p = s.pile[static_cast<size_t>(i)];
        if (p.rank != 0) return p.rank + 10 * p.suit;
    }
    return 0;
}

int32_t PileCount(const MjHandState& s) {
    return static_cast<int32_t>(std::count_if(s.pile.begin(), s.pile.end(), [](const MjPileSlot& p) { return p.rank != 0; }));
}

// The face-down marks 51-54 lie above 50 and therefore count as tiles here.
int32_t ExposedCount(const MjHandState& s) {
    return static_cast<int32_t>(std::count_if(s.exposed.begin(), s.exposed.end(), [](uint8_t t) { return t < 40 || t > 50; }));
}

// The three cases put the discard below, between or above the pair: with 4 and 5 it is 3 or 6,
// with 3 and 5 it is 4. Honours are turned away first, because codes such as 31, 32, 33 would look
// like a run.
bool MjPairRunsWith(int32_t b, int32_t d, int32_t l) {
    if (b >= 30) return false;
    return (l + 1 == b && b + 1 == d) || (b + 1 == l && l + 1 == d) || (b + 2 == l && d + 1 == l);
}

void ComputeOffers(MjHandState& s, int32_t mode) {
    // Starts from a clean set, so an offer holds for the latest call alone. winPending and winTai
    // are left as they are.
    for (size_t i : {1, 2, 3, 4, 8}) s.offers[i] = s.pressed[i] = false;
    // The added-kong mark goes with offer 8: left over from an earlier turn, a kong on a
    // later discard would go out as an added kong.
    s.addedKongPending = false;
    s.addedKongTile = 0;
    s.latestDiscard = LatestDiscard(s);
    const int32_t L = s.latestDiscard;
    const int32_t handCount = static_cast<int32_t>(s.hand.size());
    // A concealed kong is added as three tiles, so that it weighs as much as any other meld.
    const int32_t total = ExposedCount(s) + 3 * static_cast<int32_t>(s.concealedKongs.size()) + handCount;
    const std::vector<uint8_t>& h = s.hand;

    for (size_t j = 0; j + 1 < h.size(); ++j) {
        const int32_t b = h[j], d = h[j + 1];
        // A chow needs the turn to have come to the own seat, while the pong below may be offered
        // out of turn. More than 13 tiles in total rule a chow out.
        if (mode == 2 && s.ownTurn && total <= 13 && MjPairRunsWith(b, d, L)) s.offers[4] = true;
        if (mode == 2 && b == d && d == L && L != s.ownLastDiscard) s.offers[3] = true;
    }
    auto three = [&](size_t j, int32_t t) { return h[j] == t && h[j + 1] == t && h[j + 2] == t; };
    // An empty pile gives L = 0, which stands for no tile. Writing j + 2 < h.size() instead of
    // subtracting from the unsigned size keeps hands of fewer than three tiles out of the loop.
    if (mode == 2 && L != 0)
        for (size_t j = 0; j + 2 < h.size(); ++j)
            if (three(j, L)) s.offers[8] = true;
    if (mode == 1 || mode == 3) {
        for (size_t j = 0; j + 2 < h.size(); ++j) {
            // Two ways to a kong from the hand: three held tiles plus the drawn one, or four equal
            // tiles already in the hand.
            if (s.drawn != 0 && three(j, s.drawn)) s.offers[2] = true;
            if (j + 3 < h.size() && three(j, h[j]) && h[j + 3] == h[j]) s.offers[2] = true;
        }
    }
    if (mode == 3 && s.ownTurn && s.exposed.size() > 2) {
        const std::vector<uint8_t>& e = s.exposed;
        // Looks for three equal neighbours in the exposed row whose fourth tile is drawn or held.
        // The first hit ends the search, so one added kong is marked at a time; addedKongPending
        // is what tells it from a kong on a discard, since both use offer 8.
        for (size_t j = 0; j + 2 < e.size(); ++j) {
            if (e[j] != e[j + 1] || e[j] != e[j + 2]) continue;
            const bool held = s.drawn == e[j] || std::find(h.begin(), h.end(), e[j]) != h.end();
            if (held) {
                s.offers[8] = true;
                s.addedKongPending = true;
                s.addedKongTile = e[j];
                break;
            }
        }
    }
    // Stands last so that it overrules the kong raised above when the own seat made the last
    // discard.
    if (s.lastDiscarderPosition == 1) s.offers[1] = s.offers[8] = false;
}

// Recursive search with backtracking: takes a meld containing the lowest tile, splits the rest
// into the following slots, and writes its own slot only once that has succeeded. For 1 1 1 2 3
// the pung leaves 2 3, which is no pair, so that try fails; the run 1 2 3 then leaves 1 1 and the
// split succeeds. The input must be ascending, and no tiles at all count as split.
bool SplitIntoMelds(const std::vector<int32_t>& t, int32_t slot, std::array<MjMeld, 5>& slots) {
    const size_t n = t.size();
    if (n == 0) return true;
    auto write = [&](uint8_t kind, int32_t tile) {
        if (slot < 0 || slot >= static_cast<int32_t>(slots.size())) return false;
        slots[static_cast<size_t>(slot)] = {kind, static_cast<uint8_t>(tile)};
        return true;
    };
    if (n == 2) return t[0] == t[1] && write(1, t[0]);
    // A remainder of 2 means the pair is still to come, 0 that it has been taken; a remainder of 1
    // can never work out.
    if (n % 3 == 1 || n > 14) return false;
    // Pung first, then a run from the lowest tile.
    if (t[0] == t[1] && t[1] == t[2] && SplitIntoMelds(std::vector<int32_t>(t.begin() + 3, t.end()), slot + 1, slots))
        return write(2, t[0]);
    // Honours form no runs. Runs cannot cross suits either, as codes 10, 20 and 30 are not tiles.
    if (t[0] < 30) {
        size_t i = 1;
        while (i < n && t[i] <= t[0] && t[i] != t[0] + 1) ++i;
        if (i < n && t[i] == t[0] + 1) {
            size_t j = i + 1;
            while (j < n && t[j] != t[0] + 2) ++j;
            if (j < n) {
                std::vector<int32_t> rest;
                // Starting at 1 drops the lowest tile; the remaining tiles keep their ascending
                // order for the next call.
                for (size_t k = 1; k < n; ++k)
                    if (k != i && k != j) rest.push_back(t[k]);
                if (SplitIntoMelds(rest, slot + 1, slots)) return write(3, t[0]);
            }
        }
    }
    // Tried last, and only while the pair is still owed, so a hand cannot end up with two pairs.
    if (n % 3 == 2 && t[0] == t[1] && SplitIntoMelds(std::vector<int32_t>(t.begin() + 2, t.end()), slot + 1, slots))
        return write(1, t[0]);
    return false;
}

// Only the first `count` entries of `tiles` are concealed tiles to be judged. Codes 0 and 1 may
// have been appended even when the answer is false, so the caller has to look at the answer before
// using `patterns` or `tai`.
bool EvaluateHand(const std::vector<int32_t>& tiles, int32_t count, int32_t flags, const std::vector<MjMeld>& declared,
                  std::vector<uint8_t>& patterns, int32_t& tai) {
    const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(tiles.size()));
    // The number of declared melds follows from the concealed count: 14 gives 0, 11 gives 1, 2
    // gives 4. The split then fills the slots from w on.
    const int32_t w = std::clamp<int32_t>((14 - n) / 3, 0, 5);
    std::array<MjMeld, 5> slot{};
    for (int32_t i = 0; i < w && i < static_cast<int32_t>(declared.size()); ++i) slot[static_cast<size_t>(i)] = declared[static_cast<size_t>(i)];
    std::vector<int32_t> concealed(tiles.begin(), tiles.begin() + n);
    std::sort(concealed.begin(), concealed.end());
    bool complete = SplitIntoMelds(concealed, w, slot);

    if (complete) {
        int32_t pungs = 0;
        for (int32_t i = 0; i < 5; ++i) {
            const MjMeld& m = slot[static_cast<size_t>(i)];
            // Pungs before slot w were declared and are not concealed; a concealed kong counts
            // wherever it stands.
            if ((m.kind == 2 && i >= w) || m.kind == 5) ++pungs;
        }
        if (pungs == 4) Add(patterns, tai, 27, 13);
        else if (pungs == 3) Add(patterns, tai, 12, 2);
    }

    std::vector<int32_t> full = concealed;
    // Kongs go in as three tiles, so a hand with kongs still comes to 14 and the tests on `full`
    // need no special case.
    for (int32_t i = 0; i < w; ++i) {
        const MjMeld& m = slot[static_cast<size_t>(i)];
        if (m.kind == 1) full.insert(full.end(), {m.tile, m.tile});
        else if (m.kind == 3) full.insert(full.end(), {m.tile, m.tile + 1, m.tile + 2});
        else if (IsPung(m)) full.insert(full.end(), {m.tile, m.tile, m.tile});
    }
    std::sort(full.begin(), full.end());

    if (flags & 1) Add(patterns, tai, 0, 1);
    if (flags & 2) Add(patterns, tai, 1, 1);

    if (complete) {
        ScoreComplete(slot, full, n, patterns, tai);
    } else if (n == 14) {
        // These hands are tried after the ordinary split has failed. Seven pairs that do split,
        // such as 1 to 7 twice each, are scored by ScoreComplete, which adds code 13 itself.
        if (SevenPairs(full) && full.front() > 21 && full.back() <= 28) {
            Add(patterns, tai, 33, 13);
            complete = true;
        } else if (SevenPairs(full)) {
            Add(patterns, tai, 13, 2);
            complete = true;
        } else if (full.front() == 1 && full.back() == 37 && MatchesWithOneDoubled(full, kOrphans)) {
            Add(patterns, tai, 29, 13);
            complete = true;
        }
    }
    return complete;
}

MjWinTest CheckWin(MjHandState& s) {
    s.patterns.clear();
    std::vector<int32_t> tiles(s.hand.begin(), s.hand.end());
    // A drawn tile takes precedence over a discard under evaluation; either is appended after the
    // hand and is covered by the count passed on below.
    if (s.drawn != 0) tiles.push_back(s.drawn);
    else if (s.evaluatingDiscard) tiles.push_back(s.discardUnderEvaluation);

    const int32_t handCount = static_cast<int32_t>(s.hand.size());
    const int32_t declared = 3 * static_cast<int32_t>(s.melds.size());
    if (s.evaluatingDiscard && s.drawn == 0) {
        // Each declared meld counts as three tiles, kongs included: ten in the hand, one meld and
        // the discard make 10 + 3 + 1 = 14.
        if (handCount + declared + 1 != 14) return MjWinTest::NoWin;
    } else if (handCount + declared != (s.drawn != 0 ? 13 : 14)) {
        return MjWinTest::NoWin;
    }

    int32_t tai = 0;
    const auto flowers = std::count_if(s.exposed.begin(), s.exposed.end(), [](uint8_t t) { return IsFlower(t); });
    // The tile count above has to fit even for this win.
    if (flowers == 8) {
        // Eight flowers win whatever the hand holds.
        Add(s.patterns, tai, 26, 13);
    } else {
        if (handCount > 1 || !s.concealedKongs.empty()) {
            const bool onDiscard = s.evaluatingDiscard && s.drawn == 0;
            // The extra one takes in the appended tile; with neither a draw nor a discard the hand
            // itself already holds the winning tile.
            const int32_t count = (onDiscard || s.drawn != 0) ? handCount + 1 : handCount;
            const int32_t flags = (s.dealer ? 1 : 0) | (onDiscard ? 0 : 2);
            if (!EvaluateHand(tiles, count, flags, s.melds, s.patterns, tai)) return MjWinTest::NoWin;
        } else {
            // A single remaining tile without concealed kongs is not evaluated: it has to equal
            // the drawn tile or the newest discard, and the dealer and self-drawn codes are not
            // added on this path.
            s.latestDiscard = LatestDiscard(s);
            if (handCount != 1 || (s.hand[0] != s.drawn && s.hand[0] != s.latestDiscard)) return MjWinTest::NoWin;
            Add(s.patterns, tai, 16, 2);
        }
        // Flowers and zeros in the exposed row do not spoil this code, a face-down mark does.
        if (std::none_of(s.exposed.begin(), s.exposed.end(), [](uint8_t t) { return t != 0 && (t < 40 || t > 50); }))
            Add(s.patterns, tai, 38, 1);
        const bool firstTurn = s.drawsAtTable == 0 && s.turnPlayerIsOwn;
        if (firstTurn && PileCount(s) == 0) {
            Add(s.patterns, tai, 35, 13);
        } else if (firstTurn && s.pongsAtTable == 0 && PileCount(s) < 8) {
            Add(s.patterns, tai, 34, 13);
        }
        // The remainder turns 31-34 into 1-4, the scale of prevailingWind: 33 % 30 = 3.
        auto prevailing = [&](int32_t t) { return t >= 31 && t <= 34 && t % 30 == s.prevailingWind; };
        if (std::any_of(s.exposed.begin(), s.exposed.end(), prevailing)) Add(s.patterns, tai, 2, 1);
        for (size_t j = 0; j + 2 < s.hand.size(); ++j) {
            if (s.hand[j] == s.hand[j + 1] && s.hand[j] == s.hand[j + 2] && prevailing(s.hand[j])) {
                Add(s.patterns, tai, 2, 1);
                break;
            }
        }
    }
    // A complete hand without any tai is told apart from an incomplete one and raises no offer.
    if (tai <= 0) return MjWinTest::NoTai;
    // winTai is a single byte, so larger sums stop at 255 instead of wrapping.
    s.winTai = static_cast<uint8_t>(std::min(tai, 255));
    s.offers[1] = true;
    s.winPending = true;
    return MjWinTest::Win;
}

// The width of a range tells the two cases apart: (i - 2, i) is three tiles completed by the drawn
// one, (i - 3, i) is four tiles already in the hand. With hand 5 5 5 9 and a drawn 5 the result is
// (0, 2).
std::vector<std::pair<int32_t, int32_t>> FindConcealedKongs(const MjHandState& s) {
    std::vector<std::pair<int32_t, int32_t>> out;
    const std::vector<uint8_t>& h = s.hand;
    const int32_t n = static_cast<int32_t>(h.size());
    auto at = [&](int32_t i) { return h[static_cast<size_t>(i)]; };
    if (s.drawn == 0 && n >= 4) {
        for (int32_t a = 3; a < n && out.size() < 4; ++a)
            if (at(a - 3) == at(a) && at(a - 2) == at(a) && at(a - 1) == at(a)) out.emplace_back(a - 3, a);
    } else if (s.drawn != 0 && n > 2) {
        for (int32_t i = 2; i < n && out.size() < 4; ++i) {
            if (at(i - 2) != at(i) || at(i - 1) != at(i)) continue;
            if (at(i) == s.drawn) out.emplace_back(i - 2, i);
            else if (i >= 3 && at(i - 3) == at(i)) out.emplace_back(i - 3, i);
        }
    }
    return out;
}

// The tiles may be chosen in either order, so each position of the discard is tested both ways: 5
// then 3 with discard 4 meets the last case, 3 then 5 the one before it.
bool IsChowWithLatestDiscard(int32_t e, int32_t f, int32_t d) {
    return (e - f == 1 && (f == d + 1 || d == e + 1)) || (e + 1 == f && (e == d + 1 || d == f + 1)) ||
           (d == e + 1 && f == d + 1) || (d == f + 1 && e == d + 1);
}

}  // namespace qc
