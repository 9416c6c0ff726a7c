/*
 * Handles the client's side of the advanced skills: timed work, checks of tools, reach, energy and
 * skills, the server's results, and the choices for restoring, exploring, repairing and
 * authorising. BeginAreaWork stores the kind and area of a run, and WorkCycleStep then sends
 * another step while the energy lasts or else ends the run. Results are written into the own
 * role's skill slots and bags, which the checks read. The restore and exploration lists are stored
 * before their pop-up is shown, because the chosen line is only an index into them.
 */
#include "features/skills/zil_highlevelskill.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "base/errors.h"
#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "features/skills/explore_names.h"
#include "features/skills/rud_compos.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "world/ground_item_routing.h"
#include "world/qo_man.h"
#include "world/mav_itemnpc.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "world/role_work.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSkillsZilHighlevelskillInstances {
    Tzil_HighLevelSkill* HighLevelSkill = nullptr;
    // While this is not zero, ApplyCraftResult treats a result without a product as practice and
    // reports the gain instead of a failure.
    uint8_t PracticeCraftPending = 0;
};

Tzil_HighLevelSkill*& HighLevelSkill() { return Instance<FeaturesSkillsZilHighlevelskillInstances>().HighLevelSkill; }
uint8_t& PracticeCraftPending() { return Instance<FeaturesSkillsZilHighlevelskillInstances>().PracticeCraftPending; }

