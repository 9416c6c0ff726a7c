// The sect war shop: entries by their name rectangles, the money check, and a purchase
// that puts the item on the shortcut bar before it is sent.
#include <gtest/gtest.h>

#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "features/events/event_fixture.h"
#include "features/events/sect_war_shop.h"
#include "ui/qo_button.h"

namespace qc::test {
namespace {

class SectWarShopTest : public EventTest {
protected:
    SectWarShopTest() {
        // Entry 1 (28055) a long name; entry 8 (28172) a name of four bytes.
        for (const auto& [id, index, name] : {std::tuple{28055, 11, "ShopItemOne"}, std::tuple{28172, 12, "Four"}}) {
            saved.push_back({static_cast<uint16_t>(id), ItemIdIndex()[id], ItemTable()[index]});
            ItemIdIndex()[id] = static_cast<uint16_t>(index);
            ItemTable()[index].Name.Set(name);
            ItemTable()[index].Id = static_cast<uint16_t>(id);
            ItemTable()[index].MaxUses = 9;
        }
        OpenSectWarShop();
    }
    ~SectWarShopTest() override {
        if (SectWarShop() != nullptr) SectWarShop()->Close();
        for (const Saved& s : saved) {
            ItemTable()[ItemIdIndex()[s.id]] = s.record;
            ItemIdIndex()[s.id] = s.index;
        }
    }
    struct Saved {
        uint16_t id, index;
        ItemRd record;
    };
    std::vector<Saved> saved;
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
};

TEST_F(SectWarShopTest, EntriesAreClickedByTheirNamesOnly) {
    Tuvo_Famous_BuyItem& w = *SectWarShop();
    EXPECT_EQ(w.EntryAt(w.Left + 70, w.Top + 53 + 35 + 2), 1);
    EXPECT_EQ(w.EntryAt(w.Left + 270, w.Top + 53 + 35 * 4 + 2), 0);  // "Four": an empty rectangle
    w.MouseDown(0, w.Left + 70, w.Top + 53 + 35 + 2);
    w.MouseDown(0, w.Left + 5, w.Top + 5);  // elsewhere: kept
    EXPECT_EQ(w.Selected, 1);
}

TEST_F(SectWarShopTest, APurchaseNeedsTheMoneyAndGoesOnTheBarFirst) {
    Tuvo_Famous_BuyItem& w = *SectWarShop();
    w.OkButton->OnClick();  // nothing selected
    EXPECT_TRUE(Sent().empty());
    w.Selected = 1;
    EventRole().SectBattleMoney = 49;
    w.OkButton->OnClick();
    EXPECT_EQ(log.notes.back(), "战利金金额不足");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(set.ShortcutBar[0][0].ItemId, 0);
    EventRole().SectBattleMoney = 50;  // equal to the price
    w.OkButton->OnClick();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(49) + EvB(28) + EvB(3) + EvI16(28055)}));
    EXPECT_EQ(set.ShortcutBar[0][0].ItemId, 28055);
    EXPECT_EQ(set.ShortcutBar[0][0].Durability, 9);
    EXPECT_EQ(SectWarShop(), nullptr);
}

}  // namespace
}  // namespace qc::test
