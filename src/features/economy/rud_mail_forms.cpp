/*
 * Runs the compose, list and reading windows for mail and sends what the player writes. Openers
 * fetch a window from its slot, or create it, then fill and focus it; the server's list and
 * content arrive through ShowMailList and ShowMailContent. The windows share the MailBox: its two
 * mail states, the current-window number that decides whether a new list may open its window, and
 * the service flag that redirects an ordinary mail. Sending archives the mail, picks the message
 * by the window's purpose and then closes the window.
 */
#include "features/economy/rud_mail_forms.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "base/diag.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/confession_board.h"
#include "engine/util/word_filter.h"
#include "features/economy/economy_module.h"
#include "features/economy/mail_archive.h"
#include "features/economy/zil_mail_pickers.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_161_199.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "platform/clock.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "text/locale_flag.h"
#include "ui/b_widgets.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_label.h"
#include "ui/qo_scroll.h"
#include "ui/rud_listbox.h"
#include "ui/rud_memo.h"
#include "windows/qo_controlform.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesEconomyMailFormsInstances {
    // One slot for each purpose, so windows of different purposes can be open side by side. An
    // empty slot is null.
    std::array<TRud_EditMailForm*, 4> Compose{};
    TRud_ListMailForm* List = nullptr;
    TRud_ReadMailForm* Read = nullptr;
    // Windows still open when the session ends are freed with it.
    ~FeaturesEconomyMailFormsInstances() {
        // The slot is emptied before the delete, so a lookup made while the window is being
        // destroyed finds no window.
        for (TRud_EditMailForm*& w : Compose) delete std::exchange(w, nullptr);
        delete std::exchange(List, nullptr);
        delete std::exchange(Read, nullptr);
    }
};

// Purposes count from 1 and slots from 0: purpose 3 uses slot 2, and a number outside 1 to 4 is
// pulled to the nearest end. The result is a reference because callers fill the slot when they
// create a window and empty it on closing.
TRud_EditMailForm*& MailComposeForm(MailPurpose purpose) {
    const size_t i = std::clamp<size_t>(static_cast<size_t>(purpose), 1, 4) - 1;
    return Instance<FeaturesEconomyMailFormsInstances>().Compose[i];
}
TRud_ListMailForm*& ListMailForm() { return Instance<FeaturesEconomyMailFormsInstances>().List; }
TRud_ReadMailForm*& ReadMailForm() { return Instance<FeaturesEconomyMailFormsInstances>().Read; }

namespace {

// Also the width of the subject field that TRud_Mail reads; the body follows it without a
// separator.
constexpr size_t kMailTitleBytes = 30;
// This item and the money below are demanded only for a new confession. An answer is sent without
// either.
constexpr uint16_t kConfessionItem = 37280;
constexpr uint32_t kConfessionMoney = 100000;
const char* const kServiceCentre = "客服中心";
// Six GBK characters, 12 bytes: the length the reading window compares when it decides which kind
// of reply to open.
const char* const kConfessionTitle = "情人节告白信";

MailBox& MailStateOf(ClientContext& c) { return c.Module<EconomyModule>().Mail(); }

// Null while there is no control bar, so callers test it before use.
Tqo_BirdButton* MailBird() { return ControlForm() != nullptr ? ControlForm()->Bird : nullptr; }

// Without a word filter the text passes unchanged.
ByteString MailFiltered(const ByteString& text) { return DirtyWord() ? DirtyWord()->FilterText(text) : text; }

const char* MailPictureName(const char* simplified, const char* plain) {
    return IsSimplifiedChinese(false) ? simplified : plain;
}

// The project's fixed date-and-time text ("yyyy/m/d h:mm:ss", as the shown dates).
ByteString MailStampText() {
    const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

void MailNoteLine(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_Button* MailButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    auto* b = new Tqo_Button(parent);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    return b;
}

// The limits are values of Top, not line numbers: the scrolling code places the thumb between
// MinPos and MaxPos and converts to lines itself.
Tqo_ScrollButton* MailThumb(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t size, const char* picture,
                            int32_t lowest, int32_t highest) {
    auto* t = new Tqo_ScrollButton(parent);
    t->Orientation = 1;
    t->SetBounds(x, y, size, size);
    t->Picture = MenuPictureIndex(picture);
    t->SetMinPos(lowest);
    t->SetMaxPos(highest);
    t->Visible = true;
    return t;
}

// ---- the body memo's scrolling, shared by the compose and reading windows ----

int32_t MemoLines(const TRud_Memo& m) { return static_cast<int32_t>(m.Lines.size()); }

void MemoSyncThumb(TRud_Memo& m, Tqo_ScrollButton& thumb, int32_t& lineCount) {
    lineCount = MemoLines(m);
    const int32_t spare = lineCount - m.VisibleRows;
    // Everything fits: the thumb rests at the top, and the division by spare is avoided.
    if (spare <= 0) {
        thumb.Top = thumb.MinPos;
        return;
    }
    // Multiplied in 64 bits, and before dividing, so small steps are not rounded away.
    thumb.Top = thumb.MinPos + static_cast<int32_t>(int64_t{m.FirstLine} * (thumb.MaxPos - thumb.MinPos) / spare);
}

void MemoScrollUp(TRud_Memo& m) {
    if (m.FirstLine <= 0) return;
    // The caret row counts from the first visible line. Moving the two in opposite directions
    // keeps the caret on the same line of text.
    m.FirstLine -= 1;
    m.CaretRow += 1;
}

void MemoScrollDown(TRud_Memo& m) {
    // Stops once the last line is in view. For a text shorter than the window the right side is
    // negative, so the first line stays 0.
    if (m.FirstLine >= MemoLines(m) - m.VisibleRows) return;
    m.FirstLine += 1;
    m.CaretRow -= 1;
}

void MemoThumbMoved(TRud_Memo& m, const Tqo_ScrollButton& thumb) {
    const int32_t spare = MemoLines(m) - m.VisibleRows;
    const int32_t range = thumb.MaxPos - thumb.MinPos;
    if (spare <= 0 || range <= 0) {
        // Adding the old first line turns the caret row into an absolute line, which is right once
        // the view starts at 0.
        m.CaretRow += m.FirstLine;
        m.FirstLine = 0;
        return;
    }
    const int32_t first = static_cast<int32_t>(int64_t{thumb.Top - thumb.MinPos} * spare / range);
    m.CaretRow += m.FirstLine - first;
    m.FirstLine = first;
}

void Register(Tqo_GrBasic* window) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(window);
}
void Focus(Tqo_GrBasic* element) {
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(element);
}

void SetEditorText(TRud_Editor& editor, const ByteString& text) {
    editor.SetText(text);
    editor.UpdateLayout();
}

// The compose window of a purpose, created and registered when there is none.
TRud_EditMailForm& ComposeWindow(MailPurpose purpose) {
    // A reference to the slot, so the assignment below is what later openers and the close button
    // see.
    TRud_EditMailForm*& slot = MailComposeForm(purpose);
    if (slot == nullptr) {
        slot = new TRud_EditMailForm(purpose);
        slot->BindGlobal(slot);
    }
    // Runs for a reused window as well. Such a window comes back with its texts and settings as
    // they were, so each opener sets the fields it cares about.
    Register(slot);
    return *slot;
}

// A substring test: the centre's name may stand anywhere in the sender.
bool SendsTo(const ByteString& sender) { return sender.find(kServiceCentre) != ByteString::npos; }

}  // namespace

