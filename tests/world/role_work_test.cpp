// Tool work and automatic work of the own character: what a click with a selected tool
// does at each cursor, the refusals that give the tool back, the automatic steps at the
// remembered spot and how they end, and aiming an item at a crafting station.
#include "world/role_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/stage_session.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/qo_cursor.h"
#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// The scene as the tests set it: the work zones record each start and answer as told.
class RwTestPlace final : public WorkPlace {
public:
    int32_t SceneMode() override { return mode; }
    // The mouse is at the same map point in every test, which is why clicked starts end in
    // "@300,200".
    void MapPointUnderMouse(int32_t& x, int32_t& y) override { x = 300, y = 200; }
    bool ItemObjectUnderMouse() override { return itemObject; }
    int32_t NpcKindUnderMouse() override { return npc; }
    bool PlantedPlotAt(int32_t, int32_t) override { return planted; }
    void SetPickWorkMode() override { pickMode = true; }
    int32_t PickedKind() override { return picked; }
    void SetPickedKind(int32_t kind) override { picked = kind; }
    // The tests look for this 77 again as the remembered zone value.
    int32_t PickedGroundIndex() override { return 77; }
    // The start is recorded before the answer is given, so a refused start is counted too; the
    // case "the zones refuse" relies on that and expects one start.
    bool StartWorkAt(int32_t x, int32_t y, uint8_t, uint16_t, int32_t itemId) override {
        starts.push_back(std::to_string(itemId) + "@" + std::to_string(x) + "," + std::to_string(y));
        return accept;
    }
    bool IsWorkObjectItem(int32_t itemId) override { return itemId == kSeed; }
    int32_t AdvancedWorkState() override { return advanced; }
    void SetAdvancedWorkState(int32_t s) override { advanced = s; }
    void OpenCraftCategories(int32_t kind) override { opened.push_back("categories " + std::to_string(kind)); }
    void OpenCraftRecipes(int32_t family) override { opened.push_back("recipes " + std::to_string(family)); }

    static constexpr uint16_t kSeed = 41500;
    // The defaults let a click succeed: scene mode 0 is the map, and picked kind 2 is what a click
    // then remembers as AutoWorkZone.
    int32_t mode = 0, npc = 0, picked = 2, advanced = 0;
    bool itemObject = false, planted = false, accept = true, pickMode = false;
    std::vector<std::string> starts, opened;
};

constexpr uint16_t kRwAxe = 45010;    // automatic kind 4
constexpr uint16_t kRwHoe = 45014;    // field tool, automatic kind 1
constexpr uint16_t kRwNet = 45015;    // work kind 9, not automatic
constexpr uint16_t kRwHoe3 = 45408;   // the hoe of advanced work state 3
constexpr uint16_t kRwHoe2 = 45214;   // a hoe of advanced work state 2
constexpr uint16_t kRwKnife = 45013;  // a crafting tool

