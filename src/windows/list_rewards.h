// The choices of the prize, weapon-kind, rename and top-up lists: each asks its question
// through the OK/cancel dialog with a tag that carries the line, and on OK sends its
// request, opens the next list or prompts for a text. Cancel does nothing.
#pragma once

#include <cstdint>

namespace qc {

// Prize lists: the ten prizes (kind 3), the extra prize after a title holder's choice
// (kind 4, PurposeValue the first prize's line) and the title prize (kind 26).
void ChoosePrize(int32_t line);
void ConfirmPrize(bool ok, int32_t tag);
void ChooseBonusPrize(int32_t line);
void ConfirmBonusPrize(bool ok, int32_t tag);
void ChooseTitlePrize(int32_t line);
void ConfirmTitlePrize(bool ok, int32_t tag);
// The six weapon kinds (kind 5).
void ChooseWeaponKind(int32_t line);
void ConfirmWeaponKind(bool ok, int32_t tag);
// The pet merchant's call scroll (kind 11; PurposeValue the scroll's bag-3 place): the six
// services after a question; a service that passes the merchant's checks uses the scroll
// first, a refused one only says why.
void ChooseQTreasureService(int32_t line);
void ConfirmQTreasureService(bool ok, int32_t tag);
void RunQTreasureService(int32_t line, int32_t scrollPlace);
// Nickname or name (kind 12): a prompt, no question.
void ChooseRenameKind(int32_t line);
// The prepaid card's top-up kind (class 255, sub-codes 134 and 135): the card number and
// password wait in TextList entries 0 and 1 and are wiped once the answer is given.
void ChooseTopUpKind(int32_t line);
void ConfirmTopUpKind(bool ok, int32_t tag);

}  // namespace qc