// ---- state ----------------------------------------------------------------------------------------

uint8_t MailWindowState(ClientContext& context) { return static_cast<uint8_t>(MailStateOf(context).Current); }

// Keeps the MailBox and the mail button in step. Numbers follow MailWindow: 0 none, 1 list, 2
// read, 3 compose. Writing Current directly would leave the button with the old number.
void SetMailWindowState(ClientContext& context, uint8_t state) {
    MailStateOf(context).Current = static_cast<MailWindow>(state);
    if (Tqo_BirdButton* bird = MailBird()) bird->MailBusy = state;
}

// Stores the flag and its picture on the mail button together: frame 1 when all is read, 0
// otherwise.
void SetMailAllRead(ClientContext& context, bool allRead) {
    MailStateOf(context).AllRead = allRead;
    if (Tqo_BirdButton* bird = MailBird()) bird->LandedFrame = allRead ? 1 : 0;
}

// ---- texts --------------------------------------------------------------------------------------

std::vector<ByteString> MailRecipients(const ByteString& text, bool multiple) {
    // A single recipient is taken whole, commas included, and an empty text still gives one empty
    // name.
    if (!multiple) return {text};
    std::vector<ByteString> names;
    size_t start = 0;
    while (start <= text.size()) {
        // A byte search is enough for GBK text: second bytes start at 0x40, above the comma's
        // 0x2C, so no character is cut in half.
        const size_t comma = text.find(',', start);
        const size_t end = comma == ByteString::npos ? text.size() : comma;
        // Empty pieces are skipped, so "a,,b," gives "a" and "b". The picker ends each name with a
        // comma, which makes an empty last piece the normal case.
        if (end > start) names.push_back(text.substr(start, end - start));
        if (comma == ByteString::npos) break;
        start = comma + 1;
    }
    return names;
}

// Packs the names as a count byte, then a length byte and the bytes of each name: "ab" and "c"
// become 2, 2, 'a', 'b', 1, 'c'.
ByteString MailRecipientsBlock(const std::vector<ByteString>& names) {
    ByteString block(1, static_cast<char>(static_cast<uint8_t>(names.size())));
    for (const ByteString& name : names) {
        // The length has to fit its single byte.
        const ByteString cut = name.substr(0, 255);
        block.push_back(static_cast<char>(static_cast<uint8_t>(cut.size())));
        block += cut;
    }
    return block;
}

// Takes at most n bytes without splitting a two-byte character. Two Chinese characters cut to 3
// bytes leave 2, because the second would end at byte 4.
ByteString GbkPrefix(const ByteString& text, size_t n) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t step = static_cast<uint8_t>(text[at]) >= 0x80 ? 2 : 1;
        if (at + step > n) break;
        at += step;
    }
    // A lead byte alone at the end counts as two and carries the position one past the text, hence
    // the lower of the two.
    return text.substr(0, std::min(at, text.size()));
}

// "Re:" and 27 bytes fill the 30-byte title exactly. A title of 15 Chinese characters keeps 13 of
// them, 26 bytes, since the next would end at byte 28.
ByteString ReplyTitle(const ByteString& title) { return "Re:" + GbkPrefix(title, 27); }

