#include "features/skills/skills_crafting_world.h"

#include "core/event_rule_links.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_compos.h"

namespace qc {

SkillsCraftingWorld::SkillsCraftingWorld() = default;
SkillsCraftingWorld::~SkillsCraftingWorld() = default;

int32_t SkillsCraftingWorld::ComposeRecipeOf(uint16_t productId, uint16_t& rank) {
    rank = 0;
    const TRud_ComPos* table = ComPos();
    if (table == nullptr) {
        if (!table_) table_.reset(TRud_ComPos::Create());
        table = table_.get();
    }
    const uint16_t number = table->RecordOfProduct(productId);
    if (const RecipeRecord* r = table->Record(number)) rank = r->OrgRank;
    return number;
}

std::array<uint8_t, 2> SkillsCraftingWorld::HolyBeastRecord(int32_t number) {
    if (number < 1 || number > 8) return {0, 0};
    const LifeHolyBeast& b = LifeRecords().HolyBeasts[static_cast<size_t>(number)];
    return {b.Level, b.Stage};
}

bool SkillsCraftingWorld::IsRestrictedItem(uint16_t itemId) { return EventRuleSlot().Get().IsRestrictedItem(itemId); }

}  // namespace qc