namespace {

bool HlsIn(int64_t v, std::initializer_list<int64_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool HlsBetween(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

void HlsNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The shared list pop-up as the restore and exploration lists use it: "cwugon2" at
// (280, 140), 295 wide and 326 high, line colour 31, with the list's title; null (logged) while the
// pop-up is not there.
TMav_Form* HlsWorkListPopup(const ByteString& title, uint16_t titleColour, uint8_t titleY) {
    Required(Mav_Form());
    TMav_Form& f = *Mav_Form();
    f.SetBounds(280, 140, kItemListGroundWidth, kItemListGroundHeight);
    f.BackPicture = "cwugon2";
    f.Title = title;
    f.TitleColor = titleColour;
    f.TitleY = titleY;
    f.LineColor = 31;
    return &f;
}

// The scene's working flag and time stamp: the timed cursor action that fires the next
// work step (the scene keeps them for every timed cursor action).
void HlsSceneWork(bool on) {
    if (SceneCtrl() == nullptr) return;
    // Switching on also renews the time stamp, so a call during a run restarts the wait for the
    // next step. Switching off leaves the old stamp.
    SceneCtrl()->CursorTimerOn = on;
    if (on) SceneCtrl()->CursorTimerTick = TickNow();
}

void HlsSendAdvancedWork(uint8_t action, uint8_t kind, uint16_t area, uint16_t toolId, uint16_t variant,
                         uint8_t toolByte) {
    // Action 1 starts a run, 2 is one step and 3 ends it. All three carry the tool's id, variant
    // and item byte.
    Required(MsgSender());
    SendAdvancedWork(*MsgSender(), 0, action, kind, area, toolId, variant, toolByte);
}

}  // namespace

ByteString SkillItemName(uint16_t itemId, size_t limit) {
    // Index 0 stands for an unknown id and gives an empty name, which OpenExploreList takes as the
    // end of its list. The limit counts bytes, not characters.
    if (ItemIndexOfId(itemId) == 0) return {};
    ByteString name = ItemRecordOfId(itemId).Name.Str();
    if (name.size() > limit) name.resize(limit);
    return name;
}

Tzil_HighLevelSkill::Tzil_HighLevelSkill() = default;

Tzil_HighLevelSkill& EnsureHighLevelSkill() {
    if (HighLevelSkill() == nullptr) Context().Adopt(HighLevelSkill(), new Tzil_HighLevelSkill());
    return *HighLevelSkill();
}

// ---- work -------------------------------------------------------------------------------

void Tzil_HighLevelSkill::StartWork(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant,
                                    uint8_t toolByte) {
    // Kind 4 sends the same start message but neither marks the role as working nor shows the
    // note.
    if (kind != 4) {
        if (OwnRole() != nullptr) OwnRole()->WorkState = 2;
        HlsNote("工作中... 自动做进阶技能启动");
    }
    HlsSendAdvancedWork(1, kind, area, toolId, toolVariant, toolByte);
}

void Tzil_HighLevelSkill::SendWorkStep(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant,
                                       uint8_t toolByte) {
    HlsSendAdvancedWork(2, kind, area, toolId, toolVariant, toolByte);
}

void Tzil_HighLevelSkill::EndWork(uint8_t kind, uint16_t area, uint16_t toolId, uint16_t toolVariant,
                                  uint8_t toolByte) {
    if (OwnRole() != nullptr) OwnRole()->WorkState = 0;
    HlsSendAdvancedWork(3, kind, area, toolId, toolVariant, toolByte);
    // The run's fields are cleared after the end message has gone out. At rest this object's
    // WorkState is 1 while the role's is 0, and the role's is 2 during work, so the two must not
    // be compared with each other.
    WorkState = 1;
    WorkKind = 0;
    PracticeSlot = 0;
    if (GameCursor() != nullptr) {
        GameCursor()->SetCursor(0);
        GameCursor()->SetActionMode(false);
    }
    HlsSceneWork(false);
    HlsNote("工作结束");
}

void Tzil_HighLevelSkill::BeginAreaWork(uint8_t kind, uint16_t area) {
    HlsSceneWork(true);
    // Kept for the whole run: WorkCycleStep and ContinueWithNextTool send this kind and area again
    // without being given them.
    WorkKind = kind;
    WorkAreaId = area;
    const Tqo_Role* role = OwnRole();
    StartWork(kind, area, role != nullptr ? static_cast<uint16_t>(role->ToolItemId) : 0,
              role != nullptr ? role->ToolVariant : 0, role != nullptr ? role->ToolDurability : 0);
}

void Tzil_HighLevelSkill::WorkCycleStep() {
    const uint16_t tool = OwnRole() != nullptr ? static_cast<uint16_t>(OwnRole()->ToolItemId) : 0;
    const uint16_t variant = OwnRole() != nullptr ? OwnRole()->ToolVariant : 0;
    const uint8_t toolByte = OwnRole() != nullptr ? OwnRole()->ToolDurability : 0;
    // The energy is tested before each step. When it suffices, the timer is restarted and one step
    // goes out, so the run continues only through repeated calls of this method.
    if (HasWorkEnergy()) {
        HlsSceneWork(true);
        SendWorkStep(WorkKind, WorkAreaId, tool, variant, toolByte);
        return;
    }
    // The kind is handed over as a value, because EndWork resets WorkKind to 0. Its own closing
    // note comes before the one about exhaustion.
    EndWork(WorkKind, WorkAreaId, tool, variant, toolByte);
    SetWorkState(1);
    if (GameCursor() != nullptr) GameCursor()->SetCursor(0);
    HlsSceneWork(false);
    HlsNote("(精力不足)好..累..喔....");
}

// ---- checks -----------------------------------------------------------------------------

bool Tzil_HighLevelSkill::ToolFitsResource(uint16_t toolId, int resourceType) {
    // The types agree with the work kinds in ApplyWorkResult: 1 wood, 2 fish, 3 mining. Each takes
    // three tool ids, and a type outside 1 to 3 fits no tool.
    switch (resourceType) {
        case 1: return HlsIn(toolId, {45251, 45302, 45354});
        case 2: return HlsIn(toolId, {45211, 45266, 45318});
        case 3: return HlsIn(toolId, {45204, 45259, 45311});
        default: return false;
    }
}

// The limits are squared distances, which spares a square root: 32400 is a reach of 180, 12800
// about 113 and 32800 about 181. The fishing tools get 32400, the mining and woodcutting tools
// 12800.
int64_t Tzil_HighLevelSkill::ToolReachLimit(int32_t toolId) {
    if (toolId == 0) return 0;
    if (HlsIn(toolId, {45204, 45251, 45259, 45302, 45311, 45354})) return 12800;
    if (HlsIn(toolId, {45211, 45266, 45318})) return 32400;
    return 32800;
}

bool Tzil_HighLevelSkill::InToolReach(int32_t toolId, int64_t dx, int64_t dy) {
    if (toolId == 0) return true;
    // The border itself is in reach: tool 45204 at 80 by 80 gives exactly 12800 and passes, while
    // 81 by 80 gives 12961 and fails. The squares are taken in 64 bits so that large differences
    // do not overflow 32.
    return dx * dx + dy * dy <= ToolReachLimit(toolId);
}

bool Tzil_HighLevelSkill::IsWithinToolReach(int32_t x, int32_t y) const {
    const int32_t tool = OwnRole() != nullptr ? OwnRole()->ToolItemId : 0;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    // Without an avatar there is no position to measure from, so only the empty hand passes, as it
    // does in InToolReach.
    if (own == nullptr) return tool == 0;
    const int64_t camX = MapCtrl() != nullptr ? MapCtrl()->CameraLeft : 0;
    const int64_t camY = MapCtrl() != nullptr ? MapCtrl()->CameraTop : 0;
    // The point is relative to the camera and the avatar's position is not, so the camera offset
    // is taken off first. An avatar at 1000 with the camera at 600 and a point at 350 is 50 away.
    return InToolReach(tool, own->X - camX - x, own->Y - camY - y);
}

bool Tzil_HighLevelSkill::EnergyRule(int32_t energy, int32_t a, int32_t b) { return WorkEnergyRule(energy, a, b); }

// The two attribute bytes of the rule are comprehension and fortune (32 and 33), the pair
// the spirit rule of crafting uses too; the map work shares the rule.
bool Tzil_HighLevelSkill::HasWorkEnergy() const { return OwnHasWorkEnergy(); }

bool Tzil_HighLevelSkill::IsAdvancedWorkTool(uint16_t toolId) {
    // These nine ids are the three rows of ToolFitsResource put together, so a tool added there
    // has to be added here as well.
    return HlsIn(toolId, {45204, 45211, 45251, 45259, 45266, 45302, 45311, 45318, 45354});
}

bool Tzil_HighLevelSkill::ContinueWithNextTool(uint16_t toolId) {
    uint16_t variant = 0;
    uint8_t itemByte = 0;
    // Looks for another tool of the same id in bag 3. A hit has already put the variant and item
    // byte into the role, so only the id is left to set before the start message for the stored
    // kind and area goes out.
    if (TakeBagItemInfo(toolId, variant, itemByte)) {
        if (OwnRole() != nullptr) OwnRole()->ToolItemId = toolId;
        if (GameCursor() != nullptr) GameCursor()->SetCursor(63);
        HlsSceneWork(true);
        StartWork(WorkKind, WorkAreaId, toolId, variant, itemByte);
        return true;
    }
    // No further tool: the run is taken down here, without EndWork and so without its end message
    // and note. The cursor, working pose, timer and state each have to be reset, and false tells
    // the caller that the work is over.
    TheWorkPlace().ResetMapWork();
    if (GameCursor() != nullptr) GameCursor()->SetCursor(0);
    if (RudDraw() != nullptr) RudDraw()->PickWorkMode = false;  // the drawn working pose ends
    HlsSceneWork(false);
    SetWorkState(1);
    LastUpdatedSlot = 0;
    return false;
}

bool Tzil_HighLevelSkill::TakeBagItemInfo(uint16_t itemId, uint16_t& variant, uint8_t& itemByte) const {
    if (OwnRole() == nullptr) return false;
    const TRoleBag& bag = OwnRole()->Bag(3);
    // Takes the first match and also copies it into the role's tool fields, although the method is
    // const. On failure both outputs and the role keep their values.
    for (const TRoleItem& e : bag.Places) {
        if (e.ItemId != 0 && e.Id() == itemId) {
            variant = static_cast<uint16_t>(e.Variant);
            itemByte = e.Durability;
            OwnRole()->ToolVariant = variant;
            OwnRole()->ToolDurability = itemByte;
            return true;
        }
    }
    return false;
}

bool Tzil_HighLevelSkill::HasSkillAtLevel(int32_t seriesCode, int32_t category, int32_t minLevel) const {
    if (OwnRole() == nullptr) return false;
    for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills) {
        if (s.Category != category || s.Level < minLevel) continue;
        bool series = false;
        // Codes 21 to 23 stand for slots 1 to 3, so 22 asks for slot 2. Codes 20 and 24 accept any
        // slot, and every other code is compared with the slot directly.
        if (seriesCode >= 21 && seriesCode <= 23) series = s.Slot == seriesCode - 20;
        else if (seriesCode == 20 || seriesCode == 24) series = true;
        else series = s.Slot == seriesCode;
        if (series) return true;
    }
    return false;
}

// Maps a tool to the skill category and series it needs. The ids come in three groups with equal
// needs, so 45204, 45259 and 45311 all ask for category 6 in any series. The first matching test
// returns, and a new tool needs its id in the row of its craft or it falls through to the last
// line.
ToolSkillNeed Tzil_HighLevelSkill::SkillForTool(uint16_t t) {
    const int any = ToolSkillNeed::kAnySeries;
    auto need = [](uint8_t c, int s) {
        ToolSkillNeed n;
        n.Category = c;
        n.Series = s;
        return n;
    };
    // Mining.
    if (HlsIn(t, {45201, 45205, 45256, 45260, 45308, 45312})) return need(6, 1);
    if (HlsIn(t, {45202, 45252, 45257, 45303, 45309, 45355})) return need(6, 2);
    if (HlsIn(t, {45203, 45253, 45258, 45304, 45310, 45356})) return need(6, 3);
    if (HlsIn(t, {45204, 45259, 45311})) return need(6, any);
    // Woodcutting.
    if (HlsIn(t, {45206, 45209, 45261, 45264, 45313, 45316})) return need(1, 1);
    if (HlsIn(t, {45207, 45254, 45262, 45305, 45314, 45357})) return need(1, 2);
    if (HlsIn(t, {45208, 45255, 45263, 45306, 45315, 45358})) return need(1, 3);
    if (HlsIn(t, {45251, 45302, 45354})) return need(1, any);
    // Fishing, farming, hunting, cooking.
    if (HlsBetween(t, 45210, 45213) || HlsBetween(t, 45265, 45268) || HlsBetween(t, 45317, 45320)) return need(10, 0);
    if (HlsIn(t, {45214, 45269, 45321})) return need(9, any);
    if (HlsIn(t, {45221, 45276, 45328})) return need(9, 1);
    if (HlsIn(t, {45222, 45277, 45329})) return need(9, 2);
    if (HlsIn(t, {45223, 45278, 45330})) return need(9, 3);
    if (HlsBetween(t, 45215, 45217) || HlsBetween(t, 45270, 45272) || HlsBetween(t, 45322, 45324)) return need(5, 0);
    if (HlsIn(t, {45242, 45243, 45297, 45298, 45349, 45350})) return need(11, 0);
    // Weaving, smithing, tailoring, sword casting, artisan by series.
    if (HlsIn(t, {45218, 45239, 45273, 45294, 45325, 45346})) return need(3, 1);
    if (HlsIn(t, {45219, 45240, 45274, 45295, 45326, 45347})) return need(3, 2);
    if (HlsIn(t, {45220, 45241, 45275, 45296, 45327, 45348})) return need(3, 3);
    if (HlsIn(t, {45224, 45279, 45331})) return need(7, 1);
    if (HlsIn(t, {45225, 45280, 45332})) return need(7, 2);
    if (HlsIn(t, {45226, 45281, 45333})) return need(7, 3);
    if (HlsIn(t, {45230, 45285, 45337})) return need(4, 1);
    if (HlsIn(t, {45231, 45286, 45338})) return need(4, 2);
    if (HlsIn(t, {45232, 45287, 45339})) return need(4, 3);
    if (HlsIn(t, {45236, 45291, 45343})) return need(8, 1);
    if (HlsIn(t, {45237, 45292, 45344})) return need(8, 2);
    if (HlsIn(t, {45238, 45293, 45345})) return need(8, 3);
    if (HlsIn(t, {45245, 45299, 45351})) return need(2, 1);
    if (HlsIn(t, {45246, 45300, 45352})) return need(2, 2);
    if (HlsIn(t, {45247, 45301, 45353})) return need(2, 3);
    if (t == 45244) return need(2, any);
    if (HlsBetween(t, 45227, 45229) || HlsBetween(t, 45282, 45284) || HlsBetween(t, 45334, 45336)) {
        // These are the restoring tools of RestoreSeries, which serve two crafts: smithing (7) or
        // weaving (3) is enough. With AnyOfCategories filled, HasSkillForTool ignores Category and
        // Series.
        ToolSkillNeed n = need(0, any);
        n.AnyOfCategories = {7, 3};
        return n;
    }
    if (HlsBetween(t, 45233, 45235) || HlsBetween(t, 45288, 45290) || HlsBetween(t, 45340, 45342)) {
        // Shared by tailoring (4), sword casting (8) and artisan (2), where a skill in one of them
        // is enough.
        ToolSkillNeed n = need(0, any);
        n.AnyOfCategories = {4, 8, 2};
        return n;
    }
    // Every other id compares as category 0, series 0: an empty slot matches.
    return need(0, 0);
}

bool Tzil_HighLevelSkill::HasSkillForTool(uint16_t toolId) const {
    if (OwnRole() == nullptr) return false;
    const ToolSkillNeed n = SkillForTool(toolId);
    for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills) {
        // A list of categories replaces the single one completely: a slot in one of them passes
        // whatever its series, and the others are skipped without looking at n.Category.
        if (!n.AnyOfCategories.empty()) {
            if (std::find(n.AnyOfCategories.begin(), n.AnyOfCategories.end(), s.Category) != n.AnyOfCategories.end())
                return true;
            continue;
        }
        if (s.Category != n.Category) continue;
        // Any series still means slots 1 to 3, so a slot 0 does not pass. The crafts without
        // series, such as fishing, ask for slot 0 exactly.
        if (n.Series == ToolSkillNeed::kAnySeries ? (s.Slot >= 1 && s.Slot <= 3) : s.Slot == n.Series) return true;
    }
    return false;
}

