/*
 * Puts up the modal house windows for a yes/no question, a typed text and a list of choices,
 * paints them, and turns the player's answer into a server request or a note in the message log.
 * What a window means is not kept in the window: the mode numbers in Tzil_homeHandle select its
 * texts and the branch its answer takes, so a mode must be set before its slot is opened. Longer
 * tasks run through several windows, each closed before the next opens, and the plot, person or
 * price picked on the way waits in the handler. The Close functions tell the handler's slot that
 * its window is gone and free the form.
 */
#include "features/housing/zil_housedialogs.h"

#include <limits>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/housing/plot_tables.h"
#include "features/housing/zil_homeattform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_regraterform.h"
#include "net/out_code_158.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_editor.h"
#include "windows/command_panel_fields.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// One pointer for each kind of dialog, null while there is no such window. The accessors below
// return references, so the create and free helpers can test and change the stored pointer itself.
struct FeaturesHousingDialogInstances {
    Tzil_OkCancelForm* Confirm = nullptr;
    Tzil_InPutForm* Input = nullptr;
    Tzil_PickUpForm* Choice = nullptr;
};

Tzil_OkCancelForm*& OkCancelForm() { return Instance<FeaturesHousingDialogInstances>().Confirm; }
Tzil_InPutForm*& HouseInPutForm() { return Instance<FeaturesHousingDialogInstances>().Input; }
Tzil_PickUpForm*& PickUpForm() { return Instance<FeaturesHousingDialogInstances>().Choice; }

namespace {

// 16-bit colours with five bits red, six green and five blue: 31 sets just the blue bits, 0xF800
// just the red ones.
constexpr uint16_t kDialogBlue = 31;
constexpr uint16_t kDialogRed = 0xF800;

void DialogNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void DialogText(int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    DrawSizedText(0, x, y, 0, colour, 0, 240, 16, text, true);
}

// Each request goes through its builder; without a sender (no game stage) nothing goes.
template <class Build>
void Send(Build&& build) {
    if (MsgSender() != nullptr) build(*MsgSender());
}

// A plot as its requests name it: the plot's map id and its number.
ByteString PlotFields(int16_t map, int16_t plot) {
    // Three bytes: the map as 16 bits, then the low byte of the plot number.
    ByteWriter w;
    w.Int16(map);
    w.Byte(static_cast<uint8_t>(plot & 0xFF));
    return w.Take();
}

// Without an own role the money counts as 0, so any positive price is refused rather than the role
// being read through null.
uint32_t OwnMoney() { return OwnRole() != nullptr ? OwnRole()->Money : 0; }

int32_t DialogCurrentMap() { return SceneCtrl() ? SceneCtrl()->CurrentMapId : Context().Scene().CurrentMapId(); }

// A plain decimal number (an optional leading "-") within the signed 32-bit range.
bool ReadDecimal(const ByteString& text, int32_t& out) {
    // Starts past a leading "-". An empty text and a lone "-" both end up with i at the text's
    // size and are refused, which also makes the later look at text[0] valid.
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Stops long before 64 bits could overflow. 2147483648 itself is let through here because
        // "-2147483648" is a valid value; the range check after the sign is applied then refuses
        // the positive one.
        if (v > int64_t{1} << 31) return false;
    }
    if (text[0] == '-') v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Digits only: the value, held at `cap` + 1 once it passes `cap` so a long text cannot wrap.
int64_t DigitValue(const ByteString& text, int64_t cap) {
    int64_t v = 0;
    for (const char c : text) {
        // Assumes that each character is a digit, so callers test the text with IsDigitText first.
        // With a cap of 6000000, "99999999" reaches 9999999 at its seventh digit and returns
        // 6000001, which tells the caller that the limit was passed without giving the real value.
        v = v * 10 + (c - '0');
        if (v > cap) return cap + 1;
    }
    return v;
}

void AddLocaleButton(Tqo_Form* form, int32_t x, int32_t y, const char* simplified, const char* plain,
                     Notification click) {
    Tqo_Button* b = NewPictureButton(form, x, y, 48, 20, LocalePicture(simplified, plain), std::move(click));
    b->Visible = true;
}

// Visible first, then the focus, then modal. The focus is a parameter of its own because the input
// window gives it to its editor and not to the form. Nothing happens without a form or a menu
// handler.
template <typename T>
void ShowDialog(T* form, Tqo_GrBasic* focus) {
    if (form == nullptr || MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(form, true);
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, form);
}

// The modal state is given up while the pointer still names the form; afterwards the handler could
// not be told which form to release. A null global returns at once, so closing a window that does
// not exist does no harm here.
template <typename T>
void FreeDialog(T*& global) {
    if (global == nullptr) return;
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, global);
    CloseAndFreeLater(global);
}