class RoleWorkTest : public ::testing::Test {
protected:
    // OwnStatus is global, so it is reset here and again in the destructor. Tools are entered as
    // item kind 35 and the seed as 34. Resume.Kind starts at 3 so that a later change to 0 can be
    // seen.
    RoleWorkTest() {
        OwnStatus() = OwnStatusValues{};
        for (uint16_t id : {kRwAxe, kRwHoe, kRwNet, kRwHoe3, kRwHoe2, kRwKnife}) items_.Add(id, 35);
        items_.Add(RwTestPlace::kSeed, 34);
        client_.Context().messageLog.Set(&notes_);
        SetWorkPlace(&place_);
        session_.Resume.Kind = 3;
    }
    ~RoleWorkTest() override {
        // The destructor body runs before the members are destroyed, so the globals let go of
        // place_ and notes_ while both still exist.
        SetWorkPlace(nullptr);
        client_.Context().messageLog.Set(nullptr);
        OwnStatus() = OwnStatusValues{};
    }
    // An entry in bag 3 (tools) or 4 (seeds) held in `state`.
    TRoleItem& Carry(uint16_t id, uint8_t state = 0, int place = -1) {
        TRoleBag& bag = role_.Bag(id == RwTestPlace::kSeed ? 4 : 3);
        // Without a place the entry is appended and the bag grows by one; with a given place
        // Length stays as it is.
        if (place < 0) place = bag.Length++;
        TRoleItem& e = bag.Places[static_cast<size_t>(place)];
        // Ids above 32767 turn negative in the signed 16-bit field: 45010 is held as -20526.
        // Compare them as uint16_t.
        e.ItemId = static_cast<int16_t>(id);
        e.Variant = 1;
        e.Durability = 50;
        e.State = state;
        return e;
    }
    void Select(uint16_t id, int32_t cursor) {
        // Variant 1 and durability 50 are the values Carry gives an entry, so the selected tool
        // matches the one in the bag. The cursor is set afterwards, so that the test's own value
        // holds when the click comes.
        BeginToolUse(id, 1, 50);
        cursor_.SetCursor(cursor);
    }
    // Returns the notes since the last call and empties the recorder, so each check sees only its
    // own notes.
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }

    ItemTableScope items_{29400};
    TestClient client_;
    NoteRecorder notes_;
    RwTestPlace place_;
    Tqo_Role role_;
    // Each scope below follows the object it points to, so it is destroyed first and no global
    // outlasts its object.
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorScope_{GameCursor(), &cursor_};
    StageSession session_;
    ScopedGlobal<StageSession*> sessionScope_{CurrentSession(), &session_};
    SentCapture sent_;
};

TEST_F(RoleWorkTest, ToolTablesGiveTheAutomaticKindAndTheRecipeFamily) {
    struct Case {
        int32_t id, autoKind, family;
    };
    // In these rows no tool has both an automatic kind and a recipe family, and 45015 and 45011
    // have neither. Several ids can share a family, as 45013 and 45025 share 41001.
    for (const Case& c : {Case{45014, 1, 0}, Case{45428, 1, 0}, Case{45001, 2, 0}, Case{45425, 2, 0},
                          Case{45007, 3, 0}, Case{45421, 3, 0}, Case{45010, 4, 0}, Case{45423, 4, 0},
                          Case{45015, 0, 0}, Case{45013, 0, 41001}, Case{45025, 0, 41001}, Case{45003, 0, 41010},
                          Case{45019, 0, 41010}, Case{45022, 0, 41011}, Case{45012, 0, 41037}, Case{45011, 0, 0}}) {
        EXPECT_EQ(AutoWorkKindOfTool(c.id), c.autoKind) << c.id;
        EXPECT_EQ(CraftRecipeFamily(c.id), c.family) << c.id;
    }
}

TEST_F(RoleWorkTest, AClickWithAnAutomaticToolStartsWorkAndRemembersTheSpot) {
    // State 4 marks the bag entry as held by the selected tool; giving the tool back sets it to 0.
    Carry(kRwAxe, 4);
    Select(kRwAxe, 21);
    EXPECT_TRUE(place_.pickMode);
    EXPECT_EQ(role_.WorkSkillKind, 1);
    ASSERT_TRUE(cursor_.OnPick);
    // Selecting the tool has left a handler in the cursor, and calling it stands for the click on
    // the map.
    cursor_.OnPick();
    EXPECT_EQ(place_.starts, (std::vector<std::string>{"45010@300,200"}));
    const OwnStatusValues& w = OwnStatus();
    EXPECT_EQ(w.WorkState, 5);
    EXPECT_EQ(cursor_.CursorNumber, 22);
    EXPECT_EQ(w.AutoWorkKind, 4);
    EXPECT_EQ(w.AutoWorkX, 300);
    EXPECT_EQ(w.AutoWorkY, 200);
    EXPECT_EQ(w.AutoWorkZone, 2);
    EXPECT_EQ(w.AutoWorkZoneValue, 77);
    EXPECT_EQ(role_.AutoUseMode, 2);
    // The spot is also kept in the session's resume data, besides OwnStatus.
    EXPECT_EQ(session_.Resume.Automation.WorkKind, 4);
    EXPECT_EQ(session_.Resume.Automation.ToolId, kRwAxe);
    EXPECT_EQ(session_.Resume.Automation.ZoneValue, 77);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"自动做技能启动"}));
    // A second click while the step runs starts nothing.
    cursor_.SetCursor(21);
    // Cursor 21 would allow a start, so it is the running step, WorkState 5, that holds this click
    // back.
    ToolTargetClicked();
    EXPECT_EQ(place_.starts.size(), 1u);
}

