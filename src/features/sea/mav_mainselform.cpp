/*
 * Shows a clickable list in one of three kinds: the shipyard menu (1), the harbour menu (2) and
 * the list of consigned ships (3). FillChoices builds the lines and Choose turns a clicked one
 * into a server request, a prompt or another window. The menus close on a choice, while the
 * consignment list stays open and remembers the chosen ship. Buying then runs through the ship
 * window links: ConfirmPurchase checks the offer and prompts for a name, and NameBoughtShip sends
 * the order. Lines, ShipIds, Prices and NameLengths are parallel in kind 3 and must change
 * together.
 */
#include "features/sea/mav_mainselform.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/name_prompts.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_buildstock.h"
#include "features/sea/mav_ctrlboat.h"
#include "features/sea/mav_donewboat.h"
#include "features/sea/mav_seasupply.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "ui/mav_scrollbar.h"
#include "windows/mav_form.h"
#include "windows/qo_closebutton.h"
#include "windows/ship_window_links.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {

struct FeaturesSeaMavMainselformInstances {
    TMav_MainSelForm* MainSelForm = nullptr;
};

TMav_MainSelForm*& MainSelForm() { return Instance<FeaturesSeaMavMainselformInstances>().MainSelForm; }

// Kinds count from 1, so kind 1 reads entry 0; a kind outside 1..8 gives an empty name.
ByteString ShipyardKindName(int32_t kind) {
    return kind >= 1 && kind <= 8 ? ByteString(ShipKindNames[kind - 1]) : ByteString();
}

