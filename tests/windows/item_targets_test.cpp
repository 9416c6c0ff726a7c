// The target modes of items and of the command panel, and the lists that item use opens
// in the shared list pop-up: the arming notes and cursors, the ground, keep-out and
// distance tests of the clicks with the exact bytes they send, the prompt answers, the
// shortcut slot a mode takes or gives back, and the lines and requests of the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "core/stage_weapon_records.h"
#include "engine/archive/data_root.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "ui/cursor_actions.h"
#include "support/fake_battle.h"
#include "support/sent_capture.h"
#include "support/tile_map_writer.h"
#include "platform/files.h"
#include "windows/command_battle_starts.h"
#include "windows/command_panel_fields.h"
#include "windows/command_target_picks.h"
#include "windows/item_id_families.h"
#include "windows/item_list_popups.h"
#include "windows/item_target_modes.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_shortcutimage.h"
#include "windows/qo_textinputform.h"
#include "windows/world_object_link.h"
#include "world/man_extras.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/npcs.h"
#include "world/world_module.h"
#include "world/own_status.h"

namespace qc::test {
namespace {

std::string Hex(const ByteString& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b) s += d[c >> 4], s += d[c & 15];
    return s;
}

class TargetBattle final : public FakeBattle {
public:
    bool InBattle() override { return inBattle; }
    bool inBattle = false;
};

// World objects: the owner's objects by kind and the taken areas.
class TargetObjects final : public WorldObjectLink {
public:
    int32_t FindObject(int32_t, int32_t kind) override { return kind == ownKind ? 0 : -1; }
    bool IsAreaTaken(int32_t x, int32_t y, int32_t) override { return x == takenX && y == takenY; }
    int32_t ownKind = 0;
    int32_t takenX = -1, takenY = -1;
};

constexpr int32_t kOwnX = 400, kOwnY = 400;

class ItemTargetsTest : public WorldTest {
public:  // the tables of cases change the fixture
    ItemTargetsTest() {
        SetDataRoots(dir_.path(), dir_.path());
        context.battle.Set(&battle_);
        context.messageLog.Set(&log_);
        RegisterTargetPickCursorActions(CursorActionTable());
        MakeOwn(7, 1000, kOwnX, kOwnY);
        players->GetPlayer(players->IndexOrAdd(7))->Name = "Me";
        camera->CameraLeft = 100;
        camera->CameraTop = 50;
        role_.SetOrgId(3);
        role_.TrainedSkills[8].Level = 5;
        EXPECT_TRUE(ground_.ApplyGroundEntry(TileMapEntry(TileMap(40, 40)), "1000", SeaGrid({})));
        handler_.AddForm(&prompt_);
        handler_.AddForm(&list_);
    }
    ~ItemTargetsTest() override {
        handler_.RemoveForm(&prompt_);
        handler_.RemoveForm(&list_);
    }
    void Put(int bag, int index, uint16_t id, uint16_t word = 0, uint8_t byte = 0) {
        TRoleBag& b = role_.Bag(bag);
        TRoleItem& e = b.Places[static_cast<size_t>(index)];
        e.ItemId = static_cast<int16_t>(id);
        e.Variant = static_cast<int16_t>(word);
        e.Durability = byte;
        b.Length = std::max(b.Length, index + 1);
        ++b.Count;
    }
    // Puts the mouse over map point (x, y).
    void Mouse(int32_t x, int32_t y) {
        handler_.MouseX = x - camera->CameraLeft;
        handler_.MouseY = y - camera->CameraTop;
    }
    bool Arm(uint16_t id, uint8_t slot = 255) {
        Put(3, 0, id, 0, 200);
        return UseTargetModeItem(IdFamilyUse{3, 0, id, 0, 200, 0}, slot);
    }
    // The armed pick's click at map point (x, y), as the mouse router runs it.
    void Click(int32_t x, int32_t y) {
        Mouse(x, y);
        cursor_.PickArmed = false;
        cursor_.PickClick(handler_.MouseX, handler_.MouseY);
    }
    std::vector<std::string> Notes() {
        std::vector<std::string> n(log_.notes.begin(), log_.notes.end());
        log_.notes.clear();
        return n;
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> s;
        for (const ByteString& m : sent_.Drain()) s.push_back(Hex(m));
        return s;
    }

    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ItemTableScope items_{29500};
    TargetBattle battle_;
    NoteRecorder log_;
    TargetObjects objects_;
    ScopedGlobal<WorldObjectLink*> objectsHere_{InstalledWorldObjects(), &objects_};
    SentCapture sent_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal_{GameCursor(), &cursor_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    TRud_Draw ground_;
    ScopedGlobal<TRud_Draw*> groundGlobal_{RudDraw(), &ground_};
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    TMav_Form list_;
    ScopedGlobal<TMav_Form*> listGlobal_{Mav_Form(), &list_};
    ScopedGlobal<CommandPanelFields> panel_{CommandPanel(), CommandPanelFields{}};
};

TEST_F(ItemTargetsTest, CampfireIsLitNearOnOneAxisAndRefusedFarOnBoth) {
    ASSERT_TRUE(Arm(45028));
    EXPECT_EQ(Notes(), std::vector<std::string>{"找个好地方，起个火烤肉去罗"});
    EXPECT_EQ(cursor_.CursorNumber, 51);
    EXPECT_TRUE(cursor_.PickArmed);
    // 150 px to the right but only 50 px below: lit, at the point under the mouse.
    Click(kOwnX + 150, kOwnY + 50);
    EXPECT_EQ(Sent(), std::vector<std::string>{"9810" "2602" "c201"});
    EXPECT_EQ(cursor_.CursorNumber, 0);
    EXPECT_FALSE(cursor_.PickArmed);
    // Far on both axes: refused, nothing sent, the mode ends.
    Arm(45028);
    Notes();
    Click(kOwnX + 150, kOwnY + 101);
    EXPECT_EQ(Notes(), std::vector<std::string>{"距离太远"});
    EXPECT_TRUE(Sent().empty());
    // A second campfire of one's own and a scene map refuse the item itself.
    objects_.ownKind = kCampfireObject;
    Arm(45028);
    EXPECT_EQ(Notes(), std::vector<std::string>{"你已经有一个营火堆"});
    scene.mode = 1;
    Arm(45028);
    EXPECT_EQ(Notes(), std::vector<std::string>{"此地不能生火"});
}

TEST_F(ItemTargetsTest, PlacingTestsGroundKeepOutAndEitherAxis) {
    const struct {
        const char* what;
        uint16_t item;
        int32_t dx, dy;
        int blockRow;  // a blocked sub-cell row relative to the clicked one (99: none)
        bool taken;
        std::vector<std::string> notes;
        std::vector<std::string> sent;
    } cases[] = {
        {"pumpkin beside the avatar", 44232, 40, 20, 99, false, {}, {"985a" "b801" "a401"}},
        {"pumpkin at the campfire's point", 44232, 150, 50, 99, false, {"距离太远"}, {}},
        {"snowman with a blocked cell one below", 58106, 40, 20, 1, false, {"此地不能堆雪人"}, {}},
        {"snowman with a blocked cell two above", 58106, 40, 20, -2, false, {"此地不能堆雪人"}, {}},
        {"snowman with a blocked cell three below", 58106, 40, 20, 3, false, {"此地不能堆雪人"}, {}},
        {"snowman with a blocked cell three above", 58106, 40, 20, -3, false, {}, {"985a" "b801" "a401"}},
        {"snowman with a blocked cell four below", 58106, 40, 20, 4, false, {}, {"985a" "b801" "a401"}},
        {"sand castle in a taken area", 63012, 40, 20, 99, true, {"沙堡之间不能太靠近"}, {}},
        {"peace tree on blocked ground", 44234, 40, 20, 0, false, {"此地不能种"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ground_.ApplyGroundEntry(TileMapEntry(TileMap(40, 40)), "1000", SeaGrid({})));
        const int32_t x = kOwnX + c.dx, y = kOwnY + c.dy;
        if (c.blockRow != 99) ground_.SetCellBlocked(x, y + 16 * c.blockRow, true);
        objects_.takenX = c.taken ? x : -1, objects_.takenY = c.taken ? y : -1;
        ASSERT_TRUE(Arm(c.item));
        EXPECT_TRUE(Notes().empty());
        Click(x, y);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(Sent(), c.sent);
        cursor_.CancelAction();
    }
}

TEST_F(ItemTargetsTest, APumpkinFromTheBagKeepsTheCursorFromAShortcutTakesTheSlot) {
    ASSERT_TRUE(Arm(44232));
    Click(kOwnX + 10, kOwnY + 10);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(cursor_.PickArmed);
    EXPECT_EQ(cursor_.CursorNumber, 54);
    cursor_.CancelAction();

    // From shortcut 2, through the shortcut's id action: the slot's own item arms it.
    role_.QuickSlots[2] = TQuickSlot{static_cast<int16_t>(44232), 0, 200, 1, 0, 0, 0};
    CommandPanel().ShortcutTag = 2;
    Tqo_ShortCutImage::IdAction(44232, 0, 0);
    EXPECT_EQ(cursor_.QuickSlot, 2);
    Click(kOwnX + 10, kOwnY + 10);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(role_.QuickSlots[2].ItemId, 0);
    EXPECT_FALSE(cursor_.PickArmed);
    EXPECT_EQ(cursor_.CursorNumber, 0);
}

TEST_F(ItemTargetsTest, GoingToSeaReachesThreeHundredPixelsOnLandNextToTheWater) {
    const int32_t y = kOwnY;
    ground_.SetCellBlocked(kOwnX + 300, y, true);
    cursor_.BeginPick(GoToSeaClick);
    Click(kOwnX + 300, y);
    EXPECT_EQ(Sent(), std::vector<std::string>{"9c36" "bc02" "9001"});
    EXPECT_EQ(CommandPanel().SeaTargetX, kOwnX + 300);
    ground_.SetCellBlocked(kOwnX + 301, y, true);
    cursor_.BeginPick(GoToSeaClick);
    Click(kOwnX + 301, y);
    EXPECT_EQ(Notes(), std::vector<std::string>{"距离太远，无法出海"});
    // Open ground is no coast: nothing at all.
    cursor_.BeginPick(GoToSeaClick);
    Click(kOwnX + 100, y + 100);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ItemTargetsTest, PromptAnswersCutWishesRestoreFireworksAndFindThePursued) {
    // The lettered firework cancelled from shortcut 3: the slot gets its item back.
    ASSERT_TRUE(Arm(37012, 3));
    EXPECT_TRUE(prompt_.Visible);
    FireworkTextAnswer(false, "");
    const TQuickSlot& q = role_.QuickSlots[3];
    EXPECT_EQ(static_cast<uint16_t>(q.ItemId), 37012);
    EXPECT_EQ(q.Variant, 0);
    EXPECT_EQ(q.Durability, 200);
    EXPECT_EQ(q.Present, 1);

    // A wish of 40 characters keeps its first 32, after the leading blanks; a cut never
    // splits a double-byte character.
    cursor_.QuickSlot = 255;
    WishTextAnswer(true, "  " + ByteString(40, 'w'));
    EXPECT_EQ(CommandPanel().PendingText, ByteString(32, 'w'));
    EXPECT_EQ(cursor_.CursorNumber, 58);
    ByteString wide = "a";
    for (int i = 0; i < 20; ++i) wide += "许";
    WishTextAnswer(true, wide);
    EXPECT_EQ(CommandPanel().PendingText, wide.substr(0, 31));
    cursor_.CancelAction();
    CommandPanel().PendingText.clear();
    WishTextAnswer(true, "   \xA1\xA1 ");
    EXPECT_TRUE(CommandPanel().PendingText.empty());
    EXPECT_EQ(cursor_.CursorNumber, 0);

    // The pursuit: the slot byte is 255 whatever the source; oneself sends nothing; a
    // listed player gets the id, the item word and its byte.
    ASSERT_TRUE(Arm(48036, 4));
    EXPECT_EQ(cursor_.QuickSlot, 255);
    players->GetPlayer(players->AddPlayer(500))->Name = "Ann";
    PursueNameAnswer(true, "Me");
    PursueNameAnswer(false, "Ann");
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Sent().empty());
    PursueNameAnswer(true, "Bob");
    EXPECT_EQ(Notes(), std::vector<std::string>{"Bob不在线上..."});
    PursueNameAnswer(true, "Ann");
    EXPECT_EQ(Sent(), std::vector<std::string>{"9e57" "f4010000" "a4bb" "0000" "c8"});
}

TEST_F(ItemTargetsTest, FireworksWaitOutABattleAndFindAPersonGoesToTheKindPath) {
    battle_.inBattle = true;
    EXPECT_TRUE(Arm(37007));
    EXPECT_EQ(cursor_.CursorNumber, 0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_FALSE(Arm(48021));  // the kind path instead
    battle_.inBattle = false;
    EXPECT_TRUE(Arm(37007));
    EXPECT_EQ(cursor_.CursorNumber, 44);
    EXPECT_TRUE(cursor_.ActionMode);
    cursor_.CancelAction();
}

TEST_F(ItemTargetsTest, TheOwlListSendsTheErrandWhileTheOwlIsHome) {
    ScopedGlobal<OwnStatusValues> status{OwnStatus(), OwnStatusValues{}};
    Tqo_Man& own = *men->OwnAvatar();
    own.Extras->HasOwl = 1;
    Put(3, 0, 58384);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 58384, 0, 0, 0}));
    EXPECT_EQ(list_.Title, "寻找资源");
    EXPECT_EQ(list_.Lines, (std::vector<ByteString>{"1. 雄黄", "2. 中华彩晶", "3. 暴风石", "4. 召回"}));
    list_.ChooseLine(1);
    EXPECT_EQ(Notes(), std::vector<std::string>{"枭出去罗"});
    EXPECT_EQ(Sent(), std::vector<std::string>{"9e3301"});
    EXPECT_EQ(OwnStatus().OwlErrand, 1);
    own.Extras->HasOwl = 0;
    ChooseOwlErrand(2);
    EXPECT_EQ(Notes(), std::vector<std::string>{"你的枭已经在外面罗"});
    ChooseOwlErrand(4);
    EXPECT_EQ(Notes(), std::vector<std::string>{"枭回来罗"});
    EXPECT_EQ(Sent(), std::vector<std::string>{"9e3304"});
    EXPECT_EQ(OwnStatus().OwlErrand, 4);
}

