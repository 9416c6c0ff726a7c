/*
 * Runs the letter jobs from one record kept in the economy module's PostOfficeJob slot. The opener
 * registered with the scene creates that record, and a delivery call goes straight on to look for
 * a letter in bag 3 and send it. ShowPostOfficeJobs needs the record to exist and fills the work
 * window from its job lines. Choosing a job or closing the window resets the slot, and the
 * record's destructor then takes the window with it.
 */
#include "features/economy/vy_postoffice.h"

#include <algorithm>

#include "core/client_context.h"
#include "features/economy/economy_module.h"
#include "features/economy/service_results.h"
#include "features/economy/vy_bodyguard.h"
#include "features/economy/vy_bodyguard_list.h"
#include "net/out_codes_050_088.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

namespace {

std::unique_ptr<TVy_PostOfficeHandle>& PostOfficeSlot(ClientContext& context) {
    return context.Module<EconomyModule>().PostOfficeJob;
}

void PostOfficeNote(ClientContext& context, const char* text) { context.MessageLog().AddNote(text, 0); }

}  // namespace

TVy_PostOfficeHandle::~TVy_PostOfficeHandle() {
    // Freed from its own window's click too: the window goes at the end of the tick.
    CloseAndFreeLater(Window);
}

TVy_PostOfficeWorkForm::TVy_PostOfficeWorkForm() {
    SetBounds(250, 100, 411, 368);
    Picture = MenuPictureIndex("get003");
    List = new TVy_PostOfficeListBox(this);
    List->SetBounds(38, 44, 320, 280);
    List->SetFontSize(0);
    List->OnChoose = [this](int32_t line) { JobChosen(line); };
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(378, 17, 16, 20);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { CloseClick(); };
    Visible = true;
}

void TVy_PostOfficeWorkForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVy_PostOfficeWorkForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// The line number indexes Rewards directly, so Rewards must keep the order of the job lines shown.
// A value of 0 leaves the window open and sends nothing.
void TVy_PostOfficeWorkForm::JobChosen(int32_t line) {
    std::unique_ptr<TVy_PostOfficeHandle>& slot = PostOfficeSlot(Context());
    if (!slot || line < 0 || static_cast<size_t>(line) >= slot->Rewards.size()) return;
    const int32_t value = slot->Rewards[static_cast<size_t>(line)];
    if (value == 0) return;
    if (MsgSender() != nullptr) SendBankPoints(*MsgSender(), 1, value);
    slot.reset();
}

void TVy_PostOfficeWorkForm::CloseClick() { PostOfficeSlot(Context()).reset(); }

// Scans from the front and stops at the first match. When it returns false, found keeps whatever
// the caller put in it.
bool FindLetter(const Tqo_Role& role, TJobWorkItem& found) {
    const TRoleBag& bag = role.Bag(3);
    // Length is clamped to the size of the bag, so a bad count cannot run the loop past Places.
    const int32_t used = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
    for (int32_t i = 0; i < used; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || EscortWorkClass(e.Id()) != EscortWork::Letter) continue;
        found = TJobWorkItem{e.Id(), static_cast<uint16_t>(e.Variant), e.Durability};
        return true;
    }
    return false;
}

void ShowPostOfficeJobs(ClientContext& context) {
    TVy_PostOfficeHandle* record = PostOfficeSlot(context).get();
    if (record == nullptr) return;
    TJobWorkItem letter;
    if (OwnRole() != nullptr && FindLetter(*OwnRole(), letter)) return PostOfficeNote(context, "您的身上已经有打工物品");
    if (record->Window == nullptr) record->Window = new TVy_PostOfficeWorkForm();
    TVy_PostOfficeWorkForm& form = *record->Window;
    // The window is reused between calls, so the old lines go first; otherwise each call would
    // append the jobs again.
    form.List->Clear();
    HideNpcDialogue();
    if (MenuHandler() != nullptr) {
        if (!MenuHandler()->IsRegistered(&form)) MenuHandler()->AddForm(&form);
        MenuHandler()->SetFormVisible(&form, true);
    }
    for (const ByteString& line : record->JobLines) form.List->AddLine(line);
}

void HandInLetter(ClientContext& context) {
    std::unique_ptr<TVy_PostOfficeHandle>& slot = PostOfficeSlot(context);
    if (!slot) return;
    TJobWorkItem letter;
    if (OwnRole() == nullptr || !FindLetter(*OwnRole(), letter)) {
        PostOfficeNote(context, "您的身上没有打工物品");
        return slot.reset();
    }
    // The record keeps a copy of the letter that is sent, and stays in the slot after the sending.
    slot->WorkItem = letter;
    if (MsgSender() != nullptr) SendWorkItem(*MsgSender(), letter.ItemId, letter.Variant, letter.ItemByte);
}

void InstallPostOfficeOpener(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    ClientContext* ctx = &context;
    NpcServiceWindows::Opener o;
    o.exists = [ctx] { return PostOfficeSlot(*ctx) != nullptr; };
    o.open = [ctx](const NpcWindowCall& call) {
        std::unique_ptr<TVy_PostOfficeHandle>& slot = PostOfficeSlot(*ctx);
        // The record must exist before HandInLetter runs, because that function returns at once on
        // an empty slot. If no letter is carried, it frees this record again.
        if (!slot) slot = std::make_unique<TVy_PostOfficeHandle>();
        if (call.operation == "DeliverWorkGoods") HandInLetter(*ctx);
    };
    scene->NpcWindows().Register("TVy_PostOfficeHandle", std::move(o));
}

}  // namespace qc
