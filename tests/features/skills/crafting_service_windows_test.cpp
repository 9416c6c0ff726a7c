// Through the composition root: the alchemy stove's level, material and count checks, its
// combine steps, the step timeout, the server's step results and the action click that
// interrupts it; the crystal refining
// cells and the refine run; the ancient-weapon upgrade's weapon filter and drops; the
// jewel box's deposit and take-out checks; the wish windows and the wish lanterns.
#include <gtest/gtest.h>

#include "core/stage_weapon_records.h"
#include "features/sects/sect_merge_handlers.h"
#include "features/skills/life_records.h"
#include "features/skills/uvo_weappoweradd.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_gunbulletloaded.h"
#include "features/skills/zil_jewelbox.h"
#include "features/skills/zil_movingpic.h"
#include "features/skills/zil_radar.h"
#include "features/skills/zil_stonemaker.h"
#include "features/skills/zil_wishmsg.h"
#include "platform/vk.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_npc_services.h"
#include "skills_fixture.h"
#include "support/bytes.h"
#include "ui/mav_grid.h"
#include "ui/mouse_routing.h"
#include "ui/qo_cursor.h"
#include "ui/mav_memo.h"
#include "windows/gun_list.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "world/own_points.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc::test {
namespace {

constexpr uint16_t kStoveOre = 700, kStoveHerb = 701;

class CraftServiceWindowsTest : public SkFixture {
protected:
    CraftServiceWindowsTest() {
        items.Add(kStoveOre, "Ore", 20);
        items.Add(kStoveHerb, "Herb", 20);
        items.Add(61538, "Gem1", 20);
        items.Add(61540, "Gem3", 20);
        LifeRecords().Role.StoveKind = 1;
        OwnPoints().AlchemyLevel = 25;
        role.Attr30 = 100;  // room for the test's loads
    }
    ~CraftServiceWindowsTest() override {
        Tqo_Form* const windows[] = {GoldStoveForm(),  ExplainForm(), StoneMaker(),  WeapPowerAdd(),
                                           JewelBoxWindow(), EditWishMsg(), ReadWishMsg(), Radar(),
                                           GunBulletLoaded()};
        for (Tqo_Form* w : windows)
            if (w != nullptr) handler.CloseAndFreeLater(w);
        handler.ProcessQueues();
        FreeWishLightHandler();
        LifeRecords().Stove = {};
        LifeRecords().Role.StoveKind = 0;
        OwnPoints().AlchemyLevel = 0;
        // The gun list's lines name the gun a later bullet window's moves send.
        CommandPanelGunList() = CommandPanelGuns{};
    }
    void Send(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    std::vector<ByteString> Take() { return capture.Drain(); }
    std::vector<ByteString> Notes() { return std::exchange(log.notes, {}); }

    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
};

// ---- the alchemy stove ----------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, StoveLevelsMaterialsAndCounts) {
    Table({SkRecipe{61538, {{kStoveOre, 2}, {kStoveHerb, 1}}}, SkRecipe{61540, {{kStoveOre, 1}}}});
    Give(kStoveOre, 7);
    Give(kStoveHerb, 5);
    Tzil_GoldStoveForm& stove = EnsureGoldStove();