// Kind is the character's width in bytes. For kind 1 the second byte is ignored; a kind other than
// 1 or 2 is never blank.
bool IsBlankCharacter(int kind, uint8_t first, uint8_t second) {
    static constexpr uint16_t kBlankLike[60] = {
        0xA0FF, 0xA140, 0xA144, 0xA14E, 0xA14F, 0xA152, 0xA1A3, 0xA1AB, 0xA1C6, 0xA1C8, 0xA1C9, 0xA1DF,
        0xA207, 0xA209, 0xA20A, 0xA220, 0xA258, 0xA3BB, 0xA3BC, 0xA3DE, 0xA3F8, 0xC6BF, 0xC6D9, 0xC73E,
        0xC73F, 0xC761, 0xC77B, 0xC803, 0xC81D, 0xF9FF, 0xFA40, 0xFA44, 0xFA4E, 0xFA4F, 0xFA52, 0xFAA3,
        0xFAAB, 0xFAC6, 0xFAC8, 0xFAC9, 0xFADF, 0xFB07, 0xFB09, 0xFB0A, 0xFB20, 0xFB58, 0xFCBB, 0xFCBC,
        0xFCDE, 0xFCF8, 0xFD1F, 0xFD39, 0xFFC4, 0xFFF9, 0xFFFA, 0xFFFF, 0xC858, 0xFD74, 0xFCAB, 0xFC61};
    if (kind == 1) return first == 0 || first == 0x20;
    if (kind != 2) return false;
    // Lead byte high, as in the table: 0xA1 and 0x40 make 0xA140.
    const uint16_t code = static_cast<uint16_t>(first << 8 | second);
    // The table is not in ascending order at its end, so it is searched from front to back; a
    // binary search would miss entries.
    return std::find(std::begin(kBlankLike), std::end(kBlankLike), code) != std::end(kBlankLike);
}

// Replaces a blank first or last character with a visible mark or a line break and leaves blanks
// inside the name alone: " ab " becomes a line break, "ab" and a line break. Each replacement is
// as wide as what it replaces, so the positions found in the walk stay valid.
ByteString MarkBlankEnds(const ByteString& name) {
    ByteString out = name;
    auto mark = [&out](size_t at, size_t size) {
        const uint8_t a = static_cast<uint8_t>(out[at]);
        if (size == 1) {
            if (IsBlankCharacter(1, a, 0)) out[at] = '\n';
        } else if (IsBlankCharacter(2, a, static_cast<uint8_t>(out[at + 1]))) {
            out[at] = static_cast<char>(0xA1);
            out[at + 1] = static_cast<char>(0xB7);
        }
    };
    size_t at = 0;
    size_t last = ByteString::npos, lastSize = 0;
    bool first = true;
    while (at < out.size()) {
        // A lead byte without a partner counts as one byte, which keeps mark from reading past the
        // end.
        const size_t size = static_cast<uint8_t>(out[at]) >= 0x80 && at + 1 < out.size() ? 2 : 1;
        if (first) {
            mark(at, size);
            first = false;
        } else {
            last = at;
            lastSize = size;
        }
        at += size;
    }
    // A name of one character has no separate last one; it was handled as the first.
    if (last != ByteString::npos) mark(last, lastSize);
    return out;
}

// ---- the compose window ---------------------------------------------------------------------------

TRud_EditMailForm::TRud_EditMailForm(MailPurpose purpose) : Purpose(purpose) {
    SetBounds(400, 60, 274, 315);
    Picture = MenuPictureIndex(MailPictureName("bok006s", "bok006"));
    FooterPicture = MenuPictureIndex("rea002");

    auto editor = [this](int32_t x, int32_t y, int32_t w, int32_t most) {
        auto* e = new TRud_Editor(this);
        e->SetBounds(x, y, w, 20);
        e->SetMaxLength(most);
        e->SetFontColor(0x001F);
        e->SetBackColor(0);
        e->Visible = true;
        return e;
    };
    // The limits are in bytes. The title's 30 equals kMailTitleBytes, so PaddedTitle never has to
    // cut what was typed.
    RecipientEditor = editor(89, 31, 128, 16);
    TitleEditor = editor(89, 63, 155, 30);
    FriendsButton = MailButton(this, 221, 32, 24, 24, "scr003");
    BodyMemo = new TRud_Memo(this);
    BodyMemo->SetBounds(32, 101, 201, 153);
    BodyMemo->Visible = true;
    MemoUpButton = MailButton(this, 234, 99, 12, 12, "bok003");
    // The track lies between the arrow buttons: the upper one ends at 99 + 12 = 111, and at 233
    // the 12-pixel thumb touches the lower one at 245.
    MemoThumb = MailThumb(this, 235, 111, 12, "bok005", 111, 233);
    MemoDownButton = MailButton(this, 234, 245, 12, 12, "bok004");
    SendButton = MailButton(this, 45, 267, 48, 20, MailPictureName("bok007s", "bok007"));
    SendButton->FontColor = 0xFFE0;
    CancelButton = MailButton(this, 113, 267, 48, 20, MailPictureName("bok002s", "bok002"));
    CancelButton->FontColor = 0xFFE0;
    ArchiveButton = MailButton(this, 181, 267, 48, 20, MailPictureName("rea001s", "rea001"));

    // Enter walks down the form: from the recipient to the title, then to the body.
    RecipientEditor->OnEnter = [this](uint16_t&, uint32_t) { Focus(TitleEditor); };
    TitleEditor->OnEnter = [this](uint16_t&, uint32_t) { Focus(BodyMemo); };
    SendButton->OnClick = [this] { SendClick(); };
    CancelButton->OnClick = [this] { CloseClick(); };
    FriendsButton->OnClick = [this] { FriendsClick(); };
    ArchiveButton->OnClick = [this] { ArchiveClick(); };
    MemoUpButton->OnClick = [this] { ScrollUp(); };
    MemoDownButton->OnClick = [this] { ScrollDown(); };
    // Dragging moves the text; letting go puts the thumb on the position of the line reached.
    MemoThumb->OnMove = [this] { ThumbMoved(); };
    MemoThumb->OnRelease = [this] { SyncThumb(); };
    Visible = true;
}

