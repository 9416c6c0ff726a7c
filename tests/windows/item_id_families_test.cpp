// The id switches of item use as tables of items: whether a switch ends the use, its
// exact note, the own character's use it calls, the bytes it sends and whether the
// inventory closes; items that several switches could claim; the pill records that
// refuse a second pill while its effect runs.
#include "windows/item_id_families.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_io.h"
#include "core/pill_effects.h"
#include "core/stage_session.h"
#include "core/services/question_service.h"
#include "inventory_fixture.h"
#include "support/fake_battle.h"
#include "support/sent_capture.h"
#include "windows/qo_controlform.h"
#include "windows/qo_okcancelform.h"
#include "core/server_clock.h"
#include "net/out_code_152.h"
#include "net/out_code_158.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_159_160.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"
#include "windows/command_panel_fields.h"
#include "windows/item_feature_windows.h"
#include "windows/item_manuals.h"
#include "windows/clay_figure_link.h"
#include "core/casino_link.h"
#include "core/event_rule_links.h"
#include "windows/growth_window_links.h"
#include "core/prize_tables.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc::test {
namespace {

class FamBattle final : public FakeBattle {
public:
    bool InBattle() override { return kind >= 0; }
    int32_t RunningFightKind() override { return kind; }
    int32_t kind = -1;
};

// The running battle's clay-figure value, as the battle keeps it.
class FamClay final : public ClayFigureLink {
public:
    int32_t ClayFigureValue() override { return value; }
    void SetClayFigureValue(int32_t item) override { value = item; }
    int32_t value = 0;
};

// The greeting-card window of the growth windows: it opens when none is open.
class FamGrowth final : public GrowthWindowLinks {
public:
    bool OpenGreetingCard() override { return !std::exchange(cardOpen, true); }
    bool cardOpen = false;
};

std::string Hex(const ByteString& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) s += d[c >> 4], s += d[c & 15];
    return s;
}

class IdFamiliesTest : public InventoryFixture {
public:  // the tables of cases change the fixture
    IdFamiliesTest() {
        context_.battle.Set(&battle_);
        items_.Add(28503, 20, "杂物").Weight = 1;
        items_.Add(37255, 20, "宝盒");
        screen_.handler_.AddForm(&form_);
        men_.OwnAvatarId = 5;
        men_.AddMan(5);
    }
    ~IdFamiliesTest() override { screen_.handler_.RemoveForm(&form_); }

    void Reset() {
        role_.ClearBags();
        role_.StatusSlots.fill(0);
        role_.Skills.fill(TRoleSkill{});
        role_.EquipSlots.fill(TEquipSlot{});
        role_.Attr30 = 0;
        role_.StudyPoints = 0;
        role_.GoldHammer = 0;
        own_ = InvOwn();
        battle_.kind = -1;
        log_.notes.clear();
        sent_.Clear();
        screen_.handler_.HideQueue.clear();
        families_.State() = IdFamilyState{};
        PillEffects() = PillEffectRecords{};
        context_.WeaponRecords() = StageWeaponRecords{};
        clay_.value = 0;
        growth_.cardOpen = false;
        men_.OwnAvatar()->Horse.reset();
    }
    // A horse follows the own avatar.
    void GiveHorse() { men_.OwnAvatar()->Horse = std::make_unique<Tqo_Horse>(men_.OwnAvatar()); }
    // Wears weapon `item` with value word `key` and gives the stage controller a weapon
    // record of `kind` with that key, owned by the own character (`own`) or another player.
    void WearWithRecord(StageWeaponRecords::Kind kind, uint16_t item, uint16_t key, bool own) {
        role_.EquipSlots[6].ItemId = static_cast<int16_t>(item);
        role_.EquipSlots[6].Variant = static_cast<int16_t>(key);
        ByteWriter w;
        w.UInt16(key);
        w.Int32(own ? 0 : 99);
        if (kind == StageWeaponRecords::kSpecial) w.Byte(1);
        else w.UInt16(item);
        w.Bytes(ByteString(static_cast<size_t>(StageWeaponRecords::Size(kind)) - w.Buffer().size(), '\0'));
        context_.WeaponRecords().Merge(kind, w.Take(), 0);
    }
    // Uses bag-3 entry 0 holding `id` (word 7, item byte 3).
    bool Use(uint16_t id) {
        Put(3, 0, id, 7, 3);
        return families_.Run(IdFamilyUse{3, 0, id, 7, 3, 0});
    }
    std::vector<std::string> Notes() const {
        std::vector<std::string> n;
        for (const auto& [text, kind] : log_.notes) n.push_back(text);
        return n;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> s;
        for (const ByteString& m : sent_.Normal()) s.push_back(Hex(m));
        return s;
    }
    bool Hidden() const {
        const auto& q = screen_.handler_.HideQueue;
        return std::find(q.begin(), q.end(), &form_) != q.end();
    }

