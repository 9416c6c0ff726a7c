// The small notices and queries of the shared list pop-up: the death notices the player
// keeps, the time queries, the notice of a coming character deletion, the effect query of
// two tokens; and the world map's fixed marker origins of a few special maps.
#pragma once

#include <cstdint>


namespace qc {

// Line 1 lists the notices of being killed, line 2 those of killing.
void ShowDeathNotices(int32_t line);
// 1 the anti-addiction time (49/133), 2 the offline study time left (49/181).
void ChooseTimeQuery(int32_t line);
// Line 4 ("2.我要取消删角设定") cancels the deletion (49/195); the others do nothing.
void ChooseDeletionNoticeLine(int32_t line);
// A line above 0 asks the token's effect (49/189 with the line).
void ChooseItemEffectQuery(int32_t line);

// The world map's marker origin for the special maps (1368, 1640, 15935-15950 and
// 16081-16100); false and (0, 0) for any other map.
struct SpecialMapOffset {
    bool Found = false;
    int32_t X = 0;
    int32_t Y = 0;
};
SpecialMapOffset GetSpecialMapOffset(int32_t mapId, int32_t x, int32_t y);

}  // namespace qc
