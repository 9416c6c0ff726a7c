/*
 * Answers questions about the own character and passes changes and bag actions on to its role
 * object. Calls that go through Role() throw when there is no role, while those that test
 * OwnRole() first answer zero or false, or do nothing. Hud() gathers its values from the role, the
 * avatar and the avatar's player record. UseItemAt sends its message from here and then marks the
 * bag entry itself.
 */
#include "world/own_role_service.h"

#include "core/client_context.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "engine/util/stopwatch.h"
#include "net/out_codes_001_027.h"
#include "net/qo_msgsender.h"
#include "world/battle_experience.h"
#include "world/item_place_rules.h"
#include "world/lifelong_sect.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/role_race.h"
#include "world/role_actions.h"
#include "world/role_companions.h"
#include "world/training_pills.h"

namespace qc {
namespace {

// A record for the own character outside the game stage has nowhere to go: it is
// dropped with the dispatcher's failure log.
Tqo_Role& Role() {
    if (!OwnRole()) throw PlainError("no own character");
    return *OwnRole();
}

struct WorldLifelongSectInstances {
    LifelongSectState State;
};

}  // namespace

LifelongSectState& LifelongSect() { return Instance<WorldLifelongSectInstances>().State; }

void RoleCharacterService::ApplyEnterInfo(const ByteString& block) {
    if (RoleAvatarLink* link = Role().AvatarLink()) link->ApplyEnterBlock(block);
}

void RoleCharacterService::LoadOwnRole(const ByteString& record) { Role().ReadFullRecord(record); }
bool RoleCharacterService::InHorseRace() { return OwnRace().RaceStarted != 0; }
int32_t RoleCharacterService::MasterId() { return OwnCompanions().MasterId; }
// Summoning follows the same place rule as taking an item. The null test has to come first,
// because the facts are built from the dereferenced role.
bool RoleCharacterService::CanSummonHere() { return OwnRole() && CanTakeItemHere(OwnItemPlaceFacts(*OwnRole())); }

int32_t RoleCharacterService::MapId() {
    // The link can be missing even when the role exists; either gap answers 0, as OwnAvatarLink
    // does without an avatar.
    if (!OwnRole() || !OwnRole()->AvatarLink()) return 0;
    return OwnRole()->AvatarLink()->MapId();
}

int32_t RoleCharacterService::OwnId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

// The item aimed at a crafting station decides the reach of its click.
int32_t RoleCharacterService::CraftingItemId() { return OwnRole() ? OwnRole()->TargetItemId : 0; }

void RoleCharacterService::AutoUseTrainingPill(int pill) {
    // Dividing milliseconds by 86,400,000 gives the time in days with its fraction: 43,200,000 ms
    // is 0.5. The qc:: prefix is needed because the member of the same name hides the free
    // function.
    if (OwnRole()) qc::AutoUseTrainingPill(*OwnRole(), pill, static_cast<double>(NowMs64()) / 86'400'000.0);
}

bool RoleCharacterService::IsGameMaster() { return OwnRole() && OwnRole()->GameMasterByte != 0; }

int32_t RoleCharacterService::WorkToolId() { return OwnRole() ? OwnRole()->ToolItemId : 0; }

void RoleCharacterService::AgeTimedItems(int32_t amount) {
    if (OwnRole()) OwnRole()->ApplyDecay(amount);
}

void RoleCharacterService::SetAttribute(uint8_t number, int64_t value) { Role().SetAttribute(number, value); }

void RoleCharacterService::ApplyIndexedValue(uint8_t kind, uint8_t index, int64_t value) {
    Role().ApplyIndexedValue(kind, index, value);
}

void RoleCharacterService::ApplyTableValue(uint8_t table, uint8_t index, uint8_t field, int64_t value) {
    Role().ApplyTableValue(table, index, field, value);
}

// Fills a fresh copy on each call, so a caller sees later changes only by asking again. Without a
// role it returns early; a missing avatar or player record leaves just the fields taken from it
// unfilled.
OwnCharacterService::HudValues RoleCharacterService::Hud() {
    HudValues v;
    if (!OwnRole()) return v;
    const Tqo_Role& r = *OwnRole();
    v.jing = r.Jing, v.jingMax = r.JingMax;
    v.qi = r.Qi, v.qiMax = r.QiMax;
    v.shen = r.Shen, v.shenMax = r.ShenMax;
    v.neili = r.Neili, v.neiliMax = r.NeiliMax;
    v.food = r.Attr52, v.water = r.Attr54;
    // The full meal (item 31142) keeps food and water full: the chat lines cost no water.
    v.waterExempt = r.KeepNeedsFull != 0;
    v.money = r.Money;
    v.morality = r.Attr69;
    v.learningPoints = r.StudyPoints;
    v.battleExperience = BattleExperience(r);  // with the blocks above the 32-bit field
    // Entry 0 is skipped and the index stays the same on both sides. Testing both sizes keeps the
    // copy inside the shorter array.
    for (std::size_t i = 1; i < v.states.size() && i < r.StatusSlots.size(); ++i) v.states[i] = r.StatusSlots[i];
    v.sexCode = r.Gender;
    v.sectId = r.GetFactionId();
    v.orgId = r.GetOrgId();
    // The info line's coordinates are the own avatar's map position.
    if (const Tqo_Man* avatar = ManManager() ? ManManager()->GetMan(0) : nullptr) {
        v.mapX = avatar->GetX();
        v.mapY = avatar->GetY();
    }
    if (RoleAvatarLink* link = r.AvatarLink()) {
        if (const Tqo_Player* p = link->PlayerRecord()) {
            v.name = p->GetName();
            v.partyId = p->PartyId;
            v.baseFigure = p->BaseFigure;
        }
    }
    return v;
}

// The kind picks the bag, the mark left on the entry and whether the target is sent; a kind
// without a case does nothing. Kinds 3 and 7 both use bag 3, but with target 500 kind 7 sends 500
// and kind 3 sends 0.
void RoleCharacterService::UseItemAt(int kind, int index, int32_t target) {
    Tqo_Role& role = Role();
    // The limit itself still passes: a value of 30 lets the item be used, 31 shows the note and
    // sends nothing.
    if (role.StatusSlots[9] > 30) {
        Context().MessageLog().AddNote("昏迷中......", 0);
        return;
    }
    int bag = 0;
    uint8_t stateOr = 0;
    bool forSale = false;
    int32_t sentTarget = 0;
    switch (kind) {
        case 1: bag = 1, stateOr = 17; break;
        case 3: bag = 3; break;
        case 4: bag = 4, stateOr = 17; break;
        case 5: bag = 1, forSale = true; break;
        case 7: bag = 3, sentTarget = target; break;
        case 8: bag = 4, forSale = true; break;
        default: return;
    }
    // Taken by reference, so the state written after sending lands in the bag itself.
    TRoleItem& e = At(role.Bag(bag).Places, index);
    // An empty place has nothing to use: sending id 0 would ask the server for nothing.
    if (e.ItemId == 0) return;
    // Tested before the entry is marked, so a missing builder leaves its state unchanged.
    if (!MsgSender()) throw PlainError("no message builder");
    SendItemUse(*MsgSender(), e.Id(), e.Variant, e.Durability, 1, sentTarget);
    // Kinds 5 and 8 overwrite the whole state with 0xFF. Kinds 1 and 4 add bits 0 and 4 and keep
    // the others, so state 2 becomes 19; kinds 3 and 7 add 0 and change nothing.
    if (forSale) e.State = 0xFF;
    else e.State = static_cast<uint8_t>(e.State | stateOr);
}

void RoleCharacterService::DropItem(int bag, int index) { Role().DropItemAt(bag, index); }

void RoleCharacterService::SortBags() {
    if (OwnRole()) qc::SortBags(*OwnRole());
}

void RoleCharacterService::PutIntoWaistPack(int place, int bag, int index) {
    Role().PutIntoWaistPack(place, bag, index);
}

void RoleCharacterService::TakeFromWaistPack(int place) { Role().TakeFromWaistPack(place); }

bool RoleCharacterService::WaistPackHasItems() { return OwnRole() && OwnRole()->WaistPackHasItems(); }

void RoleCharacterService::EquipFromBag(int place, int bag, int index) { Role().Equip(place, bag, index); }

void RoleCharacterService::Unequip(int place) { Role().Unequip(place); }

void RoleCharacterService::PutOnShortcut(int slot, int bag, int index) { Role().PlaceInQuickSlot(slot, bag, index); }

}  // namespace qc