    // Level 25: line 3 (level 26) is refused, line 1 passes and finds min(7/2, 5/1) = 3.
    stove.ChooseTreasure(3);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"等级不足"}));
    stove.ChooseTreasure(1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(stove.ProductId, 61538);
    EXPECT_EQ(stove.MaxCount, 3);
    EXPECT_EQ(prompt.Caption, ByteString("目前身上有3份原料可以合成「Gem1」，你要系统自动帮你合成吗？"));

    struct Case {
        const char* text;
        const char* note;
    };
    // A non-digit answer is no number (even when cancelled); more than the materials allow
    // is refused.
    for (const Case& c : {Case{"3a", "请输入正确数字"}, Case{"4", "超过可合成数量数量"}}) {
        stove.ConfirmCount(true, c.text);
        EXPECT_EQ(Notes(), (std::vector<ByteString>{c.note})) << c.text;
    }
    stove.ConfirmCount(false, "x");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请输入正确数字"}));
    // An empty answer passes the digit test but is no count without a servant: nothing
    // starts and nothing is said.
    stove.ConfirmCount(true, "");
    stove.ConfirmCount(false, "");
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Take().empty());
    stove.ConfirmCount(true, "3");
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 3);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x1D}) + U16(1)}));

    // A load at the limit refuses the step and ends the run.
    role.Attr30 = 0;
    stove.ConfirmCount(true, "2");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"负重超载,无法合成"}));
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(CraftServiceWindowsTest, StoveStepsRunOnServerResultsAndPokeOnceAfterTheTimeout) {
    Table({SkRecipe{61538, {{kStoveOre, 1}}}});
    Give(kStoveOre, 5);
    Tzil_GoldStoveForm& stove = EnsureGoldStove();
    stove.ChooseTreasure(1);
    stove.ConfirmCount(true, "2");
    Take();

    // The step starts; without a result for five minutes the server is poked once.
    Send(189, B(35));
    EXPECT_EQ(LifeRecords().Stove.StartTime, 100000u);
    SetTickNow(100000 + 299999);
    stove.CheckStepTimeout();
    EXPECT_TRUE(Take().empty());
    SetTickNow(100000 + 300000);
    stove.CheckStepTimeout();
    SetTickNow(100000 + 600000);
    stove.CheckStepTimeout();
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x1E})}));

    // A failed step still counts down and starts the next; the last one ends the run.
    Send(189, B(36) + U16(0) + U16(0) + B(0) + B(1));
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 1);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x1D}) + U16(1)}));
    Send(189, B(36) + U16(61538) + U16(0) + B(0) + B(1));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"合成失败", "得到Gem1"}));
    EXPECT_EQ(role.CountItem(61538), 1);
    EXPECT_EQ(LifeRecords().Stove.ResultFlag, 1);

    // After a reconnect the saved run opens the stove again and goes on with a step.
    GoldStoveForm()->Close();
    NpcWindows().Open("", "Tzil_GoldStoveForm", {"Resume", {4, 61538}, {}, {}});
    ASSERT_NE(GoldStoveForm(), nullptr);
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 4);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x1D}) + U16(1)}));
}

TEST_F(CraftServiceWindowsTest, AnActionClickInterruptsTheStoveAndEndsTheAction) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    Table({SkRecipe{61538, {{kStoveOre, 1}}}});
    Give(kStoveOre, 5);
    Tzil_GoldStoveForm& stove = EnsureGoldStove();
    stove.ChooseTreasure(1);
    stove.ConfirmCount(true, "2");
    Send(189, B(35));
    Take();
    Notes();
    struct Case {
        int32_t cursor;
        uint8_t servant;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    // Only the combining cursor interrupts the server's run (a hired servant is sent off
    // first); any cursor ends the stove's wait and the action.
    const Case cases[] = {
        {Tzil_GoldStoveForm::kCombineCursor, 1, {B({158, 38}), B({0xA0, 0x1F})}, {"脚夫功能已取消", "合成中断"}},
        {Tzil_GoldStoveForm::kCombineCursor, 0, {B({0xA0, 0x1F})}, {"合成中断"}},
        {47, 1, {}, {}},
    };
    for (const Case& k : cases) {
        EnsureHighLevelSkill().ServantHired = k.servant;
        HighLevelSkill()->SynthesisLeft = 2;
        LifeRecords().Stove.StartTime = 5;
        cursor.SetCursor(k.cursor);
        cursor.SetActionMode(true);
        EXPECT_TRUE(ActionClick(0, 0, 400, 300)) << k.cursor;
        EXPECT_EQ(Take(), k.sent) << k.cursor;
        EXPECT_EQ(Notes(), k.notes) << k.cursor;
        EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 0);
        EXPECT_EQ(LifeRecords().Stove.StartTime, 0u);
        EXPECT_EQ(HighLevelSkill()->ServantHired, k.cursor == 47 ? 1 : 0);
        EXPECT_EQ(cursor.CursorNumber, 0);
        EXPECT_FALSE(cursor.ActionMode);
    }
    // Without the stove the click is not taken here.
    GoldStoveForm()->Close();
    cursor.SetActionMode(true);
    EXPECT_FALSE(ActionClick(0, 0, 400, 300));
    EXPECT_TRUE(Take().empty());
}

