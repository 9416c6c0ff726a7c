#include "handlers/prison_handlers.h"

#include "base/errors.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/msg_registry.h"
#include "windows/command_battle_starts.h"
#include "windows/qo_messageform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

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

// 175/4: the rescuer's id.
void ShowRescuedNotice(ClientContext&, PayloadReader& r) {
    r.Byte();
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(r.Int32()) : nullptr;
    const ByteString name = p ? p->GetName() : ByteString();
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox("你被" + name + "搭救出来了" + "，" + "好好谢谢他吧" + "。");
}

// 175/5: the character, its figure and its base figure.
void SetPrisonState(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    const uint8_t figure = r.Byte();
    const uint8_t base = r.Byte();
    if (Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr) {
        man->SetFigure(figure);
        man->SetBaseFigure(base);
    }
    if (OwnRole() && OwnRole()->CharacterId == id) {
        OwnRole()->Attr230 = base;
        OwnRole()->Attr231 = figure;
    }
}

}  // namespace

void RegisterPrisonHandlers(MessageRegistry& m) {
    // 1 and 2 (the prisoner list and the rescue result) fill the jail list window, whose
    // owner registers them.
    m.DeclareSplit(175, "HandlePrisonMessage");
    m.Register(175, 3, 3, "Tqo_StageCtrl.HandleJailbreakAnswer", HandleJailbreakAnswer, RecordShape{6});
    m.Register(175, 4, 4, "Tqo_StageCtrl.ShowRescuedNotice", ShowRescuedNotice);
    m.Register(175, 5, 5, "Tqo_StageCtrl.SetPrisonState", SetPrisonState, RecordShape{7});
    // The prison message has no member for the other sub-codes: they are ignored.
    const auto nothing = [](ClientContext&, PayloadReader&) {};
    m.Register(175, 0, 0, "Tqo_StageCtrl.HandlePrisonMessage", nothing);
    m.Register(175, 6, 255, "Tqo_StageCtrl.HandlePrisonMessage", nothing);
}

}  // namespace qc
