/*
 * Logs the first item-effect message and drops every one unread, the later ones without a word.
 */
#include "features/growth/item_effect_message.h"

#include "base/diag.h"

namespace qc {

void HandleItemEffectMessage(const ByteString&) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        LogInfo("item-effect message (code 93) dropped: its windows are not available yet");
    }
}

}  // namespace qc
