/*
 * Shows a list of ships read from a server message and turns a click on a row into one ship
 * request. OpenShipChoice maps the sub code to a purpose, and Open reads entries whose layout
 * depends on it. A click runs from MouseDown through RowAt to Choose, which refuses, sends at
 * once, or asks a question answered in SaleAnswered or PriceEntered. RowNumber carries the chosen
 * row across that wait. One global slot holds the window, and the callbacks look it up there
 * again.
 */
#include "features/sea/mav_selrebuildship.h"

#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildship.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "ui/qo_editor.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_commandform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSeaMavSelrebuildshipInstances {
    TMav_SelReBuildShip* SelReBuildShip = nullptr;
};

TMav_SelReBuildShip*& SelReBuildShip() { return Instance<FeaturesSeaMavSelrebuildshipInstances>().SelReBuildShip; }

namespace {

void ChoiceNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

uint32_t ChoiceMoney() { return OwnRole() ? OwnRole()->Money : 0; }

TMav_SelReBuildShip& NewShipChoice() {
    Context().Adopt(SelReBuildShip(), new TMav_SelReBuildShip());
    SelReBuildShip()->BindGlobal(SelReBuildShip());
    // Registration comes before Open, whose show step asks the menu handler whether it knows this
    // window.
    if (MenuHandler()) MenuHandler()->AddForm(SelReBuildShip());
    return *SelReBuildShip();
}

}  // namespace

void OpenShipChoice(uint8_t sub, PayloadReader& r) {
    if (sub == 14) {
        if (r.AtEnd()) return ChoiceNote("你没有任何船只");
        // For this sub code an open window keeps its list, and the new entries are taken from the
        // reader and dropped.
        if (SelReBuildShip()) return (void)r.Rest();
        return NewShipChoice().Open(TMav_SelReBuildShip::Rebuild, r);
    }
    // Setting sail is the default for a sub code that none of the tests below match.
    uint8_t kind = TMav_SelReBuildShip::SetSail;
    if (sub == 44) kind = TMav_SelReBuildShip::Supply;
    if (sub == 49) kind = TMav_SelReBuildShip::Repair;
    if (sub == 83) kind = TMav_SelReBuildShip::Bombs;
    if (sub == 47) {
        // Sale and consignment share sub code 47; a first value of 156 in the main form's list
        // tells them apart. Open clears that list for a consignment, so the mark does not turn the
        // next sale into one.
        const bool consign = Mav_Form() && !Mav_Form()->ValueList1.empty() && Mav_Form()->ValueList1[0] == 156;
        kind = consign ? TMav_SelReBuildShip::Consign : TMav_SelReBuildShip::Sell;
    }
    if (SelReBuildShip()) SelReBuildShip()->Close();
    NewShipChoice().Open(kind, r);
}