bool Tzil_HighLevelSkill::HasLifeSkillForGear(uint16_t itemId) const {
    if (OwnRole() == nullptr || itemId < 45401 || itemId > 45440) return false;
    // The 40 ids are two runs of 20 in the same order, so 45401 and 45421 both become position 1,
    // and 45418 becomes 18, which asks for cooking.
    const int pos = (itemId - 45401) % 20 + 1;
    auto above = [](int basic) { return OwnRole()->TrainedSkills[static_cast<size_t>(basic)].Level > 0; };
    // Basic skill indices: 0 wood, 1 artisan, 2 weaving, 3 tailoring, 4 hunting, 5 mining,
    // 6 smithing, 7 sword casting, 8 farming, 9 fishing, 10 cooking.
    if (pos <= 2) return above(5);
    if (pos <= 4) return above(0);
    if (pos <= 7) return above(9);
    if (pos == 8) return above(8);
    if (pos <= 11) return above(4);
    if (pos <= 13) return above(2);
    if (pos == 14) return above(6);
    if (pos == 15) return above(3);
    // This position serves three crafts, and one of them above level 0 is enough.
    if (pos == 16) return above(3) || above(7) || above(1);
    if (pos == 17) return above(7);
    if (pos == 18) return above(10);
    // Positions 19 and 20 are left, and both belong to the artisan.
    return above(1);
}

