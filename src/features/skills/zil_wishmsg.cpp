/*
 * Carries a wish from the scene's window table to the screen and, for a written one, on to the
 * server. An opener reuses the single instance or makes it, stores it in its global, adds it to
 * the menu handler and then passes the call's lantern on. The writing window keeps that lantern
 * until SendWish pairs it with the memo's text, while the reading window only displays what the
 * call brought. Both end in Close, which drops the modal state before it gives the window up
 * through its global.
 */
#include "features/skills/zil_wishmsg.h"

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "platform/vk.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/mav_memo.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

// One pointer per window, shared by the openers, their exists checks and Close; null means that no
// such window is open.
struct FeaturesSkillsWishMsgInstances {
    Tzil_EditWishMsg* Edit = nullptr;
    Tzil_ReadWishMsg* Read = nullptr;
};

Tzil_EditWishMsg*& EditWishMsg() { return Instance<FeaturesSkillsWishMsgInstances>().Edit; }
Tzil_ReadWishMsg*& ReadWishMsg() { return Instance<FeaturesSkillsWishMsgInstances>().Read; }

namespace {

// The wish memo: Escape leaves the writing window without sending, so a player who does not
// want to wish is not held in it.
class WishMemo final : public TMav_Memo {
public:
    WishMemo(Tzil_EditWishMsg* owner) : TMav_Memo(owner), owner_(owner) {}
    void KeyDown(uint16_t& key, uint32_t shift) override {
        if (key == platform::VK_ESCAPE) {
            // The key is passed by reference, so zeroing it keeps the caller from acting on Escape
            // as well.
            key = 0;
            // The memo belongs to the window that is closing, so the handler returns at once and
            // skips the base class.
            owner_->Close();
            return;
        }
        TMav_Memo::KeyDown(key, shift);
    }

private:
    Tzil_EditWishMsg* owner_;
};

// Visible is set before the handler test, so without a menu handler the window is still marked as
// shown but gets neither focus nor modal state. The focus goes to the memo when writing and to the
// window itself when reading.
void WishShowModal(Tqo_Form* w, Tqo_GrBasic* focus) {
    w->Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(w, true);
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, w);
}

}  // namespace

// ---- writing ------------------------------------------------------------------------------

Tzil_EditWishMsg::Tzil_EditWishMsg() {
    const bool simplified = IsSimplifiedChinese(false);
    SetBounds(214, 209, 353, 217);
    Picture = MenuPictureIndex(simplified ? "org016s" : "org016");
    Memo = new WishMemo(this);
    Memo->SetBounds(49, 57, 252, 100);
    // Two separate limits: 100 for the whole wish and 30 bytes for one line. A longer wish
    // therefore spans several lines, which SendWish joins again.
    Memo->SetMaxLength(100);
    Memo->MaxLineBytes = 30;
    Memo->Visible = true;
    // The memo is registered with the handler as a form of its own, before the opener adds the
    // window, so the destructor has to take it out separately.
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(Memo);
    auto* ok = new Tqo_Button(this);
    ok->SetBounds(154, 169, 48, 20);
    ok->Picture = MenuPictureIndex(simplified ? "org007s" : "org007");
    ok->Visible = true;
    ok->OnClick = [this] { SendWish(); };
    Visible = true;
}

Tzil_EditWishMsg::~Tzil_EditWishMsg() {
    if (Memo != nullptr && MenuHandler() != nullptr) MenuHandler()->RemoveForm(Memo);
}

void Tzil_EditWishMsg::Paint() {
    const bool simplified = IsSimplifiedChinese(false);
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(MenuPictureIndex(simplified ? "wish3" : "wish2"), Left + 98, Top + 17, true);
    // The simplified flavour loads only "wish3": nothing is drawn where "wish1" goes.
    if (!simplified) DrawMenuPicture(MenuPictureIndex("wish1"), Left + 18, Top + 18, true);
}

void Tzil_EditWishMsg::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// The memo's text is left alone: opening a window that is already up changes the lantern and the
// focus but keeps what was typed.
void Tzil_EditWishMsg::Open(uint8_t lantern) {
    Lantern = lantern;
    WishShowModal(this, Memo);
}

void Tzil_EditWishMsg::SendWish() {
    const ByteString wish = Memo->JoinedText();
    // An empty wish ends here with the window still open and modal, so the player can write one or
    // leave with Escape.
    if (Memo->Lines.empty() || wish.empty()) {
        Context().MessageLog().AddNote("你还没许愿啊", 0);
        return;
    }
    if (MsgSender() != nullptr) SendWishWrite(*MsgSender(), Lantern, wish);
    Close();
}

void Tzil_EditWishMsg::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    // Only the instance the global points to is given up this way; for another one, Close just
    // ends the modal state.
    if (EditWishMsg() == this) CloseAndFreeLater(EditWishMsg());
}

// ---- reading ------------------------------------------------------------------------------

Tzil_ReadWishMsg::Tzil_ReadWishMsg() {
    SetBounds(250, 140, 376, 251);
    Picture = MenuPictureIndex("Beatify");
    Visible = true;
}

void Tzil_ReadWishMsg::ShowWish(uint8_t lantern, const ByteString& wish) {
    // Tested before a field changes, so a refused number such as 0 or 37 leaves the previous
    // lantern and wish in place.
    if (lantern < 1 || lantern > 36) throw RangeError("wish lantern number");
    Lantern = lantern;
    Wish = wish;
    WishShowModal(this, this);
}

void Tzil_ReadWishMsg::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 55, Top + 40, 0, 0xFFF2, 0, 270, 20, Wish, true);
}

void Tzil_ReadWishMsg::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tzil_ReadWishMsg::MouseDown(uint32_t, int32_t, int32_t) { Close(); }

void Tzil_ReadWishMsg::Close() {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
    if (ReadWishMsg() == this) CloseAndFreeLater(ReadWishMsg());
}

void InstallWishWindows(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    // Without a scene module there is no table to register with, so neither window can be opened
    // by name.
    if (scene == nullptr) return;
    NpcServiceWindows::Opener edit;
    edit.exists = [] { return EditWishMsg() != nullptr; };
    edit.open = [](const NpcWindowCall& call) {
        if (call.operation == "Close") {
            if (EditWishMsg() != nullptr) EditWishMsg()->Close();
            return;
        }
        if (EditWishMsg() == nullptr) {
            auto* w = new Tzil_EditWishMsg();
            // The global is set before Open runs, because Close compares it with the window to
            // decide whether to free it.
            EditWishMsg() = w;
            w->BindGlobal(EditWishMsg());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
        }
        EditWishMsg()->Open(call.values.empty() ? 0 : static_cast<uint8_t>(call.values.front()));
    };
    scene->NpcWindows().Register("Tzil_EditWishMsg", std::move(edit));
    NpcServiceWindows::Opener read;
    read.exists = [] { return ReadWishMsg() != nullptr; };
    read.open = [](const NpcWindowCall& call) {
        if (call.operation == "Close") {
            if (ReadWishMsg() != nullptr) ReadWishMsg()->Close();
            return;
        }
        if (ReadWishMsg() == nullptr) {
            auto* w = new Tzil_ReadWishMsg();
            ReadWishMsg() = w;
            w->BindGlobal(ReadWishMsg());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
        }
        // A call without values gives lantern 0, which ShowWish answers with a range error.
        ReadWishMsg()->ShowWish(call.values.empty() ? 0 : static_cast<uint8_t>(call.values.front()), call.text);
    };
    scene->NpcWindows().Register("Tzil_ReadWishMsg", std::move(read));
}

}  // namespace qc
