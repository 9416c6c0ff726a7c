// The item exchange: its recipe file, the local test before an exchange (missing or
// wrong-variant ingredients, money, weight and the 300-piece limit), the affordability
// filter with its conditions, and what a confirmed count sends and notes.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/timed_effect.h"
#include "features/growth/item_exchange.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Builds one recipe record with its numbers low byte first. The two resizes pad the conditions to
// five and the ingredients to four with zeros, and would cut longer lists, so the size is the same
// whatever a test lists: 3 + 5 x 5 + 3 + 4 x 3 + 4 = 47 bytes.
ByteString RecipeBytes(uint16_t id, uint8_t tab, std::vector<std::pair<uint8_t, int32_t>> conditions, uint16_t result,
                       uint8_t resultCount, std::vector<std::pair<uint16_t, uint8_t>> ingredients, uint32_t money) {
    ByteString b;
    auto word = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    word(id, 2);
    word(tab, 1);
    conditions.resize(5);
    for (const auto& [type, value] : conditions) {
        word(type, 1);
        word(static_cast<uint32_t>(value), 4);
    }
    word(result, 2);
    word(resultCount, 1);
    ingredients.resize(4);
    for (const auto& [item, count] : ingredients) {
        word(item, 2);
        word(count, 1);
    }
    word(money, 4);
    return b;
}

// Puts four bytes before the records: two zeros, then the count, low byte first. The count is
// passed apart from the records, so a test can state one that the bytes do not bear out.
ByteString FileOf(uint16_t stated, const std::vector<ByteString>& records) {
    ByteString f{0, 0, static_cast<char>(stated & 0xFF), static_cast<char>(stated >> 8)};
    for (const ByteString& r : records) f += r;
    return f;
}

TEST(ExchangeFile, RecordsAreReadFieldByFieldAndACountPastTheBytesReadsOnlyWholeRecords) {
    // These values show up a misread field: 513 is the bytes 01 02, 40001 does not fit a signed
    // 16-bit number, 150000 needs more than two bytes, and the empty second ingredient must keep
    // its place before the third.
    const ByteString one = RecipeBytes(513, 2, {{1, 3}, {5, 40001}}, 30010, 4, {{21001, 2}, {0, 0}, {21002, 7}}, 150000);
    ASSERT_EQ(one.size(), ExchangeRecipe::kSize);
    const auto recipes = ParseExchangeRecipes(FileOf(1, {one}));
    ASSERT_EQ(recipes.size(), 1u);
    const ExchangeRecipe& r = recipes[0];
    EXPECT_EQ(r.Id, 513);
    EXPECT_EQ(r.Tab, 2);
    EXPECT_EQ(r.Conditions[1].Type, 5);
    EXPECT_EQ(r.Conditions[1].Value, 40001);
    EXPECT_EQ(r.ResultItem, 30010);
    EXPECT_EQ(r.ResultCount, 4);
    EXPECT_EQ(r.Ingredients[2].ItemId, 21002);
    EXPECT_EQ(r.Ingredients[2].Count, 7);
    EXPECT_EQ(r.MoneyCost, 150000u);

    EXPECT_EQ(ParseExchangeRecipes(FileOf(9, {one, one.substr(0, 20)})).size(), 1u) << "a stated count past the bytes";
    // Three bytes do not even fill the header. The length is given because the text holds a zero
    // byte.
    EXPECT_TRUE(ParseExchangeRecipes(ByteString("\x01\x00\x05", 3)).empty());
    EXPECT_TRUE(ParseExchangeRecipes({}).empty());
}

// Types 1 and 4 append their value, type 5 is a fixed text that leaves its value out, and type 6
// gives an empty hint.
TEST(ExchangeFile, ConditionHints) {
    EXPECT_EQ(ExchangeConditionHint({1, 12}), "上线时数12");
    EXPECT_EQ(ExchangeConditionHint({4, 7}), "江湖历练7");
    EXPECT_EQ(ExchangeConditionHint({5, 40001}), "完成某特定任务");
    EXPECT_EQ(ExchangeConditionHint({6, 1}), "");
}

