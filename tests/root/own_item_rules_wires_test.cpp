// The own character's item rules and automatic uses as the running client reaches them:
// the teleport items' destination prompt, the summon items' place rule from the
// inventory, the 神 restorer of the crafting windows, the drill window's 精 switch, and the
// master-and-apprentice messages that the sect commands read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "engine/tables/item_table.h"
#include "features/growth/b_devilform.h"
#include "features/growth/uvo_exchangepoint.h"
#include "features/sects/mav_myfactionform.h"
#include "features/sects/mav_textinputform.h"
#include "features/sea/clr_learnpt.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/rud_compos.h"
#include "root/services_root.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "support/ui_core_scope.h"
#include "ui/menu_handler.h"
#include "base/game_tick.h"
#include "core/pill_effects.h"
#include "ui/ui_core.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/mav_drillwugon.h"
#include "windows/command_gates.h"
#include "windows/mav_form.h"
#include "windows/qo_itemform.h"
#include "windows/qo_okcancelform.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "world/battle_experience.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/mav_itemnpc.h"
#include "world/own_avatar_link.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/npcs.h"
#include "world/mav_itemnpc.h"
#include "ui/qo_cursor.h"
#include "world/role_companions.h"

namespace qc::test {
namespace {

constexpr int32_t kOwnId = 9;

// The built client with its user-interface core, an own character standing on map 1000
// as the visible character kOwnId, the notes and the messages it sends caught.
class OwnItemRulesWires : public ::testing::Test {
public:  // the cases' set-up functions reach the members through the fixture
    OwnItemRulesWires() {
        client_.Context().messageLog.Set(&notes_);
        CreateUiCore({}, [] { Context().Windows().CreateCoreWindows(); });
        role_.CharacterId = kOwnId;
        men_.AddMan(kOwnId);
        men_.OwnAvatarId = kOwnId;
        scene_.CurrentMapId = 1000;
        inventory_.Tag = 3;
    }
    ~OwnItemRulesWires() override {
        if (SharedTextPrompt() != nullptr) SharedTextPrompt()->Dismiss();
        if (MenuHandler() != nullptr) {
            // A crafting window a tool opened (hidden or shown) outlives the menu handler,
            // which does not own its windows: the next test would find it open.
            if (ComChooseForm1() != nullptr) MenuHandler()->CloseAndFreeLater(ComChooseForm1());
            if (ComChooseForm2() != nullptr) MenuHandler()->CloseAndFreeLater(ComChooseForm2());
            MenuHandler()->ProcessQueues();
        }
        FreeUiCore([] { Context().Windows().FreeCoreWindows(); });
    }
    Tqo_Man& Own() { return *men_.OwnAvatar(); }
    // The player uses the item on place `index` of the inventory's third bag.
    void Use(int index) { inventory_.Slots[static_cast<size_t>(index)]->UseItem(0, 0, 0); }
    // The teleport messages (code 153) sent since the last call: sub-code and value.
    std::vector<ByteString> TeleportsSent() {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (m.size() >= 3 && static_cast<uint8_t>(m[0]) == 153) out.push_back(m.substr(1, 2));
        return out;
    }

    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    UiCoreScope ui_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menGlobal_{ManManager(), &men_};
    Tqo_PlayerManager players_;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), &players_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    ScopedGlobal<TMav_TextInputForm*> prompt_{SharedTextPrompt(), nullptr};
    Tqo_ItemForm inventory_;
    ScopedGlobal<Tqo_ItemForm*> inventoryGlobal_{ItemForm(), &inventory_};
};

// Using the teleport scroll (58117) or the talisman (48022) asks for the destination; the
// chosen name becomes the destination number that the teleport show sends, and the show
// is asked for with value 1 or 3. A name off the list is refused, Cancel does nothing.
TEST_F(OwnItemRulesWires, TheTeleportItemsAskForADestinationAndAskForTheShow) {
    // Kind 26: the use by kind does nothing more.
    items_.Add(58117, 26, "scroll");
    items_.Add(48022, 26, "talisman");
    ASSERT_TRUE(role_.AppendItem(58117, 0, 1));
    ASSERT_TRUE(role_.AppendItem(48022, 0, 1));
    struct Case {
        int index;
        bool ok;
        ByteString name;
        uint8_t destination;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {0, true, "光明顶", 59, {ByteString("\x22\x01", 2)}, {}},  // listed twice: the first place
        {1, true, "大燕城", 74, {ByteString("\x22\x03", 2)}, {}},
        {0, true, "无名岛", 0, {}, {"您无法传送到此处"}},
        {1, false, "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        role_.TeleportDestination = 0;
        notes_.notes.clear();
        Use(c.index);
        TMav_TextInputForm* prompt = SharedTextPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->CaptionText, "请选择欲到达之地点");
        EXPECT_EQ(prompt->Mode, 5);
        TeleportsSent();
        if (c.ok) {
            prompt->Editor->SetText(c.name);
            prompt->Confirm();
        } else {
            prompt->Cancel();
        }
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(SharedTextPrompt(), nullptr);
        EXPECT_EQ(role_.TeleportDestination, c.destination);
        EXPECT_EQ(TeleportsSent(), c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
    }
}

// The spell of places (58118) used from the inventory offers "1.记忆此地" and "2.使用乾坤诀".
// Line 1 asks "您想记忆这个地点吗？" where the place can be remembered (OK remembers it,
// 153/31/0) and only notes elsewhere; line 2 asks the server (153/32/0), whose teleport
// question (185/32) goes to the remembered place on OK (153/34/2). A cancel of either
// question clears the slot a movement art left pending (while one is pending the builder
// sends nothing for sub-codes 31 and 32).
TEST_F(OwnItemRulesWires, TheSpellOfPlacesRemembersAndAsksForTheRememberedPlace) {
    items_.Add(58118, 26, "spell");
    ASSERT_TRUE(role_.AppendItem(58118, 0, 1));
    struct Case {
        const char* what;
        int32_t map;
        uint8_t pending;
        int32_t line;
        bool ok;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {"remember, OK", 1000, 0, 1, true, {}, {B({31, 0})}},
        {"remember, cancel", 1000, 3, 1, false, {}, {}},
        {"a place that cannot be remembered", 1869, 0, 1, true, {"无法记忆这个地点"}, {}},
        {"rememberable next to it", 1868, 0, 1, true, {}, {B({31, 0})}},
        {"go, OK", 1000, 0, 2, true, {}, {B({32, 0}), B({34, 2})}},
        {"go, cancel", 1000, 3, 2, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_.CurrentMapId = c.map;
        role_.PendingTeleportSlot = c.pending;
        notes_.notes.clear();
        Use(0);
        MenuHandler()->ProcessQueues();
        ASSERT_TRUE(Mav_Form()->ListShown());
        ASSERT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"1.记忆此地", "2.使用乾坤诀"}));
        TeleportsSent();
        OKCancelForm()->QuestionText.clear();
        Mav_Form()->ChooseLine(c.line);
        MenuHandler()->ProcessQueues();
        std::vector<ByteString> sent = TeleportsSent();
        // The server's teleport question with the remembered place (map, x, y).
        if (c.line == 2)
            client_.Context().Messages().Dispatch(client_.Context(), 185, B(32) + U16(1000) + U16(300) + U16(200));
        const bool asked = !OKCancelForm()->QuestionText.empty();
        if (c.line == 1 && asked) {
            EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("您想记忆这个地点吗？"));
        }
        if (asked && c.ok) OKCancelForm()->Ok();
        if (asked && !c.ok) OKCancelForm()->Cancel();
        MenuHandler()->ProcessQueues();
        EXPECT_EQ(asked, c.notes.empty());
        for (const ByteString& m : TeleportsSent()) sent.push_back(m);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(notes_.notes, c.notes);
        EXPECT_EQ(role_.PendingTeleportSlot, c.ok ? c.pending : 0);
        if (Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
    }
    scene_.CurrentMapId = 1000;
}