TMav_SelReBuildShip::TMav_SelReBuildShip() {
    SetBounds(300, 144, 254, 240);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash002");
    Enabled = true;
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(219, 3, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->Visible = true;
    CloseButton->Enabled = true;
    SetVisible(false);
}

// An entry holds the ship id (not for Rebuild and Bombs), the class, the name's length and the
// name. Then follows a state byte for Rebuild and Bombs, or a 32-bit amount for Sell, Consign and
// Repair. SetSail and Supply entries end after the name.
void TMav_SelReBuildShip::Open(uint8_t kind, PayloadReader& r) {
    static const char* const kActions[8] = {"", "改造", "启航", "补给", "变卖", "修理", "装霹雳弹", "变卖"};
    Purpose = kind;
    Title = ByteString("请选择要") + kActions[kind & 7] + "的船只";
    Rows.clear();
    // The window opens with the rows read so far even when a later entry is bad.
    auto show = [this] {
        if (MenuHandler() && MenuHandler()->IsRegistered(this)) MenuHandler()->SetFormVisible(this, true);
        else SetVisible(true);
        MakeModal();
        if (Purpose == Consign && Mav_Form()) Mav_Form()->ValueList1.clear();
    };
    try {
        while (!r.AtEnd()) {
            // The window is 240 high, so rows 0 to 6, with tops from 80 to 230, are kept, and row
            // 7 at 255 is dropped. Only the tail is lost, so a kept row's position still equals
            // its position in the server's list.
            Row row;
            if (kind != Rebuild && kind != Bombs) row.ShipId = r.Byte();
            row.Class = r.Byte();
            // The class indexes ShipKindNames below, so it must be checked before the lookup.
            if (row.Class < 1 || row.Class > 8) throw RangeError("ship choice: class out of range");
            const uint8_t n = r.Byte();
            row.Name = r.Bytes(n);
            row.ClassName = ByteString(ShipKindNames[row.Class - 1]);
            if (kind == Rebuild || kind == Bombs) row.State = r.Byte();
            if (kind == Sell || kind == Consign || kind == Repair) {
                const int32_t v = r.Int32();
                if (v < 0) throw RangeError("ship choice: negative value");
                if (kind == Repair) row.Fee = v;
                else row.ValueText = "价值:" + std::to_string(v) + " " + "两";
            }
            // Every entry is read and checked; a row is kept only while its top lies
            // inside the window (it has no scroll bar: a row below it could be neither
            // seen nor clicked, and a list of thousands drawn every frame would stall).
            if (RowTop(static_cast<int32_t>(Rows.size())) < Height) Rows.push_back(std::move(row));
        }
    } catch (...) {
        show();
        throw;
    }
    show();
}

// Also called after a cancelled question or a wrong price, to give the focus and the modal state
// back to the list.
void TMav_SelReBuildShip::MakeModal() {
    if (!MenuHandler()) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TMav_SelReBuildShip::Close() {
    // Modal state is released only if this window holds it; otherwise closing would end that of
    // another window.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    Rows.clear();
    // Close also runs inside the window's own click handlers, so the object must outlive this
    // call.
    if (SelReBuildShip() == this) CloseAndFreeLater(SelReBuildShip());
}

void TMav_SelReBuildShip::Send(int32_t subCode, const ByteString& payload) {
    if (MsgSender()) SendShipRequest(*MsgSender(), subCode, payload);
}

// Takes screen coordinates. Only the upper 16 of each row's 25 pixels count: with Top at 144, row
// 1 covers y 249 to 264, and 265 hits nothing.
int32_t TMav_SelReBuildShip::RowAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < static_cast<int32_t>(Rows.size()); ++i) {
        const int32_t top = Top + RowTop(i);
        if (x >= Left + 17 && x < Left + 264 && y >= top && y < top + 16) return i;
    }
    return -1;
}

void TMav_SelReBuildShip::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row >= 0) Choose(row);
}

void TMav_SelReBuildShip::Choose(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Rows.size())) return;
    // Stored before any question is asked, because the answers bring back no row.
    RowNumber = index + 1;
    const Row row = Rows[size_t(index)];
    // Rebuild, Bombs and Consign name the ship by its 1-based list position; the other purposes
    // send the ship id from the entry.
    const ByteString rowByte(1, static_cast<char>(RowNumber));
    const ByteString idByte(1, static_cast<char>(row.ShipId));
    switch (Purpose) {
    case Rebuild:
        // These two refusals leave the list open for another choice, while a lack of money closes
        // it.
        if (row.Class == 7) return ChoiceNote("幽灵船不能改造");
        if (row.State == 1) return ChoiceNote("待修复，修理好才能改造");
        if (ChoiceMoney() >= kRebuildFee) {
            Send(10, rowByte);
            if (CommandForm() && OwnRole()) CommandForm()->LastTargetValue = OwnRole()->CharacterId;
            EnsureBuildShip();
        } else {
            ChoiceNote("改造费要一万元，身上钱不够");
        }
        return Close();
    case SetSail:
    case Supply:
        Send(Purpose == SetSail ? 12 : 25, idByte);
        if (CommandForm()) CommandForm()->LastTargetValue = row.Class;
        return Close();
    case Sell:
        // The callback captures nothing and asks the slot again, since the window may be gone when
        // the answer comes.
        Context().Questions().AskOkCancel(0, "你的船" + row.ValueText + "，确定要卖吗？", [](bool ok, int32_t) {
            if (SelReBuildShip()) SelReBuildShip()->SaleAnswered(ok);
        });
        return;
    case Repair:
        // Each outcome closes the window. The cast is sound because Open refuses a negative fee.
        if (row.Class == 7) ChoiceNote("幽灵船不能修复");
        else if (ChoiceMoney() < static_cast<uint32_t>(row.Fee)) ChoiceNote("修理费要" + std::to_string(row.Fee));
        else Send(45, idByte);
        return Close();
    case Bombs:
        if (row.Class == 7) ChoiceNote("幽灵船不能补给弹药");
        else if (row.Class == 8) ChoiceNote("爆炸船不能补给弹药");
        else Send(53, rowByte);
        return Close();
    case Consign:
        if (row.Class > 3) return ChoiceNote("此等级的船不能寄卖");
        if (!TextInputForm()) return;
        // Eight digits are just enough for the limit of 12000000; PriceEntered sets the shared
        // editor back to 16.
        if (TextInputForm()->TextEditor) TextInputForm()->TextEditor->SetMaxLength(8);
        TextInputForm()->PromptNumber("请输入要卖" + row.ClassName + "_" + row.Name + "」号的价钱", 0,
                                      [](bool ok, int32_t price) {
                                          if (SelReBuildShip()) SelReBuildShip()->PriceEntered(ok, price);
                                      });
        return;
    default: return;
    }
}

