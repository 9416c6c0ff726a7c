/*
 * Runs the modal window in which the player sets amounts of supplies for a ship, or hands some
 * over to another ship (type 3). OpenSeaSupply builds the window and Fill reads the payload into
 * per-item limits, after which the editors hold the amounts being chosen. Plus and the editor
 * clicks pass through CheckLimits, and Confirm compares the editors with Start, checks money and
 * sailors, and sends the order. Finish closes the window and, for type 1, leads on to setting
 * sail. The per-item arrays are indexed from 1, and CtrlBoat supplies the ship's own stock and
 * capacity.
 */
#include "features/sea/mav_seasupply.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_invitman.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_addbutton.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"

namespace qc {

struct FeaturesSeaMavSeasupplyInstances {
    TMav_SeaSupply* Window = nullptr;
};

// Returned by reference because OpenSeaSupply stores the new window through it.
TMav_SeaSupply*& SeaSupply() { return Instance<FeaturesSeaMavSeasupplyInstances>().Window; }

void OpenSeaSupply(uint8_t type, const ByteString& payload) {
    // Closing first keeps a single window. The new one is added to the handler before Fill,
    // because Fill asks the handler to show it, focus it and make it modal.
    CloseSeaSupply();
    Context().Adopt(SeaSupply(), new TMav_SeaSupply(type));
    SeaSupply()->BindGlobal(SeaSupply());
    if (MenuHandler()) MenuHandler()->AddForm(SeaSupply());
    SeaSupply()->Fill(payload);
}

void CloseSeaSupply() {
    if (!SeaSupply()) return;
    // Closing forgets the target ship, so an aid order has to read LastTarget before it closes the
    // window. With no window open the target is left untouched.
    if (CtrlBoat()) CtrlBoat()->LastTarget = 0;
    if (MenuHandler()) MenuHandler()->SetModal(false, nullptr);
    // The window's own button handlers end up here, so it must not be destroyed while they are
    // still running.
    CloseAndFreeLater(SeaSupply());
}

namespace {

constexpr int32_t kSupplyEditorY[9] = {0, 81, 116, 154, 189, 230, 265, 303, 337};
constexpr int32_t kSupplyButtonY[9] = {0, 79, 116, 152, 190, 229, 265, 302, 338};
constexpr int32_t kSupplyNameY[9] = {0, 82, 117, 155, 190, 230, 265, 303, 337};

void SupplyNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SupplySend(int32_t subCode, const ByteString& payload) {
    if (MsgSender()) SendShipRequest(*MsgSender(), subCode, payload);
}

// Sent in place of an order when a type 1 confirmation is turned down for lack of money or
// sailors.
void SupplySkip() {
    ByteWriter w;
    w.Byte(2);
    SupplySend(18, w.Buffer());
}

// Without a ship the kind is 0, for which MinimumSailors asks for none.
int32_t SupplyShipKind() { return CtrlBoat() ? CtrlBoat()->ShipKind : 0; }

// CheckLimits reads index 0 for item 1, index 1 for item 2 and index 2 for the ammunition total.
int32_t SupplyLoadSum(size_t index) { return CtrlBoat() ? CtrlBoat()->ValueSums[index] : 0; }

}  // namespace

TMav_SupplyEditor::TMav_SupplyEditor(TMav_SeaSupply& owner, int32_t item)
    : Tqo_Editor(&owner), owner_(owner), item_(item) {}

void TMav_SupplyEditor::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    // The owner goes first, so the editor being left is checked and corrected before this one
    // handles the click.
    owner_.EditorClicked(item_);
    Tqo_Editor::MouseDown(shift, x, y);
}

ByteString TMav_SeaSupply::ItemName(int32_t item) {
    static const char* const kNames[9] = {"", "粮食", "水手", "雷火弹", "迅雷弹", "火鸟弹", "天弓弹", "火炎弹", "霹雳弹"};
    return item >= 1 && item <= 8 ? kNames[item] : "";
}