// Where the general item rule refuses, the teleport items and the spell of places (58118)
// show its note and nothing else: no prompt, no list, nothing sent.
TEST_F(OwnItemRulesWires, TheTeleportItemsFollowTheGeneralItemRule) {
    LogLines log;
    for (uint16_t id : {uint16_t{58117}, uint16_t{48022}, uint16_t{58118}}) items_.Add(id, 26, "teleport");
    for (uint16_t id : {uint16_t{58117}, uint16_t{48022}, uint16_t{58118}}) ASSERT_TRUE(role_.AppendItem(id, 0, 1));
    struct Case {
        const char* what;
        void (*setUp)(OwnItemRulesWires&);
        const char* note;
    };
    const Case cases[] = {
        {"a map without items", [](OwnItemRulesWires& t) { t.scene_.CurrentMapId = 2; }, "此场景无法使用此物品"},
        {"a cart ride", [](OwnItemRulesWires& t) { t.role_.RideId = 301; }, "坐马车时无法使用此物品"},
        {"aboard a ship", [](OwnItemRulesWires& t) { t.Own().ShipId = 5; }, "坐船时无法使用此物品"},
        {"a team member", [](OwnItemRulesWires& t) { t.Own().Group = std::make_shared<Tqo_Group>(); },
         "队员无法使用此物品"},
        {"a led horse", [](OwnItemRulesWires& t) { t.Own().MountHorse(3); }, "带马时无法使用此物品"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*this);
        for (int index = 0; index < 3; ++index) {
            notes_.notes.clear();
            Use(index);
            MenuHandler()->ProcessQueues();
            EXPECT_EQ(SharedTextPrompt(), nullptr);
            EXPECT_FALSE(Mav_Form()->Visible) << index;
            ASSERT_FALSE(notes_.notes.empty()) << index;
            EXPECT_EQ(notes_.notes.front(), c.note) << index;
            EXPECT_TRUE(TeleportsSent().empty()) << index;
        }
        scene_.CurrentMapId = 1000;
        role_.RideId = 0;
        Own().ShipId = 0;
        Own().Group.reset();
        Own().Horse.reset();
    }
    EXPECT_EQ(log.Count("CanTeleportFromHere"), 0);
    // Allowed again: the scroll asks.
    Use(0);
    EXPECT_NE(SharedTextPrompt(), nullptr);
}

// A summon item (23045 or 23046) pressed in the inventory is sent where an item picture
// may be taken up; the short rule refuses other maps, rides and team members with its
// notes (a player alone may summon in a battle: the short rule does not look at it).
TEST_F(OwnItemRulesWires, ASummonItemPressedInTheInventoryFollowsTheShortRule) {
    LogLines log;
    items_.Add(23045, 21, "summon");
    items_.Add(23046, 21, "summon two");
    ASSERT_TRUE(role_.AppendItem(23045, 5, 199));
    ASSERT_TRUE(role_.AppendItem(23046, 6, 198));
    struct Case {
        const char* what;
        void (*setUp)(OwnItemRulesWires&);
        const char* note;
        bool sent;
    };
    const Case cases[] = {
        {"a city map", [](OwnItemRulesWires&) {}, "要求召唤询问讯息已送出", true},
        {"map 1306", [](OwnItemRulesWires& t) { t.scene_.CurrentMapId = 1306; }, "要求召唤询问讯息已送出", true},
        {"a field map", [](OwnItemRulesWires& t) { t.scene_.CurrentMapId = 1310; }, "此场景无法使用此物品", false},
        {"a cart ride", [](OwnItemRulesWires& t) { t.role_.RideId = 301; }, "坐马车时无法使用此物品", false},
        {"aboard a ship", [](OwnItemRulesWires& t) { t.Own().ShipId = 5; }, "坐船时无法使用此物品", false},
        {"a team member", [](OwnItemRulesWires& t) { t.Own().Group = std::make_shared<Tqo_Group>(); },
         "队员无法使用此物品", false},
        {"a team leader",
         [](OwnItemRulesWires& t) {
             t.Own().Group = std::make_shared<Tqo_Group>();
             t.Own().IsGroupLeader = 1;
         },
         "要求召唤询问讯息已送出", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*this);
        for (size_t slot : {size_t{0}, size_t{1}}) {
            notes_.notes.clear();
            inventory_.Slots[slot]->MouseDown(0, 0, 0);
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note}) << "slot " << slot;
            const std::vector<ByteString> out = sent_.Drain();
            const bool given = std::any_of(out.begin(), out.end(), [](const ByteString& m) {
                return m.size() >= 2 && static_cast<uint8_t>(m[0]) == 155 && static_cast<uint8_t>(m[1]) == 53;
            });
            EXPECT_EQ(given, c.sent) << "slot " << slot;
        }
        scene_.CurrentMapId = 1000;
        role_.RideId = 0;
        Own().ShipId = 0;
        Own().Group.reset();
        Own().IsGroupLeader = 0;
    }
    EXPECT_EQ(log.Count("CanSummonHere"), 0);
}