TEST_F(CraftServiceWindowsTest, StoveServantRulesAndTheInstructions) {
    Table({SkRecipe{61538, {{kStoveOre, 1}}}});
    EnsureHighLevelSkill().ServantHired = 1;
    Tzil_GoldStoveForm& stove = EnsureGoldStove();
    OwnPoints().AlchemyLevel = 100;
    stove.ChooseTreasure(5);
    role.Money = 219;
    stove.ChooseTreasure(1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请先取消雇用仆人才能练制5级以上虚拟宝物", "雇用仆人状态下 金钱不足"}));
    // With a servant the count is always 144, whatever the materials.
    role.Money = 220;
    stove.ChooseTreasure(1);
    EXPECT_EQ(prompt.Caption, ByteString("你要系统自动帮你合成吗？"));
    stove.ConfirmCount(true, "1");
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 144);
    EXPECT_EQ(Take().size(), 1u);
    // The servant's question needs no number: OK on an empty answer starts the run too.
    HighLevelSkill()->SynthesisLeft = 0;
    stove.ConfirmCount(true, "");
    EXPECT_EQ(HighLevelSkill()->SynthesisLeft, 144);
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_TRUE(Notes().empty());

    // The stove item's instructions open the stove only with an alchemy mode learnt.
    GoldStoveForm()->Close();
    LifeRecords().Role.StoveKind = 0;
    NpcWindows().Open("", "Tzil_ExplainForm", {"Open", {}, {}, {}});
    ASSERT_NE(ExplainForm(), nullptr);
    ExplainForm()->OpenStove();
    EXPECT_EQ(ExplainForm(), nullptr);
    EXPECT_EQ(GoldStoveForm(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"无炼金术技能 无法使用此工具"}));
}

// ---- crystal refining -----------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, RefiningCellsTakeTheirCrystalsAndTheIdsGoOutAfterFiveSeconds) {
    struct Case {
        int32_t cell;
        uint16_t id;
        bool taken;
    };
    for (const Case& c : {Case{0, 36035, true}, Case{1, 36035, false}, Case{2, 36035, true}, Case{1, 36051, true},
                          Case{2, 59231, false}, Case{2, 44070, true}, Case{0, 36041, false}})
        EXPECT_EQ(Tzil_StoneMaker::CellAccepts(c.cell, c.id), c.taken) << c.cell << " " << c.id;

    items.Add(36035, "CrystalA", 34);
    items.Add(36051, "CrystalB", 34);
    Give(36035, 1, 0, 7);
    Give(36051, 1);
    Tzil_StoneMaker& w = EnsureStoneMaker();
    w.StartRefining();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"晶炼资料不足喔"}));

    // A real drag from the bag grid: B refuses crystal A with the note, A takes it.
    w.BagGrid->Tag = 3;
    TMav_GridImage* first = w.BagGrid->CellAt(0, 0);
    w.BagGrid->CellDropped(first, w.Cells[1]->CellAt(0, 0));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"该栏位无法放置此物品"}));
    w.BagGrid->CellDropped(first, w.Cells[0]->CellAt(0, 0));
    EXPECT_EQ(w.Slots[0].ItemId, 36035);
    EXPECT_EQ(w.Slots[0].ItemByte, 7);
    // Nothing goes back by a drag; a right-click returns it.
    w.Cells[0]->CellDropped(w.Cells[0]->CellAt(0, 0), first);
    EXPECT_EQ(w.Slots[0].ItemId, 36035);
    w.ReturnFromCell(0);
    EXPECT_EQ(w.Slots[0].ItemId, 0);
    EXPECT_TRUE(w.DropOnCell(0, 36035, 7));
    EXPECT_TRUE(w.DropOnCell(1, 36051, 0));

    w.StartRefining();
    EXPECT_FALSE(w.RefineButton->Visible);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x4D})}));
    SetTickNow(100000 + 5000);
    w.Animate();
    EXPECT_TRUE(Take().empty());
    SetTickNow(100000 + 5001);
    w.Animate();
    // Cell C stays empty: its id goes as 0.
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x4E}) + U16(36035) + U16(36051) + U16(0)}));
    EXPECT_TRUE(w.RefineButton->Visible);
    EXPECT_EQ(w.AnimationStart, 0u);
    EXPECT_EQ(w.Slots[0].ItemId, 0);
}

