/*
 * Runs a small modal shop whose whole state is four amounts and their total. The step buttons
 * change one amount and add up the total at once, which Paint shows and the buy button compares
 * with the money carried. Buying packs the amounts into one message; both buying and cancelling
 * then end the map effect and the window together. The opener registered with the scene creates
 * the window on demand, so the amounts last only as long as one window.
 */
#include "features/economy/rud_zonestoreres.h"

#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "net/out_codes_147_148.h"
#include "net/qo_msgsender.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesEconomyZoneStoreResInstances {
    TRud_ZoneStoreResForm* Form = nullptr;
    // The state store owns a window that is still open when the context goes. It is taken out of
    // the menu handler before the delete, so the handler keeps no pointer to freed memory.
    ~FeaturesEconomyZoneStoreResInstances() {
        if (Form == nullptr) return;
        if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(Form);
        delete Form;
        Form = nullptr;
    }
};

TRud_ZoneStoreResForm*& RudZoneStoreResForm() { return Instance<FeaturesEconomyZoneStoreResInstances>().Form; }

namespace {

// The kind goes into the purchase message, while y is the row's text offset from the window's top.
struct MaterialRow {
    const char* name;
    uint8_t kind;
    uint8_t unitPrice;
    int32_t y;
};
// The position in this table is also the index into Amounts, so reordering the rows means
// reordering the amounts. The kind codes do not follow the row order: the first row has 2 and the
// last 1.
constexpr std::array<MaterialRow, 4> kMaterials{{
    {"石头", 2, 1, 40},
    {"炭火", 4, 1, 60},
    {"钢铁", 3, 1, 80},
    {"木材", 1, 1, 100},
}};

constexpr uint16_t kResCyan = 0x07FF;
constexpr uint16_t kResYellow = 0xFFE0;
constexpr uint16_t kResWhite = 0xFFFF;

void ResText(int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, 0, 200, 20, text, true);
}

Tqo_Button* ResButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

// The effect is finished, the modal state released, and the window goes at the end of
// the tick: the buy and close buttons end it from their own handlers.
void EndZoneStoreRes() {
    Context().Scene().FinishEffect();
    TRud_ZoneStoreResForm*& slot = RudZoneStoreResForm();
    // The modal state is released first, while the slot still names the window.
    if (slot != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(false, slot);
    CloseAndFreeLater(slot);
}

}  // namespace

ByteString ZoneStoreResPayload(const std::array<int32_t, 4>& amounts) {
    ByteString out;
    for (size_t i = 0; i < kMaterials.size(); ++i) {
        // A row without an amount adds no record, so the payload holds 0 to 4 records of 5 bytes
        // and is empty when nothing was chosen.
        if (amounts[i] == 0) continue;
        char record[5];
        record[0] = static_cast<char>(kMaterials[i].kind);
        // The lowest byte comes first: 20,000 of kind 3 becomes the bytes 03 20 4E 00 00.
        StoreLE32(record + 1, static_cast<uint32_t>(amounts[i]));
        // The length is given explicitly because the record contains zero bytes, at which a plain
        // C string would end.
        out.append(record, sizeof record);
    }
    return out;
}

TRud_ZoneStoreResForm::TRud_ZoneStoreResForm() {
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add010");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(223, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { CancelClick(); };
    ResButton(this, 95, 280, 56, 30, "Buy002")->OnClick = [this] { BuyClick(); };
    for (int32_t i = 0; i < 4; ++i) {
        // The row number is captured by value, since the click comes long after the loop. The
        // buttons' y of 33 + 20 * i keeps them 7 pixels above the text offsets 40, 60, 80 and 100
        // of the table.
        ResButton(this, 120, 33 + 20 * i, 12, 12, "scr007")->OnClick = [this, i] { Step(i, true); };
        ResButton(this, 200, 33 + 20 * i, 12, 12, "scr008")->OnClick = [this, i] { Step(i, false); };
    }
}

void TRud_ZoneStoreResForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    ResText(Left + 20, Top + 15, kResCyan, "材料   价格      数量");
    for (size_t i = 0; i < kMaterials.size(); ++i) {
        const int32_t y = Top + kMaterials[i].y;
        ResText(Left + 20, y, kResYellow, kMaterials[i].name);
        ResText(Left + 85, y, kResWhite, std::to_string(kMaterials[i].unitPrice));
        ResText(Left + 140, y, kResWhite, std::to_string(Amounts[i]));
    }
    ResText(Left + 20, Top + 130, kResCyan, "总价:  " + std::to_string(Total));
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    ResText(Left + 20, Top + 160, kResCyan, "身上金钱:  " + std::to_string(money));
}

// The window itself is not recorded as the hovered element.
void TRud_ZoneStoreResForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    Tqo_Form::Draw(handler);
}

void TRud_ZoneStoreResForm::Show() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    // Focus and modal state go through the handler, so the form should already be registered
    // there; the opener calls AddForm first.
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TRud_ZoneStoreResForm::Step(int32_t row, bool more) {
    if (row < 0 || row >= 4) return;
    int32_t& a = Amounts[static_cast<size_t>(row)];
    // Amounts stay multiples of 10,000 and do not drop below 0: 10,000 goes down to 0, and a
    // further step down leaves 0.
    a = more ? CheckedAdd(a, kStep) : (a >= kStep ? a - kStep : 0);
    ComputeTotal();
}

void TRud_ZoneStoreResForm::ComputeTotal() {
    // Steps to 20,000 in the first row and 10,000 in the last give 20,000 * 1 + 10,000 * 1 =
    // 30,000.
    int32_t total = 0;
    for (size_t i = 0; i < kMaterials.size(); ++i)
        total = CheckedAdd(total, CheckedMul(static_cast<int32_t>(kMaterials[i].unitPrice), Amounts[i]));
    Total = total;
}

void TRud_ZoneStoreResForm::BuyClick() {
    const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
    // Total is not negative, because the amounts are not, so the cast keeps its value. On too
    // little money the window stays open with its amounts, and the player can lower them.
    if (money < static_cast<uint32_t>(Total)) {
        Context().MessageLog().AddNote("金钱不足", 0);
        return;
    }
    // The payload is built from the amounts before the window is ended.
    if (MsgSender() != nullptr) SendHeadquartersRequest(*MsgSender(), 15, 0, ZoneStoreResPayload(Amounts));
    EndZoneStoreRes();
}

void TRud_ZoneStoreResForm::CancelClick() { EndZoneStoreRes(); }

void InstallZoneStoreResOpener(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    NpcServiceWindows::Opener o;
    // The lambdas capture nothing and read the slot at each call, so one registration serves
    // windows opened and closed many times.
    o.exists = [] { return RudZoneStoreResForm() != nullptr; };
    o.open = [](const NpcWindowCall&) {
        TRud_ZoneStoreResForm*& slot = RudZoneStoreResForm();
        if (slot == nullptr) slot = new TRud_ZoneStoreResForm();  // every opening starts at 0
        // Registered before Show, which sets the focus and the modal state through the handler.
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
        slot->Show();
    };
    scene->NpcWindows().Register("TRud_ZoneStoreResForm", std::move(o));
}

}  // namespace qc
