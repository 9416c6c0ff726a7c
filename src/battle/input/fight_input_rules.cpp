#include "battle/input/fight_input_rules.h"
#include "battle/war/war_screen.h"

#include <string>

#include "battle/marks/cell_marks.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/weapon_rules.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/qo_wugonform.h"
#include "world/qo_role.h"

namespace qc {

bool IsSpecialArt(int32_t art) { return art >= 5500 && art <= 5529; }

// With the pending command cleared, marking kind 3 takes every move, range and area mark
// off the cells around the local fighter.
void BuiltFightInputRules::ClearRangeMarks(TJq_Fight& f) { MarkRangeCells(f, 3, 0); }

bool BuiltFightInputRules::AllowsSectCommand(TJq_Fight& f, uint8_t command) { return CanUseWeaponMove(f, command - 29); }

bool BuiltFightInputRules::HasSpecialArt() {
    if (!OwnRole()) return false;
    for (const TMartialArt& a : OwnRole()->MartialArts)
        if (IsSpecialArt(a.ArtId)) return true;
    return false;
}

// Owner 0: the own character's list for self-created arts.
ByteString BuiltFightInputRules::ArtName(int32_t art) {
    return KFManager() ? KFManager()->GetArtName(art, 0) : ByteString(std::to_string(art));
}

int32_t BuiltFightInputRules::WeaponClass() { return WeaponHotkeyIndex(OwnWeaponItem()); }
// The weapon class is the kind number of the martial-arts window, whose list of that kind
// the slots count through; without the window no key holds an art.
int32_t BuiltFightInputRules::HotkeyArt(int32_t weaponClass, int32_t slot) {
    return WugonForm() != nullptr ? WugonForm()->HotkeyArt(weaponClass, slot) : 0;
}
// The special arts are chosen for the unique kind (the martial-arts window's kind 16, where
// the learned special arts stand): the art at the slot of that list, when it is a special
// art, fits the weapon in hand or not (-1).
int32_t BuiltFightInputRules::BoundSpecialArt(int32_t slot) {
    const int32_t art = WugonForm() != nullptr ? WugonForm()->HotkeyArt(kWugonUniqueKind, slot) : 0;
    if (!IsSpecialArt(art)) return 0;
    return UltimateFitsClass(art, OwnWeaponClass(OwnWeaponItem())) ? art : -1;
}

void BuiltFightInputRules::SendPendingMessage(TJq_Fight& f) { SendPendingFightCommand(f); }
void BuiltFightInputRules::RunCommand(TJq_Fight& f) { RunFightCommand(f, true); }
void BuiltFightInputRules::Click(TJq_Fight& f, int32_t x, int32_t y, int32_t button) { HandleFightClick(f, x, y, button); }
void BuiltFightInputRules::Release(TJq_Fight& f, int32_t, int32_t, int32_t) { HandleFightMouseUp(f); }
void BuiltFightInputRules::Move(TJq_Fight& f, int32_t x, int32_t y) { HandleFightMouseMove(f, x, y); }

std::optional<uint16_t> BuiltFightInputRules::PendingCheck(int32_t seed, int32_t ownId, uint16_t code) {
    return static_cast<uint16_t>(FightCheckSelector({seed, ownId, code}));
}

void InstallFightInputRules() {
    static BuiltFightInputRules rules;
    InputRules() = &rules;
}

void BuiltFightInputRules::WarScreenKey(uint16_t key) {
    if (Tuvo_Warkind_19_Form* screen = WarkindForm()) screen->HotKey(key);
}

}  // namespace qc
