/*
 * Sorts a used item into a family by its id and starts that family's action. UseWorkToolItem tries
 * plain tools, seeds, gathering, fishing, targeting and own-cursor tools in that order, then two
 * single ids. A refusal also returns true, because the item was claimed and nothing else should
 * handle it. The team, skill and map checks come before the bag entry is marked, so a refused tool
 * keeps its state. The entry's state lives in the own role's bag; the skill checks and the work
 * state belong to the object from EnsureHighLevelSkill.
 */
#include "features/skills/work_tool_use.h"

#include <initializer_list>

#include "features/skills/zil_stonemaker.h"
#include "core/client_context.h"
#include "scene/scene_npc_services.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/item_kind_use.h"
#include "windows/qo_itemform.h"
#include "world/parties.h"
#include "world/qo_role.h"
#include "world/role_work.h"

namespace qc {
namespace {

// Both ends are included; a single id is written with lo equal to hi.
struct WtRange {
    int32_t lo, hi;
};

bool WtIn(uint16_t id, std::initializer_list<WtRange> ranges) {
    for (const WtRange& r : ranges)
        if (id >= r.lo && id <= r.hi) return true;
    return false;
}

// These tools skip the team and skill checks, and their bag entry is not marked.
bool WtPlainTool(uint16_t id) {
    return WtIn(id, {{44201, 44205}, {44211, 44211}, {44218, 44222}, {44226, 44229}, {44231, 44231},
                     {55001, 55003}, {55028, 55048}});
}

// Seeds: crop 1, 2 or 3 and the seed level; 0 for other items.
int WtSeedCrop(uint16_t id, int32_t& level) {
    // The comma sets the level and then returns the crop number. Id 59640 falls in the second
    // range: level 59640 - 59633 = 7, crop 2. Levels run from 1 to 30; for other ids `level` stays
    // untouched.
    if (WtIn(id, {{59601, 59630}})) return level = id - 59600, 1;
    if (WtIn(id, {{59634, 59663}})) return level = id - 59633, 2;
    if (WtIn(id, {{59667, 59696}})) return level = id - 59666, 3;
    return 0;
}

bool WtGatheringTool(uint16_t id) {
    return WtIn(id, {{45001, 45001}, {45007, 45007}, {45010, 45010}, {45014, 45014}, {45018, 45018},
                     {45021, 45021}, {45023, 45023}, {45026, 45026}, {45033, 45040}, {45214, 45214},
                     {45269, 45269}, {45321, 45321}, {45401, 45401}, {45403, 45403}, {45408, 45408},
                     {45421, 45421}, {45423, 45423}, {45428, 45428}});
}

bool WtFishingTool(uint16_t id) { return id == 45002 || id == 45405 || id == 45425; }

bool WtTargetingTool(uint16_t id) {
    return WtIn(id, {{45003, 45004}, {45009, 45009}, {45012, 45013}, {45019, 45019}, {45022, 45022},
                     {45025, 45025}});
}

// The advanced tools with a cursor of their own: the cursor file, null for other items.
const char* WtToolCursorFile(uint16_t id) {
    switch (id) {
        case 45204: case 45259: case 45311: return "cursor\\cur08_03.ani";
        case 45211: case 45266: case 45318: return "cursor\\cur14_03.ani";
        case 45251: case 45302: case 45354: return "cursor\\cur01_03.ani";
        default: return nullptr;
    }
}

void WtNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

bool WtInTeam() { return GroupManager() != nullptr && GroupManager()->OwnGroup != nullptr; }

// The advanced and gear tools need the skill of the tool (after the team guard).
bool WtSkillRefused(uint16_t id) {
    // Basic tools such as 45001 are in neither group and leave before the team test, so they work
    // in a team too. Id 45307 lies between the two advanced ranges and is in neither.
    const bool advanced = WtIn(id, {{45201, 45306}, {45308, 45358}});
    const bool gear = WtIn(id, {{45401, 45440}});
    if (!advanced && !gear) return false;
    // The team is tested first: a grouped character gets the team note whether or not the skill is
    // there.
    if (WtInTeam()) return WtNote("组队中 不能工作"), true;
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    if (gear ? !skill.HasLifeSkillForGear(id) : !skill.HasSkillForTool(id))
        return WtNote("无此进阶技能 无法使用此工具"), true;
    return false;
}

// The entry's state: busy (4) or planting (17), its sale bit kept.
void WtMark(int bag, int index, uint8_t state) {
    // Bags count from 1 and places from 0. An entry outside these limits is ignored, since the
    // index goes straight into the role's arrays.
    if (OwnRole() == nullptr || bag < 1 || bag > Tqo_Role::kBagCount || index < 0 || index >= Tqo_Role::kBagPlaces)
        return;
    TRoleItem& item = OwnRole()->Bag(bag).Places[static_cast<size_t>(index)];
    // Only the top bit survives and the low seven are replaced: 0x82 marked with 17 becomes 0x91.
    item.State = static_cast<uint8_t>((item.State & 0x80) | state);
}

// The level of a life-skill category 1-11 (the own character's trained skills).
int32_t WtSkillLevel(int category) {
    // Categories count from 1 and the array from 0, so category 10 reads index 9. The category is
    // not checked here and must be in range. Without a role the level is 0, which fails every
    // minimum the callers set.
    return OwnRole() != nullptr ? OwnRole()->TrainedSkills[static_cast<size_t>(category - 1)].Level : 0;
}

void WtBeginTool(KindUseWorld& world, const WorkToolEntry& e) {
    world.BeginToolUse(KindUseEntry{e.bag, e.index, e.id, e.variant, e.itemByte});
    world.HideInventory();
}

// The skill check may show a note, and the map check follows it. Only a tool that passes both is
// marked busy and started.
bool WtGathering(KindUseWorld& world, const WorkToolEntry& e) {
    const uint16_t id = e.id;
    if (WtSkillRefused(id)) return true;
    // Two resource maps take only their own tools; any other tool ends there silently.
    const int32_t map = Context().OwnCharacter().MapId();
    if (map == 9122 && !WtIn(id, {{45007, 45007}, {45021, 45021}, {45034, 45034}, {45038, 45038},
                                 {45403, 45403}, {45423, 45423}}))
        return true;
    if (map == 9123 && !WtIn(id, {{45010, 45010}, {45023, 45023}, {45035, 45035}, {45039, 45039},
                                 {45401, 45401}, {45421, 45421}}))
        return true;
    // (The hoes 45214, 45269 and 45321 clear the own character's tool entry word: nothing
    // ever reads that word, so the client keeps none.)
    WtMark(e.bag, e.index, 4);
    WtBeginTool(world, e);
    return true;
}

}  // namespace

// Must accept the same ids as the branches of UseWorkToolItem; a family added to one has to be
// added to the other. The level is filled only because WtSeedCrop needs a place for it.
bool IsWorkToolItem(uint16_t id) {
    int32_t level = 0;
    return WtPlainTool(id) || WtSeedCrop(id, level) != 0 || WtGatheringTool(id) || WtFishingTool(id) ||
           WtTargetingTool(id) || WtToolCursorFile(id) != nullptr || id == 45016 || id == 45032;
}

bool UseWorkToolItem(KindUseWorld& world, const WorkToolEntry& e) {
    const uint16_t id = e.id;
    if (WtPlainTool(id)) {
        WtBeginTool(world, e);
        EnsureHighLevelSkill().SetWorkState(1);
        return true;
    }
    int32_t level = 0;
    // WtSeedCrop fills `level` as a side effect of finding the crop, so the call must come before
    // CanPlantSeed reads it.
    if (const int crop = WtSeedCrop(id, level); crop != 0) {
        if (WtInTeam()) return WtNote("组队中 不能工作"), true;
        if (!EnsureHighLevelSkill().CanPlantSeed(level, 9, crop)) return WtNote("此进阶技能等级不足 无法种植"), true;
        WtMark(e.bag, e.index, 17);
        WtBeginTool(world, e);
        EnsureHighLevelSkill().SetWorkState(2);
        return true;
    }
    if (WtGatheringTool(id)) return WtGathering(world, e);
    if (WtFishingTool(id)) {
        if (WtSkillRefused(id)) return true;
        // Tool 45002 needs fishing level 31, so 30 is refused; the two gear tools need only level
        // 1 here because WtSkillRefused has already tested their own skill.
        const bool low = id == 45002 ? WtSkillLevel(10) < 31 : WtSkillLevel(10) < 1;
        if (low) return WtNote("捕鱼技能等级不足"), true;
        WtMark(e.bag, e.index, 4);
        WtBeginTool(world, e);
        return true;
    }
    if (WtTargetingTool(id)) {
        WtMark(e.bag, e.index, 4);
        // The only branch of this function that sends a message itself. Without a sender the
        // targeting still begins.
        if (MsgSender() != nullptr) SendEffectRequest(*MsgSender(), id, e.variant, e.itemByte);
        // The targeted item is kept with the cursor on the target mode.
        BeginItemTargeting(id, static_cast<uint16_t>(e.variant), e.itemByte);
        world.HideInventory();
        return true;
    }
    if (const char* file = WtToolCursorFile(id)) {
        if (WtSkillRefused(id)) return true;
        // The role remembers which tool was armed by id, variant and item byte. Unlike the
        // gathering tools, the bag entry is not marked.
        if (OwnRole() != nullptr) {
            OwnRole()->ToolItemId = id;
            OwnRole()->ToolVariant = static_cast<uint16_t>(e.variant);
            OwnRole()->ToolDurability = e.itemByte;
        }
        if (Tqo_Cursor* c = GameCursor()) {
            // All the tool cursors share number 63, so the file has to be loaded again before the
            // number is selected; otherwise the previous tool's picture could stay.
            c->LoadScreenCursor(63, file);
            c->SetCursor(63);
            c->SetActionMode(true);
        }
        world.HideInventory();
        return true;
    }
    if (id == 45016) {
        // Level 19 is refused and 20 opens the window. The inventory is hidden and the item
        // claimed either way.
        if (OwnRole() == nullptr || OwnRole()->Skills[8].Level < 20) WtNote("基本毒术需达20级以上");
        else NpcWindows().Open("transport", "TMav_ItemForm", NpcWindowCall{"ShowWithAmounts", {2}, {}, {}});
        world.HideInventory();
        return true;
    }
    if (id == 45032) {
        EnsureStoneMaker();
        world.HideInventory();
        return true;
    }
    // Reached only by ids outside all the families, which tells the caller to go on with its own
    // handling.
    return false;
}

}  // namespace qc
