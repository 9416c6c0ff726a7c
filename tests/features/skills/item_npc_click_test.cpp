// Through the composition root: a click on a world item object (the hovered element) asks
// for roasting at a campfire in reach, the grill cursor asks for a grill on one's own
// fire, the wish cursor hangs the typed wish, the castle cursor uses its item, and a
// resource area is worked by those it permits or asked for its workers by its owner.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "features/skills/mav_barbecue.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_permitworkerform.h"
#include "net/qo_comm.h"
#include "scene/scene_cursor_services.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/input_layers.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_panel_fields.h"
#include "world/mav_itemnpc.h"
#include "world/parties.h"
#include "world/qo_playermanager.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kOwn = 0x0A0B0C0D, kOther = 77;

class ItemNpcClickTest : public ::testing::Test {
protected:
    ItemNpcClickTest() {
        client_.Context().messageLog.Set(&notes_);
        role_.CharacterId = kOwn;
        role_.Jing = 100;
        men_.AddMan(kOwn);
        men_.OwnAvatarId = kOwn;
    }
    ~ItemNpcClickTest() override {
        // The workers window a test left open goes with it (the next test's first list
        // would find its names).
        if (PermitWorkerForm() != nullptr) PermitWorkerForm()->Close();
        handler_.ProcessQueues();
        FreeItemNpcManager();
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
    }
    TMav_ItemNpc& Add(int32_t id, uint8_t kind, int32_t x, int32_t y, uint8_t style, uint8_t state) {
        TMav_ItemNpcManager& t = EnsureItemNpcManager();
        return *t.GetObject(t.AddObject(id, kind, x, y, style, state));
    }
    void Stand(int32_t x, int32_t y) {
        men_.Find(kOwn)->X = x;
        men_.Find(kOwn)->Y = y;
    }
    // The mouse-down router's press on the hovered object.
    bool Click(TMav_ItemNpc& o, int32_t x, int32_t y) {
        handler_.MouseX = x, handler_.MouseY = y;
        return InputLayers().Take(&InputLayer::ClickWorldObject, static_cast<Tqo_Element*>(&o), 0u, x, y);
    }
    std::vector<ByteString> Sent() {
        std::vector<ByteString> sent(capture_.comm.NormalQueue.begin(), capture_.comm.NormalQueue.end());
        capture_.comm.NormalQueue.clear();
        return sent;
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }

    NoteRecorder notes_;
    TestClient client_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_ManManager men_;
    ScopedGlobal<Tqo_ManManager*> menScope_{ManManager(), &men_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorScope_{GameCursor(), &cursor_};
    ScopedGlobal<CommandPanelFields> panelScope_{CommandPanel(), CommandPanelFields{}};
    ScopedGlobal<Tzil_HighLevelSkill*> skillScope_{HighLevelSkill(), nullptr};
};

ByteString Id32(int32_t id) { return I32(id); }

TEST_F(ItemNpcClickTest, ACampfireInReachAsksForRoastingWhenItHoldsAGrill) {
    // The campfire's anchor is (1000, 1000); its picture square starts at (948, 924).
    TMav_ItemNpc& fire = Add(kOther, item_npc_kind::kCampfire, 1000, 1000, 1, 0);
    const struct {
        int32_t dx, dy;
        uint8_t food;
        int32_t mx, my;
        bool asks;
        const char* note;
    } cases[] = {
        {100, 13, 1, 950, 930, true, nullptr},     // 100.8 pixels count as 100
        {101, 0, 1, 950, 930, false, "距离太远"},  // 101 do not
        {0, 0, 1, 1044, 1020, true, nullptr},      // the square's far corner
        {0, 0, 1, 1044, 1021, false, nullptr},     // just outside it
        {0, 0, 255, 950, 930, false, nullptr},     // no grill
        {0, 0, 0, 950, 930, false, nullptr},       // style 0 is no food either
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " " << c.mx << "," << c.my);
        Stand(1000 + c.dx, 1000 + c.dy);
        fire.Style = c.food;
        CommandPanel().SelectedObjectId = 0;
        EXPECT_TRUE(Click(fire, c.mx, c.my));
        EXPECT_EQ(Sent(), c.asks ? std::vector<ByteString>{B({152, 18}) + Id32(kOther)} : std::vector<ByteString>{});
        EXPECT_EQ(CommandPanel().SelectedObjectId, c.asks ? kOther : 0);
        EXPECT_EQ(Notes(), c.note ? std::vector<ByteString>{c.note} : std::vector<ByteString>{});
    }
    // With the roasting window open nothing more is asked.
    TMav_Barbecue* grill = new TMav_Barbecue();
    Barbecue() = grill;
    Stand(1000, 1000);
    fire.Style = 1;
    Click(fire, 950, 930);
    EXPECT_TRUE(Sent().empty());
    Barbecue() = nullptr;
    delete grill;
}

TEST_F(ItemNpcClickTest, TheGrillCursorPutsAGrillOnlyOnOnesOwnEmptyFire) {
    TMav_ItemNpc& own = Add(kOwn, item_npc_kind::kCampfire, 500, 500, 255, 0);
    TMav_ItemNpc& other = Add(kOther, item_npc_kind::kCampfire, 900, 500, 255, 0);
    handler_.Hovered = &own;
    GameCursorServices().UseHoveredWorldObject();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({152, 17}) + Id32(kOwn)}));
    own.Style = 1;  // holds a grill already
    GameCursorServices().UseHoveredWorldObject();
    EXPECT_TRUE(Sent().empty());
    handler_.Hovered = &other;
    GameCursorServices().UseHoveredWorldObject();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"不是自个儿的营火堆"}));
    handler_.Hovered = nullptr;
}

