// The battle keys' rules as far as the subsystems they ask exist: clearing the range
// marks through the cell marking, whether the own character knows a special art (its
// learned arts), the names of arts from the martial-arts catalogue, the check value of a
// pending battle message from the battle's check rule and its sending, the hot-key index
// of the weapon in hand, and the command runner with the field's press, move and release
// (battle/rules/fight_command.h); the hot keys' arts are the martial-arts window's kind
// lists, the special arts' that of the unique kind, judged against the weapon in hand.
#pragma once

#include <cstdint>

#include "battle/input/fight_input.h"

namespace qc {

// Whether a learned art is one of the special arts 5500..5529.
bool IsSpecialArt(int32_t art);

// The rules above, as the composition root installs them.
class BuiltFightInputRules : public FightInputRules {
public:
    void RunCommand(TJq_Fight& f) override;
    void ClearRangeMarks(TJq_Fight& f) override;
    bool AllowsSectCommand(TJq_Fight& f, uint8_t command) override;
    bool HasSpecialArt() override;
    int32_t WeaponClass() override;
    int32_t HotkeyArt(int32_t weaponClass, int32_t slot) override;
    ByteString ArtName(int32_t art) override;
    void SendPendingMessage(TJq_Fight& f) override;
    std::optional<uint16_t> PendingCheck(int32_t seed, int32_t ownId, uint16_t code) override;
    void Click(TJq_Fight& f, int32_t x, int32_t y, int32_t button) override;
    void Release(TJq_Fight& f, int32_t x, int32_t y, int32_t button) override;
    void Move(TJq_Fight& f, int32_t x, int32_t y) override;
    void WarScreenKey(uint16_t key) override;
    int32_t BoundSpecialArt(int32_t slot) override;
};
void InstallFightInputRules();

}  // namespace qc
