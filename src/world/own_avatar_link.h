// The own character's link to its avatar: entry 0 of the character table, looked up at
// each call so that the link never holds a character that was freed.
#pragma once

#include "world/qo_role.h"

namespace qc {

class OwnAvatarLink final : public RoleAvatarLink {
public:
    Tqo_Player* PlayerRecord() override;
    void SetFigures(uint8_t baseFigure, uint8_t figure) override;
    void SetGoodEvil(int16_t attr69) override;
    void SetPkValue(uint8_t attr56) override;
    void SetCarriedMark(uint8_t kind) override;
    void SetSkillAura(uint8_t aura) override;
    void SetWornItem(int slot, int16_t itemId, int16_t variant, uint8_t durability) override;
    void ClearConditionDisplay(int slot) override;
    uint8_t ConditionByte2() override;
    void SetConditionBytes(uint8_t first, uint8_t second) override;
    void ApplyEnterBlock(const ByteString& block) override;
    int32_t MapId() override;
    void AttachEscortCart(uint16_t itemId) override;
    void AttachBodyguard(int32_t mercenaryId, const ByteString& name) override;
    void AttachPet(int32_t kind) override;
    void SetMount(int32_t kind, const ByteString& name, uint16_t stamina, uint16_t maxStamina) override;
    bool HasMasterFollower() override;
};

}  // namespace qc
