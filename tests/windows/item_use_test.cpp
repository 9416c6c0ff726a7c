// The item-use frame as a table of items: which check or step claims each (items that
// several steps could claim included), its exact note or the operation it calls; the
// study checks of manuals; the answers of the use questions with learn points kept in
// their 16-bit field; the own character's use that refuses while unconscious.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "engine/tables/effect_table.h"
#include "engine/tables/item_table.h"
#include "engine/tables/timed_effect.h"
#include "net/qo_comm.h"
#include "inventory_fixture.h"
#include "support/effect_table_writer.h"
#include "support/fake_battle.h"
#include "windows/clay_figure_link.h"
#include "windows/qo_okcancelform.h"
#include "world/lifelong_sect.h"
#include "world/own_role_service.h"

namespace qc::test {
namespace {

// A battle of a chosen fight kind (-1: no battle).
class UseFrameBattle final : public FakeBattle {
public:
    // Zero already counts as a battle, because only negative kinds mean none. Both answers come
    // from the one field, so a case that sets `kind` can't claim a battle in one and deny it in
    // the other.
    bool InBattle() override { return kind >= 0; }
    int32_t RunningFightKind() override { return kind; }
    bool WeaponEffectRunning() override { return weaponEffect; }
    int32_t kind = -1;
    bool weaponEffect = false;  // an attribute-weapon effect of the battle runs
};

// The running battle's clay-figure value (0: no figure acts).
class UseFrameClay final : public ClayFigureLink {
public:
    int32_t ClayFigureValue() override { return value; }
    int32_t value = 0;
};

// Shows a real item form on the fixture's screen and presses its slots, while the fixture's
// recorders collect notes and calls. The constructor registers one item for each path the frame
// can take. Tests then fill a bag, press a slot and compare what was recorded.
class ItemUseFrameTest : public InventoryFixture {
public:
    // Public because the case lambdas reach these members through an `ItemUseFrameTest&`. A test
    // body is a class derived from this fixture, and C++ lets it use protected members only
    // through its own type.
    UseFrameBattle battle_;  // the cases choose the battle's fight kind
    UseFrameClay clay_;
    // Declared after `clay_`, which it links: members are built in order of declaration and
    // destroyed in reverse, so the link ends before the object it points to.
    ScopedLinks<ClayFigureLink> clayHere_{ClayFigureSlot(), clay_};

protected:
    ItemUseFrameTest() {
        // The form works on the bag its Tag names. Bag 3 holds the usable items here, which is why
        // the recorded calls start with 3; the equipment tests switch Tag to 1 or 2.
        form_.Tag = 3;
        // Each returned record is filled in before the next Add, so no reference is needed across
        // a later insertion.
        ItemRd& effect = items_.Add(28500, 20, "效果丹");
        effect.UseAction = 6;
        // Must match the id of the effect loaded below. 28501 names 99 instead, and so ends in the
        // note that the effect could not be added.
        effect.UseParam = 7;
        ItemRd& broken = items_.Add(28501, 20, "坏丹");
        broken.UseAction = 6;
        broken.UseParam = 99;  // not in the effect table
        ItemRd& food = items_.Add(28502, 20, "饭");
        // The bonus of 30 under code 52 is added to the role's Attr52 for the satiety test: 70 +
        // 30 = 100 may still eat, 71 + 30 = 101 may not. The record carries two bonuses, and a
        // refusal still gives a single note.
        food.Bonus1Code = 40;
        food.Bonus2Code = 52;
        food.Bonus2Value = 30;
        items_.Add(28503, 20, "杂物");
        items_.Add(33719, 20, "毕业令");
        items_.Add(63589, 20, "毕业令");
        items_.Add(63032, 20, "令");
        items_.Add(28290, 20, "商品");   // merchants may not, and not in battle
        items_.Add(28409, 20, "药");
        items_.Add(28408, 20, "无");
        items_.Add(58521, 20, "组");
        items_.Add(48016, 20, "战");
        context_.battle.Set(&battle_);
        ItemRd& art = items_.Add(28504, 20, "秘籍");
        // The level counts only for a role that knows the art: art 300 at level 49 is refused,
        // while a role that never learned it passes.
        art.NeedArtId = 300;
        art.NeedArtLevel = 50;
        ItemRd& helmet = items_.Add(11500, 1, "盔");
        // 11501 below gets no EquipSlot, which makes it the item of an equipment bag that can't be
        // put on.
        helmet.EquipSlot = 1;
        items_.Add(11501, 1, "无位");
        EffectSpec spec;
        spec.id = 7;
        // Kind 13 lies in the range 13 to 15, for which the inventory stays open after use and a
        // running effect is asked about first. Another kind here would change the results of both
        // tests.
        spec.kind = 13;
        spec.name = "效果";
        // The table is filled through the loader from built bytes. The tests later compare with
        // the records that FindEffect returns from this same table.
        effects_.LoadFromBytes(BuildEffectTable({spec}));
        own_.hud.sectId = 5;
        screen_.handler_.AddForm(&form_);
        form_.SetVisible(true);
    }
    // The handler belongs to the base fixture and outlives `form_`, so the form has to be taken
    // out here or the handler would keep a pointer to a destroyed object.
    ~ItemUseFrameTest() override { screen_.handler_.RemoveForm(&form_); }

