#include "battle/battle_module.h"

#include <algorithm>

#include "battle/view/battle_talk.h"
#include "battle/view/command_bar_draw.h"

#include "core/client_context.h"
#include "base/single_state.h"
#include "battle/battle_handlers.h"
#include "battle/ai/fight_ai.h"
#include "battle/ai/npc_actions.h"
#include "battle/battle_item_use.h"
#include "battle/equipment_changes.h"
#include "battle/event_unit_link.h"
#include "battle/jq_landing.h"
#include "battle/fighter_flag_link.h"
#include "battle/companion_battle_link.h"
#include "battle/formation/formations.h"
#include "battle/input/fight_input.h"
#include "battle/input/fight_input_rules.h"
#include "battle/jq_main.h"
#include "battle/poison_mine_link.h"
#include "battle/hero_role_figure_link.h"
#include "battle/link/sect_charge_messages.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/rule_links.h"
#include "battle/war/war_module.h"
#include "battle/war/war_state.h"
#include "windows/clay_figure_link.h"
#include "windows/control_bar_gauges.h"
#include "windows/qo_controlform_counters.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

template <typename T>
void FreeBattleObject(T*& global) {
    T* p = global;
    global = nullptr;
    delete p;
}

// The rule links whose owners exist: the formation unit's operations and the fight AI's
// switch-off of a partner's automatic play and refill of a fighter's AI record.
class BattleModuleRuleLinks final : public BattleRuleLinks {
public:
    void ClearCampFormation(TJq_Fight& f, int32_t slot) override { ClearFormation(f, slot); }
    void ClearFighterFormation(TJq_Fight& f, int32_t slot) override { ClearArrayArtCells(f, slot); }
    void DropLocalFormation(TJq_Fight& f) override { CancelOwnFormation(f); }
    void LayFormation(TJq_Fight& f) override { SelectFormationOrArrayArt(f); }
    void RefreshFormations(TJq_Fight& f) override { RecountFormationMembers(f); }
    int32_t ApplyCellArt(TJq_Fight& f, int32_t art) override { return ApplyFormationArt(f, art); }
    void CancelAutoForPartner(TJq_Fight& f) override { ::qc::CancelAutoForPartner(f); }
    void AdvanceActionPhases(TJq_Fight& f, bool force) override { ::qc::AdvanceActionPhases(f, force); }
    void RefillFighterAi(TJq_Fight& f, int32_t slot) override {
        InitFighterAi(f, slot);
        f.S2(slot).AiRecord = f.AiRecords[static_cast<size_t>(slot)];
    }
};

// Item use reads and sets the running battle's clay-figure value through this link.
class BattleClayFigureLink final : public ClayFigureLink {
public:
    int32_t ClayFigureValue() override {
        TJq_Fight* f = Context().Battle().FightRecord();
        return f != nullptr ? f->ClayDollItem : 0;
    }
    void SetClayFigureValue(int32_t item) override {
        if (TJq_Fight* f = Context().Battle().FightRecord()) f->ClayDollItem = item;
    }
};

// A screenshot lists the running battle's combatants through this link.
class BattleShownFighters final : public ShownFightersLink {
public:
    std::vector<ShownFighter> ShownFighters() override {
        TJq_Fight* f = Context().Battle().FightRecord();
        return f != nullptr ? ShownFightersOf(*f) : std::vector<ShownFighter>{};
    }
};

// The control bar's battle counters read what the battle's messages left: the kill count,
// the three scores, the escort battle's villagers, the enemies still standing and the
// leaders of a fight of kind 28.
class BattleBarCounters final : public BarCounterSource {
public:
    int32_t ModeKillCount() override { return BattleContestValues().KillCount; }
    std::array<int32_t, 3> CampScores() override { return BattleContestValues().GangScores; }
    // The two bar bytes (169/130) are the villagers of the escort battle: the first those
    // brought out, the second those killed, in the order the bar names them.
    int32_t EscortedCount() override { return Jq() != nullptr ? Jq()->BarBytes[0] : 0; }
    int32_t EscortKilledCount() override { return Jq() != nullptr ? Jq()->BarBytes[1] : 0; }
    // The controller keeps one count for the bar: the enemies still standing, which the
    // fallen trees of kind 29 lower; the collection maps of kind 14 read the same count.
    int32_t CollectionCount() override { return Jq() != nullptr ? Jq()->EnemiesLeft : 0; }
    std::array<TopEntry, 3> TopThree() override {
        // The stage's table, kept from battle to battle (the bar shows it in its battles).
        std::array<TopEntry, 3> out{};
        const auto& leaders = StageKind28Leaders().Leaders;
        // A rank is used once the server named a known player for it.
        for (size_t i = 0; i < out.size(); ++i)
            if (leaders[i].PlayerId != 0) out[i] = {true, leaders[i].Name, leaders[i].Value};
        return out;
    }
    int32_t TopThreeOwnValue() override { return StageKind28Leaders().Own.Value; }
};

