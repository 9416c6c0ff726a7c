// The battle command bar and its entry list, drawn onto the back surface after all
// windows once per tick: the picture buttons where the player placed them (the hovered
// one in its second frame, its caption after the mouse rested more than 500 ms), and the
// list of a chosen button's entries beside it with the row under the mouse highlighted.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "core/event_rule_links.h"

namespace qc {

class TJq_Fight;
struct BattlePictures;
struct TableStructure;

// The kill list the kill panel shows, as the server's event group keeps it.
OwnKillList OwnKills();

// Reopens the bar for a ready fighter, then draws the bar and the open list.
void DrawBattleCommands(TJq_Fight& f, const BattlePictures& pictures);
void DrawCommandBar(TJq_Fight& f, const BattlePictures& pictures);
void DrawCommandList(TJq_Fight& f, const BattlePictures& pictures);

// The sect-point gauge over button 26 ("Life05", the bar of "Life06" growing with the
// local fighter's points, the two full pictures alternating every 100 ms at 50) and the
// caption of its points.
void DrawSectGauge(TJq_Fight& f, const BattlePictures& pictures);
// The kill panel's texts beside button 28: the headers, the named entries of `kills` with
// their counts, and the loot money.
void DrawKillPanelTexts(const TableStructure& button28, const OwnKillList& kills);

// The width of the sect-point gauge at `points` (5.6 pixels a point, halves to even).
int32_t SectGaugeWidth(int32_t points);
// The label of row `row` of button `button`'s list when it is a fixed one (the internal
// force actions of 17, regular or long, and the tactics of 21); empty keeps the art name.
ByteString FixedListLabel(int32_t button, int32_t row, bool longList);

}  // namespace qc
