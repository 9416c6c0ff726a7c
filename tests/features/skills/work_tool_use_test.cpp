// Work tools and seeds: which ones arm the work cursor, which are refused with which note,
// the state they leave on the bag entry, and the ship and map rules that come first.
#include "features/skills/work_tool_use.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/services/sea_service.h"
#include "features/skills/skills_handlers.h"
#include "scene/rud_draw.h"
#include "skills_fixture.h"
#include "ui/qo_cursor.h"
#include "windows/item_kind_use.h"
#include "world/followers.h"
#include "world/parties.h"

namespace qc::test {
namespace {

// Writes the two overridden steps into one ordered list instead of running them, so a row can
// check both what was called and that the tool begins before the inventory hides.
class WtWorld final : public KindUseWorld {
public:
    void BeginToolUse(const KindUseEntry& e) override {
        // Joins id, variant and item byte: entry 44201 with variant 5 and durability 60 gives
        // "tool 44201,5,60".
        calls.push_back("tool " + std::to_string(e.id) + "," + std::to_string(e.variant) + "," +
                        std::to_string(e.itemByte));
    }
    void HideInventory() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class WtOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return mapId; }
    int32_t mapId = 1000;
};

class WtSea final : public SeaService {
public:
    bool IsOwnShipMoving() override { return moving; }
    bool moving = false;
};

// Stands in for the service that SkillsItemUse wraps. It counts the uses passed on to it, so a row
// can prove that none was.
class WtRest final : public ItemUseService {
public:
    // The comma operator counts the call first and then returns false, meaning not handled.
    bool UseByIdFamily(int, int) override { return ++calls, false; }
    void UseItemByKind(int, int) override {}
    int calls = 0;
};

// One row: the item and its bag, then the expected notes, world calls and states. A null setup
// leaves the reset defaults in place.
struct WtCase {
    const char* what;
    uint16_t id;
    int bag;
    // Naming the struct here declares WorkToolTest ahead of its definition, so a setup can change
    // the fixture's role, map, ship and group.
    std::function<void(struct WorkToolTest&)> setup;
    std::vector<ByteString> notes;
    std::vector<std::string> calls;
    uint8_t state;  // the entry's state afterwards
    uint8_t workState;
};

struct WorkToolTest : SkFixture {
    WorkToolTest() {
        client.Context().ownCharacter.Set(&own);
        client.Context().sea.Set(&sea);
    }
    WtOwn own;
    WtSea sea;
    Tqo_GroupManager groups;
    // Declared after groups, so it is destroyed first, while the manager it refers to still
    // exists.
    ScopedGlobal<Tqo_GroupManager*> groupsGlobal{GroupManager(), &groups};
};

TEST_F(WorkToolTest, ToolsAndSeedsArmTheWorkCursorOrAreRefused) {
    // Tools lie in bag 3 and seeds in bag 4. A refused row leaves entry state 0 and work state 1;
    // the planted seed ends with 17 and 2. The poison tool is the one refusal that still hides the
    // inventory.
    const std::vector<WtCase> cases = {
        {"plain tool", 44201, 3, nullptr, {}, {"tool 44201,5,60", "hide"}, 0, 1},
        {"gathering tool marks its entry busy", 45007, 3, nullptr, {}, {"tool 45007,5,60", "hide"}, 4, 1},
        {"a resource map's own tool", 45007, 3, [](auto& t) { t.own.mapId = 9122; }, {}, {"tool 45007,5,60", "hide"},
         4, 1},
        {"another tool on that map ends silently", 45001, 3, [](auto& t) { t.own.mapId = 9122; }, {}, {}, 0, 1},
        {"the other resource map", 45001, 3, [](auto& t) { t.own.mapId = 9123; }, {}, {}, 0, 1},
        {"deck tool while the ship moves", 45001, 3, [](auto& t) { t.sea.moving = true; }, {"船必须停泊"}, {}, 0, 1},
        {"a tool off the deck while the ship moves", 45007, 3, [](auto& t) { t.sea.moving = true; }, {},
         {"tool 45007,5,60", "hide"}, 4, 1},
        {"fishing rod below level 31", 45002, 3, [](auto& t) { t.role.TrainedSkills[9].Level = 30; },
         {"捕鱼技能等级不足"}, {}, 0, 1},
        {"fishing rod at level 31", 45002, 3, [](auto& t) { t.role.TrainedSkills[9].Level = 31; }, {},
         {"tool 45002,5,60", "hide"}, 4, 1},
        {"seed of crop 2 level 1 without the skill", 59634, 4, nullptr, {"此进阶技能等级不足 无法种植"}, {}, 0, 1},
        {"seed of crop 2 level 1", 59634, 4, [](auto& t) { t.role.AdvancedSkills[0] = {9, 2, 1, 0}; }, {},
         {"tool 59634,5,60", "hide"}, 17, 2},
        {"seed of crop 2 level 2 at skill level 1", 59635, 4, [](auto& t) { t.role.AdvancedSkills[0] = {9, 2, 1, 0}; },
         {"此进阶技能等级不足 无法种植"}, {}, 0, 1},
        {"seed in a team", 59601, 4, [](auto& t) { t.groups.OwnGroup = std::make_shared<Tqo_Group>(); },
         {"组队中 不能工作"}, {}, 0, 1},
        {"poison tool below level 20", 45016, 3, nullptr, {"基本毒术需达20级以上"}, {"hide"}, 0, 1},
    };
    for (const WtCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one fixture, so whatever a setup may change is reset here. Otherwise the
        // level 31 of the fishing row or the group of the team row would decide later rows.
        role.ClearBags();
        role.TrainedSkills.fill(TTrainedSkill{});
        role.AdvancedSkills.fill(TAdvancedSkill{});
        own.mapId = 1000;
        sea.moving = false;
        groups.OwnGroup = nullptr;
        log.notes.clear();
        // The pointer must be nulled after the delete, because EnsureHighLevelSkill is called
        // again below. A fresh object keeps the seed row's work state 2 out of the next row.
        delete HighLevelSkill();
        HighLevelSkill() = nullptr;
        TRoleItem& e = role.Bag(c.bag).Places[2];
        // The 16-bit field is signed, so 45007 is stored as -20529; the expected call text shows
        // that the use reads it back as 45007.
        e.ItemId = static_cast<int16_t>(c.id), e.Variant = 5, e.Durability = 60, e.State = 0;
        // Length 3 makes place 2, the one used, the last place in the bag.
        role.Bag(c.bag).Length = 3;
        // Runs after the resets and the filled entry, so its changes hold for this use.
        if (c.setup) c.setup(*this);
        WtWorld world;
        auto rest = std::make_unique<WtRest>();
        // Taken before the move; the object stays at its address and is then owned by use, so the
        // counter can still be read.
        WtRest& inner = *rest;
        SkillsItemUse use(std::move(rest), &world);
        // A refusal also returns true: the item counts as handled and does not reach the wrapped
        // service.
        EXPECT_TRUE(use.UseByIdFamily(c.bag, 2));
        EXPECT_EQ(inner.calls, 0);
        EXPECT_EQ(log.notes, c.notes);
        EXPECT_EQ(world.calls, c.calls);
        EXPECT_EQ(e.EntryState(), c.state);
        EXPECT_EQ(EnsureHighLevelSkill().WorkState, c.workState);
        EXPECT_TRUE(Sent().empty());
    }
}

// The tool's use holds it on the own character and arms the tool cursor's pick.
TEST_F(WorkToolTest, BeginToolUseHoldsTheToolAndArmsCursorTwenty) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    // The real world rather than the recorder, since its own BeginToolUse is under test.
    KindUseWorld world;
    world.BeginToolUse(KindUseEntry{3, 2, 45007, 5, 60});
    EXPECT_EQ(role.ToolItemId, 45007);
    EXPECT_EQ(role.ToolVariant, 5);
    EXPECT_EQ(role.ToolDurability, 60);
    EXPECT_EQ(cursor.CursorNumber, 20);
    EXPECT_TRUE(cursor.PickArmed);
}