TRud_EditMailForm::~TRud_EditMailForm() = default;

void TRud_EditMailForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPicture(FooterPicture, Left + 18, Top + 255, true);
}

void TRud_EditMailForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void TRud_EditMailForm::ScrollUp() {
    MemoScrollUp(*BodyMemo);
    SyncThumb();
}
void TRud_EditMailForm::ScrollDown() {
    MemoScrollDown(*BodyMemo);
    SyncThumb();
}
void TRud_EditMailForm::SyncThumb() { MemoSyncThumb(*BodyMemo, *MemoThumb, LineCount); }
void TRud_EditMailForm::ThumbMoved() { MemoThumbMoved(*BodyMemo, *MemoThumb); }

// Used by the cancel button and at the end of each send, so it also discards what the next mail
// must not inherit: the picked names, the recipient, the body and the service flag.
void TRud_EditMailForm::CloseClick() {
    ClientContext& c = Context();
    MailBox& box = MailStateOf(c);
    box.PickedRecipients.clear();
    RecipientEditor->Clear();
    BodyMemo->Clear();
    // Only this window's own variable empties: another compose window stays usable.
    TRud_EditMailForm*& slot = MailComposeForm(Purpose);
    // The slot is handed over only if it still holds this window. Otherwise the window is closed
    // by pointer and the slot's present window is untouched. Freeing is deferred because this runs
    // inside one of the window's own button handlers.
    if (slot == this)
        CloseAndFreeLater(slot);
    else if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(this);
    // Only the compose state is reset. A mail begun from the list window left the state at 1, and
    // it stays there while the list is open.
    if (MailWindowState(c) == 3) SetMailWindowState(c, 0);
    box.ServiceMailFlag = false;
}

void TRud_EditMailForm::FriendsClick() { OpenFriendsPicker(*this); }

void TRud_EditMailForm::ArchiveClick() {
    ArchiveOpen = ArchiveOpen != 0 ? 0 : 1;
    // Without a role the number is 0, here as in SendClick, so both use the same file.
    const int32_t roleId = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    // When nothing can be read, the lists loaded by an earlier click stay in place.
    if (auto mails = ReadMailArchive(roleId)) {
        // Counted before the titles are moved out below.
        ArchivedCount = static_cast<uint16_t>(mails->Titles.size());
        ArchivedTitles = std::move(mails->Titles);
        ArchivedBodies = std::move(mails->Bodies);
    }
    OpenArchivePicker(*this);
}

// The receiver splits the text at byte 30, so a short title is filled with blanks: the default
// title has 6 bytes in GBK and gets 24 of them.
ByteString TRud_EditMailForm::PaddedTitle() const {
    // The editor holds GBK as typed: it is not read as Big5 again on a simplified display.
    ByteString title = TitleEditor->Text.empty() ? ByteString("无标题") : TitleEditor->Text;
    if (title.size() < kMailTitleBytes) title.append(kMailTitleBytes - title.size(), ' ');
    return title;
}

void TRud_EditMailForm::SendClick() {
    ClientContext& c = Context();
    MailBox& box = MailStateOf(c);
    // Only the ordinary window heeds the flag; an organisation, sect or confession mail sent while
    // it is set keeps its own route.
    const bool service = Purpose == MailPurpose::Ordinary && box.ServiceMailFlag;
    // Names are not checked here: a list without a name goes out with a count of 0 and the
    // server refuses what it does not take. The mail is archived first, so its body stays.
    const std::vector<ByteString> names = MailRecipients(RecipientEditor->Text, MultiRecipient != 0);
    // The confession board is asked about the first name only.
    const ByteString firstName = names.empty() ? ByteString() : names.front();
    box.PickedRecipients.clear();

    const ByteString title = PaddedTitle();
    const ByteString body = BodyMemo->JoinedText();
    const int32_t roleId = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    // A mail that cannot be archived still goes out (the archive logged the failure).
    AppendToMailArchive(roleId, title, body);

    // Title and body are filtered as one text. The date is appended afterwards and so is never
    // filtered, while the archive above received the unfiltered words.
    const ByteString text = MailFiltered(title + body + " ") + "  " + MailStampText() + " ";
    // May be null. The sends below are then skipped, but the mail is still archived and the window
    // still closes.
    Tqo_MsgSender* s = MsgSender();
    // The window that sends chooses the message. Choosing by whichever purpose window is
    // open would send a mail typed to named players to the whole organisation, at the
    // organisation's charge, whenever an organisation window is open beside it.
    switch (Purpose) {
    case MailPurpose::Organisation:
        if (s != nullptr) SendOrgMailAllSend(*s, text);
        break;
    case MailPurpose::Sect:
        if (s != nullptr) SendFactionRequest(*s, 14, text);
        break;
    case MailPurpose::Confession: {
        const ByteString answerHead = "Re:" + ByteString(kConfessionTitle);
        // The title alone tells an answer from a new post. OpenConfessionReply puts "Re:" before
        // it and OpenConfessionMail does not, and both lock the title editor, so the player cannot
        // turn one into the other.
        if (TitleEditor->Text.compare(0, answerHead.size(), answerHead) == 0) {
            // An answer to a confessor the board lists goes out as a plain mail; any other
            // answer first asks the board to take it.
            if (!ConfessionBoard().Answered(firstName, c.OwnCharacter().Hud().name) && s != nullptr) SendConfessionPost(*s, 2);
        } else {
            const Tqo_Role* role = OwnRole();
            // A new post needs the item and at least 100000 money, checked here before anything is
            // sent.
            if (role == nullptr || !role->CompareItemCount(kConfessionItem, 0, 1) || role->Money < kConfessionMoney) {
                MailNoteLine("您的条件不符合，请参考月老的刊登告白教学。");
                // Leaves only the switch: no mail goes out, yet CloseClick below still closes the
                // window. The text remains in the archive.
                break;
            }
            if (s != nullptr) SendConfessionPost(*s, 1);
        }
        // Reached by answers and accepted posts alike: the letter itself travels as a plain mail
        // after the board's message.
        if (s != nullptr) SendMail(*s, MailRecipientsBlock(names), text);
        break;
    }
    case MailPurpose::Ordinary:
        if (service) {
            if (s != nullptr) SendGuestMail(*s, text);
            box.ServiceMailFlag = false;
        } else if (s != nullptr) {
            SendMail(*s, MailRecipientsBlock(names), text);
        }
        break;
    }
    CloseClick();
}

