// The fight commands: PK asks before attacking a player except on the sea-fight map, the
// PK item rule weighs the whole battle experience, help calls keep their gap, the
// challenge refuses merchants and inns, the PK cursor leaves the reserved NPCs alone,
// the life-and-death arena wants its ticket, and the fight request takes its place.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "base/packers.h"
#include "core/stage_session.h"
#include "engine/tables/item_table.h"
#include "scene/fight_place.h"
#include "scene/qo_scenectrl.h"
#include "support/fake_battle.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_fight.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/qo_commandform.h"
#include "world/battle_experience.h"
#include "world/followers.h"
#include "world/qo_playermanager.h"
#include "world/npcs.h"
#include "world/own_art_handlers.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"
#include "world/world_module.h"

namespace qc::test {
namespace {

// Records each question instead of showing a box and reports it as shown. The command stays
// waiting until the test calls the stored answer with true or false, which lets a test check what
// was sent before and after the reply.
struct FightQuestions final : QuestionService {
    struct Asked {
        int32_t tag;
        ByteString text;
        Answer answer;
    };
    std::vector<Asked> asked;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back({tag, text, std::move(onAnswer)});
        return true;
    }
    // The countdown length is dropped and no time runs out by itself; a test plays the unanswered
    // end by calling the answer with false.
    bool AskWithCountdown(int32_t tag, const ByteString& text, int32_t, Answer onAnswer) override {
        asked.push_back({tag, text, std::move(onAnswer)});
        return true;
    }
};

// Lets a test switch the battle state, which the help call asks for before it does anything else.
struct BattleRunning final : FakeBattle {
    bool running = false;
    bool InBattle() override { return running; }
};

// The fields of an action request (48) that the fight commands choose.
struct Action {
    int32_t target;
    // Bytes 5 to 10 of the message in order, so options[2] is option B and options[5] the fight
    // kind.
    std::array<uint8_t, 6> options;
    int32_t place;
    uint16_t word2;
};
// Picks the fields out by fixed offset: target at 1, options at 5, place at 11, word2 at 21,
// numbers low byte first. The bytes 70 17 00 00 give 0x1770, which is 6000. Reading through at()
// makes a message that is too short throw instead of reading past its end.
Action ReadAction(const ByteString& m) {
    auto u8 = [&](size_t at) { return static_cast<uint8_t>(m.at(at)); };
    auto le32 = [&](size_t at) {
        // The top byte is widened to unsigned before the shift, so a value of 128 or more does not
        // move into the sign bit of an int.
        return static_cast<int32_t>(u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | static_cast<uint32_t>(u8(at + 3)) << 24);
    };
    // An EXPECT, because gtest's fatal assertions can only be used in functions that return void.
    EXPECT_EQ(u8(0), 48);
    Action a{le32(1), {u8(5), u8(6), u8(7), u8(8), u8(9), u8(10)}, le32(11), static_cast<uint16_t>(u8(21) | u8(22) << 8)};
    return a;
}

// Two carried items of the rules (a bag-3 kind), with names, for the test's life.
class FightItems {
public:
    // Takes over two slots of the global item table, 29600 for 58528 and 29601 for 37840, and
    // points the id index at them. AddItem and the item rules then meet known records whatever the
    // tables held before.
    FightItems() {
        uint16_t index = 29600;
        for (uint16_t id : kIds) {
            // The old index and record are saved before they are overwritten, in the order of
            // kIds, which the destructor relies on.
            savedIndex_.push_back(ItemIdIndex()[id]);
            savedRecords_.push_back(ItemTable()[index]);
            // The record is emptied first so that no field of its former content shows through
            // beside the three set here.
            ItemTable()[index] = ItemRd{};
            ItemTable()[index].Id = id;
            ItemTable()[index].Kind = 20;
            ItemTable()[index].Name.Set(id == 58528 ? "PK令" : "生死帖");
            ItemIdIndex()[id] = index++;
        }
    }
    // Puts both tables back. Entry i belongs to slot 29600 + i, the same pairing the constructor
    // produced by counting index up.
    ~FightItems() {
        for (size_t i = 0; i < kIds.size(); ++i) {
            ItemIdIndex()[kIds[i]] = savedIndex_[i];
            ItemTable()[29600 + i] = savedRecords_[i];
        }
    }
    // A copy would restore the shared tables a second time, possibly after another test had
    // changed them.
    FightItems(const FightItems&) = delete;
    FightItems& operator=(const FightItems&) = delete;

private:
    static constexpr std::array<uint16_t, 2> kIds{58528, 37840};
    std::vector<uint16_t> savedIndex_;
    std::vector<ItemRd> savedRecords_;
};

// A session that keeps the id lists the command panel asks it to send.
struct IdListSession final : StageSession {
    void SendCharacterIdList(uint8_t count, const std::vector<int32_t>& ids) override {
        // Only the first count entries are kept, since the vector handed in may be longer than the
        // list that is meant.
        lists.emplace_back(ids.begin(), ids.begin() + count);
    }
    std::vector<std::vector<int32_t>> lists;
};

// A test runs a command by number, which arms the cursor or acts at once, then clicks a target by
// position or through handler.Hovered. What follows is split over several recorders: questions for
// boxes, log for refusals, sent for messages. The globals the commands read are installed for the
// life of one test.
class FightCommandTest : public WorldTest {
protected:
    FightCommandTest() {
        context.messageLog.Set(&log);
        context.questions.Set(&questions);
        context.battle.Set(&battle);
        npcs = &context.AddModule<WorldModule>().CreateNpcManager();
        RegisterFightCommands(families);
        sceneCtrl.CurrentMapId = 10;
        sceneCtrl.SceneMode = 2;  // no ground to read: the place stays 0 outside the sea fight
    }
    void Run(int32_t id) {
        const CommandRunner run = families.RunnerOf(id);
        ASSERT_NE(run, nullptr) << id;
        run(context, id);
    }
    void Click(int32_t x, int32_t y) {
        // The position is given twice, to the handler and to the click, so that both agree
        // wherever the pick reads it.
        handler.MouseX = x;
        handler.MouseY = y;
        ASSERT_TRUE(cursor.PickArmed);
        cursor.PickArmed = false;
        cursor.PickClick(x, y);
    }
    Tqo_Man& MakeMerchant(int32_t id, int32_t x, int32_t y) {
        Tqo_Man& m = MakeMan(id, 10, x, y);
        Tqo_Player* p = players->GetPlayer(players->IndexOrAdd(id));
        // Figure 12 is what makes a player count as a merchant for the challenge and sparring
        // rules.
        p->BaseFigure = 12;
        return m;
    }

