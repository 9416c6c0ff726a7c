/*
 * Runs the bounty hunter's two requests: asking for a licence and posting a bounty on a named
 * target. Posting goes in steps, from the shared text prompt for the name to the handle's own
 * number prompt for the amount, and then to the server. TargetName carries the name from one step
 * to the next. Cancelling either prompt ends the sequence with nothing sent.
 */
#include "features/events/prize_hunter.h"

#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kHunterLicence = 40147;

struct EventsPrizeHunterInstances {
    TVy_PrizeHunterHandle* Handle = nullptr;
};

void HunterNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

TVy_PrizeHunterHandle*& PrizeHunterHandle() { return Instance<EventsPrizeHunterInstances>().Handle; }

TVy_PrizeHunterHandle& EnsurePrizeHunter() {
    if (PrizeHunterHandle() == nullptr) Context().Adopt(PrizeHunterHandle(), new TVy_PrizeHunterHandle());
    return *PrizeHunterHandle();
}

void DestroyPrizeHunter() {
    TVy_PrizeHunterHandle* handle = PrizeHunterHandle();
    // Emptied before the delete, so a callback looking for the handle finds null from here on.
    PrizeHunterHandle() = nullptr;
    delete handle;
}

TVy_PrizeHunterHandle::TVy_PrizeHunterHandle() {
    AmountPrompt = new Tqo_TextInputForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(AmountPrompt);
}

TVy_PrizeHunterHandle::~TVy_PrizeHunterHandle() {
    Tqo_TextInputForm* prompt = AmountPrompt;
    AmountPrompt = nullptr;
    // The prompt leaves the menu handler before it is deleted, so the handler keeps no pointer to
    // a freed form.
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(prompt);
    delete prompt;
}

void TVy_PrizeHunterHandle::RequestLicence() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Any value but 0 stops the request before the licence check, so just one note appears.
    if (role->Attr56 != 0) return HunterNote("您的PK值需为零");
    if (role->CountItem(kHunterLicence) > 0) return HunterNote("您身上已经有赏金猎人执照了");
    if (MsgSender() != nullptr) SendBountyLicence(*MsgSender());
}

void TVy_PrizeHunterHandle::PostBounty() {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptText("请输入悬赏对象姓名", [](bool ok, const ByteString& text) {
        // The callback looks the handle up again and captures no pointer, so an answer that comes
        // after DestroyPrizeHunter is dropped.
        if (PrizeHunterHandle() != nullptr) PrizeHunterHandle()->TargetEntered(ok, text);
    });
}

void TVy_PrizeHunterHandle::TargetEntered(bool ok, const ByteString& text) {
    if (!ok) return;
    TargetName = text;
    AmountPrompt->PromptNumber("请输入悬赏金额", 0, [](bool yes, int32_t number) {
        if (PrizeHunterHandle() != nullptr) PrizeHunterHandle()->AmountEntered(yes, number);
    });
}

void TVy_PrizeHunterHandle::AmountEntered(bool ok, int32_t number) {
    if (!ok) return;
    // A typed non-number comes as -1: it is refused rather than sent as FF FF FF FF.
    if (number < 0) return HunterNote("请输入正确数字");
    BountyAmount = number;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    // Widening both sides to 64 bits compares them by value, without a signed and unsigned mix.
    // Money equal to the bounty is enough.
    if (int64_t{role->Money} < int64_t{BountyAmount}) return HunterNote("您的钱不够喔");
    const ByteString name = CutGbk(TargetName, 255);
    if (MsgSender() != nullptr) SendBountyPost(*MsgSender(), name, BountyAmount);
}

}  // namespace qc
