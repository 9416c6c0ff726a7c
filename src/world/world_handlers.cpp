#include "world/world_handlers.h"

#include <exception>
#include <string>

#include "app/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "engine/util/keys.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

constexpr size_t kAppearanceSize = 90;
constexpr size_t kWalkRecordSize = 12;
constexpr uint16_t kTransformMap = 3345;

// Code 2: repeated int32 id, uint16 map id, 90-byte appearance record. A record cut short
// raises before anything of it is applied; the records before it stay.
void HandleCharactersAppear(ClientContext&, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const int32_t id = r.Int32();
        const uint16_t map = r.UInt16();
        ByteString record = r.Bytes(kAppearanceSize);
        if (!ManManager) continue;
        Tqo_Man* man = ManManager->GetMan(ManManager->AddMan(id));
        if (!man) continue;
        man->SetMapId(map);
        man->ApplyAppearance(record);
        if (map == kTransformMap) {
            man->Transformed = 1;
            man->TransformSprite = 10102;
        }
    }
}

// The server's probe hidden among walk records: fixed x1 and y1, answered with a fixed
// two-byte message; all three come from keys.ini.
struct WalkProbe {
    uint16_t x1, y1;
    ByteString reply;
};

WalkProbe LoadWalkProbe() {
    const KeySettings& keys = Keys();
    WalkProbe p{static_cast<uint16_t>(keys.Constant("walk_probe_x1", 2)),
                static_cast<uint16_t>(keys.Constant("walk_probe_y1", 2)), keys.Bytes("walk_probe_reply_hex")};
    if (p.reply.size() != 2) throw PlainError("keys.ini: walk_probe_reply_hex must hold two bytes");
    return p;
}

// Code 6: repeated 12-byte records int32 id, uint16 x1, y1, x2, y2.
void HandleCharactersWalk(ClientContext&, PayloadReader& r) {
    const WalkProbe probe = LoadWalkProbe();
    while (r.Remaining() > 0) {
        const int32_t id = r.Int32();
        const uint16_t x1 = r.UInt16(), y1 = r.UInt16(), x2 = r.UInt16(), y2 = r.UInt16();
        if (x1 == probe.x1 && y1 == probe.y1) {
            if (Commute) Commute->QueueMessage(probe.reply);
            continue;
        }
        if (!ManManager) continue;
        const Tqo_Man* own = ManManager->OwnAvatar();
        if (own && own->Id == id) continue;
        Tqo_Man* man = ManManager->Find(id);
        if (!man) continue;
        try {
            man->StartWalkTo(x1, y1, x2, y2);
        } catch (const std::exception& e) {
            LogError(std::string("walk of character ") + std::to_string(id) + ": " + e.what());
        }
    }
    static_assert(kWalkRecordSize == 4 + 4 * 2);
}

// Code 98: int32 id.
void HandleCharacterLeavesView(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (!ManManager) return;
    const Tqo_Man* man = ManManager->Find(id);
    if (!man) return;
    if (man->IsGroupLeader) LogNotBuilt("world: group manager (RemoveGroup)");
    ManManager->RemoveMan(id);
}

}  // namespace

void RegisterWorldHandlers(MessageRegistry& m) {
    m.Register(2, "Tqo_StageCtrl.HandleCharactersAppear", HandleCharactersAppear);
    m.Register(6, "Tqo_StageCtrl.HandleCharactersWalk", HandleCharactersWalk);
    m.Register(98, "Tqo_StageCtrl.HandleCharacterLeavesView", HandleCharacterLeavesView);
}

}  // namespace qc
