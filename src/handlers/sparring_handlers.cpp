/*
 * Turns sparring, ring and summons records into questions or notes for the player and queues the
 * answers. The dispatcher at the end picks a handler by sub-code; each handler reads the other
 * player's id first and then looks up the name in the player list. An invitation stores its kind
 * in shared state before it opens a countdown question, and the answer callback reads that kind to
 * choose the reply's sub-code. A ring offer likewise leaves its ring in shared state, while a
 * summons needs only the id carried as the question's tag. A sparring result also closes a
 * countdown question that is still pending.
 */
#include "handlers/sparring_handlers.h"

#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/sparring_maps.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_153_155.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// Nothing outside these handlers reads the sparring kind (0 single, 1 team) or the ring
// offered, so they are kept here.
struct HandlersSparringInstances {
    // Must be set before the question opens: the callback receives only the verdict and the
    // inviter's id.
    uint8_t SparringKind = 0;
    uint16_t PendingRing = 0;
};

HandlersSparringInstances& SparState() { return Instance<HandlersSparringInstances>(); }

constexpr int32_t kDeathDuelMap = 2807;
constexpr int32_t kQuestionSeconds = 60;
// The busy bit of the avatar's status byte.
constexpr uint8_t kSparBusyBit = 0x08;

// Bytes FF FF FF FF read as -1 and throw here, before a lookup or a reply can use them; 0 passes.
int32_t SparId(PayloadReader& r) {
    const int32_t v = r.Int32();
    if (v < 0) throw RangeError("an id with its top bit set");
    return v;
}

// The listed player's name; empty, and `known` false, for an id not in the list.
ByteString SparName(int32_t id, bool& known) {
    // A missing player manager gives the same result as an id that is not listed.
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    known = p != nullptr;
    return p ? p->GetName() : ByteString();
}

// Entry 0 of the man manager serves as the own avatar. Callers must test the result, which is null
// while there is no manager.
Tqo_Man* SparOwnAvatar() { return ManManager() ? ManManager()->GetMan(0) : nullptr; }

bool SparOwnIsMerchant() {
    const Tqo_Man* own = SparOwnAvatar();
    if (!own) return false;
    const uint8_t f = own->GetFigure();
    // Both ranges include their ends: 18 and 138 count, 19 and 137 do not. Without an avatar the
    // answer is false.
    return (f >= 11 && f <= 18) || (f >= 138 && f <= 145);
}

int32_t SparMapId() { return Context().Scene().CurrentMapId(); }

// The answer after the two refusal rules: a merchant answering its own id, a refusing map.
bool SparAnswerAccepted(bool accepted, int32_t inviter) {
    if (inviter == Context().OwnCharacter().OwnId() && SparOwnIsMerchant()) return false;
    // Checked when the answer is given, so a player who has changed map since the invitation is
    // judged by the new map.
    if (IsSparringRefusedMap(SparMapId())) return false;
    return accepted;
}

// Without a connection object the message is dropped silently.
void SparQueue(const OutMessage& m) {
    if (Commute()) Commute()->QueueMessage(m.Bytes());
}

void SparNote(ClientContext& c, const ByteString& text, uint8_t kind) { c.MessageLog().AddNote(text, kind); }

void SparringInvite(ClientContext& c, uint8_t sub, PayloadReader& r) {
    const int32_t inviter = SparId(r);
    bool known = false;
    ByteString text = SparName(inviter, known);
    // An unlisted inviter is dropped before the kind is stored, so a question already open keeps
    // the kind it was asked with.
    if (!known) return;
    if (sub == 33) {
        text += "邀请你单人切磋";
        if (SparMapId() == kDeathDuelMap) text += "，需扣除一张生死帖";
        SparState().SparringKind = 0;
    } else {
        const Tqo_Man* own = SparOwnAvatar();
        if (own && own->Group) text += own->Group->MemberIds.empty() ? "邀请你单人切磋" : "邀请你团体切磋";
        SparState().SparringKind = 1;
    }
    // A merchant is not asked: the handler ends with no question opened and no reply queued.
    if (SparOwnIsMerchant()) return;
    if (TMav_OKCancelForm* dialog = Mav_OKCancelForm(); dialog && dialog->CancelButton) dialog->CancelButton->Left = 100;
    // The inviter's id travels with the question and comes back as the callback's inviterId, so it
    // needs no place in the shared state.
    c.Questions().AskWithCountdown(inviter, text, kQuestionSeconds, SparringAnswerCallback);
    if (Mav_Form() && Mav_Form()->ListShown()) Mav_Form()->ClosePopup();
}