// ---- the list window ------------------------------------------------------------------------------

TRud_ListMailForm::TRud_ListMailForm() {
    Picture = MenuPictureIndex(MailPictureName("bok015s", "bok015"));
    SetBounds(300, 60, 400, 345);
    auto label = [this](int32_t y) {
        auto* l = new Tqo_Label(this);
        l->MoveTo(77, y);
        l->SetFontColor(0xF800);
        l->SetBackColor(0);
        l->Visible = true;
        return l;
    };
    TotalLabel = label(29);
    UnreadLabel = label(59);
    CloseButton = MailButton(this, 375, 20, 16, 16, "cls002");
    // Inside this class MailBox means this list box and hides the struct of that name, so the mail
    // state is reached through MailStateOf.
    MailBox = new TRud_ListBox(this);
    MailBox->SetAutoSize(false);
    MailBox->SetBounds(39, 116, 323, 186);
    MailBox->RowsShown = kRowsShown;
    MailBox->FontColor = 0xFFFF;
    MailBox->Visible = true;
    const int32_t right = 39 + 323, bottom = 116 + 186;
    ListUpButton = MailButton(this, right, 116 - 3, 12, 12, "bok003");
    // The track runs from 126 to 280, inside the arrow buttons beside the box.
    ListThumb = MailThumb(this, right + 2, 116, 10, "bok005", 116 + 10, bottom - 22);
    ListDownButton = MailButton(this, right, bottom - 10, 12, 12, "bok004");
    ReplyButton = MailButton(this, 109, 315, 48, 20, MailPictureName("bok009s", "bok009"));
    DeleteButton = MailButton(this, 180, 315, 48, 20, MailPictureName("bok010s", "bok010"));
    NewButton = MailButton(this, 251, 315, 48, 20, MailPictureName("bok011s", "bok011"));

    CloseButton->OnClick = [this] { CloseClick(); };
    ReplyButton->OnClick = [this] { ReplyClick(); };
    DeleteButton->OnClick = [this] { DeleteClick(); };
    NewButton->OnClick = [this] { NewClick(); };
    ListUpButton->OnClick = [this] { ScrollUp(); };
    ListDownButton->OnClick = [this] { ScrollDown(); };
    ListThumb->OnMove = [this] { ThumbMoved(); };
    ListThumb->OnRelease = [this] { SyncThumb(); };

    const TRud_Mail& list = MailStateOf(Context()).ListState;
    const auto unread = std::count(list.ReadFlags.begin(), list.ReadFlags.end(), uint8_t{0});
    TotalLabel->SetCaption(std::to_string(list.Count()));
    UnreadLabel->SetCaption(std::to_string(unread));
    Visible = true;
}

TRud_ListMailForm::~TRud_ListMailForm() = default;

void TRud_ListMailForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }
void TRud_ListMailForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Rebuilds the rows from the list state and derives the counts, the all-read flag and the scroll
// position from it. Call it after each change of the list state, or the rows no longer match the
// indices that reply and delete use.
void TRud_ListMailForm::Fill() {
    ClientContext& c = Context();
    const TRud_Mail& list = MailStateOf(c).ListState;
    MailBox->Clear();
    bool allRead = true;
    int32_t unread = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const size_t at = static_cast<size_t>(i);
        const bool read = list.ReadFlags[at] != 0;
        if (!read) {
            allRead = false;
            ++unread;
        }
        // Subject and sender are shortened before filtering, at 22 and 20 bytes, without splitting
        // a character.
        MailBox->AddText(" " + ByteString(read ? "已读" : "未读") + " " + MailFiltered(GbkPrefix(list.Subjects[at], 22)) +
                         "   " + MailFiltered(GbkPrefix(list.Senders[at], 20)));
        // One mark for each row, in row order; "0" is unchosen and "1" chosen. DeleteClick takes a
        // mark's index as the mail's index.
        MailBox->Marks.push_back("0");
    }
    // An empty list counts as all read.
    SetMailAllRead(c, allRead);
    TotalLabel->SetCaption(std::to_string(list.Count()));
    UnreadLabel->SetCaption(std::to_string(unread));
    // After a deletion the old first row can lie beyond the end. The inner max keeps the upper
    // bound from going below 0 when the list is shorter than the window.
    MailBox->FirstRow = std::clamp(MailBox->FirstRow, 0, std::max(0, list.Count() - kRowsShown));
    SyncThumb();
}