// Keeps an existing form as it is, so one that was laid out for an earlier mode is not laid out
// again. The new form is also given the global that holds it.
template <typename T>
void CreateDialog(T*& global) {
    if (global != nullptr) return;
    global = new T();
    global->BindGlobal(global);
}

// Kept apart from creation because the slot decides whether a form still has to be registered;
// this helper does not check for a second registration.
template <typename T>
void RegisterDialog(T*& global) {
    if (global != nullptr && MenuHandler() != nullptr) MenuHandler()->AddForm(global);
}

// The handler opens the input window the usual way: made and registered when missing,
// then shown modal.
void OpenInput(uint8_t mode) {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    // The mode is stored before the window opens, because its prompt and its Confirm both read it
    // from the handler.
    home->InputMode = mode;
    home->InputWindow.Open();
}

// A choice that leads to the input window closes itself first: closing gives up the
// modal state, which would otherwise leave the input window it had just opened without it.
void CloseChoiceThenInput(uint8_t mode) {
    CloseHouseChoice();
    OpenInput(mode);
}

}  // namespace

// ---- confirmation ---------------------------------------------------------------------------

Tzil_OkCancelForm::Tzil_OkCancelForm() {
    // The layout is fixed here, from the mode at construction: mode 0 has its own picture and
    // button places, the other modes share one. Paint and Confirm read the handler's current mode
    // instead, so changing it while the window is open changes the texts but not the layout.
    LayoutMode = HomeHandle() != nullptr ? HomeHandle()->ConfirmMode : 0;
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    const bool plot = LayoutMode == 0;
    Picture = MenuPictureIndex(plot ? "add006" : "add004");
    AddLocaleButton(this, plot ? 36 : 30, plot ? 96 : 89, "flw002s", "flw002", [this] { Confirm(); });
    AddLocaleButton(this, plot ? 142 : 112, plot ? 96 : 89, "flw003s", "flw003", [] { CloseHouseConfirm(); });
    Visible = true;
}

void Tzil_OkCancelForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    const auto text = [this](int32_t x, int32_t y, const ByteString& t) { DialogText(Left + x, Top + y, kDialogBlue, t); };
    const BuyOrder& order = home->Stalls.ChosenOrder;
    switch (home->ConfirmMode) {
        case 0:
            // PlotIndex counts from 1, and 0 means that no plot was found. Outside 1 to kPlotCount
            // the name and price are left out and only the closing line is drawn.
            if (home->PlotIndex >= 1 && home->PlotIndex <= kPlotCount) {
                const HousePlot& p = PlotAt(home->PlotIndex);
                text(12, 15, p.Name);
                text(55, 45, "此地价" + std::to_string(p.Price) + " 两");
            }
            text(53, 76, "欲购买请点选确定");
            break;
        case 2:
            // The number of instalments is the same for every house.
            text(40, 15, "贷款期数6期");
            text(35, 40, "第" + std::to_string(home->LoansLeft) + "期" + std::to_string(home->LoanInstalment) + " 两");
            text(31, 65, "欲缴纳请点选确定");
            break;
        case 3:
            // The order's fields are read from the stalls' data at each paint, so ChosenOrder has
            // to stay as it is until the question is answered.
            text(20, 15, "收购品名: " + order.Name);
            text(20, 40, "收购数量: " + std::to_string(order.Count));
            text(20, 65, "收购总额: " + std::to_string(order.Value));
            break;
        case 4:
            text(28, 32, ByteString(HouseTradeCancelPrompts[0]));
            text(40, 65, order.Name);
            break;
        case 5:
            text(28, 32, ByteString(HouseTradeCancelPrompts[1]));
            text(40, 65, home->Stalls.ChosenSaleName);
            break;
        default:
            break;
    }
}