TEST_F(ItemTargetsTest, BagListsListWhatTheirItemNeeds) {
    items_.Add(37300, 20, "补丁袋");
    items_.Add(45500, 34, "原料甲");
    items_.Add(34362, 5, "宝石剑");
    // The patch bag without special items: an empty list titled by the item.
    Put(3, 0, 37300);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 37300, 0, 0, 0}));
    EXPECT_EQ(list_.Title, "补丁袋");
    EXPECT_TRUE(list_.Lines.empty());
    // Doubling: three entries of one material make one line.
    for (int i = 0; i < 3; ++i) Put(4, i, 45500);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 58535, 0, 0, 0}));
    EXPECT_EQ(list_.Lines, std::vector<ByteString>{"原料甲"});
    // Gem slot 1 lists only candidates whose bits 8-11 are set.
    Put(1, 0, 34362, 0x0100);
    Put(1, 1, 34362, 0x00F0);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 37160, 0, 0, 0}));
    ASSERT_EQ(list_.Lines.size(), 1u);
    EXPECT_EQ(list_.LineItems[0].Value, 0x0100);
    {
        // The chosen piece goes out with the treating item as 163/21.
        Tqo_OKCancelForm question;
        ScopedGlobal<Tqo_OKCancelForm*> questionHere{OKCancelForm(), &question};
        list_.ChooseLine(1);
        EXPECT_EQ(question.QuestionText, "确定选择「宝石剑」？");
        question.Ok();
        const std::vector<std::string> piece = Sent();
        ASSERT_EQ(piece, std::vector<std::string>{"a315" "2891" "3a86" "0001" "00"});
        EXPECT_EQ(RunPeerTool("item_target_records.py", "decode 163 " + piece[0].substr(2)),
                  R"({"message": "piece163", "purpose": 37160, "item": 34362, "word": 256, "byte": 0})");
    }
    // Combining needs 20 secret books; with 20 it lists the 243 manuals.
    for (int i = 1; i < 20; ++i) Put(3, i, 57001);
    EXPECT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 58520, 0, 0, 0}));
    EXPECT_EQ(Notes(), std::vector<std::string>{"你身上要有20本以上的秘本才能换宝典"});
    Put(3, 20, 57002);
    EXPECT_FALSE(UseListPopupItem(IdFamilyUse{3, 0, 58520, 0, 0, 0}));
    EXPECT_EQ(list_.Lines.size(), 243u);
    // The teleport scroll offers its two lines, remembers its item and goes on by its kind.
    EXPECT_FALSE(UseListPopupItem(IdFamilyUse{3, 0, 58118, 4, 9, 0}));
    EXPECT_EQ(list_.Title, "乾坤诀");
    EXPECT_EQ(list_.Lines, (std::vector<ByteString>{"1.记忆此地", "2.使用乾坤诀"}));
    EXPECT_EQ(CommandPanel().RememberedItemByte, 9);
    EXPECT_EQ(CommandPanel().PendingItemId, 58118);
}