namespace {

void MenuNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Free of the window: most choices close it first.
void MenuSend(int32_t subCode, const ByteString& payload = {}) {
    if (MsgSender()) SendShipRequest(*MsgSender(), subCode, payload);
}

// A column of the list line: the text (at most 63 bytes) padded with blanks to `width`,
// on the right (left-aligned) or on the left.
void AppendColumn(ByteString& line, std::string_view text, size_t width, bool leftAligned) {
    text = text.substr(0, 63);
    // Widths are counted in bytes. A price of 1500 in a column of 10 gets six blanks before it; a
    // text wider than its column is not cut to it and pushes the later columns right.
    const size_t pad = text.size() < width ? width - text.size() : 0;
    if (!leftAligned) line.append(pad, ' ');
    line.append(text);
    if (leftAligned) line.append(pad, ' ');
}

// Strips blanks at both ends and keeps those inside; a text of blanks alone becomes empty.
ByteString Trimmed(const ByteString& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == ByteString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

void OpenMainSelForm(uint8_t kind, uint8_t menuType, const ByteString& data) {
    if (MainSelForm()) return;
    Context().Adopt(MainSelForm(), new TMav_MainSelForm(kind, menuType));
    MainSelForm()->BindGlobal(MainSelForm());
    // The form has to be registered before FillChoices, which takes focus and the modal state just
    // for a registered form.
    if (MenuHandler()) MenuHandler()->AddForm(MainSelForm());
    MainSelForm()->FillChoices(data);
}

void HandleConsignmentList(uint8_t sub, PayloadReader& r) {
    const ByteString data = r.Rest();
    if (sub == 104) {
        // A list that is open already takes the new one (closing it would tell the server
        // that the player left the list).
        if (MainSelForm() && MainSelForm()->Kind == 3) return MainSelForm()->FillChoices(data);
        return OpenMainSelForm(3, 1, data);
    }
    // Changes to single ships are dropped unless the consignment list is open. Sub code 105 adds a
    // ship, and any other one reaching this point removes one.
    if (!MainSelForm() || MainSelForm()->Kind != 3) return;
    if (sub == 105) MainSelForm()->AddShipLine(data);
    else MainSelForm()->RemoveShipLine(data);
}

TMav_MainSelForm::TMav_MainSelForm(uint8_t kind, uint8_t menuType) : Kind(kind), MenuType(menuType) {
    static constexpr int32_t kPitch[6] = {21, 21, 63, 47, 95, 38};
    Pitch = kPitch[menuType <= 5 ? menuType : 0];
    TextColour = kind == 1 ? 0x001F : kind == 2 ? 0x07FF : 0xFFFF;
    FirstLineY = kind == 3 ? 100 : 135;
    Enabled = true;
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(296, 1, 23, 23);
    CloseButton->Picture = MenuPictureIndex(kind == 3 ? "seaf20" : "seaf08");
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->Visible = true;
    CloseButton->Enabled = true;
    if (kind == 3) {
        SetBounds(280, 15, 399, 507);
        Picture = MenuPictureIndex("seaf17");
        ScrollBar = new TMav_ScrollBar(this);
        ScrollBar->SetBounds(360, 87, 15, 360);
        // Rows of 21 pixels in the 360-pixel track.
        ScrollBar->RowsPerPage = 17;
        ScrollBar->Visible = true;
    } else {
        SetBounds(280, 45, 335, 436);
        Picture = MenuPictureIndex(kind == 1 ? "seaf01" : "seaf06");
    }
    SetVisible(false);
}

// Reads one entry: id, kind, a 32-bit price, the name's length and the name. The range checks come
// before the first push, so a rejected entry leaves the four lists equally long.
void TMav_MainSelForm::ReadShipEntry(PayloadReader& r) {
    const uint8_t id = r.Byte();
    const uint8_t kind = r.Byte();
    const int32_t price = r.Int32();
    const uint8_t n = r.Byte();
    const ByteString name = r.Bytes(n);
    if (kind < 1 || kind > 8) throw RangeError("consignment list: ship kind out of range");
    if (price < 0) throw RangeError("consignment list: negative price");
    ByteString line;
    line.reserve(40);
    // With a name of up to 16 bytes the line is 38 bytes: 16 for the name, 2 blanks, 10 for the
    // kind and 10 for the price. Choose and ConfirmPurchase cut the name back out of the first 16
    // bytes.
    AppendColumn(line, name, 16, true);
    line += "  ";
    AppendColumn(line, ShipyardKindName(kind), 10, true);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, price).ptr;
    AppendColumn(line, std::string_view(digits, size_t(end - digits)), 10, false);
    Lines.push_back(std::move(line));
    ShipIds.push_back(id);
    Prices.push_back(price);
    // Kept because the padding hides where the name ends; NameBoughtShip needs the length as it
    // was received.
    NameLengths.push_back(n);
}

void TMav_MainSelForm::FillChoices(const ByteString& data) {
    Lines.clear(), ShipIds.clear(), Prices.clear(), NameLengths.clear();
    if (Kind == 1) {
        // Choose compares these texts byte for byte, inner blanks included, so a text changed here
        // must be changed there too.
        Lines = {"造 新 船", "改    造", "修    理"};
    } else if (Kind == 2) {
        if (MenuType == 4) Lines = {"补    给", "修    理"};
        else Lines = {"领船出海", "买    船", "卖    船", "补    给"};
        if (MenuType == 5) Lines.push_back("寄卖船只");
    } else {
        PayloadReader r(data);
        while (!r.AtEnd()) ReadShipEntry(r);
        if (ScrollBar) ScrollBar->SetRowCount(static_cast<int32_t>(Lines.size()));
        // The part table is read once a window (a list may come again while it is open).
        if (ShipItems.empty())
            if (const auto path = DataPath("dat\\ShipItem.dat"))
                if (auto bytes = platform::ReadWholeFile(*path)) ShipItems = ParseShipItems(ByteString(*bytes));
    }
    // An unregistered form is just made visible and takes neither focus nor the modal state.
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    } else {
        SetVisible(true);
    }
}

void TMav_MainSelForm::AddShipLine(const ByteString& entry) {
    PayloadReader r(entry);
    ReadShipEntry(r);
    if (ScrollBar) ScrollBar->SetRowCount(static_cast<int32_t>(Lines.size()));
}