// ---- ancient-weapon upgrade -----------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, WeaponUpgradeListsTheFiguresWeaponsAndChecksItsCells) {
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_Man& own = *men.GetMan(men.AddMan(5));
    men.OwnAvatarId = 5;
    own.Transformed = 1;
    own.TransformSprite = 9606;
    const std::vector<uint16_t> weapons = {11180, 11182, 12183, 13107, 14097, 15121, 18122, 18124};
    for (uint16_t id : weapons) {
        items.Add(id, "Blade", 1);
        Give(id, 1, 77);
    }
    items.Add(44080, "Crystal", 34);
    Give(44080, 1);
    // The weapon with serial 77 of item 11182 is registered; 12183's is not.
    ByteString record = U16(77) + I32(1) + U16(11182);
    record.resize(StageWeaponRecords::kAttributeSize);
    ASSERT_TRUE(client.Context().WeaponRecords().AddOwn(StageWeaponRecords::kAttribute, record));

    Tuvo_WeapPowerAdd& w = EnsureWeapPowerAdd();
    std::vector<uint16_t> listed;
    for (const TGridEntry& e : w.BagGrid->TabEntries[0])
        if (e.Code != 0) listed.push_back(e.Code);
    EXPECT_EQ(listed, (std::vector<uint16_t>{11182, 12183, 13107, 14097, 15121, 18122}));
    EXPECT_EQ(w.BagGrid->TabEntries[3].size(), role.Bag(4).Length + 0u);

    // A crystal (from tab 4) on the weapon cell; an unregistered weapon is refused silently.
    w.BagGrid->Tag = 3;
    EXPECT_FALSE(w.DropWeapon(44080, 0, 0));
    w.BagGrid->Tag = 0;
    EXPECT_FALSE(w.DropWeapon(12183, 77, 0));
    EXPECT_FALSE(w.DropCrystal(11182, 77, 0));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"请挑选上古武器", "请放入属性水晶"}));
    EXPECT_TRUE(w.DropWeapon(11182, 77, 0));
    EXPECT_TRUE(w.DropCrystal(44080, 0, 0));
    w.Upgrade();
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x31, 0x72}) + U16(77) + U16(44080)}));
    EXPECT_EQ(WeapPowerAdd(), nullptr);

    // A weapon dragged back from its cell onto a filled bag place leaves the cell empty and
    // the slot clear, so OK sends nothing (the sorted bag grid keeps its place's entry).
    Tuvo_WeapPowerAdd& back = EnsureWeapPowerAdd();
    back.BagGrid->Tag = 0;
    TMav_GridImage* weaponPlace = nullptr;
    for (int32_t col = 0; col < 5 && weaponPlace == nullptr; ++col)
        if (const TGridEntry* e = back.BagGrid->EntryAt(back.BagGrid->PlaceOf(*back.BagGrid->CellAt(col, 0)));
            e != nullptr && e->Code == 11182)
            weaponPlace = back.BagGrid->CellAt(col, 0);
    ASSERT_NE(weaponPlace, nullptr);
    back.BagGrid->CellDropped(weaponPlace, back.WeaponCell->CellAt(0, 0));
    ASSERT_EQ(back.Weapon.ItemId, 11182);
    TMav_GridImage* filled = nullptr;
    for (int32_t col = 0; col < 5 && filled == nullptr; ++col)
        if (const TGridEntry* e = back.BagGrid->EntryAt(back.BagGrid->PlaceOf(*back.BagGrid->CellAt(col, 0)));
            e != nullptr && e->Code != 0)
            filled = back.BagGrid->CellAt(col, 0);
    ASSERT_NE(filled, nullptr);
    back.WeaponCell->CellDropped(back.WeaponCell->CellAt(0, 0), filled);
    EXPECT_EQ(back.Weapon.ItemId, 0);
    ASSERT_NE(back.WeaponCell->EntryAt(0), nullptr);
    EXPECT_EQ(back.WeaponCell->EntryAt(0)->Code, 0);
    back.Upgrade();
    EXPECT_TRUE(Take().empty());

    // The close button never sends; OK with a cell empty only closes.
    Tuvo_WeapPowerAdd& again = EnsureWeapPowerAdd();
    EXPECT_TRUE(again.DropWeapon(11182, 77, 0));
    again.Upgrade();
    EnsureWeapPowerAdd().Close();
    EXPECT_TRUE(Take().empty());
}

