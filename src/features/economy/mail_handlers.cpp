/*
 * Decodes the server's mail messages into the shared MailBox and has the mail windows show the
 * result. Content and list messages refill their own state from scratch, reading entries until the
 * payload ends, and then call ShowMailContent or ShowMailList. Notices and text-message results
 * become lines in the message log or changes to the mail button.
 */
#include "features/economy/mail_handlers.h"

#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "engine/util/keys.h"
#include "features/economy/economy_module.h"
#include "features/economy/rud_mail_forms.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "windows/qo_controlform.h"

namespace qc {
namespace {

constexpr int32_t kSystemSender = 100000000;
constexpr uint8_t kProbeState = 250;
constexpr uint8_t kMailboxFullState = 255;

MailBox& MailOf(ClientContext& context) { return context.Module<EconomyModule>().Mail(); }

void MailNote(ClientContext& context, const ByteString& text) { context.MessageLog().AddNote(text, 0); }

// The server checks that the client is alive with a mail notice of a state no mail has;
// the answer is a fixed message of the installation.
void AnswerMailProbe() {
    const ByteString reply = Keys().Bytes("mail_probe_reply_hex");
    if (reply.size() != 2) throw PlainError("keys.ini: mail_probe_reply_hex must hold two bytes");
    if (Commute()) Commute()->QueueMessage(reply);
}

}  // namespace

void RegisterMailHandlers(MessageRegistry& m) {
    m.Register(62, "Tqo_StageCtrl.HandleMailList", HandleMailList);
    // Five bytes: the 32-bit sender and the state byte.
    m.Register(63, "Tqo_StageCtrl.HandleMailNotice", HandleMailNotice, RecordShape{5});
    m.Register(70, "Tqo_StageCtrl.HandleMailContent", HandleMailContent);
    m.Register(151, 1, 10, "Tqo_StageCtrl.HandleSmsSendResult", HandleSmsSendResult);
}

void SetMailButtonNewMail(bool flag) {
    if (ControlForm() != nullptr && ControlForm()->Bird != nullptr) ControlForm()->Bird->SetNewMail(flag);
}

void HandleMailContent(ClientContext& context, PayloadReader& r) {
    MailBox& box = MailOf(context);
    // Cleared first, so the window shows this message's mail. An entry that raises a range error
    // skips ShowMailContent below.
    box.ReadState.Clear();
    while (!r.AtEnd()) box.ReadState.ReadContentEntry(r);
    ShowMailContent(context);
}

void HandleMailList(ClientContext& context, PayloadReader& r) {
    MailBox& box = MailOf(context);
    box.ListState.Clear();
    while (!r.AtEnd()) {
        box.ListState.ReadListEntry(r);
        // One unread entry is enough to drop the flag, even when no window is opened below to
        // recount it.
        if (box.ListState.ReadFlags.back() == 0) SetMailAllRead(context, false);
    }
    // While the read or compose window is the current one the list is only kept.
    ShowMailList(context);
}

void HandleMailNotice(ClientContext& context, PayloadReader& r) {
    const int32_t sender = r.Int32();
    const uint8_t state = r.Byte();
    // Tested before the sender is looked at, so a probe leaves no note and does not touch the
    // button.
    if (state == kProbeState) return AnswerMailProbe();
    if (sender == kSystemSender) MailNote(context, "系统寄信给你");
    // The excess over the system number is the GM's number: 100000007 shows as GM7.
    if (sender > kSystemSender) MailNote(context, "客服中心 GM" + std::to_string(sender - kSystemSender) + "寄信给你");
    // Without a sender the notice only switches the button's picture: state 0 clears it, another
    // value sets it.
    if (sender == 0) return SetMailButtonNewMail(state != 0);
    if (state == kMailboxFullState) {
        ByteString name;
        // A sender whose name is not known gets no note; in both cases the new-mail picture and
        // the all-read flag stay unchanged.
        if (context.World().PlayerName(sender, name)) MailNote(context, name + "想寄信给你，但信箱已满");
        return;
    }
    SetMailButtonNewMail(true);
    SetMailAllRead(context, false);
}

void HandleSmsSendResult(ClientContext& context, PayloadReader& r) {
    const uint8_t sub = r.Byte();
    // Other codes are dropped before the points are read.
    if (sub != 1 && sub != 2) return;
    const int32_t points = r.Int32();
    MailNote(context, (sub == 1 ? "简讯发送成功  剩余点数:" : "简讯发送失败  剩余点数:") + std::to_string(points) + "点");
}

}  // namespace qc
