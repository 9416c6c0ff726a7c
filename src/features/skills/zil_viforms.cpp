/*
 * Shows three portable service menus as lists of clickable text lines. The base class draws the
 * lines and finds the one under the mouse; a click passes its index to the subclass's RunLine, and
 * a true result closes the menu. The menus do no banking or escort work themselves but send a
 * request or forward a named operation to another window. InstallViMenus registers an opener for
 * each, and the menu object is created the first time it is opened.
 */
#include "features/skills/zil_viforms.h"

#include <memory>
#include <string>
#include <utility>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/out_code_158.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "core/core_module.h"
#include "windows/command_panel_fields.h"
#include "world/qo_role.h"

namespace qc {

// Menus still open when the set is destroyed are deleted here. Each is taken off the menu handler
// first, so the handler is not left with a pointer to a deleted form.
struct FeaturesSkillsViMenuInstances {
    Tzil_VIBank* Bank = nullptr;
    Tzil_VIExpress* Express = nullptr;
    Tzil_VIBodyGuard* BodyGuard = nullptr;
    ~FeaturesSkillsViMenuInstances() {
        Free(Bank);
        Free(Express);
        Free(BodyGuard);
    }
    template <typename T>
    static void Free(T*& form) {
        if (form == nullptr) return;
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(form);
        delete form;
        form = nullptr;
    }
};

Tzil_VIBank*& VIBank() { return Instance<FeaturesSkillsViMenuInstances>().Bank; }
Tzil_VIExpress*& VIExpress() { return Instance<FeaturesSkillsViMenuInstances>().Express; }
Tzil_VIBodyGuard*& VIBodyGuard() { return Instance<FeaturesSkillsViMenuInstances>().BodyGuard; }

namespace {

// Colours in 16-bit 5-6-5 form: 0x07E0 sets only the green bits, 0xF800 only the red ones.
constexpr uint16_t kViTitleGreen = 0x07E0;
constexpr uint16_t kViLineRed = 0xF800;
constexpr uint16_t kViLineWhite = 0xFFFF;

// Without a role the action is refused, just as when it comes too soon.
bool ViRateAllows() { return OwnRole() != nullptr && OwnRole()->CheckActionRate(TickNow()); }

// The operation is looked up by its text, so the string has to match what the bank window expects.
void ViBankCall(const char* operation, std::vector<int32_t> values = {}) {
    NpcWindows().Open("economy", "TVy_BankHandle", NpcWindowCall{operation, std::move(values), {}, {}});
}

void ViEscortCall(const char* operation, int32_t kind) {
    NpcWindows().Open("economy", "TVy_BodyGaurdHandle", NpcWindowCall{operation, {kind}, {}, {}});
}

void ViSendBankOpen() {
    if (MsgSender() != nullptr) SendBankOpen(*MsgSender());
}

// Taking the send function as a parameter keeps the test for a missing sender in one place.
void ViExpressAsk(void (*send)(Tqo_MsgSender&)) {
    if (MsgSender() != nullptr) send(*MsgSender());
}

// Three menu lines share this request and differ only in the mode, which is kept in the high-level
// skill object and is not part of the call that sends the request.
void ViAuthList(uint8_t mode) {
    ViExpressAsk(SendExpressRequest47);
    EnsureHighLevelSkill().ExpressAuthMode = mode;
}

// Runs while the menu's own mouse handler is still active, so the form is released later and not
// deleted on the spot.
template <typename T>
void ViClose(T* form, T*& slot) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, form);
    if (slot == form) CloseAndFreeLater(slot);
}

// Makes the menu when there is none, registers it and shows it.
template <typename T>
void ViOpen(T*& slot) {
    if (slot == nullptr) {
        slot = new T();
        slot->BindGlobal(slot);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    }
    slot->Show();
}

// Takes the accessor, not the pointer, so each call looks at the current slot; the menu may have
// been created or closed since registration. The opener ignores the call's operation and values.
template <typename T>
void ViRegister(NpcServiceWindows& table, const char* name, T*& (*slot)()) {
    NpcServiceWindows::Opener o;
    o.exists = [slot] { return slot() != nullptr; };
    o.open = [slot](const NpcWindowCall&) { ViOpen(slot()); };
    table.Register(name, std::move(o));
}

}  // namespace

// RunLine acts on the position in this list alone, so the order of the text lines must match the
// cases in each subclass.
TZil_ViMenu::TZil_ViMenu(const char* title, std::vector<ByteString> lines) : Title(title), Lines(std::move(lines)) {
    SetBounds(92, 12, 599, 422);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("alf001");
}