int32_t Tzil_HighLevelSkill::ExploreCount(int32_t level) {
    // The steps join without a gap: level 1 gives 1, 29 gives 6, 30 gives 7, 95 gives 28, 96 to 99
    // give 29 and 100 gives 30. Zero or less gives nothing.
    if (level <= 0) return 0;
    if (level < 30) return level / 5 + 1;
    if (level <= 95) return (level - 30) / 3 + 7;
    return level >= 100 ? 30 : 29;
}

bool Tzil_HighLevelSkill::CanPlantSeed(int32_t seedNumber, int32_t category, int32_t series) const {
    if (OwnRole() == nullptr) return false;
    for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills) {
        // The first slot of this category and series decides. At level 12 ExploreCount gives 3, so
        // seeds 1 to 3 may be planted, while 0 and 4 are refused.
        if (s.Category == category && s.Slot == series) {
            const int32_t n = ExploreCount(s.Level);
            return n > 0 && seedNumber >= 1 && seedNumber <= n;
        }
    }
    return false;
}

// ---- counts -----------------------------------------------------------------------------

bool Tzil_HighLevelSkill::HasEnoughFragments(int mode) const {
    if (OwnRole() == nullptr) return false;
    int32_t n = 0;
    // Counts the places holding ids 56000 to 56999, one per place and with different ids mixed.
    // Mode 1 needs 15, mode 2 needs 20, and another mode is never satisfied.
    for (const TRoleItem& e : OwnRole()->Bag(3).Places)
        if (e.ItemId != 0 && e.Id() / 1000 == 56) ++n;
    if (mode == 1) return n >= 15;
    if (mode == 2) return n >= 20;
    return false;
}