TEST_F(ItemTargetsTest, AuctionLookUpEndsAWatchRefusesUnknownNamesAndKeepsItsHistory) {
    items_.Add(11010, 1, "铁剑");
    items_.Add(12010, 10, "布甲");
    items_.Add(23045, 10, "召唤令").TradeClass = 9;
    ScopedGlobal<uint16_t> count{ItemCount(), 29510};
    const auto history = dir_.path() / "prlfile" / "LookUpItem.txt";
    ItemLookUpAnswer(true, " 0 ");
    ItemLookUpAnswer(true, " 铁剑");  // looked up as typed
    ItemLookUpAnswer(true, "召唤令");
    ItemLookUpAnswer(false, "铁剑");
    EXPECT_EQ(Sent(), std::vector<std::string>{"9411" "0000"});
    EXPECT_EQ(Notes(), (std::vector<std::string>{"无此物品", "所查询的物品是不可拍卖的"}));
    EXPECT_FALSE(platform::ReadWholeFile(history));
    // A 40-byte line already there goes back as its first 30 bytes, whole characters only.
    std::filesystem::create_directories(history.parent_path());
    std::string old = "a";
    for (int i = 0; i < 20; ++i) old += "剑";
    { std::ofstream(history, std::ios::binary) << old << "\r\n"; }
    ItemLookUpAnswer(true, "铁剑");
    ItemLookUpAnswer(true, "布甲");
    ItemLookUpAnswer(true, "铁剑");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"9411" "022b", "9411" "ea2e", "9411" "022b"}));
    EXPECT_EQ(*platform::ReadWholeFile(history), "布甲\r\n铁剑\r\n" + old.substr(0, 29) + "\r\n");
    EXPECT_EQ(CommandPanel().LookUpName, "铁剑");
}