void Tzil_OkCancelForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tzil_OkCancelForm::Confirm() {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    switch (home->ConfirmMode) {
        case 0: {
            const int32_t price =
                home->PlotIndex >= 1 && home->PlotIndex <= kPlotCount ? PlotAt(home->PlotIndex).Price : 0;
            // The limit of three plots is tested before the money, so a player who fails both
            // tests reads only the note about the limit. Whichever branch is taken, the question
            // closes afterwards.
            if (home->HasThreePlots())
                DialogNote("你所拥有的空地数量已满(最多3栋) 无法再购买任何空地");
            else if (price < 0 || OwnMoney() >= static_cast<uint32_t>(price))
                Send([&](Tqo_MsgSender& s) { SendLandBuy(s, home->ClickedMap, home->ClickedPlot & 0xFF); });
            else
                DialogNote(ByteString(HouseBuyFailureNotes[0]));
            return CloseHouseConfirm();
        }
        case 2:
            // A negative instalment is let through before the cast, since -1 as an unsigned number
            // would be 4294967295 and look unaffordable. When the money is short the window stays
            // open, unlike the plot purchase above.
            if (home->LoanInstalment < 0 || OwnMoney() >= static_cast<uint32_t>(home->LoanInstalment)) {
                Send([](Tqo_MsgSender& s) { SendHouseLoanPay(s); });
                return CloseHouseConfirm();
            }
            return DialogNote("你的金钱不足, 缴贷失败");
        case 3:
            Send([&](Tqo_MsgSender& s) { SendHouseOption19(s, home->Stalls.ChosenOrder.Slot); });
            // Accepting the order ends the visit to the stall as well, so both windows close.
            CloseHouseConfirm();
            return CloseBuyStall();
        case 4:
            Send([&](Tqo_MsgSender& s) { SendHouseOption18(s, home->Stalls.ChosenOrder.Slot); });
            return CloseHouseConfirm();
        case 5: {
            const Tqo_Role* role = OwnRole();
            const int32_t weight = ItemRecordOfId(home->Stalls.ChosenSaleItem).Weight;
            // All three must hold: there is a role, the item's weight added to the carried weight
            // stays below the limit, and fewer than 300 places are taken. Reaching the weight
            // limit exactly is already too much: 40 more on 960 of 1000 is refused. On failure the
            // window stays open.
            const bool fits = role != nullptr && weight + role->GetCarriedWeight() < role->GetWeightLimit() &&
                              role->CountOccupiedPlaces(false) < 300;
            if (!fits) return DialogNote("空间或负重不足");
            Send([&](Tqo_MsgSender& s) { SendHouseOption22(s, home->Stalls.RemovedPlace); });
            return CloseHouseConfirm();
        }
        default:
            return;
    }
}

void CloseHouseConfirm() {
    // The slot must forget the window as well as the form being freed; otherwise it would go on
    // counting the window as existing and the next Open would not make a new one.
    if (HomeHandle() != nullptr) HomeHandle()->ConfirmWindow.Forget();
    FreeDialog(OkCancelForm());
}

// ---- input ----------------------------------------------------------------------------------

ByteString HouseInputPrompt(uint8_t inputMode, uint8_t choiceMode, uint8_t permitAction, int32_t& x) {
    const auto at = [&x](int32_t px, const char* text) {
        x = px;
        return ByteString(text);
    };
    switch (inputMode) {
        case 0: return at(33, "请输入租贷人姓名");
        case 2:
            if (choiceMode == 0 || (choiceMode == 3 && permitAction == 1)) return at(27, "请输入被授权人姓名");
            if (choiceMode == 1 || (choiceMode == 3 && permitAction == 2)) return at(11, "请输入取消被授权人姓名");
            return {};
        case 3: return at(40, "请输入欲租贷价钱");
        case 4: return at(40, "请输入招牌名称");
        case 5: return at(40, "请输入欲卖出价钱");
        case 6: return at(40, "请设定使用价钱");
        case 7: return at(33, "请输入买家姓名");
        case 8: return at(33, "请输入欲售出价钱");
        default: return {};
    }
}

// Splits at every comma and drops nothing: "a,b," gives "a", "b" and an empty name, and an empty
// text gives one empty name. The result therefore never has zero entries.
std::vector<ByteString> SplitPermitNames(const ByteString& text) {
    std::vector<ByteString> names(1);
    for (const char c : text) {
        if (c == ',')
            names.emplace_back();
        else
            names.back() += c;
    }
    return names;
}

Tzil_InPutForm::Tzil_InPutForm() {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add004");
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(18, 45, 140, 32);
    Editor->SetMaxLength(32);
    Editor->SetFontColor(0xFFE0);
    Editor->SetBackColor(0);
    Editor->Picture = MenuPictureIndex("yes003");
    // The Enter key in the editor takes the same path as the button bound to Confirm.
    Editor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    Editor->Visible = true;
    AddLocaleButton(this, 30, 89, "flw002s", "flw002", [this] { Confirm(); });
    AddLocaleButton(this, 112, 89, "flw003s", "flw003", [] { CloseHouseInput(); });
    Visible = true;
}