// The first byte of the entry is the ship id; an empty entry or an unknown id removes nothing.
void TMav_MainSelForm::RemoveShipLine(const ByteString& entry) {
    if (entry.empty()) return;
    const uint8_t id = static_cast<uint8_t>(entry[0]);
    for (size_t i = 0; i < ShipIds.size(); ++i) {
        if (ShipIds[i] != id) continue;
        // All four lists lose the same index, or later lines would show one ship and order
        // another.
        Lines.erase(Lines.begin() + std::ptrdiff_t(i));
        ShipIds.erase(ShipIds.begin() + std::ptrdiff_t(i));
        Prices.erase(Prices.begin() + std::ptrdiff_t(i));
        NameLengths.erase(NameLengths.begin() + std::ptrdiff_t(i));
        // With ten lines and Selected 9, removing one leaves nine and resets the selection. A
        // smaller index stays and may now stand for another ship, which is why ConfirmPurchase
        // compares id and name.
        if (Selected >= static_cast<int32_t>(Lines.size())) Selected = -1;
        break;
    }
    if (ScrollBar) ScrollBar->SetRowCount(static_cast<int32_t>(Lines.size()));
}

// Gives the first record with this part id, or an empty name when there is none or the table was
// not loaded.
ByteString TMav_MainSelForm::ShipItemName(int32_t partId) const {
    for (const ShipItemRecord& r : ShipItems)
        if (r.PartId == partId) return r.Name;
    return {};
}

void TMav_MainSelForm::Close() {
    Lines.clear(), ShipIds.clear(), Prices.clear(), NameLengths.clear();
    // Tells the server that the player has left the consignment list.
    if (Kind == 3 && MenuType == 1) MenuSend(69);
    // Released just when this window holds it, so that another window's modal state survives.
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, nullptr);
    if (MainSelForm() == this) CloseAndFreeLater(MainSelForm());
}

// Returns an index into Lines, not a screen row. In kind 3 with FirstRow 5, a point at Top + 142
// is on the third row and gives 7. Each line is 16 pixels high, so the gap below it hits nothing.
int32_t TMav_MainSelForm::LineAt(int32_t x, int32_t y) const {
    const int32_t first = Kind == 3 && ScrollBar ? ScrollBar->FirstRow : 0;
    const int32_t right = Kind == 3 ? 350 : 224;
    const int32_t pitch = Kind == 3 ? 21 : Pitch;
    for (int32_t i = first; i < static_cast<int32_t>(Lines.size()); ++i) {
        const int32_t top = Top + FirstLineY + (i - first) * pitch;
        // Left and top edges inside, right and bottom edges outside.
        if (x >= Left + 135 && x < Left + right && y >= top && y < top + 16) return i;
    }
    return -1;
}

void TMav_MainSelForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineAt(x, y);
    if (line >= 0) Choose(line);
}

// Shows the note for the first hindrance found and returns true. A missing role or avatar skips
// the tests that need it.
bool TMav_MainSelForm::BoardingRefused() const {
    const Tqo_Role* role = OwnRole();
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (role && role->ActivePet != 0) return MenuNote("宠物不能带上船"), true;
    if (OwnCompanions().ActiveMercenary != 0) return MenuNote("佣兵不能带上船"), true;
    if (role && role->CarriesEscortGoods()) return MenuNote("运镖不能上船"), true;
    if (own && own->Horse) return MenuNote("带马不能上船"), true;
    return false;
}

// Uses nothing of the window, because Choose closes the menu right after opening the prompt. A
// cancelled or empty input ends without a note.
void TMav_MainSelForm::NameNewShip(bool ok, const ByteString& name) {
    if (!ok || name.empty()) return;
    if (!IsAcceptableName(name)) return MenuNote("请输入适当的文字");
    if (MsgSender()) SendShipRequest(*MsgSender(), 51, name);
}

