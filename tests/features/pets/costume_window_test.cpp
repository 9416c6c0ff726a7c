// The costume list (entry places, what OK sends and takes away), the castration warning's
// refusals and the frost talisman's sect-art qualification.
#include <gtest/gtest.h>

#include "features/pets/zil_cutbbinfoform.h"
#include "pet_window_world.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "windows/item_kind_use.h"
#include "world/children.h"

namespace qc {
namespace {

using test::B;

struct CostumeWindowFixture : ::testing::Test, test::PetWindowWorld {
    // The queues are run in the destructor body, while the handler and the role still exist;
    // members and bases are destroyed after it.
    ~CostumeWindowFixture() override { handler.ProcessQueues(); }
    // Opens the list by name through the window service, as an item use would, with the code and
    // the target as its numbers. The window is looked up anew on each call, since OK removes it.
    Tzil_CutBBInfoForm& Use(int32_t code, int32_t target) {
        NpcWindows().Open("pets", "Tzil_CutBBInfoForm", {"ShowKind", {code, target}, {}, {}});
        return *Zil_CutBBInfoForm();
    }
    // Presses the top left pixel of the entry's hit area, so the entry must be one that the
    // current list lays out.
    void Choose(Tzil_CutBBInfoForm& f, int32_t entry) {
        const platform::Rect r = f.EntryHitRect(entry);
        f.MouseDown(0, r.Left, r.Top);
    }
    // Searches bags 1 to 4 for an item with both this id and this item byte, which is stored as
    // its durability. Cells without an item give null and are passed over.
    bool Carries(uint16_t id, uint8_t itemByte) {
        for (int b = 1; b <= 4; ++b)
            for (int32_t i = 0; i < role.Bag(b).Length; ++i)
                if (const TRoleItem* e = role.EntryAt(b, i); e != nullptr && e->Id() == id && e->Durability == itemByte)
                    return true;
        return false;
    }
    test::ItemTableScope items{29500};
};

TEST_F(CostumeWindowFixture, EntriesLieInTheirColumnsAndAreHitOnlyThere) {
    struct Case {
        int32_t code, entry;
        platform::Rect hit;  // relative to the window
        int32_t textX;
    };
    // Hit area and text do not always start together: entry 9 of code 4 can be hit from 225 while
    // its text begins at 230. The hit width may also exceed the name, as with the 72 pixels for
    // three characters.
    const Case cases[] = {
        {2, 11, {190, 170, 262, 186}, 190},  // "韦小宝" in the second column, 72 wide
        {4, 9, {225, 120, 297, 136}, 230},  // "鹤笔翁"
        {4, 1, {80, 120, 80 + 9 * 16, 136}, 80},
        {5, 1, {80, 105, 80 + 12 * 6, 121}, 80},
        {1, 7, {0, 0, 0, 0}, 0},  // kind 1 has six entries
        {5, 9, {0, 0, 0, 0}, 0},  // kind 5 lays out eight places
    };
    for (const Case& c : cases) {
        Tzil_CutBBInfoForm& f = Use(c.code, 0);
        platform::Rect hit = f.EntryHitRect(c.entry);
        // An entry without a place gives an all-zero rectangle. It must stay as it is, since
        // subtracting the window's position would turn it into something else.
        if (hit.Right != 0) hit = {hit.Left - f.Left, hit.Top - f.Top, hit.Right - f.Left, hit.Bottom - f.Top};
        EXPECT_EQ(hit, c.hit) << c.code << "/" << c.entry;
        // A textX of 0 marks the cases that have no text position to compare.
        if (c.textX != 0) {
            EXPECT_EQ(f.EntryTextX(c.entry) - f.Left, c.textX);
        }
    }
    Tzil_CutBBInfoForm& f = Use(4, 0);
    // Entry 9 starts at 225, so 228 is inside it, and 224, one pixel to its left, hits nothing and
    // gives 0.
    EXPECT_EQ(f.EntryAt(f.Left + 228, f.Top + 121), 9);
    EXPECT_EQ(f.EntryAt(f.Left + 224, f.Top + 121), 0);
    Choose(f, 3);
    f.MouseDown(0, f.Left + 5, f.Top + 5);
    EXPECT_EQ(f.Chosen, 3);  // a press elsewhere keeps the choice
}

TEST_F(CostumeWindowFixture, OkSendsKindEntryAndItemByteAndTakesTheUsedItem) {
    // This byte says which item was used: it is the last byte of the request and decides which
    // item OK takes from the bags.
    CommandPanel().RememberedItemByte = 9;
    // A female lead: kind 7 goes as kind 6 after the seven male leads.
    items.Add(48018, 20);
    ASSERT_TRUE(role.AddItem(48018, 0, 9, 0));
    Tzil_CutBBInfoForm& f = Use(200, 0);
    EXPECT_EQ(f.Kind, 7);
    EXPECT_EQ(handler.ModalWindow, &f);
    EXPECT_TRUE(Carries(48018, 9));
    Choose(f, 3);
    EXPECT_EQ(CostumeEntries(7)[2].Name, ByteString("女主角3"));
    f.Confirm();
    // Entry 3 follows the seven male leads, so it goes out as 10 (0A). The third byte is one above
    // the kind sent, 6 + 1 = 7, and 09 is the remembered item byte.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x98\x96\x07\x0A\x09", 5)}));
    EXPECT_FALSE(Carries(48018, 9));
    EXPECT_EQ(Zil_CutBBInfoForm(), nullptr);

    // The same costume kind on the child goes as the child's request.
    Tzil_CutBBInfoForm& child = Use(2, Tzil_CutBBInfoForm::kChildTarget);
    Choose(child, 11);
    child.Confirm();
    // The child's request differs in its second byte, B0 instead of 96; kind, entry and item byte
    // keep their places, with 0B for entry 11.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x98\xB0\x03\x0B\x09", 5)}));
}

// OK without a choice sends entry 0 and still uses the costume up; the server decides.
TEST_F(CostumeWindowFixture, OkWithoutAChoiceSendsEntryZeroAndUsesTheItemUp) {
    CommandPanel().RememberedItemByte = 4;
    items.Add(58013, 20);
    ASSERT_TRUE(role.AddItem(58013, 0, 4, 0));
    Tzil_CutBBInfoForm& f = Use(2, 0);
    EXPECT_EQ(f.Chosen, 0);
    f.Confirm();
    // The explicit length of 5 is needed because the entry byte is zero, and a plain literal would
    // end there.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{ByteString("\x98\x96\x03\x00\x04", 5)}));
    EXPECT_FALSE(Carries(58013, 4));
    EXPECT_EQ(Zil_CutBBInfoForm(), nullptr);
}

TEST_F(CostumeWindowFixture, CastrationWarningRefusesAndTheTalismanWantsTheSectArt) {
    role.Gender = 2;
    NpcWindows().Open("pets", "Tzil_CastrateInfo", {"Open", {}, {}, {}});
    role.Gender = 1;
    role.Attr37 = 1;
    NpcWindows().Open("pets", "Tzil_CastrateInfo", {"Open", {}, {}, {}});
    ASSERT_EQ(log.notes.size(), 2u);
    EXPECT_EQ(log.notes[0], "女生无法使用此功能");
    EXPECT_EQ(log.notes[1], "你已自宫过了");
    // Both refusals come before the window is made, so there is still none.
    EXPECT_EQ(Zil_CastrateInfo(), nullptr);
    role.Attr37 = 0;
    NpcWindows().Open("pets", "Tzil_CastrateInfo", {"Open", {}, {}, {}});
    ASSERT_NE(Zil_CastrateInfo(), nullptr);
    EXPECT_TRUE(Zil_CastrateInfo()->Visible);
    Zil_CastrateInfo()->Close();

    KindUseWorld world;
    struct Case {
        uint16_t sect, art, level;
        bool qualifies;
    };
    // Level 50 is the lowest that counts. Arts 3616 and 3607 qualify but 3608 does not, even at
    // level 80, and neither does the right art in sect 35.
    for (const Case& c : {Case{36, 3616, 49, false}, Case{36, 3616, 50, true}, Case{36, 3607, 50, true},
                          Case{35, 3616, 80, false}, Case{36, 3608, 80, false}}) {
        role.SetFactionId(c.sect);
        // The slot is cleared first so that nothing from the previous case carries over. Using
        // slot 4 also shows that the art is found away from the first slot.
        role.MartialArts[4] = {};
        role.MartialArts[4].ArtId = c.art;
        role.MartialArts[4].Level = c.level;
        EXPECT_EQ(world.QualifiesForFrostTalisman(), c.qualifies) << c.sect << " " << c.art << " " << c.level;
    }
}

}  // namespace
}  // namespace qc