// Members are destroyed in reverse order, so each scope object must stay declared after the object
// it points to.
struct ExchangeFixture : ::testing::Test {
    ExchangeFixture() {
        client.Context().messageLog.Set(&log);
        herb = &items.Add(21001, 44, "药草");
        // Equal to the durability that Carry gives the herbs meant to count; those carried with 1
        // do not match the recipe.
        herb->MaxUses = 3;
        herb->Weight = 2;
        pill = &items.Add(30010, 44, "丹药");
        pill->Weight = 0;
        role.Attr30 = 200;  // a weight limit of 1000
        role.Money = 1000;
    }
    ~ExchangeFixture() override {
        if (ItemExchangeWindow() != nullptr) ItemExchangeWindow()->Close();
        // Runs what the close left queued while the handler and the globals still stand. The log
        // is destroyed before the client, so the client's pointer to it is cleared here.
        handler.ProcessQueues();
        client.Context().messageLog.Set(nullptr);
    }
    // Appends n single entries to the item's bag. BagOfItem counts bags from 1 and Bags from 0,
    // hence the - 1. Nothing checks the bag's capacity, so n must stay small.
    void Carry(uint16_t id, int n, uint8_t durability) {
        TRoleBag& b = role.Bags[static_cast<size_t>(Tqo_Role::BagOfItem(id) - 1)];
        for (int i = 0; i < n; ++i)
            b.Places[static_cast<size_t>(b.Length++)] = TRoleItem{static_cast<int16_t>(id), 0, durability};
    }
    // The result is 30010 in every recipe. With herbs at 0 the ingredient stays empty, so a test
    // can try money, weight or pieces alone.
    static ExchangeRecipe Recipe(uint16_t id, uint8_t tab, uint8_t resultCount, uint8_t herbs, uint32_t money,
                                 ExchangeCondition condition = {}) {
        ExchangeRecipe r;
        r.Id = id;
        r.Tab = tab;
        r.ResultItem = 30010;
        r.ResultCount = resultCount;
        if (herbs != 0) r.Ingredients[0] = {21001, herbs};
        r.MoneyCost = money;
        r.Conditions[0] = condition;
        return r;
    }

    TestClient client;
    NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
    // Stands in for the online clock; a test sets value to let time pass.
    struct Online : OnlineTimeLinks {
        int32_t value = 0;
        int32_t OnlineTime() override { return value; }
    } online;
    ScopedLinks<OnlineTimeLinks> onlineScope{OnlineTimeSlot(), online};
    ItemTableScope items{29600};
    ItemRd* herb = nullptr;
    ItemRd* pill = nullptr;
};

