/*
 * Asks how much of the stall's takings to withdraw and sends the amount as a request. The Enter
 * key and the first button both lead to Confirm, which checks the text step by step; a refusal
 * puts focus and modal state back on the prompt, and only an amount that passes every check is
 * sent before the window closes. StallState's takings are read for display and for the limit, but
 * not reduced here.
 */
#include "features/economy/stall_money_form.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/economy/stall_form.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesEconomyStallMoneyFormInstances {
    Tuvo_InputEditForm_Money* MoneyB = nullptr;
    Tuvo_InputEditForm_Money* MoneyK = nullptr;
};

// One slot per variant, handed out by reference so that the shared open helper can fill it.
Tuvo_InputEditForm_Money*& StallMoneyForm(StallVariant variant) {
    auto& s = Instance<FeaturesEconomyStallMoneyFormInstances>();
    return variant == StallVariant::B ? s.MoneyB : s.MoneyK;
}

namespace {

Tqo_Button* StallMoneyButton(Tqo_GrBasic* parent, int32_t x, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, 102, 48, 20);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

}  // namespace

Tuvo_InputEditForm_Money::Tuvo_InputEditForm_Money(StallVariant variant) : Variant(variant) {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add004");
    AmountEditor = new Tqo_Editor(this);
    AmountEditor->SetBounds(18, 45, 140, 32);
    // Nine digits cap the input at 999999999, which Confirm relies on when it parses the text and
    // packs it into 32 bits.
    AmountEditor->SetMaxLength(9);
    AmountEditor->Picture = MenuPictureIndex("yes003");
    AmountEditor->FontColor = 0xFFE0;
    AmountEditor->Visible = true;
    AmountEditor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    const bool simplified = IsSimplifiedChinese(false);
    StallMoneyButton(this, 30, simplified ? "flw002s" : "flw002")->OnClick = [this] { Confirm(); };
    // Captures the variant instead of the form, as closing finds the form through its slot.
    StallMoneyButton(this, 112, simplified ? "flw003s" : "flw003")->OnClick = [variant] {
        CloseStallMoneyPrompt(variant);
    };
    Visible = true;
}

void Tuvo_InputEditForm_Money::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tuvo_InputEditForm_Money::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // Painted first so that the background picture lies beneath the takings text.
    Paint();
    DrawSizedText(0, 320, 221, 0, 0x001F, 0, 160, 12, "摊位内金额:" + std::to_string(StallState().Takings), true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_InputEditForm_Money::Open(TStallInOutItemForm* ownStall) {
    OwnStall = ownStall;
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(this, true);
    FocusEditor();
}

// Shared by Open and by each refusal in Confirm, so the player can type again at once.
void Tuvo_InputEditForm_Money::FocusEditor() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(AmountEditor);
    MenuHandler()->SetModal(true, this);
}

// Accepts empty text too, because the loop then finds nothing to reject; Confirm must test for
// empty before it calls this. A sign, space or decimal point fails.
bool Tuvo_InputEditForm_Money::IsAllDigits(const ByteString& text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void Tuvo_InputEditForm_Money::Confirm() {
    // A null note refuses silently; in both cases the prompt stays open.
    auto refuse = [this](const char* note) {
        if (note != nullptr) Context().MessageLog().AddNote(note, 2);
        FocusEditor();
    };
    const ByteString text = AmountEditor->Text;
    // Has to come before the parsing below, since std::stoull throws on text without digits.
    if (text.empty()) return refuse("请输入正确数字");
    if (!IsAllDigits(text)) {
        AmountEditor->Clear();
        return refuse(nullptr);
    }
    // At most nine digits: the sums below stay inside 64 bits.
    const uint64_t amount = std::stoull(text);
    // Without an own role the carried money counts as 0, leaving the amount alone to be held
    // against the limit.
    const uint64_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    // Reaching kCarryLimit exactly is allowed; one more is refused.
    if (amount + money > kCarryLimit) {
        AmountEditor->Clear();
        return refuse("玩家金额上限已满");
    }
    const int64_t takings = StallState().Takings;
    // Compared as signed values because takings are signed; withdrawing the full takings passes.
    if (static_cast<int64_t>(amount) > takings) {
        AmountEditor->Clear();
        return refuse("随身摊内无那么多金额！");
    }
    // Catches input such as "0" or "000", which passes the digit test; the text is left in the
    // editor.
    if (amount == 0) return refuse(nullptr);
    if (MsgSender() != nullptr) {
        // Sent as four bytes, lowest first: 1000 is 0x3E8 and goes out as E8 03 00 00.
        const auto v = static_cast<uint32_t>(amount);
        SendStallRequest(*MsgSender(), 50,
                         ByteString{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                                    static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)});
    }
    CloseStallMoneyPrompt(Variant);
}

void OpenStallMoneyPrompt(StallVariant variant, TStallInOutItemForm* ownStall) {
    OpenStallChild(StallMoneyForm(variant), variant, ownStall);
}

// Reached from inside the form's own button and Enter handlers, so the form must outlive this
// call; CloseStallChild frees it later for that reason.
void CloseStallMoneyPrompt(StallVariant variant) { CloseStallChild(StallMoneyForm(variant), variant); }

}  // namespace qc
