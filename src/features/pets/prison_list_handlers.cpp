#include "features/pets/prison_list_handlers.h"

#include <algorithm>

#include "base/payload_reader.h"
#include "core/client_context.h"
#include "features/pets/adopted_window.h"
#include "features/pets/zv_purelistform.h"
#include "net/msg_registry.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/command_battle_starts.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The keeper of the game's record point, named in the rescue note.
constexpr const char* kRecordPointKeeper = "店小二";

const Tqo_Player* PrisonPlayer(int32_t id) { return PlayerManager() ? PlayerManager()->Find(id) : nullptr; }

Tzv_PureListForm& PrisonListWindow() {
    const bool made = PureListForm() == nullptr;
    Tzv_PureListForm& w = AdoptedWindow(PureListForm());
    if (made) w.Title = "狱中玩家名单";
    return w;
}

// The own release time comes from the own record of the list; without one, or when it is
// already past, the break does not start. More than three game days left is refused.
void JailbreakTest(ClientContext& c, const std::vector<PrisonerRecord>& records) {
    if (OwnRole() == nullptr || SceneCtrl() == nullptr) return;
    const auto own = std::find_if(records.begin(), records.end(),
                                  [](const PrisonerRecord& rec) { return rec.Id == OwnRole()->CharacterId; });
    if (own == records.end()) return;
    const int64_t left = int64_t{own->ReleaseTime} - SceneCtrl()->Calendar;
    if (left < 0) return;
    if (left > 96) return c.MessageLog().AddNote("玩家监禁时间大于三天不能逃狱", 0);
    AttackJailGuard();
}

// Two bytes not used, then 8-byte records (prisoner id, release time); a partial record
// at the end is left.
void ShowPrisonerList(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const size_t n = r.Remaining() / 8;
    Tzv_PureListForm& w = PrisonListWindow();
    if (n == 0) {
        if (MenuHandler()) MenuHandler()->HideLater(&w);
        c.MessageLog().AddNote("目前无任何人在监狱里...", 0);
        return;
    }
    w.Records.assign(n, PrisonerRecord{});
    for (PrisonerRecord& rec : w.Records) {
        rec.Id = r.Int32();
        const Tqo_Player* p = PrisonPlayer(rec.Id);
        rec.Name = p ? p->GetName() : ByteString();
        rec.ReleaseTime = r.Int32();
    }
    if (w.Mode <= 2) return w.ShowList(w.Mode);
    if (w.Mode == 3) JailbreakTest(c, w.Records);
}

// Two bytes not used, the player id, the result; the list is asked again afterwards.
void ShowRescueResult(ClientContext& c, PayloadReader& r) {
    r.Byte();
    r.Skip(2);
    const int32_t id = r.Int32();
    const uint8_t result = r.Byte();
    const Tqo_Player* p = PrisonPlayer(id);
    Tzv_PureListForm* w = PureListForm();
    const ByteString name = p ? p->GetName() : w ? w->RescuedName : ByteString();
    ByteString note;
    if (result == 1) note = "救人成功_" + name + "已被传送至" + kRecordPointKeeper + "处(游戏记录点)";
    if (result == 2) note = "银两不足，救人失败！";
    if (result == 3) note = name + "不在线上" + "，" + "救人" + "失败" + "！";
    c.MessageLog().AddNote(note, 0);
    if (w && MsgSender()) SendPrisonListRequest(*MsgSender(), w->PrisonMap);
}

}  // namespace

void RegisterPrisonListHandlers(MessageRegistry& m) {
    m.Register(175, 1, 1, "Tqo_StageCtrl.ShowPrisonerList", ShowPrisonerList, RecordShape{3});
    m.Register(175, 2, 2, "Tqo_StageCtrl.ShowRescueResult", ShowRescueResult, RecordShape{8});
}

}  // namespace qc
