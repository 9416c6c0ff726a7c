/*
 * Runs a modal prompt that turns a typed member name into an expulsion request, or a click on a
 * text link into a request for the member list. OpenExpelGang creates the window, stores it in a
 * shared instance slot and shows it. Confirm and MouseDown queue their message and then end in
 * Close, which gives the window up. A name refused by the local checks leaves the prompt open with
 * a note in the message log.
 */
#include "features/growth/uvo_expelgang.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/growth/growth_controls.h"
#include "net/out_codes_050_088.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesGrowthExpelGangInstances {
    TUvo_ExpelGang* Window = nullptr;
};

TUvo_ExpelGang*& ExpelGangWindow() { return Instance<FeaturesGrowthExpelGangInstances>().Window; }

namespace {

// Screen coordinates with both edges included, so moving the window in the constructor does not
// move the link.
constexpr int32_t kExpelLinkLeft = 350, kExpelLinkTop = 350, kExpelLinkRight = 542, kExpelLinkBottom = 362;

bool InExpelLink(int32_t x, int32_t y) {
    return x >= kExpelLinkLeft && x <= kExpelLinkRight && y >= kExpelLinkTop && y <= kExpelLinkBottom;
}

void ExpelNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

TUvo_ExpelGang::TUvo_ExpelGang() {
    SetBounds(300, 200, 238, 200);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add003");
    BindGlobal(ExpelGangWindow());
    NameEditor = new Tqo_Editor(this);
    NameEditor->SetBounds(30, 45, 140, 32);
    NameEditor->SetMaxLength(16);
    NameEditor->Picture = MenuPictureIndex("yes003");
    NameEditor->FontColor = 0xFFE0;
    NameEditor->Visible = true;
    NameEditor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    const bool simplified = IsSimplifiedChinese(false);
    GrowthButton(this, simplified ? "flw002s" : "flw002", 30, 92, 48, 20, [this] { Confirm(); });
    GrowthButton(this, simplified ? "flw003s" : "flw003", 112, 92, 48, 20, [this] { Close(); });
    // A new prompt starts with no member list asked for; MouseDown raises the flag again.
    if (SceneCtrl() != nullptr) SceneCtrl()->ExpelListPending = false;
}

void TUvo_ExpelGang::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(NameEditor);
    MenuHandler()->SetModal(true, this);
}

// Treat the object as gone after this call: an unregistered window is deleted on the spot, so
// callers do nothing more with their members.
void TUvo_ExpelGang::Close() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        if (MenuHandler()->IsRegistered(this)) {
            // Its own buttons and editor call this: freed at the end of the tick.
            MenuHandler()->CloseAndFreeLater(this);
            return;
        }
    }
    delete this;
}

void TUvo_ExpelGang::Confirm() {
    const ByteString name = NameEditor->Text;
    if (name.empty()) return Close();
    Tqo_PlayerManager* players = PlayerManager();
    const Tqo_Player* player = players != nullptr ? players->GetPlayer(players->IndexOfName(name)) : nullptr;
    if (player == nullptr) {
        // The server answers about a name it looked up itself: its expulsion notice names
        // the member by the name last sent, the one the member list keeps as well.
        if (OrgManager() != nullptr) OrgManager()->ChosenMemberName = name;
        // Id 0 with the text stands for an unknown player; the request further down sends the id
        // with an empty name instead.
        if (MsgSender() != nullptr) SendOrgExpel(*MsgSender(), 0, name);
        return Close();
    }
    const Tqo_Role* role = OwnRole();
    const uint16_t ownOrg = role != nullptr ? role->GetOrgId() : 0;
    // The refusals return without Close, so the typed name stays in the editor for correction.
    if (player->OrgId != ownOrg) return ExpelNote("此人不是帮内人");
    if (const Tqo_Organization* org = OrgManager() != nullptr ? OrgManager()->Find(static_cast<int16_t>(ownOrg)) : nullptr) {
        // Officer entries with id 0 are skipped, so they cannot match a player.
        for (const auto& officer : org->Officers)
            if (officer.Id != 0 && officer.Id == player->Id) return ExpelNote("此人不是帮众");
    }
    if (MsgSender() != nullptr) SendOrgExpel(*MsgSender(), player->Id, {});
    Close();
}

void TUvo_ExpelGang::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (!InExpelLink(x, y)) return;
    // The flag lives in the scene control and so outlasts this window, which closes right after
    // the request.
    if (SceneCtrl() != nullptr) SceneCtrl()->ExpelListPending = true;
    if (MsgSender() != nullptr) SendOrgExpelConfirm(*MsgSender());
    Close();
}

void TUvo_ExpelGang::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 20, Top + 20, 0, 0x001F, 0, 264, 12, "请输入要开除的帮众名称", true);
}

void TUvo_ExpelGang::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (InExpelLink(handler.MouseX, handler.MouseY))
        DrawSizedText(0, kExpelLinkLeft, kExpelLinkTop, 0, 0x001F, 0x07E0, 192, 12, "列出所有帮众名单", false);
    else
        DrawSizedText(0, kExpelLinkLeft, kExpelLinkTop, 0, 0xF800, 0, 192, 12, "列出所有帮众名单", true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// An existing prompt is reused with the text its editor still holds; only Show runs again.
void OpenExpelGang() {
    TUvo_ExpelGang* w = ExpelGangWindow();
    if (w == nullptr) {
        w = new TUvo_ExpelGang();
        ExpelGangWindow() = w;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    w->Show();
}

}  // namespace qc
