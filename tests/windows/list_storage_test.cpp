// The medicine box and sect store lists: one piece taken rewrites the count after "x ",
// a quantity after "X"; the last piece deletes the line with everything kept beside it
// and moves the scroll position up; an amount above the count is lowered to it, an amount
// of 0 sends nothing; the exact request bytes; the menus that lead to the lists.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "support/sent_capture.h"
#include "ui/mav_scrollbar.h"
#include "windows/class_list_builder.h"
#include "windows/list_storage.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString StB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

struct StoreNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

class ListStorageTest : public WorldTest {
protected:
    ListStorageTest() {
        context.messageLog.Set(&notes);
        savedA = ItemTable()[1];
        savedB = ItemTable()[2];
        savedIdx = {ItemIdIndex()[80], ItemIdIndex()[900]};
        ItemTable()[1] = ItemRd{};
        ItemTable()[1].Id = 80;
        ItemTable()[1].Name.Set("Herb");
        ItemTable()[2] = ItemRd{};
        ItemTable()[2].Id = 900;
        ItemTable()[2].Name.Set("Sword");
        ItemIdIndex()[80] = 1;
        ItemIdIndex()[900] = 2;
    }
    ~ListStorageTest() override {
        ItemTable()[1] = savedA;
        ItemTable()[2] = savedB;
        ItemIdIndex()[80] = savedIdx[0];
        ItemIdIndex()[900] = savedIdx[1];
    }
    // The sect store of the given (id, word, condition, count) entries, for a leader.
    void SectStore(const std::vector<std::array<int, 4>>& entries) {
        ByteString data = StB({static_cast<int>(entries.size()), 0});
        for (const auto& e : entries)
            data += StB({e[0] & 0xFF, e[0] >> 8, e[1] & 0xFF, e[1] >> 8, e[2], e[3] & 0xFF, e[3] >> 8});
        BuildClassListPopup(191, 17, data);
        form.OnChoose = TakeOneSectItem;  // as for the sect's head
        form.OnRightChoose = AskSectItemAmount;
    }

    StoreNotes notes;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
    ItemRd savedA, savedB;
    std::array<uint16_t, 2> savedIdx{};
};

TEST_F(ListStorageTest, MedicineBoxTakesOneOrAQuantityAndDeletesTheLastPiece) {
    role.ItemCounters[0] = {80, 3};
    role.ItemCounters[1] = {900, 1};
    BuildClassListPopup(255, 103, {});
    ASSERT_EQ(form.Lines.size(), 2u);
    form.ChooseLine(1);
    EXPECT_TRUE(form.ListShown());  // stays open for the next piece
    EXPECT_EQ(form.Lines[0], ByteString("Herb        x 2"));
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{StB({152, 153, 80, 0, 1, 0})}));

    // A quantity of 5 out of 3 is lowered to 3: the whole line goes.
    form.ChosenLine = 1;
    TakeMedicineAmount(true, 5);
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Sword       x 1"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{900}));
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{StB({152, 153, 80, 0, 3, 0})}));
    EXPECT_TRUE(form.HoverHighlight);

    // Nothing for an amount of 0, a cancel, or an item that left the box.
    form.ChosenLine = 1;
    TakeMedicineAmount(true, 0);
    TakeMedicineAmount(false, 1);
    role.ItemCounters[1] = {};
    form.ChooseLine(1);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(form.Lines.size(), 1u);
}

TEST_F(ListStorageTest, QuantityTakesRewriteAfterCapitalXWithoutBlank) {
    role.ItemCounters[0] = {80, 7};
    BuildClassListPopup(255, 103, {});
    form.ChosenLine = 1;
    TakeMedicineAmount(true, 2);
    EXPECT_EQ(form.Lines[0], ByteString("Herb        X5"));

    SectStore({{900, 3, 2, 10}});
    form.ChosenLine = 1;
    TakeSectItemAmount(true, 4);
    EXPECT_EQ(form.Lines[0], ByteString("Sword" + ByteString(15, ' ') + "X6"));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{6}));
    form.ChooseLine(1);
    EXPECT_EQ(form.Lines[0], ByteString("Sword" + ByteString(15, ' ') + "x 5"));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{5}));
    capture.Drain();
}

TEST_F(ListStorageTest, SectStoreTakeSendsItemWordConditionAndCount) {
    SectStore({{900, 0x0102, 7, 1}, {80, 0, 0, 2}});
    ASSERT_EQ(form.Lines.size(), 2u);
    // Line 2 is the sword (sorted by id); its last piece deletes the line and its lists.
    form.ChooseLine(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{StB({161, 18, 0x84, 0x03, 0x02, 0x01, 7, 1, 0})}));
    EXPECT_EQ(form.Lines.size(), 1u);
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"80@0@0"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{2}));
    EXPECT_EQ(form.ScrollBar->RowCount, 1);
}

TEST_F(ListStorageTest, TakingTheLastLineMovesTheScrollPositionUp) {
    std::vector<std::array<int, 4>> entries;
    for (int i = 0; i < 30; ++i) entries.push_back({80, i, 0, 1});
    SectStore(entries);
    form.ScrollBar->FirstRow = 5;
    form.ChooseLine(30);
    EXPECT_EQ(form.Lines.size(), 29u);
    EXPECT_EQ(form.ScrollBar->FirstRow, 4);
    EXPECT_EQ(form.ScrollBar->RowCount, 29);
    EXPECT_EQ(form.TextList.size(), 29u);
    EXPECT_EQ(form.ValueList1.size(), 29u);
}

TEST_F(ListStorageTest, MenusLeadToTheListsAndRequests) {
    // An empty box says so; a filled one opens its list.
    BuildClassListPopup(255, 102, {});
    form.ChooseLine(2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"药箱是空的"}));
    EXPECT_FALSE(form.ListShown());
    role.ItemCounters[4] = {80, 1};
    BuildClassListPopup(255, 102, {});
    form.ChooseLine(2);
    EXPECT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("按右键可输入数量"));
    form.ClosePopup();

    BuildClassListPopup(255, 106, {});
    form.ChooseLine(2);
    BuildClassListPopup(255, 121, {});
    form.ChooseLine(2);
    EXPECT_EQ(form.PurposeValue, 2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{StB({161, 19}), StB({152, 175})}));
}

}  // namespace
}  // namespace qc::test
