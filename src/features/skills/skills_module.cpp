#include "features/skills/skills_module.h"

#include "features/skills/zil_movingpic.h"
#include "features/skills/zil_gunbulletloaded.h"
#include "features/skills/zil_radar.h"
#include "features/skills/zil_wishmsg.h"
#include "features/skills/zil_jewelbox.h"
#include "features/skills/uvo_weappoweradd.h"
#include "features/skills/zil_highlevelskillrepair.h"
#include "features/skills/zil_stonemaker.h"
#include "core/battle_window_closers.h"
#include "core/core_module.h"
#include "core/client_context.h"
#include "net/msg_registry.h"
#include "base/payload_reader.h"
#include "base/errors.h"
#include "features/skills/item_npc_click.h"
#include "features/skills/mav_barbecue.h"
#include "features/skills/life_messages.h"
#include "features/skills/life_records.h"
#include "features/skills/lix_normalform.h"
#include "features/skills/practice_skill_form.h"
#include "features/skills/rud_comchooseform.h"
#include "features/skills/skills_crafting_world.h"
#include "features/skills/skills_handlers.h"
#include "features/skills/zil_applystrongbox.h"
#include "features/skills/zil_goldstoveform.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_importantmes.h"
#include "features/skills/zil_viforms.h"
#include "features/skills/zil_savestuffform.h"
#include "features/skills/zil_permitworkerform.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "world/qo_role.h"
#include "ui/cursor_actions.h"
#include "ui/menu_handler.h"
#include "windows/command_daily.h"
#include "windows/qo_noteform_skill_line.h"
#include "world/outgoing_world_link.h"