// The learning-point conversion item (48035) used from the inventory: a character in
// another figure than a merchant's is refused; a merchant without any of the conversion
// items is told so; with one (58182) the question comes, after the use has already closed
// the converter, and its OK sends exactly one 165/1 with the note, the used item staying in
// the bag; a cancel sends nothing.
TEST_F(OwnItemRulesWires, TheConversionItemAsksAMerchantWhoCarriesAConversionItem) {
    items_.Add(48035, 21, "convert");
    items_.Add(58182, 21, "token");
    ASSERT_TRUE(role_.AppendItem(48035, 0, 1));
    players_.AddPlayer(kOwnId);
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    const auto press = [this] {
        notes_.notes.clear();
        Use(0);
        MenuHandler()->ProcessQueues();
    };
    ASSERT_NE(OKCancelForm(), nullptr);
    Own().SetBaseFigure(20);
    press();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"使用条件不符"});
    EXPECT_FALSE(OKCancelForm()->Visible);
    Own().SetBaseFigure(140);
    press();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"未持有该道具"});
    EXPECT_FALSE(OKCancelForm()->Visible);
    ASSERT_TRUE(role_.AppendItem(58182, 0, 1));
    press();
    EXPECT_TRUE(notes_.notes.empty());
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定要转换?"));
    EXPECT_EQ(ClrLearnPt(), nullptr) << "the use closes the converter before the answer";
    const auto conversions = [this] {
        std::vector<ByteString> out;
        for (const ByteString& m : sent_.Drain())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 165) out.push_back(m);
        return out;
    };
    EXPECT_TRUE(conversions().empty());
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(conversions(), std::vector<ByteString>{B({165, 1})});
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"开始转换"});
    EXPECT_EQ(role_.Bag(3).Places[0].Id(), 48035);
    press();
    ASSERT_TRUE(OKCancelForm()->Visible);
    notes_.notes.clear();
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(conversions().empty());
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"取消转换"});
    role_.SetAvatarLink(nullptr);
}

// Items 48013 and 48014 are refused to a party member who does not lead the party; its
// leader and a player without a party go on to the item's use.
TEST_F(OwnItemRulesWires, ThePartyItemsAreRefusedToAMemberWhoDoesNotLead) {
    LogLines log;
    items_.Add(48013, 26, "party item");
    ASSERT_TRUE(role_.AppendItem(48013, 0, 1));
    const auto refused = [this] {
        notes_.notes.clear();
        sent_.Drain();
        Use(0);
        const bool r = notes_.notes == std::vector<ByteString>{"队员无法使用此物品"};
        if (r) {
            EXPECT_TRUE(sent_.Drain().empty());
        }
        return r;
    };
    EXPECT_FALSE(refused());
    Own().Group = std::make_shared<Tqo_Group>();
    EXPECT_TRUE(refused());
    Own().IsGroupLeader = 1;
    EXPECT_FALSE(refused());
    Own().Group.reset();
    Own().IsGroupLeader = 0;
    EXPECT_EQ(log.Count("party leader"), 0);
}