    // Declared before role, so the borrowed item records are still in place when the role is
    // destroyed.
    FightItems items;
    CommandFamilies families;
    NoteRecorder log;
    FightQuestions questions;
    BattleRunning battle;
    SentCapture sent;
    Tqo_NPCManager* npcs = nullptr;
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    Tqo_SceneCtrl sceneCtrl;
    ScopedGlobal<Tqo_SceneCtrl*> sceneScope{SceneCtrl(), &sceneCtrl};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), CommandPanelFields{}};
};

TEST_F(FightCommandTest, PkAsksBeforeAttackingAPlayerExceptOnTheSeaFightMap) {
    for (const int32_t map : {10, 1801}) {
        SCOPED_TRACE(map);
        sceneCtrl.CurrentMapId = map;
        // Each map gets a new manager with both avatars placed on that map; the global must
        // follow, because the old manager is gone after the assignment.
        men = std::make_unique<Tqo_ManManager>();
        ManManager() = men.get();
        MakeOwn(5000, static_cast<uint16_t>(map), 100, 300);
        MakeMan(6000, static_cast<uint16_t>(map), 400, 300);
        questions.asked.clear();

        Run(2000);
        EXPECT_EQ(cursor.CursorNumber, 10);
        cursor.SetCursor(2);  // Ctrl held: the PK cursor takes players
        // The avatar's position is (400, 300); the click lands 40 pixels higher, on the same
        // player.
        Click(400, 260);
        if (map != 1801) {
            ASSERT_EQ(questions.asked.size(), 1u);
            EXPECT_EQ(questions.asked[0].text, "PK其它玩家会有严重后果，确定要攻击吗？");
            EXPECT_TRUE(sent.Drain().empty());
            // Up to here nothing was sent. The attack goes out only through this confirmation,
            // while on map 1801 the click alone was enough.
            questions.asked[0].answer(true, questions.asked[0].tag);
        } else {
            EXPECT_TRUE(questions.asked.empty());
        }
        const std::vector<ByteString> out = sent.Drain();
        ASSERT_EQ(out.size(), 1u);
        const Action a = ReadAction(out[0]);
        EXPECT_EQ(a.target, 6000);
        // kind 1, option A 1, option B 1 (a player), the place kind, side flag 0, fight kind 1
        EXPECT_EQ(a.options[0], 1);
        EXPECT_EQ(a.options[1], 1);
        EXPECT_EQ(a.options[2], 1);
        EXPECT_EQ(a.options[5], 1);
        EXPECT_EQ(a.options[3], map == 1801 ? kFightPlaceSea : 0);
        // The sea fight uses the fixed place 990200 instead of the map id; elsewhere scene mode 2
        // leaves the place at 0.
        EXPECT_EQ(a.place, map == 1801 ? 990200 : 0);
    }
}

