#include "world/own_avatar_link.h"

#include "world/qo_man.h"
#include "world/followers.h"
#include "world/mav_itemnpc.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {
Tqo_Man* Avatar() { return ManManager() ? ManManager()->GetMan(0) : nullptr; }
}  // namespace

Tqo_Player* OwnAvatarLink::PlayerRecord() {
    Tqo_Man* a = Avatar();
    return a ? a->Player() : nullptr;
}

void OwnAvatarLink::SetFigures(uint8_t baseFigure, uint8_t figure) {
    if (Tqo_Man* a = Avatar()) {
        a->SetBaseFigure(baseFigure);
        a->SetFigure(figure);
    }
}

void OwnAvatarLink::SetGoodEvil(int16_t attr69) {
    if (Tqo_Man* a = Avatar()) a->Repute = attr69;
}

// The PK value colours the name as other characters' infamy does.
void OwnAvatarLink::SetPkValue(uint8_t attr56) {
    if (Tqo_Man* a = Avatar()) a->Infamy = attr56;
}

// The carried sect token is the sect look of the figure (1 for sect 10, 2 for sect 19).
void OwnAvatarLink::SetCarriedMark(uint8_t kind) {
    if (Tqo_Man* a = Avatar()) a->SectLook = kind;
}

// The life-skill title shown under the name. The own character counts its skill aura as
// the level step (1-10) plus ten times the skill's place (0-10); the title counts ten
// times the level step less one, plus the place plus one, for the ten skills that have a
// title word (the eleventh, cooking, has none and shows no title).
void OwnAvatarLink::SetSkillAura(uint8_t aura) {
    Tqo_Man* a = Avatar();
    if (!a) return;
    const int place = aura == 0 ? 0 : (aura - 1) / 10;
    const int step = aura == 0 ? 0 : (aura - 1) % 10 + 1;
    a->LifeTitle = aura == 0 || place > 9 ? 0 : static_cast<uint8_t>((step - 1) * 10 + place + 1);
}

void OwnAvatarLink::SetWornItem(int slot, int16_t itemId, int16_t variant, uint8_t durability) {
    Tqo_Man* a = Avatar();
    if (!a || slot < 0 || slot > 255) return;
    if (itemId == 0) a->ClearWornItem(static_cast<uint8_t>(slot));
    else a->SetWornItem(static_cast<uint8_t>(slot), itemId, variant, durability);
}

// The seven further marks are the conditions of slots 21 to 27 in order; slots 15 and 19
// have no mark on the figure, so clearing theirs changes nothing.
void OwnAvatarLink::ClearConditionDisplay(int slot) {
    Tqo_Man* a = Avatar();
    if (a && slot >= 21 && slot <= 27) a->ExtraMarks[static_cast<size_t>(slot - 21)] = 0;
}

// The second condition byte is the action-state byte: its low six bits are the action,
// bits 6 and 7 two condition marks.
uint8_t OwnAvatarLink::ConditionByte2() {
    Tqo_Man* a = Avatar();
    return a ? a->ActionState : 0;
}

// The first condition byte is the status-mark byte. Its bit 3 also marks a stall the own
// avatar runs (set when the stall sign is placed): that bit stays as the stall left it, so
// the condition of slot 4 shows no mark on the own figure.
void OwnAvatarLink::SetConditionBytes(uint8_t first, uint8_t second) {
    if (Tqo_Man* a = Avatar()) {
        a->StatusFlags = static_cast<uint8_t>((first & ~kStallMarkBit) | (a->StatusFlags & kStallMarkBit));
        a->ActionState = second;
    }
}

void OwnAvatarLink::ApplyEnterBlock(const ByteString& block) {
    if (Tqo_Man* a = Avatar()) a->ApplyEnterInfo(block);
}

int32_t OwnAvatarLink::MapId() {
    Tqo_Man* a = Avatar();
    return a ? a->MapId : 0;
}

void OwnAvatarLink::AttachEscortCart(uint16_t itemId) {
    if (Tqo_Man* a = Avatar()) a->AttachEscortCart(itemId);
}

void OwnAvatarLink::AttachBodyguard(int32_t mercenaryId, const ByteString& name) {
    if (Tqo_Man* a = Avatar()) a->AttachBodyguard(mercenaryId, name);
}

void OwnAvatarLink::AttachPet(int32_t kind) {
    if (Tqo_Man* a = Avatar()) a->AttachPet(kind, {});
}

void OwnAvatarLink::SetMount(int32_t kind, const ByteString& name, uint16_t stamina, uint16_t maxStamina) {
    Tqo_Man* a = Avatar();
    if (!a) return;
    if (kind < 0) return a->DismountHorse();
    a->MountHorse(kind);
    a->Horse->SetName(name);
    a->Horse->Stamina = stamina;
    a->Horse->MaxStamina = maxStamina;
}

bool OwnAvatarLink::HasMasterFollower() {
    Tqo_Man* a = Avatar();
    if (!a) return false;
    for (const Tqo_Car* f : {a->ThirdFollower.get(), a->FourthFollower.get()})
        if (f && f->Kind >= 59000 && f->Kind <= 59999) return true;
    return false;
}

}  // namespace qc