void TMav_MainSelForm::NameBoughtShip(bool ok, const ByteString& text) {
    // The answer finds the list through its global: it may have closed meanwhile.
    if (!ok) {
        // Cancelling the name prompt returns to the equipment popup, not to the list.
        if (MenuHandler() && Mav_Form()) MenuHandler()->SetModal(true, Mav_Form());
        return;
    }
    const ByteString name = Trimmed(text);
    if (name.empty()) return;
    if (!IsAcceptableName(name)) return MenuNote("请输入适当的文字");
    TMav_MainSelForm* form = MainSelForm();
    // The list may have been closed, refilled or shortened while the player typed, so the
    // selection is checked again before it is used as an index.
    if (form == nullptr || form->Selected < 0 || static_cast<size_t>(form->Selected) >= form->Lines.size()) return;
    const size_t line = static_cast<size_t>(form->Selected);
    const ByteString& shown = form->Lines[line];
    // The length goes out as one byte, hence the limit of 255, and it may not exceed the line it
    // is cut from.
    const size_t n = std::min<size_t>({static_cast<size_t>(std::max(form->NameLengths[line], 0)), shown.size(), 255});
    // Payload order: ship id, length of the present name, that name, new name. With a present name
    // of 5 bytes this makes 1 + 1 + 5 + 16 = 23 bytes.
    ByteString payload(1, static_cast<char>(form->ChosenShipId));
    payload += static_cast<char>(n);
    payload += shown.substr(0, n);
    // The new name is a field of 16 bytes; a shorter name is filled with zeros.
    ByteString field = name.substr(0, 16);
    field.resize(16, '\0');
    payload += field;
    MenuSend(67, payload);
    if (Mav_Form()) Mav_Form()->ClosePopup();
    if (MenuHandler()) MenuHandler()->SetModal(true, form);
}

namespace {

// The equipment list of a consigned ship: OK buys it when the consignment list still
// offers it (same id and name on the selected line), Cancel goes back to the list. The
// building panel takes a chat partner while it exists, else the shown ship control window.
struct SeaShipWindowLinks : ShipWindowLinks {
    ByteString PartName(int32_t code) override {
        return MainSelForm() ? MainSelForm()->ShipItemName(code) : ByteString();
    }
    void ConfirmPurchase() override {
        const TMav_MainSelForm* f = MainSelForm();
        // The index tests come first, as the comparisons after them read the lists at Selected.
        // The name is cut and trimmed just as Choose did it; otherwise equal names would differ by
        // their padding.
        const bool offered = f && f->Selected >= 0 && static_cast<size_t>(f->Selected) < f->Lines.size() &&
                             f->ShipIds[size_t(f->Selected)] == f->ChosenShipId &&
                             Trimmed(f->Lines[size_t(f->Selected)].substr(0, 16)) == f->ChosenShipName;
        if (!offered) {
            MenuNote("船已售出");
            // Goes back to the list, where another ship can be chosen.
            return CancelPurchase();
        }
        if (TextInputForm()) TextInputForm()->PromptText("请为你买下的船取名", &TMav_MainSelForm::NameBoughtShip);
    }
    void CancelPurchase() override {
        if (Mav_Form()) Mav_Form()->ClosePopup();
        if (MainSelForm() && MenuHandler()) MenuHandler()->SetModal(true, MainSelForm());
    }
    // True means that the name was taken; with neither window to take it the result is false.
    bool TakeTalkerName(const ByteString& name) override {
        if (BuildStock() != nullptr) return BuildStock()->SetTalkTargetByName(name), true;
        if (CtrlBoat() == nullptr || !CtrlBoat()->Visible) return false;
        CtrlBoat()->SetTalkTargetByName(name);
        return true;
    }
    // A target given by id goes to the ship control window alone, and just while that is visible.
    bool TakeTalkTarget(int32_t playerId) override {
        if (CtrlBoat() == nullptr || !CtrlBoat()->Visible) return false;
        CtrlBoat()->SetTalkTarget(playerId);
        return true;
    }
};

struct FeaturesSeaShipWindowInstance {
    SeaShipWindowLinks Links;
};

}  // namespace

// The links object lives in the instance store, so the address handed over outlasts this call.
void InstallShipWindowLinks() { ShipWindows().Set(&Instance<FeaturesSeaShipWindowInstance>().Links); }