TEST_F(FightCommandTest, PkItemRuleWeighsTheWholeBattleExperience) {
    MakeOwn(5000, 10, 100, 300);
    // The item stays with the role through all the rows, so only the experience decides whether
    // the command is refused.
    ASSERT_TRUE(role.AddItem(58528, 0, 0, 0));
    ScopedGlobal<uint8_t> blocksScope{BattleExperienceBlocks(), 0};
    struct Case {
        uint32_t low;
        uint8_t blocks;
        bool refused;
    } cases[] = {
        {9999999, 0, true},
        {10000000, 0, false},
        // Below the minimum in the 32-bit field, far above it with the blocks.
        {5, 1, false},
    };
    for (const Case& c : cases) {
        role.Attr43 = c.low;
        BattleExperienceBlocks() = c.blocks;
        log.notes.clear();
        // An accepted row leaves its pick armed. Without this reset the next refused row would
        // still find PickArmed true.
        cursor.CancelAction();
        cursor.PickArmed = false;
        Run(2000);
        EXPECT_EQ(cursor.PickArmed, !c.refused) << c.low << "/" << int{c.blocks};
        EXPECT_EQ(log.notes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{"你身上有PK令 无法攻击别人"});
        }
    }
    // Here the rule gets the whole experience as one number and answers with the id of the item in
    // the way, or 0 when nothing blocks.
    EXPECT_EQ(PkBlockingItem(role, 2000000005), 0);
    EXPECT_EQ(PkBlockingItem(role, 9999999), 58528);
}

TEST_F(FightCommandTest, HelpCallsKeepTheirGapAndNeedABattleWithoutAParty) {
    Tqo_Man& own = MakeOwn(5000, 10, 100, 300);
    MakeMan(6000, 10, 400, 300);
    Run(2002);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"非战斗中，不得执行本指令"});
    battle.running = true;
    // The battle is running now, so the party is the only thing left that can refuse the call.
    own.GroupId = 4;
    Run(2002);
    EXPECT_EQ(log.notes.back(), "组队无法求救");
    own.GroupId = 0;
    EXPECT_TRUE(sent.Drain().empty());

    // The call goes out as the stage controller's id list of the characters around.
    IdListSession stage;
    ScopedGlobal<StageSession*> stageScope{CurrentSession(), &stage};
    // Takes the recorded lists and leaves an empty one behind, so each check sees only the calls
    // made since the last.
    const auto lists = [&] { return std::exchange(stage.lists, {}); };
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    men->CollectNearbyIds(count, ids);
    // The array has a fixed size and only its first count places are filled. Taking the expected
    // ids from the manager itself keeps the test free of a fixed order.
    const std::vector<int32_t> want(ids.begin(), ids.begin() + count);
    Run(2002);
    // 2000 ms is still too soon. The refused call does not restart the gap, or the call one
    // millisecond later would be refused too.
    At(now + 2000);
    Run(2002);
    EXPECT_EQ(lists(), std::vector<std::vector<int32_t>>{want});
    At(now + 1);  // 2001 ms after the first
    Run(2002);
    EXPECT_EQ(lists(), std::vector<std::vector<int32_t>>{want});

    // While the command panel exists the gap counts from its stamp, which its creation
    // sets: a call within 2001 ms of the panel's creation goes nowhere.
    ScopedGlobal<Tqo_CommandForm*> formScope{CommandForm(), nullptr};
    Tqo_CommandForm form;
    CommandForm() = &form;
    // The stamp is read from the form, not from the test's clock, so the gap is measured from what
    // the command will compare against.
    const uint32_t created = form.LastHelpTick;
    At(created + 2000);
    Run(2002);
    EXPECT_TRUE(lists().empty());
    At(created + 2001);
    Run(2002);
    EXPECT_EQ(lists(), std::vector<std::vector<int32_t>>{want});
    // An accepted call moves the stamp to its own time. The refused one at created + 2000 had left
    // it alone, otherwise this call would have come 1 ms after it.
    EXPECT_EQ(form.LastHelpTick, created + 2001);
}