void Tzil_InPutForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    const Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    int32_t x = 0;
    const ByteString prompt = HouseInputPrompt(home->InputMode, home->ChoiceMode, home->PermitAction, x);
    if (!prompt.empty()) DialogText(Left + x, Top + 20, kDialogBlue, prompt);
}

void Tzil_InPutForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void Tzil_InPutForm::Confirm() {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    // Copied, because most branches close the window, and its editor with it, before they use the
    // text.
    const ByteString text = Editor->Text;
    switch (home->InputMode) {
        case 0:
        case 7: {
            // Names are looked up among the players the manager knows. Without a manager the index
            // is -1, which is handled like an unknown name.
            const int32_t index = PlayerManager() != nullptr ? PlayerManager()->IndexOfName(text) : -1;
            const Tqo_Player* p = index >= 0 ? PlayerManager()->GetPlayer(index) : nullptr;
            // Closes before the next input opens. Both steps use the same slot, so closing
            // afterwards would take away the window just opened. InputMode is not changed by
            // closing and can still be tested below.
            CloseHouseInput();
            if (p == nullptr) return DialogNote("查无此人或此人不在线上");
            if (home->InputMode == 0) {
                home->RenterId = p->Id;
                // Goes on to ask for the rent; RenterId keeps the person until that amount is
                // confirmed and both are sent together.
                return OpenInput(3);
            }
            home->BuyerId = p->Id;
            if (Tzil_homeHandle::IsOwnAvatar(p->Id)) return DialogNote("输入错误 不能卖地给自己");
            return OpenInput(8);
        }
        case 2: {
            if (home->ChoiceMode == 0 || home->ChoiceMode == 1) {
                CloseHouseInput();
                // ChoiceMode still holds the list the player came from, because closing the choice
                // window leaves it alone. That is what separates granting from revoking here.
                const bool grant = home->ChoiceMode == 0;
                return Send([&](Tqo_MsgSender& s) { grant ? SendStallRequest4(s, text) : SendStallRequest5(s, text); });
            }
            if (home->ChoiceMode != 3) return;
            const int64_t subCode = home->PermitAction == 1 ? 11 : 12;
            // The furniture slot, then each name with its length in one byte in front. Slot 5 and
            // the text "ab,c" give 5, 2, 'a', 'b', 1, 'c'. A name over 255 bytes would not fit its
            // length byte, so it throws.
            ByteWriter names;
            names.Byte(home->FurnitureSlot);
            for (const ByteString& name : SplitPermitNames(text)) {
                if (name.size() > 255) throw RangeError();
                names.Byte(static_cast<uint8_t>(name.size()));
                names.Bytes(name);
            }
            CloseHouseInput();
            // Only the two permission actions name players.
            if (home->PermitAction == 1 || home->PermitAction == 2)
                Send([&](Tqo_MsgSender& s) { SendHomeText(s, subCode, names.Buffer()); });
            return;
        }
        case 3:
        case 8: {
            int32_t amount = 0;
            // Not a number, out of range or negative: the window stays open with the text as
            // typed, and nothing is sent.
            if (!ReadDecimal(text, amount) || amount < 0) return;
            if (home->InputMode == 3) {
                home->RentPrice = amount;
                CloseHouseInput();
                ByteWriter offer;
                offer.Int32(home->RenterId);
                offer.Int32(amount);
                return Send([&](Tqo_MsgSender& s) { SendStallRequest11(s, offer.Buffer()); });
            }
            home->SalePrice = amount;
            CloseHouseInput();
            ByteWriter offer;
            // Eleven bytes in this order: the plot's three, the buyer's id in four and the amount
            // in four. The buyer was stored by mode 7, the step before this one.
            offer.Bytes(PlotFields(home->ClickedMap, home->ClickedPlot));
            offer.Int32(home->BuyerId);
            offer.Int32(amount);
            return Send([&](Tqo_MsgSender& s) { SendLandSellTo(s, offer.Buffer()); });
        }
        case 4: {
            // The limit is counted in bytes; the eight Chinese characters the note allows take two
            // bytes each.
            if (text.size() > 16) return DialogNote("输入错误 最多8个中文字");
            const uint8_t choice = HomeAttForm() != nullptr ? HomeAttForm()->SignChoice : 0;
            // Closing already sends the choice alone for an empty text; it goes out once.
            CloseHouseInput();
            if (!text.empty()) {
                ByteWriter sign;
                // Sent one higher than the row that was picked, so rows 0 to 5 become 1 to 6. The
                // value 0 is left for row 6 of the sign list, which sends it without asking for a
                // text.
                sign.Byte(static_cast<uint8_t>(choice + 1));
                sign.Bytes(text);
                Send([&](Tqo_MsgSender& s) { SendStallRequest9(s, sign.Buffer()); });
            }
            return;
        }
        case 5: {
            if (text.empty() || !IsDigitText(text)) {
                Editor->Clear();
                return DialogNote("请输入正确数字");
            }
            HouseStalls& stalls = home->Stalls;
            // A stall holds at most 30 entries. This is tested before the price is looked at, and
            // the window stays open.
            if (stalls.StallEntryCount >= 30) return DialogNote("贩卖摊已经超重 无法再放置东西");
            constexpr int64_t kLimit = 6000000;
            const int64_t price = DigitValue(text, kLimit);
            CloseHouseInput();
            if (price > kLimit) {
                DialogNote("贩卖摊单一物品最多卖6百万");
                // Above the limit a request still goes out, but with an empty body in place of the
                // sale.
                return Send([](Tqo_MsgSender& s) { SendStallItemPrice(s, {}); });
            }
            ByteWriter sale;
            // The new entry's number is one past the present count: with four entries on the stall
            // it is 5. The price fits 32 bits because it was limited just above.
            sale.Byte(static_cast<uint8_t>(stalls.StallEntryCount + 1));
            sale.UInt16(stalls.ChosenSaleItem);
            sale.UInt16(stalls.ChosenSaleVariant);
            sale.Byte(stalls.ChosenSaleByte);
            sale.Int32(static_cast<int32_t>(price));
            return Send([&](Tqo_MsgSender& s) { SendStallItemPrice(s, sale.Buffer()); });
        }
        case 6: {
            if (text.empty() || !IsDigitText(text)) {
                Editor->Clear();
                return DialogNote("请输入正确数字");
            }
            int32_t price = 0;
            // A price past the 32-bit range is not a price: the window stays.
            if (!ReadDecimal(text, price)) return;
            ByteWriter use;
            use.Int32(price);
            // The furniture group selects the request: 7 and 8 share one, 22 has its own, and for
            // other groups nothing is sent. In each case the slot is cleared and the window
            // closes.
            if (home->FurnitureGroup == 7 || home->FurnitureGroup == 8)
                Send([&](Tqo_MsgSender& s) { SendStallRequest32(s, use.Buffer()); });
            else if (home->FurnitureGroup == 22)
                Send([&](Tqo_MsgSender& s) { SendStallRequest31(s, use.Buffer()); });
            home->FurnitureSlot = 0;
            return CloseHouseInput();
        }
        default:
            return;
    }
}