// The celebration items ask the server for their show (152/3 with bytes 1-5) and turn the
// camera's fireworks on (show counter 70); the dragon-boat item 40917 wishes a happy
// festival instead.
TEST_F(OwnItemRulesWires, TheCelebrationItemsAskForTheirShowAndTurnTheFireworksOn) {
    Tqo_MapCtrl camera;
    ScopedGlobal<Tqo_MapCtrl*> cameraGlobal(MapCtrl(), &camera);
    const struct {
        uint16_t id;
        uint8_t show;
        bool fireworks;
    } cases[] = {{40774, 1, true}, {31062, 2, true}, {40917, 3, false}, {58110, 4, true}, {31080, 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        items_.Add(c.id, 26, "celebration");
        role_.Bag(3) = TRoleBag{};
        ASSERT_TRUE(role_.AppendItem(c.id, 0, 1));
        camera.ShowCounter = 0;
        camera.FireworksActive = 0;
        notes_.notes.clear();
        sent_.Drain();
        Use(0);
        const std::vector<ByteString> out = sent_.Drain();
        EXPECT_NE(std::find(out.begin(), out.end(), B({152, 3, c.show})), out.end());
        EXPECT_EQ(camera.FireworksActive, c.fireworks ? 1 : 0);
        EXPECT_EQ(camera.ShowCounter, c.fireworks ? 70 : 0);
        EXPECT_EQ(notes_.notes, c.fireworks ? std::vector<ByteString>{} : std::vector<ByteString>{"祝端午节愉快..."});
    }
}

// A snowball (58107) is refused while the own avatar rides, sits in a coach or sails, each
// with its own text; the busy state's in-tow codes follow the child, the horse, the pet,
// the mercenary, the escort goods and the party in that order.
TEST_F(OwnItemRulesWires, TheBusyStateWordsTheSnowballRefusalsAndCountsWhatIsInTow) {
    LogLines log;
    items_.Add(58107, 26, "snowball");
    ASSERT_TRUE(role_.AppendItem(58107, 0, 1));
    const struct {
        const char* what;
        void (*setUp)(OwnItemRulesWires&);
        const char* note;
    } cases[] = {
        {"riding", [](OwnItemRulesWires& t) { t.Own().Riding = 1; }, "骑马不能进行雪球pk"},
        {"in a coach", [](OwnItemRulesWires& t) { t.role_.RideId = 301; }, "坐马车不能进行雪球pk"},
        {"sailing", [](OwnItemRulesWires& t) { t.Own().ShipId = 5; }, "航海不能进行雪球pk"},
        {"free", [](OwnItemRulesWires&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*this);
        notes_.notes.clear();
        Use(0);
        EXPECT_EQ(notes_.notes, c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
        if (!c.note) {
            ASSERT_NE(GameCursor(), nullptr);
            EXPECT_EQ(GameCursor()->CursorNumber, 57);
            GameCursor()->CancelAction();
        }
        Own().Riding = 0;
        role_.RideId = 0;
        Own().ShipId = 0;
    }
    const uint8_t mercenary = OwnCompanions().ActiveMercenary;
    OwnCompanions().ActiveMercenary = 0;
    EXPECT_EQ(inventory_.GetBusyState(2), 0);
    role_.ActivePet = 1;
    EXPECT_EQ(inventory_.GetBusyState(2), 3);
    role_.ActivePet = 0;
    OwnCompanions().ActiveMercenary = 2;
    EXPECT_EQ(inventory_.GetBusyState(2), 4);
    OwnCompanions().ActiveMercenary = mercenary;
    EXPECT_EQ(log.Count("not built"), 0);
}

// What the server says is in tow makes the couple's command refuse with its one text: the
// active Q-pet (183/14), the active mercenary (183/4) and the own horse (172/6) each count;
// once the server has taken them away again the command goes out.
TEST_F(OwnItemRulesWires, TheServersCompanionsInTowRefuseTheCouplesCommand) {
    const auto send = [this](uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    };
    const auto affection = [this] {
        notes_.notes.clear();
        sent_.Drain();
        role_.ActionWindowCount = 0;
        ExecuteCommand(client_.Context(), 2023);
    };
    const struct {
        const char* what;
        uint8_t code;
        ByteString on, off;
    } cases[] = {
        {"a Q-pet", 183, B({14, 1}), B({14, 0})},
        {"a mercenary", 183, B({4, 2}), B({4, 0})},
        {"a horse", 172, B(6) + I32(kOwnId) + B(2) + ByteString("Bay"), B(6) + I32(kOwnId) + B(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        send(c.code, c.on);
        affection();
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{"请勿携带非相关者"});
        EXPECT_TRUE(sent_.Drain().empty());
        send(c.code, c.off);
        affection();
        EXPECT_TRUE(notes_.notes.empty());
        EXPECT_EQ(sent_.Drain().size(), 1u) << "the couple's request";
    }
}

// An item dropped on the map is refused in prison, in a coach, on a ship and beside a sand
// castle, each with its own text, before it goes to the ground.
TEST_F(OwnItemRulesWires, ADiscardIsRefusedInPrisonInACoachOnAShipAndBesideAnObject) {
    LogLines log;
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    items_.Add(28503, 26, "odds");
    ASSERT_TRUE(role_.AppendItem(28503, 0, 1));
    Own().X = 500, Own().Y = 500;
    const struct {
        const char* what;
        void (*setUp)(OwnItemRulesWires&);
        const char* note;
    } cases[] = {
        {"a prison map", [](OwnItemRulesWires& t) { t.Own().MapId = 1802; }, "被关在监狱内的玩家，请维护狱中环境清洁，谢谢合作"},
        {"a coach", [](OwnItemRulesWires& t) { t.role_.RideId = 301; }, "为维护公共卫生，请勿乱丢东西"},
        {"a ship", [](OwnItemRulesWires& t) { t.Own().ShipId = 5; }, "为维护公共卫生，请勿在船上乱丢东西"},
        {"a sand castle",
         [](OwnItemRulesWires&) { EnsureItemNpcManager().AddObject(77, item_npc_kind::kSandCastle, 500, 600, 0, 0); },
         "请留口饭给别人吧"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Own().MapId = 1000;
        c.setUp(*this);
        notes_.notes.clear();
        sent_.Drain();
        inventory_.SlotDragDrop(inventory_.Slots[0], nullptr);
        EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.note});
        EXPECT_TRUE(sent_.Drain().empty());
        role_.RideId = 0;
        Own().ShipId = 0;
    }
    FreeItemNpcManager();
    notes_.notes.clear();
    inventory_.SlotDragDrop(inventory_.Slots[0], nullptr);
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_FALSE(sent_.Drain().empty());  // the drop request
    EXPECT_EQ(log.Count("not built"), 0);
    role_.SetAvatarLink(nullptr);
}

// An activated item may not be dropped: the rule tells the player and nothing goes to the
// ground or the server. Of the ten-bit items only the value word's two low bits count with
// the item byte (1000 is "not activated"); items 26098 and 26099 keep their state in the
// value word; any other item is not asked about.
TEST_F(OwnItemRulesWires, AnActivatedItemIsNotDroppedOnTheMap) {
    LogLines log;
    OwnAvatarLink link;
    role_.SetAvatarLink(&link);
    Own().X = 500, Own().Y = 500;
    Own().MapId = 1000;
    const struct {
        uint16_t id;
        uint16_t word;
        uint8_t itemByte;
        bool refused;
    } cases[] = {
        {11178, 0x0003, 0xE8, false}, {11178, 0x0007, 0xE8, false}, {11178, 0x0003, 0xE9, true},
        {24086, 0x0002, 0xE8, true},  {26098, 1000, 0x55, false},   {26099, 0x03E8 + 0x0400, 0, true},
        {28503, 0x0001, 0x00, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        items_.Add(c.id, 26, "piece");
        role_.Bag(3) = TRoleBag{};
        ASSERT_TRUE(role_.AppendItem(c.id, static_cast<int16_t>(c.word), c.itemByte));
        notes_.notes.clear();
        sent_.Drain();
        role_.ActionWindowCount = 0;  // each drop in a second of its own
        inventory_.SlotDragDrop(inventory_.Slots[0], nullptr);
        if (c.refused) {
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"该物品已启用，无法执行此动作"});
            EXPECT_TRUE(sent_.Drain().empty());
        } else {
            EXPECT_TRUE(notes_.notes.empty());
            EXPECT_FALSE(sent_.Drain().empty());  // the drop request
        }
    }
    EXPECT_EQ(log.Count("not built"), 0);
    role_.SetAvatarLink(nullptr);
}

// The campfire item asks the world model's object table whether the own character has a
// campfire already: with one it is refused, without one the planting cursor comes.
TEST_F(OwnItemRulesWires, TheCampfireItemFindsTheOwnCampfireInTheWorldObjects) {
    LogLines log;
    items_.Add(45028, 26, "campfire");
    ASSERT_TRUE(role_.AppendItem(45028, 0, 1));
    EnsureItemNpcManager().AddObject(kOwnId, item_npc_kind::kCampfire, 600, 600, 0, 0);
    Use(0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你已经有一个营火堆"});
    FreeItemNpcManager();
    notes_.notes.clear();
    Use(0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"找个好地方，起个火烤肉去罗"});
    ASSERT_NE(GameCursor(), nullptr);
    EXPECT_EQ(GameCursor()->CursorNumber, 51);
    GameCursor()->CancelAction();
    EXPECT_EQ(log.Count("not built"), 0);
}

// The tool box (48033) used from the inventory's third bag lists the eleven professions;
// choosing one uses the box at its place and lists that profession's tools.
TEST_F(OwnItemRulesWires, TheToolBoxListsTheProfessionsAndThenTheirTools) {
    LogLines log;
    items_.Add(48033, 26, "tool box");
    ASSERT_TRUE(role_.AppendItem(48033, 0, 1));
    Use(0);
    TMav_Form* list = Mav_Form();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->ListShown());
    EXPECT_EQ(list->Title, ByteString("职业种类"));
    ASSERT_EQ(list->Lines.size(), 11u);
    EXPECT_EQ(list->Lines[0], ByteString("伐木"));
    EXPECT_EQ(list->Lines[10], ByteString("厨师"));
    EXPECT_TRUE(sent_.Drain().empty());  // nothing goes out before the choice
    list->ChooseLine(10);
    EXPECT_EQ(list->Title, ByteString("工具种类"));
    EXPECT_EQ(list->Lines, (std::vector<ByteString>{"1.钓竿", "2.渔网"}));
    EXPECT_FALSE(sent_.Drain().empty());  // the box is used
    EXPECT_EQ(log.Count("not built"), 0);
    list->ClosePopup();
}

// The crafting windows' spirit test, run by the automatic craft's button of the recipe
// window the saw opens, uses the 神 restoratives of the shortcut bar when 神 is low: they
// are used up to what fills 神, sent as item uses and taken off the bar.
TEST_F(OwnItemRulesWires, TheCraftingSpiritTestUsesTheBarsShenRestoratives) {
    LogLines log;
    constexpr uint16_t kTea = 45120, kCake = 45121;
    ItemRd& tea = items_.Add(kTea, 35, "tea");
    tea.Bonus1Code = 40;
    tea.Bonus3Code = 26;  // the third pair counts for 神
    tea.Bonus3Value = 20;
    items_.Add(kCake, 35, "cake").Bonus1Code = 22;  // 精 only
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal(GameSet(), &set);
    for (int place : {0, 1, 2}) set.ShortcutBar[0][static_cast<size_t>(place)] = {kTea, 0, 1, 1, 0, 0, 1};
    set.ShortcutBar[0][3] = {kCake, 0, 1, 1, 0, 0, 1};
    role_.LoadShortcutPage();
    // 神 at most 100, 55 now, from the server's attributes.
    client_.Context().Messages().Dispatch(client_.Context(), 123, B({25, 0}) + I32(100) + B({26, 0}) + I32(55));
    ASSERT_EQ(role_.Shen, 55);
    // The saw opens its recipe window; a product line chosen, the automatic craft's button
    // tests the spirit first.
    items_.Add(45011, 22, "saw");
    items_.Add(700, 20, "Ore");
    items_.Add(23001, 3, "Staff");
    // One recipe the saw lists: a staff of one ore, no skill needed.
    ByteString recipe(kRecipeRecordSize, '\0');
    recipe.replace(0, 2, U16(23001));
    recipe.replace(2, 6, U16(700) + I32(1));
    recipe[32] = 1;
    TRud_ComPos recipes;
    recipes.LoadFromBytes(recipe);
    ScopedGlobal<TRud_ComPos*> recipesGlobal(ComPos(), &recipes);
    ASSERT_TRUE(role_.AppendItem(45011, 3, 50));
    Use(0);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ComChooseForm2(), nullptr);
    TRud_ComChooseForm2& window = *ComChooseForm2();
    ASSERT_GT(window.LineCount(), 0);
    window.ChooseLine(0);
    ASSERT_NE(window.ChosenProduct, 0);
    ASSERT_FALSE(AutoCraftRefuses(window.ChosenProduct));
    sent_.Drain();
    window.AutoButton->OnClick();
    // 55 + 20 + 20 = 95; a third would pass 100.
    std::vector<ByteString> uses;
    for (const ByteString& m : sent_.Drain())
        if (!m.empty() && static_cast<uint8_t>(m[0]) == 11) uses.push_back(m.substr(1, 6));
    EXPECT_EQ(uses, std::vector<ByteString>{U16(kTea) + U16(0) + B(1) + B(2)});
    EXPECT_EQ(set.ShortcutBar[0][0].ItemId, 0);
    EXPECT_EQ(set.ShortcutBar[0][1].ItemId, 0);
    EXPECT_EQ(set.ShortcutBar[0][2].ItemId, kTea);
    EXPECT_EQ(set.ShortcutBar[0][3].ItemId, kCake);
    EXPECT_EQ(role_.AutoUseSkip, 0);
    EXPECT_EQ(log.Count("AutoRestoreSpirit"), 0);
}

