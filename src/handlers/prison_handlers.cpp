#include "handlers/prison_handlers.h"

#include "base/errors.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/msg_registry.h"
#include "windows/command_battle_starts.h"
#include "windows/qo_messageform.h"

namespace qc {
namespace {

// 175/3: four bytes not used, the answer byte. 1 lets the capture go on; otherwise the
// player is told that the picked character is no enemy of the own sect.
void HandleJailbreakAnswer(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(4);
    if (r.Byte() == 1) return AttackSectEnemy();
    const int32_t sect = c.OwnCharacter().Hud().sectId;
    if (sect < 10) return;
    if (sect > 41) throw RangeError("sect of the jailbreak answer");
    if (MessageForm() != nullptr)
        MessageForm()->ShowMessageBox("该玩家非" + ByteString(SectNames[static_cast<size_t>(sect - 10)]) + "公敌");
}

}  // namespace

void RegisterPrisonHandlers(MessageRegistry& m) {
    m.DeclareSplit(175, "HandlePrisonMessage");
    m.Register(175, 3, 3, "Tqo_StageCtrl.HandleJailbreakAnswer", HandleJailbreakAnswer);
}

}  // namespace qc