// The control bar's gauges in fight kinds 11, 13 and 15 read the local fighter.
class BattleBarUnit final : public ControlBarUnitLinks {
public:
    std::optional<OwnUnitValues> OwnUnit() override {
        TJq_Fight* f = Context().Battle().FightRecord();
        if (f == nullptr || (f->FightKind != 11 && f->FightKind != 13 && f->FightKind != 15)) return std::nullopt;
        const Human& own = f->S1(0);
        OwnUnitValues v;
        v.kind = f->FightKind;
        v.value = own.Life;
        v.maximum = own.MaxLife;
        v.force = own.InnerForce;
        const int32_t role = own.CostumeIndex;
        v.heroMaximum = role >= 1 && role <= 21 ? 2000 : role == 22 || role == 23 ? 1500 : 0;
        return v;
    }
};

struct BattleModuleRuleLinksInstances {
    BattleModuleRuleLinks links;
    BattleClayFigureLink clay;
    BattleShownFighters shown;
    BattleBarCounters counters;
};

}  // namespace

void BattleModule::RegisterMessages(MessageRegistry& messages) { RegisterBattleHandlers(messages); }

void BattleModule::Install(ClientContext& context) {
    context.battle.Own(std::make_unique<JqBattleService>());
    // The sect-skill charge messages that the first-level handler of code 50 passes on.
    context.featureMessages.Own(std::make_unique<BattleFeatureMessages>());
    // The battle's keys and mouse (the top input layer: in a battle they see a key first),
    // and what they need of the battle rules and the skills window as far as those exist.
    InstallFightInput();
    InstallFightInputRules();
    SetRuleLinks(&Instance<BattleModuleRuleLinksInstances>().links);
    ClayFigureSlot().Set(&Instance<BattleModuleRuleLinksInstances>().clay);
    ShownFightersSlot().Set(&Instance<BattleModuleRuleLinksInstances>().shown);
    InstallWarMode(context);
    InstallPoisonMineLink();
    InstallFighterFlagLink();
    InstallCompanionBattleLink();
    InstallHeroRoleFigureLink();
    InstallEquipmentChanges();
    InstallEventUnitLink();
    InstallSiegeEntryLink();
    BarCounterSources() = &Instance<BattleModuleRuleLinksInstances>().counters;
    // Stateless: it reads the battle of the context in use.
    static BattleBarUnit barUnit;
    ControlBarUnitSlot().Set(&barUnit);
}

bool JqBattleService::InBattle() { return Jq() && Jq()->BattleRunning(); }
// The creature loader takes only pictures not yet loaded, so a second voyage loads none.
void JqBattleService::LoadSeaBattlePictures() {
    if (Jq()) Jq()->LoadCreaturePictures();
}

int32_t JqBattleService::GmWatchedId() { return Jq() ? Jq()->WatchedCharacterId : 0; }
void JqBattleService::SetGmWatchedId(int32_t id) {
    if (Jq()) Jq()->WatchedCharacterId = id;
}
bool JqBattleService::RunsNpcThinking() {
    const TJq_Fight* f = FightRecord();
    return f != nullptr && f->NpcHost != 0;
}

int32_t JqBattleService::GmShownValue() { return Jq() ? Jq()->GmShownValue : 0; }

void JqBattleService::CreateBattle() {
    if (!Jq()) Jq() = new TJq();
}

void JqBattleService::FreeBattle() {
    FreeBattleObject(Jq());
    FreeBattleObject(JqHandle());
    FreeBattleObject(JqMenu());
}

void JqBattleService::LoadDisplayParts(const std::string& dataRoot) {
    if (Jq()) Jq()->LoadBattleFiles(dataRoot);
    if (!JqHandle()) JqHandle() = new TJq_Handle();
    if (!JqMenu()) JqMenu() = new TJq_Menu();
}