// ---- the jewel box --------------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, JewelBoxKeepsFiveOfAKindAndThirtyKinds) {
    items.Add(59201, "Pearl", 34);
    items.Record(59201).Weight = 3;
    items.Add(59202, "Jade", 34);
    items.Add(59203, "Amber", 34);
    Give(59201, 2);
    Give(kStoveOre, 1);
    Send(188, B(79) + U16(59201) + B(3) + U16(59202) + B(5));
    ASSERT_NE(JewelBoxWindow(), nullptr);
    Tzil_JewelBox& box = *JewelBoxWindow();
    EXPECT_EQ(box.Listed, 2);
    EXPECT_EQ(box.VisibleRows, 2);
    EXPECT_EQ(box.JewelGrid->TabEntries[0][0].Code, 59201);  // only the carried jewels

    box.Deposit(59202);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已超过存放上限"}));
    box.Deposit(59201);
    EXPECT_EQ(prompt.Caption, ByteString("您将存入Pearl  请输入数量 1..2"));
    // Beyond the room offered or what is carried; then a fitting number goes out.
    box.DepositAnswer(true, 3);
    box.DepositAnswer(true, 2);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x41}) + U16(59201) + B(2)}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"输入数量不符"}));
    box.DepositAnswer(false, 1);
    box.DepositAnswer(true, -1);
    EXPECT_TRUE(Take().empty());

    // Taking out needs room for all the stored pieces (3 of 3 each) over the load (two
    // carried: 6), even when fewer are taken.
    box.TakeOut(0);
    EXPECT_EQ(prompt.Caption, ByteString("您将提领Pearl  请输入数量 1..3"));
    role.Attr30 = 0;
    role.Attr36 = 5;  // limit 15 = 3 x 3 + 6
    box.TakeOutAnswer(true, 4);
    box.TakeOutAnswer(true, 3);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x42}) + U16(59201) + B(3)}));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"输入数量不符"}));
    role.Attr36 = 4;
    box.TakeOutAnswer(true, 1);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"负重不足"}));
    EXPECT_TRUE(Take().empty());

    // The server's answer closes the box; thirty stored kinds leave no room for a 31st.
    Send(188, B(80) + U16(59201) + B(2));
    EXPECT_EQ(JewelBoxWindow(), nullptr);
    Notes();
    ByteString full;
    for (uint16_t k = 0; k < 31; ++k) full += U16(static_cast<uint16_t>(59230 + k)) + B(1);
    Send(188, B(79) + full);
    ASSERT_NE(JewelBoxWindow(), nullptr);
    EXPECT_EQ(JewelBoxWindow()->Listed, 30);
    JewelBoxWindow()->Deposit(59203);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"聚宝盒空间已满"}));
    // The list scrolls no further than its last six kinds.
    for (int k = 0; k < 30; ++k) JewelBoxWindow()->ScrollBy(1);
    EXPECT_EQ(JewelBoxWindow()->ScrollPosition, 24);
}

// ---- the resource radar --------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, RadarSweepsOnceThenShowsItsButtonsByLevel) {
    Send(189, B(1) + B(1) + B(3) + B(2) + U16(0x1234));
    ASSERT_NE(Radar(), nullptr);
    Tzil_Radar& radar = *Radar();
    EXPECT_EQ(radar.ArrowX, 55);
    EXPECT_EQ(radar.ArrowY, 5);
    // Twelve sweep steps, each once more than 400 ms have passed; the blip follows.
    uint32_t now = 100000;
    for (int k = 1; k <= 12; ++k) {
        SetTickNow(now += 400);
        radar.Paint();
        EXPECT_EQ(radar.Sweeps, k - 1);
        SetTickNow(now += 1);
        radar.Paint();
        EXPECT_EQ(radar.Sweeps, k);
    }
    SetTickNow(now += 201);  // level 3 steps its blip every 200 ms
    radar.Paint();
    EXPECT_EQ(radar.BlipFrame, 1);
    // Level 3: only the cancel button, once five minutes passed since the report.
    EXPECT_FALSE(radar.ApplyButton->Visible);
    EXPECT_FALSE(radar.CancelButton->Visible);
    SetTickNow(100000 + 300001);
    radar.Paint();
    EXPECT_TRUE(radar.CancelButton->Visible);
    // A new report restarts the wait but not the sweep; level 0 shows both buttons.
    Send(189, B(1) + B(1) + B(0) + B(9) + U16(0x4321));
    EXPECT_EQ(radar.ArrowX, 55);  // a direction outside 1-8 keeps the arrow
    radar.Paint();
    EXPECT_EQ(radar.Sweeps, 12);
    EXPECT_TRUE(radar.ApplyButton->Visible);
    EXPECT_TRUE(radar.CancelButton->Visible);
    radar.Apply();
    radar.CancelSearch();
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x02}) + U16(0x4321) + B(1), B({0xA0, 0x02}) + U16(0x4321) + B(2)}));
}