TEST_F(FightCommandTest, ChallengeRefusesMerchantsAndInnsAndChallengesOthers) {
    // The merchant stands at x 400 and an ordinary player at 600, so the x of a row chooses who is
    // clicked. The inn row uses the ordinary player to keep the merchant rule out of it.
    MakeOwn(5000, 10, 100, 300);
    MakeMerchant(6000, 400, 300);
    MakeMan(6001, 10, 600, 300);
    struct Case {
        int32_t scene;
        int32_t x;
        const char* note;  // null: the challenge goes out
    } cases[] = {
        {10, 400, "无法对商人进行叫战"},
        {1309, 600, "客栈内无法攻击"},
        {10, 600, nullptr},
    };
    for (const Case& c : cases) {
        sceneCtrl.CurrentMapId = c.scene;
        log.notes.clear();
        // The command arms its pick in every row; the refusals come only at the click, once the
        // target is known.
        Run(2003);
        EXPECT_EQ(cursor.CursorNumber, 1);
        Click(c.x, 260);
        const std::vector<ByteString> out = sent.Drain();
        if (c.note != nullptr) {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note}) << c.scene;
            EXPECT_TRUE(out.empty());
        } else {
            ASSERT_EQ(out.size(), 1u);
            const Action a = ReadAction(out[0]);
            EXPECT_EQ(a.target, 6001);
            // The same request as an attack, told apart by the fight kind: 2 here, 1 for PK.
            EXPECT_EQ(a.options[5], 2);  // the challenge
        }
    }
}

TEST_F(FightCommandTest, ThePkCursorLeavesTheReservedNpcsAlone) {
    MakeOwn(5000, 10, 100, 300);
    struct Case {
        uint16_t npcId;
        bool attacked;
    } cases[] = {{60030, false}, {20001, true}};
    int16_t number = 40;
    for (const Case& c : cases) {
        const int32_t place = npcs->AddNpc(number, c.npcId, "npc");
        ASSERT_GE(place, 0);
        Tqo_NPC* npc = npcs->At(place);
        npc->Sect = 20;
        // The NPC is taken from Hovered, so the click at (5, 5) needs no avatar near it.
        handler.Hovered = npc;
        Run(2000);
        Click(5, 5);
        const std::vector<ByteString> out = sent.Drain();
        ASSERT_EQ(out.size(), c.attacked ? 1u : 0u) << c.npcId;
        if (c.attacked) {
            const Action a = ReadAction(out[0]);
            // For 20001 the target is 100020001. The NPC's own number travels separately in word2,
            // 41 for this second row.
            EXPECT_EQ(a.target, 100000000 + c.npcId);  // option B 0 marks an NPC
            EXPECT_EQ(a.options[2], 0);
            EXPECT_EQ(a.word2, number);
        }
        handler.Hovered = nullptr;
        ++number;
    }
}

