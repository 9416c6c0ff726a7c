/*
 * Lets the player edit the five hawking lines of a stall, with one window slot per variant.
 * Opening goes through OpenStallChild, which creates the form when its slot is empty and then
 * calls Open to copy the lines from StallState into the editors. OK compares the editors with that
 * same state, sends and stores the differences, then closes; the other button closes without
 * storing anything.
 */
#include "features/economy/stall_hawk_form.h"

#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "features/economy/stall_form.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyStallHawkFormInstances {
    TSetHawkStringForm* HawkLinesB = nullptr;
    TSetHawkStringForm* HawkLinesK = nullptr;
};

// Returns the slot by reference because OpenStallChild assigns the new form to it when it is null.
TSetHawkStringForm*& SetHawkStringForm(StallVariant variant) {
    auto& s = Instance<FeaturesEconomyStallHawkFormInstances>();
    return variant == StallVariant::B ? s.HawkLinesB : s.HawkLinesK;
}

namespace {

Tqo_Button* HawkFormButton(Tqo_GrBasic* parent, int32_t x, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, 310, 74, 30);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

}  // namespace

TSetHawkStringForm::TSetHawkStringForm(StallVariant variant) : Variant(variant) {
    SetBounds(100, 50, 522, 397);
    Picture = MenuPictureIndex("market01");
    for (int32_t i = 0; i < 5; ++i) {
        auto* e = new Tqo_Editor(this);
        // Rows start at 80 and step by 45, so the third editor (i = 2) sits at 170; Paint places
        // the labels with the same step.
        e->SetBounds(200, 80 + 45 * i, 198, 32);
        e->Picture = MenuPictureIndex("cwugon26");
        e->SetMaxLength(20);
        e->Visible = true;
        Editors[static_cast<size_t>(i)] = e;
    }
    HawkFormButton(this, 140, "pad020")->OnClick = [this] { OkClick(); };
    HawkFormButton(this, 300, "pad021")->OnClick = [variant] { CloseStallHawkLines(variant); };
    Visible = true;
}

void TSetHawkStringForm::Paint() {
    static const auto kLabels = TextPointers(StallCallLabels);
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(2, Left + 150, Top + 30, 0, 0x0015, 0, 250, 24, "《请输入叫卖对话》", true);
    for (int32_t i = 0; i < 5; ++i) DrawSizedText(0, Left + 120, Top + 90 + 45 * i, 0, 0x0015, 0, 100, 24, kLabels[i], true);
}

void TSetHawkStringForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TSetHawkStringForm::Open(TStallInOutItemForm* ownStall) {
    OwnStall = ownStall;
    const TStallState& s = StallState();
    // Refills the editors on every open, so text from an earlier edit that was not confirmed is
    // replaced.
    for (size_t i = 0; i < Editors.size(); ++i) Editors[i]->SetText(s.HawkLines[i]);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(Editors[0]);
        MenuHandler()->SetModal(true, this);
    }
}

void TSetHawkStringForm::OkClick() {
    TStallState& s = StallState();
    // Counts filled editors wherever they stand: text in the first and fourth gives 2.
    int32_t count = 0;
    for (const Tqo_Editor* e : Editors)
        if (!e->Text.empty()) ++count;
    s.HawkLineCount = count;
    for (size_t i = 0; i < Editors.size(); ++i) {
        const ByteString& text = Editors[i]->Text;
        if (text == s.HawkLines[i]) continue;
        // The payload is a one-based line number followed by the text, so a change in the third
        // editor (i = 2) sends byte 3 first. A line that was emptied goes out as its number alone.
        if (MsgSender())
            SendStallRequest(*MsgSender(), Variant == StallVariant::B ? 23 : 44,
                             ByteString(1, static_cast<char>(i + 1)) + text);
        s.HawkLines[i] = text.substr(0, 20);
    }
    CloseStallHawkLines(Variant);
}

void OpenStallHawkLines(StallVariant variant, TStallInOutItemForm* ownStall) {
    OpenStallChild(SetHawkStringForm(variant), variant, ownStall);
}

void CloseStallHawkLines(StallVariant variant) { CloseStallChild(SetHawkStringForm(variant), variant); }

}  // namespace qc