TEST_F(RoleWorkTest, ANonAutomaticToolWorksOneStepAndKeepsTheAutomaticKind) {
    // A kind left from earlier work. The net's own automatic kind is 0, which must not overwrite
    // it.
    OwnStatus().AutoWorkKind = 3;
    Carry(kRwNet, 4);
    Select(kRwNet, 21);
    ToolTargetClicked();
    EXPECT_EQ(OwnStatus().WorkState, 5);
    EXPECT_EQ(OwnStatus().AutoWorkKind, 3);
}

TEST_F(RoleWorkTest, RefusedClicksGiveTheToolBack) {
    struct Case {
        const char* what;
        int32_t mode, cursor;
        bool accept;
        bool released;
        int32_t starts;
    };
    // Only the first case reaches the zones, hence its one start. Cursor 5 neither starts work nor
    // gives the tool back.
    for (const Case& c : {Case{"the zones refuse", 0, 21, false, true, 1}, Case{"not on the map", 1, 21, true, true, 0},
                          Case{"no scene", -1, 21, true, true, 0}, Case{"cursor 20", 0, 20, true, true, 0},
                          Case{"another cursor", 0, 5, true, false, 0}}) {
        role_.ClearBags();
        TRoleItem& axe = Carry(kRwAxe, 4);
        place_.starts.clear();
        place_.mode = c.mode;
        place_.accept = c.accept;
        // A value other than 0, so that the reset after a refusal on the map is visible.
        OwnStatus().WorkState = 3;
        Select(kRwAxe, c.cursor);
        ToolTargetClicked();
        EXPECT_EQ(axe.EntryState(), c.released ? 0 : 4) << c.what;
        EXPECT_EQ(static_cast<int32_t>(place_.starts.size()), c.starts) << c.what;
        // For the cases away from the map only the release of the tool is checked, not WorkState.
        if (c.released && c.mode == 0) {
            EXPECT_EQ(OwnStatus().WorkState, 0) << c.what;
        }
    }
}

TEST_F(RoleWorkTest, AnItemObjectUnderTheMouseKeepsTheToolSelected) {
    TRoleItem& axe = Carry(kRwAxe, 4);
    place_.itemObject = true;
    // Cursor 20 gives the tool back in the refusal test above; the item object under the mouse is
    // what makes the difference here.
    Select(kRwAxe, 20);
    ToolTargetClicked();
    EXPECT_EQ(axe.EntryState(), 4);
    EXPECT_EQ(role_.ToolItemId, kRwAxe);
    EXPECT_TRUE(place_.starts.empty());
}

TEST_F(RoleWorkTest, APlantedPlotTakesOnlyTheHoeOfItsAdvancedWorkState) {
    struct Case {
        uint16_t tool;
        int32_t state;
        bool refused;
        int32_t stateAfter;
    };
    // State 0 takes the plain hoe and state 2 takes kRwHoe2. In state 3 both hoes get the refusal
    // note and start nothing, but kRwHoe3 also moves the state from 3 to 1.
    for (const Case& c : {Case{kRwHoe, 3, true, 3}, Case{kRwHoe3, 3, true, 1}, Case{kRwHoe, 2, true, 2},
                          Case{kRwHoe2, 2, false, 2}, Case{kRwHoe, 0, false, 0}}) {
        role_.ClearBags();
        Carry(c.tool, 4);
        place_.planted = true;
        place_.advanced = c.state;
        place_.starts.clear();
        // A case that started work leaves WorkState at 5, and with that the next case's click
        // would start nothing.
        OwnStatus().WorkState = 0;
        Select(c.tool, 21);
        ToolTargetClicked();
        const std::string at = std::to_string(c.tool) + " in state " + std::to_string(c.state);
        // Comparing the whole list also shows that exactly one note is written, either the refusal
        // or the start.
        EXPECT_EQ(Notes(), c.refused ? std::vector<ByteString>{"锄头工具不符"} : std::vector<ByteString>{"自动做技能启动"})
            << at;
        EXPECT_EQ(place_.starts.empty(), c.refused) << at;
        EXPECT_EQ(place_.advanced, c.stateAfter) << at;
    }
}

