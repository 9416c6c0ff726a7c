/*
 * Runs two modal list pickers for a mail compose window: one toggles friends in and out of a
 * recipient text, the other copies a stored mail body into the compose editor. The opening
 * functions at the end put a form into its slot, add it to the menu handler and then fill it; the
 * fill takes the modal state that closing gives back. Both forms share the base's frame and scroll
 * arithmetic. Rows are hit-tested against the handler's stored mouse point, not the event's
 * arguments, with the same coordinates that drawing uses.
 */
#include "features/economy/zil_mail_pickers.h"

#include <algorithm>
#include <utility>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "features/economy/economy_module.h"
#include "features/economy/rud_mail_forms.h"
#include "ui/b_widgets.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "ui/rud_memo.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyZilMailPickersInstances {
    Tzil_FriListForm* Friends = nullptr;
    Tzil_MailListForm* Archive = nullptr;
    // Held beside the forms, so the marks do not depend on a friends form existing; each friends
    // Fill sets them back to 0. The index is the position in Names, not the visible row.
    std::vector<uint8_t> PickedFlags;  // one per friend, 1 = picked
    ~FeaturesEconomyZilMailPickersInstances() {
        // The slot is emptied before its form is deleted, so code that looks at the slot during
        // the destructor finds null instead of a dying form.
        delete std::exchange(Friends, nullptr);
        delete std::exchange(Archive, nullptr);
    }
};

Tzil_FriListForm*& FriListForm() { return Instance<FeaturesEconomyZilMailPickersInstances>().Friends; }
Tzil_MailListForm*& MailListForm() { return Instance<FeaturesEconomyZilMailPickersInstances>().Archive; }

namespace {

std::vector<uint8_t>& PickedFlags() { return Instance<FeaturesEconomyZilMailPickersInstances>().PickedFlags; }

Tqo_Button* PickerButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t size, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, size, size);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

}  // namespace

// ---- the shared frame --------------------------------------------------------------------------

TZilPickerBase::TZilPickerBase(int32_t upTop, int32_t thumbTop, int32_t thumbLowest, int32_t thumbHighest) {
    // The arguments carry what differs between the pickers: where the up button and thumb start
    // and how far the thumb travels. Both scroll formulas read that travel back from MinPos and
    // MaxPos. CloseButton gets no handler here; each derived constructor sets its own.
    SetBounds(290, 85, 260, 350);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add010");
    TrackPicture = MenuPictureIndex("scr004");
    UpButton = PickerButton(this, 230, upTop, 12, "scr007");
    DownButton = PickerButton(this, 230, Height - 32, 12, "scr008");
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->SetBounds(231, thumbTop, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->SetMinPos(thumbLowest);
    Thumb->SetMaxPos(thumbHighest);
    Thumb->Visible = true;
    CloseButton = PickerButton(this, 223, 5, 16, "cls002");
    UpButton->OnClick = [this] { ScrollUp(); };
    DownButton->OnClick = [this] { ScrollDown(); };
    Thumb->OnMove = [this] { ThumbMoved(); };
    Visible = true;
}

void TZilPickerBase::ScrollUp() {
    if (TopIndex >= 1) TopIndex -= 1;
    SyncThumb();
}

void TZilPickerBase::ScrollDown() {
    // The last allowed top still leaves a full page: with 20 items it is 8, which shows 8 to 19.
    // With 12 or fewer the bound is 0 or less, so a top of 0 stays.
    if (TopIndex < ItemCount - kPageRows) TopIndex += 1;
    SyncThumb();
}

void TZilPickerBase::SyncThumb() {
    // Nothing to scroll: the thumb rests at its lowest position, and the division below never sees
    // a zero divisor.
    if (ItemCount <= kPageRows) {
        Thumb->Top = Thumb->MinPos;
        return;
    }
    // In the friends picker (78 to 300) with 20 items and top 4, this gives 78 + 222 * 4 / 8 =
    // 189.
    Thumb->Top = Thumb->MinPos +
                 static_cast<int32_t>(int64_t{Thumb->MaxPos - Thumb->MinPos} * TopIndex / (ItemCount - kPageRows));
}

void TZilPickerBase::ThumbMoved() {
    const int32_t range = Thumb->MaxPos - Thumb->MinPos;
    if (ItemCount <= kPageRows || range <= 0) return;
    // The inverse of SyncThumb, rounded down: at 189 it gives 111 * 8 / 222 = 4, at 188 already 3.
    // The thumb is not moved to match, so it stays where the drag left it.
    TopIndex = static_cast<int32_t>(int64_t{Thumb->Top - Thumb->MinPos} * (ItemCount - kPageRows) / range);
}

bool TZilPickerBase::MouseIn(int32_t x0, int32_t x1, int32_t y, int32_t h) {
    if (MenuHandler() == nullptr) return false;
    const int32_t mx = MenuHandler()->MouseX, my = MenuHandler()->MouseY;
    // The far edges are excluded, so a point at x1 or at y + h is outside.
    return mx >= x0 && mx < x1 && my >= y && my < y + h;
}

void TZilPickerBase::MakeModal() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TZilPickerBase::Release() {
    // The callers go on using the form after this, so freeing it is left to them.
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, this);
    MenuHandler()->RemoveForm(this);
}