void TRud_ListMailForm::ReplyClick() {
    const TRud_Mail& list = MailStateOf(Context()).ListState;
    const int32_t row = MailBox->ItemIndex;
    // Covers a list with no row selected and a selection beyond the current mails.
    if (row < 0 || row >= list.Count()) return;
    const size_t at = static_cast<size_t>(row);
    OpenReplyMail(Context(), list.Senders[at], list.Subjects[at], false);
}

// Collects the marked rows as one byte each, sends them, then removes the same rows locally
// without waiting for an answer.
void TRud_ListMailForm::DeleteClick() {
    TRud_Mail& list = MailStateOf(Context()).ListState;
    ByteString chosen;
    // A row number has to fit a byte, so rows from 256 on are not looked at.
    for (size_t i = 0; i < MailBox->Marks.size() && i < 256; ++i)
        if (MailBox->Marks[i] == "1") chosen.push_back(static_cast<char>(static_cast<uint8_t>(i)));
    // Sent before the local removal, with the row numbers as they stood when the player marked
    // them.
    if (MsgSender() != nullptr) SendMailListChoice(*MsgSender(), chosen);
    // From the highest row down, because each removal shifts the rows behind it. With rows 1 and 3
    // marked, 3 goes first; removing 1 first would turn row 3 into row 2.
    for (size_t k = chosen.size(); k-- > 0;) {
        const size_t row = static_cast<uint8_t>(chosen[k]);
        MailBox->Marks[row] = "0";
        if (row < list.Senders.size()) {
            // The four lists are parallel: a row has to leave all of them, or senders and subjects
            // no longer belong together.
            list.Senders.erase(list.Senders.begin() + static_cast<std::ptrdiff_t>(row));
            list.Subjects.erase(list.Subjects.begin() + static_cast<std::ptrdiff_t>(row));
            list.ReadFlags.erase(list.ReadFlags.begin() + static_cast<std::ptrdiff_t>(row));
            list.Bodies.erase(list.Bodies.begin() + static_cast<std::ptrdiff_t>(row));
        }
    }
    Fill();
}

void TRud_ListMailForm::NewClick() { OpenNewMail(Context()); }

void TRud_ListMailForm::CloseClick() {
    TRud_ListMailForm*& slot = ListMailForm();
    if (slot == this)
        CloseAndFreeLater(slot);
    else if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(this);
    // The mailbox's headers go with the window that shows them.
    MailStateOf(Context()).ListState.Clear();
    // With state 0 the next list from the server may open the window again.
    SetMailWindowState(Context(), 0);
}

void TRud_ListMailForm::ScrollUp() {
    if (MailBox->FirstRow > 0) MailBox->FirstRow -= 1;
    SyncThumb();
}

void TRud_ListMailForm::ScrollDown() {
    if (MailBox->FirstRow < static_cast<int32_t>(MailBox->Items.size()) - kRowsShown) MailBox->FirstRow += 1;
    SyncThumb();
}

// The same proportion as for the memo, counted in rows. A list that fits rests the thumb at the
// top and avoids a division by zero.
void TRud_ListMailForm::SyncThumb() {
    const int32_t spare = static_cast<int32_t>(MailBox->Items.size()) - kRowsShown;
    if (spare <= 0) {
        ListThumb->Top = ListThumb->MinPos;
        return;
    }
    ListThumb->Top = ListThumb->MinPos +
                     static_cast<int32_t>(int64_t{MailBox->FirstRow} * (ListThumb->MaxPos - ListThumb->MinPos) / spare);
}

void TRud_ListMailForm::ThumbMoved() {
    const int32_t spare = static_cast<int32_t>(MailBox->Items.size()) - kRowsShown;
    const int32_t range = ListThumb->MaxPos - ListThumb->MinPos;
    // Turns the thumb's offset back into a row, rounding down. A list that fits, or a track
    // without length, shows from row 0.
    MailBox->FirstRow =
        spare > 0 && range > 0 ? static_cast<int32_t>(int64_t{ListThumb->Top - ListThumb->MinPos} * spare / range) : 0;
}

// ---- the reading window ---------------------------------------------------------------------------

TRud_ReadMailForm::TRud_ReadMailForm() {
    SetBounds(200, 60, 274, 315);
    Picture = MenuPictureIndex(MailPictureName("bok006s", "bok006"));
    // Made in the order of the fields: children draw from the last to the first, so the
    // labels stand over the letter picture.
    auto label = [this](int32_t y, uint16_t colour, uint16_t back) {
        auto* l = new Tqo_Label(this);
        l->SetAutoSize(false);
        l->SetBounds(91, y, 155, 20);
        l->SetFontColor(colour);
        l->SetBackColor(back);
        l->Visible = true;
        return l;
    };
    SenderLabel = label(31, 0xFFFF, 0x001F);
    TitleLabel = label(63, 0x001F, 0);
    ReplyButton = MailButton(this, 79, 267, 48, 20, MailPictureName("bok001s", "bok001"));
    ReplyButton->FontColor = 0xFFE0;
    CloseButton = MailButton(this, 148, 267, 48, 20, MailPictureName("bok002s", "bok002"));
    CloseButton->FontColor = 0xFFE0;
    BodyMemo = new TRud_Memo(this);
    BodyMemo->SetBounds(32, 101, 201, 153);
    // The memo only shows the received text; an answer is written in the compose window.
    BodyMemo->ReadOnly = true;
    BodyMemo->Visible = true;
    MemoThumb = MailThumb(this, 235, 111, 12, "scr005", 111, 233);
    LetterPicture = new TRud_Image(this);
    LetterPicture->SetBounds(27, 30, 80, 52);
    LetterPicture->Picture = MenuPictureIndex(MailPictureName("bok008s", "bok008"));
    LetterPicture->Visible = true;
    MemoUpButton = MailButton(this, 234, 99, 12, 12, "bok003");
    MemoDownButton = MailButton(this, 234, 245, 12, 12, "bok004");

    ReplyButton->OnClick = [this] { ReplyClick(); };
    CloseButton->OnClick = [this] { CloseClick(); };
    MemoUpButton->OnClick = [this] { ScrollUp(); };
    MemoDownButton->OnClick = [this] { ScrollDown(); };
    MemoThumb->OnMove = [this] { ThumbMoved(); };
    MemoThumb->OnRelease = [this] { SyncThumb(); };
    Visible = true;
}

