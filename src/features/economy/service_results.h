// The server's common answer to the requests of many services (code 26): a result byte
// that selects a note and, for some results, a side effect.
#pragma once

#include <array>
#include <cstdint>

#include "base/payload_reader.h"

namespace qc {

class ClientContext;
class MessageRegistry;

// What a result does besides (or instead of) its note.
enum class ServiceEffect : uint8_t {
    None,
    TextNote,
    NoNewMail,         // the mail button shows that no mail waits
    WrongPlace,        // hide the NPC dialogue; release the escort job, else the post-office job
    ReleaseEscort,     // release the escort job
    HideReleaseEscort, // hide the NPC dialogue; release the escort job
    HideIfVisibleReleaseEscort,
    ConsignRemove,     // take the consigned items out of the bags
    StoreReadyAutoWork,
    ComposeFailed,
    StopAutoCompose,
    DeleteTickets,
    FinishEffect,
    WeddingFee,
    BattleRescueItem,
    ChatLine,
    ComposeSucceeded,
};

struct ServiceResultRow {
    const char* text = nullptr;  // null: no note
    ServiceEffect effect = ServiceEffect::None;
    bool withText = false;  // the text after the result byte follows the note
};

// One row for each of the 256 result values.
const std::array<ServiceResultRow, 256>& ServiceResultTable();

// Hides the NPC dialogue box (several answers close it).
void HideNpcDialogue();

void RegisterServiceResultHandlers(MessageRegistry& m);
void HandleServiceResult(ClientContext& context, PayloadReader& r);

}  // namespace qc