TEST_F(RoleWorkTest, FieldWorkEndsQuietlyOnTheLastSeedButSaysSoWhenTheHoeIsGone) {
    struct Case {
        const char* what;
        bool seed, hoe, goOn;
        bool goesOn;
        std::vector<ByteString> notes;
    };
    const std::vector<Case> cases{
        {"seed and hoe", true, true, true, true, {}},
        {"last seed used", false, true, true, false, {}},
        {"hoe gone", true, false, true, false, {"取消自动"}},
        {"player clicked", true, true, false, false, {"取消自动"}},
    };
    for (const Case& c : cases) {
        role_.ClearBags();
        if (c.seed) Carry(RwTestPlace::kSeed);
        if (c.hoe) Carry(kRwHoe, 4);
        OwnStatusValues& w = OwnStatus();
        // w refers to the global status, so this assignment resets everything the case before left
        // there.
        w = OwnStatusValues{};
        w.AutoWorkKind = 1;
        w.AutoWorkX = 40, w.AutoWorkY = 50, w.AutoWorkZone = 4;
        w.SeedItemId = RwTestPlace::kSeed;
        w.AutoToolId = kRwHoe;
        // The hoe is the tool in hand, and the step expected to follow it is the planting of the
        // seed.
        role_.ToolItemId = kRwHoe;
        role_.AutoUseMode = 2;
        // An ending clears the resume kind, the cursor's work values and the tool fields, so each
        // case sets them anew.
        session_.Resume.Kind = 3;
        place_.starts.clear();
        cursor_.SetCursor(22);
        cursor_.WorkState = 1;
        cursor_.WorkKind = 6;
        // Empties the capture so that the count of one message below belongs to this case alone.
        sent_.Clear();
        ContinueAutoWork(c.goOn);
        EXPECT_EQ(Notes(), c.notes) << c.what;
        if (c.goesOn) {
            // The next step plants the seed at the remembered spot.
            EXPECT_EQ(place_.starts, (std::vector<std::string>{"41500@40,50"})) << c.what;
            EXPECT_EQ(role_.ToolItemId, RwTestPlace::kSeed) << c.what;
            // The remembered zone, 4, is put back as the picked kind before the step starts.
            EXPECT_EQ(place_.picked, 4) << c.what;
            EXPECT_EQ(cursor_.CursorNumber, 21) << c.what;  // a seed does not take cursor 22
            EXPECT_EQ(w.AutoWorkKind, 1) << c.what;
        } else {
            EXPECT_TRUE(place_.starts.empty()) << c.what;
            EXPECT_EQ(w.AutoWorkKind, 0) << c.what;
            EXPECT_EQ(w.SeedItemId, 0) << c.what;
            EXPECT_EQ(w.AutoToolId, 0) << c.what;
            EXPECT_EQ(role_.AutoUseMode, 0) << c.what;
            EXPECT_EQ(session_.Resume.Kind, 0) << c.what;
            // The running advanced work is ended with step 3: 160/32, step, the cursor's
            // state (already 0) and value, the held tool (durability, variant, id).
            EXPECT_EQ(cursor_.WorkState, 0) << c.what;
            EXPECT_EQ(cursor_.WorkKind, 0) << c.what;
            const std::vector<ByteString> sent = sent_.Drain();
            ASSERT_EQ(sent.size(), 1u) << c.what;
            ASSERT_EQ(sent[0].size(), 16u) << c.what;
            EXPECT_EQ(sent[0].substr(0, 2), ByteString("\xA0\x20")) << c.what;
            const auto tool = static_cast<uint16_t>(role_.ToolItemId);
            // Numbers of two bytes go out low byte first: an id of 45014, 0xAFD6, becomes D6 AF.
            // The closing 6 is the cursor's WorkKind as set above, so the message must take it
            // before the ending clears it to 0.
            const ByteString fields{3, 0, static_cast<char>(role_.ToolDurability), 0, static_cast<char>(role_.ToolVariant & 0xFF),
                                    static_cast<char>(role_.ToolVariant >> 8), static_cast<char>(tool & 0xFF),
                                    static_cast<char>(tool >> 8), 6};
            // Without this check the comparison would also hold for a message that names no tool.
            EXPECT_NE(tool, 0) << c.what;
            EXPECT_EQ(sent[0].substr(6, 9), fields) << c.what;
        }
    }
}

