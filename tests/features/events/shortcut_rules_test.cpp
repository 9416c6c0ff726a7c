// The events' changes to the stored shortcut pages, and the items kept from composition
// and recycling.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "net/qo_comm.h"
#include "features/events/event_fixture.h"
#include "features/events/shortcut_rules.h"

namespace qc::test {
namespace {

// Changes the stored shortcut pages through the free functions under test and checks both copies
// of the data: the pages in set.ShortcutBar and the shown page in role.QuickSlots.
// LoadShortcutPage copies the current page from the first to the second, so a test that edits
// places by hand calls it before relying on the quick slots. The functions reach this data through
// globals, which the fixture points at its own objects.
class ShortcutRulesTest : public EventTest {
protected:
    // Page 3 is shown and not page 1, so that a search through the pages can be told from a look
    // at the shown page.
    ShortcutRulesTest() { set.CurrentBarPage = 3; }
    Tqo_GameSet::ShortcutPlace& Place(int page, int place) {
        // Pages and places count from 1 here and from 0 in the array: Place(3, 5) is
        // ShortcutBar[2][4].
        return set.ShortcutBar[static_cast<size_t>(page - 1)][static_cast<size_t>(place - 1)];
    }
    void FillAll(uint16_t id) {
        for (auto& page : set.ShortcutBar)
            for (auto& p : page) p.ItemId = id;
        role.LoadShortcutPage();
    }
    Tqo_GameSet set;
    // Declared after set, so the object exists before the global points to it and outlives that
    // use.
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ShortcutRulesTest, AddTakesTheFirstEmptyPlaceAndShowsIt) {
    FillAll(501);
    Place(3, 5).ItemId = 0;
    Place(7, 1).ItemId = 0;
    role.LoadShortcutPage();
    AddShortcutItem(58001, 4, 9);
    EXPECT_EQ(Place(3, 5).ItemId, 58001);
    EXPECT_EQ(Place(3, 5).Variant, 4);
    EXPECT_EQ(Place(3, 5).Durability, 9);
    EXPECT_EQ(static_cast<uint16_t>(role.QuickSlots[4].ItemId), 58001);  // page 3 is the one shown
    // One call fills one place, and page 3 is searched before page 7.
    EXPECT_EQ(Place(7, 1).ItemId, 0);
    // Every place taken: nothing changes, nothing is reloaded.
    AddShortcutItem(58002, 0, 0);
    // The add of 58002 took the last empty place, on page 7. The marker exists only in the quick
    // slot, so a reload would put 501 back.
    role.QuickSlots[0].ItemId = 777;  // a slot the reload would overwrite
    AddShortcutItem(58003, 0, 0);
    EXPECT_EQ(Place(7, 1).ItemId, 58002);
    EXPECT_EQ(role.QuickSlots[0].ItemId, 777);
}

TEST_F(ShortcutRulesTest, RemoveClearsTheFirstPlaceAndClearRemovesEveryItem) {
    Place(2, 3) = {58010, 1, 2, 1, 5, 0, 2};
    Place(3, 1).ItemId = 58010;
    Place(3, 8).ItemId = 58011;
    role.LoadShortcutPage();
    // Pages are searched in order, so the copy on page 2 goes first and the one on the shown page
    // needs a second call.
    RemoveShortcutItem(58010);
    EXPECT_EQ(Place(2, 3).ItemId, 0);
    EXPECT_EQ(Place(2, 3).EntryIndex, 0);
    EXPECT_EQ(Place(3, 1).ItemId, 58010);
    RemoveShortcutItem(58010);
    EXPECT_EQ(role.QuickSlots[0].ItemId, 0);
    RemoveShortcutItem(0);  // an empty place is not an item

    Place(1, 1).ItemId = 58012;
    Place(50, 8).ItemId = 58013;
    ClearShortcutItems();
    for (auto& page : set.ShortcutBar)
        for (auto& p : page) EXPECT_EQ(p.ItemId, 0);
    // Slot 7 showed 58011 from page 3, so clearing must also reload the shown page.
    EXPECT_EQ(role.QuickSlots[7].ItemId, 0);
    EXPECT_EQ(set.CurrentBarPage, 3);
}

TEST_F(ShortcutRulesTest, RestrictedItemsAndTheReleasedRanges) {
    struct Case {
        uint16_t id;
        bool off, on;  // restricted with the event-item switch off / on
    };
    // Ids restricted with the switch off and free with it on are the released ones; 11179 and
    // 11180 sit on either side of such a border.
    const Case cases[] = {
        {11179, true, true},  {11180, true, false}, {15906, true, false}, {18124, true, false},
        {37199, true, true},  {63601, true, true},  {64000, true, true},  {64001, false, false},
        {11186, true, true},  // special kind 2
        {20000, false, false},
    };
    for (const Case c : cases) {
        capture.comm.EventModeFlag = 0;
        EXPECT_EQ(IsRestrictedItem(c.id), c.off) << c.id;
        capture.comm.EventModeFlag = 1;
        EXPECT_EQ(IsRestrictedItem(c.id), c.on) << c.id;
    }
}

}  // namespace
}  // namespace qc::test
