#include "games/board/mj_handlers.h"

#include "core/client_context.h"
#include "games/board/table_handlers.h"
#include "games/board/uvo_mj.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_poker.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"

namespace qc {

void RegisterMahjongHandlers(MessageRegistry& m) {
    // Every message is ignored while no mahjong table runs, but the end of the game (62
    // with 2 or 3), which ends any running mini-game. A message that ends the table ends it
    // here, after the table's own handling has returned.
    m.Register(184, 51, 65, "TUVO_Mj.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        if (!SceneCtrl()) return;
        auto* table = dynamic_cast<TUVO_Mj*>(SceneCtrl()->RunningSmallGame());
        if (!table) {
            if (sub != 62) return;
            const uint8_t v = r.Byte();
            if ((v == 2 || v == 3) && SceneCtrl()->SceneMode == 3) {
                SmallGameResult() = 0;
                SceneCtrl()->EndSmallGame();
            }
            return;
        }
        table->HandleMessage(sub, r);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
    });
}

std::unique_ptr<SmallGame> CreateTableGame(int32_t kind) {
    if (kind == 38) return std::make_unique<TUVO_Mj>();
    if (kind == 55) return std::make_unique<TLix_ChessMJ>();
    if (kind == 56) return std::make_unique<TLix_Poker>();
    return CreateBoardTableGame(kind);
}

}  // namespace qc