void JqBattleService::FreeDisplayParts() {
    if (Jq()) Jq()->FreeBattlePictures();
    FreeBattleObject(JqMenu());
    FreeBattleObject(JqHandle());
}

void JqBattleService::OnActivated() {
    if (Jq() && Jq()->BattleRunning()) Jq()->SettleCounter = 1;
}

void JqBattleService::OnDisplayRestored() {
    if (TJq_Fight* f = FightRecord()) f->FightersHidden = 1;
}

void JqBattleService::AdvanceWithoutDrawing() {
    if (Jq()) Jq()->AdvanceWithoutDrawing();
}

void JqBattleService::DrawMenu() {
    if (JqMenu()) JqMenu()->Draw();
    // The command bar and its list, then the story's talk window, lie above every window.
    if (Jq() && Jq()->BattleRunning() && Jq()->Fight()) {
        DrawBattleCommands(*Jq()->Fight(), Jq()->Pictures);
        DrawBattleTalk(*Jq(), *Jq()->Fight());
    }
}

TJq_Fight* JqBattleService::FightRecord() { return Jq() ? Jq()->Fight() : nullptr; }

void JqBattleService::StartTimedText(uint8_t kind, int32_t seconds) {
    if (TJq_Fight* f = FightRecord()) f->JumpText.Start(kind, seconds);
}

// The rules' view is brought up to the record's state each time it is asked for, so a
// fighter that joined in this tick is found; what the rules keep stays with its slot.
TFightRecord* JqBattleService::RuleRecord() {
    TJq_Fight* f = FightRecord();
    if (f == nullptr) return nullptr;
    TFightRecord& r = f->RuleFields;
    r.FightKind = f->FightKind;
    r.BattleNumber = f->WarMapId;
    r.Side1Count = f->Side1Count;
    for (int side = 1; side <= 2; ++side) {
        for (int32_t i = 0; i < TFightRecord::kSideSize; ++i) {
            const Human& h = side == 1 ? f->S1(i) : f->S2(i);
            TFightHuman& v = (side == 1 ? r.Side1 : r.Side2)[static_cast<size_t>(i)];
            v.Active = h.Present;
            v.Id = h.FighterId;
            v.GridX = h.CellX;
            v.GridY = h.CellY;
            v.InnerForce = h.InnerForce;
        }
    }
    return &r;
}

bool JqBattleService::PuppetActive() {
    TJq_Fight* f = FightRecord();
    return f != nullptr && f->ClayDollItem != 0;
}

// The active effect is the local fighter's established array-art formation: its move
// (412701-413001) is the effect id, and the server's second formation byte the bonus.
bool JqBattleService::ActiveBattleEffect(int32_t& effectId, uint8_t& bonus) {
    effectId = 0, bonus = 0;
    TJq_Fight* f = FightRecord();
    if (f == nullptr) return false;
    const Human& own = f->S1(0);
    if (own.FormationDone == 0) return false;
    effectId = own.FormationMove;
    bonus = own.FormationPlace;
    return true;
}

void JqBattleService::RunFightTick() {
    if (Jq()) Jq()->RunFightTick();
}

void JqBattleService::DrawFightScreen(platform::Surface& target) {
    if (Jq()) Jq()->DrawFightScreen(target);
}

void JqBattleService::LeaveFightMode() {
    if (Jq()) Jq()->LeaveFightMode();
}

int32_t JqBattleService::RunningFightKind() {
    const TJq_Fight* f = FightRecord();
    return f ? int32_t{f->FightKind} : -1;
}

int32_t PartyLifeGaugeOf(TJq_Fight& fight, int32_t id) {
    int32_t length = 0;
    for (int32_t i = 0; i < fight.Side1Count && i < TJq_Fight::kSideSlots; ++i) {
        const Human& h = fight.S1(i);
        if (h.Present == 0 || h.CharId != id) continue;
        const int64_t divisor = int64_t{h.MaxLife} + 1;
        if (divisor <= 0) continue;
        length = static_cast<int32_t>(int64_t{h.Life} * 36 / divisor);
    }
    return length;
}

bool HoldsBattleOrder(TJq_Fight& fight, int32_t id) {
    if (fight.FightKind != 14 || fight.WarMapId != 1739700) return false;
    for (int32_t i = 0; i < 4; ++i)
        if (fight.Mark(1, i).MarkId == id) return true;
    return false;
}

