#include "games/tables/table_handlers.h"

#include "core/client_context.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_poker.h"
#include "net/msg_registry.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"

namespace qc {

void RegisterTableGameHandlers(MessageRegistry& m) {
    // Ignored while no table of the kind runs. A message that ends the table ends it
    // here, after the table's own handling has returned.
    m.Register(184, 186, 197, "TLix_ChessMJ.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        if (!SceneCtrl()) return;
        auto* table = dynamic_cast<TLix_ChessMJ*>(SceneCtrl()->RunningSmallGame());
        if (!table) return;
        table->HandleMessage(sub, r);
        if (!table->endRequested) return;
        const bool leave = table->leaveAfterEnd;
        SceneCtrl()->EndSmallGame();
        if (leave && MsgSender()) SendMiscRequest(*MsgSender(), 22, ByteString{'\x05', '\x00'});
    });
    m.Register(184, 199, 206, "TLix_Poker.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        if (!SceneCtrl()) return;
        auto* table = dynamic_cast<TLix_Poker*>(SceneCtrl()->RunningSmallGame());
        if (!table) return;
        table->HandleMessage(sub, r);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
    });
}

}  // namespace qc