TEST_F(RoleWorkTest, OtherAutomaticWorkTakesTheNextToolUntilNoneIsLeft) {
    Carry(kRwAxe);
    OwnStatusValues& w = OwnStatus();
    w.AutoWorkKind = 4;
    w.AutoWorkX = 10, w.AutoWorkY = 20;
    // The status still shows a running step. Unlike a click, ContinueAutoWork starts the next step
    // all the same.
    w.WorkState = 5;
    role_.ToolItemId = kRwAxe;
    ContinueAutoWork(true);
    EXPECT_EQ(place_.starts, (std::vector<std::string>{"45010@10,20"}));
    EXPECT_EQ(cursor_.CursorNumber, 22);
    EXPECT_EQ(w.WorkState, 5);
    EXPECT_EQ(w.AutoToolId, kRwAxe);
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), 0);  // found in bag 3: its state is kept

    // With the bags empty there is no next tool, and the automatic work ends.
    role_.ClearBags();
    place_.starts.clear();
    ContinueAutoWork(true);
    EXPECT_TRUE(place_.starts.empty());
    EXPECT_EQ(w.AutoWorkKind, 0);
    // The notes were not read before in this test, so this covers both calls: neither the next
    // step nor the ending writes one.
    EXPECT_TRUE(Notes().empty());
}

TEST_F(RoleWorkTest, AnAimedItemOpensTheCraftingWindowsOfItsStation) {
    struct Case {
        uint16_t item;
        int32_t cursor, npc;
        std::vector<std::string> opened;
        bool released;
    };
    // The knife opens the categories of 41002 at both stations, 41002 and 41026, and its recipe
    // family 41001 where there is none. 45003 opens its own family even at 41002. 45011 has no
    // family, so nothing opens, yet it stays held; only cursor 23 gives the item back.
    const std::vector<Case> cases{
        {kRwKnife, 24, 41002, {"categories 41002"}, false}, {kRwKnife, 24, 41026, {"categories 41002"}, false},
        {kRwKnife, 24, 0, {"recipes 41001"}, false},         {45003, 24, 41002, {"recipes 41010"}, false},
        {45011, 24, 0, {}, false},                         {kRwKnife, 23, 41002, {}, true},
    };
    for (const Case& c : cases) {
        role_.ClearBags();
        // The constructor has already entered the knife; the other items are added as their case
        // comes up.
        if (c.item != kRwKnife) items_.Add(c.item, 35);
        TRoleItem& e = Carry(c.item, 4);
        place_.opened.clear();
        place_.npc = c.npc;
        BeginItemTargeting(c.item, 1, 50);
        EXPECT_EQ(role_.TargetItemId, c.item);
        cursor_.SetCursor(c.cursor);
        // Stops the test here if no handler was set, before the call below.
        ASSERT_TRUE(cursor_.OnPick);
        cursor_.OnPick();
        EXPECT_EQ(place_.opened, c.opened) << c.item;
        EXPECT_EQ(e.EntryState(), c.released ? 0 : 4) << c.item;
    }
}

}  // namespace
}  // namespace qc::test