// ---- online friends ----------------------------------------------------------------------------

Tzil_FriListForm::Tzil_FriListForm() : TZilPickerBase(60, 78, 78, 350 - 50) {
    CloseButton->OnClick = [this] { CloseClick(); };
}

void Tzil_FriListForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 85, platform::Rect{0, 0, 12, 41}, true);
    DrawMenuPictureRect(TrackPicture, Left + 239, Top + 125, platform::Rect{0, 100, 12, 297}, true);
    DrawSizedText(2, Left + 76, Top + 15, 0, 0x07FF, 0, 160, 24, "线上好友", true);
    DrawSizedText(0, Left + 64, Top + 50, 0, 0xFFE0, 0, 64, 16, "姓名", true);
}

void Tzil_FriListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const std::vector<uint8_t>& picked = PickedFlags();
    for (int32_t r = 0; r < RowCount; ++r) {
        const int32_t item = TopIndex + r;
        if (item < 0 || item >= ItemCount) continue;
        // Rows are 21 apart but only 16 high, so row 3 starts at Top + 143 and the 5 pixels
        // between rows hit nothing. MouseDown repeats these numbers; change both together.
        const int32_t y = Top + 80 + 21 * r;
        const bool on = MouseIn(Left + 10, Left + 224, y, 16) ||
                        (static_cast<size_t>(item) < picked.size() && picked[static_cast<size_t>(item)] == 1);
        DrawSizedText(0, Left + 18, y, 0, on ? 0xFFE0 : 0xFFFF, 0, 200, 16, Names[static_cast<size_t>(item)], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_FriListForm::Fill() {
    const Tqo_GameSet* set = GameSet();
    const std::vector<ByteString> friends = set != nullptr ? set->FriendNames : std::vector<ByteString>{};
    // Sized together with Names so that one index serves both. Without a game set the list is
    // empty, yet the picker still opens and can be closed.
    PickedFlags().assign(friends.size(), 0);
    Names.clear();
    OnlineMarks.clear();
    for (const ByteString& name : friends) {
        Names.push_back(name);
        // The lookup only chooses the mark; a friend the world does not find is listed all the
        // same.
        OnlineMarks.push_back(Context().World().PlayerIdOfName(name).has_value() ? "上线中" : "");
    }
    ItemCount = static_cast<int32_t>(Names.size());
    RowCount = TopIndex + kPageRows <= ItemCount ? kPageRows : ItemCount;
    SyncThumb();
    MakeModal();
}

ByteString Tzil_FriListForm::RemoveName(const ByteString& picked, const ByteString& name) {
    ByteString out;
    size_t start = 0;
    bool removed = false;
    while (start < picked.size()) {
        const size_t comma = picked.find(',', start);
        const size_t end = comma == ByteString::npos ? picked.size() : comma + 1;
        const ByteString entry = picked.substr(start, end - start);
        // Only the first match goes: "A,B,A," without "A" gives "B,A,". Comparing whole entries
        // with their comma keeps "Al" from matching inside "Alan,". In GBK a comma byte is never
        // the second half of a character, so the split cannot cut a name.
        if (!removed && entry == name + ",")
            removed = true;
        else
            out += entry;
        start = end;
    }
    return out;
}

void Tzil_FriListForm::MouseDown(uint32_t, int32_t, int32_t) {
    TRud_EditMailForm* compose = MailComposeForm(MailPurpose::Ordinary);
    if (compose == nullptr) return;
    for (int32_t r = 0; r < RowCount; ++r) {
        const int32_t item = TopIndex + r;
        if (item < 0 || item >= ItemCount || !MouseIn(Left + 10, Left + 224, Top + 80 + 21 * r, 16)) continue;
        // From a visible row to the list position: with top 4, a click on row 2 toggles item 6.
        SelectedIndex = item;
        std::vector<uint8_t>& picked = PickedFlags();
        if (picked.size() < static_cast<size_t>(ItemCount)) picked.resize(static_cast<size_t>(ItemCount), 0);
        uint8_t& flag = picked[static_cast<size_t>(item)];
        flag = flag != 0 ? 0 : 1;
        // Membership follows the picked mark, at every opening alike.
        ByteString& list = Context().Module<EconomyModule>().Mail().PickedRecipients;
        const ByteString& name = Names[static_cast<size_t>(item)];
        // With "A," picked, a click on B gives "A,B,"; a second click on A then leaves "B,".
        list = flag == 1 ? list + name + "," : RemoveName(list, name);
        compose->RecipientEditor->SetText(list);  // GBK names, shown as they are
        return;
    }
}

void Tzil_FriListForm::CloseClick() {
    // Runs inside the close button's own click handler, so the form and its child button must
    // outlive this call; hence the deferred freeing below.
    Release();
    Tzil_FriListForm*& slot = FriListForm();
    if (slot == this)
        CloseAndFreeLater(slot);
    else if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(this);
    // Typing is allowed again only if no recipient text remains; otherwise the field stays as the
    // picks filled it.
    if (TRud_EditMailForm* compose = MailComposeForm(MailPurpose::Ordinary))
        compose->RecipientEditor->InputEnabled = compose->RecipientEditor->Text.empty();
}

// ---- archived mails ----------------------------------------------------------------------------

Tzil_MailListForm::Tzil_MailListForm() : TZilPickerBase(32, 35, 45, 306), ComposeKind(MailPurpose::Ordinary) {
    CloseButton->OnClick = [this] { CloseClick(); };
}

void Tzil_MailListForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(TrackPicture, Left + 239, Top + 43, true);
    DrawSizedText(2, Left + 76, Top + 15, 0, 0x07FF, 0, 160, 24, "存档信件", true);
}

void Tzil_MailListForm::Draw(Tqo_MenuHandler& handler) {
    const TRud_EditMailForm* compose = MailComposeForm(ComposeKind);
    // Hidden while its compose window has it closed; without a compose window the frame
    // still shows, so that a modal picker never stands invisible and unclosable.
    if (!Visible || (compose != nullptr && compose->ArchiveOpen == 0)) return;
    Paint();
    // ItemCount dates from the last Fill while the titles are read live, so both bound the loop.
    for (int32_t i = 0; compose != nullptr && i < ItemCount && static_cast<size_t>(i) < compose->ArchivedTitles.size();
         ++i) {
        const ByteString& title = compose->ArchivedTitles[static_cast<size_t>(i)];
        const int32_t y = Top + 70 + 20 * i;
        // The band follows the title's length at 10 pixels a byte: 8 bytes reach from Left + 10 to
        // just before Left + 80. MouseDown uses the same formula.
        const bool on = MouseIn(Left + 10, Left + 10 * static_cast<int32_t>(title.size()), y, 18);
        DrawSizedText(0, Left + 10, y, 0, on ? 0xFFE0 : 0xFFFF, 0, Width - 20, 18, title, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzil_MailListForm::Fill(MailPurpose kind) {
    ComposeKind = kind;
    const TRud_EditMailForm* compose = MailComposeForm(kind);
    // Without a compose window of this kind the count is 0 and LastIndex becomes -1.
    ItemCount = compose != nullptr ? static_cast<int32_t>(compose->ArchivedTitles.size()) : 0;
    LastIndex = ItemCount - 1;
    SyncThumb();
    MakeModal();
}

void Tzil_MailListForm::MouseDown(uint32_t, int32_t, int32_t) {
    TRud_EditMailForm* compose = MailComposeForm(ComposeKind);
    if (compose == nullptr || compose->ArchiveOpen != 1) return;
    for (int32_t i = 0; i < ItemCount && static_cast<size_t>(i) < compose->ArchivedBodies.size(); ++i) {
        const int32_t len = static_cast<int32_t>(compose->ArchivedTitles[static_cast<size_t>(i)].size());
        if (!MouseIn(Left + 10, Left + 10 * len, Top + 70 + 20 * i, 18)) continue;
        // Replaces the whole body text, then lets the compose window bring its thumb in line with
        // the new text. The picker stays open for another choice.
        compose->BodyMemo->SetText(compose->ArchivedBodies[static_cast<size_t>(i)]);
        compose->SyncThumb();
        return;
    }
}

void Tzil_MailListForm::CloseClick() {
    // The kind stored by Fill finds the window that opened this picker; it may already be gone,
    // and the picker must still close.
    if (TRud_EditMailForm* compose = MailComposeForm(ComposeKind)) compose->ArchiveOpen = 0;
    Release();
    Tzil_MailListForm*& slot = MailListForm();
    if (slot == this)
        CloseAndFreeLater(slot);
    else if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(this);
}

// ---- the compose window's buttons --------------------------------------------------------------

void OpenFriendsPicker(TRud_EditMailForm& compose) {
    if (compose.Purpose != MailPurpose::Ordinary) return;
    // Typing is locked while names are being picked; CloseClick decides whether it comes back.
    compose.RecipientEditor->InputEnabled = false;
    compose.MultiRecipient = 1;
    compose.FriendsToggle = compose.FriendsToggle != 0 ? 0 : 1;
    Tzil_FriListForm*& slot = FriListForm();
    if (slot == nullptr) {
        slot = new Tzil_FriListForm();
        slot->BindGlobal(slot);
    }
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    // Fill comes after AddForm because it ends by giving the form focus and modal state. An
    // existing form is refilled, not replaced.
    slot->Fill();
}

void OpenArchivePicker(TRud_EditMailForm& compose) {
    // A picker that is already open is left as it is, even if another compose window asks.
    // ArchiveOpen is not touched here, and clicks on titles count only while it is 1.
    if (MailListForm() != nullptr) return;
    Tzil_MailListForm*& slot = MailListForm();
    slot = new Tzil_MailListForm();
    slot->BindGlobal(slot);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    slot->Fill(compose.Purpose);
}

}  // namespace qc
