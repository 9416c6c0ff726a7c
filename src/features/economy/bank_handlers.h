// The money-house's answers: deposits, withdrawals and remittances (38), the bank's
// contents (40), the fee for storing an item (136) and the result of storing or taking
// out an item (39).
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

void RegisterBankHandlers(MessageRegistry& m);
void HandleBankMoneyResult(ClientContext& context, PayloadReader& r);
void HandleBankContents(ClientContext& context, PayloadReader& r);
void HandleBankStorageFee(ClientContext& context, PayloadReader& r);
void HandleBankItemResult(ClientContext& context, PayloadReader& r);
// The answer to the count prompt that the storage fee opens.
void OnStorageCountEntered(ClientContext& context, bool ok, int32_t count);
// The bank's NPC services (7 deposit money, 8 and 10 open the bank for money or items):
// the scene runs them through the window openers this registers.
void InstallBankNpcWindows(ClientContext& context);
// The answer to the deposit prompt of service 7.
void OnDepositAmount(ClientContext& context, bool ok, const ByteString& text);
// The answer to the withdrawal prompt that the contents open in view mode 0.
void OnWithdrawAmount(ClientContext& context, bool ok, const ByteString& text);
// The answer to the fee question for `count` pieces: agreed and paid for, the first count
// collected entries go to the bank in runs of one item byte each; the collected entries
// are emptied in every case.
void OnStoreAnswer(ClientContext& context, bool ok, int32_t count);
// A left click on the take-out list's line `index`: one unit of that stored record is
// asked back (nothing for an index past the records or an empty record).
void TakeOutOneUnit(ClientContext& context, int32_t index);
// A right click on the take-out list's line `index`: the record is selected and the
// count prompt asks how many to take out.
void AskTakeOutCount(ClientContext& context, int32_t index);
// The remittance: the receiver's name, then the amount; an empty name is refused.
void AskRemitName(ClientContext& context);
// The portable-bank mark (set through the bank opener's "MarkPortable"): while it is set, a bank operation first uses
// the marked bag-3 item once. Whether a portable-bank item (48012, 48015) is in bag 3.
void UsePortableBank(ClientContext& context);
bool IsPortableBankCarried();
void ClearPortableBankMark(ClientContext& context);
// The windows' check: a mark whose item is gone is cleared, "方便袋随身钱庄已损坏" is
// noted and the bank's windows close; true then.
bool PortableBankBroken(ClientContext& context);
void OnRemitAmount(ClientContext& context, bool ok, int32_t amount);

}  // namespace qc