TRud_ReadMailForm::~TRud_ReadMailForm() = default;

void TRud_ReadMailForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }
void TRud_ReadMailForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// Shows the first mail of the read state; further entries in the same message are not displayed.
void TRud_ReadMailForm::ShowMail() {
    TRud_Mail& mail = MailStateOf(Context()).ReadState;
    if (mail.Count() == 0) return;
    // Only the label gets the marked name. The stored sender stays unchanged, so a reply goes to
    // the exact name received.
    SenderLabel->SetCaption(MarkBlankEnds(mail.Senders[0]));
    TitleLabel->SetCaption(MailFiltered(mail.Subjects[0]));
    // The filtered body replaces the stored one, while the subject is filtered for display only:
    // ReplyClick compares it as received.
    mail.Bodies[0] = MailFiltered(mail.Bodies[0]);
    BodyMemo->SetText(mail.Bodies[0]);
    SyncThumb();
}

void TRud_ReadMailForm::ReplyClick() {
    ClientContext& c = Context();
    const TRud_Mail& mail = MailStateOf(c).ReadState;
    if (mail.Count() == 0) return CloseClick();
    // Copies, since CloseClick clears the state these strings live in.
    const ByteString sender = mail.Senders[0];
    const ByteString title = mail.Subjects[0];
    // Matches only titles that begin with the confession title. An answer starts with "Re:", so
    // replying to it opens an ordinary mail.
    if (title.compare(0, 12, kConfessionTitle) == 0) {
        // Emptied before the request goes out, so earlier confessors do not count for this reply.
        ConfessionBoard().ConfessorCount = 0;
        if (MsgSender() != nullptr) SendMailReadAck(*MsgSender(), 1);
        OpenConfessionReply(c, sender, title);
    } else {
        OpenReplyMail(c, sender, title, true);
    }
    CloseClick();
}

void TRud_ReadMailForm::CloseClick() {
    // The mail is dropped with its window; another content message has to arrive before it can be
    // shown again.
    MailStateOf(Context()).ReadState.Clear();
    TRud_ReadMailForm*& slot = ReadMailForm();
    if (slot == this)
        CloseAndFreeLater(slot);
    else if (MenuHandler() != nullptr)
        MenuHandler()->CloseAndFreeLater(this);
}

void TRud_ReadMailForm::ScrollUp() {
    MemoScrollUp(*BodyMemo);
    SyncThumb();
}
void TRud_ReadMailForm::ScrollDown() {
    MemoScrollDown(*BodyMemo);
    SyncThumb();
}
void TRud_ReadMailForm::SyncThumb() { MemoSyncThumb(*BodyMemo, *MemoThumb, LineCount); }
void TRud_ReadMailForm::ThumbMoved() { MemoThumbMoved(*BodyMemo, *MemoThumb); }

// ---- openers --------------------------------------------------------------------------------------

void OpenMailFromButton(ClientContext& context) {
    // The body is not cleared here: text left in a window that is still open stays.
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Ordinary);
    w.RecipientEditor->SetText("");
    SetEditorText(*w.TitleEditor, "");
    Focus(w.RecipientEditor);
    // While the state is 3, an arriving list is stored without opening its window over the letter.
    SetMailWindowState(context, 3);
}

void OpenServiceMail(ClientContext& context) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Ordinary);
    w.RecipientEditor->SetText(kServiceCentre);
    // The recipient is fixed text here; the flag set below, not this name, makes SendClick use the
    // service message.
    w.RecipientEditor->InputEnabled = false;
    SetEditorText(*w.TitleEditor, "");
    MailStateOf(context).ServiceMailFlag = true;
    w.FriendsButton->SetEnabled(false);
    w.ArchiveButton->SetEnabled(false);
    Focus(w.TitleEditor);
}

// Started from the list window, which stays open. The window state is therefore left alone, and
// closing the letter does not reset it.
void OpenNewMail(ClientContext&) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Ordinary);
    w.BodyMemo->Clear();
    w.RecipientEditor->SetText("");
    SetEditorText(*w.TitleEditor, "");
    Focus(w.RecipientEditor);
}

