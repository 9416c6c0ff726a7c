#include "features/skills/skills_crafting_world.h"

#include "base/game_tick.h"
#include "base/byte_io.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "windows/command_panel_fields.h"
#include "windows/quick_slot_fill.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/holy_beast_link.h"
#include "features/skills/life_records.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/rud_compos.h"
#include "features/skills/zil_highlevelskill.h"
#include "scene/scene_module.h"
#include "core/stage_weapon_records.h"
#include "ui/menu_handler.h"
#include "windows/qo_controlform.h"
#include "windows/qo_orgforms.h"
#include "world/mav_itemnpc.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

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

// The sea headquarters' beast (蛟龙圣兽): the level its messages leave.
uint8_t SkillsCraftingWorld::DragonBeastLevel() { return OrgBeasts().SeaBeastLevel; }

int32_t SkillsCraftingWorld::OwnOrgRank() {
    if (OrgManager() == nullptr || OwnRole() == nullptr) return -1;
    return OrgManager()->GetOwnRank(Context().OwnCharacter().OwnId(), OwnRole()->GetOrgId());
}

uint8_t SkillsCraftingWorld::EventStage() { return ControlForm() != nullptr ? ControlForm()->Counters.KingStage : 0; }

int32_t SkillsCraftingWorld::CountSpecialItemPlaces() {
    const StageWeaponRecords& records = Context().WeaponRecords();
    int32_t filled = 0;
    for (int32_t place = 1; place <= 20; ++place)
        if (records.Record(StageWeaponRecords::kAttribute, place).ItemId != 0) ++filled;
    return filled;
}

// No rule names the table's keep flag: the goods of a stall sign live as long as the sign
// and leave with it, so the server's new ground list keeps them while the table stands.
bool SkillsCraftingWorld::KeepWorldObjectItems() { return ItemNpcManager() != nullptr; }

bool SkillsCraftingWorld::AutoRestoreSpirit() { return OwnRole() != nullptr && OwnRole()->AutoUseShenRestoratives(); }

bool SkillsCraftingWorld::AdvancedAutomationOn() { return HighLevelSkill() != nullptr && HighLevelSkill()->PorterTarget != 0; }

void SkillsCraftingWorld::SupplyAutomaticWork(uint8_t action, bool refill, bool toolCheck) {
    constexpr uint16_t kConsumable = 28007;
    Tqo_Role* role = OwnRole();
    if (role == nullptr || action < 3 || action > 5) return;
    if (refill) {
        // A bag entry of it that sits in a quick slot is linked to it.
        bool onQuickSlot = false;
        const int bag = Tqo_Role::BagOfItem(kConsumable);
        if (bag >= 1 && bag <= 4) {
            for (const TRoleItem& e : role->Bag(bag).Places)
                onQuickSlot = onQuickSlot || (e.Id() == kConsumable && e.EntryState() == entry_state::kLinked);
        }
        if (!onQuickSlot) {
            if (role->CompareItemCount(kConsumable, 0, 2)) PutItemsIntoQuickSlots(kConsumable, 400);
            else if (MsgSender() != nullptr) SendStageRequest39(*MsgSender(), 4);
        }
    }
    if (toolCheck) {
        // The tool of each work and the porter's word for it: chopping 45010 (2), fishing
        // 45001 (3), mining 45007 (1).
        static constexpr struct {
            uint16_t Tool;
            uint8_t Request;
        } kTools[] = {{45010, 2}, {45001, 3}, {45007, 1}};
        const auto& t = kTools[action - 3];
        if (role->CompareItemCount(t.Tool, 1, 2) && MsgSender() != nullptr) SendStageRequest39(*MsgSender(), t.Request);
    }
}

bool SkillsCraftingWorld::IsRestrictedItem(uint16_t itemId) { return EventRuleSlot().Get().IsRestrictedItem(itemId); }

namespace {

// The stage controller's beast records as the server's holy-beast messages left them:
// the stage byte is the hall's beast kind (0 while the hall's beast was never upgraded)
// and the feeding total its experience.
class SkillsHolyBeastRecords final : public HolyBeastRecordLink {
public:
    HolyBeastHall Hall(int32_t number) override {
        if (number < 1 || number > 8) return {};
        const LifeHolyBeast& b = LifeRecords().HolyBeasts[static_cast<size_t>(number)];
        return {b.Stage, b.Level, b.Total, b.Figure};
    }
};

struct FeaturesSkillsHolyBeastInstances {
    SkillsHolyBeastRecords Records;
};

// The headquarters service menu's first choice: the recipe window for the building kind,
// created and registered when absent, shown and made modal. A tool aimed at a crafting
// station ("OpenForFamily") opens it for the recipe family the same way, not modal.
void OpenRecipesForBuilding(const NpcWindowCall& call) {
    if (ComChooseForm2() == nullptr) {
        ComChooseForm2() = new TRud_ComChooseForm2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ComChooseForm2());
    }
    TRud_ComChooseForm2* recipe = ComChooseForm2();
    recipe->OpenForItem(static_cast<uint16_t>(call.values.empty() ? 0 : call.values[0]));
    recipe->SetVisible(true);
    if (call.operation == "OpenForFamily") return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, recipe);
}

}  // namespace