void CloseHouseInput() {
    Tzil_homeHandle* home = HomeHandle();
    Tzil_InPutForm* form = HouseInPutForm();
    // The text is looked at while the form still exists. Closing the sign input with an empty
    // editor, by the cancel button too, sends the chosen sign without a text; closing it with text
    // in the editor sends nothing from here.
    if (home != nullptr && form != nullptr && home->InputMode == 4 && form->Editor->Text.empty()) {
        const uint8_t choice = HomeAttForm() != nullptr ? HomeAttForm()->SignChoice : 0;
        const ByteString sign(1, static_cast<char>(choice + 1));
        Send([&](Tqo_MsgSender& s) { SendStallRequest9(s, sign); });
    }
    if (home != nullptr) home->InputWindow.Forget();
    FreeDialog(HouseInPutForm());
}

// ---- choice ---------------------------------------------------------------------------------

namespace {

// Places relative to the window's corner. RowY is where the first text is drawn and HitTop where
// its clickable band begins; Step is the distance between rows for both.
struct ChoiceGeometry {
    int32_t TitleX, RowX, RowY, Step, HitTop;
    const char* Title;
};

ChoiceGeometry GeometryOf(uint8_t mode) {
    switch (mode) {
        case 0: return {33, 18, 45, 25, 45, "请选择授权方式"};
        case 1: return {27, 10, 42, 25, 42, "请选择取消授权方式"};
        case 2: return {21, 10, 45, 23, 45, "请选择想放置的招牌"};
        case 3: return {21, 10, 45, 23, 45, "请选择家俱授权使用方式"};
        case 4: return {33, 18, 45, 25, 45, "请点选欲缴纳房税之房子"};
        case 5: return {33, 18, 45, 25, 42, "请点选要如何处理此空地"};
        default: return {0, 0, 0, 0, 0, ""};
    }
}

// The texts of the rows: the mode's options, or the names of the own plots with a house
// (an empty text for a plot without one).
std::vector<ByteString> ChoiceRows(const Tzil_homeHandle& home) {
    if (home.ChoiceMode != 4) return HouseChoiceOptions(home.ChoiceMode);
    std::vector<ByteString> rows;
    // Row numbers must match the places in OwnPlots, since a click uses the row as an index. That
    // is why a plot without a house, or one missing from the plot table, adds an empty text
    // instead of being skipped.
    for (int32_t i = 0; i < home.ChoiceUsed && i < static_cast<int32_t>(home.OwnPlots.size()); ++i) {
        const HousePlot& o = home.OwnPlots[static_cast<size_t>(i)];
        const int32_t pos = o.HouseKind != 0 ? PlotPosition(o.Map, o.Plot) : 0;
        rows.push_back(pos != 0 ? PlotAt(pos).Name : ByteString());
    }
    return rows;
}

// Names the house by its deed: the item id, the map of the first floor as the variant, and the
// size class of the house kind.
void SendHouseTax(const HousePlot& o) {
    ByteWriter deed;
    deed.UInt16(40840);
    deed.UInt16(o.FloorMaps[0]);
    deed.Byte(static_cast<uint8_t>(HouseSizeClass(o.HouseKind)));
    Send([&](Tqo_MsgSender& s) { SendHouseText15(s, deed.Buffer()); });
}

// The deed (40840) whose variant, a house map id, names the house of the own plot.
bool DeedOfPlotCarried(const HousePlot& o) {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    for (const TRoleItem& e : role->Bag(3).Places) {
        if (e.Id() != 40840) continue;
        // Two ranges of house maps lead back to two ranges of plot maps, with the hundreds giving
        // the map. Variant 23105 gives 21000 + 105 / 100 = 21001, and 24212 gives 22000 + 212 /
        // 100 = 22002. Variants outside both ranges are passed over.
        const int32_t v = static_cast<uint16_t>(e.Variant);
        int32_t map = 0;
        if (v >= 23001 && v <= 23999) map = 21000 + (v % 23000) / 100;
        else if (v >= 24001 && v <= 24999) map = 22000 + (v % 24000) / 100;
        else continue;
        // Two neighbouring house maps belong to one plot: endings 5 and 6 give (5 + 1) / 2 = 3 and
        // (6 + 1) / 2 = 3, so a deed with either one matches plot 3.
        if (map == o.Map && ((v % 100) + 1) / 2 == o.Plot) return true;
    }
    return false;
}

}  // namespace