void OpenReplyMail(ClientContext& context, const ByteString& sender, const ByteString& title, bool focusBody) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Ordinary);
    w.BodyMemo->Clear();
    // An answer to the service centre has to take the service route as well, not go out as mail to
    // a player of that name.
    if (SendsTo(sender)) MailStateOf(context).ServiceMailFlag = true;
    w.RecipientEditor->SetText(sender);
    SetEditorText(*w.TitleEditor, ReplyTitle(title));
    // The cast gives both branches one pointer type; memo and editor are different classes.
    Focus(focusBody ? static_cast<Tqo_GrBasic*>(w.BodyMemo) : w.RecipientEditor);
}

// The number handed over by the caller is not used; the organisation's message is sent without a
// recipient list.
void OpenOrganisationMail(ClientContext& context, int32_t) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Organisation);
    w.BodyMemo->Clear();
    // Shown for the player only. SendClick does not send this name for an organisation mail, and
    // the editor is locked to match.
    w.RecipientEditor->SetText("全组织人员");
    w.RecipientEditor->SetEnabled(false);
    w.RecipientEditor->InputEnabled = false;
    SetEditorText(*w.TitleEditor, "");
    Focus(w.TitleEditor);
    SetMailWindowState(context, 3);
}

void EndOrganisationMail(ClientContext& context) {
    // Gives up the compose state without closing a window; a list or read state is left as it is.
    if (MailWindowState(context) == 3) SetMailWindowState(context, 0);
}

void OpenSectMail(ClientContext& context) {
    // A second opening reuses the window that is open (never orphans it).
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Sect);
    w.BodyMemo->Clear();
    w.RecipientEditor->SetText("全门派人员");
    w.RecipientEditor->SetEnabled(false);
    w.RecipientEditor->InputEnabled = false;
    SetEditorText(*w.TitleEditor, "");
    Focus(w.TitleEditor);
    SetMailWindowState(context, 3);
}

void OpenConfessionReply(ClientContext&, const ByteString& sender, const ByteString& title) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Confession);
    // The mail's texts are GBK as received: they are not read as Big5 again.
    w.RecipientEditor->SetText(sender);
    w.RecipientEditor->InputEnabled = false;
    // The confession title survives whole within the 27 bytes ReplyTitle keeps, so SendClick
    // recognises the "Re:" form as an answer.
    SetEditorText(*w.TitleEditor, ReplyTitle(title));
    w.TitleEditor->InputEnabled = false;
    Focus(w.BodyMemo);
}

void OpenConfessionMail(ClientContext&) {
    TRud_EditMailForm& w = ComposeWindow(MailPurpose::Confession);
    // The body stays as it was; the player names the recipient under the letter's fixed
    // title. The same window answers letters with the recipient locked: a post names its own.
    w.RecipientEditor->SetText("");
    // Set explicitly because a reply in this same window may have locked the recipient.
    w.RecipientEditor->InputEnabled = true;
    // Our texts are GBK already: the title needs no Big5 conversion on a simplified display.
    SetEditorText(*w.TitleEditor, kConfessionTitle);
    w.TitleEditor->InputEnabled = false;
    Focus(w.RecipientEditor);
}

// ---- the server's list and content ----------------------------------------------------------------

void ShowMailList(ClientContext& context) {
    const uint8_t state = MailWindowState(context);
    // The stored list is not lost: it remains in the MailBox, and the player's open letter keeps
    // the focus.
    if (state == 2 || state == 3) return;
    TRud_ListMailForm*& slot = ListMailForm();
    if (slot == nullptr) {
        slot = new TRud_ListMailForm();
        slot->BindGlobal(slot);
    }
    Register(slot);
    // Runs for a window already open too, so a fresh list replaces the old rows.
    slot->Fill();
    Focus(slot);
    SetMailWindowState(context, 1);
}

void ShowMailContent(ClientContext& context) {
    // A message without entries opens nothing and leaves the window state unchanged.
    if (MailStateOf(context).ReadState.Count() == 0) return;
    TRud_ReadMailForm*& slot = ReadMailForm();
    if (slot == nullptr) {
        slot = new TRud_ReadMailForm();
        slot->BindGlobal(slot);
    }
    Register(slot);
    slot->ShowMail();
    Focus(slot);
    // From here on an arriving list is only stored, until the state changes again.
    SetMailWindowState(context, 2);
}

// Lets the scene's NPC services open mail windows by operation name. Without a scene module
// nothing is registered.
void InstallMailOpeners(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    // The stored opener keeps this pointer, so the context has to outlive the registration.
    ClientContext* ctx = &context;
    NpcServiceWindows::Opener opener;
    // True when a compose window of any purpose is open, not just the one last asked for.
    opener.exists = [] {
        for (MailPurpose p : {MailPurpose::Ordinary, MailPurpose::Organisation, MailPurpose::Sect, MailPurpose::Confession})
            if (MailComposeForm(p) != nullptr) return true;
        return false;
    };
    opener.open = [ctx](const NpcWindowCall& call) {
        const std::string& op = call.operation;
        if (op == "OpenFromMailButton")
            OpenMailFromButton(*ctx);
        else if (op == "OpenServiceMail")
            OpenServiceMail(*ctx);
        else if (op == "OpenOrganisationMail")
            OpenOrganisationMail(*ctx, call.values.empty() ? 0 : call.values.front());
        else if (op == "EndOrganisationMail")
            EndOrganisationMail(*ctx);
        else if (op == "OpenSectMail")
            OpenSectMail(*ctx);
        else if (op == "OpenConfessionMail")
            OpenConfessionMail(*ctx);
        else  // every caller asks for one of the operations above
            throw RangeError("TRud_EditMailForm." + op);
    };
    scene->NpcWindows().Register("TRud_EditMailForm", std::move(opener));
}

}  // namespace qc