void TMav_MainSelForm::Choose(int32_t line) {
    if (line < 0 || line >= static_cast<int32_t>(Lines.size())) return;
    Selected = line;
    // A copy and not a reference: Close clears Lines, and the text is still compared after it in
    // kind 1.
    const ByteString text = Lines[size_t(line)];
    if (Kind == 3) {
        // Id and name are remembered because the purchase is confirmed later, when the line at
        // Selected may have changed.
        ChosenShipId = ShipIds[size_t(line)];
        ChosenShipName = Trimmed(text.substr(0, 16));
        return MenuSend(68, ByteString(1, static_cast<char>(ChosenShipId)));
    }
    if (Kind == 1) {
        // Closing first releases the modal state before the new ship window opens.
        Close();
        if (text == "造 新 船") OpenDoNewBoat();
        else if (text == "改    造") MenuSend(9);
        else MenuSend(22);
        return;
    }
    if (text == "领船出海") {
        // A refused boarding sends nothing, yet the menu closes all the same at the end.
        if (!BoardingRefused()) MenuSend(11);
    } else if (text == "买    船") {
        const uint32_t money = OwnRole() ? OwnRole()->Money : 0;
        const int32_t fishing = OwnRole() ? OwnRole()->TrainedSkills[9].Level : 0;
        // Money is tested before the skill, so a player short of both sees the money note. A
        // fishing level of 4 is refused and 5 is enough. Without a role both values count as 0.
        if (money < kShipPrice) MenuNote("钱不够");
        else if (fishing < 5) MenuNote("捕鱼技能不足");
        else if (TextInputForm()) TextInputForm()->PromptText("请输入船名", &TMav_MainSelForm::NameNewShip);
    } else if (text == "卖    船") {
        MenuSend(27);
    } else if (text == "补    给") {
        // Menu type 4 opens the supply window directly when the control bar exists; otherwise the
        // server is asked.
        if (MenuType == 4 && CtrlBoat()) OpenSeaSupply(4, {});
        else MenuSend(24);
    } else if (text == "修    理") {
        MenuSend(22);
    } else if (text == "寄卖船只") {
        Close();
        // Returns here because the window is already closed and must not run through the Close
        // below.
        return Context().Windows().BuildClassListPopup(255, 105, ByteString());
    }
    Close();
}

void TMav_MainSelForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (Kind == 3) {
        DrawSizedText(0, Left + 40, Top + 60, 0, 0x07FF, 0, 200, 20, "船名", true);
        DrawSizedText(0, Left + 182, Top + 60, 0, 0x07FF, 0, 200, 20, "等级", true);
        DrawSizedText(0, Left + 310, Top + 60, 0, 0x07FF, 0, 200, 20, "价钱", true);
    }
}

void TMav_MainSelForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    if (Kind == 3) {
        const int32_t first = ScrollBar ? ScrollBar->FirstRow : 0;
        const int32_t rows = ScrollBar ? ScrollBar->RowsPerPage : 17;
        // Draws one page starting at the scroll bar's first row, and stops early when the list
        // ends.
        for (int32_t i = 0; i < rows && first + i < static_cast<int32_t>(Lines.size()); ++i) {
            const int32_t x = Left + 40, y = Top + 100 + i * 21;
            // Selected is an index into Lines, so the highlight moves with its line when the list
            // is scrolled.
            const bool lit = (mx >= x && mx < Left + 350 && my >= y && my < y + 16) || first + i == Selected;
            DrawSizedText(0, x, y, 0, lit ? 0xFFFF : TextColour, lit ? 0x001F : 0, 350, 20, Lines[size_t(first + i)], !lit);
        }
    } else {
        for (int32_t i = 0; i < static_cast<int32_t>(Lines.size()); ++i) {
            // The same line positions as in LineAt, so that the highlighted line is the one a
            // click chooses.
            const int32_t x = Left + 135, y = Top + FirstLineY + i * Pitch;
            const bool lit = (mx >= x && mx < Left + 224 && my >= y && my < y + 16) || i == Selected;
            DrawSizedText(0, x, y, 0, lit ? 0xFFFF : TextColour, lit ? 0x001F : 0, 144, 20, Lines[size_t(i)], !lit);
        }
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