std::vector<ByteString> HouseChoiceOptions(uint8_t mode) {
    switch (mode) {
        case 0: return TextLines(HouseGrantMenu);
        case 1: return TextLines(HouseRevokeMenu);
        case 2: {
            // The sign choice: the first seven lines of the sign menu.
            std::vector<ByteString> lines = TextLines(HouseSignMenu);
            // Makes the list exactly seven long, so the last row is row 6, the one Choose treats
            // as taking no text.
            lines.resize(7);
            return lines;
        }
        case 3: return TextLines(HouseRightsMenu);
        case 5: return TextLines(PlotMenu);
        default: return {};
    }
}

Tzil_PickUpForm::Tzil_PickUpForm() {
    // Modes 2 and 3 have the longer lists and get their own picture, with the cancel button
    // further down.
    LayoutMode = HomeHandle() != nullptr ? HomeHandle()->ChoiceMode : 0;
    SetBounds(300, 200, 254, 240);
    SetBorderWidth(8);
    const bool tall = LayoutMode == 2 || LayoutMode == 3;
    Picture = MenuPictureIndex(tall ? "add002" : "add003");
    AddLocaleButton(this, tall ? 90 : 80, tall ? 198 : 156, "flw003s", "flw003", [] { CloseHouseChoice(); });
    Visible = true;
}

// Takes window coordinates and returns the row under them, or -1. In mode 0 the bands are 16 high
// and 25 apart: row 0 covers y 45 to 61 and row 1 covers 70 to 86, so a point between two rows
// hits neither.
int32_t Tzil_PickUpForm::RowAt(int32_t x, int32_t y) const {
    const Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return -1;
    const ChoiceGeometry g = GeometryOf(home->ChoiceMode);
    const std::vector<ByteString> rows = ChoiceRows(*home);
    int32_t found = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A plot without a house has no row.
        if (home->ChoiceMode == 4 && home->OwnPlots[i].HouseKind == 0) continue;
        const int32_t k = static_cast<int32_t>(i);
        // The band ends at 12 for each byte of the text, counted from the window's edge and not
        // from its own start at 18. Eight bytes reach from x 18 to 96; an empty text can never be
        // hit.
        const int32_t right = 12 * static_cast<int32_t>(rows[i].size());
        if (x >= 18 && x <= right && y >= g.HitTop + g.Step * k && y <= 61 + g.Step * k) found = k;
    }
    return found;
}