// ---- bullet loading ------------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, BulletLoadingPacesClicksAndKeepsTheGunsCount) {
    // Nothing to load and nothing to take out: only the note.
    OpenGunBulletWindow(Rzil_GunInfo{"Musket", "3X3", 45500, 0x0102, 9, 3, 0, 3}, 1);
    EXPECT_EQ(GunBulletLoaded(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你身上没有子弹可装填, 这把枪也没有子弹可取出"}));

    items.Add(Tzil_GunBulletLoaded::kBullet, "Bullet", 20);
    Give(Tzil_GunBulletLoaded::kBullet, 2, 0, 5);
    OpenGunBulletWindow(Rzil_GunInfo{"Musket", "3X3", 45500, 0x0102, 9, 3, 1, 2}, 1);
    ASSERT_NE(GunBulletLoaded(), nullptr);
    Tzil_GunBulletLoaded& win = *GunBulletLoaded();
    EXPECT_EQ(win.BagBullets, 2);
    EXPECT_EQ(win.GunGrid->RowCountShown, 3);
    EXPECT_EQ(win.GunGrid->ScrollBar, nullptr);
    const ByteString load = B({0xA3, 0x07}) + U16(45500) + U16(0x0102) + B(9);
    const ByteString unload = B({0xA3, 0x08}) + U16(45500) + U16(0x0102) + B(9);

    // Right clicks: at most one move per 500 ms.
    SetTickNow(100000 + 499);
    win.LoadOnClick(0, 5, 0);
    EXPECT_TRUE(Take().empty());
    SetTickNow(100000 + 500);
    win.LoadOnClick(0, 5, 0);
    EXPECT_EQ(Take(), (std::vector<ByteString>{load}));
    EXPECT_EQ(win.BagBullets, 1);
    EXPECT_EQ(win.Gun.Remaining, 1);

    // A gun bullet dragged to a free bag place unloads; a bag bullet dropped on a gun
    // bullet unloads, then loads, and leaves the bag count as it was.
    win.GunGrid->CellDropped(win.GunGrid->CellAt(0, 0), win.BagGrid->CellAt(0, 1));
    EXPECT_EQ(Take(), (std::vector<ByteString>{unload}));
    EXPECT_EQ(win.BagBullets, 2);
    win.BagGrid->CellDropped(win.BagGrid->CellAt(0, 0), win.GunGrid->CellAt(0, 1));
    EXPECT_EQ(Take(), (std::vector<ByteString>{unload, load}));
    EXPECT_EQ(win.BagBullets, 2);
    EXPECT_EQ(win.Gun.Current, 1);

    // The window counts the gun's space after every move and refuses a load once full.
    SetTickNow(100000 + 1001);
    win.LoadOnClick(0, 5, 1);
    EXPECT_TRUE(win.Load());
    EXPECT_EQ(win.Gun.Remaining, 0);
    EXPECT_EQ(Take().size(), 2u);
    EXPECT_FALSE(win.Load());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你的枪枝已无法再装填子弹了"}));

    // A gun of 24 places scrolls its column of four.
    Tzil_GunBulletLoaded big(Rzil_GunInfo{"Cannon", "5X5", 45501, 0, 0, 24, 0, 24});
    EXPECT_EQ(big.GunGrid->RowCountShown, 4);
    EXPECT_NE(big.GunGrid->ScrollBar, nullptr);
}

TEST_F(CraftServiceWindowsTest, GunListOpensTheChosenGunAndTheServersAnswersSwapIt) {
    TMav_Form popup;
    ScopedGlobal<TMav_Form*> popupGlobal{Mav_Form(), &popup};
    items.Add(14901, "Musket", 1);
    items.Add(14905, "Gatling", 1);
    items.Add(11101, "Blade", 1);
    items.Add(Tzil_GunBulletLoaded::kBullet, "Bullet", 20);
    // The musket holds 2 bullets (bits 2-7) and counts 1 in its upper bits (space 3 - 1);
    // the blade is no gun.
    Give(14901, 1, 0x0408, 7);
    Give(11101, 1);
    Give(14905, 1, 0, 9);
    NpcWindows().Open("", "Tzil_GunBulletLoaded", {"ShowGunList", {}, {}, {}});
    ASSERT_TRUE(popup.ListShown());
    EXPECT_EQ(popup.Title, "请选择欲装填枪枝");
    // The tool box's ground ("cwugon2", 295 wide and 326 high).
    EXPECT_EQ((std::vector<int32_t>{popup.Left, popup.Top, popup.Width, popup.Height}),
              (std::vector<int32_t>{280, 140, 295, 326}));
    EXPECT_EQ(popup.Header, ByteString("枪枝名称  装弹数量  目前弹量  剩余空间"));
    EXPECT_EQ(popup.Lines, (std::vector<ByteString>{"Musket 3 2 2", "Gatling 24 0 24"}));
    ASSERT_EQ(CommandPanelGunList().List.size(), 2u);
    EXPECT_EQ(CommandPanelGunList().List[0].Range, "3X3");
    EXPECT_EQ(CommandPanelGunList().List[1].Range, "6X6");

    // The empty Gatling with no bullet in the bag: only the note.
    popup.ChooseLine(2);
    EXPECT_EQ(GunBulletLoaded(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你身上没有子弹可装填, 这把枪也没有子弹可取出"}));

    ShowGunList();
    popup.ChooseLine(1);
    ASSERT_NE(GunBulletLoaded(), nullptr);
    EXPECT_EQ(CommandPanelGunList().Chosen, 1);
    Tzil_GunBulletLoaded& win = *GunBulletLoaded();
    EXPECT_EQ(win.Gun.Current, 2);
    SetTickNow(100000 + 600);
    win.UnloadOnClick(0, 200, 0);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA3, 0x08}) + U16(14901) + U16(0x0408) + B(7)}));

    // The server's answer (190/10) gives the musket a new variant: the bag's gun and the
    // list's line are swapped, and the next request names the new gun.
    Send(190, B(10) + U16(14901) + U16(0x0404) + B(7));
    EXPECT_EQ(role.CountItemVariant(14901, 0x0408, 7), 0);
    EXPECT_EQ(role.CountItemVariant(14901, 0x0404, 7), 1);
    EXPECT_EQ(role.CountItem(Tzil_GunBulletLoaded::kBullet), 1);
    EXPECT_EQ(CommandPanelGunList().List[0].Variant, 0x0404);
    EXPECT_EQ(CommandPanelGunList().List[0].Current, 1);
    EXPECT_EQ(CommandPanelGunList().List[0].Remaining, 2);
    SetTickNow(100000 + 1200);
    win.LoadOnClick(0, 200, 0);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA3, 0x07}) + U16(14901) + U16(0x0404) + B(7)}));

    // An answer with no chosen line changes no gun.
    CommandPanelGunList().Chosen = 0;
    Send(190, B(9) + U16(14901) + U16(0x0408) + B(7));
    EXPECT_EQ(role.CountItemVariant(14901, 0x0404, 7), 1);
}

