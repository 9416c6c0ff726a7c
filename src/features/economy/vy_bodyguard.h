// The escort agency's services on the escort record: the work-item classes, the fee of a
// consignment, the valuable-escort state and entry check, and handing in a work item. The
// NPC services reach the record through the window openers.
#pragma once

#include <cstdint>

#include "features/economy/job_handles.h"

namespace qc {

class ClientContext;
class Tqo_Role;

enum class EscortWork : uint8_t { None, Parcel, Goods, Letter, Protection };
EscortWork EscortWorkClass(uint16_t itemId);

// A piece's fee: 5 % of the item's table price, cut toward zero, at least 100.
int32_t EscortFeePerPiece(int32_t tablePrice);

// The first used place of bag 3, then of bag 5, holding 50522 (2) or 51321 (1); 0 when
// neither is carried.
int32_t ValuableEscortState(const Tqo_Role& role);
// The first agency work item (parcel, escort goods, employer protection; the letters are
// the post office's) in the used places of bag 3, then bag 5.
bool FindAgencyWorkItem(const Tqo_Role& role, TJobWorkItem& found);
// Combat experience 100000, fame 100, jianghu experience 100 and no valuable escort held
// (state 1); each refusal writes its note.
bool CheckValuableEscort(ClientContext& context);
// Sends the found work item, or notes that none is carried and frees the record.
void HandInWorkItem(ClientContext& context);

void InstallEscortOpeners(ClientContext& context);

}  // namespace qc
