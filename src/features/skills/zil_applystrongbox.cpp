/*
 * Asks for a PIN and sends it with the request of the current mode. The installed link and the
 * registered NPC opener both lead to OpenApplyStrongBox, which builds the window when needed and
 * sets the mode. Confirm combines the PIN with the chosen entry of the shared SafeBoxList, then
 * Close wipes the editor, frees the window and may give control back to the list.
 * InstallSafeBoxWindows has to run before either route can reach the window.
 */
#include "features/skills/zil_applystrongbox.h"

#include <algorithm>

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/skills/zil_highlevelskill.h"
#include "features/skills/zil_savestuffform.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/mav_form.h"

namespace qc {

// The safe box's windows as the message handlers reach them.
class SkillsSafeBoxWindows final : public SafeBoxWindows {
public:
    void OpenPinWindow(SafeBoxPinMode mode) override { OpenApplyStrongBox(mode); }
    void OpenPorterWindow(uint8_t porterMode) override { OpenSaveStuffForm(porterMode); }
    // The answer can arrive after the porter window has closed; false tells the caller that no
    // window took the fee.
    bool PorterFee(uint16_t itemId, uint32_t fee) override {
        if (SaveStuffForm() == nullptr) return false;
        SaveStuffForm()->FeeAnswer(itemId, fee);
        return true;
    }
    void OpenStorageBoxWindow(uint8_t boxIndex) override { OpenStorageBoxStuffForm(boxIndex); }
    // The ownership flag and the porter target are kept in the high-level skill object, so they do
    // not depend on any window being open.
    bool HasSafeBox() override { return EnsureHighLevelSkill().HasSafeBox != 0; }
    void SetSafeBoxOwned() override { EnsureHighLevelSkill().HasSafeBox = 1; }
    void SetPorterTarget(uint8_t target) override { EnsureHighLevelSkill().PorterTarget = target; }
};

// The link sits beside the window pointer and not inside the window, because its address is handed
// out at installation and must stay valid while windows come and go.
struct FeaturesSkillsApplyStrongBoxInstances {
    Tzil_ApplyStrongBox* Window = nullptr;
    SkillsSafeBoxWindows Link;
};

Tzil_ApplyStrongBox*& ApplyStrongBox() { return Instance<FeaturesSkillsApplyStrongBoxInstances>().Window; }

namespace {

void Zero(ByteString& text) {
    // The bytes are overwritten before clear(), which only drops the length and may leave the
    // characters in the buffer.
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

// The item fields of the chosen entry and the count byte of a take request.
ByteString TakeFields(const SafeBoxEntry& e, uint8_t count) {
    // Six bytes: item id and variant with the low byte first, then the item byte and the count. Id
    // 0x1234 is written as 0x34, 0x12.
    ByteString b;
    b.push_back(static_cast<char>(e.ItemId & 0xFF));
    b.push_back(static_cast<char>(e.ItemId >> 8));
    b.push_back(static_cast<char>(e.Variant & 0xFF));
    b.push_back(static_cast<char>(e.Variant >> 8));
    b.push_back(static_cast<char>(e.ItemByte));
    b.push_back(static_cast<char>(count));
    return b;
}

}  // namespace

Tzil_ApplyStrongBox::Tzil_ApplyStrongBox() {
    SetBounds(300, 200, 238, 150);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add006");
    PinEditor = new Tqo_PasswdEditor(this);
    PinEditor->SetBounds(43, 71, 140, 32);
    PinEditor->SetMaxLength(kPinMaxBytes);
    PinEditor->Picture = MenuPictureIndex("yes003");
    PinEditor->SetFontColor(0xFFE0);
    PinEditor->SetBackColor(0);
    // Enter takes the same path as the OK button, so both end in Confirm and its wiping.
    PinEditor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    const bool simplified = IsSimplifiedChinese(false);
    OkButton = new Tqo_Button(this);
    OkButton->SetBounds(45, 110, 48, 20);
    OkButton->Picture = MenuPictureIndex(simplified ? "flw002s" : "flw002");
    OkButton->OnClick = [this] { Confirm(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->SetBounds(127, 110, 48, 20);
    CancelButton->Picture = MenuPictureIndex(simplified ? "flw003s" : "flw003");
    CancelButton->OnClick = [this] { Close(); };
}

// Covers a window destroyed without passing through Close; after Close it finds empty strings.
Tzil_ApplyStrongBox::~Tzil_ApplyStrongBox() { WipePin(); }

void Tzil_ApplyStrongBox::WipePin() {
    if (PinEditor == nullptr) return;
    // Both strings are zeroed before Clear, since a string that is already empty would leave Zero
    // no bytes to overwrite.
    Zero(PinEditor->Text);
    Zero(PinEditor->MaskedText);
    PinEditor->Clear();
}

// The mode is stored first because Paint and Confirm choose their text and request by it.
void Tzil_ApplyStrongBox::OpenInMode(SafeBoxPinMode mode) {
    Mode = mode;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(PinEditor);
    MenuHandler()->SetModal(true, this);
}

// Without a sender nothing goes out, but the window still closes and the PIN is wiped.
void Tzil_ApplyStrongBox::Confirm() {
    if (MsgSender() != nullptr) {
        ByteString pin = PinEditor->Text;
        SafeBoxList& box = SafeBox();
        switch (Mode) {
            case SafeBoxPinMode::Rent: SendStrongBoxApply(*MsgSender(), pin); break;
            case SafeBoxPinMode::TakeOne:
            case SafeBoxPinMode::TakeCount:
                // The server's answer notes what was taken; a count the request cannot
                // carry was refused before this window opened.
                if (const SafeBoxEntry* e = box.Chosen()) {
                    // The count travels in one byte, hence the limit of 1 to 255: a count of 256
                    // would be cast to 0. With no chosen entry or a count out of range, no request
                    // is sent.
                    const int32_t n = Mode == SafeBoxPinMode::TakeOne ? 1 : box.Amount;
                    if (n >= 1 && n <= 255) SendStrongBoxTake(*MsgSender(), pin, TakeFields(*e, static_cast<uint8_t>(n)));
                }
                break;
            case SafeBoxPinMode::Release: SendStrongBoxRequest44(*MsgSender(), pin); break;
        }
        // The local copy must be zeroed here, after the last send that reads it; WipePin reaches
        // only the editor's strings.
        Zero(pin);
    }
    Close();
}

void Tzil_ApplyStrongBox::Close() {
    WipePin();
    // The mode is copied before the window is given up for freeing, so the step after it needs no
    // member of this window.
    const SafeBoxPinMode mode = Mode;
    // This window lets go of the modal state before the list below can take it; the other order
    // would release after the list had become modal.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (ApplyStrongBox() == this) CloseAndFreeLater(ApplyStrongBox());
    // Taking one piece goes on from the list: it is modal again with its lines lit.
    if (mode == SafeBoxPinMode::TakeOne && Mav_Form() != nullptr) {
        // The highlight returns whenever the list form exists, but the form becomes modal only if
        // its list is shown. Cancelling in take-one mode comes through here as well.
        Mav_Form()->HoverHighlight = true;
        if (MenuHandler() != nullptr && Mav_Form()->ListShown()) MenuHandler()->SetModal(true, Mav_Form());
    }
}

void Tzil_ApplyStrongBox::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    switch (Mode) {
        case SafeBoxPinMode::Rent:
            DrawSizedText(0, Left + 12, Top + 14, 0, 31, 0, 210, 20,
                          "申请保险箱需要300万 月租费1万 每次使用还要收手续费 若要申请请输入暗码", true);
            break;
        case SafeBoxPinMode::TakeOne:
        case SafeBoxPinMode::TakeCount:
            DrawSizedText(0, Left + 22, Top + 36, 0, 31, 0, 210, 20, "提领物品请输入暗码", true);
            break;
        case SafeBoxPinMode::Release:
            DrawSizedText(0, Left + 42, Top + 18, 0, 31, 0, 160, 20, "不续租保险箱,请输入保险箱暗码", true);
            break;
    }
}

void Tzil_ApplyStrongBox::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// An existing window is reused: it only gets the new mode, focus and modal state.
void OpenApplyStrongBox(SafeBoxPinMode mode) {
    if (ApplyStrongBox() == nullptr) {
        Context().Adopt(ApplyStrongBox(), new Tzil_ApplyStrongBox());
        ApplyStrongBox()->BindGlobal(ApplyStrongBox());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ApplyStrongBox());
    }
    ApplyStrongBox()->OpenInMode(mode);
}

void InstallSafeBoxWindows(ClientContext& context) {
    InstalledSafeBoxLink() = &Instance<FeaturesSkillsApplyStrongBoxInstances>().Link;
    // The NPC service that gives up the box opens the window in its stop-renting mode.
    if (SceneModule* scene = context.FindModule<SceneModule>()) {
        NpcServiceWindows::Opener opener;
        opener.exists = [] { return ApplyStrongBox() != nullptr; };
        opener.open = [](const NpcWindowCall& call) {
            // A call without values means mode 3. Other numbers are checked before the cast, so a
            // value outside 0 to 3 opens nothing.
            const int32_t mode = call.values.empty() ? 3 : call.values.front();
            if (mode >= 0 && mode <= 3) OpenApplyStrongBox(static_cast<SafeBoxPinMode>(mode));
        };
        scene->NpcWindows().Register("Tzil_ApplyStrongBox", std::move(opener));
    }
}

}  // namespace qc
