#include "handlers/poison_expel_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "windows/qo_infoform.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct HandlersPoisonExpelInstances {
    PoisonResistanceTexts Texts;
};

PoisonResistanceTexts& PoisonResistance() { return Instance<HandlersPoisonExpelInstances>().Texts; }

namespace {

constexpr int32_t kCartListPurpose = 111;
constexpr int32_t kTraineeListPurpose = 112;

void PoisonNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// 185/45: byte level (0 general poison, above 0 poisoned items of that level), byte state
// (1 on, 2 off). The note comes only when the state really changes.
void HandlePoisonResistance(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const uint8_t level = r.Byte();
    const uint8_t state = r.Byte();
    PoisonResistanceTexts& t = PoisonResistance();
    ByteString& text = level == 0 ? t.General : t.Item;
    if (state == 1) {
        if (text.empty()) PoisonNote(c, level == 0 ? "抗一般毒药效状态" : "抗物品毒药效状态");
        text = level == 0 ? ByteString("抗一般毒") : "抗" + std::to_string(level) + "等级物品毒";
    } else if (state == 2) {
        if (!text.empty()) PoisonNote(c, level == 0 ? "抗一般毒药效结束" : "抗物品毒药效结束");
        text.clear();
    }
    // The character sheet holds the texts for its state lines and the control bar's tip.
    if (InfoForm() != nullptr) {
        InfoForm()->OrdinaryPoisonText = t.General;
        InfoForm()->ItemPoisonText = t.Item;
    }
}

// 185/46: the list goes to the shared pop-up under the purpose the command panel asked for.
void HandleCartListPopup(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const ByteString rest = r.Rest();
    const int32_t purpose = c.Windows().PendingListPurpose();
    if (purpose == kCartListPurpose) c.Windows().BuildClassListPopup(185, 46, rest);
    else if (purpose == kTraineeListPurpose) c.Windows().BuildClassListPopup(185, 47, rest);
}

// 185/47: LE32 player id (never negative), byte result.
void HandleExpelResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    if (id < 0) throw RangeError("negative trainee id");
    const uint8_t result = r.Byte();
    ByteString name;
    if (PlayerManager())
        if (const Tqo_Player* p = PlayerManager()->Find(id)) name = p->Name;
    switch (result) {
    case 1: PoisonNote(c, "开除" + name + "成功"); break;
    case 2: PoisonNote(c, "开除失败"); break;
    case 3: PoisonNote(c, name + "不是见习生"); break;
    default: break;
    }
}

}  // namespace

void RegisterPoisonExpelHandlers(MessageRegistry& m) {
    m.Register(185, 45, 45, "Tqo_StageCtrl.PoisonResistance", HandlePoisonResistance, RecordShape{3});
    m.Register(185, 46, 46, "Tqo_StageCtrl.CartListPopup", HandleCartListPopup);
    m.Register(185, 47, 47, "Tqo_StageCtrl.ExpelResult", HandleExpelResult, RecordShape{6});
    // Sub-codes 49 on carry nothing this client reads.
    m.Register(185, 49, 255, "Tqo_StageCtrl.OnGroup185", [](ClientContext&, PayloadReader&) {});
}

}  // namespace qc