// Empty because the hovered row is drawn in another colour, and that needs the mouse position,
// which Draw gets from the handler.
void Tzil_PickUpForm::Paint() {}

void Tzil_PickUpForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    if (const Tzil_homeHandle* home = HomeHandle()) {
        const ChoiceGeometry g = GeometryOf(home->ChoiceMode);
        DialogText(Left + g.TitleX, Top + 20, kDialogBlue, g.Title);
        // The same test that MouseDown uses, so the row shown in red is the row a click would
        // take.
        const int32_t hovered = RowAt(handler.MouseX - Left, handler.MouseY - Top);
        const std::vector<ByteString> rows = ChoiceRows(*home);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t k = static_cast<int32_t>(i);
            DialogText(Left + g.RowX, Top + g.RowY + g.Step * k, k == hovered ? kDialogRed : kDialogBlue, rows[i]);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_PickUpForm::MouseDown(uint32_t, int32_t x, int32_t y) { Choose(RowAt(x - Left, y - Top)); }

void Tzil_PickUpForm::Choose(int32_t row) {
    Tzil_homeHandle* home = HomeHandle();
    if (home == nullptr) return;
    const uint8_t slot = home->FurnitureSlot;
    switch (home->ChoiceMode) {
        case 0:
            if (row == 0) {
                CloseHouseChoice();
                // Even map ids are second floors, as the note says: on 23106 the request is
                // refused, on 23105 it goes on to the test for an organisation.
                if (DialogCurrentMap() % 2 == 0) return DialogNote("2楼无法授权给组织");
                if (OwnRole() == nullptr || OwnRole()->GetOrgId() == 0) return DialogNote("你并无任何组织 无法使用此指令");
                return Send([](Tqo_MsgSender& s) { SendHouseRequest8a(s); });
            }
            // Rows 0 and 2 need no name and send their request at once; a single person has to be
            // typed in first.
            if (row == 1) return CloseChoiceThenInput(2);
            if (row == 2) {
                Send([](Tqo_MsgSender& s) { SendHouseRequest7(s); });
                return CloseHouseChoice();
            }
            return;
        case 1:
            if (row == 0 || row == 2) {
                CloseHouseChoice();
                return Send([row](Tqo_MsgSender& s) { row == 0 ? SendHouseRequest8b(s) : SendHouseRequest6(s); });
            }
            if (row == 1) return CloseChoiceThenInput(2);
            if (row == 3) {
                Send([](Tqo_MsgSender& s) { SendHouseRequest7(s); });
                return CloseHouseChoice();
            }
            return;
        case 2:
            // A click beside the rows does nothing, as in the other lists.
            if (row < 0) return;
            // Set even when row 6 skips the input window. The picked row goes to the attachment
            // form, if there is one, where the input window reads it when the sign is sent.
            home->InputMode = 4;
            if (HomeAttForm() != nullptr) HomeAttForm()->SignChoice = static_cast<uint8_t>(row);
            CloseHouseChoice();
            if (row == 6) return Send([](Tqo_MsgSender& s) { SendStallRequest9(s, ByteString(1, '\0')); });
            return OpenInput(4);
        case 3:
            CloseHouseChoice();
            if (row == 0 || row == 1) {
                // Rows 0 and 1 become actions 1 and 2, which the input window uses for its prompt
                // and its sub-code. The furniture slot stays in the handler for it.
                home->PermitAction = static_cast<uint8_t>(row + 1);
                return OpenInput(2);
            }
            if (row == 2 || row == 3) {
                // The furniture slot and the kind of permission: row 2 sends 1, row 3 sends 2.
                const ByteString fields{static_cast<char>(slot), static_cast<char>(row - 1)};
                return Send([&](Tqo_MsgSender& s) { SendHomeText(s, 9, fields); });
            }
            if (row == 4) return Send([slot](Tqo_MsgSender& s) { SendHomeText(s, 13, ByteString(1, static_cast<char>(slot))); });
            if (row == 5) return Send([slot](Tqo_MsgSender& s) { SendHomeText(s, 10, ByteString(1, static_cast<char>(slot))); });
            return;
        case 4: {
            if (row < 0) return;
            // `row` is a valid index here because RowAt returns only rows that ChoiceRows built,
            // and those are limited to the size of OwnPlots.
            const HousePlot o = home->OwnPlots[static_cast<size_t>(row)];
            const HouseKindRecord* kind = HouseKindOf(o.HouseKind);
            const int64_t tax = kind != nullptr ? kind->HouseTax : 0;
            const int64_t money = OwnMoney();
            const bool started = CommandPanel().LandFlag != 0;
            // Read before the window closes, since CloseHouseChoice clears LandFlag. The bag is
            // searched for the deed only when the flag was set.
            if (started) DeedFound = DeedOfPlotCarried(o) ? 1 : 0;
            const bool taxItem = OwnRole() != nullptr && OwnRole()->CountItem(63063) > 0;
            // Two ways to pay. Without item 63063 or without the flag, the money is compared with
            // a single tax. With both it must cover twelve, so a tax of 500 asks for 6000, and the
            // deed must be carried too.
            if (!taxItem || !started) {
                if (tax < 0 || money > tax) SendHouseTax(o);
                else DialogNote("你的金钱不足, 缴税失败");
            } else if (money >= 12 * tax) {
                if (DeedFound) {
                    // The item is used up only here, after money and deed have been tested, so a
                    // refusal does not cost it. The role is not null, because the item was counted
                    // on it.
                    OwnRole()->UseFirstItemOfId(1, 63063);
                    SendHouseTax(o);
                } else {
                    DialogNote("房贷尚未缴完前 不用缴税");
                }
            } else {
                DialogNote("你的金钱不足, 缴税失败");
            }
            return CloseHouseChoice();
        }
        case 5:
            if (row == 0) {
                const int16_t map = home->ClickedMap;
                const int16_t plot = home->ClickedPlot;
                CloseHouseChoice();
                // The answer comes later through the callback. It carries its own copies of map
                // and plot, so another plot clicked in the meantime does not change which one is
                // sold.
                Context().Questions().AskOkCancel(0, "你确定要卖掉此空地吗?", [map, plot](bool ok, int32_t) {
                    if (ok) Send([&](Tqo_MsgSender& s) { SendLandRequest25(s, map, plot & 0xFF); });
                });
                return;
            }
            if (row == 1) {
                // Closed first, so that the house list it opens keeps the modal state.
                CloseHouseChoice();
                return home->OfferHouseKinds();
            }
            if (row == 2) {
                const int32_t tax =
                    home->PlotIndex >= 1 && home->PlotIndex <= kPlotCount ? PlotAt(home->PlotIndex).LandTax : 0;
                if (tax < 0 || OwnMoney() >= static_cast<uint32_t>(tax))
                    Send([&](Tqo_MsgSender& s) { SendPlotTaxPay(s, PlotFields(home->ClickedMap, home->ClickedPlot)); });
                else
                    DialogNote("你的金钱不足, 缴税失败");
                return CloseHouseChoice();
            }
            if (row == 3) return CloseChoiceThenInput(7);
            return;
        default:
            return;
    }
}

void CloseHouseChoice() {
    // Cleared at every closing, so the flag holds for one opening of the list only. Code that
    // depends on it has to read it before calling this.
    CommandPanel().LandFlag = 0;
    if (HomeHandle() != nullptr) HomeHandle()->ChoiceWindow.Forget();
    FreeDialog(PickUpForm());
}

// ---- the handler's slots ------------------------------------------------------------------

void BindHouseDialogs(HouseDialogSlot& confirm, HouseDialogSlot& input, HouseDialogSlot& choice) {
    // Static, because the slots keep only pointers to these tables and may use them long after
    // this call. The lambdas capture nothing, which lets them convert to the plain function
    // pointers of HouseDialogOps.
    static const HouseDialogOps kConfirm{[] { CreateDialog(OkCancelForm()); }, [] { RegisterDialog(OkCancelForm()); },
                                         [] { ShowDialog(OkCancelForm(), OkCancelForm()); },
                                         [] { FreeDialog(OkCancelForm()); }};
    static const HouseDialogOps kInput{
        [] { CreateDialog(HouseInPutForm()); }, [] { RegisterDialog(HouseInPutForm()); },
        [] {
            // Tested here as well as in ShowDialog, because the editor is read from the form while
            // the arguments are built, before ShowDialog could check anything.
            if (HouseInPutForm() != nullptr) ShowDialog(HouseInPutForm(), HouseInPutForm()->Editor);
        },
        [] { FreeDialog(HouseInPutForm()); }};
    static const HouseDialogOps kChoice{[] { CreateDialog(PickUpForm()); }, [] { RegisterDialog(PickUpForm()); },
                                        [] { ShowDialog(PickUpForm(), PickUpForm()); },
                                        [] { FreeDialog(PickUpForm()); }};
    confirm.Ops = &kConfirm;
    input.Ops = &kInput;
    choice.Ops = &kChoice;
}

}  // namespace qc