TEST_F(FightCommandTest, EvaluationNamesItsTargetForTheAssessment) {
    // The name is kept in a global; the scope keeps it from leaking into other tests.
    ScopedGlobal<ByteString> nameScope{EvaluatedTargetName(), ByteString()};
    MakeOwn(5000, 10, 100, 300);
    MakeMan(6000, 10, 400, 300);
    players->GetPlayer(players->IndexOrAdd(6000))->SetName("Bo");
    Run(2001);
    EXPECT_EQ(cursor.CursorNumber, 6);
    Click(400, 260);
    // 0x66 is 102, followed by the player's id. The target's name is not sent, only remembered on
    // this side.
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString(1, '\x66') + PackInt32(6000)});
    EXPECT_EQ(EvaluatedTargetName(), "Bo");

    // An NPC is named by its number plus 100,000,000.
    Tqo_NPC* npc = npcs->At(npcs->AddNpc(3, 20001, ""));
    // The NPC was added with an empty name, so the remembered name below can only come from this
    // call.
    npc->SetName("Wolf");
    handler.Hovered = npc;
    Run(2001);
    Click(5, 5);
    handler.Hovered = nullptr;
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString(1, '\x66') + PackInt32(100020001)});
    EXPECT_EQ(EvaluatedTargetName(), "Wolf");
}

TEST_F(FightCommandTest, SparInTheLifeAndDeathArenaWantsItsTicket) {
    MakeOwn(5000, 10, 100, 300);
    MakeMan(6000, 10, 400, 300);
    sceneCtrl.CurrentMapId = 2807;
    handler.MouseX = 400;
    handler.MouseY = 260;
    // The pick function is called directly, so the cursor number and the mouse have to be set up
    // by hand; cursor 1 takes the ordinary way and 105 the one that costs a duel ticket.
    cursor.SetCursor(1);
    PickSparTarget();
    // Even the refusal is a box, not a note, so the waiting box that follows is the second
    // question.
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, "没有生死帖，无法进行生死擂台赛");
    EXPECT_TRUE(sent.Drain().empty());

    ASSERT_TRUE(role.AddItem(37840, 0, 0, 0));
    PickSparTarget();
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_EQ(questions.asked[1].text, "等待对方回应中，需扣除一张生死帖");
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].substr(0, 2), ByteString("\x9b\x14", 2));  // 155/20
    EXPECT_NE(out[0].find(PackInt32(6000)), ByteString::npos);
}

// Sparring that costs a duel ticket (cursor 105, outside a party) invites through the
// extension message; the waiting box's end withdraws it with answer 101 and the box's kind
// in the id's place.
TEST_F(FightCommandTest, DuelTicketSparringInvitesAndItsWithdrawalCarriesTheBoxKind) {
    MakeOwn(5000, 10, 100, 300);
    MakeMan(6000, 10, 400, 300);
    handler.MouseX = 400;
    handler.MouseY = 260;
    cursor.SetCursor(105);
    PickSparTarget();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, "等待对方回应中，需扣除一张比武帖");
    EXPECT_EQ(questions.asked[0].tag, 2);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\xc1\x07\x01", 3) + PackInt32(6000)});
    // A reply of true ends the wait without a message. The stored answer can be called again,
    // which lets the same box also play the unanswered end with false.
    questions.asked[0].answer(true, questions.asked[0].tag);
    EXPECT_TRUE(sent.Drain().empty());  // answered: nothing to withdraw
    questions.asked[0].answer(false, questions.asked[0].tag);
    // After 193/7/2 comes the box's kind, 2, where the invitation had the player's id, then 101 as
    // two bytes.
    EXPECT_EQ(sent.Drain(),
              std::vector<ByteString>{ByteString("\xc1\x07\x02", 3) + PackInt32(2) + ByteString("\x65\x00", 2)});
}