void InstallHeadquartersCrafting(ClientContext& context) {
    HolyBeastRecords().Set(&Instance<FeaturesSkillsHolyBeastInstances>().Records);
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener recipes;
        recipes.exists = [] { return ComChooseForm2() != nullptr; };
        recipes.open = [](const NpcWindowCall& call) {
            // A failed composing stops the window's automatic composing; it opens nothing.
            if (call.operation == "ClearAutomatic") {
                if (ComChooseForm2() != nullptr) ComChooseForm2()->AutoMode = false;
                return;
            }
            OpenRecipesForBuilding(call);
        };
        scene->NpcWindows().Register("TRud_ComChooseForm2", std::move(recipes));
        // The crafting category window for a tool (or the station kind the tool aims at).
        NpcServiceWindows::Opener categories;
        categories.exists = [] { return ComChooseForm1() != nullptr; };
        categories.open = [](const NpcWindowCall& call) {
            if (call.operation == "OpenForTool" && !call.values.empty())
                OpenCraftingForTool(static_cast<uint16_t>(call.values.front()));
        };
        scene->NpcWindows().Register("TRud_ComChooseForm1", std::move(categories));
    }
}

void SkillsCraftingWorld::AdvancedSkillTick() {
    if (HighLevelSkill() != nullptr) HighLevelSkill()->Tick();
}

void SkillsCraftingWorld::CreateAdvancedSkills() { EnsureHighLevelSkill(); }

void SkillsCraftingWorld::FreeAdvancedSkills() {
    if (HighLevelSkill() != nullptr) *HighLevelSkill() = Tzil_HighLevelSkill();
}

void SkillsCraftingWorld::PracticeWithItem(uint16_t itemId) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.PracticeValue = TickNow();
    if (itemId >= 58679 && itemId <= 58900) skill.PracticeWithBook(itemId);
    else skill.PracticeWithManual(itemId);
}

// The practice's time stamp starts now: its repeats (the per-frame run) take it up again.
void SkillsCraftingWorld::ResumeAdvancedPractice(uint8_t mode, uint16_t practiceItem) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.PracticeValue = TickNow();
    skill.PracticeMode = mode;
    CommandPanel().RememberedItemId = practiceItem;
}

void SkillsCraftingWorld::ResumeAdvancedTraining(uint8_t mode, int32_t target, uint8_t level) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.PracticeValue = TickNow();
    if (target >= 0 && target < 256) {
        skill.ManualIndex = static_cast<uint8_t>(target);
        skill.TrainingBookId = 0;
    } else if (target >= 63182 && target <= 63511) {
        skill.TrainingBookId = static_cast<uint16_t>(target);
    }
    skill.ManualBand = level;
    skill.PracticeMode = mode;
}

void SkillsCraftingWorld::ResumePorter(uint8_t mode, const std::array<StageSession::ResumeItem, 3>& items) {
    Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    skill.PorterTarget = mode;
    for (size_t i = 0; i < items.size(); ++i)
        skill.PorterItems[i] = Tzil_HighLevelSkill::PorterSlot{items[i].ItemId, items[i].Variant, items[i].ItemByte};
}

bool SkillsCraftingWorld::HasSkillForTool(uint16_t itemId) {
    const Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
    return itemId >= 45401 ? skill.HasLifeSkillForGear(itemId) : skill.HasSkillForTool(itemId);
}

void SkillsCraftingWorld::SumGearBonuses(uint8_t mode) {
    if (HighLevelSkill() == nullptr) return;
    HighLevelSkill()->SumGearBonuses(mode);
    HighLevelSkill()->SumIceBonuses();
}

void SkillsCraftingWorld::AdjustItemBonus(uint16_t itemId, int32_t delta) {
    if (HighLevelSkill() != nullptr) HighLevelSkill()->AdjustItemBonus(itemId, delta);
}

// The advanced work that the message log's progress line follows stops with the map.
void SkillsCraftingWorld::ClearWorkOnMapChange() {
    Tzil_HighLevelSkill* skill = HighLevelSkill();
    if (skill == nullptr || skill->WorkProgress == 0) return;
    skill->WorkProgress = 0;
    skill->WorkProgressKind = 0;
}

void SkillsCraftingWorld::EndBookPractice() {
    Tzil_HighLevelSkill* skill = HighLevelSkill();
    if (skill == nullptr || skill->PracticeValue == 0) return;
    if (skill->PracticeMode != 0 && skill->PracticeMode != 2) return;
    skill->PracticeValue = 0;
    skill->PracticeMode = 0;
}

void SkillsCraftingWorld::SetHeadquartersBonusLevels(ByteReader& pairs) {
    EnsureHighLevelSkill().SetHeadquartersBonusLevels(pairs);
}

uint8_t SkillsCraftingWorld::DefenceStoneCount(int stone) {
    const Tzil_HighLevelSkill* skill = HighLevelSkill();
    if (skill == nullptr || stone < 1 || stone > 3) return 0;
    return skill->HeadquartersLevels[static_cast<size_t>(stone)];
}

void SkillsCraftingWorld::DrawBonusPanel(int32_t left, int32_t top, uint8_t visible, uint8_t page) {
    if (HighLevelSkill() != nullptr) HighLevelSkill()->DrawBonusPanel(left, top, visible, page);
}

uint8_t SkillsCraftingWorld::ExpressAuthMode() {
    return HighLevelSkill() != nullptr ? HighLevelSkill()->ExpressAuthMode : 0;
}

}  // namespace qc
