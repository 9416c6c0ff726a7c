/*
 * Runs the modal window in which a master types the conditions for teaching one art. Open looks up
 * the art's slot in the shared KFTeach state and fills the editors from it, or from defaults set
 * by the art's power. Confirm reads the editors, tests them against the power rules and the own
 * role, and only then writes the slot and sends one message. Draw keeps Current on the editor
 * under the mouse, and NextEditor steps on from there.
 */
#include "windows/zil_learnrestriction.h"

#include <charconv>
#include <optional>
#include <string>

#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct WindowsZilLearnRestrictionInstances {
    Tzil_LearnRestriction* Window = nullptr;
};

// Left edges of the four columns, relative to the window. Editor i stands in column i / 7 and row
// i % 7, so editor 25 is in column 3, row 4, at x 585 and y 86 + 33 * 4 = 218.
constexpr int32_t kRestrictionEditorX[4] = {140, 290, 438, 585};
constexpr int32_t kRestrictionCaptionX[4] = {63, 215, 363, 510};

int32_t RestrictionEditorY(int32_t i) { return 86 + 33 * (i % 7); }

// An editor's text as a signed 32-bit decimal; none for an empty or malformed text.
std::optional<int32_t> RestrictionValue(const ByteString& text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so 12a leaves `at` short of the end. A number beyond 32 bits gives an error, not a
    // wrapped value.
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return v;
}

}  // namespace

Tzil_LearnRestriction*& Zil_LearnRestriction() { return qc::Instance<WindowsZilLearnRestrictionInstances>().Window; }

Tzil_LearnRestriction::Tzil_LearnRestriction() {
    SetBounds(25, 52, 750, 408);
    Picture = MenuPictureIndex("teach01");
    for (int32_t i = 0; i < kEditors; ++i) {
        auto* e = new Tqo_Editor(this);
        e->SetBounds(kRestrictionEditorX[i / 7], RestrictionEditorY(i), 130, 26);
        e->SetMaxLength(8);
        e->SetFontColor(0xFFE0);
        e->SetBackColor(0);
        e->Picture = MenuPictureIndex(i <= 22 ? "seaf19" : "seaf18");
        // An untouched editor holds 0, which Confirm checks and sends; only an emptied editor is
        // left out.
        e->SetText("0");
        e->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
        e->OnTab = [this](uint16_t&, uint32_t) { NextEditor(); };
        Editors[static_cast<std::size_t>(i)] = e;
    }
    auto button = [this](Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
        b->SetBounds(x, y, w, h);
        b->Picture = MenuPictureIndex(picture);
        return b;
    };
    ConfirmButton = button(new Tqo_Button(this), 195, 330, 74, 30, "pad020");
    ConfirmButton->OnClick = [this] { Confirm(); };
    ReleaseButton = button(new Tqo_Button(this), 495, 330, 74, 30, "pad021");
    ReleaseButton->OnClick = [this] { ReleaseSlot(); };
    CloseButton = button(new Tqo_CloseButton(this), 685, 43, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    Visible = true;
}

Tzil_LearnRestriction::~Tzil_LearnRestriction() {
    // A closed window may be destroyed after a new one has taken the pointer, so only its own
    // entry is cleared.
    if (Zil_LearnRestriction() == this) Zil_LearnRestriction() = nullptr;
}

Tzil_LearnRestriction& Tzil_LearnRestriction::Instance() {
    if (Zil_LearnRestriction() == nullptr) {
        Zil_LearnRestriction() = new Tzil_LearnRestriction();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(Zil_LearnRestriction());
    }
    return *Zil_LearnRestriction();
}

void Tzil_LearnRestriction::Note(const ByteString& text) const { Context().MessageLog().AddNote(text, 1); }

void Tzil_LearnRestriction::Open(int32_t artId, const ByteString& name) {
    TVy_KFManager* kf = KFManager();
    if (kf == nullptr) return;
    TeachState& s = KFTeach();
    ArtId = artId;
    ArtName = name;
    Power = artId > 9999 ? SelfArtPowerOf(s, artId) : kf->GetArtPower(artId, 100);
    KindEditor = ConditionKindEditor(*kf, artId);
    // An index outside 0..25 is ignored, so a KindEditor of -1 sets nothing.
    auto put = [this](int32_t i, const char* text) {
        if (i >= 0 && i < kEditors) Editors[static_cast<std::size_t>(i)]->SetText(text);
    };
    // Defaults by power: from 31 up, 8000000 in editor 25 and 80 in KindEditor; above 25, 4000000;
    // from 21 to 25, 2000000. A power of 25 thus gets 2000000 and 25.5 gets 4000000.
    if (Power >= 31) {
        put(25, "8000000");
        put(KindEditor, "80");
    } else if (Power > 25) {
        put(25, "4000000");
    } else if (Power >= 21) {
        put(25, "2000000");
    }
    // The art's own slot first: a free slot before it would split its conditions in two.
    // With all 16 slots holding other arts the art gets none: its conditions are still
    // set and sent, but kept nowhere here (another art's slot must not take them).
    Slot = FindConditionSlot(s, artId);
    if (Slot >= 0) {
        LearnConditionRecord& slot = s.LearnConditions[static_cast<std::size_t>(Slot)];
        // A slot this art already holds replaces the defaults above with its stored values. A free
        // one is claimed here, before anything is confirmed.
        if (slot.ArtId == artId) {
            ShowSlotValues();
        } else {
            slot.ArtId = static_cast<uint16_t>(artId);
            if (IsUltimateMove(artId)) {
                put(25, "8000000");
                put(KindEditor, "80");
            }
        }
    }
    SetVisible(true);
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(Editors[static_cast<std::size_t>(Current)]);
        MenuHandler()->SetModal(true, this);
    }
}

