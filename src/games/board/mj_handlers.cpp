#include "games/board/mj_handlers.h"

#include "core/client_context.h"
#include "games/board/uvo_mj.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"

namespace qc {

void RegisterMahjongHandlers(MessageRegistry& m) {
    // Every message is ignored while no mahjong table runs; the host keeps the table alive
    // until the handling has returned, even when a message ends it.
    m.Register(184, 51, 65, "TUVO_Mj.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        if (!SceneCtrl()) return;
        SceneCtrl()->WithSmallGame([&](SmallGame& game) {
            if (auto* table = dynamic_cast<TUVO_Mj*>(&game)) table->HandleMessage(sub, r);
        });
    });
}

std::unique_ptr<SmallGame> CreateTableGame(int32_t kind) {
    if (kind == 38) return std::make_unique<TUVO_Mj>();
    return nullptr;
}

}  // namespace qc
