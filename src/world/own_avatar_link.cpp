#include "world/own_avatar_link.h"

#include "world/qo_man.h"
#include "world/followers.h"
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

bool OwnAvatarLink::HasMasterFollower() {
    Tqo_Man* a = Avatar();
    if (!a) return false;
    for (const Tqo_Car* f : {a->ThirdFollower.get(), a->FourthFollower.get()})
        if (f && f->Kind >= 59000 && f->Kind <= 59999) return true;
    return false;
}

}  // namespace qc
