#include "handlers/stage_notice_handlers.h"

#include "base/payload_reader.h"
#include "core/client_context.h"
#include "handlers/qo_rankunion.h"
#include "net/msg_registry.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Item id, three bytes not used, the character; a character out of view shows nothing.
void HandleCharacterItemEffect(ClientContext&, PayloadReader& r) {
    const uint16_t item = r.UInt16();
    r.Skip(3);
    const int32_t id = r.Int32();
    if (Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr) man->StartItemMoveAnimation(item);
}

// After the sub-code: item id, value word, item byte; the inlaid item comes back.
void ShowInlayResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint16_t item = r.UInt16();
    const int16_t value = r.Int16();
    const uint8_t itemByte = r.Byte();
    if (OwnRole()) OwnRole()->AddItem(item, value, itemByte, 0);
    c.MessageLog().AddNote("武防镶嵌成功", 0);
}

// 181/35: the top organisation's ranking record, after the sub-code.
void ReadRankUnion(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (RankUnion()) RankUnion()->ReadFromMessage(r.Rest());
}

}  // namespace

void RegisterStageNoticeHandlers(MessageRegistry& m) {
    m.Register(158, "Tqo_StageCtrl.HandleCharacterItemEffect", HandleCharacterItemEffect, RecordShape{9});
    m.Register(190, 50, 50, "Tqo_StageCtrl.ShowInlayResult", ShowInlayResult, RecordShape{6});
    m.Register(181, 35, 35, "Tqo_RankUnion.ReadFromMessage", ReadRankUnion);
}

}  // namespace qc