TEST_F(CraftServiceWindowsTest, AMiniGamesEndShowsTheStoveAgainAndTheMapFrameTimesItsStep) {
    SmallGameService& games = client.Context().SmallGames();
    EXPECT_FALSE(games.ResumeAlchemyStove());
    Table({SkRecipe{61538, {{kStoveOre, 1}}}});
    Give(kStoveOre, 5);
    Tzil_GoldStoveForm& stove = EnsureGoldStove();
    handler.SetFormVisible(&stove, false);
    EXPECT_TRUE(games.ResumeAlchemyStove());
    handler.ProcessQueues();
    EXPECT_TRUE(stove.Visible);

    // On the map the frame pokes a step the server left without a result for five minutes.
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    stove.ChooseTreasure(1);
    stove.ConfirmCount(true, "2");
    Send(189, B(35));
    Take();
    SetTickNow(100000 + 300000);
    scene.RunMapObjects(nullptr);
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0xA0, 0x1E})}));
}

// ---- moving scene pictures ------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, MovingPicturesStepAndEnd) {
    // The trap: frames 0-3 for 560 ms each, ended by the fourth step.
    Tzil_MovinGjiguan trap(3, 10, 20, 0);
    for (int32_t frame = 0; frame < 3; ++frame) {
        SetTickNow(100000 + 560 * (frame + 1));
        trap.Animate();
        EXPECT_EQ(trap.Frame, frame);
        SetTickNow(100000 + 560 * (frame + 1) + 1 + frame);
        trap.Animate();
        EXPECT_EQ(trap.Frame, frame + 1);
    }
    EXPECT_TRUE(trap.Active);
    SetTickNow(100000 + 5000);
    trap.Animate();
    EXPECT_FALSE(trap.Active);
    EXPECT_EQ(trap.Frame, 3);

    // Fog drifting out at the top left comes back from the bottom right.
    SetTickNow(200000);
    Tzil_MovingPic fog(0, 0);
    fog.Fogs[0].X = -396;
    fog.Fogs[0].Y = 0;
    SetTickNow(200100);
    fog.Move();
    EXPECT_GE(fog.Fogs[0].X, 700);
    EXPECT_LT(fog.Fogs[0].X, 1500);
    EXPECT_GE(fog.Fogs[0].Y, 350);
    EXPECT_LT(fog.Fogs[0].Y, 750);

    // The volley ends when its first arrow leaves the area.
    Tzil_MovingArrow arrows(0, 0);
    int32_t steps = 0;
    while (arrows.Alive && steps < 100) {
        SetTickNow(200000 + 10 * ++steps);
        arrows.Move();
    }
    EXPECT_EQ(steps, 11);  // arrow 7 from (800, 400) by (-55, -46) passes y -80 first
}