int32_t Tzil_HighLevelSkill::CountCarriedItem(uint16_t itemId) const {
    // Id 0 is refused because it marks an empty place, and the loop below would otherwise count
    // the free space. The result is a number of places, one for each piece.
    if (OwnRole() == nullptr || itemId == 0) return 0;
    int32_t n = 0;
    for (const TRoleItem& e : OwnRole()->Bag(3).Places)
        if (e.Id() == itemId) ++n;
    return n;
}

bool Tzil_HighLevelSkill::HasEnoughTomePages() const {
    if (OwnRole() == nullptr) return false;
    int32_t n = 0;
    // Different pages count together: the 20 may be any mix of ids 57001 to 57499, repeated ones
    // included.
    for (const TRoleItem& e : OwnRole()->Bag(3).Places)
        if (e.Id() >= 57001 && e.Id() <= 57499) ++n;
    return n >= 20;
}

// ---- server results ---------------------------------------------------------------------

bool Tzil_HighLevelSkill::UpdateSlot(uint8_t series, uint8_t category, uint16_t level, int32_t experience) {
    if (OwnRole() == nullptr) return false;
    for (size_t k = 0; k < OwnRole()->AdvancedSkills.size(); ++k) {
        TAdvancedSkill& s = OwnRole()->AdvancedSkills[k];
        if (s.Category == category && s.Slot == series) {
            s.Level = level;
            s.Value = experience;
            // Stored counting from 1, because 0 means that no slot was updated, the value
            // ContinueWithNextTool puts back.
            LastUpdatedSlot = static_cast<uint8_t>(k + 1);
            LastUpdatedTick = TickNow();
            return true;
        }
    }
    return false;
}

namespace {

// Adds `count` pieces of the item to the bags (the item byte of a new piece is its full
// state, the item record's byte 173). The server keeps the authoritative bags; this is
// the local copy that the inventory shows.
void HlsAddItems(uint16_t itemId, int32_t count, uint16_t variant) {
    if (OwnRole() == nullptr || count <= 0 || ItemIndexOfId(itemId) == 0) return;
    const uint8_t full = ItemRecordOfId(itemId).MaxUses;
    // The bag's length is tested again for each piece, since every append fills a place. With two
    // places left, a count of 5 adds two pieces and drops the rest without a note.
    for (int32_t k = 0; k < count; ++k) {
        const int b = Tqo_Role::BagOfItem(itemId);
        if (b == 0 || OwnRole()->Bag(b).Length >= Tqo_Role::kBagPlaces) break;
        OwnRole()->AppendItem(itemId, static_cast<int16_t>(variant), full);
    }
}

}  // namespace

void Tzil_HighLevelSkill::ApplyWorkResult(PayloadReader& r) {
    // The six fields take ten bytes and have to be read in this order, as each read moves the
    // reader on. They are all read before the first branch, so a result without an item still
    // brings its skill values.
    const uint16_t item = r.UInt16();
    const uint8_t count = r.Byte();
    const uint8_t series = r.Byte();
    const uint8_t category = r.Byte();
    const uint8_t level = r.Byte();
    const int32_t experience = r.Int32();
    // A count of 0 is a failed attempt, and the item id is then not used. The note depends on the
    // kind of the current run, so after EndWork has cleared it no note appears.
    if (count == 0) {
        if (WorkKind == 1) HlsNote("好硬的木头,手都长水泡了...");
        if (WorkKind == 2) HlsNote("鱼都不吃饵,等到快睡着...");
        if (WorkKind == 3) HlsNote("好难挖,手都长水泡了...");
    } else {
        HlsNote("得到 " + SkillItemName(item));
        HlsAddItems(item, count, 0);
    }
    // Runs for a failed attempt as well, since that may have brought experience too.
    UpdateSlot(series, category, level, experience);
}

