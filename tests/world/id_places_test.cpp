// The character, player, sect and gang tables find and place entries through an index by
// id: the places found and given must be the ones a front-to-back search of the table gives
// (the lowest place holding the id; the lowest free place, else the top), over any run of
// adds, removals and map changes.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// The table as the front-to-back search sees it: the id at each place, 0 for a hole.
struct SearchedTable {
    std::vector<int32_t> ids;
    int32_t top = 0;  // one past the last held place
    explicit SearchedTable(size_t capacity) : ids(capacity, 0) {}
    int32_t Top() const { return top; }
    int32_t IndexOf(int32_t id) const {
        for (int32_t i = 0; i < top; ++i)
            if (ids[static_cast<size_t>(i)] == id) return i;
        return -1;
    }
    int32_t LowestHole() const {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == 0) return static_cast<int32_t>(i);
        return -1;
    }
    // A new entry at the lowest hole, -1 when full.
    int32_t Add(int32_t id) {
        const int32_t place = LowestHole();
        if (place >= 0) ids[static_cast<size_t>(place)] = id;
        if (place >= top) top = place + 1;
        return place;
    }
    void Remove(int32_t id) {
        const int32_t place = IndexOf(id);
        if (place >= 0) ids[static_cast<size_t>(place)] = 0;
        while (top > 0 && ids[static_cast<size_t>(top - 1)] == 0) --top;
    }
};

class IdPlacesTest : public WorldTest {};

TEST_F(IdPlacesTest, CharactersAndPlayersArePlacedAndFoundAsASearchWould) {
    // Small id ranges make ids come back after their removal; the long runs fill the
    // tables to their capacity; a map change empties the characters.
    struct Case {
        int32_t idRange;
        int steps;
        int removePercent;
    };
    const Case cases[] = {{40, 2000, 45}, {400, 3000, 30}, {6000, 14000, 5}, {3000, 4000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idRange);
        men = std::make_unique<Tqo_ManManager>();
        players = std::make_unique<Tqo_PlayerManager>();
        ManManager() = men.get();
        PlayerManager() = players.get();
        SearchedTable shownMen(Tqo_ManManager::kCapacity), shownPlayers(Tqo_PlayerManager::kCapacity);
        std::mt19937 rng(static_cast<uint32_t>(c.idRange));
        int refused = 0;  // adds refused by a full table
        for (int step = 0; step < c.steps; ++step) {
            const int32_t id = static_cast<int32_t>(rng() % static_cast<uint32_t>(c.idRange)) + 1;
            const bool remove = static_cast<int>(rng() % 100) < c.removePercent;
            if (step == c.steps / 2) {
                men->ClearForMapChange();
                shownMen = SearchedTable(Tqo_ManManager::kCapacity);
            }
            if (remove && rng() % 2 == 0) {
                men->RemoveMan(id);
                shownMen.Remove(id);
            } else if (remove) {
                players->RemovePlayer(id);
                shownPlayers.Remove(id);
            } else {
                // A new character adds its player record where none is held.
                const int32_t held = shownMen.IndexOf(id);
                const int32_t place = held >= 0 ? held : shownMen.Add(id);
                ASSERT_EQ(men->AddMan(id), place) << "step " << step;
                refused += place < 0 ? 1 : 0;
                if (held < 0 && place >= 0 && shownPlayers.IndexOf(id) < 0) shownPlayers.Add(id);
            }
            ASSERT_EQ(men->Top, shownMen.Top()) << "step " << step;
            ASSERT_EQ(players->Top, shownPlayers.Top()) << "step " << step;
            ASSERT_EQ(men->IndexOfId(id), shownMen.IndexOf(id)) << "step " << step;
            ASSERT_EQ(players->IndexOfId(id), shownPlayers.IndexOf(id)) << "step " << step;
        }
        if (c.idRange > Tqo_ManManager::kCapacity * 2) {
            EXPECT_GT(refused, 0) << "the table never filled";
        }
        for (int32_t id = 1; id <= c.idRange; ++id) {
            ASSERT_EQ(men->IndexOfId(id), shownMen.IndexOf(id)) << id;
            ASSERT_EQ(players->IndexOfId(id), shownPlayers.IndexOf(id)) << id;
        }
    }
}

TEST_F(IdPlacesTest, APlayerAddedTwiceIsFoundAtItsLowerPlaceUntilBothGo) {
    EXPECT_EQ(players->AddPlayer(5), 0);
    EXPECT_EQ(players->AddPlayer(6), 1);
    EXPECT_EQ(players->AddPlayer(5), 2);
    EXPECT_EQ(players->AddPlayer(5), 3);
    EXPECT_EQ(players->IndexOfId(5), 0);
    players->RemovePlayer(5);
    EXPECT_EQ(players->IndexOfId(5), 2);
    EXPECT_EQ(players->AddPlayer(5), 0);  // the lowest hole again
    EXPECT_EQ(players->IndexOfId(5), 0);
    players->RemovePlayer(5);
    players->RemovePlayer(5);
    EXPECT_EQ(players->IndexOfId(5), 3);
    players->RemovePlayer(5);
    EXPECT_EQ(players->IndexOfId(5), -1);
    EXPECT_EQ(players->IndexOfId(6), 1);
    EXPECT_EQ(players->Top, 2);
}

TEST_F(IdPlacesTest, GangsAndSectsFillTheirTablesInOrderAndAreFoundById) {
    Tqo_OrgManager gangs;
    Tqo_FactionManager sects;  // holds the 42 built-in sects, ids 1 to 42
    EXPECT_EQ(sects.IndexOfId(42), 41);
    for (int32_t n = 0; n < Tqo_OrgManager::kCapacity; ++n) {
        const auto id = static_cast<int16_t>(n * 7 - 2000);
        const Tqo_Organization* added = gangs.FindOrAdd(id);
        ASSERT_NE(added, nullptr) << n;
        ASSERT_EQ(added, gangs.GetOrg(n)) << n;
        ASSERT_EQ(gangs.FindOrAdd(id), added) << n;  // held: the same entry
        if (n + 42 < Tqo_FactionManager::kCapacity) {
            ASSERT_EQ(sects.AddFaction(id), n + 42);
        }
    }
    EXPECT_EQ(gangs.FindOrAdd(31000), nullptr);  // full
    EXPECT_EQ(gangs.AddGang(31000), -1);
    EXPECT_EQ(sects.AddFaction(31000), -1);
    EXPECT_EQ(gangs.IndexOfId(static_cast<int16_t>(5 * 7 - 2000)), 5);
    EXPECT_EQ(gangs.IndexOfId(31000), -1);
    // An id added twice directly is found at its first place.
    EXPECT_EQ(sects.AddFaction(1), -1);  // full, though id 1 is held: adding never looks
    EXPECT_EQ(sects.IndexOfId(1), 0);
    Tqo_OrgManager twice;
    EXPECT_EQ(twice.AddGang(9), 0);
    EXPECT_EQ(twice.AddGang(9), 1);
    EXPECT_EQ(twice.IndexOfId(9), 0);
    // A table moved whole, or replaced by an empty one, finds what it holds.
    Tqo_OrgManager moved = std::move(gangs);
    EXPECT_EQ(moved.IndexOfId(static_cast<int16_t>(9 * 7 - 2000)), 9);
    moved = Tqo_OrgManager();
    EXPECT_EQ(moved.IndexOfId(static_cast<int16_t>(9 * 7 - 2000)), -1);
    EXPECT_EQ(moved.AddGang(4), 0);
}

}  // namespace
}  // namespace qc::test