    FamBattle battle_;
    FamClay clay_;
    ScopedLinks<ClayFigureLink> clayHere_{ClayFigureSlot(), clay_};
    FamGrowth growth_;
    ScopedLinks<GrowthWindowLinks> growthHere_{GrowthWindowSlot(), growth_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menHere_{ManManager(), &men_};
    ScopedGlobal<Tqo_SceneCtrl*> sceneHere_{SceneCtrl(), nullptr};
    std::unique_ptr<Tqo_SceneCtrl> scene_;
    Tqo_ItemForm form_;
    ScopedGlobal<Tqo_ItemForm*> formHere_{ItemForm(), &form_};
    SentCapture sent_;
    // The families' one state (an item left in use makes the stove craft 144 at once).
    ScopedGlobal<IdFamilyState> familyState_{ItemIdFamilyState(), IdFamilyState{}};
    ItemIdFamilies families_;
};

struct FamCase {
    const char* what;
    uint16_t id;
    std::function<void(IdFamiliesTest&)> setup;
    bool ended;
    std::vector<std::string> notes;
    std::vector<std::string> own;   // the own character's operations
    std::vector<std::string> sent;  // whole messages, code first, as hex
    bool hidden;
};

TEST_F(IdFamiliesTest, EachSwitchRefusesUsesOrSends) {
    const std::vector<FamCase> cases{
        // Caps, organisation items, keys and chests.
        {"fame cap item", 28283, nullptr, true, {}, {"use 3,0,0"}, {}, true},
        {"organisation item without a gang", 37152, nullptr, true, {"你不属于任何组织,无法使用此功能"}, {}, {}, true},
        {"organisation item with a gang", 37155, [](auto& t) { t.own_.hud.orgId = 9; }, true, {}, {"use 3,0,0"}, {},
         true},
        {"key without its box", 37254, nullptr, true, {"需有「武学宝盒」才能开启"}, {}, {}, true},
        {"online-time item without the hours", 28356, nullptr, true, {"累计在线时间不足！"}, {}, {}, false},
        {"key with its box", 37254, [](auto& t) { t.Put(3, 1, 37255); }, true, {}, {"use 3,0,0"}, {}, true},
        // Space and weight: limit 5 x 臂力 2 = 10.
        {"margin 10 fits exactly", 37174, [](auto& t) { t.role_.Attr30 = 2; }, true, {}, {"use 3,0,0"}, {}, true},
        {"one more refuses", 37174, [](auto& t) { t.role_.Attr30 = 2, t.Put(3, 1, 28503); }, true,
         {"空间或负重不足"}, {}, {}, false},
        {"needs 41004: goes on without it", 37169, nullptr, false, {}, {}, {}, false},
        // Team, merchant and weapon-bound items.
        {"merchant item for a non-merchant", 58593, nullptr, true, {"非商人不能用..."}, {}, {}, false},
        {"merchant item for a merchant", 58593, [](auto& t) { t.own_.hud.baseFigure = 140; }, true, {},
         {"use 3,0,0"}, {}, true},
        {"non-merchant item stays open", 58638, nullptr, true, {}, {"use 3,0,0"}, {}, false},
        {"raising weapon not worn", 44069, nullptr, true, {"需装备养成武器"}, {}, {}, false},
        {"raising weapon worn: a bag-4 use", 44069, [](auto& t) { t.role_.EquipSlots[6].ItemId = 15906; }, true, {},
         {"use 4,0,0"}, {}, true},
        {"bound item in a battle ends silently", 44048, [](auto& t) { t.battle_.kind = 1; }, true, {}, {}, {}, false},
        {"special-weapon item without a record", 44048, nullptr, true, {"请先装备属性武器"}, {}, {}, false},
        {"special-weapon item, another player's record 3", 44049,
         [](auto& t) { t.WearWithRecord(StageWeaponRecords::kSpecial, 15903, 77, false); }, true,
         {"请先装备属性武器"}, {}, {}, false},
        {"special-weapon item, own record", 44050,
         [](auto& t) { t.WearWithRecord(StageWeaponRecords::kSpecial, 15903, 77, true); }, true, {}, {"use 4,0,0"},
         {}, false},
        {"ancient-weapon item, another player's record 21", 37111,
         [](auto& t) { t.WearWithRecord(StageWeaponRecords::kAttribute, 15120, 78, false); }, true,
         {"请先装备上古武器"}, {}, {}, false},
        {"ancient-weapon item, own record", 37115,
         [](auto& t) { t.WearWithRecord(StageWeaponRecords::kAttribute, 15120, 78, true); }, true, {}, {"use 3,0,0"},
         {}, false},
        {"ancient-weapon item, the record of another item", 37112,
         [](auto& t) {
             t.WearWithRecord(StageWeaponRecords::kAttribute, 15120, 78, true);
             t.role_.EquipSlots[6].ItemId = 15121;
         },
         true, {"请先装备上古武器"}, {}, {}, false},
        // Learn points and 煞气: refusals close the window too.
        {"煞气 below 500,000", 58399, [](auto& t) { t.role_.Attr55 = 499999; }, true, {"煞气需大于500000才能储存"}, {},
         {}, true},
        {"learn points not zero", 58182, [](auto& t) { t.role_.StudyPoints = 1; }, true, {"学点为零才能使用"}, {}, {},
         true},
        // Guards that go on, and the order of the switches.
        {"in a party: the guard of the second switch, not the list", 63534,
         [](auto& t) { t.own_.hud.partyId = 4; }, true, {"组队状态下不可使用此物品"}, {}, {}, false},
        {"use flag 0", 31701, nullptr, true, {"使用条件不符"}, {}, {}, false},
        {"special scene before the contest guard", 28268,
         [](auto& t) { t.own_.mapId = 1744, t.battle_.kind = 10; }, true, {"特殊场景,不能使用此物品"}, {}, {}, false},
        {"sect contest", 28268, [](auto& t) { t.battle_.kind = 10; }, true, {"门派竞技中无法使用此道具"}, {}, {}, false},
        {"out of battle", 28270, nullptr, true, {"非战斗中,无法使用"}, {}, {}, false},
        {"no 生死符", 28169, nullptr, true, {"没有中生死符"}, {}, {}, false},
        {"生死符 set: goes on", 28169, [](auto& t) { t.role_.StatusSlots[12] = 1; }, false, {}, {}, {}, false},
        {"basic arts learned", 28389, [](auto& t) { t.role_.Skills[3].Level = 1; }, true,
         {"已拥有基本武功，无法使用此物品"}, {}, {}, false},
        {"48020 outside a battle", 48020, nullptr, true, {}, {"use 3,0,0"}, {}, true},
        // Battle-bound and plain items.
        {"63040 in a battle", 63040, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用此物品"}, {}, {}, false},
        // A clay figure leaves its id on the battle; a second is refused while it acts.
        {"clay figure outside a battle", 58603, nullptr, true, {"非战斗中,无法使用"}, {}, {}, false},
        {"clay figure in a battle", 58603, [](auto& t) { t.battle_.kind = 1; }, true, {}, {"use 3,0,0"}, {}, false},
        {"clay figure while another acts", 58635, [](auto& t) { t.battle_.kind = 1, t.clay_.value = 58603; }, true,
         {"绝学泥偶效用仍在"}, {}, {}, false},
        // The horse link: the smoke is refused in a battle and with a horse, the horse items
        // without one.
        {"smoke in a battle", 31134, [](auto& t) { t.battle_.kind = 1, t.GiveHorse(); }, true,
         {"战斗中无法使用轻盈之烟"}, {}, {}, false},
        {"smoke with a horse", 31134, [](auto& t) { t.GiveHorse(); }, true, {"骑马无法使用轻盈之烟"}, {}, {}, false},
        {"smoke on foot", 31134, nullptr, true, {}, {"use 3,0,0"}, {}, true},
        {"horse item without a horse", 40825, nullptr, true, {"无马匹跟随"}, {}, {}, false},
        {"horse item with a horse stays open", 40826, [](auto& t) { t.GiveHorse(); }, true, {}, {"use 3,0,0"}, {},
         false},
        {"28199 in a battle only closes", 28199, [](auto& t) { t.battle_.kind = 1; }, true, {}, {}, {}, true},
        {"plain use, closes", 28274, nullptr, true, {}, {"use 3,0,0"}, {}, true},
        {"plain use, stays open", 28062, nullptr, true, {}, {"use 3,0,0"}, {}, false},
        {"ends silently", 28206, nullptr, true, {}, {}, {}, false},
        // Requests.
        {"gang field item in the wild", 40420, [](auto& t) { t.own_.hud.sectId = 26, t.own_.mapId = 9000; }, true, {},
         {}, {"9404"}, true},
        {"gang field item off the wild", 40420, [](auto& t) { t.own_.hud.sectId = 26, t.own_.mapId = 9001; }, true,
         {"必须在野外才能使用"}, {}, {}, true},
        {"costume item", 58011, nullptr, true, {}, {}, {"989601" "0003"}, true},
        // The memory book's text and answer count 25,000 learn points; so does its test.
        {"memory book at 22,000 learn points", 63523, [](auto& t) { t.role_.StudyPoints = 22000; }, true,
         {"学点为25000以上才能记忆"}, {}, {}, true},
        {"memory book at 24,999 learn points", 63523, [](auto& t) { t.role_.StudyPoints = 24999; }, true,
         {"学点为25000以上才能记忆"}, {}, {}, true},
        {"memory book at 25,000 learn points asks", 63523, [](auto& t) { t.role_.StudyPoints = 25000; }, true, {}, {},
         {}, true},
        {"evil-energy item", 58449, nullptr, true, {}, {}, {"9e40"}, true},
        {"shortcut request item, remembered by the panel", 37180, nullptr, true, {}, {}, {"9808" "3c91" "0700" "03"},
         true},
        {"celebration", 40917, nullptr, true, {"祝端午节愉快..."}, {}, {"980303"}, true},
        // Pills: effect, 1, item id, value word, item byte.
        {"timed pill", 58514, nullptr, true, {}, {}, {"9e50" "0201" "92e4" "0700" "03"}, true},
        {"timed pill in a battle", 58515, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用此物品"}, {}, {},
         false},
        {"sun pill out of any contest", 28250, [](auto& t) { t.battle_.kind = 12; }, true, {},
         {}, {"9e50" "0901" "5a6e" "0700" "03"}, true},
        {"sun pill in the great contest", 28250, [](auto& t) { t.battle_.kind = 18; }, true,
         {"武林大会,无法食用此丹药"}, {}, {}, false},
        {"defence pill", 28282, nullptr, true, {}, {}, {"9e4a" "0401"}, true},
        {"defence stone stays open", 28220, nullptr, true, {}, {}, {"a609" "02"}, false},
        // Families whose windows are not built end without a request.
        {"a manual whose art is not learned (no art name known)", 56001, nullptr, true, {"等级不足"}, {}, {}, true},
        {"fame at its cap", 28283, [](auto& t) { t.role_.Attr61 = 100000000; }, true, {"名声已达100000000!"}, {}, {},
         false},
        {"江湖历练 one below its cap", 28284, [](auto& t) { t.role_.Attr68 = 99999999; }, true, {}, {"use 3,0,0"}, {},
         true},
        {"guardian spirit with one record", 37162, [](auto& t) { t.context_.WeaponRecords().Foster[0].Kind = 2; }, true,
         {}, {"use 3,0,0"}, {"318c"}, true},
        {"guardian spirit with two records", 37162,
         [](auto& t) {
             t.context_.WeaponRecords().Foster[0].Kind = 2;
             t.context_.WeaponRecords().Foster[1].Kind = 5;
         },
         true, {"守护神数量已达上限"}, {}, {}, true},
        {"guardian of record 2 being fostered", 37190,
         [](auto& t) {
             t.context_.WeaponRecords().Foster[1].Kind = 5;
             t.context_.WeaponRecords().Foster[1].EndTime = 3.5;
         },
         true, {"守护神寄祀中..."}, {}, {}, true},
        {"guardian without a record of its kind goes on", 37188, nullptr, false, {}, {}, {}, false},
        {"greeting card in a battle", 58423, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用"}, {}, {}, false},
        {"greeting card", 37125, nullptr, true, {}, {"use 3,0,0"}, {}, true},
        {"greeting card while a card is open: kept, nothing said", 37125, [](auto& t) { t.growth_.cardOpen = true; },
         true, {}, {}, {}, false},
        {"uniform item asks for its refining list", 37310, nullptr, true, {}, {}, {"31af02"}, true},
        {"stall window, then the kind path", 37148, nullptr, false, {}, {}, {}, true},
        {"the converter for a non-merchant goes on to the kind path", 48035, nullptr, false, {"使用条件不符"}, {}, {},
         false},
        {"bank in a special scene", 48012, [](auto& t) { t.own_.mapId = 1755; }, true, {"特殊场景不能使用此物品"}, {},
         {}, false},
        {"a firework arms its target cursor", 37007, nullptr, true, {}, {}, {}, true},
        {"a list of the shared builder", 58521, nullptr, true, {}, {}, {}, true},
        {"a list of the shared builder in a battle", 58521, [](auto& t) { t.battle_.kind = 1; }, true,
         {"战斗中不能使用此物品"}, {}, {}, false},
        {"the tool box away from the work tools' use", 48033, nullptr, true, {}, {}, {}, false},
        {"no family", 28503, nullptr, false, {}, {}, {}, false},
    };
    for (const FamCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        if (c.setup) c.setup(*this);
        EXPECT_EQ(Use(c.id), c.ended);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(own_.calls, c.own);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Hidden(), c.hidden);
    }
    // Two clay figures in one battle: the first sets the battle's value to its id, the
    // second is refused.
    Reset();
    battle_.kind = 1;
    EXPECT_TRUE(Use(58604));
    EXPECT_EQ(clay_.value, 58604);
    EXPECT_TRUE(Use(58603));
    EXPECT_EQ(Notes(), std::vector<std::string>{"绝学泥偶效用仍在"});
    EXPECT_EQ(own_.calls, std::vector<std::string>{"use 3,0,0"});
}

TEST_F(IdFamiliesTest, APillWhoseEffectRunsIsRefusedWithItsOwnTextFirst) {
    const struct {
        const char* what;
        uint16_t id;
        int running;  // effect whose start tick is set
        const char* note;
    } cases[] = {
        {"28249 while 9 runs", 28249, 9, "丹药药效中..."},
        {"28249 while 8 runs", 28249, 8, "朝阳无极丹药效中..."},
        {"28256 while 13 runs", 28256, 13, "自修加倍丹(大)药效中..."},
        {"58514 while 2 runs", 58514, 2, "海洋之心药效中..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        PillEffects().effects[static_cast<size_t>(c.running)].startTick = 5;
        EXPECT_TRUE(Use(c.id));
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        EXPECT_TRUE(Sent().empty());
    }
    // The large practice pill only tests effect 1: it is stored and goes on to the kind path.
    Reset();
    PillEffects().effects[13].startTick = 5;
    EXPECT_FALSE(Use(28311));
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(PillEffects().effects[13].itemId, 28311);
    // A stored pill keeps the item that asked, whatever the server answers later.
    Reset();
    EXPECT_TRUE(Use(28251));
    EXPECT_EQ(PillEffects().effects[10].itemId, 28251);
    EXPECT_EQ(PillEffects().effects[10].startTick, 0u);
    // Two stones of a kind are the most: the count is the advanced skills' level of the
    // stone's defence.
    struct Stones : CraftingWorldService {
        uint8_t DefenceStoneCount(int stone) override { return stone == 1 ? 2 : 0; }
    } stones;
    context_.craftingWorld.Set(&stones);
    Reset();
    EXPECT_TRUE(Use(28219));
    EXPECT_EQ(Notes(), std::vector<std::string>{"只能吃两颗唷"});
    context_.craftingWorld.Set(nullptr);
}

TEST_F(IdFamiliesTest, OnceInUseAndWithinFiveSecondsAnItemIsRefusedOrIgnored) {
    Reset();
    EXPECT_TRUE(Use(58641));
    EXPECT_EQ(own_.calls, std::vector<std::string>{"use 3,0,0"});
    EXPECT_TRUE(Use(58641));
    EXPECT_EQ(Notes(), std::vector<std::string>{"已经在使用中..."});
    EXPECT_EQ(own_.calls.size(), 1u);

    SetTickNow(10000);
    EXPECT_TRUE(Use(40386));
    SetTickNow(14999);
    screen_.handler_.HideQueue.clear();
    EXPECT_TRUE(Use(40386));
    EXPECT_FALSE(Hidden());  // the second use does nothing at all
    SetTickNow(15000);
    EXPECT_TRUE(Use(40386));
    ClearTickNow();
    // WeddingRequest10: item id, value word, item byte.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"8a0a" "c29d" "0700" "03", "8a0a" "c29d" "0700" "03"}));
}

TEST_F(IdFamiliesTest, TheLearnPointQuestionCarriesTheEntryIndex) {
    // Its answer uses the entry the question carries: entry 6, not entry 0.
    Reset();
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionHere{OKCancelForm(), &question};
    screen_.handler_.AddForm(&question);
    role_.StudyPoints = 0;
    Put(3, 6, 58182, 0, 1);
    EXPECT_TRUE(families_.Run(IdFamilyUse{3, 6, 58182, 0, 1, 0}));
    EXPECT_EQ(question.QuestionText, "确定现在要把学点取出？");
    EXPECT_EQ(question.IntTag, 6);
    EXPECT_TRUE(Hidden());
    screen_.handler_.RemoveForm(&question);
}

TEST_F(IdFamiliesTest, SpecialItemConditions) {
    const struct {
        const char* what;
        uint16_t id;
        std::function<void(IdFamiliesTest&)> setup;
        bool allowed;
        std::vector<std::string> notes;
    } cases[] = {
        {"always", 28314, nullptr, true, {}},
        {"gift pack at the combat cap", 28315, [](auto& t) { t.role_.Attr43 = 20000000, t.role_.Attr30 = 20; }, true, {}},
        {"gift pack above the cap", 28315, [](auto& t) { t.role_.Attr43 = 20000001; }, false, {"已超过使用之实战上限"}},
        {"gift pack without room", 28315, [](auto& t) { t.Put(3, 1, 28503); }, false, {"空间或负重不足"}},
        {"second pack below its floor", 28316, [](auto& t) { t.role_.Attr43 = 4999999; }, false,
         {"未达使用之实战上限"}},
        {"money at the bound", 37321, [](auto& t) { t.role_.Money = 5800000; }, true, {}},
        {"money above it", 37321, [](auto& t) { t.role_.Money = 5800001; }, false, {"身上金钱空间不足。不可使用"}},
        {"hammer in effect", 37299, [](auto& t) { t.role_.HeavenHammer = 1; }, false, {"天命锤效果仍在"}},
        {"male item, no sect, male", 33777, [](auto& t) { t.role_.Gender = 1; }, true, {}},
        {"male item for a woman", 33777, [](auto& t) { t.role_.Gender = 2; }, false, {"使用条件不符"}},
        {"female item in a sect", 37729, [](auto& t) { t.role_.Gender = 2, t.own_.hud.sectId = 3; }, false,
         {"使用条件不符"}},
        {"no gang", 37589, nullptr, false, {"你未加入组织"}},
        {"effect item without the online hours: no note", 48044, nullptr, false, {}},
        {"not special", 28503, nullptr, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        role_.Attr43 = 10000000;
        role_.Money = 0;
        role_.Gender = 1;
        role_.HeavenHammer = 0;
        if (c.setup) c.setup(*this);
        EXPECT_EQ(CheckSpecialItemUse(c.id, 0, 0), c.allowed);
        EXPECT_EQ(Notes(), c.notes);
    }
    // The hammer's first use sets its counter, so a second is refused.
    Reset();
    EXPECT_TRUE(CheckSpecialItemUse(37306, 0, 0));
    EXPECT_FALSE(CheckSpecialItemUse(37306, 0, 0));
    EXPECT_EQ(Notes(), std::vector<std::string>{"黄金锤效果仍在"});
}

// Manuals: the level checks first, the evening event of 57001-57499 (both ends included),
// the training check of the inventory window, then the use and the remembered item.
TEST_F(IdFamiliesTest, ManualsCheckTheArtTheEveningAndTheTraining) {
    TVy_KFManager kf;
    kf.Names.push_back(KFNameRecord{2101, "太极拳"});
    ScopedGlobal<TVy_KFManager*> kfHere{KFManager(), &kf};
    items_.Add(56001, 3, "太极拳谱").KindParam = 2101;
    items_.Add(57001, 3, "太极拳谱二").KindParam = 2101;
    const auto learn = [](IdFamiliesTest& t, uint16_t level) {
        t.role_.MartialArtCount = 1;
        t.role_.MartialArts[0] = TMartialArt{0, level, 0, 2101};
    };
    const auto trained = [learn](IdFamiliesTest& t) {
        learn(t, 10);
        t.role_.StudyPoints = 2000;
        t.role_.SpecialSkillLevel = 40;
        t.role_.Attr43 = 5000000;
    };
    const struct {
        const char* what;
        uint16_t id;
        double serverTime;  // days
        std::function<void(IdFamiliesTest&)> setup;
        std::vector<std::string> notes;
        std::vector<std::string> own;
    } cases[] = {
        {"art not learned", 56001, 0, nullptr, {"太极拳等级不足"}, {}},
        {"art at level 200", 56001, 0, [learn](auto& t) { learn(t, 200); }, {"太极拳等级超过200级"}, {}},
        {"training check refuses", 56001, 0, [learn](auto& t) { learn(t, 199); }, {"学习点数不足"}, {}},
        {"training check passes", 56001, 0, trained, {}, {"use 3,0,0"}},
        {"57001 at 20:00:00", 57001, 10 + 20.0 / 24, trained, {"活动期间无法使用"}, {}},
        {"57001 at 22:00:00", 57001, 10 + 22.0 / 24, trained, {"活动期间无法使用"}, {}},
        {"57001 at 22:00:01", 57001, 10 + 22.0 / 24 + 1.0 / 86400, trained, {}, {"use 3,0,0"}},
        {"57001 at 19:59:59", 57001, 10 + 20.0 / 24 - 1.0 / 86400, trained, {}, {"use 3,0,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        CommandPanel() = CommandPanelFields{};
        ScopedGlobal<double> timeHere{ServerDateTime(), c.serverTime};
        if (c.setup) c.setup(*this);
        EXPECT_TRUE(Use(c.id));
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(own_.calls, c.own);
        EXPECT_TRUE(Hidden());  // also after a refusal
        EXPECT_EQ(CommandPanel().RememberedItemId, c.own.empty() ? 0 : c.id);
    }
}

TEST_F(IdFamiliesTest, BooksAndPracticeItemsRefuseBeforeTheirWindows) {
    const struct {
        const char* what;
        uint16_t id;
        std::function<void(IdFamiliesTest&)> setup;
        bool ended;
        std::vector<std::string> notes;
        bool hidden;
    } cases[] = {
        {"secret book in a battle", 33704, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用此物品"}, false},
        {"art book in a battle", 58662, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用此物品"}, false},
        {"葵花宝典 without 胆识", 58005, [](auto& t) { t.role_.Attr31 = 29; }, true, {"胆识不足"}, true},
        {"葵花宝典 without 悟性", 58005, [](auto& t) { t.role_.Attr31 = 30, t.role_.Attr32 = 39; }, true, {"悟性不足"},
         true},
        {"葵花宝典 learned", 58005,
         [](auto& t) {
             t.role_.MartialArtCount = 1;
             t.role_.MartialArts[0] = TMartialArt{0, 1, 0, 3004};
         },
         true, {"已有葵花宝典武功"}, true},
        {"dummy while a target cursor is armed", 58495, [](auto& t) { t.screen_.cursor_.CursorNumber = 51; }, true, {},
         false},
        {"dummy while the scene waits for an event's window", 58495,
         [](auto& t) {
             t.scene_ = std::make_unique<Tqo_SceneCtrl>();
             t.scene_->EffectWaiting = true;
             SceneCtrl() = t.scene_.get();
         },
         true, {}, false},
        {"dummy on the prison map", 63554, [](auto& t) { t.own_.mapId = 1802; }, true, {"此处无法修练武功"}, false},
        {"practice book in a battle", 58700, [](auto& t) { t.battle_.kind = 1; }, true, {"战斗中不能使用此物品"}, false},
        {"skill practice book on a coach", 58901, [](auto& t) { t.role_.RideId = 101; }, true, {"目前状态不能修练"},
         false},
        {"skill practice book with a horse following", 58901, [](auto& t) { t.GiveHorse(); }, true,
         {"骑马中不能使用修练书"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SceneCtrl() = nullptr;
        scene_.reset();
        role_.MartialArtCount = 0;
        role_.Attr31 = role_.Attr32 = role_.Attr35 = 0;
        role_.RideId = 0;
        screen_.cursor_.CursorNumber = 0;
        if (c.setup) c.setup(*this);
        EXPECT_EQ(Use(c.id), c.ended);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_TRUE(own_.calls.empty());
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Hidden(), c.hidden);
    }
    // The secret books name their art in the question.
    EXPECT_STREQ(SecretBookArtName(58668), "野球拳");
    EXPECT_STREQ(SecretBookArtName(57977), "杨家霸王枪");
    EXPECT_STREQ(SecretBookArtName(57980), "冰蚕掌法");
    EXPECT_STREQ(SecretBookArtName(33852), "金刚不坏神功");
    EXPECT_STREQ(SecretBookArtName(33704), "");
}

// The server events' item rules, as a test sets them.
struct FamRules final : EventRuleLinks {
    int32_t level = 0;
    ByteString full, special, scroll, figure;
    bool specialBattle = false;
    std::vector<int32_t> scrollArts;
    int32_t ManualLevel(uint16_t) override { return level; }
    ByteString CheckArtListFull() override { return full; }
    ByteString CheckSpecialArtItem(uint16_t) override { return special; }
    ByteString CheckArtScroll(int32_t art) override { return scrollArts.push_back(art), scroll; }
    ByteString CheckBattleArtItem(uint16_t) override { return figure; }
    bool IsSpecialBattle() override { return specialBattle; }
};

// The books, figures and restoratives that the events' rules decide: each refusal text
// as the rule gives it, the secret book's question with its art and level, the art scroll
// asked about its own art, and a special battle keeping the restoratives out.
TEST_F(IdFamiliesTest, TheEventRulesDecideBooksFiguresAndSpecialBattles) {
    FamRules rules;
    ScopedLinks<EventRuleLinks> rulesHere(EventRuleSlot(), rules);
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionHere{OKCancelForm(), &question};
    screen_.handler_.AddForm(&question);
    const struct {
        const char* what;
        uint16_t id;
        std::function<void(IdFamiliesTest&, FamRules&)> setup;
        std::vector<std::string> notes;
        std::vector<std::string> calls;
    } cases[] = {
        {"secret book, art list full", 58668, [](auto&, auto& r) { r.full = "身上武功已满,不能习得", r.level = 200; },
         {"身上武功已满,不能习得"}, {}},
        {"secret book, no level", 58668, nullptr, {"条件不足,无法阅读"}, {}},
        {"special-art book refused", 58652, [](auto&, auto& r) { r.special = "『条件不合，无法使用』！"; },
         {"『条件不合，无法使用』！"}, {}},
        {"special-art book, fifty arts", 58998,
         [](auto& t, auto&) {
             for (TMartialArt& a : t.role_.MartialArts) a.ArtId = 1001;
         },
         {"可以学习的特殊武功已经满了"}, {}},
        {"special-art book allowed", 58998, nullptr, {}, {"use 3,0,0"}},
        {"art scroll refused", 58452, [](auto&, auto& r) { r.scroll = "条件不足"; }, {"条件不足"}, {}},
        {"art scroll allowed", 57981, nullptr, {}, {"use 3,0,0"}},
        {"clay figure refused", 58604, [](auto& t, auto& r) { t.battle_.kind = 1, r.figure = "内力不足"; }, {"内力不足"},
         {}},
        {"restorative in a special battle", 28055, [](auto& t, auto& r) { t.battle_.kind = 14, r.specialBattle = true; },
         {"特殊战役不能使用此物品"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (TMartialArt& a : role_.MartialArts) a = TMartialArt{};
        rules = FamRules{};
        if (c.setup) c.setup(*this, rules);
        EXPECT_TRUE(Use(c.id));
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(own_.calls, c.calls);
        // The allowed scroll is asked about its own art.
        if (c.id == 57981) {
            EXPECT_EQ(rules.scrollArts, std::vector<int32_t>{4247});
        }
    }

    Reset();
    rules = FamRules{};
    rules.level = 150;
    Put(3, 4, 58668, 0, 1);
    EXPECT_TRUE(families_.Run(IdFamilyUse{3, 4, 58668, 0, 1, 0}));
    EXPECT_EQ(question.QuestionText, "「使用秘笈,将可获得野球拳武功150级，确定要使用吗？」");
    EXPECT_EQ(question.IntTag, 4);
    EXPECT_TRUE(own_.calls.empty());
    question.Ok();
    EXPECT_EQ(own_.calls, std::vector<std::string>{"use 3,4,0"});
    screen_.handler_.RemoveForm(&question);
}

// The ship items ask the sea: the horn of 48009 only for the captain aboard his ship (its
// request carries the entry's values), the repair of 58212 in the game's order.
TEST_F(IdFamiliesTest, ShipItemsAskTheSeaWhoCaptainsTheBoardedShip) {
    struct Crew final : ShipCrewLink {
        bool captain = false, ghost = false;
        int32_t ship = 0;
        bool CaptainsBoardedShip() override { return captain; }
        int32_t BoardedShip() override { return ship; }
        bool GhostShipControlled() override { return ghost; }
    } crew;
    ScopedLinks<ShipCrewLink> crewHere(ShipCrewSlot(), crew);
    const struct {
        uint16_t id;
        bool captain;
        int32_t ship;
        bool ghost, battle;
        std::vector<std::string> notes, calls, sent;
    } cases[] = {
        {48009, false, 0, false, false, {"在船上是船长才能使用"}, {}, {}},
        {48009, true, 0, false, false, {}, {}, {"980a89bb070003"}},
        {58212, false, 9, false, false, {"你不是船长，无法使用"}, {}, {}},
        {58212, false, 0, false, true, {"战斗中不能使用"}, {}, {}},
        {58212, false, 0, true, false, {"幽灵船不能修复"}, {}, {}},
        {58212, false, 0, false, false, {}, {"use 3,0,0"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.captain ? " captain" : "") + " ship " + std::to_string(c.ship));
        // (The own character's id reads 0 here: ship 0 is the own ship.)
        Reset();
        crew.captain = c.captain, crew.ship = c.ship, crew.ghost = c.ghost;
        battle_.kind = c.battle ? 1 : -1;
        EXPECT_TRUE(Use(c.id));
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(own_.calls, c.calls);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_TRUE(Hidden());
    }
}

TEST_F(IdFamiliesTest, AJadeStoneIsRefusedWhileTheLastOnesEffectLasts) {
    const struct {
        uint16_t id;
        uint8_t effect;
        const char* note;
    } cases[] = {{48034, 1, "七彩玄玉效用仍在"}, {63064, 1, "精致玄玉效用仍在"}, {58636, 1, "七彩玄玉效用仍在"},
                 {48037, 0, "使用小七彩玄玉"},   {63064, 0, "使用精致玄玉"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Reset();
        families_.State().jadeEffect = c.effect;
        EXPECT_TRUE(Use(c.id));
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        EXPECT_EQ(own_.calls, c.effect != 0 ? std::vector<std::string>{} : std::vector<std::string>{"use 3,0,0"});
    }
}

// The special box item keeps itself as the box's key, opens the prize board and leaves
// its entry with the treasure-box window.
TEST_F(IdFamiliesTest, TheSpecialBoxItemIsTheKeyAndTheBoxKeepsItsEntry) {
    struct Box final : CasinoLink {
        std::vector<int32_t> stored;
        bool StoreBoxItemIndex(int32_t index) override { return stored.push_back(index), true; }
    } box;
    ScopedLinks<CasinoLink> boxHere(CasinoLinks(), box);
    ScopedGlobal<OwnPrizeTables> prizes(PrizeTables(), OwnPrizeTables{});
    Reset();
    Put(3, 2, 37509, 0, 1);
    EXPECT_TRUE(families_.Run(IdFamilyUse{3, 2, 37509, 0, 1, 0}));
    EXPECT_EQ(PrizeTables().BoxKeyItem, 37509);
    EXPECT_EQ(box.stored, std::vector<int32_t>{2});
}

// 葵花宝典 with every condition met: a character not yet castrated is asked (its OK runs
// the panel's command 3009); one castrated already uses the entry. The inventory hides.
TEST_F(IdFamiliesTest, SunflowerBookAsksTheUncastratedAndUsesTheEntryOtherwise) {
    struct Asked final : QuestionService {
        bool AskOkCancel(int32_t, const ByteString& text, Answer, int32_t, int32_t) override {
            texts.push_back(text);
            return true;
        }
        std::vector<ByteString> texts;
    } asked;
    context_.questions.Set(&asked);
    StageSession session;
    session.ServerClockValue = 192001;
    ScopedGlobal<StageSession*> sessionHere{CurrentSession(), &session};
    for (const uint8_t castrated : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(castrated));
        Reset();
        role_.MartialArtCount = 0;
        role_.Attr31 = 30, role_.Attr32 = 40, role_.Attr35 = 50, role_.Attr68 = 46000;
        role_.Skills[5].Level = 100;
        role_.Attr37 = castrated;
        asked.texts.clear();
        EXPECT_TRUE(Use(58005));
        EXPECT_TRUE(Notes().empty());
        EXPECT_EQ(asked.texts, castrated == 0 ? std::vector<ByteString>{"欲练神功，引刀自宫"} : std::vector<ByteString>{});
        EXPECT_EQ(own_.calls, castrated == 0 ? std::vector<std::string>{} : std::vector<std::string>{"use 3,0,0"});
        EXPECT_TRUE(Hidden());
    }
    context_.questions.Set(nullptr);
}

// A master manual with the violet oil outside a battle asks about the oil and goes on to
// the kind path; OK waives the learn points and uses the manual with the oil.
TEST_F(IdFamiliesTest, MasterManualAsksAboutTheVioletOil) {
    Reset();
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionHere{OKCancelForm(), &question};
    screen_.handler_.AddForm(&question);
    items_.Add(28408, 20, "紫罗兰精油");
    Put(3, 4, 28408);
    EXPECT_FALSE(Use(33550));
    EXPECT_EQ(question.QuestionText, "你身上有紫罗兰精油要使用它吗?");
    EXPECT_FALSE(form_.LearnPointWaiver);
    // Without the art the study check refuses: the waiver is taken back, nothing is used.
    question.Ok();
    EXPECT_FALSE(form_.LearnPointWaiver);
    EXPECT_TRUE(own_.calls.empty());
    // Cancel studies without the oil: the waiver stays as it was (here set), and the same
    // refusal uses nothing.
    EXPECT_FALSE(Use(33550));
    form_.LearnPointWaiver = true;
    question.Cancel();
    EXPECT_TRUE(form_.LearnPointWaiver);
    EXPECT_TRUE(own_.calls.empty());
    // With the study allowed the answer uses the first bag-3 entry that holds the manual
    // when it comes: the manual has moved to place 2 under the question (OK with the oil,
    // cancel without it). A manual no longer carried is not used.
    items_.Add(33550, 20, "秘笈").KindParam = 400;
    const auto studyReady = [this] {
        role_.MartialArts[0] = TMartialArt{0, 150, 0, 400};
        role_.Attr43 = 10'000'000;
        role_.JingMax = role_.Jing = 900;
        role_.ShenMax = role_.Shen = 900;
        role_.QiMax = 9000;
        for (int s : {5, 7, 12, 13}) role_.Skills[static_cast<size_t>(s)].Level = 100;
        role_.Attr73 = 100;
    };
    const struct {
        bool ok;
        int movedTo;  // -1: the manual is gone
        std::vector<std::string> calls;
    } answers[] = {
        {true, 2, {"use 7,2,28408"}},
        {false, 2, {"use 7,2,0"}},
        {true, -1, {}},
    };
    for (const auto& a : answers) {
        own_.calls.clear();
        form_.LearnPointWaiver = false;
        role_.StudyPoints = 0;  // only the oil's waiver lets the OK study
        studyReady();
        EXPECT_FALSE(Use(33550));
        role_.Bag(3).Places[0] = TRoleItem{};
        if (a.movedTo >= 0) Put(3, a.movedTo, 33550, 7, 3);
        if (!a.ok) role_.StudyPoints = 65200;
        if (a.ok) question.Ok();
        else question.Cancel();
        EXPECT_EQ(own_.calls, a.calls) << a.ok << " " << a.movedTo;
        if (a.movedTo >= 0) {
            EXPECT_EQ(CommandPanel().RememberedItemId, 33550);
        }
        role_.Bag(3).Places[2] = TRoleItem{};
    }
    screen_.handler_.RemoveForm(&question);
}

// Every message an item use sends reads back through the test peer's decoder as the fields
// the use meant, and the peer's message catalogue accepts each whole record. Most rows use
// the item through the families; the rest call the builder their window or prompt calls,
// with the arguments it passes.
TEST_F(IdFamiliesTest, ItemUseMessagesReadBackThroughThePeersDecoders) {
    const auto entry = [](uint16_t id, int16_t word, uint8_t itemByte) {
        ByteWriter w;
        w.UInt16(id);
        w.Int16(word);
        w.Byte(itemByte);
        return w.Take();
    };
    const auto use = [](uint16_t id, std::function<void(IdFamiliesTest&)> setup = nullptr) {
        return [id, setup](IdFamiliesTest& t) {
            if (setup) setup(t);
            t.Use(id);
        };
    };
    struct Case {
        const char* what;
        std::function<void(IdFamiliesTest&)> send;
        std::string fields;  // the decoder's JSON
    };
    const std::vector<Case> cases{
        {"celebration", use(40917), R"({"message": "misc3", "value": 3})"},
        {"map-effect item", use(40787), R"({"message": "misc4"})"},
        {"jailbreak confirmed", [](auto& t) { SendMiscRequest(t.sent_.sender, 5, ""); }, R"({"message": "misc5"})"},
        {"remembered shortcut item", use(37180), R"({"message": "misc8", "item": 37180, "word": 7, "byte": 3})"},
        {"ship item (its captain test belongs to the sea)",
         [&](auto& t) { SendMiscRequest(t.sent_.sender, 10, entry(48009, 7, 3)); },
         R"({"message": "misc10", "item": 48009, "word": 7, "byte": 3})"},
        {"costume item", use(58011), R"({"message": "text150", "text": "010003"})"},
        {"gang field item", use(40420, [](auto& t) { t.own_.hud.sectId = 26, t.own_.mapId = 9000; }),
         R"({"message": "common4"})"},
        {"auction look-up",
         [&](auto& t) { SendCommonRequest(t.sent_.sender, 17, 0, ByteString("\x02\x2b", 2), 0); },
         R"({"message": "lookup", "item": 11010})"},
        {"land tax", [](auto& t) { SendLandRequest24(t.sent_.sender); }, R"({"message": "land24"})"},
        {"evil-energy item", use(58449), R"({"message": "evil_energy"})"},
        {"defence pill", use(28282), R"({"message": "defence_pill", "pill": 4, "one": 1})"},
        {"form number", [](auto& t) { SendFormText79(t.sent_.sender, 1234); }, R"({"message": "form79", "value": 1234})"},
        {"timed pill", use(58514), R"({"message": "pill", "effect": 2, "item": 58514, "word": 7, "byte": 3})"},
        {"equipment chosen for a limited item",
         [](auto& t) { SendItemUseLimited(t.sent_.sender, 40001, 7, 3); },
         R"({"message": "equip81", "item": 40001, "word": 7, "byte": 3})"},
        {"book combine, plain", [&](auto& t) { SendBookCombine82(t.sent_.sender, entry(58520, 7, 3)); },
         R"({"message": "combine82", "item": 58520, "word": 7, "byte": 3})"},
        {"book combine, a classic", [&](auto& t) { SendBookCombine(t.sent_.sender, 57001, entry(58520, 7, 3)); },
         R"({"message": "combine83", "value": 57001, "item": 58520, "word": 7, "byte": 3})"},
        {"book combine, a chosen line", [&](auto& t) { SendBookCombine84(t.sent_.sender, 12, entry(58520, -1, 3)); },
         R"({"message": "combine84", "value": 12, "item": 58520, "word": -1, "byte": 3})"},
        {"self-challenge list", [](auto& t) { SendLanternRequest(t.sent_.sender, 10, ""); },
         R"({"message": "lantern10"})"},
        {"self-challenge number", [](auto& t) { SendLanternRequest(t.sent_.sender, 13, ByteString(1, '\x05')); },
         R"({"message": "lantern13", "number": 5})"},
        {"mall item", [&](auto& t) { SendMallRequest(t.sent_.sender, "6" + entry(37416, 7, 3)); },
         R"({"message": "mall6", "item": 37416, "word": 7, "byte": 3})"},
        {"guardian spirit", use(37162, [](auto& t) { t.context_.WeaponRecords().Foster[0].Kind = 2; }),
         R"({"message": "image140"})"},
        {"uniform refining list", use(37310), R"({"message": "refine175", "kind": 2})"},
        {"wedding item", use(40386), R"({"message": "wedding10", "item": 40386, "word": 7, "count": 3})"},
        {"feeding answer",
         [](auto&) {
             CommandPanel().RememberItem(40859, 0, 0);
             FeedCountAnswer(true, 250, 300);
         },
         R"({"message": "feed64", "item": 40859, "count": 250})"},
        {"defence stone", use(28220), R"({"message": "stone9", "stone": 2})"},
    };
    TempDir dir;
    const std::string recordsPath = (dir.path() / "records").string();
    std::ofstream records(recordsPath);
    // The decoder reads the whole table in one start: one line of fields a message.
    std::string decodeArgs;
    for (const Case& c : cases) {
        Reset();
        c.send(*this);
        const std::vector<ByteString> sent = sent_.Normal();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        const ByteString& m = sent[0];
        decodeArgs += " " + std::to_string(static_cast<uint8_t>(m[0])) + " " + Quote(ToHex(m.substr(1)));
        records << ToHex(m) << "\n";
    }
    std::istringstream decoded(RunPeerTool("item_target_records.py", "decode" + decodeArgs));
    for (const Case& c : cases) {
        std::string fields;
        std::getline(decoded, fields);
        EXPECT_EQ(fields, c.fields) << c.what;
    }
    // The two map items 48013 and 48014 carry a sequence and a session check byte; in a
    // battle they end silently.
    for (const uint16_t id : {48013, 48014}) {
        Reset();
        battle_.kind = 1;
        EXPECT_TRUE(Use(id));
        EXPECT_TRUE(sent_.Normal().empty()) << id;
        Reset();
        EXPECT_TRUE(Use(id));
        EXPECT_TRUE(Hidden()) << id;
        const std::vector<ByteString> sent = sent_.Normal();
        ASSERT_EQ(sent.size(), 1u) << id;
        EXPECT_EQ(static_cast<uint8_t>(sent[0][1]), id == 48013 ? 5 : 6);
        const std::string fields = RunPeerTool("item_target_records.py", "decode 87 " + ToHex(sent[0].substr(1)));
        EXPECT_EQ(fields.rfind(R"({"message": "scene87", "sequence": )", 0), 0u) << fields;
        EXPECT_NE(fields.find(R"("sub": )" + std::to_string(static_cast<uint8_t>(sent[0][1])) + "}"), std::string::npos)
            << fields;
        records << ToHex(sent[0]) << "\n";
    }
    records.close();
    EXPECT_EQ(RunPeerTool("catalogue.py", Quote(recordsPath) + " && echo clean"), "clean");
}

// The feeding prompt: its caption counts at most 250, its answer refuses more than is
// carried and sends the remembered item with the number.
TEST_F(IdFamiliesTest, FeedingPromptCountsAndSends) {
    EXPECT_EQ(FeedingCaption("草料", 300), "请输入『草料』的喂养数量 1..250");
    EXPECT_EQ(FeedingCaption("草料", 7), "请输入『草料』的喂养数量 1..7");
    const struct {
        int32_t number, carried;
        std::vector<std::string> notes;
        std::vector<std::string> sent;
    } cases[] = {
        {7, 7, {}, {"9b40" "9b9f" "0700"}},
        {8, 7, {"请输入正确数字"}, {}},
        {251, 300, {"请输入正确数字"}, {}},
        {250, 300, {}, {"9b40" "9b9f" "fa00"}},
    };
    for (const auto& c : cases) {
        Reset();
        CommandPanel().RememberItem(40859, 0, 0);
        FeedCountAnswer(true, c.number, c.carried);
        EXPECT_EQ(Notes(), c.notes) << c.number;
        EXPECT_EQ(Sent(), c.sent) << c.number;
    }
}

// Two event items wait for the control bar's event fields: 28263 while fewer than 50
// monsters are left, 29017 while the second event value is above 0; a refusal ends the use
// without a note.
TEST_F(IdFamiliesTest, EventItemsFollowTheBarsEventFields) {
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barHere{ControlForm(), &bar};
    struct Case {
        uint16_t id;
        uint16_t remaining;
        int32_t second;
        bool refused;
    };
    const std::vector<Case> cases{{28263, 50, 1, true}, {28263, 49, 0, false}, {29017, 0, 0, true},
                                  {29017, 99, -5, true}, {29017, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.remaining) + " " + std::to_string(c.second));
        Reset();
        bar.Counters.EventRemaining = c.remaining;
        bar.Counters.BarValues[1] = c.second;
        const bool ended = Use(c.id);
        EXPECT_TRUE(Notes().empty());
        if (c.refused) {
            EXPECT_TRUE(ended);
            EXPECT_TRUE(own_.calls.empty());
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_TRUE(!ended || !own_.calls.empty() || !Sent().empty());
        }
    }
    // Feeding, too, waits for the second event value: without it the food is not asked for.
    for (const int32_t second : {0, 3}) {
        Reset();
        bar.Counters.BarValues[1] = second;
        CommandPanel().RememberItem(0, 0, 0);
        EXPECT_TRUE(Use(40788));
        EXPECT_EQ(CommandPanel().RememberedItemId, second == 0 ? 0 : 40788) << second;
    }
}

}  // namespace
}  // namespace qc::test