void Tzil_HighLevelSkill::ApplyCraftResult(PayloadReader& r) {
    // Taken before the first read, because reading shortens what remains. The short form has 5
    // bytes (product, variant, count), and the skill values add 7 more.
    const size_t length = r.Remaining();
    const uint16_t product = r.UInt16();
    const uint16_t variant = r.UInt16();
    const uint8_t count = r.Byte();
    if (count > 0) {
        HlsNote("得到 " + SkillItemName(product));
        HlsAddItems(product, count, variant);
    }
    // The short form carries no skill values and ends here, a failure with it.
    if (length <= 5) return;
    const uint8_t series = r.Byte();
    const uint8_t category = r.Byte();
    const uint8_t level = r.Byte();
    const int32_t experience = r.Int32();
    if (count > 0) {
        UpdateSlot(series, category, level, experience);
        return;
    }
    // An ordinary failure ends here and leaves the skill slots untouched; what follows applies to
    // practice only.
    if (PracticeCraftPending() == 0) {
        HlsNote("合成失败");
        return;
    }
    // At the top level there is no gain to report, so the slot is not written. The pending mark is
    // still cleared, or the next ordinary failure would be taken for practice.
    if (level >= 100) {
        HlsNote("技能等级已是最高级，无需再练习");
        PracticeCraftPending() = 0;
        return;
    }
    if (OwnRole() == nullptr) return;
    for (size_t k = 0; k < OwnRole()->AdvancedSkills.size(); ++k) {
        TAdvancedSkill& s = OwnRole()->AdvancedSkills[k];
        // Series 0 matches the first slot of the category, whatever its own series is.
        if (s.Category != category || (series != 0 && s.Slot != series)) continue;
        const bool levelRose = level > s.Level;
        // A negative experience is not reported as a gain, though it is still stored below. Going
        // from 400 to 450 shows 50, and the subtraction is done in 64 bits so that it cannot
        // overflow.
        const bool experienceRose = experience >= 0 && experience > s.Value;
        if (levelRose) HlsNote("等级上升" + std::to_string(level - s.Level));
        if (experienceRose) HlsNote("经验值上升" + std::to_string(static_cast<int64_t>(experience) - s.Value));
        if (!levelRose && !experienceRose) HlsNote("练习技能");
        // Written only after the notes, which need the old level and experience to work out the
        // rise.
        s.Level = level;
        s.Value = experience;
        PracticeCraftPending() = 0;
        return;
    }
}


uint16_t Tzil_HighLevelSkill::ReadWord(const ByteString& s) {
    // Fewer than two bytes give 0, which cannot be told from a stored 0. The low byte comes first:
    // hex 34 12 reads as 4660.
    if (s.size() < 2) return 0;
    return LoadLE16(s.data());
}

int32_t Tzil_HighLevelSkill::ReadInt32(const ByteString& s) {
    // Uses the first four bytes, low byte first and signed; a shorter string gives 0 and extra
    // bytes are ignored.
    if (s.size() < 4) return 0;
    return LoadLEInt32(s.data());
}

// ---- restoring ----------------------------------------------------------------------------

int Tzil_HighLevelSkill::RestoreSeries(uint16_t toolId) {
    // Each row holds the same tool from the three id groups. The result is 1 for sun, 2 for moon
    // and 3 for star, and 0 for another tool makes OpenRestoreList collect nothing.
    if (HlsIn(toolId, {45227, 45282, 45334})) return 1;
    if (HlsIn(toolId, {45228, 45283, 45335})) return 2;
    if (HlsIn(toolId, {45229, 45284, 45336})) return 3;
    return 0;
}