// The far way of sparring by a typed name: its refusals in order, the name found in any
// letter case, the solo box (with the ticket's suffix on map 2807) and the party box, each
// withdrawing its own request when it ends unanswered.
TEST_F(FightCommandTest, SparringByNameChecksTheNameAndWithdrawsWhatItSent) {
    Tqo_Man& own = MakeOwn(5000, 10, 100, 300);
    players->GetPlayer(players->IndexOrAdd(5000))->Name = "ME";
    // Player 6000 gets a name but no avatar, so finding him by name depends on the player list and
    // not on who stands nearby.
    players->GetPlayer(players->IndexOrAdd(6000))->Name = "BO";
    MakeMerchant(7000, 400, 300);
    players->GetPlayer(players->IndexOrAdd(7000))->Name = "SELLER";
    // With false nothing happens, not even a note: the list compared below holds the four refusals
    // alone.
    RequestSparring(false, "BO");
    struct Refusal {
        const char* name;
        const char* note;
    } refusals[] = {
        {"", "姓名不可为空白"},
        {"nobody", "输入名称错误或玩家不在线上"},
        {"me", "切磋对象不能是自己"},
        {"seller", "无法与商人进行切磋"},
    };
    for (const Refusal& r : refusals) RequestSparring(true, r.name);
    std::vector<ByteString> notes;
    for (const Refusal& r : refusals) notes.push_back(r.note);
    EXPECT_EQ(log.notes, notes);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(sent.Drain().empty());

    sceneCtrl.CurrentMapId = 2807;
    // Lower case finds the player stored as BO.
    RequestSparring(true, "bo");
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, "等待对方回应中，需扣除一张生死帖");
    EXPECT_EQ(questions.asked[0].tag, 0);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9b\x14", 2) + PackInt32(6000)});
    // The solo request goes out as 155/20 with the id, its withdrawal as 155/22 without one. The
    // party box uses 155/23 and 155/25 in the same way.
    questions.asked[0].answer(false, questions.asked[0].tag);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9b\x16", 2)});  // 155/22

    own.GroupId = 3;
    // Group membership takes both the id and the group object, which holds the members that are
    // counted. It starts empty, so a leader is refused next for the number of people.
    own.Group = std::make_shared<Tqo_Group>();
    RequestSparring(true, "BO");
    EXPECT_EQ(log.notes.back(), "你不是队长");
    own.IsGroupLeader = 1;
    RequestSparring(true, "BO");
    EXPECT_EQ(log.notes.back(), "人数不对");
    // Two members are enough to pass the count. The checks run in this order: leader first, then
    // the number, and only then the box and the request.
    own.Group->MemberIds = {5000, 5001};
    RequestSparring(true, "BO");
    ASSERT_EQ(questions.asked.size(), 2u);
    EXPECT_EQ(questions.asked[1].text, "等待对方回应中");  // never the ticket's suffix
    EXPECT_EQ(questions.asked[1].tag, 1);
    EXPECT_EQ(CommandPanel().SparMark, 0);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9b\x17", 2) + PackInt32(6000)});
    questions.asked[1].answer(false, questions.asked[1].tag);
    EXPECT_EQ(sent.Drain(), std::vector<ByteString>{ByteString("\x9b\x19", 2)});  // 155/25
}

TEST_F(FightCommandTest, TheFightRequestTakesItsPlace) {
    MakeOwn(5000, 10, 100, 300);
    // The first and third rows differ only in option B: 1 keeps the target at 77, 0 marks an NPC
    // and makes it 100000077. The sea row shows that the place value need not be the map id.
    struct Case {
        int32_t mode, map;
        uint8_t optionB;
        uint8_t placeKind;
        int32_t placeValue;
        int32_t target;
    } cases[] = {
        {6, 9601, 1, kFightPlaceHeadquarters, 9601, 77},
        {0, 1801, 1, kFightPlaceSea, 990200, 77},
        {6, 9601, 0, kFightPlaceHeadquarters, 9601, 100000077},
    };
    for (const Case& c : cases) {
        sceneCtrl.SceneMode = c.mode;
        sceneCtrl.CurrentMapId = c.map;
        const FightRequest r = FillFightPlace(77, 1, 1, c.optionB, 0, 1);
        EXPECT_EQ(r.placeKind, c.placeKind) << c.map;
        EXPECT_EQ(r.placeValue, c.placeValue) << c.map;
        EXPECT_EQ(r.target, c.target) << c.map;
        // Only the range of the seed is checked, both ends included, since its value is not fixed.
        EXPECT_GE(r.seed, 0);
        EXPECT_LE(r.seed, 113465535);
    }
}

}  // namespace
}  // namespace qc::test