// The drill window, opened by the practice command (3001) on the arts the server's art
// table (118) gave, has the "自动补精" switch that turns the own character's automatic use
// on (1) and off; while it is on, a practised scripture's 精 below the alert level (code
// 112) or in the server's attributes (123, after the answer awaited) uses the bar's 精
// restoratives. Turning it on with 精 already below the level uses one at once. Closing
// the window ends it.
TEST_F(OwnItemRulesWires, TheDrillSwitchTurnsTheAutomaticJingUseOnAndOff) {
    constexpr uint16_t kPill = 45122, kArt = 3101;
    ItemRd& pill = items_.Add(kPill, 35, "pill");
    pill.Bonus1Code = 22;
    pill.Bonus1Value = 50;
    Tqo_GameSet set;
    ScopedGlobal<Tqo_GameSet*> setGlobal(GameSet(), &set);
    const auto pillOnBar = [&] {
        set.ShortcutBar[0][0] = {kPill, 0, 1, 1, 0, 0, 1};
        role_.LoadShortcutPage();
    };
    pillOnBar();
    const auto server = [&](uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    };
    // Art place 0: id and level 1; then 精 500 at most, 60 now.
    server(118, B({181, 0, 4}) + B(0) + I32(kArt) + B({181, 0, 2}) + B(0) + I32(1));
    server(123, B({21, 0}) + I32(500) + B({22, 0}) + I32(60));
    ASSERT_EQ(role_.Jing, 60);
    ExecuteCommand(client_.Context(), 3001);
    ASSERT_NE(Mav_DrillWugon(), nullptr);
    TMav_DrillWugon& drill = *Mav_DrillWugon();
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(drill.Ids, std::vector<int32_t>{kArt});
    // The pill uses sent since the last call.
    const auto uses = [&] {
        int n = 0;
        for (const ByteString& m : sent_.Drain()) n += !m.empty() && static_cast<uint8_t>(m[0]) == 11 ? 1 : 0;
        return n;
    };
    uses();
    const auto practised = [&](uint16_t jing) {
        server(112, U16(7) + U16(jing) + U16(kArt) + U16(2) + I32(10));
        return uses();
    };
    const auto pressSwitch = [&] { drill.MouseDown(0, drill.Left + 20, drill.Top + 30); };

    EXPECT_EQ(practised(60), 0) << "the switch is off";
    pressSwitch();
    EXPECT_EQ(role_.AutoUseMode, 1);
    EXPECT_EQ(drill.RefillLabel, "取消补精");
    EXPECT_EQ(uses(), 1) << "60 is below the alert level of 80: used at once";
    // The server's new 精 (123): the first answers the use just sent and uses nothing; a
    // later one below the alert level uses the bar's restorative again.
    pillOnBar();
    server(123, B({22, 0}) + I32(70));
    EXPECT_EQ(uses(), 0) << "the answer awaited";
    server(123, B({22, 0}) + I32(70));
    EXPECT_EQ(uses(), 1);
    pillOnBar();
    EXPECT_EQ(practised(90), 0) << "not below the alert level";
    EXPECT_EQ(practised(70), 1);
    pressSwitch();
    EXPECT_EQ(role_.AutoUseMode, 0);
    pillOnBar();
    EXPECT_EQ(practised(60), 0);
    pressSwitch();
    EXPECT_EQ(role_.AutoUseMode, 1);
    drill.Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(role_.AutoUseMode, 0);
}