TEST_F(ItemNpcClickTest, TheWishAndCastleCursorsActOnTheirObjects) {
    TMav_ItemNpc& tree = Add(10718, item_npc_kind::kWishTree, 300, 300, 0, 0);
    TMav_ItemNpc& castle = Add(kOther, item_npc_kind::kSandCastle, 600, 300, 1, 10);
    CommandPanel().PendingText = "wish";
    Click(tree, 310, 310);  // no wish cursor
    Click(castle, 610, 310);  // no castle cursor
    EXPECT_TRUE(Sent().empty());
    // The wish cursor's pick click reaches the hovered tree.
    cursor_.CursorNumber = 58;
    handler_.Hovered = &tree;
    EXPECT_TRUE(GameCursorServices().ClickHoveredWorldObject());
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({152, 162}) + "wish"}));
    handler_.Hovered = nullptr;
    cursor_.CursorNumber = 102;
    cursor_.QuickSlot = 255;
    Click(castle, 610, 310);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({152, 91}) + Id32(kOther)}));
}

TEST_F(ItemNpcClickTest, AResourceAreaIsWorkedByThosePermittedAndOpenedByItsOwner) {
    Stand(1000, 1000);
    // Woodcutting (1), fishing (2) and mining (3) areas of the own character, one of another.
    TMav_ItemNpc& wood = Add(11, item_npc_kind::kResourceArea, 1000, 1000, 1, 1);
    TMav_ItemNpc& fish = Add(12, item_npc_kind::kResourceArea, 1000, 1000, 1, 2);
    TMav_ItemNpc& mine = Add(13, item_npc_kind::kResourceArea, 1000, 1000, 1, 3);
    TMav_ItemNpc& foreign = Add(14, item_npc_kind::kResourceArea, 1000, 1000, 1, 1);
    wood.AreaPermits[0] = fish.AreaPermits[0] = mine.AreaPermits[0] = static_cast<uint32_t>(kOwn);
    foreign.AreaPermits[0] = static_cast<uint32_t>(kOther);

    Click(foreign, 40, 40);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你无法在此资源区工作"}));
    Click(fish, 40, 40);  // the fishing owner without a rod starts nothing
    // The mining area's keep-out lies at (940..1120, 1000..1080) on the map.
    Click(mine, 5, 5);
    EXPECT_TRUE(Sent().empty());
    // The woodcutting owner with no cursor asks for the area's workers.
    Click(wood, 40, 40);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({160, 7}) + U16(11)}));
    EXPECT_EQ(CommandPanel().CurrentAreaId, 11);

    // Permitted in the other's area with a fitting axe on the cursor: the work starts.
    EnsureHighLevelSkill().PermittedAreaId = 14;
    role_.ToolItemId = 45251;
    cursor_.CursorNumber = 63;
    Click(foreign, 1000, 1000);  // the axe reaches 113 pixels from the avatar
    const std::vector<ByteString> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 2), B({160, 4}));
    EXPECT_EQ(HighLevelSkill()->WorkState, 0);
    EXPECT_EQ(HighLevelSkill()->WorkKind, 1);
    // Too tired: a note and the cursor back to normal.
    role_.Jing = 0;
    Click(foreign, 1000, 1000);
    EXPECT_EQ(Notes().back(), ByteString("(精力不足)无法工作"));
    EXPECT_EQ(cursor_.CursorNumber, 0);
}

// The area's worker list (189/9) fills the area's places 2 to 5 and shows the names the
// player list knows; a second list adds to the open window. Authorising arms the pick
// with cursor 6, or is refused in a party; either way the window closes.
TEST_F(ItemNpcClickTest, TheWorkersWindowListsTheKnownWorkersAndArmsTheAuthorisingPick) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(42))->SetName("Bob");
    players.GetPlayer(players.AddPlayer(43))->SetName("Cy");
    TMav_ItemNpc& area = Add(11, item_npc_kind::kResourceArea, 1000, 1000, 1, 1);
    const auto list = [&](const ByteString& ids) {
        client_.Context().Messages().Dispatch(client_.Context(), 189, B(9) + U16(11) + ids);
    };
    list({});
    ASSERT_NE(PermitWorkerForm(), nullptr);
    EXPECT_TRUE(PermitWorkerForm()->Names.empty());  // only the title
    list(I32(42) + I32(50) + I32(43));
    list(I32(43));
    EXPECT_EQ(PermitWorkerForm()->Names, (std::vector<ByteString>{"Bob", "Cy", "Cy"}));
    EXPECT_EQ(area.AreaPermits, (std::array<uint32_t, 5>{0, 43, 50, 43, 0}));
    EXPECT_TRUE(handler_.ModalFlag);

    Tqo_GroupManager groups;
    ScopedGlobal<Tqo_GroupManager*> groupsScope{GroupManager(), &groups};
    groups.OwnGroup = std::make_shared<Tqo_Group>();
    PermitWorkerForm()->Authorise();
    EXPECT_EQ(PermitWorkerForm(), nullptr);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"组队中 无法授权"}));
    EXPECT_FALSE(cursor_.PickArmed);
    handler_.ProcessQueues();

    groups.OwnGroup = nullptr;
    list(I32(42));
    ASSERT_NE(PermitWorkerForm(), nullptr);
    EXPECT_EQ(PermitWorkerForm()->Names, (std::vector<ByteString>{"Bob"}));  // a new window
    PermitWorkerForm()->Authorise();
    EXPECT_EQ(PermitWorkerForm(), nullptr);
    EXPECT_EQ(cursor_.CursorNumber, 6);
    EXPECT_TRUE(cursor_.PickArmed);
}

}  // namespace
}  // namespace qc::test
