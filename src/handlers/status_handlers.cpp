/*
 * Applies short server records to the client's state: timed effects, walking speed, month-fee
 * answers, the overnight rest and the battle tally. The registration at the end binds each handler
 * to its message code, and the handlers act on the own role, the scene, the cursor and the message
 * log. An inn rest takes two records: phase 1 raises the resting flags and shows the rest cursor,
 * and phase 2 brings the money and outcome and, on success, refills the character. The tally lines
 * and the server-state flag share one instance, reached through the two accessors.
 */
#include "handlers/status_handlers.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "base/game_tick.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "net/out_codes_001_027.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "ui/qo_editor.h"
#include "windows/growth_window_links.h"
#include "windows/qo_controlform.h"
#include "windows/qo_messageform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/own_status.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {
namespace {

struct HandlersStatusInstances {
    std::vector<ByteString> BattleTallyLines;
    uint8_t ServerStateFlag = 0;
};

constexpr uint8_t kRestFailed = 2;
constexpr uint8_t kBaseSpeed = 20;
constexpr int32_t kRestCursor = 15;
constexpr size_t kTallyEntries = 6;

void StatusNote(ClientContext& context, const ByteString& text, int32_t kind = 0) {
    context.MessageLog().AddNote(text, kind);
}

// The count is tested as well as the manager, so the role is not asked to update an avatar while
// no man exists.
void StatusRefreshFlags() {
    if (OwnRole() != nullptr && ManManager() != nullptr && ManManager()->Count > 0) OwnRole()->UpdateAvatarStatusFlags();
}

// Cases that break, unknown sub-codes included, end in the status flag refresh; 4, 5 and 6 return
// before it.
void HandleCharacterEffects(ClientContext& context, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    switch (sub) {
    case 1:
        if (OwnRole() != nullptr) OwnRole()->GuardianSmoke = 1;
        StatusNote(context, "使用守护者之烟");
        break;
    case 2:
        if (OwnRole() != nullptr) OwnRole()->GuardianSmoke = 0;
        StatusNote(context, "守护者之烟失效了");
        break;
    case 3:
        ServerStateFlag() = 1;
        break;
    case 4:
        // The link layer has taken the connection seed from this record already; the
        // builder's reply to it sends nothing.
        if (MsgSender() != nullptr) SendSeedReply(*MsgSender());
        return;
    case 5:
    // Both sub-codes carry an id and a speed byte and set the speed the same way; 5 also adds a
    // note when the id is the own character's.
    case 6: {
        const int32_t id = r.Int32();
        const uint8_t speed = r.Byte();
        if (sub == 5 && OwnRole() != nullptr && id == OwnRole()->CharacterId) {
            // Speed 25 notes the lightness, 20 notes its end, and 15 notes nothing, though it is
            // still set on the walker below.
            if (speed > kBaseSpeed) StatusNote(context, "你感到身轻如燕...", 1);
            else if (speed == kBaseSpeed) StatusNote(context, "轻功效果已结束", 1);
        }
        if (Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr) {
            // Keep this order: the walk clock is updated while the old speed is still in force.
            man->UpdateWalkClock();
            man->SetSpeed(speed);
        }
        return;
    }
    default: break;
    }
    StatusRefreshFlags();
}

void HandleMonthFeePoints(ClientContext& context, PayloadReader& r) {
    switch (r.Byte()) {
    case 1:
        context.Questions().AskOkCancel(0, "点数确定要转成月费吗？", [](bool ok, int32_t) {
            // The answer comes later than this record, so the session is looked up again then and
            // may be gone.
            if (CurrentSession() != nullptr) CurrentSession()->OnMonthFeeAnswer(ok);
        });
        break;
    case 2:
        Required(MessageForm()).ShowMessageBox("剩余点数不足以转成月费");
        break;
    case 3: OwnStatus().ChatDrinkFree = 1; break;
    case 4: OwnStatus().ChatDrinkFree = 0; break;
    case 5: StatusNote(context, "你已服用过千年灵蛇胆"); break;
    case 6:
        if (OrgManager() != nullptr) OrgManager()->ReadRanking(r);
        // Only the sub-code has been read so far; the ranking reader takes over the same reader
        // from the byte after it.
        break;
    default: break;
    }
}

void RestCursorOff() {
    if (GameCursor() != nullptr) GameCursor()->SetActionMode(false);
}

void HandleInnRestResult(ClientContext& context, PayloadReader& r) {
    const uint8_t phase = r.Byte();
    const uint8_t outcome = r.Byte();
    if (phase == 1) {
        // Only 2 means failure; every other outcome counts as success, in both phases. A failure
        // here leaves before the flags and the cursor are touched.
        if (outcome == kRestFailed) {
            StatusNote(context, "休息失败");
            return context.Scene().FinishEffect();
        }
        StatusNote(context, "过夜休息...");
        if (SceneCtrl() != nullptr) SceneCtrl()->RegenTick = TickNow();
        Resting() = true;
        RestRegenOn() = true;
        if (Tqo_Cursor* cursor = GameCursor()) {
            // The cursor file is loaded into slot 15 before that slot is selected.
            cursor->LoadScreenCursor(kRestCursor, "cursor\\cur40_02.ani");
            cursor->SetCursor(kRestCursor);
            cursor->SetActionMode(true);
        }
        if (ControlForm() != nullptr && ControlForm()->Visible && ControlForm()->ChatEditor != nullptr &&
            MenuHandler() != nullptr)
            MenuHandler()->SetFocus(ControlForm()->ChatEditor);
        return;
    }
    if (phase != 2) return;
    // A phase-2 record of only its two bytes carries no money: the money stays as it is.
    if (r.Remaining() >= 4) {
        // Applied before the outcome is tested, so a failed rest updates the money too.
        const uint32_t money = r.UInt32();
        if (OwnRole() != nullptr) OwnRole()->Money = money;
    }
    if (outcome == kRestFailed) {
        StatusNote(context, "休息失败");
        RestCursorOff();
        return context.Scene().FinishEffect();
    }
    // Reached only after a successful rest: the four pools go to their maxima, and the two
    // attributes to a fixed 100.
    if (Tqo_Role* role = OwnRole()) {
        role->Attr52 = 100;
        role->Attr54 = 100;
        role->Jing = role->JingMax;
        role->Qi = role->QiMax;
        role->Shen = role->ShenMax;
        role->Neili = role->NeiliMax;
    }
    RestCursorOff();
    StatusNote(context, "结束休息,你感到精神饱满.");
    Resting() = false;
    context.Scene().FinishEffect();
}

void HandleMuteAndBattleTally(ClientContext&, PayloadReader& r) {
    // The registration passes sub-codes 4 to 255 here, but only 5 with data after it acts. A bare
    // 5 leaves the previous tally in place.
    if (r.Byte() != 5 || r.AtEnd()) return;
    std::vector<ByteString>& lines = BattleTallyLines();
    lines.clear();
    int64_t total = 0;
    // Takes six entries of three bytes, a count word and a number byte, 18 bytes in all. Counts
    // 10, 20, 0, 0, 0 and 5 give six lines, a blank one and a total of 35.
    for (size_t i = 0; i < kTallyEntries; ++i) {
        const uint16_t count = r.UInt16();
        const uint8_t number = r.Byte();
        total += count;
        lines.push_back("获得实战:" + std::to_string(count) + " 场次" + std::to_string(number));
    }
    lines.emplace_back();
    lines.push_back("获得总实战:" + std::to_string(total));
    GrowthWindowSlot().Get().ShowGmAttributeList(lines);
}

}  // namespace

std::vector<ByteString>& BattleTallyLines() { return Instance<HandlersStatusInstances>().BattleTallyLines; }
uint8_t& ServerStateFlag() { return Instance<HandlersStatusInstances>().ServerStateFlag; }

// Each shape covers the bytes its handler reads whatever the sub-code: two for the rest's phase
// and outcome, one for the sub-code of 153 and 157. The speed record of 153 reads five more bytes
// on its own.
void RegisterStatusHandlers(MessageRegistry& m) {
    m.Register(95, "Tqo_StageCtrl.HandleInnRestResult", HandleInnRestResult, RecordShape{2});
    m.Register(153, "Tqo_StageCtrl.HandleCharacterEffects", HandleCharacterEffects, RecordShape{1});
    m.Register(157, "Tqo_StageCtrl.HandleMonthFeePoints", HandleMonthFeePoints, RecordShape{1});
    m.Register(140, 4, 255, "Tqo_StageCtrl.HandleMuteAndBattleTally", HandleMuteAndBattleTally);
}

}  // namespace qc
