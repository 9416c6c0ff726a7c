#include "features/skills/skills_handlers.h"

#include "app/client_context.h"
#include "features/skills/recipe_rules.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/msg_registry.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// 189/6: item id, count, series, category, level, experience.
void HandleAdvancedWorkResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    EnsureHighLevelSkill().ApplyWorkResult(r);
}

// 189/19: product, variant, count and, in the long form, the skill slot's new values.
void HandleCraftResult(ClientContext&, PayloadReader& r) {
    r.Byte();
    EnsureHighLevelSkill().ApplyCraftResult(r);
}

bool SkCategoryTool(uint16_t t) {
    auto in = [t](int lo, int hi) { return t >= lo && t <= hi; };
    return t == 41002 || t == 45006 || in(45230, 45232) || in(45236, 45238) || in(45245, 45247) ||
           in(45285, 45287) || in(45291, 45293) || in(45299, 45301) || in(45337, 45339) || in(45343, 45345) ||
           in(45351, 45353) || t == 45415 || t == 45435 || t == 45417 || t == 45437 || t == 45420 || t == 45440;
}

}  // namespace

bool IsCraftingTool(uint16_t t) {
    return SkCategoryTool(t) || CursorFileOfKey(t) != nullptr || (t >= 45402 && t <= 45414) ||
           (t >= 45418 && t <= 45419) || (t >= 45422 && t <= 45434) || (t >= 45438 && t <= 45439);
}

bool SkillsItemUse::UseByIdFamily(int bag, int index) {
    if (OwnRole != nullptr && bag >= 1 && bag <= Tqo_Role::kBagCount && index >= 0 && index < Tqo_Role::kBagPlaces) {
        const TRoleItem& e = OwnRole->Bag(bag).Places[static_cast<size_t>(index)];
        const uint16_t id = e.Id();
        if (id != 0 && IsCraftingTool(id)) {
            if (!EnsureHighLevelSkill().HasSkillForTool(id)) {
                Context().MessageLog().AddNote("无此进阶技能 无法使用此工具", 0);
                return true;
            }
            // The tool in use is the own character's current tool (the category rules
            // read it).
            OwnRole->ToolItemId = id;
            OwnRole->ToolVariant = static_cast<uint16_t>(e.Variant);
            OwnRole->ToolDurability = e.Durability;
            if (OpenCraftingForTool(id)) return true;
        }
    }
    return inner_->UseByIdFamily(bag, index);
}

void RegisterSkillsHandlers(MessageRegistry& m) {
    m.Register(189, 6, 6, "Tzil_HighLevelSkill.ApplyWorkResult", HandleAdvancedWorkResult);
    m.Register(189, 19, 19, "Tzil_HighLevelSkill.ApplyCraftResult", HandleCraftResult);
}

}  // namespace qc