// The requirements of a self-created art, in their order, with the value each reports.
TEST_F(ItemTargetsTest, OwnArtRequirementsReportTheFirstUnmetValue) {
    const auto meet = [this] {
        role_.Attr43 = 5000000, role_.Skills[5].Level = 60, role_.Attr61 = 2000, role_.Attr68 = 2000;
        role_.Attr32 = 45, role_.StudyPoints = 65200;
    };
    const struct {
        const char* what;
        int set;
        std::function<void(Tqo_Role&)> change;
        int code;
        int64_t value;
    } cases[] = {
        {"set 1 exactly met", 1, nullptr, 0, 1},
        {"combat experience one short", 1, [](Tqo_Role& r) { r.Attr43 = 4999999; }, 1, 4999999},
        {"inner skill short reports the set", 1, [](Tqo_Role& r) { r.Skills[5].Level = 59; }, 2, 1},
        {"fame short reports the fame", 1, [](Tqo_Role& r) { r.Attr61 = 1999; }, 3, 1999},
        {"martial experience short", 1, [](Tqo_Role& r) { r.Attr68 = 12; }, 4, 12},
        {"comprehension short", 1, [](Tqo_Role& r) { r.Attr32 = 44; }, 5, 1},
        {"learn points short", 1, [](Tqo_Role& r) { r.StudyPoints = 65199; }, 6, 1},
        {"set 2 against set 1's values: combat experience first", 2, nullptr, 1, 5000000},
        {"both short: the first in order", 3, [](Tqo_Role& r) { r.Attr43 = 20000000, r.Attr61 = 0; }, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        meet();
        if (c.change) c.change(role_);
        const OwnArtCheck check = CheckOwnArtRequirements(c.set);
        EXPECT_EQ(check.code, c.code);
        EXPECT_EQ(check.value, c.value);
    }
    EXPECT_THROW(CheckOwnArtRequirements(4), RangeError);
    EXPECT_THROW(CheckOwnArtRequirements(0), RangeError);
    EXPECT_STREQ(OwnArtRequirementText(3), "名声不足");
    EXPECT_STREQ(OwnArtRequirementText(4), "江湖历练不足");
}

// The self-challenge: the art kind by selection (5 gives none but still sends both
// messages), the lantern request with the number, the battle request; declined, the
// combo cancel. The art recording sends its request only when confirmed.
TEST_F(ItemTargetsTest, SelfChallengeAndArtRecordingAnswers) {
    const struct {
        int32_t number;
        uint8_t kind;
    } kinds[] = {{0, 11}, {1, 14}, {2, 12}, {3, 15}, {4, 13}, {11, 18}, {5, 0}, {12, 0}};
    for (const auto& k : kinds) EXPECT_EQ(SelfCreatedArtKindOf(k.number), k.kind) << k.number;

    CommandPanel().SelfCreatedArtKind = 77;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    SelfChallengeAnswer(true, 5);
    EXPECT_EQ(CommandPanel().SelfCreatedArtKind, 0);
    EXPECT_TRUE(scene.SelfChallengePending);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "960d05");
    EXPECT_EQ(sent[1].substr(0, 2), "30");  // the action request (48)
    SelfChallengeAnswer(false, 5);
    EXPECT_EQ(Sent(), std::vector<std::string>{"960a"});
    RecordArtAnswer(false);
    EXPECT_TRUE(Sent().empty());
    RecordArtAnswer(true);
    EXPECT_EQ(Sent(), std::vector<std::string>{"9805"});
}

