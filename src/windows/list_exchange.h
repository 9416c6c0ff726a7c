// Exchanges and purchases in the shared list pop-up: the virtual-item exchange with its
// four item tabs, the poke board's top prize, travel to an island and the choice of the
// server to move the character to; and the line tooltips of the lists that keep an item
// per line.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

class TMav_Form;

// The item tab (1-4) an item kind belongs to; 0 for none.
int32_t ExchangeTabOfKind(uint8_t kind);
// Refills the exchange lines for a tab from the server text in PurposeTexts[0][0]
// (7-byte records: LE16 id, count, LE16 points, LE16 remaining), numbering from 1.
void FillExchangeTab(int32_t tab);
void ChooseExchangeItem(int32_t line);
void ConfirmExchangeItem(bool ok, int32_t tag);

void ChoosePokePrize(int32_t line);
void ConfirmPokePrize(bool ok, int32_t tag);
void ChooseIsland(int32_t line);
void ConfirmIsland(bool ok, int32_t tag);

// The server list: TextList holds each line's address, ValueList1 1 for the server the
// client is connected to.
void ChooseTargetServer(int32_t line);
void ConfirmTargetServer(bool ok, int32_t tag);

// The coin exchange: the server's prize list (item, price in points) in lines as wide as
// their header; a prize is offered up to what the points, the free places (of 400) and the
// carrying limit allow, and asked for by its entry number.
void ShowPrizeExchangeList();
void ChoosePointsPrize(int32_t line);
void ConfirmPointsPrize(bool ok, int32_t number, int32_t tag);

// The removal of surplus items for points: one line per removable id carried in bags 1-3
// (TextList name, ValueList1 count, ValueList2 id); one piece always stays.
bool IsRemovableItem(uint16_t id);
void ShowItemRemovalList();
void ChooseItemToRemove(int32_t line);
void ConfirmItemRemoval(bool ok, int32_t number);

// The rename card's new name: refused with a note when it holds a filtered word, a blank
// or a control character (or is empty), else asked of the server with the card's id.
void ConfirmNewName(bool ok, const ByteString& name, int32_t tag);

// The tooltip of the line's item: id in ValueList1, value word in ValueList2, slot flags
// in ValueList3, at the screen point (210, 80).
void ShowLineItemTip(int32_t index);
// The tooltip of the line's entry of ChoiceItems, at the screen point (210, 80).
void ShowChoiceItemTip(int32_t index);
// True while the tooltip window shows the pop-up's hovered line `index` already.
bool LineTipShown(const TMav_Form& f, int32_t index);
// Arms the pop-up's delayed tooltip for a line (shown 400 ms later).
void ArmLineTip(int32_t index);

}  // namespace qc