void TZil_ViMenu::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

// Both edges of a line's rectangle belong to it (the simplest reading of "from ... to");
// the lines lie 28 pixels apart, so no two rectangles meet.
int32_t TZil_ViMenu::LineAt(int32_t x, int32_t y) const {
    int32_t chosen = -1;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const int32_t top = Top + 100 + 28 * static_cast<int32_t>(i);
        const int32_t right = Left + 70 + 10 * static_cast<int32_t>(Lines[i].size());
        if (x >= Left + 80 && x <= right && y >= top && y <= top + 13) chosen = static_cast<int32_t>(i);
    }
    return chosen;
}

void TZil_ViMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 221, Top + 50, 0, kViTitleGreen, 0, 154, 16, Title, true);
    // Uses the same test as MouseDown, so the line shown in red is the one a click would run.
    const int32_t hover = LineAt(handler.MouseX, handler.MouseY);
    for (size_t i = 0; i < Lines.size(); ++i) {
        const int32_t n = static_cast<int32_t>(Lines[i].size());
        const uint16_t colour = static_cast<int32_t>(i) == hover ? kViLineRed : kViLineWhite;
        DrawSizedText(0, Left + 80, Top + 100 + 28 * static_cast<int32_t>(i), 0, colour, 0, 10 * n, 16, Lines[i],
                      true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TZil_ViMenu::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y);
    if (line < 0) return;
    // False means the line was refused for now; the menu then stays open and the player can click
    // again.
    if (RunLine(line)) CloseMenu();
}

void TZil_ViMenu::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// ---- the portable bank --------------------------------------------------------------

Tzil_VIBank::Tzil_VIBank()
    : TZil_ViMenu("便 利 钱 庄", TextLines(BankMenu)) {}

bool Tzil_VIBank::RunLine(int32_t line) {
    switch (line) {
        case 0: ViBankCall("AskDeposit"); break;
        case 1:
            ViSendBankOpen();
            ViBankCall("SetMode", {0});
            break;
        case 2:
            if (!ViRateAllows()) return false;
            ViBankCall("OpenItemWindow");
            break;
        case 3:
            if (!ViRateAllows()) return false;
            ViSendBankOpen();
            ViBankCall("SetMode", {1});
            break;
        case 4: ViBankCall("AskTransferName"); break;
        default: break;
    }
    return true;
}

void Tzil_VIBank::CloseMenu() { ViClose(this, VIBank()); }

// ---- the portable logistics office ------------------------------------------------------

Tzil_VIExpress::Tzil_VIExpress()
    : TZil_ViMenu("随 身 物 流", TextLines(StorageMenu)) {}

// No line here is held back by the rate check, so every click on a line closes the menu.
bool Tzil_VIExpress::RunLine(int32_t line) {
    switch (line) {
        case 0: ViExpressAsk(SendExpressRequest42); break;
        case 1: ViAuthList(1); break;
        case 2: ViAuthList(2); break;
        case 3: ViExpressAsk(SendExpressRequest44); break;
        case 4: ViExpressAsk(SendExpressRequest40); break;
        case 5: ViAuthList(3); break;
        default: break;
    }
    return true;
}

void Tzil_VIExpress::CloseMenu() { ViClose(this, VIExpress()); }

// ---- the portable escort agency -----------------------------------------------------------

Tzil_VIBodyGuard::Tzil_VIBodyGuard()
    : TZil_ViMenu("随 身 镖 局", TextLines(EscortMenu)) {}

bool Tzil_VIBodyGuard::RunLine(int32_t line) {
    if (line == 0 || line == 1) {
        if (!ViRateAllows()) return false;
        // The escort agency sets the permission again when its consignment ends.
        if (line == 0) CommandPanel().CanOpenInventory = 0;
        ViEscortCall(line == 0 ? "OpenConsignWindow" : "AskConsignedItems", line + 1);
    }
    return true;
}

void Tzil_VIBodyGuard::CloseMenu() { ViClose(this, VIBodyGuard()); }

// Only the openers are registered; no window is created yet. Without a scene module there is no
// table to register in and the menus stay unavailable.
void InstallViMenus(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    ViRegister(scene->NpcWindows(), "Tzil_VIBank", &VIBank);
    ViRegister(scene->NpcWindows(), "Tzil_VIExpress", &VIExpress);
    ViRegister(scene->NpcWindows(), "Tzil_VIBodyGuard", &VIBodyGuard);
}

}  // namespace qc