void TMav_SelReBuildShip::SaleAnswered(bool ok) {
    if (!ok) return MakeModal();
    // The slot may hold a newer window by now. Its RowNumber is still -1 if nothing was chosen
    // there, so it closes without a sale.
    if (RowNumber < 1 || RowNumber > static_cast<int32_t>(Rows.size())) return Close();
    Send(28, ByteString(1, static_cast<char>(Rows[size_t(RowNumber - 1)].ShipId)));
    Close();
}

void TMav_SelReBuildShip::PriceEntered(bool ok, int32_t price) {
    // Done before the early returns, so that a cancelled or wrong price also restores the length.
    if (TextInputForm() && TextInputForm()->TextEditor) TextInputForm()->TextEditor->SetMaxLength(16);
    if (!ok) return MakeModal();
    // Both ends are allowed: a price of 0 and one of exactly 12000000 are sent.
    if (price < 0 || price > kConsignLimit) {
        ChoiceNote("金额不正确");
        return MakeModal();
    }
    ByteWriter w;
    w.Byte(static_cast<uint8_t>(RowNumber));
    w.Int32(price);
    Send(65, w.Buffer());
    Close();
}

void TMav_SelReBuildShip::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 50, Top + 25, 0, 0x0540, 0, 300, 20, Title, true);
    DrawSizedText(0, Left + 50, Top + 50, 0, 0x0015, 0, 100, 20, "船类", true);
    DrawSizedText(0, Left + 162, Top + 50, 0, 0x0015, 0, 100, 20, "船号", true);
}

void TMav_SelReBuildShip::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    // The same hit test as for clicks, so the highlighted row is the one a click chooses.
    const int32_t hover = RowAt(mx, my);
    for (int32_t i = 0; i < static_cast<int32_t>(Rows.size()); ++i) {
        const Row& row = Rows[size_t(i)];
        const int32_t y = Top + RowTop(i);
        if (i == hover) {
            DrawSizedText(0, Left + 17, y, 0, 0x07FF, 0x001F, 128, 20, row.ClassName, false);
            DrawSizedText(0, Left + 112, y, 0, 0x07FF, 0x001F, 128, 20, row.Name, false);
            if (Purpose == Sell) DrawSizedText(0, mx + 20, my, 0, 0xFFFF, 0xF800, 128, 20, row.ValueText, false);
        } else {
            DrawSizedText(0, Left + 17, y, 0, 0x001F, 0, 128, 20, row.ClassName, true);
            // Marks a ship that Choose will refuse to rebuild until it is repaired.
            const int32_t colour = Purpose == Rebuild && row.State == 1 ? 0xF800 : 0x001F;
            DrawSizedText(0, Left + 112, y, 0, colour, 0, 128, 20, row.Name, true);
        }
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