// An unlisted player does not stop this handler: the name is then empty and result 2 shows just
// "不在线上". A result outside 1-8 adds no note but still goes on to the pending question below.
void SparringAnswer(ClientContext& c, PayloadReader& r) {
    const int32_t other = SparId(r);
    const uint8_t result = r.Byte();
    bool known = false;
    const ByteString name = SparName(other, known);
    switch (result) {
        case 1: SparNote(c, name + "不同意切磋", 0); break;
        case 2: SparNote(c, name + "不在线上", 0); break;
        case 3: SparNote(c, name + "切磋叫战开关关闭", 0); break;
        case 4: SparNote(c, name + "取消切磋", 0); break;
        case 5: SparNote(c, "对方状态忙碌中,稍后再试", 0); break;
        case 6: SparNote(c, "开战", 0); break;
        case 7: SparNote(c, name + "没有生死帖，不能进行生死擂台", 0); break;
        case 8: SparNote(c, name + "取消比武", 0); break;
        case 9: SparNote(c, name + "不同意比武", 0); break;
        default: break;
    }
    // Held by reference, so the assignment at the end clears the stage's own flag. The flag also
    // guards the cancel: without it, a result arriving with no sparring question open could cancel
    // some other question in the same dialog.
    bool& pending = c.StageFlags().CountdownQuestionPending;
    if (!pending) return;
    // As a press of the second button: the open question is answered as refused.
    if (Mav_OKCancelForm()) Mav_OKCancelForm()->Cancel();
    pending = false;
}

// A player's name in the corner brackets of the punctuation table.
ByteString SparQuoted(const ByteString& name) {
    return ByteString(PunctuationMarks[14]) + name + ByteString(PunctuationMarks[15]);
}

void RingOffer(ClientContext& c, PayloadReader& r) {
    const int32_t asker = SparId(r);
    // Stored ahead of the question because the answer lambda captures nothing and gets only the
    // verdict and the asker's id.
    SparState().PendingRing = r.UInt16();
    bool known = false;
    const ByteString name = SparName(asker, known);
    c.Questions().AskOkCancel(asker, SparQuoted(name) + "询问你是否愿意接受他的对戒", [](bool ok, int32_t tag) {
        const uint16_t ring = SparState().PendingRing;
        // Only these two rings are answered; for another id nothing is sent, whichever button was
        // pressed.
        if (ring != 23045 && ring != 23046) return;
        SparQueue(OutMessage(155, 52).SignedInt(tag).Byte(ok ? 1 : 2).Word(ring));
    });
}

void RingAnswerResult(ClientContext& c, PayloadReader& r) {
    const int32_t other = SparId(r);
    const uint8_t result = r.Byte();
    bool known = false;
    const ByteString name = SparName(other, known);
    if (!known) return;
    if (result == 1) SparNote(c, SparQuoted(name) + "同意收下你的对戒", 2);
    if (result == 2) SparNote(c, SparQuoted(name) + "拒绝收下你的对戒", 2);
}

// One reason is enough. For the status byte, 0x0A & 0x08 gives 8 and counts as busy, while 0x07 &
// 0x08 gives 0 and does not.
bool SparOwnBusy() {
    if (Mav_DrillWugon()) return true;
    if (NpcWindows().Exists("TMav_NpcTalk")) return true;
    const Tqo_Man* own = SparOwnAvatar();
    return own && (own->Group || (own->StatusFlags & kSparBusyBit) != 0);
}

void SummonOffer(ClientContext& c, PayloadReader& r) {
    const int32_t summoner = SparId(r);
    bool known = false;
    const ByteString name = SparName(summoner, known);
    // A busy player is not asked: answer 3 goes back at once, the number that SummonResult shows
    // as busy on the summoner's side. The question itself yields only 1 or 2.
    if (SparOwnBusy()) return SparQueue(OutMessage(155, 54).SignedInt(summoner).Byte(3));
    c.Questions().AskOkCancel(summoner, "是否愿意接受『" + name + "』" + "的召唤", [](bool ok, int32_t tag) {
        SparQueue(OutMessage(155, 54).SignedInt(tag).Byte(ok ? 1 : 2));
    });
}

// Result 1 adds no note. An unlisted player ends the handler early, so even result 4, whose text
// has no name in it, stays silent then.
void SummonResult(ClientContext& c, PayloadReader& r) {
    const int32_t other = SparId(r);
    const uint8_t result = r.Byte();
    bool known = false;
    const ByteString name = SparName(other, known);
    if (!known) return;
    if (result == 2) SparNote(c, SparQuoted(name) + "不同意被召唤", 2);
    if (result == 3) SparNote(c, SparQuoted(name) + "忙碌中...", 2);
    if (result == 4) SparNote(c, "场景位置不对", 0);
}

}  // namespace

// A single invitation accepted on a permitted map goes out as 155/21 with the id and 1; a refused
// team one goes out as 155/24 with the id and 2.
void SparringAnswerCallback(bool accepted, int32_t inviterId) {
    const uint8_t answer = SparAnswerAccepted(accepted, inviterId) ? 1 : 2;
    const uint8_t kind = SparState().SparringKind;
    if (kind > 1 || MsgSender() == nullptr) return;
    OutMessage m(155, kind == 0 ? 21 : 24);
    m.SignedInt(inviterId).Byte(answer);
    m.Queue(*MsgSender());
}

// The result sub-codes 34 and 36 share a handler, as their records read alike. Only the
// invitations need the sub-code passed on, to tell single from team.
void HandleSparringMessage(ClientContext& context, uint8_t subCode, PayloadReader& payload) {
    switch (subCode) {
        case 33:
        case 35: return SparringInvite(context, subCode, payload);
        case 34:
        case 36: return SparringAnswer(context, payload);
        case 90: return RingOffer(context, payload);
        case 91: return RingAnswerResult(context, payload);
        case 92: return SummonOffer(context, payload);
        case 93: return SummonResult(context, payload);
        default: return;
    }
}

}  // namespace qc