namespace qc {

namespace {

// The advanced-skill manager's work state as the scene's tool work reads it: 0 while no
// manager exists (none is made to be read), a change makes it.
class SkillsAdvancedWorkLink final : public AdvancedWorkLink {
public:
    int32_t WorkState() override { return HighLevelSkill() != nullptr ? HighLevelSkill()->WorkState : 0; }
    void SetWorkState(int32_t state) override { EnsureHighLevelSkill().SetWorkState(Narrow<uint8_t>(state)); }
    bool TaskUnderWay() override { return HighLevelSkill() != nullptr && HighLevelSkill()->WorkProgress != 0; }
};
// The bank-lock byte of the life records answers whether the money is locked (in the
// context in use).
class SkillsMoneyLock final : public MoneyLockLinks {
public:
    bool MoneyLocked() override { return LifeRecords().Role.BankLock == 1; }
};
// 190/24-29: a timed buff ended: the doubled proficiency (24-26, 29), the bread's
// satiety (27) and the water's thirst (28).
void EndTimedBuff(ClientContext& c, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    Tzil_HighLevelSkill* skill = HighLevelSkill();
    if (sub == 27) {
        c.MessageLog().AddNote("法国面包饱食度时效已过", 0);
        if (OwnRole() != nullptr) OwnRole()->HoldFood = 0;
    } else if (sub == 28) {
        c.MessageLog().AddNote("矿泉水饮水度时效已过", 0);
        if (OwnRole() != nullptr) OwnRole()->HoldDrink = 0;
    } else {
        if (skill != nullptr) skill->DoublingKind = 0;
        c.MessageLog().AddNote("你的熟练度加倍加成状态 已经结束了", 0);
    }
}


// The hired-help marks and the work state of the advanced-skill state, as the commands of
// the command panel read and change them.
class SkillsHiredHelp final : public HiredHelpLinks {
public:
    uint8_t AdvancedWorkState() override { return HighLevelSkill() != nullptr ? HighLevelSkill()->WorkState : 1; }
    void EndAdvancedWork() override {
        Tzil_HighLevelSkill* skill = HighLevelSkill();
        if (skill == nullptr) return;
        const Tqo_Role* role = OwnRole();
        skill->EndWork(skill->WorkKind, skill->WorkAreaId, role != nullptr ? static_cast<uint16_t>(role->ToolItemId) : 0,
                       role != nullptr ? role->ToolVariant : 0, role != nullptr ? role->ToolDurability : 0);
        skill->SetWorkState(1);
    }
    bool HasAdvancedSkill() override { return HighLevelSkill() != nullptr; }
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
// The gain indicator, the advanced work and the doubled proficiency, as the message
// log's skill progress line and reminders read them.
class SkillsLogReading final : public AdvancedSkillLinks {
public:
    bool Read(AdvancedSkillReading& out) override {
        const Tzil_HighLevelSkill* s = HighLevelSkill();
        if (s == nullptr) return false;
        out = {s->LastUpdatedSlot, s->LastUpdatedTick, s->WorkProgress,   s->WorkSlot,
               s->WorkProgressKind, s->WorkCode,      s->WorkTableIndex, s->DoublingKind};
        return true;
    }
    void ClearGainIndicator() override {
        if (HighLevelSkill() != nullptr) HighLevelSkill()->LastUpdatedSlot = 0;
    }
    // The record keeps its place (windows and cursor actions hold it); its values go back
    // to those it was made with.
    void ClearState() override {
        if (HighLevelSkill() != nullptr) *HighLevelSkill() = Tzil_HighLevelSkill();
    }
};
// Other subsystems open these windows by name through the scene's window table.
void InstallCraftWindowOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    NpcServiceWindows& table = scene->NpcWindows();
    // The multi-purpose window: the inner-pill panel, opened by the pill items (value 1 for
    // the large panel), a tip's text, chosen from the command panel's tips, and the prizes
    // of a tab (the value), shown by the statue NPC.
    table.Register("TLix_NormalForm", {[] { return NormalForm() != nullptr; }, [](const NpcWindowCall& call) {
                       if (call.operation == "OpenPill") OpenInnerPillPanel(!call.values.empty() && call.values[0] != 0);
                       if (call.operation == "OpenTip") OpenTipWindow(call.text);
                       if (call.operation == "OpenPrizes" && !call.values.empty()) OpenPrizeDisplay(call.values[0]);
                   }});
    table.Register("Tzil_StoneMaker",
                   {[] { return StoneMaker() != nullptr; }, [](const NpcWindowCall&) { EnsureStoneMaker(); }});
    // A gun's window: values gun number, item id, variant, item byte, capacity, bullets
    // and space; text the gun's name, the one line its range.
    // "ShowGunList" shows the command panel's gun list, whose choice opens the window.
    table.Register("Tzil_GunBulletLoaded", {[] { return GunBulletLoaded() != nullptr; }, [](const NpcWindowCall& call) {
                       if (call.operation == "ShowGunList") return ShowGunList();
                       if (call.values.size() < 7) return;
                       const auto& v = call.values;
                       Rzil_GunInfo gun;
                       gun.Name = call.text;
                       gun.Range = call.lines.empty() ? ByteString() : call.lines.front();
                       gun.ItemId = static_cast<uint16_t>(v[1]);
                       gun.Variant = static_cast<uint16_t>(v[2]);
                       gun.ItemByte = static_cast<uint8_t>(v[3]);
                       gun.Capacity = static_cast<uint8_t>(v[4]);
                       gun.Current = static_cast<uint8_t>(v[5]);
                       gun.Remaining = static_cast<uint8_t>(v[6]);
                       OpenGunBulletWindow(gun, v[0]);
                   }});
    // "Open" with the stored list makes the box (an open one keeps what it shows); "Close".
    table.Register("Tzil_JewelBox", {[] { return JewelBoxWindow() != nullptr; }, [](const NpcWindowCall& call) {
                       if (call.operation == "Close") {
                           if (JewelBoxWindow() != nullptr) JewelBoxWindow()->Close();
                           return;
                       }
                       if (JewelBoxWindow() != nullptr) return;
                       auto* w = new Tzil_JewelBox();
                       JewelBoxWindow() = w;
                       w->BindGlobal(JewelBoxWindow());
                       if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
                       w->Open(call.text);
                   }});
    table.Register("Tuvo_WeapPowerAdd",
                   {[] { return WeapPowerAdd() != nullptr; }, [](const NpcWindowCall&) { EnsureWeapPowerAdd(); }});
}
}  // namespace

void SkillsModule::RegisterMessages(MessageRegistry& messages) {
    RegisterSkillsHandlers(messages);
    messages.Register(190, 24, 29, "Tqo_StageCtrl.EndTimedBuff", EndTimedBuff);
}

uint8_t SkillsKindUseWorld::DoublingKind() { return HighLevelSkill() ? HighLevelSkill()->DoublingKind : 0; }
void SkillsKindUseWorld::SetDoublingKind(uint8_t kind) { EnsureHighLevelSkill().DoublingKind = kind; }

void SkillsModule::Install(ClientContext& context) {
    // A battle stops a practice with a book or a training manual (modes 0 and 2); a
    // plain practice stays.
    SetBattleStartReset("skills", [] { Context().CraftingWorld().EndBookPractice(); });
    WindowFactories& windows = WindowClasses(context);
    windows.Add<TRud_ComChooseForm1>("TRud_ComChooseForm1");
    windows.Add<TRud_ComChooseForm2>("TRud_ComChooseForm2");
    windows.Add<Tzil_ApplyStrongBox>("Tzil_ApplyStrongBox");
    InstallSafeBoxWindows(context);
    // The express services of the map events set the logistics menus' mode.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener express;
        express.exists = [] { return HighLevelSkill() != nullptr; };
        express.open = [](const NpcWindowCall& call) {
            if (call.operation == "SetExpressKind" && !call.values.empty() && call.values.front() >= 0 &&
                call.values.front() <= 0xFF)
                EnsureHighLevelSkill().ExpressAuthMode = static_cast<uint8_t>(call.values.front());
        };
        scene->NpcWindows().Register("Tzil_HighLevelSkill", std::move(express));
    }
    InstallPorterLink(context);
    InstallStatueTitleLink();
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        // The link holds no state: one object serves every context.
        static SkillsAdvancedWorkLink advancedWork;
        scene->AdvancedWork().Set(&advancedWork);
    }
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
    windows.Add<Tzil_ExplainForm>("Tzil_ExplainForm");
    windows.Add<Tzil_GoldStoveForm>("Tzil_GoldStoveForm");
    InstallGoldStoveWindows(context);
    windows.Add<Tzil_StoneMaker>("Tzil_StoneMaker");
    windows.Add<Tuvo_WeapPowerAdd>("Tuvo_WeapPowerAdd");
    windows.Add<Tzil_HighLevelSkillRepair>("Tzil_HighLevelSkillRepair");
    windows.Add<Tzil_JewelBox>("Tzil_JewelBox");
    windows.Add<Tzil_Radar>("Tzil_Radar");
    windows.Add<Tzil_GunBulletLoaded>("Tzil_GunBulletLoaded");
    windows.Add<Tzil_EditWishMsg>("Tzil_EditWishMsg");
    windows.Add<Tzil_ReadWishMsg>("Tzil_ReadWishMsg");
    InstallWishWindows(context);
    InstallMovingPictures(context);
    InstallCraftWindowOpeners(context);
    windows.Add<Tzil_PermitWorkerForm>("Tzil_PermitWorkerForm");
    InstallItemNpcClicks(context);

    context.itemUse.Own(std::make_unique<SkillsItemUse>(std::make_unique<ItemKindUse>(kindUseWorld_), &kindUseWorld_));
    // The compose recipes the auto-play helper's composing asks for.
    if (!context.craftingWorld.Built()) context.craftingWorld.Own(std::make_unique<SkillsCraftingWorld>());
    InstallHeadquartersCrafting(context);
    // What the life skills' cursor numbers do when their action ends.
    RegisterSkillsCursorActions(CursorActionTable());
    // The bank-lock byte (1: the money is locked) refuses the bank's opening.
    static SkillsMoneyLock moneyLock;
    MoneyLockSlot().Set(&moneyLock);
    static SkillsHiredHelp hiredHelp;
    HiredHelpSlot().Set(&hiredHelp);
    static SkillsLogReading logReading;
    AdvancedSkillSlot().Set(&logReading);
}

}  // namespace qc