void Tzil_HighLevelSkill::OpenRestoreList(uint16_t toolId, uint16_t toolVariant, uint8_t toolByte) {
    (void)toolVariant, (void)toolByte;
    const int series = RestoreSeries(toolId);
    TRud_ComPos& recipes = EnsureRecipeTable();
    RestoreList.clear();
    // Sun tools restore the ids ending 501-530, moon 601-630, star 701-730.
    const int lo = 400 + 100 * series + 1, hi = lo + 29;
    // Keeps an item when its thousands name one of the families and its last three digits lie in
    // the range of the tool's series. With a moon tool, id 11605 splits into 11 and 605 and passes
    // the smithing call; 11505 does not.
    auto collect = [&](int bag, std::initializer_list<int64_t> families, uint8_t category) {
        if (OwnRole() == nullptr || series == 0) return;
        for (const TRoleItem& e : OwnRole()->Bag(bag).Places) {
            const uint16_t id = e.Id();
            if (id == 0 || !HlsIn(id / 1000, families) || !HlsBetween(id % 1000, lo, hi)) continue;
            const uint16_t number = recipes.RecordOfProduct(id);
            const RecipeRecord* recipe = recipes.Record(number);
            // Gear that no recipe makes cannot be restored.
            if (recipe == nullptr) continue;
            // Only the first skill need of the recipe is looked at. The player's slot must be of
            // the given category and the tool's series, and at least at this level.
            const uint16_t level = recipe->SkillNeeds[0].Level;
            for (const TAdvancedSkill& slot : OwnRole()->AdvancedSkills) {
                if (slot.Category != category || slot.Slot != series || slot.Level < level) continue;
                // A full list ends the collecting for this bag. The second call then stops in the
                // same way at its first suitable item.
                if (RestoreList.size() >= kRestoreMax) return;
                // The entry keeps the variant, item byte and recipe number along with the name, so
                // that RestoreChosen can send the request without searching the bag again. The
                // level is capped at 255 to fit its byte, after the comparison has used the full
                // value.
                RestoreList.push_back({id, static_cast<uint16_t>(e.Variant), number, e.Durability,
                                       static_cast<uint8_t>(std::min<uint16_t>(level, 255)), SkillItemName(id)});
            }
        }
    };
    collect(1, {11, 12, 13, 14, 15, 18}, 7);  // smithing
    collect(2, {20, 22, 25, 26, 27}, 3);      // weaving
    if (RestoreList.empty()) {
        HlsNote("根据你的等级目前无适合物品可还原");
        return;
    }
    TMav_Form* popup = HlsWorkListPopup("请选择要还原的物品", 2113, 42);
    if (popup == nullptr) return;
    TMav_Form& f = *popup;
    // The instance is looked up at the click instead of being captured, so a choice made after it
    // is gone does nothing.
    f.OnChoose = [](int32_t line) {
        if (HighLevelSkill() != nullptr) HighLevelSkill()->RestoreChosen(line);
    };
    for (const RestoreEntry& e : RestoreList) f.AddListLine(e.Name);
    f.SetLineSpacing(20);
    f.SetListTop(58);
    f.ShowListPopup(2);
}

void Tzil_HighLevelSkill::RestoreChosen(int32_t line) {
    if (line < 1 || static_cast<size_t>(line) > RestoreList.size()) return;
    RestoreChoice = static_cast<uint16_t>(line - 1);
    const RestoreEntry& e = RestoreList[RestoreChoice];
    Required(MsgSender());
    ByteWriter item;
    // Seven bytes in a fixed order: id, variant, item byte, recipe number. They are the values
    // from when the list was opened.
    item.UInt16(e.ItemId);
    item.UInt16(e.Variant);
    item.Byte(e.ItemByte);
    item.UInt16(e.Recipe);
    SendItemRestore(*MsgSender(), item.Buffer());
}

// ---- exploration -------------------------------------------------------------------------

void Tzil_HighLevelSkill::OpenExploreList(int32_t category, int32_t series) {
    int32_t n = 0;
    if (OwnRole() != nullptr) {
        for (const TAdvancedSkill& s : OwnRole()->AdvancedSkills) {
            // The first slot of the category and series sets how many lines may appear. A missing
            // slot and a level of 0 both leave n at 0 and lead to the same note.
            if (s.Category == category && s.Slot == series) {
                n = ExploreCount(s.Level);
                break;
            }
        }
    }
    if (n == 0) {
        HlsNote("此进阶技能等级不足 无法探勘");
        return;
    }
    // A line is named by its list, else by the item of its resource id (each resource is
    // that item: the seeds are those planted, the stones and woods those crafted); the seed
    // lists name only their first seeds. The list stops at the first line without a name,
    // so that every line shown sends its own resource id.
    const int32_t base = ExploreBase(category, series);
    // A name from the list comes first, and the item name is only a fallback for lists that have a
    // base. Without a base, a line missing from the list is empty and ends it.
    auto lineName = [&](int32_t line) {
        ByteString name = ExploreName(category, series, line);
        if (name.empty() && base != 0) name = SkillItemName(static_cast<uint16_t>(base + line), 64);
        return name;
    };
    int32_t shown = 0;
    while (shown < n && shown < kExploreListLength && !lineName(shown + 1).empty()) ++shown;
    if (shown < n) {
        LogWarning("exploration lists: list " + std::to_string(category) + "," + std::to_string(series) + " has " +
                   std::to_string(shown) + " of its first " + std::to_string(n) + " names");
    }
    // Nothing can be offered, so no pop-up appears, and the base and line count of an earlier list
    // stay as they were.
    if (shown == 0) return;
    TMav_Form* popup = HlsWorkListPopup("请选择欲探勘的资源", 1397, 22);
    if (popup == nullptr) return;
    TMav_Form& f = *popup;
    f.LargeTitle = true;  // the outlined title
    f.OnChoose = [](int32_t line) {
        if (HighLevelSkill() != nullptr) HighLevelSkill()->ExploreChosen(line);
    };
    for (int32_t line = 1; line <= shown; ++line) f.AddListLine(lineName(line));
    // ExploreChosen gets only a line number, so the base and the number of lines are kept for
    // turning it into a resource id and for refusing lines outside the list.
    ExploreListBase = base;
    ExploreListLines = shown;
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(58);
}