// A targeting tool sends its effect request and arms the target cursor; a tool with a
// cursor of its own arms cursor 63 in action mode.
TEST_F(WorkToolTest, TargetingAndCursorToolsArmTheirCursors) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorGlobal{GameCursor(), &cursor};
    // The recorder replaces BeginToolUse, yet cursors 23 and 63 are still set, and only the two
    // hides are recorded: these tools do not go through that call.
    WtWorld world;
    TRoleItem& e = role.Bag(3).Places[0];
    e.ItemId = 45003, e.Variant = 5, e.Durability = 60;
    role.Bag(3).Length = 1;
    // Item 45003 is 0xAFCB and goes out low byte first as CB AF; variant 5 follows as the word 05
    // 00 and durability 60 as 3C.
    EXPECT_TRUE(UseWorkToolItem(world, WorkToolEntry{3, 0, 45003, 5, 60}));
    // EffectRequest (95): item id, value word, item byte.
    EXPECT_EQ(Sent(), std::vector<ByteString>{ByteString("\x5f\xcb\xaf\x05\x00\x3c", 6)});
    EXPECT_EQ(cursor.CursorNumber, 23);
    EXPECT_EQ(e.EntryState(), 4);

    role.AdvancedSkills[0] = {6, 1, 10, 0};
    // The bag place still holds 45003, so the held tool 45204 comes from the entry passed in.
    EXPECT_TRUE(UseWorkToolItem(world, WorkToolEntry{3, 0, 45204, 7, 61}));
    EXPECT_EQ(role.ToolItemId, 45204);
    EXPECT_EQ(cursor.CursorNumber, 63);
    EXPECT_TRUE(cursor.ActionMode);
    EXPECT_EQ(world.calls, (std::vector<std::string>{"hide", "hide"}));
}

}  // namespace
}  // namespace qc::test