// A jail guard's element id below 10,000 starts nothing; from 10,000 a battle request goes
// out without a cursor cancel.
TEST_F(ItemTargetsTest, JailGuardFightNeedsAGuardId) {
    cursor_.SetCursor(51);
    AttackJailGuard(9999, 3);
    EXPECT_TRUE(Sent().empty());
    AttackJailGuard(10000, 3);
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), "30");
    EXPECT_EQ(cursor_.CursorNumber, 51);

    // From the jail list: the guard is the NPC under the mouse, its number the value word;
    // a window or bare ground there starts nothing.
    Tqo_NPCManager& npcs = context.AddModule<WorldModule>().CreateNpcManager();
    AttackJailGuard();
    handler_.Hovered = &list_;
    AttackJailGuard();
    EXPECT_TRUE(Sent().empty());
    Tqo_NPC* guard = npcs.At(npcs.AddNpc(9, 20001, "guard"));
    handler_.Hovered = guard;
    AttackJailGuard();
    handler_.Hovered = nullptr;
    const std::vector<std::string> fromList = Sent();
    ASSERT_EQ(fromList.size(), 1u);
    EXPECT_EQ(fromList[0].substr(0, 2), "30");
    EXPECT_EQ(fromList[0].substr(2, 8), "212ff605") << "the guard's id as an NPC target (100,020,001)";
    EXPECT_EQ(fromList[0].substr(38, 8), "00000900") << "0, then its number as the last word";
}

