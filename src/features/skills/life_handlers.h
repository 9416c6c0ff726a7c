// The handlers of the life-skill messages, each reading the payload after its sub-code
// byte. Code 189: resource areas and radar (1, 2, 3, 5, 9), advanced skills (4, 7, 8),
// restoring (10), repair (11-17), the stove (34-36). Code 188: practice, owls, servants
// and character states (54-60, 62-66, 96). Code 169: holy beasts and the battle discount
// flags (47, 51-54).
#pragma once

#include "base/payload_reader.h"

namespace qc {

class ClientContext;

void HandleResourceSurveyResult(ClientContext& c, PayloadReader& r);
void HandleResourceAreaObjects(ClientContext& c, PayloadReader& r);
void HandleResourceAreaPermitResult(ClientContext& c, PayloadReader& r);
void HandleRadarSignal(ClientContext& c, PayloadReader& r);
void HandleResourceAreaWorkers(ClientContext& c, PayloadReader& r);

void HandleAdvancedSkillList(ClientContext& c, PayloadReader& r);
void HandleAdvancedSkillDeleted(ClientContext& c, PayloadReader& r);
void HandleAdvancedSkillPractice(ClientContext& c, PayloadReader& r);
void HandleRestoreResult(ClientContext& c, PayloadReader& r);
void HandleRepairInvitation(ClientContext& c, PayloadReader& r);
void HandleRepairItem(ClientContext& c, PayloadReader& r);
void HandleRepairNeedItem(ClientContext& c, PayloadReader& r);
void HandleRepairNeedItemRemoved(ClientContext& c, PayloadReader& r);
void HandleRepairGivenItem(ClientContext& c, PayloadReader& r);
void HandleRepairFee(ClientContext& c, PayloadReader& r);
void HandleRepairState(ClientContext& c, PayloadReader& r);
// Closes the repair window: both repair flags 0, the modal state released, the window gone.
void CloseRepairWindow();

void HandleStoveState(ClientContext& c, PayloadReader& r);
void HandleStoveStarted(ClientContext& c, PayloadReader& r);
void HandleSynthesisResult(ClientContext& c, PayloadReader& r);

// Code 188 and 169 parts (the reader starts at the sub-code byte).
void RegisterLifeStateHandlers(class MessageRegistry& m);

// A u32 id; the top bit set is a range error.
uint32_t ReadLifeId(PayloadReader& r);

}  // namespace qc