    // Right press on the slot showing entry `index` (first row 0).
    void Press(int slot) {
        // A draw precedes each press, so a test may change Tag or the bag's contents between two
        // presses.
        form_.Draw(screen_.handler_);
        form_.Slots[static_cast<size_t>(slot)]->RightMouseDown(0, 0, 0);
    }
    // Flattens each note to "kind:text", as in "0:使用条件不符". Comparing the whole vector checks the
    // number and order of the notes as well as their wording.
    std::vector<std::string> Notes() const {
        std::vector<std::string> n;
        for (const auto& [text, kind] : log_.notes) n.push_back(std::to_string(kind) + ":" + text);
        return n;
    }
    // Looks for the form in the handler's queue of pending hides and not at its visibility. The
    // queue keeps its entries between presses, so a test has to check for "not queued" before a
    // press that queues the form.
    bool HideQueued() const {
        const auto& q = screen_.handler_.HideQueue;
        return std::find(q.begin(), q.end(), &form_) != q.end();
    }

    // The form and the effect table each stand before the scoped global that points to them, so
    // the global's scope ends first on destruction.
    Tqo_ItemForm form_;
    ScopedGlobal<Tqo_ItemForm*> formHere_{ItemForm(), &form_};
    TEffectTBManager effects_;
    ScopedGlobal<TEffectTBManager*> effectsGlobal_{EffectTable(), &effects_};
};

// Each row compares all three lists, so an empty list asserts that the step was not reached. Some
// rows meet two conditions to fix the order: map 1802 with figure 12 must give the prison note,
// not the merchant one. Other rows stand on both sides of a limit, such as sects 100 and 101 for
// 33719, or 99 and 100 for 63589. The rows that ask expect three empty lists, since no use goes
// out before the answer.
TEST_F(ItemUseFrameTest, ChecksAndStepsInTheirOrder) {
    struct Case {
        const char* what;
        uint16_t id;
        uint8_t state;
        // Null leaves the default state. Otherwise it changes the state after the reset and after
        // the item is in the bag.
        std::function<void(ItemUseFrameTest&)> setup;
        std::vector<std::string> notes;
        std::vector<std::string> own;   // operations of the own character
        std::vector<std::string> use;   // the item-use service (families, kind)
    } cases[] = {
        {"special scene 15933", 28503, 0, [](auto& t) { t.scene_.map = 15933; }, {"0:特殊场景不能使用此指令"}, {}, {}},
        {"special scene 15935", 28503, 0, [](auto& t) { t.scene_.map = 15935; }, {"0:特殊场景不能使用此指令"}, {}, {}},
        {"15934 is not special", 28503, 0, [](auto& t) { t.scene_.map = 15934; }, {}, {},
         {"family 3,0,0", "kind 3,0,0"}},
        {"state 19 ends silently", 28503, 19, nullptr, {}, {}, {}},
        {"state 4 is usable", 28503, 4, nullptr, {}, {}, {"family 3,0,0", "kind 3,0,0"}},
        {"28408 ends silently", 28408, 0, nullptr, {}, {}, {}},
        {"satiety sum 100", 28502, 0, [](auto& t) { t.role_.Attr52 = 70; }, {}, {}, {"family 3,0,0", "kind 3,0,0"}},
        {"satiety sum 101: one note", 28502, 0, [](auto& t) { t.role_.Attr52 = 71; }, {"0:饱食度太高，无法食用"}, {}, {}},
        {"art learned below the level", 28504, 0,
         [](auto& t) { t.role_.MartialArts[0] = TMartialArt{0, 49, 0, 300}; }, {"0:使用条件不符"}, {}, {}},
        {"art never learned passes", 28504, 0, nullptr, {}, {}, {"family 3,0,0", "kind 3,0,0"}},
        {"prison before merchants", 28290, 0,
         [](auto& t) { t.own_.mapId = 1802, t.own_.hud.baseFigure = 12; }, {"0:狱中不能使用任何物品"}, {}, {}},
        {"merchant item", 28290, 0, [](auto& t) { t.own_.hud.baseFigure = 140; }, {"0:商人,不能使用此指令"}, {}, {}},
        {"63032 passes for merchants", 63032, 0, [](auto& t) { t.own_.hud.baseFigure = 12; }, {}, {},
         {"family 3,0,0", "kind 3,0,0"}},
        {"a clay figure acts in the battle", 28503, 0, [](auto& t) { t.battle_.kind = 1, t.clay_.value = 58603; },
         {"0:绝学泥偶效用仍在,不得使用此指令"}, {}, {}},
        {"a clay figure's value outside a battle is not read", 28503, 0, [](auto& t) { t.clay_.value = 58603; }, {},
         {}, {"family 3,0,0", "kind 3,0,0"}},
        {"unconscious", 28503, 0, [](auto& t) { t.role_.StatusSlots[9] = 31; }, {"0:昏迷状态下无法使用"}, {}, {}},
        {"unconsciousness 30 passes", 28503, 0, [](auto& t) { t.role_.StatusSlots[9] = 30; }, {}, {},
         {"family 3,0,0", "kind 3,0,0"}},
        {"48016 in a battle of kind 25", 48016, 0, [](auto& t) { t.battle_.kind = 25; }, {"0:战斗中不能使用此物品"},
         {}, {}},
        {"48016 in a battle of kind 24 goes on", 48016, 0, [](auto& t) { t.battle_.kind = 24; }, {}, {},
         {"family 3,0,0", "kind 3,0,0"}},
        {"in a party", 58521, 0, [](auto& t) { t.own_.hud.partyId = 3; }, {"0:组队状态下不可使用此物品"}, {}, {}},
        {"33719 sect 100 asks", 33719, 0, [](auto& t) { t.own_.hud.sectId = 100; }, {}, {}, {}},
        {"33719 sect 101", 33719, 0, [](auto& t) { t.own_.hud.sectId = 101; }, {"0:您是玩家门派,不可使用此物品"}, {}, {}},
        {"33719 no sect", 33719, 0, [](auto& t) { t.own_.hud.sectId = 0; }, {"0:你没有门派 无法使用此指令"}, {}, {}},
        {"63589 sect 100 asks", 63589, 0, [](auto& t) { t.own_.hud.sectId = 100; }, {}, {}, {}},
        {"63589 sect 99", 63589, 0, [](auto& t) { t.own_.hud.sectId = 99; }, {"0:您是NPC终身门派,不可使用此物品"}, {}, {}},
        {"pre-dispatch use", 28409, 0, nullptr, {}, {"use 3,0,0"}, {}},
        {"effect of kind 13 with none active: used, the window stays", 28500, 0, nullptr, {}, {"use 3,0,0"}, {}},
        {"effect not in the table", 28501, 0, nullptr, {"0:效果添加失败"}, {}, {}},
        {"a family claims: no kind", 28503, 0, [](auto& t) { t.use_.claim = true; }, {}, {}, {"family 3,0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture object, so everything a setup may touch is put back by hand.
        // A new kind of setup needs its reset here, or its state leaks into the rows that follow.
        role_.ClearBags();
        role_.Attr52 = 0;
        role_.MartialArts.fill(TMartialArt{});
        role_.StatusSlots.fill(0);
        own_ = InvOwn();
        // Has to follow the line above, which replaces the whole object and with it the sect set
        // in the constructor. It also drops the recorded calls.
        own_.hud.sectId = 5;
        scene_ = InvScene();
        log_.notes.clear();
        use_ = InvUse();
        battle_.kind = -1;
        clay_.value = 0;
        screen_.handler_.HideQueue.clear();
        Put(3, 0, c.id, 0, 0, c.state);
        if (c.setup) c.setup(*this);
        Press(0);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(own_.calls, c.own);
        EXPECT_EQ(use_.calls, c.use);
    }
}

TEST_F(ItemUseFrameTest, TheInventoryStaysOpenOnlyForEffectsOfKinds13To15) {
    Put(3, 0, 28500);
    Put(3, 1, 28409);
    Press(0);
    // The effect item's effect is loaded into the scratch slot, with its record.
    EXPECT_EQ(EffectScratch().GetEffectId(), 7);
    // Expects the very record of the loaded table, not merely one with the same id.
    EXPECT_EQ(EffectScratch().GetEffectRecord(), effects_.FindEffect(7));
    EXPECT_EQ(EffectScratch().GetSlotNo(), 0);
    EXPECT_FALSE(HideQueued());
    // 28409 is used before the effect step and has no effect of kinds 13 to 15, so its use queues
    // the window to hide. The call list below covers both presses.
    Press(1);
    EXPECT_TRUE(HideQueued());
    EXPECT_EQ(own_.calls, (std::vector<std::string>{"use 3,0,0", "use 3,1,0"}));
}

// An effect of kind 13-15 while one of that kind runs asks first (the running one by its
// record's name); item 28419 and a running effect 90 are used at once.
TEST_F(ItemUseFrameTest, ARunningEffectOfTheKindIsAskedAboutFirst) {
    // Given the same effect 7 as 28500, so that the item id alone accounts for the different
    // outcome.
    items_.Add(28419, 20, "覆").UseAction = 6;
    ItemRecordOfId(28419).UseParam = 7;
    TEffectManager running;
    ScopedGlobal<TEffectManager*> runningGlobal(EffectManager(), &running);
    // The running effect is effect 7 itself, hence of kind 13, the kind that 28500 is about to
    // add.
    running.Add(7, 0, 60000, 0, 0, 0, 0, 0, effects_.FindEffect(7));
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal(OKCancelForm(), &question);
    Put(3, 0, 28500);
    Put(3, 1, 28419);
    Press(0);
    // Nothing may be sent while the question is open; the use has to wait for the answer.
    EXPECT_TRUE(own_.calls.empty());
    // The leading "效果" is the name from the effect's record, not the item's name "效果丹".
    EXPECT_EQ(question.QuestionText, ByteString("效果 使用中确定要使用吗?"));
    EXPECT_EQ(question.IntTag, 0);
    // No question this time, and the window is queued to hide although the effect is of kind 13.
    // 28419 thus differs from 28500 in both respects.
    Press(1);
    EXPECT_EQ(own_.calls, std::vector<std::string>{"use 3,1,0"});
    EXPECT_TRUE(HideQueued());
}

TEST_F(ItemUseFrameTest, EquipmentBagsTakeTheEquipPath) {
    form_.Tag = 1;
    Put(1, 0, 11500);
    Put(1, 1, 11501);
    Press(0);
    Press(1);
    // Two presses give one call: 11501 has no equip slot and is passed over. The note list checked
    // further down shows that this happens without a note.
    EXPECT_EQ(own_.calls, std::vector<std::string>{"equip 1,1,0"});
    // On this map the same helmet, accepted a moment ago, is refused because it is not uniform
    // equipment.
    scene_.map = 1744;
    Press(0);
    EXPECT_EQ(Notes(), std::vector<std::string>{"0:特殊场景,请装备统一装备"});
    EXPECT_TRUE(use_.calls.empty());
}

// While an attribute-weapon effect of the battle runs, nothing comes off the first bag; the
// second bag and a battle without the effect take the equip path.
TEST_F(ItemUseFrameTest, ARunningAttributeWeaponEffectKeepsTheFirstBag) {
    // The same item lies in both bags, so only the bag number can make the difference.
    Put(1, 0, 11500);
    Put(2, 0, 11500);
    battle_.kind = 1;
    battle_.weaponEffect = true;
    form_.Tag = 1;
    Press(0);
    EXPECT_EQ(Notes(), std::vector<std::string>{"0:属性武器效果尚未结束,无法卸下此装备"});
    EXPECT_TRUE(own_.calls.empty());
    // Cleared so that the later check for no notes covers just the two presses that should
    // succeed.
    log_.notes.clear();
    form_.Tag = 2;
    Press(0);
    battle_.weaponEffect = false;
    form_.Tag = 1;
    Press(0);
    EXPECT_TRUE(Notes().empty());
    // One call from the second bag while the effect runs, and one from the first bag after it has
    // ended.
    EXPECT_EQ(own_.calls.size(), 2u);
}

// The connection's restricted mode (its event-mode flag) ends the use of its items and the
// putting on of its equipment silently, before the merchant test.
TEST_F(ItemUseFrameTest, TheRestrictedModeEndsItsItemsAndEquipmentSilently) {
    Tqo_Commute comm;
    ScopedGlobal<Tqo_Commute*> commHere(Commute(), &comm);
    items_.Add(37122, 20, "令");
    items_.Add(37162, 20, "符");
    ItemRd& cap = items_.Add(11176, 1, "帽");
    cap.EquipSlot = 1;
    // The rows come in pairs that differ only in the flag, so the silence can be put down to it.
    // Figure 12 makes the role a merchant: with the flag set, 37162 ends without the merchant
    // note, which shows that the restricted mode is tested first.
    const struct {
        uint8_t flag;
        uint16_t id;
        int baseFigure;
        std::vector<std::string> notes;
        std::vector<std::string> use;
    } cases[] = {
        {1, 37122, 1, {}, {}},
        {0, 37122, 1, {}, {"family 3,0,0", "kind 3,0,0"}},
        {1, 37162, 12, {}, {}},  // before the merchant test
        {0, 37162, 12, {"0:商人,不能使用此指令"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " flag " + std::to_string(c.flag));
        role_.ClearBags();
        own_ = InvOwn();
        own_.hud.baseFigure = c.baseFigure;
        log_.notes.clear();
        use_ = InvUse();
        comm.EventModeFlag = c.flag;
        Put(3, 0, c.id);
        Press(0);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(use_.calls, c.use);
    }
    // The last row leaves a merchant figure and an item in bag 3; the equipment part starts from a
    // clean character.
    own_ = InvOwn();
    role_.ClearBags();
    form_.Tag = 1;
    Put(1, 0, 11176);
    comm.EventModeFlag = 1;
    Press(0);
    EXPECT_TRUE(own_.calls.empty());
    comm.EventModeFlag = 0;
    // The same press now equips the cap, so the missing call before came from the flag and not
    // from the item.
    Press(0);
    EXPECT_EQ(own_.calls, std::vector<std::string>{"equip 1,1,0"});
}

TEST_F(ItemUseFrameTest, UniformItemsAndBundles) {
    EXPECT_TRUE(IsUniformEquipment(27174));
    EXPECT_FALSE(IsUniformEquipment(27175));
    // For id 0 the answer depends on what the role wears: false as long as slot 6 is empty, true
    // once 15116 is in it. This check must therefore come before the slot is filled.
    EXPECT_FALSE(IsUniformEquipment(0));
    role_.EquipSlots[6].ItemId = 15116;
    EXPECT_TRUE(IsUniformEquipment(0));
    ItemRd& a = items_.Add(58182, 20, "a");
    a.Weight = 3;
    ItemRd& pack = items_.Add(28315, 20, "pack");
    pack.Weight = 40;
    // Pairs of item id and count, where a negative count takes items away. The weight is 3 * 10 -
    // 40 * 1 = -10 and is held at 0, while the count is simply 10 - 1 = 9.
    const std::pair<uint16_t, int32_t> bundle[] = {{58182, 10}, {28315, -1}};
    const BundleSum s = SumItemBundle(bundle, 2);
    EXPECT_EQ(s.weight, 0);  // 30 - 40 is below 0
    EXPECT_EQ(s.count, 9);
}

// Calls the form's check and answer methods directly. The form is neither added to the screen nor
// pressed, so the frame's earlier checks play no part.
class StudyCheckTest : public InventoryFixture {
protected:
    // Sets up a role that passes the master manual. Experience, learn points and skill levels sit
    // exactly on their minimum, so a case fails one test by taking a single point off, such as
    // 65,200 to 65,199.
    void Ready() {
        role_.MartialArts[0] = TMartialArt{0, 150, 0, 400};
        role_.Attr43 = 10'000'000;
        role_.StudyPoints = 65200;
        // Maximum and current value are set together because the pools must be full as well as
        // large enough. Lowering only the current value to 899 gives the note about fullness, not
        // the one about size.
        role_.JingMax = role_.Jing = 900;
        role_.ShenMax = role_.Shen = 900;
        role_.QiMax = 9000;
        // The skills are tested in a fixed order: with 7 and 13 both at 99, only the note for 7
        // appears.
        for (int s : {5, 7, 12, 13}) role_.Skills[static_cast<size_t>(s)].Level = 100;
        role_.Attr73 = 100;
    }
    Tqo_ItemForm form_;
};

// The master manual and the lifetime member's manual: each test in its order, the first
// unmet one named; nothing is taken on a refusal.
TEST_F(StudyCheckTest, ManualTestsInOrder) {
    struct Case {
        bool lifetime;  // the lifetime member's manual, else the master manual
        const char* what;
        std::function<void(Tqo_Role&)> change;
        const char* note;  // null: accepted
    } cases[] = {
        {false, "all met", nullptr, nullptr},
        {false, "experience 9,999,999", [](Tqo_Role& r) { r.Attr43 = 9'999'999; }, "实战不足"},
        {false, "learn points 65,199", [](Tqo_Role& r) { r.StudyPoints = 65199; }, "学点不足"},
        {false, "jing max 887", [](Tqo_Role& r) { r.JingMax = 887, r.Jing = 887; }, "精最大值不够喔"},
        {false, "jing not full", [](Tqo_Role& r) { r.Jing = 899; }, "精需要全满"},
        {false, "轻功 before 拆招", [](Tqo_Role& r) { r.Skills[7].Level = 99, r.Skills[13].Level = 99; }, "基本轻功等级不足"},
        {false, "sect skill", [](Tqo_Role& r) { r.Attr73 = 99; }, "门派技能等级不足"},
        {true, "all met", nullptr, nullptr},
        {true, "no lifelong member", [](Tqo_Role&) { LifelongSect().Member = 0; }, "你不是NPC门派终身制人员"},
        {true, "art level 99 before the sect skill", [](Tqo_Role& r) { r.MartialArts[0].Level = 99, r.Attr73 = 0; }, "等级不足"},
        {true, "sect skill 99", [](Tqo_Role& r) { r.Attr73 = 99; }, "门派技能等级不足"},
        {true, "experience 4,999,999", [](Tqo_Role& r) { r.Attr43 = 4'999'999; }, "实战经验不足"},
        {true, "learn points 65,199", [](Tqo_Role& r) { r.StudyPoints = 65199; }, "学点不足"},
        {true, "skills before the pools", [](Tqo_Role& r) { r.Skills[5].Level = 99, r.Jing = 1; }, "基本内功等级不足"},
        {true, "shen not full", [](Tqo_Role& r) { r.Shen = 1; }, "神需要全满"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.notes.clear();
        Ready();
        // The lifetime member's manual knows no learn-point waiver.
        form_.LearnPointWaiver = c.lifetime;
        if (c.lifetime) {
            // The lifetime manual has lower limits than the master manual, 5,000,000 experience
            // and art level 100. The role is brought down to exactly these, so that 4,999,999 and
            // level 99 fail.
            role_.Attr43 = 5'000'000;
            role_.MartialArts[0].Level = 100;
            LifelongSect().Member = 1;
        }
        // Runs after the whole baseline is set, or the baseline would overwrite the one value the
        // case spoils.
        if (c.change) c.change(role_);
        // Read after the change, since some cases alter Jing themselves; a refusal has to leave
        // this value as it is.
        const uint16_t jing = role_.Jing;
        const bool ok = c.lifetime ? form_.CheckLifetimeMemberStudy(400) : form_.CheckMasterManualStudy(400);
        EXPECT_EQ(ok, c.note == nullptr);
        if (c.note) {
            // An ASSERT, because the lines after it read the first note and must not run on an
            // empty list.
            ASSERT_EQ(log_.notes.size(), 1u);
            if (c.lifetime) {
                // The expected text need only occur within the lifetime manual's note, whereas the
                // master manual's note has to match in full.
                EXPECT_NE(log_.notes[0].first.find(c.note), ByteString::npos) << log_.notes[0].first;
            } else {
                EXPECT_EQ(log_.notes[0].first, c.note);
            }
            EXPECT_EQ(role_.Jing, jing);  // nothing taken on a refusal
        } else {
            EXPECT_TRUE(log_.notes.empty());
            // Acceptance spends the pool completely: 900 goes to 0.
            EXPECT_EQ(role_.Jing, 0);
            if (!c.lifetime) {
                EXPECT_EQ(role_.Shen, 0);
            }
        }
    }
    // The waiver lets 65,199 learn points pass the master manual.
    Ready();
    // The same value that the table above sees refused, so only the waiver can let it pass.
    role_.StudyPoints = 65199;
    form_.LearnPointWaiver = true;
    EXPECT_TRUE(form_.CheckMasterManualStudy(400));
}

TEST_F(StudyCheckTest, TrainingCostsAShareOfTheMaximum) {
    role_.StudyPoints = 6000;
    // An odd maximum shows the rounding: half of 901 is 450 after rounding down, so 449 is refused
    // and 450 is enough. The share is then taken, leaving 0.
    role_.JingMax = 901;
    role_.Jing = 449;
    role_.ShenMax = 100;
    role_.Shen = 100;
    role_.SpecialSkillLevel = 70;
    role_.Attr43 = 10'000'000;
    EXPECT_FALSE(form_.CheckManualTraining(2));
    ASSERT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(log_.notes[0].first, "「精」必须450以上");
    role_.Jing = 450;
    EXPECT_TRUE(form_.CheckManualTraining(2));
    EXPECT_EQ(role_.Jing, 0);
    // Half of 100 is taken once, which also shows that the refused attempt before it cost no Shen.
    EXPECT_EQ(role_.Shen, 50);
    // An argument of 3 is out of range and raises an error instead of writing a note.
    EXPECT_THROW(form_.CheckManualTraining(3), RangeError);
}

TEST_F(StudyCheckTest, LearnPointAnswersKeepTheSixteenBitField) {
    // 60,000 + 10,000 = 70,000 does not fit the 16-bit field and is neither wrapped nor cut to the
    // limit. The change of -25,000 afterwards fits and gives 35,000.
    role_.StudyPoints = 60000;
    // The request goes out; the change past 65,535 is logged and the value stays.
    EXPECT_NO_THROW(form_.ConfirmLearnPoints(true, 4, 10000));
    EXPECT_EQ(own_.calls, std::vector<std::string>{"use 3,4,0"});
    EXPECT_EQ(role_.StudyPoints, 60000);
    form_.ConfirmLearnPoints(true, 4, -25000);
    EXPECT_EQ(role_.StudyPoints, 35000);
    // A declined question changes nothing and sends nothing, so the count of calls stays at two.
    form_.ConfirmLearnPoints(false, 4, -25000);
    EXPECT_EQ(role_.StudyPoints, 35000);
    EXPECT_EQ(own_.calls.size(), 2u);
    role_.StudyPoints = 30000;
    form_.ConfirmSwapLearnPoints(true, 2);
    EXPECT_EQ(role_.StudyPoints, 30000);  // the item is still used
    EXPECT_EQ(own_.calls.back(), "use 3,2,0");
    // A sect manual copy of another sect sends nothing.
    form_.StudySectManualCopy(58184);
    EXPECT_EQ(log_.notes.back().first, "此抄本非所属门派的物品");
}

TEST_F(StudyCheckTest, TheOwnCharactersUseRefusesWhileUnconscious) {
    // The real service, not the recorder `own_` that the form tests use.
    RoleCharacterService service;
    // 31 is the lowest value that counts as unconscious; the item frame's table lets 30 pass.
    role_.StatusSlots[9] = 31;
    Put(3, 0, 28001);
    // No message builder: a send would raise.
    EXPECT_NO_THROW(service.UseItemAt(3, 0, 0));
    ASSERT_EQ(log_.notes.size(), 1u);
    // The wording differs from the form's note for the same state, so this refusal is the
    // service's own and does not rely on the form's check.
    EXPECT_EQ(log_.notes[0].first, "昏迷中......");
}

}  // namespace
}  // namespace qc::test