std::vector<ShownFighter> ShownFightersOf(TJq_Fight& fight) {
    BuildFighterDisplayList(fight);
    const int32_t count = std::min<int32_t>(fight.Side1Count, TJq_Fight::kSideSlots) +
                          std::min<int32_t>(fight.Side2Count, TJq_Fight::kSideSlots);
    std::vector<ShownFighter> shown;
    for (int32_t i = 0; i < count; ++i) {
        const Human& h = fight.Display(i);
        if (h.Present != 0 && h.Fallen == 0) shown.push_back({h.CharId, h.CellX, h.CellY, h.Name});
    }
    return shown;
}


int32_t JqBattleService::PartyLifeGauge(int32_t id) {
    TJq_Fight* f = FightRecord();
    return f != nullptr ? PartyLifeGaugeOf(*f, id) : 0;
}

bool JqBattleService::IsOrderHolder(int32_t id) {
    TJq_Fight* f = FightRecord();
    return f != nullptr && HoldsBattleOrder(*f, id);
}

bool JqBattleService::RestForbidden(int32_t mapId) {
    const TJq_Fight* f = FightRecord();
    return f != nullptr && f->FightKind == 12 && f->ViewMode == 3 && f->WarMapId == 100 && mapId == 2807;
}

void JqBattleService::RunHelperCommand(uint8_t command, bool asLast, bool notify) {
    TJq_Fight* f = FightRecord();
    if (f == nullptr) return;
    f->Command.CommandState = command;
    if (asLast) f->Command.PendingCommand = command;
    RunFightCommand(*f, notify);
}

void JqBattleService::UseHelperArtHotkey(uint16_t key, int32_t slot) {
    if (Jq()) UseFightArtHotkey(*Jq(), key, slot);
}

bool JqBattleService::MemoryNotEnough(bool note) { return Jq() != nullptr && Jq()->IsMemoryLow(note ? 1 : 0); }

void JqBattleService::MarkOwnValuesChanged() {
    if (TJq_Fight* f = FightRecord()) f->StatusChanged = 1;
}

int32_t JqBattleService::WarMapNumber() {
    const TJq_Fight* f = FightRecord();
    return f ? f->WarMapId : 0;
}

int32_t JqBattleService::LocalFighterRow() {
    TJq_Fight* f = FightRecord();
    return f ? int32_t{f->S1(0).CellY} : 0;
}

bool JqBattleService::HeroChosen() { return WarMode().HeroChosenFlag != 0; }
void JqBattleService::ClearHeroChosen() { WarMode().HeroChosenFlag = 0; }

// The headquarters war maps keep their safe zone in the rows from a threshold down; the
// map is the own avatar's.
bool JqBattleService::IsInWarSafeZone() {
    TJq_Fight* f = FightRecord();
    Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (f == nullptr || own == nullptr) return false;
    int32_t threshold = 0;
    switch (own->MapId) {
        case 9606: threshold = 149; break;
        case 9607: threshold = 153; break;
        case 9608: case 9612: threshold = 151; break;
        case 9609: case 9613: threshold = 152; break;
        case 9610: case 9611: threshold = 147; break;
        default: return false;
    }
    return int32_t{f->S1(0).CellY} >= threshold;
}

void JqBattleService::CancelFightCommand() {
    if (TJq_Fight* f = FightRecord()) qc::CancelFightCommand(*f);
}

void JqBattleService::RebuildCommandArtLists() {
    if (TJq_Fight* f = FightRecord()) BuildCommandArtLists(*f);
}

bool JqBattleService::UseItemInBattle(uint16_t itemId, uint16_t word, uint8_t itemByte) {
    TJq_Fight* f = FightRecord();
    return f != nullptr && qc::UseItemInBattle(*f, itemId, word, itemByte);
}

void JqBattleService::MarkSummon(uint16_t itemId) {
    if (TJq_Fight* f = FightRecord()) UseSpecialBattleItem(*f, itemId);
}

void JqBattleService::SetGangEventScores(int32_t a, int32_t b, int32_t c) { BattleContestValues().GangScores = {a, b, c}; }

bool JqBattleService::IsLocalFighterReady() {
    const TJq_Fight* f = FightRecord();
    return f != nullptr && qc::IsLocalFighterReady(*f);
}

}  // namespace qc
