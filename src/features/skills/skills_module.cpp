#include "features/skills/skills_module.h"

#include "core/core_module.h"
#include "core/client_context.h"
#include "features/skills/mav_barbecue.h"
#include "features/skills/life_records.h"
#include "features/skills/practice_skill_form.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/skills_crafting_world.h"
#include "features/skills/skills_handlers.h"
#include "features/skills/zil_applystrongbox.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_importantmes.h"
#include "features/skills/zil_viforms.h"
#include "features/skills/zil_savestuffform.h"
#include "ui/cursor_actions.h"
#include "windows/command_daily.h"
#include "world/outgoing_world_link.h"

namespace qc {

namespace {
// The bank-lock byte of the life records answers whether the money is locked (in the
// context in use).
class SkillsMoneyLock final : public MoneyLockLinks {
public:
    bool MoneyLocked() override { return LifeRecords().Role.BankLock == 1; }
};

// The hired-help marks of the advanced-skill state, as the hire and dismiss commands of
// the command panel read and change them.
class SkillsHiredHelp final : public HiredHelpLinks {
public:
    bool ServantHired() override { return HighLevelSkill() != nullptr && HighLevelSkill()->ServantHired != 0; }
    void SetServantHired(bool hired) override { EnsureHighLevelSkill().ServantHired = hired ? 1 : 0; }
    bool PorterActive() override { return HighLevelSkill() != nullptr && HighLevelSkill()->PorterTarget != 0; }
    void DismissPorter() override {
        Tzil_HighLevelSkill* skill = HighLevelSkill();
        if (skill == nullptr) return;
        skill->PorterTarget = 0;
        skill->PorterItems = {};
        skill->PorterStartTime = 0;
    }
};
}  // namespace

void SkillsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSkillsHandlers(messages);
}

void SkillsModule::Install(ClientContext& context) {
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TRud_ComChooseForm1>("TRud_ComChooseForm1");
    windows.Add<TRud_ComChooseForm2>("TRud_ComChooseForm2");
    windows.Add<Tzil_ApplyStrongBox>("Tzil_ApplyStrongBox");
    InstallSafeBoxWindows(context);
    windows.Add<Tzil_SaveStuffForm>("Tzil_SaveStuffForm");
    windows.Add<Tuvo_SaveStuffForm>("Tuvo_SaveStuffForm");
    windows.Add<TB_PracticeSKillForm>("TB_PracticeSKillForm");
    windows.Add<Tzil_VIBank>("Tzil_VIBank");
    windows.Add<Tzil_VIExpress>("Tzil_VIExpress");
    windows.Add<Tzil_VIBodyGuard>("Tzil_VIBodyGuard");
    InstallViMenus(context);
    windows.Add<Tzil_ImportantMes>("Tzil_ImportantMes");
    windows.Add<TMav_Barbecue>("TMav_Barbecue");
    InstallBarbecueWindow(context);

    context.itemUse.Own(std::make_unique<SkillsItemUse>(std::make_unique<ItemKindUse>(kindUseWorld_), &kindUseWorld_));
    // The compose recipes the auto-play helper's composing asks for.
    if (!context.craftingWorld.Built()) context.craftingWorld.Own(std::make_unique<SkillsCraftingWorld>());
    // What the life skills' cursor numbers do when their action ends.
    RegisterSkillsCursorActions(CursorActionTable());
    // The bank-lock byte (1: the money is locked) refuses the bank's opening.
    static SkillsMoneyLock moneyLock;
    MoneyLockSlot().Set(&moneyLock);
    static SkillsHiredHelp hiredHelp;
    HiredHelpSlot().Set(&hiredHelp);
}

}  // namespace qc