// Indexed by ship kind: kind 3 needs 50 sailors, and an unknown kind needs 0.
int32_t TMav_SeaSupply::MinimumSailors(int32_t shipKind) {
    static constexpr int32_t kMinimum[9] = {0, 10, 20, 50, 70, 140, 180, 20, 10};
    return shipKind >= 1 && shipKind <= 8 ? kMinimum[shipKind] : 0;
}

// Type 3 has eight items and the other types seven, so slot 8 of the editor and button arrays is
// filled for type 3 only. Type 1 gets no close button and is left through OK. The window stays
// hidden until Fill has set its values.
TMav_SeaSupply::TMav_SeaSupply(uint8_t type) : Type(type), ItemCount(type == 3 ? 8 : 7) {
    SetBounds(200, 25, 399, 507);
    Picture = MenuPictureIndex("seaf10");
    Enabled = true;
    // A generic lambda, so that each caller gets back its own button type and can assign it
    // without a cast.
    auto button = [this](auto* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
        b->SetBounds(x, y, w, h);
        b->Picture = MenuPictureIndex(picture);
        b->Visible = true;
        b->Enabled = true;
        return b;
    };
    OkButton = button(new Tqo_Button(this), 115, 387, 64, 28, "seaf11");
    OkButton->OnClick = [this] { Confirm(); };
    ResetButton = button(new Tqo_Button(this), 225, 387, 64, 28, "seaf12");
    ResetButton->OnClick = [this] { Reset(); };
    if (Type >= 2) {
        CloseButton = button(new Tqo_Button(this), 317, 5, 23, 23, "seaf20");
        CloseButton->OnClick = [this] { Finish(); };
    }
    for (int32_t i = 1; i <= ItemCount; ++i) {
        auto* e = new TMav_SupplyEditor(*this, i);
        e->SetBounds(170, kSupplyEditorY[i], 64, 18);
        e->SetFontColor(0xFFE0);
        e->SetMaxLength(7);
        e->SetNumeric(1);
        e->Tag = i;
        e->SetText("0");
        e->Visible = true;
        e->Enabled = true;
        Editors[size_t(i)] = e;
        PlusButtons[size_t(i)] = button(new Tqo_AddButton(this), 244, kSupplyButtonY[i], 15, 15, "seaf13");
        PlusButtons[size_t(i)]->Tag = i;
        PlusButtons[size_t(i)]->OnClick = [this, i] { Plus(i); };
        MinusButtons[size_t(i)] = button(new Tqo_AddButton(this), 263, kSupplyButtonY[i], 15, 15, "seaf14");
        MinusButtons[size_t(i)]->Tag = i;
        MinusButtons[size_t(i)]->OnClick = [this, i] { Minus(i); };
    }
    SetVisible(false);
}

