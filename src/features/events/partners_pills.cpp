/*
 * Handles the server's pill and partnership messages and sends the answers to several yes-or-no
 * questions. Pill messages either open the distribution window or report a result, which may add a
 * note and close it. Partnership messages update the shared PartnerState and write notes naming
 * characters in view. The invitation's sender is kept in that state until AnswerPartnerInvitation
 * reads it, so it must be stored before the question is asked. The other answer functions do not
 * use the partnership state.
 */
#include "features/events/partners_pills.h"

#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "net/msg_registry.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "windows/growth_window_links.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct PartnerInstances {
    PartnerState State;
};

// The role setting that lets partner invitations be asked.
constexpr int kPartnershipOption = 70;

void PartnerNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The name of a character in view; false when it is not in view.
bool VisibleName(int32_t id, ByteString& name) {
    const Tqo_Man* man = ManManager() ? ManManager()->Find(id) : nullptr;
    if (!man) return false;
    name = man->GetName();
    return true;
}

// The result note of a pill sub-code with result 1; empty for those without one.
const char* FirstResultNote(uint8_t sub) {
    switch (sub) {
        case 2: return "您已经使用过脱胎换骨丹";
        case 3: return "您已经使用过易筋洗髓丹";
        case 6: return "吃红蛋的数量太多";
        case 8: return "一生最多吃10颗";
        case 10: case 12: case 14: case 18: case 20: return "使用超过次数";
        default: return "";
    }
}

void HandleRebirth(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    if (sub == 0 || sub > 25) return;
    // Sub-codes 1, 4 and the odd ones from 5 to 23 open the window with seven bytes of data. What
    // is left, 2, 3, the even ones from 6 to 24, and 25, carries a result byte instead.
    if (sub == 1 || (sub % 2 == 1 && sub >= 5 && sub <= 23) || sub == 4) {
        GrowthWindowSlot().Get().OpenRebirthWindow(sub, r.Bytes(7));
        return;
    }
    const uint8_t result = r.Byte();
    if (sub == 25) {
        static const char* const kPerfect[] = {"已使用过完美属性丹", "已拥有基本武功，无法使用此物品", "初始属性错误，不能使用",
                                               "已佩戴用于属性的装备，无法使用此物品"};
        // Results start at 1 and the array at 0. Other results write no note, but the window
        // closes all the same.
        if (result >= 1 && result <= 4) PartnerNote(kPerfect[result - 1]);
        GrowthWindowSlot().Get().CloseRebirthWindow();
        return;
    }
    // 2 and 3 keep the window open on other results; the rest close it whatever came.
    if (result == 1) {
        const ByteString note = FirstResultNote(sub);
        // Sub-codes 16, 22 and 24 have no text for result 1, so they close the window without a
        // note.
        if (!note.empty()) PartnerNote(note);
    } else if (result == 2) {
        PartnerNote("您所设定的属性值不符合规定");
    } else if (result == 3) {
        PartnerNote("设定属性成功");
    }
    // With result 4, sub-code 2 leaves the window open for another try, while sub-code 6 closes
    // it.
    if (sub >= 6 || (result >= 1 && result <= 3)) GrowthWindowSlot().Get().CloseRebirthWindow();
}

void HandlePartner(ClientContext&, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    PartnerState& state = Partners();
    ByteString name;
    // Writes the note just when the character is in view; otherwise the message passes without a
    // trace, as there is no name to show.
    auto named = [&](int32_t id, const char* before, const char* after) {
        if (VisibleName(id, name)) PartnerNote(ByteString(before) + name + after);
    };
    switch (sub) {
        case 1: {
            const int32_t id = r.Int32();
            // With the setting off the invitation is dropped: no question, no stored inviter and
            // no reply to the server.
            if (!GameSet() || GameSet()->Options[kPartnershipOption] == 0) return;
            state.InviterId = id;
            if (VisibleName(id, name))
                Context().Questions().AskOkCancel(0, name + "想要邀你成为合体对象",
                                                  [](bool ok, int32_t) { AnswerPartnerInvitation(ok); });
            return;
        }
        case 2: named(r.Int32(), "", "对你使用感情培养指令"); return;
        case 3: named(r.Int32(), "", "与你取消合体关系"); return;
        case 4: PartnerNote("使用感情培养指令成功"); return;
        case 5: PartnerNote("合体对象不在线上"); return;
        case 6: PartnerNote("配合度不足"); return;
        case 7: PartnerNote("您没有合体对象"); return;
        case 8: named(r.Int32(), "", "已有其他合体对象"); return;
        case 9: {
            const int32_t id = r.Int32();
            // Stored before the name lookup, so the partnership is recorded even when the partner
            // is out of view and no note appears.
            state.PartnerId = id;
            named(id, "", "与您成为合体对象");
            return;
        }
        case 10: named(r.Int32(), "指定", "成为合体对象失败"); return;
        case 11: {
            const int32_t id = r.Int32();
            const uint8_t cooperation = r.Byte();
            const uint8_t tacit = r.Byte();
            // A negative id leaves the partner and both values as they were, although the whole
            // record has been read.
            if (id < 0) return;
            state.PartnerId = id;
            state.Cooperation = cooperation;
            state.Tacit = tacit;
            PartnerNote("目前的配合度:" + std::to_string(cooperation) + " " + "目前默契值:" + std::to_string(tacit));
            return;
        }
        case 12:
            state.Cooperation = r.Byte();
            PartnerNote("目前的配合度:" + std::to_string(state.Cooperation));
            return;
        default: return;
    }
}

}  // namespace

PartnerState& Partners() { return Instance<PartnerInstances>().State; }

void AnswerPartnerInvitation(bool ok) {
    // Both choices are sent, 1 for yes and 2 for no, to the inviter stored last.
    if (MsgSender()) SendRoleRequest144Option(*MsgSender(), 2, Partners().InviterId, ok ? 1 : 2);
}

void AnswerAffectionRequest(bool ok) {
    // The text is one raw byte of value 1 or 2, not the digit character.
    if (MsgSender()) SendPersonalRequest(*MsgSender(), 10, std::string(1, static_cast<char>(ok ? 1 : 2)));
}

void AnswerChildWish(bool ok) {
    if (MsgSender()) SendPersonalRequest(*MsgSender(), 12, std::string(1, static_cast<char>(ok ? 1 : 2)));
}

void AnswerMonthlyRent(bool ok, int32_t amount) {
    // Unlike the other answers here, a refusal sends nothing.
    if (!ok) return;
    // Without an own role the money counts as 0, so a rent above 0 is turned down with the note.
    const uint32_t money = OwnRole() ? OwnRole()->Money : 0;
    // The sign is tested first because the cast would turn -1 into 4294967295, more than the money
    // could cover. Equal amounts pass: 500 covers a rent of 500. The request itself does not carry
    // the amount.
    if (amount < 0 || money >= static_cast<uint32_t>(amount)) {
        if (MsgSender()) SendStrongBoxRequest40(*MsgSender());
        return;
    }
    PartnerNote("你的金钱不足 缴月租费失败");
}

void RegisterPartnerPillHandlers(MessageRegistry& m) {
    m.Register(176, "Tqo_StageCtrl.OnRebirthMessage", HandleRebirth, RecordShape{1});
    m.Register(179, "Tqo_StageCtrl.OnPartnerMessage", HandlePartner, RecordShape{1});
}

}  // namespace qc