// The check answers 0 when the exchange can go ahead, 1 when ingredients or money fall short, and
// 2 when the pieces or the weight would pass their limit.
TEST_F(ExchangeFixture, TheLocalCheckCountsMatchingIngredientsMoneyWeightAndPieces) {
    // Empty bags: 396 pieces are too many, 300 are not.
    EXPECT_EQ(CheckExchange(role, Recipe(1, 1, 4, 0, 0), 99), 2);
    EXPECT_EQ(CheckExchange(role, Recipe(1, 1, 4, 0, 0), 75), 0);
    Carry(21001, 4, 3);
    Carry(21001, 5, 1);  // worn entries are not the standard variant
    struct Case {
        const char* what;
        ExchangeRecipe recipe;
        int32_t n;
        int32_t expected;
    };
    // The sums in order: 9 + 73 x 4 = 301 pieces, one over 300; 2 x 2 uses exactly the four unworn
    // herbs; 3 x 2 fails although nine herbs are carried; 2 x 600 is more than the 1000 held.
    const Case cases[] = {
        {"nine pieces carried and 292 made", Recipe(1, 1, 4, 0, 0), 73, 2},
        {"the four matching herbs, two a time", Recipe(2, 1, 1, 2, 0), 2, 0},
        {"three times needs six matching herbs", Recipe(2, 1, 1, 2, 0), 3, 1},
        {"money for one but not for two", Recipe(3, 1, 1, 0, 600), 2, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckExchange(role, c.recipe, c.n), c.expected) << c.what;

    pill->Weight = 250;
    role.Attr30 = 100;  // a weight limit of 500
    // The herbs used up are taken off before the result is added: 18 - 8 + 500 = 510 against 500.
    // A single exchange gives 18 - 4 + 250 = 264 and passes.
    EXPECT_EQ(CheckExchange(role, Recipe(4, 1, 1, 2, 0), 2), 2) << "18 carried, 8 used, 500 made: over the limit";
    EXPECT_EQ(CheckExchange(role, Recipe(4, 1, 1, 2, 0), 1), 0);
}

TEST_F(ExchangeFixture, TheFilterFollowsConditionsAndHoldingsAndAConfirmedCountSendsOneRequestAUnit) {
    Carry(21001, 4, 3);
    OpenItemExchange();
    TItem_Exchange& w = *ItemExchangeWindow();
    EXPECT_EQ(handler.ModalWindow, &w);
    // Replaces the recipes after the window has opened, so BuildList must run again before List
    // and the buttons match them. The first two are on tab 1, the third on tab 2.
    w.Recipes = {Recipe(0x0201, 1, 1, 2, 100, {1, 3}), Recipe(0x0102, 1, 1, 9, 0), Recipe(7, 2, 1, 0, 0)};
    w.BuildList();
    ASSERT_EQ(w.List.size(), 2u);
    EXPECT_FALSE(w.ExchangeButtons[0]->Visible) << "three hours online are asked";
    EXPECT_FALSE(w.ExchangeButtons[1]->Visible) << "nine herbs are asked";
    EXPECT_TRUE(w.IngredientSlots[0][0].Visible);
    EXPECT_EQ(w.ResultSlots[0].X, 55 * 3);

    // With the filter on, rows that cannot be exchanged leave the list instead of only losing
    // their button; at zero hours online neither recipe of tab 1 remains.
    w.MouseDown(0, w.Left + 30, w.Top + 15);  // the filter box
    EXPECT_TRUE(w.AutoFilter);
    EXPECT_TRUE(w.List.empty());
    // The online time counts 48 steps to the hour, so 144 just meets the three hours asked.
    online.value = 3 * 48;
    w.MouseDown(0, w.Left + 300, w.Top + 300);  // any press rebuilds the list
    ASSERT_EQ(w.List.size(), 1u);
    EXPECT_EQ(w.List[0]->Id, 0x0201);
    EXPECT_TRUE(w.ExchangeButtons[0]->Visible);

    // Two units need all four herbs and 200 money. Each unit is its own request with the id low
    // byte first, 0x0201 as 01 02, but the note comes once.
    w.CountEntered(true, 2, 0);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{B({150, 15, 0x01, 0x02}), B({150, 15, 0x01, 0x02})}));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"兑换成功"});
    // Three units would need six herbs: the whole count is refused, with no partial send.
    w.CountEntered(true, 3, 0);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(log.notes.back(), "条件不符，无法兑换");
    w.CountEntered(false, 1, 0);
    w.CountEntered(true, 0, 0);
    EXPECT_TRUE(capture.Drain().empty());
    EXPECT_EQ(log.notes.size(), 2u) << "a cancelled or empty answer does nothing";

    // Tabs start 65 apart, so tab 2 begins at 130. Recipe 7 asks for nothing and is listed even
    // under the filter.
    w.MouseDown(0, w.Left + 130 + 10, w.Top + 50);  // tab 2
    EXPECT_EQ(w.Tab, 2);
    ASSERT_EQ(w.List.size(), 1u);
    EXPECT_EQ(w.List[0]->Id, 7);
}

TEST_F(ExchangeFixture, WithoutRecipesNothingIsListedOnAnyTab) {
    // The recipes are cleared after opening, and each tab press then has to build its list from
    // none, with no button left showing.
    OpenItemExchange();
    TItem_Exchange& w = *ItemExchangeWindow();
    w.Recipes.clear();
    for (int32_t tab = 1; tab <= 7; ++tab) {
        w.MouseDown(0, w.Left + 65 * tab + 5, w.Top + 50);
        EXPECT_EQ(w.Tab, tab);
        EXPECT_TRUE(w.List.empty());
        for (Tqo_Button* b : w.ExchangeButtons) EXPECT_FALSE(b->Visible);
    }
}

}  // namespace
}  // namespace qc::test