TEST_F(ItemTargetsTest, WeaponSkillKindAndWeddingCard) {
    items_.Add(11001, 1, "剑");
    items_.Add(11002, 5, "枪");
    items_.Add(11003, 6, "杂");
    EXPECT_EQ(GetWeaponSkillKind(11001), 11);
    EXPECT_EQ(GetWeaponSkillKind(11002), 15);
    EXPECT_EQ(GetWeaponSkillKind(11003), 0);
    EXPECT_FALSE(CarriesWeddingCard());
    role_.Bag(3).Places[17].ItemId = 40386;
    EXPECT_TRUE(CarriesWeddingCard());
}

TEST_F(ItemTargetsTest, SwapAndAncientWeaponListsShowTheWornOrClassedPieces) {
    // Swap class 1 lists the class-1 pieces of bags 1 and 2 with their entries.
    Put(1, 0, 34481, 7, 100);
    Put(1, 1, 34541, 0, 100);  // class 2
    Put(2, 0, 34908, 9, 50);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 37395, 0, 0, 0}));
    EXPECT_EQ(list_.Lines.size(), 2u);
    EXPECT_EQ(list_.ValueList1, (std::vector<int32_t>{34481, 34908}));
    EXPECT_EQ(list_.ValueList2, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(list_.Title, "请选择武器装备");

    // The ancient-weapon list needs one worn; its lines are the record's attributes, and a
    // choice of an unset attribute is said while the list stays open.
    EXPECT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 44097, 0, 0, 0}));
    EXPECT_EQ(Notes(), std::vector<std::string>{"尚未装备上古武器"});
    role_.EquipSlots[6] = TEquipSlot{11181, 300, 100, 0};
    ByteString record(25, '\0');
    record[0] = static_cast<char>(300 & 0xFF);
    record[1] = static_cast<char>(300 >> 8);
    record[6] = static_cast<char>(11181 & 0xFF);
    record[7] = static_cast<char>(11181 >> 8);
    record[9] = 15;   // attack, level 4
    record[10] = 4;
    context.WeaponRecords().AddOwn(StageWeaponRecords::kAttribute, record);
    ASSERT_TRUE(UseListPopupItem(IdFamilyUse{3, 0, 44097, 0, 0, 0}));
    ASSERT_EQ(list_.Lines.size(), 2u);
    EXPECT_EQ(list_.Title, "上古武器属性");
    list_.ChooseLine(2);
    EXPECT_EQ(Notes(), std::vector<std::string>{"尚未设定武器属性"});
    EXPECT_TRUE(list_.ListShown());
    list_.ChooseLine(1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"3172" "2c01" "41ac" "0f"});
    EXPECT_FALSE(list_.ListShown());
}

}  // namespace
}  // namespace qc::test