// The composition tools used from the inventory open their own recipe window: the saw
// (45011) tells the server (95, its entry's values) and the entry is free again; the
// poison bowl (45031) needs 基本毒术 60 first; the Hengshan tool (58098) is refused to
// another NPC sect's member.
TEST_F(OwnItemRulesWires, TheCompositionToolsOpenTheirRecipeWindow) {
    items_.Add(45011, 22, "saw");
    items_.Add(45031, 22, "bowl");
    items_.Add(58098, 22, "needle");
    ASSERT_TRUE(role_.AppendItem(45011, 3, 50));
    ASSERT_TRUE(role_.AppendItem(45031, 0, 50));
    ASSERT_TRUE(role_.AppendItem(58098, 0, 50));
    sent_.Clear();
    Use(0);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(role_.ToolItemId, 45011);
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), 0);
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({95}) + U16(45011) + U16(3) + B({50})});
    ComChooseForm2()->Close();
    MenuHandler()->ProcessQueues();

    Use(1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"基毒等级未达六十级，不能使用蛊毒钵"});
    role_.Skills[8].Level = 60;
    notes_.notes.clear();
    Use(1);
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(notes_.notes.empty());
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(role_.ToolItemId, 45031);
    EXPECT_TRUE(sent_.Drain().empty());
    ComChooseForm2()->Close();
    MenuHandler()->ProcessQueues();

    role_.SetFactionId(7);
    Use(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"你不是恒山派"});
    EXPECT_EQ(ComChooseForm2(), nullptr);
    role_.SetFactionId(19);
    notes_.notes.clear();
    Use(2);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ComChooseForm2(), nullptr);
    EXPECT_TRUE(ComChooseForm2()->Visible);
    EXPECT_EQ(role_.ToolItemId, 58098);
    ComChooseForm2()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(ComChooseForm2(), nullptr);
}

// A carpenter's tool (45013) used from the inventory is aimed at a crafting station: over
// a station of its kind the cursor turns to the accepting one (24), over another NPC back
// (23); a click on the station opens its category window, with the tool still held. A
// right click while aiming frees the tool.
TEST_F(OwnItemRulesWires, ACraftingToolAimedAtItsStationOpensItsWindowAndARightClickFreesIt) {
    constexpr uint16_t kSaw = 45013;
    items_.Add(kSaw, 22, "saw");
    ASSERT_TRUE(role_.AppendItem(kSaw, 0, 40));
    ASSERT_TRUE(role_.AppendItem(kSaw, 0, 41));
    Tqo_NPC bench, smith;
    bench.NpcId = 41002;
    smith.NpcId = 41011;
    Tqo_Cursor& cursor = *GameCursor();
    const auto hover = [&](Tqo_Element* e) {
        MenuHandler()->Hovered = e;
        cursor.Update(0, e != nullptr);
    };
    const auto aim = [&](int index) {
        Use(index);
        ASSERT_EQ(cursor.CursorNumber, 23);
        ASSERT_EQ(role_.Bag(3).Places[static_cast<size_t>(index)].EntryState(), 4);
    };

    aim(0);
    hover(&bench);
    EXPECT_EQ(cursor.CursorNumber, 24);
    hover(&smith);
    EXPECT_EQ(cursor.CursorNumber, 23);
    hover(&bench);
    ASSERT_EQ(cursor.CursorNumber, 24);
    cursor.PickClick(0, 0);
    MenuHandler()->ProcessQueues();
    ASSERT_NE(ComChooseForm1(), nullptr);
    EXPECT_TRUE(ComChooseForm1()->Visible);
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), 4) << "held while the windows are open";
    ComChooseForm1()->SetVisible(false);
    hover(nullptr);

    aim(1);
    hover(&bench);
    cursor.PickCancel();
    EXPECT_EQ(role_.Bag(3).Places[1].EntryState(), 0);
    EXPECT_EQ(cursor.CursorNumber, 0);
    hover(nullptr);
}

// A fishing rod used from the inventory is held as the selected tool; a click on a world
// object with it does nothing and keeps it held, a click elsewhere on the map (cursor 20)
// lets it go.
TEST_F(OwnItemRulesWires, AToolClickedOnAWorldObjectStaysSelected) {
    constexpr uint16_t kRod = 45002;
    items_.Add(kRod, 22, "rod");
    ASSERT_TRUE(role_.AppendItem(kRod, 0, 30));
    ASSERT_TRUE(role_.AppendItem(kRod, 0, 31));
    role_.TrainedSkills[9].Level = 40;
    TMav_ItemNpc campfire(4);
    Tqo_Cursor& cursor = *GameCursor();
    const auto clickWithRod = [&](int index, Tqo_Element* under) {
        Use(index);
        ASSERT_EQ(cursor.CursorNumber, 20);
        ASSERT_EQ(role_.Bag(3).Places[static_cast<size_t>(index)].EntryState(), 4);
        MenuHandler()->Hovered = under;
        cursor.PickClick(0, 0);
        MenuHandler()->Hovered = nullptr;
    };
    clickWithRod(0, &campfire);
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), 4);
    EXPECT_EQ(role_.ToolItemId, kRod);
    clickWithRod(1, nullptr);
    EXPECT_EQ(role_.Bag(3).Places[1].EntryState(), 0);
}