void Tzil_HighLevelSkill::ExploreChosen(int32_t line) {
    // A list without a base can be shown, but a choice in it sends nothing, because there is no
    // resource id to build.
    if (line < 1 || line > ExploreListLines || ExploreListBase == 0) return;
    Required(MsgSender());
    ByteWriter w;
    // The tool is taken from the command panel and not from the role's tool fields that the area
    // work uses.
    w.UInt16(CommandPanel().ToolItemId);
    w.UInt16(CommandPanel().ToolVariant);
    w.Byte(CommandPanel().ToolItemByte);
    w.UInt16(static_cast<uint16_t>(ExploreListBase + line));
    SendResourceProspect(*MsgSender(), w.Buffer());
}

// ---- repair invitation ---------------------------------------------------------------------

void Tzil_HighLevelSkill::InviteCharacterAt(const Tqo_Man* picked) {
    if (picked == nullptr) return;
    // An avatar id of 0 means that there is no own avatar yet, and it must not match a picked
    // character. Being in a group refuses others only; inviting oneself stays possible.
    const bool self = ManManager() != nullptr && ManManager()->OwnAvatarId != 0 && picked->Id == ManManager()->OwnAvatarId;
    if (!self && picked->Group != nullptr) {
        HlsNote("对方在组队状态下,无法邀请");
        return;
    }
    // Cleared for another character, so that an earlier unanswered invitation of oneself
    // does not make the repair window take this one for a repair of one's own item.
    RepairingOneself = self ? 1 : 0;
    // Set only once the refusals are passed, so a refused invitation leaves no answer pending.
    AwaitingRepairAnswer = 1;
    Required(MsgSender());
    SendWorkInvite(*MsgSender(), picked->Id, CommandPanel().ToolItemId, CommandPanel().ToolVariant,
                   CommandPanel().ToolItemByte);
}

// ---- worker authorisation -------------------------------------------------------------------

const std::array<uint32_t, 5>* AreaPermitsLinks::FindAreaPermits(uint16_t areaId) {
    const TMav_ItemNpc* area = ItemNpcManager() != nullptr ? ItemNpcManager()->ResourceArea(areaId) : nullptr;
    // Points into the area object itself, not to a copy, so it is meant for immediate use. Null
    // means that there is no manager or that the area is not known.
    return area != nullptr ? &area->AreaPermits : nullptr;
}

LinksSlot<AreaPermitsLinks>& AreaPermitsSlot() {
    // Created on first use and kept for the life of the process, unlike the instances above, which
    // belong to the context in use.
    static LinksSlot<AreaPermitsLinks> slot;
    return slot;
}

const std::array<uint32_t, 5>* Tzil_HighLevelSkill::FindAreaPermits(uint16_t areaId) {
    return AreaPermitsSlot().Get().FindAreaPermits(areaId);
}

void Tzil_HighLevelSkill::AuthoriseWorkerAt(const Tqo_Man* picked) {
    if (picked == nullptr) return;
    // The player needs no permit from himself; the request is dropped without a note.
    if (ManManager() != nullptr && ManManager()->OwnAvatarId != 0 && picked->Id == ManManager()->OwnAvatarId) return;
    const std::array<uint32_t, 5>* permits = FindAreaPermits(CommandPanel().CurrentAreaId);
    if (permits == nullptr) return;
    // Place 1 is the area's owner; places 2 to 5 are the authorised workers.
    int32_t taken = 0;
    // Starts at index 1 to leave out the owner. One pass both looks for the character and counts
    // the used places, so someone already on a full list gets the note about being authorised, not
    // the one about the list being full.
    for (size_t k = 1; k < permits->size(); ++k) {
        if ((*permits)[k] == static_cast<uint32_t>(picked->Id)) {
            HlsNote("此人已被授权在此资源区工作");
            return;
        }
        taken += (*permits)[k] != 0 ? 1 : 0;
    }
    // Four is the number of worker places after the owner's. With workers 7, 0, 9, 0 the count is
    // 2 and another may be added; gaps do not matter.
    if (taken == 4) {
        HlsNote("授权人数已满");
        return;
    }
    Required(MsgSender());
    SendResourceAuthorise(*MsgSender(), CommandPanel().CurrentAreaId, picked->Id);
}

void Tzil_HighLevelSkill::InvitePick() {
    if (MenuHandler() == nullptr) return;
    // The own avatar is a hovered object of its own; another character is the one whose
    // figure lies under the mouse (as the permit window's pick finds it). A click on no
    // character invites nobody.
    const Tqo_Element* hovered = MenuHandler()->Hovered;
    // The own avatar is recognised by the address of its hit target, and it must still exist
    // before it is passed on.
    if (hovered != nullptr && hovered == &OwnAvatarHitTarget() && ManManager() != nullptr &&
        ManManager()->OwnAvatar() != nullptr) {
        InviteCharacterAt(ManManager()->OwnAvatar());
        return;
    }
    // Gives null when no figure lies there, which InviteCharacterAt ignores.
    InviteCharacterAt(CharacterUnderPoint(MenuHandler()->MouseX, MenuHandler()->MouseY));
}

}  // namespace qc