void Tzil_LearnRestriction::ShowSlotValues() {
    if (KFManager() == nullptr || Slot < 0) return;
    const LearnConditionRecord& slot = KFTeach().LearnConditions[static_cast<std::size_t>(Slot)];
    for (int32_t i = 0; i < kEditors; ++i)
        Editors[static_cast<std::size_t>(i)]->SetText(std::to_string(slot.Values[static_cast<std::size_t>(i)]));
}

void Tzil_LearnRestriction::Confirm() {
    const Tqo_Role* role = OwnRole();
    if (KFManager() == nullptr || role == nullptr || ArtId == 0) return;
    // Every editor is read and checked before anything is stored: a refusal leaves the
    // slot as it was.
    std::array<std::optional<int32_t>, kEditors> values{};
    std::array<int64_t, kEditors> numbers{};
    for (int32_t i = 0; i < kEditors; ++i) {
        const ByteString& text = Editors[static_cast<std::size_t>(i)]->Text;
        // A blank editor counts as 0 for the power rules but has no entry in `values`, so it is
        // neither stored nor sent and the slot keeps its earlier value.
        if (text.empty()) continue;
        values[static_cast<std::size_t>(i)] = RestrictionValue(text);
        if (!values[static_cast<std::size_t>(i)]) return;  // not a number: nothing is sent
        numbers[static_cast<std::size_t>(i)] = *values[static_cast<std::size_t>(i)];
    }
    if (const ByteString refusal = CheckConditionPowerRules(Power, ArtId, KindEditor, numbers); !refusal.empty())
        return Note(refusal);
    for (int32_t i = 0; i < kEditors; ++i) {
        if (!values[static_cast<std::size_t>(i)]) continue;
        if (const ByteString refusal = CheckLearnCondition(*role, i, numbers[static_cast<std::size_t>(i)]); !refusal.empty())
            return Note(refusal);
    }
    LearnConditionRecord* slot = Slot >= 0 ? &KFTeach().LearnConditions[static_cast<std::size_t>(Slot)] : nullptr;
    // The message is the art id, then an index byte and a packed value for each filled editor, so
    // the editors' order is part of the format.
    ByteString payload = PackInt32(static_cast<uint32_t>(ArtId));
    for (int32_t i = 0; i < kEditors; ++i) {
        if (!values[static_cast<std::size_t>(i)]) continue;
        const int32_t v = *values[static_cast<std::size_t>(i)];
        if (slot != nullptr) slot->Values[static_cast<std::size_t>(i)] = v;
        // Writing the parsed number back tidies the text: 007 becomes 7.
        Editors[static_cast<std::size_t>(i)]->SetText(std::to_string(v));
        payload += ByteString(1, static_cast<char>(i)) + PackInt32(static_cast<uint32_t>(v));
    }
    if (MsgSender() != nullptr) SendLearnRestrictionSet(*MsgSender(), payload);
    Note("你要传授的武功学习条件已经设定成功");
}

// Clears only the slot's art id. The stored values stay, and showing them again drops numbers
// typed but not confirmed.
void Tzil_LearnRestriction::ReleaseSlot() {
    if (KFManager() == nullptr || Slot < 0) return;
    KFTeach().LearnConditions[static_cast<std::size_t>(Slot)].ArtId = 0;
    ShowSlotValues();
}

void Tzil_LearnRestriction::NextEditor() {
    Current = Current >= kEditors - 1 ? 0 : Current + 1;
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(Editors[static_cast<std::size_t>(Current)]);
}

// Moves Current but not the focus, so Tab goes on from the editor the mouse last crossed. Over a
// gap Current stays as it was: rows are 33 apart and editors 26 high, which leaves 7 pixels
// between them.
void Tzil_LearnRestriction::TrackEditorUnderMouse(int32_t x, int32_t y) {
    for (int32_t i = 0; i < kEditors; ++i) {
        const int32_t ex = kRestrictionEditorX[i / 7], ey = RestrictionEditorY(i);
        if (x >= ex && x < ex + 130 && y >= ey && y < ey + 26) Current = i;
    }
}

// Runs from the OnClick of a button that is a child of this window, so the window is handed to
// FreeLater instead of being deleted here. The pointer is cleared at once, so the next Instance
// makes a new window.
void Tzil_LearnRestriction::Close() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->FreeLater(this);
    }
    if (Zil_LearnRestriction() == this) Zil_LearnRestriction() = nullptr;
}

void Tzil_LearnRestriction::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // size() counts bytes, so a name of two double-byte characters gets 14 * 4 = 56 pixels.
    const int32_t nameWidth = 14 * static_cast<int32_t>(ArtName.size());
    DrawSizedText(0, Left + 68, Top + 50, 0, 2016, 0, nameWidth, 16, ArtName, true);
    DrawSizedText(2, Left + 208, Top + 50, 0, 2016, 0, 406, 24, "传 授 武 功 学 习 条 件 设 定", true);
    for (int32_t i = 0; i < kEditors; ++i) {
        const ByteString label = kConditionLabels[static_cast<std::size_t>(i)];
        DrawSizedText(0, Left + kRestrictionCaptionX[i / 7], Top + 90 + 33 * (i % 7), 0, 0xFFFF, 0,
                      14 * static_cast<int32_t>(label.size()), 16, label, true);
    }
}

void Tzil_LearnRestriction::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    TrackEditorUnderMouse(handler.MouseX - Left, handler.MouseY - Top);
    Paint();
    // The window under the mouse takes the press, so that no click falls through to the map.
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