// The bread (31128) and the water (31129) keep food and drink from falling at the
// server's recovery ticks (138/2) until the server ends their day (190/27, 190/28); the
// full meal (31142) fills both and keeps them full.
TEST_F(OwnItemRulesWires, TheBreadTheWaterAndTheFullMealHoldTheNeedsAtTheRecoveryTick) {
    for (uint16_t id : {uint16_t{31128}, uint16_t{31129}, uint16_t{31142}}) {
        items_.Add(id, 18, "food");
        ASSERT_TRUE(role_.AppendItem(id, 0, 1));
    }
    role_.Attr43 = 500;  // the needs fall above 100 combat experience
    role_.Attr52 = 50;
    role_.Attr54 = 50;
    const auto tick = [&] {
        client_.Context().Messages().Dispatch(client_.Context(), 138, B(2));
        return std::vector<int>{role_.Attr52, role_.Attr54};
    };
    const auto dayEnds = [&](int sub) { client_.Context().Messages().Dispatch(client_.Context(), 190, B(sub)); };
    EXPECT_EQ(tick(), (std::vector<int>{46, 46}));
    Use(0);
    EXPECT_EQ(tick(), (std::vector<int>{46, 42}));
    Use(1);
    EXPECT_EQ(tick(), (std::vector<int>{46, 42}));
    dayEnds(27);
    EXPECT_EQ(tick(), (std::vector<int>{42, 42}));
    dayEnds(28);
    EXPECT_EQ(tick(), (std::vector<int>{38, 38}));
    Use(2);
    EXPECT_EQ(tick(), (std::vector<int>{100, 100}));
    EXPECT_EQ(tick(), (std::vector<int>{100, 100}));
}

// The farming skill items (16121-16125, kind 34, bag 4) need the second level of farming
// that the server's life-skill levels (189/37) set: without it "技能等级不足..", with it
// the item is held as the tool (its entry busy) and the cursor waits for the spot.
TEST_F(OwnItemRulesWires, TheFarmingSkillItemsNeedTheLevelOfFarming) {
    items_.Add(16121, 34, "skill item");
    ASSERT_TRUE(role_.AppendItem(16121, 0, 1));
    inventory_.Tag = 4;
    const auto farming = [&](uint8_t level) {
        ByteString levels = B(37);
        for (int skill = 0; skill < 11; ++skill) levels += B(skill == 8 ? level : 0) + I32(0);
        client_.Context().Messages().Dispatch(client_.Context(), 189, levels);
    };
    Use(0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"技能等级不足.."});
    EXPECT_EQ(role_.Bag(4).Places[0].State & 0x7F, 0);
    farming(3);
    ASSERT_EQ(role_.TrainedSkills[8].Level, 3);
    notes_.notes.clear();
    Use(0);
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(role_.Bag(4).Places[0].State & 0x7F, 17);
    EXPECT_EQ(role_.ToolItemId, 16121);
    EXPECT_TRUE(GameCursor()->PickArmed);
}

// The battle items that the scene restrictions of the server events guard: 28011 and
// 28202 stay out of the contest battles, 28171 needs a battle other than those, and 48017
// a headquarters war; each refusal is the restriction's own note, and nothing is used.
TEST_F(OwnItemRulesWires, TheSceneRestrictionsGuardTheBattleItems) {
    ScopedGlobal<TJq*> jq(Jq(), nullptr);
    const uint16_t ids[] = {28011, 28171, 48017};
    for (uint16_t id : ids) {
        items_.Add(id, 21, "battle item");
        ASSERT_TRUE(role_.AppendItem(id, 0, 1));
    }
    struct Case {
        int fightKind;  // -1: no battle
        std::vector<ByteString> notes;  // of 28011, 28171, 48017
    };
    const Case cases[] = {
        {-1, {"", "非战斗中,无法使用", "非战斗中,无法使用"}},
        {6, {"武林大会,无法使用", "武林大会,无法使用", "非总坛战,无法使用"}},
        {10, {"门派比武,无法使用", "门派比武,无法使用", "非总坛战,无法使用"}},
        {5, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fightKind);
        if (c.fightKind >= 0) {
            client_.Context().Battle().CreateBattle();
            ASSERT_NE(Jq(), nullptr);
            Jq()->EnterFightMode();
            TJq_Fight* f = client_.Context().Battle().FightRecord();
            ASSERT_NE(f, nullptr);
            f->FightKind = static_cast<uint8_t>(c.fightKind);
        }
        for (int index = 0; index < 3; ++index) {
            notes_.notes.clear();
            Use(index);
            const bool refused = !c.notes[static_cast<size_t>(index)].empty();
            if (refused) EXPECT_EQ(notes_.notes, std::vector<ByteString>{c.notes[static_cast<size_t>(index)]}) << index;
            else EXPECT_TRUE(notes_.notes.empty()) << index;
        }
        if (c.fightKind >= 0) Jq()->LeaveFightMode();
    }
    client_.Context().Battle().FreeBattle();
}

// The greeting card (37125) opens the card window and is used; used again while that
// window is open it does nothing at all: no request, no note, the card stays.
TEST_F(OwnItemRulesWires, AGreetingCardIsNotUsedAgainWhileItsWindowIsOpen) {
    items_.Add(37125, 30, "greeting card");
    ASSERT_TRUE(role_.AppendItem(37125, 0, 1));
    ASSERT_TRUE(role_.AppendItem(37125, 0, 1));
    sent_.Drain();
    Use(0);
    ASSERT_NE(BeatifyCardWindow(), nullptr);
    EXPECT_FALSE(sent_.Drain().empty()) << "the first card is used";
    notes_.notes.clear();
    Use(1);
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(role_.Bag(3).Places[1].State & 0x7F, 0) << "the second card stays free";
    BeatifyCardWindow()->Close();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(BeatifyCardWindow(), nullptr);
}

// The ghost charm (45030) used outside a battle: a poison skill below 20 refuses it with
// its note and the inventory stays; at 20 the ghost's first name is asked and the
// inventory closes.
TEST_F(OwnItemRulesWires, TheGhostCharmKeepsTheInventoryOpenWhenRefused) {
    items_.Add(45030, 35, "ghost charm");
    ASSERT_TRUE(role_.AppendItem(45030, 0, 1));
    const auto hidden = [] {
        const auto& q = MenuHandler()->HideQueue;
        return std::find(q.begin(), q.end(), ItemForm()) != q.end();
    };
    role_.Skills[8].Level = 19;
    Use(0);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"基毒等级未达二十级，不能饲养小鬼"});
    EXPECT_FALSE(hidden());
    role_.Skills[8].Level = 20;
    Use(0);
    EXPECT_TRUE(hidden());
    ASSERT_NE(DevilForm(), nullptr);
    MenuHandler()->ProcessQueues();
}