// Returns -1 for empty text, a non-digit or more than nine digits. Nine digits reach at most
// 999999999, so stoi cannot overflow a 32-bit int.
int32_t TMav_SeaSupply::Value(int32_t item) const {
    const Tqo_Editor* e = item >= 1 && item <= ItemCount ? Editors[size_t(item)] : nullptr;
    if (!e || e->Text.empty() || e->Text.size() > 9) return -1;
    if (!std::all_of(e->Text.begin(), e->Text.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(e->Text);
}

void TMav_SeaSupply::SetValue(int32_t item, int64_t value) {
    if (item >= 1 && item <= ItemCount) Editors[size_t(item)]->SetText(std::to_string(std::max<int64_t>(value, 0)));
}

int32_t TMav_SeaSupply::OwnSupply(int32_t item) const {
    return CtrlBoat() && item >= 1 && item <= 8 ? CtrlBoat()->Supply[size_t(item)] : 0;
}

// Ammunition shares one hold, so the room for one item is the load less this sum. Unreadable
// editors count as 0.
int32_t TMav_SeaSupply::OtherAmmunition(int32_t item, int32_t last) const {
    int32_t sum = 0;
    for (int32_t k = 3; k <= last; ++k)
        if (k != item) sum += std::max(Value(k), 0);
    return sum;
}

void TMav_SeaSupply::Fill(const ByteString& payload) {
    ByteReader r(payload);
    // A type 1 entry is an item byte and one 16-bit amount; types 2 and 3 carry two amounts. Type
    // 4 ignores the payload and starts from the ship's own stock.
    const size_t entry = Type == 1 ? 3 : 5;
    if (Type == 4) {
        for (int32_t i = 1; i <= 7; ++i) Floor[size_t(i)] = Start[size_t(i)] = uint16_t(OwnSupply(i));
    } else {
        while (Type <= 3 && r.Remaining() >= entry) {
            const uint8_t item = r.Byte();
            const uint16_t first = r.UInt16();
            const uint16_t second = Type == 1 ? 0 : r.UInt16();
            // The test follows the reads, so a skipped entry is still consumed and the next one
            // starts at the right byte. It also keeps item within the arrays.
            if (item < 1 || item > ItemCount || (Type != 3 && item == 8)) continue;
            if (Type == 1) {
                Floor[item] = Start[item] = first;
            } else if (Type == 2) {
                // For type 2 the first amount is the limit and the second the present stock: 500
                // and 120 let the editor move between 120 and 500.
                Ceiling[item] = first;
                Floor[item] = Start[item] = second;
            } else {
                // For type 3 the second amount is what the other ship already holds, which
                // CheckLimits takes off its limit.
                Ceiling[item] = first;
                Floor[item] = second;
                Other[item] = int16_t(second);
            }
        }
    }
    for (int32_t i = 1; i <= ItemCount; ++i) {
        if (Type != 3) SetValue(i, Floor[size_t(i)]);
        Remaining[size_t(i)] = OwnSupply(i);
    }
    // The first non-zero limit among items 3-7 becomes the limit for all ammunition together.
    if (Type == 2 || Type == 3)
        for (int32_t i = 3; i <= 7 && AmmunitionLoad == 0; ++i) AmmunitionLoad = Ceiling[size_t(i)];
    if (MenuHandler()) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
}

void TMav_SeaSupply::Plus(int32_t item) {
    if (item < 1 || item > ItemCount) return;
    if (item >= 3 && item <= 7 && SupplyShipKind() == 7) return SupplyNote("幽灵船不能补给弹药");
    if (item >= 3 && item <= 7 && SupplyShipKind() == 8) return SupplyNote("爆炸船不能补给弹药");
    // Unreadable text is only reset to 0; the step is added on the next press. CheckLimits then
    // pulls back a step that went too far.
    const int32_t v = Value(item);
    if (v < 0) return Editors[size_t(item)]->SetText("0");
    SetValue(item, int64_t{v} + (item <= 2 ? 100 : 10));
    CheckLimits(item);
}

void TMav_SeaSupply::Minus(int32_t item) {
    if (item < 1 || item > ItemCount || Editors[size_t(item)]->Text == "0") return;
    const int32_t v = Value(item);
    if (v < 0) return Editors[size_t(item)]->SetText("0");
    // Floor holds the other ship's stock in type 3, so the lower bound there is 0.
    const int32_t f = Type == 3 ? 0 : Floor[size_t(item)];
    int32_t n = v;
    // Steps by 10, then by 1 near the floor: with a floor of 120, 135 goes to 125, then 124, and
    // so on down to 120.
    if (v - 10 >= f) n = v - 10;
    else if (v - 1 >= f) n = v - 1;
    else return;
    SetValue(item, n);
    if (Type == 3) Remaining[size_t(item)] = OwnSupply(item) - n;
}

void TMav_SeaSupply::OverloadNote(int32_t item, const ByteString& text) {
    // Outside type 3 a repeated note for the same item is held back until another item has been
    // noted, so repeated presses do not flood the log.
    if (Type != 3 && LastNoteItem == item) return;
    LastNoteItem = uint8_t(item);
    SupplyNote(text);
}

void TMav_SeaSupply::CheckLimits(int32_t item) {
    if (item < 1 || item > ItemCount) return;
    if (Value(item) < 0) Editors[size_t(item)]->SetText("0");
    const int32_t c = std::max(Value(item), 0);
    const size_t i = size_t(item);
    const ByteString name = ItemName(item);
    if (Type == 3) {
        const int32_t own = OwnSupply(item);
        if (item <= 2) {
            // With a limit of 500 and 420 already aboard the other ship, 80 can be given; asking
            // for 100 puts the editor back to 0.
            if (c > Ceiling[i] - Other[i]) {
                SetValue(item, 0);
                Remaining[i] = own;
                OverloadNote(item, "援助" + name + "，已超载对方能容纳的最大量");
            } else if (c > own) {
                SetValue(item, Remaining[i]);
                Remaining[i] = 0;
                OverloadNote(item, "援助" + name + "，已超载我方的最大量");
            } else {
                Remaining[i] = own - c;
            }
            return;
        }
        const int32_t room = AmmunitionLoad - OtherAmmunition(item, 8);
        if (c > room) {
            SetValue(item, 0);
            Remaining[i] = own;
            OverloadNote(item, "援助" + name + "已超载，上限是" + std::to_string(room));
        } else if (c > own) {
            SetValue(item, Remaining[i]);
            Remaining[i] = 0;
            OverloadNote(item, "援助" + name + "超过我方物资数量");
        } else {
            Remaining[i] = own - c;
        }
        return;
    }
    // Stock that was aboard at the start cannot be reduced, so a smaller number goes back to the
    // floor.
    if (c < Floor[i]) {
        SetValue(item, Floor[i]);
        Cost[i] = 0;
        return;
    }
    if (item <= 2) {
        const int32_t ceiling = Type == 2 ? Ceiling[i] : SupplyLoadSum(item == 1 ? 0 : 1);
        if (c > ceiling) {
            // The floor wins when the ship already holds more than its limit.
            SetValue(item, std::max(ceiling, Floor[i]));
            OverloadNote(item, name + "已超载，上限是" + std::to_string(ceiling));
        }
        return;
    }
    const int32_t load = Type == 2 ? AmmunitionLoad : SupplyLoadSum(2);
    // With a load of 100 and 70 taken by the other ammunition, 30 remain, so an entry of 45
    // becomes 30 unless the floor is higher.
    const int32_t room = load - OtherAmmunition(item, 7);
    if (c > room) {
        SetValue(item, std::max(room, Floor[i]));
        OverloadNote(item, name + "已超载，弹药室总置入量是" + std::to_string(load));
    }
}

void TMav_SeaSupply::EditorClicked(int32_t item) {
    // Typed numbers are checked when another editor is clicked; Confirm does the same for the last
    // one clicked.
    if (LastEdited > 0 && LastEdited != item) CheckLimits(LastEdited);
    LastEdited = item;
}

bool TMav_SeaSupply::HasTooFewSailors(int32_t sailors) {
    const int32_t minimum = MinimumSailors(SupplyShipKind());
    if (sailors >= minimum) return false;
    SupplyNote("水手数不足(或水手室不够)，最小需要" + std::to_string(minimum));
    return true;
}

void TMav_SeaSupply::Confirm() {
    if (LastEdited > 0) CheckLimits(LastEdited);
    ByteWriter order;
    int32_t zeros = 0;
    int64_t total = 0;
    for (int32_t i = 1; i <= ItemCount; ++i) {
        if (Editors[size_t(i)]->Text.empty()) Editors[size_t(i)]->SetText("0");
        if (Editors[size_t(i)]->Text == "0") ++zeros;
        // Only the amount above Start is ordered and priced: 150 with a start of 120 orders 30.
        // Items without an increase are left out of the message.
        const int64_t d = int64_t{std::max(Value(i), 0)} - Start[size_t(i)];
        if (ItemCount == 7) total += d * kPrices[size_t(i)];
        if (d <= 0) continue;
        order.Byte(uint8_t(i));
        // The order carries 16-bit amounts; a larger editor number is sent as the most it can hold.
        order.Int16(int16_t(std::min<int64_t>(d, 32767)));
    }
    // Aid costs nothing, so type 3 skips this test. A refusal closes the window directly instead
    // of through Finish, so type 1 does not go on to the question about setting sail.
    if (Type != 3) {
        const int64_t money = OwnRole() ? int64_t{OwnRole()->Money} : 0;
        if (total > money) {
            SupplyNote("钱不够");
            if (Type == 1) SupplySkip();
            return CloseSeaSupply();
        }
    }
    // Tests the final number of sailors, stock included, not just those being added.
    if ((Type == 1 || Type == 4) && HasTooFewSailors(std::max(Value(2), 0))) {
        if (Type == 1) SupplySkip();
        return CloseSeaSupply();
    }
    if (!order.Buffer().empty()) {
        if (Type == 3) {
            // The aid order begins with the target ship's id, read before Finish clears it by
            // closing the window.
            ByteWriter aid;
            aid.Int32(CtrlBoat() ? CtrlBoat()->LastTarget : 0);
            SupplySend(44, aid.Buffer() + order.Buffer());
            if (CtrlBoat()) CtrlBoat()->LastTarget = 0;
        } else {
            SupplySend(Type == 2 ? 26 : 21, order.Buffer());
        }
        return Finish();
    }
    // Reached only with nothing ordered. If all seven editors show 0 the player is asked first,
    // and the window stays open meanwhile.
    if (ItemCount == 7 && zeros == 7) {
        Context().Questions().AskOkCancel(0, "倘若不补给任何物资，船身会动不了，确定不补给吗？", [](bool ok, int32_t) {
            // The answer comes later, when the window may be gone, so it is looked up again rather
            // than captured.
            if (!SeaSupply()) return;
            if (ok) SeaSupply()->Finish();
            else if (MenuHandler()) MenuHandler()->SetModal(true, SeaSupply());
        });
        return;
    }
    Finish();
}

void TMav_SeaSupply::Reset() {
    for (int32_t i = 1; i <= ItemCount; ++i) {
        SetValue(i, Type == 3 ? 0 : Floor[size_t(i)]);
        if (Type == 3) Remaining[size_t(i)] = OwnSupply(i);
    }
}

void TMav_SeaSupply::Finish() {
    // Both values are copied before closing, since the window's fields should not be read
    // afterwards.
    const uint8_t type = Type;
    const int32_t kind = SupplyShipKind();
    CloseSeaSupply();
    if (type != 1) return;
    // Ship kinds 1 and 8 go straight to the question about setting sail; the other kinds pass
    // through the boarding window first.
    if (kind != 1 && kind != 8) return OpenInvitManGetOnShip();
    Context().Questions().AskOkCancel(927, "确定要出海吗？", [](bool ok, int32_t) { AnswerGoToSea(ok); });
}

void TMav_SeaSupply::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    auto text = [this](int32_t x, int32_t y, uint16_t colour, int32_t wrap, const ByteString& s) {
        DrawSizedText(0, Left + x, Top + y, 0, colour, 0, wrap, 18, s, true);
    };
    text(65, 59, 0x07FF, 64, "补给品");
    if (Type == 3) {
        text(170, 59, 0x07FF, 64, "援助数量");
        text(290, 59, 0x07FF, 64, "我船数量");
    } else {
        text(180, 59, 0x07FF, 48, "数  量");
        text(300, 59, 0x07FF, 48, "价  格");
    }
    for (int32_t i = 1; i <= ItemCount; ++i) {
        text(57, kSupplyNameY[i], 0xFFFF, 64, ItemName(i));
        // Type 3 shows what stays aboard the own ship; the other types show the price of the
        // increase, worked out from the editors on each paint so that it follows the typing.
        const int64_t right = Type == 3 ? int64_t{Remaining[size_t(i)]}
                                        : (int64_t{std::max(Value(i), 0)} - Start[size_t(i)]) * kPrices[size_t(i)];
        text(295, kSupplyNameY[i], 0xF800, 96, std::to_string(right));
    }
}

void TMav_SeaSupply::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    handler.SetHovered(this);
    // The base drawing comes after Paint, so what it draws lies on top of the background and text.
    Tqo_Form::Draw(handler);
}

}  // namespace qc
