// The battle field's rules of a war battle (fight kind 19) that follow the war screen:
// its mode (0 after a move order, 2 watching or waiting, 3 with a skill aimed), the hero it
// shows, and the item slot that waits for a click on the minimap. Without a war screen
// none of them holds anything back.
#pragma once

#include <cstdint>

#include "battle/record/jq_fight.h"

namespace qc {

// A left click on the field, after the battle rules have taken it: in watching mode the
// hero standing on the selected cell is shown; a waiting minimap item is used at the
// point (728..790 x 18..170 is the minimap).
void WarFieldClick(TJq_Fight& f, int32_t x, int32_t y);
// A right press: the waiting minimap item is dropped; watching another hero goes back to
// the own one, otherwise the field's marks are cleared and the screen watches.
void WarFieldRightPress(TJq_Fight& f);
// Whether the own hero's aimed skill may go at (row, column): not while its slot cools
// down. Asked only in the skill mode (3) with the own hero shown.
bool CanUseWarArtOn(TJq_Fight& f, int32_t row, int32_t column);
// Whether the war screen aims a skill of the own hero (its mode 3 with the own hero shown).
bool WarScreenAimsOwnSkill();
// The own fighter's reach for the command the war screen armed (the plain attack in its
// mode 1, the aimed skill in mode 3), while it shows the own hero.
void ApplyWarScreenRanges(Human& own);
// Whether a move mark moves the own hero: only in the screen's first mode (0).
bool WarScreenAllowsMove();
// The minimap art: the band of the click (x, y from the minimap's corner), the waiting
// item's use (209/6), the art's request (209/7) and the band (209/14).
void UseMinimapArt(TJq_Fight& f, int32_t x, int32_t y, int32_t art);

}  // namespace qc