// The control bar's combat experience is the whole value: the 32-bit field (unsigned)
// and the blocks of 2,000,000,000 counted beside it.
TEST_F(OwnItemRulesWires, TheControlBarShowsTheWholeCombatExperience) {
    ScopedGlobal<uint8_t> blocks(BattleExperienceBlocks(), uint8_t{1});
    role_.Attr43 = 4294967295u;
    EXPECT_EQ(client_.Context().OwnCharacter().Hud().battleExperience, 6294967295LL);
    // The server counts the blocks in its event record 50/121.
    client_.Context().Messages().Dispatch(client_.Context(), 50, B(121) + B(2));
    EXPECT_EQ(client_.Context().OwnCharacter().Hud().battleExperience, 8294967295LL);
}

// The master-and-apprentice messages (code 185) fill the own character's master and
// apprentice table; the master reaches the own-character service and the apprentice count,
// like the self-created art, the values of the sect commands.
TEST_F(OwnItemRulesWires, TheMasterAndTheApprenticesReachTheSectCommands) {
    LogLines log;
    const auto send = [&](int sub, const ByteString& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 185, B(sub) + rest);
    };
    ByteString list;
    for (int i = 1; i <= 10; ++i) list += I32(100 + i) + B(2) + "Ap";
    send(26, list);
    EXPECT_EQ(SectOwnValuesNow().apprentices, 10);
    send(26, I32(201) + B(1) + "A");
    EXPECT_EQ(SectOwnValuesNow().apprentices, 1) << "the table comes whole";
    EXPECT_EQ(SectOwnValuesNow().selfMadeArts, 0);
    // A self-created art (an id of 10,000 or more) in art place 3 of the server's table.
    client_.Context().Messages().Dispatch(client_.Context(), 118, B({181, 3, 4}) + B(0) + I32(9999));
    ASSERT_EQ(role_.MartialArts[3].ArtId, 9999);
    EXPECT_EQ(SectOwnValuesNow().selfMadeArts, 0);
    client_.Context().Messages().Dispatch(client_.Context(), 118, B({181, 3, 4}) + B(0) + I32(10001));
    EXPECT_EQ(SectOwnValuesNow().selfMadeArts, 1);
    role_.Attr61 = 3100;
    role_.Skills[12].Level = 81;
    EXPECT_EQ(SectOwnValuesNow().fame, 3100u);
    EXPECT_EQ(SectOwnValuesNow().dodgeArt, 81);
    send(25, I32(4242) + "Master");
    EXPECT_EQ(client_.Context().OwnCharacter().MasterId(), 4242);
    EXPECT_EQ(log.Count("MasterId"), 0);
    OwnCompanions() = RoleCompanions{};
}

// The infinite weapon and armour scrolls (37339, 37340) start the timed effects 14 and 15:
// the first use keeps the scroll's item, word, byte and tick in its effect and is sent; a
// second scroll of the same kind is refused with its running note while the effect runs,
// the other kind is not; once the server ends the effect (188/95) a scroll is taken again.
TEST_F(OwnItemRulesWires, AnInfiniteScrollIsRefusedWhileItsOwnEffectRuns) {
    PillEffects() = PillEffectRecords{};
    SetTickNow(700000);
    items_.Add(37339, 30, "weapon scroll");
    items_.Add(37340, 30, "armour scroll");
    ASSERT_TRUE(role_.AppendItem(37339, 5, 1));
    ASSERT_TRUE(role_.AppendItem(37339, 5, 1));
    ASSERT_TRUE(role_.AppendItem(37340, 6, 2));
    sent_.Drain();
    Use(0);
    const PillEffectEntry& weapon = PillEffects().effects[14];
    EXPECT_EQ(weapon.itemId, 37339);
    EXPECT_EQ(weapon.word, 5);
    EXPECT_EQ(weapon.itemByte, 1);
    EXPECT_EQ(weapon.startTick, 700000u);
    EXPECT_FALSE(sent_.Drain().empty()) << "the scroll is used";
    EXPECT_TRUE(notes_.notes.empty());
    Use(1);
    EXPECT_EQ(notes_.notes, std::vector<ByteString>{"无极武卷使用中..."});
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_EQ(role_.Bag(3).Places[1].State & 0x7F, 0) << "the refused scroll stays free";
    notes_.notes.clear();
    Use(2);
    EXPECT_TRUE(notes_.notes.empty());
    EXPECT_EQ(PillEffects().effects[15].itemId, 37340);
    EXPECT_FALSE(sent_.Drain().empty());
    // The server ends the weapon scroll's effect: the second scroll is taken.
    client_.Context().Messages().Dispatch(client_.Context(), 188, ByteString("\x5f\x0e\x02", 3));
    notes_.notes.clear();
    SetTickNow(710000);
    Use(1);
    EXPECT_EQ(PillEffects().effects[14].startTick, 710000u);
    EXPECT_FALSE(sent_.Drain().empty());
    PillEffects() = PillEffectRecords{};
    ClearTickNow();
}


// The contest-banned equipment lists that start-up fills refuse their weapons at the
// martial-arts conference (map 64) when the player equips them from the equipment bag;
// a weapon on no list is equipped.
TEST_F(OwnItemRulesWires, TheContestBannedEquipmentListsRefuseTheirWeaponsAtTheConference) {
    inventory_.Tag = 1;
    scene_.CurrentMapId = 64;
    struct Case {
        uint16_t id;
        bool refused;
    };
    // Row 1's first id, row 4's third id, row 16's last id; the conference's own pairs
    // (33746-33775, 33778, 33779); 24059 and 33776 are on no list.
    const Case cases[] = {{24064, true}, {24127, true}, {24129, true}, {33746, true},
                          {33775, true}, {33779, true}, {24059, false}, {33776, false}};
    uint32_t now = 800000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        items_.Add(c.id, 1, "blade").EquipSlot = 6;
        role_.ClearBags();
        role_.EquipSlots[6] = TEquipSlot{};
        ASSERT_TRUE(role_.AddItem(c.id, 0, 50, 0));
        notes_.notes.clear();
        sent_.Drain();
        SetTickNow(now += 1000);  // past the equip gate
        Use(0);
        if (c.refused) {
            EXPECT_EQ(notes_.notes, std::vector<ByteString>{"武林大会中无法使用此装备"});
            EXPECT_TRUE(sent_.Drain().empty());
            EXPECT_EQ(role_.EquipSlots[6].ItemId, 0);
        } else {
            EXPECT_TRUE(notes_.notes.empty());
            EXPECT_FALSE(sent_.Drain().empty());
            EXPECT_EQ(static_cast<uint16_t>(role_.EquipSlots[6].ItemId), c.id);
        }
    }
    ClearTickNow();
}

}  // namespace
}  // namespace qc::test
