// The wedding windows: booking one of the 32 wedding slots of the next eight game days,
// the marriage proposal question, and the invitation cards (sending them, the list of who
// received one, reading one).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Editor;
class Tqo_ScrollButton;

class TMav_BookWedding : public Tqo_Form {
public:
    static constexpr uint8_t kNone = 255;
    static constexpr int32_t kDays = 8, kSlotsPerDay = 4;
    struct Slot {
        ByteString BookerName;
        std::array<ByteString, 3> PrizeNames;
    };

    TMav_BookWedding();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The payload must be checked first (CheckPayload); a bad one raises a range error.
    void Open(uint8_t mode, const ByteString& payload);
    void SetBaseTime(int32_t value);
    bool FindOwnSlot();
    void SplitName(int32_t day, int32_t slot, const ByteString& name);
    void OkClick();
    void BookAnswer(bool ok);
    void CancelAnswer(bool ok);
    void CloseWindow();
    // The slot (day, slot) under a screen point; false when none.
    bool SlotAt(int32_t x, int32_t y, int32_t& day, int32_t& slot) const;
    // The current double-hour (0..11) of the game calendar.
    int32_t CurrentHour() const;

    // Whether a booking payload is whole: the base time, then 37-byte records whose slot
    // numbers are 1..32.
    static bool CheckPayload(const ByteString& payload);

    std::array<ByteString, kDays> MonthTexts, DayTexts;
    uint8_t OwnDay = kNone, OwnSlot = kNone;
    uint8_t ChosenDay = kNone, ChosenSlot = kNone;
    uint8_t BookedDay = kNone, BookedSlot = kNone;
    int32_t BaseTime = 0;
    uint8_t AlreadyBooked = 0;
    uint8_t Mode = 1;
    std::array<ByteString, kDays * kSlotsPerDay> PrizeTexts, NameLine1, NameLine2;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<std::array<Slot, kSlotsPerDay>, kDays> Slots;
    int32_t HourOverride = -1;  // tests
};

class TMav_AskMarry : public Tqo_Form {
public:
    TMav_AskMarry();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Open(const ByteString& text);
    void AcceptClick();
    void RefuseClick();
    void DefectAnswer(bool ok);
    void CloseWindow();

    ByteString QuestionText;
    uint32_t OpenTick = 0;
    Tqo_Button* AcceptButton = nullptr;
    Tqo_Button* RefuseButton = nullptr;
    int32_t ProposerId = 0;
    // The own character is married (the marriage state's flag or spouse name).
};

class TMav_SendInvitation;

class TMav_InvitPop : public TMav_PopForm {
public:
    explicit TMav_InvitPop(TMav_SendInvitation& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    int32_t RowAt(int32_t x, int32_t y) const;

private:
    TMav_SendInvitation& owner_;
};

class TMav_SendInvitation : public Tqo_Form {
public:
    static constexpr uint16_t kInvitationCard = 40386;

    TMav_SendInvitation();
    ~TMav_SendInvitation() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Open();
    void OkClick();
    void SendToFriends();
    void ShowFriends();
    void PickFriend(int32_t index);
    int32_t CountCards() const;
    void CloseWindow();
    bool OverFriendLabel(int32_t x, int32_t y) const;

    int32_t BoxPicture = -1;
    Tqo_Editor* NameEditor = nullptr;
    Tqo_Button* FriendButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    TMav_InvitPop* FriendPop = nullptr;
};

class TMav_RcvInvit : public Tqo_Form {
public:
    static constexpr int32_t kRows = 12;
    static constexpr size_t kInvitResultMostRows = 65536;
    TMav_RcvInvit();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Fill(std::vector<ByteString> names);
    void AddFailures(const std::vector<ByteString>& names);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();
    void CloseWindow();
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t TrackPicture = -1;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    int32_t RowCount = 0;
    int32_t SelectedRow = -1;
    int32_t ShownRows = 0;
    int32_t TopRow = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::vector<ByteString> Names, Outcomes;
};

class TMav_ReadInvit : public Tqo_Form {
public:
    static constexpr size_t kRecordSize = 36;
    TMav_ReadInvit();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // The record must be 36 bytes.
    void Open(const ByteString& record);
    void SetTime(int32_t value);
    void CloseWindow();

    int32_t NameOffset = 0;
    ByteString HostName;
    std::array<ByteString, 3> PrizeNames;
    ByteString MonthText, DayText, FirstHourName, LastHourName;
};

TMav_BookWedding*& BookWeddingWindow();
TMav_AskMarry*& AskMarryWindow();
TMav_SendInvitation*& SendInvitationWindow();
TMav_RcvInvit*& InvitResultWindow();
TMav_ReadInvit*& ReadInvitWindow();

// The openers of the wedding messages and commands. A bad payload is logged and dropped
// before any window is made.
void OpenBookWeddingWindow(uint8_t mode, const ByteString& payload);
void OpenAskMarryWindow(int32_t proposerId, const ByteString& text);
void OpenSendInvitationWindow();
// The result of sending cards: first byte 1 starts a new list, any other adds failures.
void ShowInvitationResult(const ByteString& payload);
void OpenReadInvitWindow(const ByteString& record);

// A name list of length-prefixed names up to the end; false when a name runs past it.
bool ReadNameList(const ByteString& bytes, size_t from, std::vector<ByteString>& names);

}  // namespace qc
