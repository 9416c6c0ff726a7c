/*
 * Drives the crafting windows from a recipe table to the bytes they send. A test fills the item
 * list and the bags, opens the recipe window on a key, calls the window's own methods and then
 * reads the sent messages and the logged notes. A refused craft shows up as a note, a successful
 * one as a message, and a single craft also closes the window. The clock is moved by hand, because
 * a craft within 1,500 ms of the last one is ignored and automatic steps wait more than 2,500 ms.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "net/out_message.h"
#include "scene/qo_scenectrl.h"
#include "skills_fixture.h"
#include "platform/surface.h"
#include "support/bytes.h"
#include "support/fake_widget_world.h"
#include "ui/qo_element.h"
#include "ui/qo_cursor.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"

namespace qc {
namespace {

using test::SkRecipe;

// Puts a question form, a cursor and a scene control behind the globals the crafting code uses.
// Each object is declared before the ScopedGlobal that points at it; members are destroyed in
// reverse order, so the guard goes first and the object outlives it.
struct CraftFixture : test::SkFixture {
    CraftFixture() {
        items.Add(44008, "玄铁矿", 34);
        items.Add(34101, "青锋刀", 5, 40);
        items.Add(34102, "赤霄剑", 5, 40);
        role.Attr30 = 100;  // a weight limit of 500
    }
    // This runs after the test body, when a pop-up local to the test and its guard are already
    // gone, so Mav_Form() has to be tested for null before it is used.
    ~CraftFixture() override {
        if (Mav_Form() != nullptr && Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
    }
    // Opens the recipe window of `key` over `recipes` and chooses line `line`.
    void Open(uint16_t key, const std::vector<SkRecipe>& recipes, int32_t line = 0) {
        // The table has to be filled before the window opens, since the window builds its lines
        // from it.
        Table(recipes);
        OpenRecipeWindow(key);
        Frame();
        // A fatal assertion returns only from the function it stands in, which is why Open returns
        // void and why the null check precedes the first use of the window.
        ASSERT_NE(ComChooseForm2(), nullptr);
        ComChooseForm2()->RecipeList3->ItemIndex = line;
        ComChooseForm2()->ChooseLine(line);
    }
    static SkRecipe Blade(uint16_t product = 34101, int32_t count = 1) { return SkRecipe{product, {{44008, count}}}; }
    // The 27 the crafting sends for `record` with the chosen entry.
    ByteString SkillWork(const ByteString& sent, uint16_t record, uint16_t id, uint16_t variant, uint8_t itemByte) {
        // The sequence number is read from the sent message at bytes 3 to 6, after the 27 and the
        // two record bytes. The comparison therefore cannot tell whether the sequence itself is
        // right; a test that cares compares it with capture.sender.SequenceValue.
        const int32_t seq = LoadLEInt32(sent.data() + 3);
        ByteString m = test::B({27, record & 0xFF, record >> 8});
        m += sent.substr(3, 4);
        // The check byte covers 11 * record + sequence, so record 2 with sequence 5 is checked
        // over 27. With the id, the variant and the item byte behind it the message comes to 1 + 2
        // + 4 + 1 + 2 + 2 + 1 = 13 bytes.
        m.push_back(static_cast<char>(MessageCheckByte(capture.sender, "SkillWorkRequest", 11 * record + seq)));
        m += test::B({id & 0xFF, id >> 8, variant & 0xFF, variant >> 8, itemByte});
        return m;
    }

    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal{OKCancelForm(), &question};
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
};

TEST_F(CraftFixture, CraftSendsTheRecordNumberAndCloses) {
    Give(44008, 2);
    // The first recipe yields no line but still occupies record 1. The one visible line is
    // therefore record 2, and that number, not the line's position, must be sent.
    Open(101, {SkRecipe{34999}, Blade(34101, 2)});
    EXPECT_EQ(ComChooseForm2()->LineCount(), 1);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(handler.ModalWindow, ComChooseForm2());
    ComChooseForm2()->Craft();
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString m = Sent()[0];
    ASSERT_EQ(m.size(), 13u);
    // A plain craft chooses no piece of equipment, so id, variant and item byte are all zero.
    EXPECT_EQ(m, SkillWork(m, 2, 0, 0, 0));
    EXPECT_EQ(LoadLEInt32(m.data() + 3), capture.sender.SequenceValue);
    EXPECT_EQ(ComChooseForm2(), nullptr);  // closed after the craft
    EXPECT_EQ(ComPos(), nullptr);          // and the table with it
    EXPECT_EQ(handler.ModalWindow, nullptr);
    Frame();
    // A reopened window crafts nothing within 1,500 ms, and says nothing.
    Open(101, {SkRecipe{34999}, Blade(34101, 2)});
    SetTickNow(TickNow() + 1499);
    log.notes.clear();
    ComChooseForm2()->Craft();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(log.notes.empty());
    // Exactly 1,500 ms after the first craft is enough: 1,499 is refused and 1,500 passes.
    SetTickNow(TickNow() + 1);
    // The materials are still in the bags, because a craft only sends a request and removes
    // nothing on the client. That is why the two pieces given at the start cover this craft too.
    ComChooseForm2()->Craft();
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(CraftFixture, TheFirstFailingCheckSpeaks) {
    // A practice product with a rank, a material and a martial art.
    SkRecipe r{61262, {{44008, 1}}, 1, {{1905, 1}}};
    // A world rank of 2 later satisfies this 3, so the smaller number is sufficient here.
    r.orgRank = 3;
    // Starts at the first refused value for the places, 20, just as the skill starts at level 100;
    // the mends step down to 19 and 99, the highest values that pass.
    world.specialPlaces = 20;
    role.AdvancedSkills[0] = {8, 1, 100, 0};
    role.Shen = 0;
    Open(61262, {r});
    ASSERT_EQ(ComChooseForm2()->LineCount(), 1);
    // Each pair holds the refusal expected now and the change that removes its cause. The order of
    // the pairs is the order of the checks: every later cause is already present while an earlier
    // one speaks, so swapping two checks in the window would fail the test.
    const std::vector<std::pair<ByteString, std::function<void()>>> chain = {
        {"「超过数量上限」", [&] { world.specialPlaces = 19; }},
        {"技能等级已是最高级，无需再练习", [&] { role.AdvancedSkills[0].Level = 99; }},
        {"(神不足)脑中一片混乱...", [&] { role.Shen = 30; }},
        {"组织位阶不够", [&] { world.orgRank = 2; }},
        {"原料不够", [&] { Give(44008, 1); }},
        {"技能不足", [&] {
             // The entry carries 1905, the code in the recipe's skill need, and the count is
             // raised with it so that the list holds one martial art.
             role.MartialArts[0] = {0, 1, 0, 1905};
             role.MartialArtCount = 1;
         }},
    };
    for (const auto& [text, mend] : chain) {
        // Clearing first lets the comparison below prove that one craft logs exactly one note,
        // even with several causes present.
        log.notes.clear();
        ComChooseForm2()->Craft();
        EXPECT_EQ(log.notes, std::vector<ByteString>{text});
        EXPECT_TRUE(Sent().empty()) << "sent after a refusal";
        mend();
    }
    ComChooseForm2()->Craft();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(PracticeCraftPending(), 1);
}

TEST_F(CraftFixture, HolyBeastAndWeightChecksAndHeadquartersRequest) {
    items.Add(49060, "圣兽", 20);
    Open(99, {SkRecipe{49060, {{44008, 1}}}});
    world.filled = {};
    // With places 9 to 12 all filled the number limit speaks; freeing place 12 alone is enough to
    // reach the level check behind it.
    for (int p = 9; p <= 12; ++p) world.filled[static_cast<size_t>(p)] = true;
    world.dragonLevel = 1;
    ComChooseForm2()->Craft();
    EXPECT_EQ(log.notes.back(), ByteString("「超过数量上限」"));
    world.filled[12] = false;
    ComChooseForm2()->Craft();
    EXPECT_EQ(log.notes.back(), ByteString("蛟龙圣兽等级不足"));
    world.dragonLevel = 2;
    ComChooseForm2()->Craft();  // free mode: no materials needed; 147/3 goes out
    ASSERT_EQ(Sent().size(), 1u);
    const ByteString m = Sent()[0];
    // This request has a four-byte head, so its sequence starts at byte 4 and not at byte 3 as in
    // the 27. The check byte covers 1 + sequence, 1 being the record number.
    const int32_t seq = LoadLEInt32(m.data() + 4);
    EXPECT_EQ(m, test::B({147, 3, 1, 0}) + m.substr(4, 4) +
                     ByteString(1, static_cast<char>(MessageCheckByte(capture.sender, "HqCraftRequest", 1 + seq))));
    EXPECT_EQ(ComChooseForm2(), nullptr);
    // The weight of 49501..49530 (the carpet of a fixed list).
    Frame();
    // Moves past the 1,500 ms wait, otherwise the next craft would be ignored in silence and no
    // weight note would appear.
    SetTickNow(TickNow() + 2000);
    Give(44008, 1);
    Open(41003, {SkRecipe{49510, {{44008, 1}}}}, 4);
    ASSERT_EQ(ComChooseForm2()->ChosenProduct, 49510);
    role.Attr30 = 0;
    ComChooseForm2()->Craft();
    EXPECT_EQ(log.notes.back(), ByteString("负重超载,无法合成"));
    // The count is still the one from the headquarters request, so the overweight craft sent
    // nothing.
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(CraftFixture, UpgradesOfferTheEquipmentChoiceFirst) {
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    items.Add(13205, "升级刀", 5, 30);
    items.Add(13525, "旧刀", 5, 30);
    // The two old blades share an id and differ in word and item byte, so the test can tell which
    // one was shown and sent. The 34101 between them must not be offered.
    role.AppendItem(13525, 7, 25);
    role.AppendItem(34101, 0, 40);
    role.AppendItem(13525, 8, 26);
    Give(44008, 1);
    Open(13, {SkRecipe{13205, {{44008, 1}}, 1, {{190021, 0}}}});
    ASSERT_EQ(ComChooseForm2()->LineCount(), 1);
    ComChooseForm2()->Craft();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(ComChooseForm2()->Equipment.size(), 2u);
    EXPECT_EQ(popup.Lines, (std::vector<ByteString>{"旧刀", "旧刀"}));
    EXPECT_TRUE(popup.ListShown());
    EXPECT_EQ(popup.Title, ByteString("选择装备"));
    // The mouse on a line shows that entry's item at (25, 25).
    struct Shown {
        uint16_t id, word;
        uint8_t itemByte;
        int32_t x, y, price;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    test::FakeWidgetWorld widgets;
    widgets.showItemInfo = [&shown](uint16_t id, uint16_t word, uint8_t b, int32_t x, int32_t y, int32_t price) {
        shown.push_back({id, word, b, x, y, price});
    };
    // The fake lives on this test's stack, so the previous widget world is kept and put back as
    // soon as the hover has been recorded.
    WidgetWorld* before = SetWidgets(&widgets);
    ASSERT_TRUE(popup.OnHover);
    // Hovering counts lines from 0 while ChooseLine counts from 1: OnHover(1) and ChooseLine(2)
    // both mean the second blade, with word 8 and item byte 26.
    popup.OnHover(1);
    SetWidgets(before);
    EXPECT_EQ(shown, (std::vector<Shown>{{13525, 8, 26, 25, 25, -1}}));
    popup.ChooseLine(2);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], SkillWork(Sent()[0], 1, 13525, 8, 26));
    EXPECT_EQ(ComChooseForm2(), nullptr);
    // The automatic button refuses an upgrade.
    Frame();
    SetTickNow(TickNow() + 2000);
    Open(13, {SkRecipe{13205, {{44008, 1}}, 1, {{190021, 0}}}});
    ComChooseForm2()->AutoCraft();
    EXPECT_EQ(log.notes.back(), ByteString("此装备无法自动合成"));
}

TEST_F(CraftFixture, WeaponPowerUpgradeSendsItsOwnRequest) {
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    items.Add(11555, "强化刀", 5, 30);
    items.Add(11295, "刀", 5, 30);
    role.AppendItem(11295, 0x0102, 33);
    Give(44008, 1);
    role.AdvancedSkills[0] = {8, 1, 10, 0};
    role.ToolItemId = 45236;
    Open(11, {SkRecipe{11555, {{44008, 1}}, 1, {{210071, 1}}}});
    ASSERT_EQ(ComChooseForm2()->LineCount(), 1);
    ComChooseForm2()->Craft();
    ASSERT_EQ(popup.Lines.size(), 1u);
    popup.ChooseLine(1);
    ASSERT_EQ(Sent().size(), 1u);
    // This request carries no sequence and no check byte. Id and word go low byte first: 11295 is
    // 0x2C1F and becomes 1F 2C, and 0x0102 becomes 02 01, followed by item byte 33.
    EXPECT_EQ(Sent()[0], test::B({150, 201, 0x1F, 0x2C, 0x02, 0x01, 33}));
}

TEST_F(CraftFixture, AutomaticCraftingRepeatsOnTheCursorsTimedActionUntilMaterialsRunOut) {
    // Three pieces at one per blade give the 3 in the question and allow three crafts; the fourth
    // step has to fail.
    Give(44008, 3);
    Open(101, {Blade(34101, 1)});
    ComChooseForm2()->AutoCraft();
    EXPECT_EQ(question.QuestionText, ByteString("目前身上有3份原料可以合成「青锋刀」，你是否要系统自动帮你逐一合成？"));
    // The first craft goes out at once with the answer; the timer drives only the later ones.
    question.Ok();
    EXPECT_TRUE(ComChooseForm2()->AutoMode);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(cursor.CursorNumber, 48);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_TRUE(scene.CursorTimerOn);
    // The server takes the materials; every 2,500 ms the cursor's action crafts again.
    SetTickNow(TickNow() + 2500);
    scene.RunCursorTimer();
    EXPECT_EQ(Sent().size(), 1u);  // not before the 2,500 ms have passed
    for (int step = 2; step <= 4; ++step) {
        // Plays the server's part by taking one piece before each step. Steps 2 and 3 find two and
        // one left and send; step 4 finds none, so the count stays at min(4, 3) = 3.
        role.RemoveFreeEntry(44008, 0, 0);
        SetTickNow(TickNow() + 2501);
        scene.RunCursorTimer();
        EXPECT_EQ(Sent().size(), static_cast<size_t>(std::min(step, 3))) << step;
    }
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(log.notes.back(), ByteString("原料不够"));
    EXPECT_FALSE(ComChooseForm2()->AutoMode);
    EXPECT_FALSE(scene.CursorTimerOn);
    EXPECT_EQ(cursor.CursorNumber, 0);  // the action ends with the refused step
    // The window stays open through automatic crafting.
    EXPECT_NE(ComChooseForm2(), nullptr);
}

TEST_F(CraftFixture, ClosingTheWindowStopsAutomaticCrafting) {
    // Five pieces are more than enough for another craft, so only the closed window can explain
    // why the timer sends nothing.
    Give(44008, 5);
    Open(101, {Blade(34101, 1)});
    ComChooseForm2()->AutoCraft();
    question.Ok();
    ASSERT_EQ(Sent().size(), 1u);
    ComChooseForm2()->Close();
    Frame();
    SetTickNow(TickNow() + 2501);
    scene.RunCursorTimer();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(cursor.CursorNumber, 0);
    EXPECT_FALSE(cursor.ActionMode);
}

TEST_F(CraftFixture, FreeModeAsksWithoutANumber) {
    items.Add(49053, "圣兽蛋", 20);
    // The recipe asks for nine pieces and the bags hold none, yet the question still appears,
    // since free mode does not count materials.
    Open(99, {SkRecipe{49053, {{44008, 9}}}});
    ComChooseForm2()->AutoCraft();
    EXPECT_EQ(question.QuestionText, ByteString("你是否要系统自动帮你逐一合成？"));
}

TEST_F(CraftFixture, StoredAnswersOutliveTheirWindow) {
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    Give(44008, 3);
    Open(101, {Blade(34101, 1)});
    ComChooseForm2()->AutoCraft();
    // The question is left open while its window goes away, so the stored answer must look the
    // window up again instead of keeping a pointer to it.
    ComChooseForm2()->Close();
    Frame();
    ASSERT_EQ(ComChooseForm2(), nullptr);
    question.Ok();  // the answer finds no window: nothing happens
    EXPECT_TRUE(Sent().empty());
    // The equipment choice's procedure likewise.
    items.Add(13205, "升级刀", 5, 30);
    items.Add(13525, "旧刀", 5, 30);
    role.AppendItem(13525, 7, 25);
    Open(13, {SkRecipe{13205, {{44008, 1}}, 1, {{190021, 0}}}});
    ComChooseForm2()->Craft();
    ASSERT_EQ(popup.Lines.size(), 1u);
    ComChooseForm2()->Close();
    Frame();
    popup.ChooseLine(1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CraftFixture, NeedsBoxAndPages) {
    SkRecipe a{34101, {{44008, 2}, {44157, 1}}, 3, {{210061, 40}, {1905, 2}}};
    a.orgRank = 4;  // shown only with a list group
    std::vector<SkRecipe> recipes = {a};
    Open(101, recipes);
    // 44157 has no entry in the item list, so its line shows a blank name with the amount. The
    // rank line is absent because the recipe has no list group yet.
    EXPECT_EQ(ComChooseForm2()->NeedsBox->Items,
              (std::vector<ByteString>{"3 级", "需要原料: 玄铁矿x2", "          x1", "需要技能: 进阶炼铁(日) 40",
                                       "          恒山医术 2"}));
    recipes[0].listGroup = 24000;
    Open(101, recipes);
    EXPECT_EQ(ComChooseForm2()->NeedsBox->Items.back(), ByteString("组织位阶: 4"));
    // The needs are drawn as white lines straight on the window, with no box of the plain
    // list under them.
    {
        // The surface starts black, so a green pixel in the 200 by 150 area could come only from
        // the frame drawn next.
        platform::Surface surface(800, 600);
        surface.Fill(0);
        ScopedGlobal<platform::Surface*> uiSurface(UiSurface(), &surface);
        Frame();
        const TPoint box = ComChooseForm2()->NeedsBox->ScreenPos();
        int green = 0;
        for (int32_t y = box.Y; y < box.Y + 150; ++y)
            for (int32_t x = box.X; x < box.X + 200; ++x) green += surface.PixelAt(x, y) == 0x07E0;
        EXPECT_EQ(green, 0);
    }
    // Headquarters products name their resource codes.
    Open(99, {SkRecipe{49053, {{44156, 5}, {44158, 1}}}});
    EXPECT_EQ(ComChooseForm2()->NeedsBox->Items[1], ByteString("需要原料: 木材x5"));
    EXPECT_EQ(ComChooseForm2()->NeedsBox->Items[2], ByteString("          x1"));
    // 28 lines: pages 0 and 1; 29 lines: page 2 exists.
    for (const size_t n : {size_t{28}, size_t{29}}) {
        std::vector<SkRecipe> many;
        // The five product ids repeat, and repeated products still get a line of their own.
        for (size_t k = 0; k < n; ++k) many.push_back(SkRecipe{static_cast<uint16_t>(16171 + k % 5)});
        Open(45402, many);
        // Five steps are more than there are pages, so this also checks that paging stops at the
        // last one. At 14 lines a page, 28 lines end on page 1 and 29 on page 2.
        for (int k = 0; k < 5; ++k) ComChooseForm2()->PageDown();
        EXPECT_EQ(ComChooseForm2()->Page, n == 28 ? 1 : 2) << n;
        ComChooseForm2()->PageUp();
        // Turning pages leaves no line selected, so a choice made on one page cannot carry over to
        // another.
        EXPECT_EQ(ComChooseForm2()->RecipeList3->ItemIndex, -1);
    }
}

TEST_F(CraftFixture, CategoryWindowOpensTheRecipeWindowOfTheChosenCode) {
    Table({Blade(34121)});
    auto* form = new TRud_ComChooseForm1();
    ComChooseForm1() = form;
    handler.AddForm(form);
    // A tool with no craft categories is turned down, so the form is filled only by the next call.
    EXPECT_FALSE(form->FillCraftCategoryList(45201));
    ASSERT_TRUE(form->FillCraftCategoryList(45417));
    EXPECT_EQ(form->Family, 4);
    EXPECT_EQ(form->ChosenCode, 101);
    EXPECT_EQ(role.CraftKind, 8);
    EXPECT_EQ(form->CategoryList->Items.size(), 6u);
    form->ToggleList();
    EXPECT_TRUE(form->ListOpen);
    // The open list is the hovered element from 20 pixels in (the list stands at
    // (391, 222) on the screen); left of that the window is.
    form->SetVisible(true);
    // The list begins to count at x = 391 + 20 = 411: 416 hits it and 401 falls to the window
    // behind. One of the two must be hovered in either case.
    for (const auto& [x, list] : {std::pair{391 + 25, true}, std::pair{391 + 10, false}}) {
        handler.MouseX = x;
        handler.MouseY = 222 + 20;
        Frame();
        EXPECT_EQ(handler.Hovered == form->CategoryList, list) << x;
        EXPECT_EQ(handler.Hovered == form, !list) << x;
    }
    form->ChooseCategoryLine(1);
    EXPECT_EQ(form->ChosenCode, 102);
    EXPECT_FALSE(form->ListOpen);
    form->ChooseCategoryLine(6);  // past the lines: nothing
    EXPECT_EQ(form->ChosenCode, 102);
    form->Confirm();
    EXPECT_EQ(ComChooseForm1(), nullptr);
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_EQ(ComChooseForm2()->ListKey, 102);
    EXPECT_EQ(ComChooseForm2()->List.products, std::vector<uint16_t>{34121});
    Frame();
    // Cancel frees the table and clears the craft kind.
    ComChooseForm2()->Close();
    Frame();
    Table({Blade(34121)});
    ComChooseForm1() = new TRud_ComChooseForm1();
    handler.AddForm(ComChooseForm1());
    // Shows that the table exists before Cancel, without which the null check afterwards would
    // prove nothing.
    ASSERT_NE(ComPos(), nullptr);
    ComChooseForm1()->FillCraftCategoryList(45236);
    ComChooseForm1()->Cancel();
    EXPECT_EQ(ComPos(), nullptr);
    EXPECT_EQ(ComChooseForm1(), nullptr);
    EXPECT_EQ(role.CraftKind, 0);
}

}  // namespace
}  // namespace qc