// ---- wishes ---------------------------------------------------------------------------------

TEST_F(CraftServiceWindowsTest, WishWritingSendsTheJoinedLinesAndEscapeLeaves) {
    Send(188, B(77) + B(1));
    Send(188, B(76) + B(9));
    ASSERT_NE(EditWishMsg(), nullptr);
    Tzil_EditWishMsg& w = *EditWishMsg();
    EXPECT_EQ(w.Lantern, 9);
    w.Memo->Lines = {""};
    w.SendWish();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你还没许愿啊"}));
    EXPECT_EQ(EditWishMsg(), &w);
    w.Memo->Lines = {"ab", "cd"};
    w.SendWish();
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x3E, 9}) + "abcd"}));
    EXPECT_EQ(EditWishMsg(), nullptr);

    Send(188, B(76) + B(4));
    uint16_t key = platform::VK_ESCAPE;
    EditWishMsg()->Memo->KeyDown(key, 0);
    EXPECT_EQ(EditWishMsg(), nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(CraftServiceWindowsTest, WishLanternsNameWishersAndAnswerClicks) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Send(188, B(77) + B(1));
    Tzil_WhishLightHandler& h = *WishLightHandler();
    EXPECT_EQ(h.Lights[19].X, 2799);
    EXPECT_EQ(h.Lights[35].Y, 656);

    // Lanterns show only on the wish map.
    scene.CurrentMapId = 2807;
    EXPECT_TRUE(h.VisibleLights(0, 300).empty());
    scene.CurrentMapId = 2808;
    EXPECT_EQ(h.VisibleLights(0, 300).size(), 16u);  // lanterns 1-8 and 21-28 lie left of x 895

    Send(188, B(74) + I32(999) + B(3) + "luck");
    EXPECT_EQ(h.Lights[2].Owner, ByteString("不在线上"));
    h.Lights[2].Click();
    ASSERT_NE(ReadWishMsg(), nullptr);
    EXPECT_EQ(ReadWishMsg()->Wish, ByteString("luck"));
    ReadWishMsg()->MouseDown(0, 0, 0);
    EXPECT_EQ(ReadWishMsg(), nullptr);

    // An empty lantern is asked for until the own wish of the day arrives.
    h.Lights[0].Click();
    EXPECT_EQ(Take(), (std::vector<ByteString>{B({0x9E, 0x3F, 1})}));
    h.OwnLight = true;
    h.Lights[0].Click();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你今天许过愿了"}));
}

}  // namespace
}  // namespace qc::test
