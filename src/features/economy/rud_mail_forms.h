// The mail windows: the compose window (one class for ordinary, organisation, sect and
// confession mails, its purpose a field of the window), the mailbox list and the reading
// window, with their openers, the send and the mail button's window state.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_Button;
class Tqo_Label;
class Tqo_ScrollButton;
class TRud_Editor;
class TRud_Image;
class TRud_ListBox;
class TRud_Memo;

// Whom a compose window writes to; decides the message its send uses.
enum class MailPurpose : uint8_t { Ordinary = 1, Organisation = 2, Sect = 3, Confession = 4 };

// The mail button's window state: 0 none, 1 list, 2 reading, 3 composing from the button or
// a mail to all organisation or sect members under way. Written to the button as well,
// whose clicks it gates.
uint8_t MailWindowState(ClientContext& context);
void SetMailWindowState(ClientContext& context, uint8_t state);
// Whether every listed mail was read; the landed button shows its still picture while not.
void SetMailAllRead(ClientContext& context, bool allRead);

// The names of a recipient text. Single: the whole text is the one name (none when
// empty). Multiple (after the friends picker): every comma ends a name; a name after the
// last comma counts too; empty names are skipped.
std::vector<ByteString> MailRecipients(const ByteString& text, bool multiple);
// The recipients block of a mail: count byte, then length byte and bytes per name.
ByteString MailRecipientsBlock(const std::vector<ByteString>& names);
// The first `n` bytes of a GBK text, never ending inside a two-byte character.
ByteString GbkPrefix(const ByteString& text, size_t n);
// A reply's title: "Re:" and the first 27 bytes of the mail's title (on a character
// boundary).
ByteString ReplyTitle(const ByteString& title);
// The sender as the reading window shows it: a blank (or zero) first or last character
// becomes a line feed, a two-byte blank-like first or last character becomes "》".
ByteString MarkBlankEnds(const ByteString& name);
bool IsBlankCharacter(int kind, uint8_t first, uint8_t second);

class TRud_EditMailForm : public Tqo_Form {
public:
    explicit TRud_EditMailForm(MailPurpose purpose = MailPurpose::Ordinary);
    ~TRud_EditMailForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ChildScrolled() override { SyncThumb(); }

    void SendClick();
    void CloseClick();
    void FriendsClick();
    void ArchiveClick();
    void ScrollUp();
    void ScrollDown();
    void SyncThumb();
    void ThumbMoved();

    MailPurpose Purpose;
    TRud_Editor* RecipientEditor = nullptr;
    TRud_Editor* TitleEditor = nullptr;
    Tqo_Button* SendButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    TRud_Memo* BodyMemo = nullptr;
    Tqo_ScrollButton* MemoThumb = nullptr;
    Tqo_Button* MemoUpButton = nullptr;
    Tqo_Button* MemoDownButton = nullptr;
    int32_t LineCount = 0;
    Tqo_Button* FriendsButton = nullptr;
    uint8_t FriendsToggle = 0;
    uint8_t ArchiveOpen = 0;
    uint8_t MultiRecipient = 0;
    int32_t FooterPicture = -1;
    Tqo_Button* ArchiveButton = nullptr;
    uint16_t ArchivedCount = 0;
    std::vector<ByteString> ArchivedTitles;
    std::vector<ByteString> ArchivedBodies;

private:
    // The mail text of a send: the padded title and the body (mail text steps 1 and 2).
    ByteString PaddedTitle() const;
};

class TRud_ListMailForm : public Tqo_Form {
public:
    TRud_ListMailForm();
    ~TRud_ListMailForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Fill();
    void ReplyClick();
    void DeleteClick();
    void NewClick();
    void CloseClick();
    void ScrollUp();
    void ScrollDown();
    void SyncThumb();
    void ThumbMoved();

    Tqo_Label* TotalLabel = nullptr;
    Tqo_Label* UnreadLabel = nullptr;
    Tqo_Button* DeleteButton = nullptr;
    Tqo_Button* ReplyButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* NewButton = nullptr;
    TRud_ListBox* MailBox = nullptr;
    Tqo_ScrollButton* ListThumb = nullptr;
    Tqo_Button* ListUpButton = nullptr;
    Tqo_Button* ListDownButton = nullptr;

    static constexpr int32_t kRowsShown = 8;
};

class TRud_ReadMailForm : public Tqo_Form {
public:
    TRud_ReadMailForm();
    ~TRud_ReadMailForm() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void ChildScrolled() override { SyncThumb(); }

    // Shows entry 0 of the mail content: the marked sender, the filtered title and body.
    void ShowMail();
    void ReplyClick();
    void CloseClick();
    void ScrollUp();
    void ScrollDown();
    void SyncThumb();
    void ThumbMoved();

    Tqo_Label* SenderLabel = nullptr;
    Tqo_Label* TitleLabel = nullptr;
    Tqo_Button* ReplyButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    TRud_Memo* BodyMemo = nullptr;
    Tqo_ScrollButton* MemoThumb = nullptr;
    TRud_Image* LetterPicture = nullptr;
    Tqo_Button* MemoUpButton = nullptr;
    Tqo_Button* MemoDownButton = nullptr;
    int32_t LineCount = 0;
};

// The window variables: one per compose purpose, the list and the reading window.
TRud_EditMailForm*& MailComposeForm(MailPurpose purpose);
TRud_ListMailForm*& ListMailForm();
TRud_ReadMailForm*& ReadMailForm();

// ---- openers ----
// The mail button without new mail: the ordinary window, recipient and title emptied.
void OpenMailFromButton(ClientContext& context);
// The command panel's mail to the customer service centre.
void OpenServiceMail(ClientContext& context);
// The list window's new mail, and a reply to (sender, title) from the list or reading
// window (`focusBody`: the reading window's reply focuses the body).
void OpenNewMail(ClientContext& context);
void OpenReplyMail(ClientContext& context, const ByteString& sender, const ByteString& title, bool focusBody);
// The organisation's quote (kind 1) with its cost, and its refusal (kind 2).
void OpenOrganisationMail(ClientContext& context, int32_t cost);
void EndOrganisationMail(ClientContext& context);
// The sect window's mail to all members, after the player confirmed.
void OpenSectMail(ClientContext& context);
// The reading window's answer to a confession letter.
void OpenConfessionReply(ClientContext& context, const ByteString& sender, const ByteString& title);
// The confession board's new letter: empty body, the subject given, the body focused.
void OpenConfessionLetter(const ByteString& subject);

// The server's mail list and mail content reached the client (after the state was
// filled): opens, refills or reuses the windows.
void ShowMailList(ClientContext& context);
void ShowMailContent(ClientContext& context);

// Registers the mail windows' opener with the scene's window table (the mail button, the
// command panel, the organisation and sect messages reach it there).
void InstallMailOpeners(ClientContext& context);

}  // namespace qc
