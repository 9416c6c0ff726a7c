// The escort agency's services on the escort record: the work-item classes, the fee of a
// consignment, the valuable-escort state and entry check, and handing in a work item. The
// NPC services reach the record through the window openers.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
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

// ---- consigning ----
// Empties the consign list and shows the consign window modal; the inventory stays shut.
void OpenConsignWindow(ClientContext& context);
// A pick in the consign window: one piece (consign mode 1) or a prompt for how many (2).
void ConsignItem(ClientContext& context, int32_t bag, uint16_t itemId, uint16_t variant, uint8_t itemByte);
// Into an empty list the entry is appended; otherwise it goes in front when the first
// entry's item byte is greater, else at position 1.
void InsertConsignEntry(std::vector<TJobWorkItem>& list, const TJobWorkItem& entry);
// Adds every used entry of the bag with that id and variant; the count, at most 255.
int32_t CollectSameItems(TVy_BodyGaurdHandle& record, const Tqo_Role& role, int32_t bag, uint16_t itemId,
                         uint16_t variant);
void AmountEntered(ClientContext& context, bool ok, int32_t n);
// The fee question; with too little money the note only and the consign window stays.
void AskFee(ClientContext& context, uint16_t itemId);
void FeeAnswered(ClientContext& context, int32_t choice);
void NameEntered(ClientContext& context, bool ok, const ByteString& name);
// The first `Amount` entries go out, one consignment per run of one item byte.
void SendConsignment(ClientContext& context, const ByteString& name);

// ---- goods and work ----
void RequestGoods(ClientContext& context);
// A new goods window over the record's held goods, modal, its hint on.
void ShowEscortGoods(ClientContext& context);
void OfferJobs(ClientContext& context);
void JobMenuChosen(ClientContext& context, int32_t choice);
void OfferValuableJobs(ClientContext& context);
void ValuableJobMenuChosen(ClientContext& context, int32_t choice);
// A new job list window, one line per job value, modal.
void ShowEscortJobs(ClientContext& context);
// Ends the service: the window of the record's mode goes and the record is freed (modes
// 1-3); the inventory may be opened again.
void CloseEscortService(ClientContext& context);

void InstallEscortOpeners(ClientContext& context);

}  // namespace qc
