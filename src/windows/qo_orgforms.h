// The organisation windows: the officer view (Tqo_ViewOrgRankForm), the rules window with
// its rule editor (Tqo_OrgRuleForm, Tqo_EditOrgRule), the rank and title dialog with its
// rank list (Tqo_OrgRankForm, Tqo_RankPop), the invitation (Tqo_AskJoinOrgForm) and the
// online-member list (Tqo_OrgManOnLine). Each is made on first use, kept in its own
// global slot while open, and closed and freed at the end of the tick in which it answers,
// so the next use builds a new one. They parse what the server sends with a bounded
// reader: a record cut short ends its list and keeps the records before it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ModalButton;
class Tqo_CloseButton;
class Tqo_FixedLabel;
class TMav_Label;
class Tqo_Editor;
class TMav_Memo;

// The answer a window hands its opener: (ok, text).
using OrgAnswer = std::function<void(bool ok, const ByteString& text)>;

// The x offset that centres a text of n bytes (8 pixels each) in w pixels; 0 when it
// does not fit.
int32_t CentreOffset(int32_t n, int32_t w);
// The length of the first piece of `text` cut at `limit` bytes without splitting a
// two-byte character: limit - 1 or limit bytes (the whole text when it is shorter).
size_t CutBeforeLimit(std::string_view text, size_t limit);
// A rule text (number, ".", text) as its two display lines: one line under 50 bytes;
// else the first line ends before byte 50 or after it (never inside a character) and the
// second holds at most 50 bytes more.
std::pair<ByteString, ByteString> SplitRuleLines(const ByteString& text);

// The stage controller's values of the beasts: the sea beast's value (-1 while the server
// has not told it), which the officer view reads, and its level, which decides the
// headquarters recipes; the holy beast's feeding cost per unit (no server message is
// known that tells it, so the officer view shows 0).
struct OrgBeastValues {
    int32_t SeaBeastValue = -1;
    uint8_t SeaBeastLevel = 0;
    int64_t HolyBeastFeedCost = 0;
};
OrgBeastValues& OrgBeasts();

class Tqo_ViewOrgRankForm : public Tqo_Form {
public:
    Tqo_ViewOrgRankForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Parses the officer entries and makes the view modal.
    void ShowRanks(const ByteString& entries, OrgAnswer answer);
    void ViewRulesClick();
    void ChangeRankClick();
    void CloseClick();

    struct Entry {
        ByteString Name;  // padded with the blanks that centre it
        uint8_t Rank = 0;
        ByteString Hint;
    };
    uint16_t FigureA = 0;
    int64_t FigureB = 0;
    uint16_t FigureC = 0;
    std::vector<Entry> Entries;  // at most 15
    bool HolyBeast = false;
    Tqo_ModalButton* RulesButton = nullptr;
    Tqo_ModalButton* RankButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_FixedLabel* NameLabel = nullptr;
    std::array<Tqo_FixedLabel*, 3> FigureLabels{};
    std::array<TMav_Label*, 15> OfficerLabels{};

private:
    void Finish(bool ok, const ByteString& text, bool notice);
    OrgAnswer onAnswer_;
};

class Tqo_EditOrgRule : public Tqo_Form {
public:
    explicit Tqo_EditOrgRule(uint8_t mode);
    ~Tqo_EditOrgRule() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;
    void MouseDrag(uint32_t shift, int32_t x, int32_t y) override;

    // `text` is the rule number, "." and the rule; `owner` gets the modal state back.
    void EditRule(const ByteString& text, OrgAnswer answer, Tqo_GrBasic* owner);
    void OkClick();
    void CancelClick();

    uint8_t Mode = 0;
    int32_t ExtraPicture = -1;
    ByteString RuleNumber;
    TMav_Memo* Memo = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    bool Dragging = false;
    int32_t GrabX = 0, GrabY = 0;

private:
    OrgAnswer onAnswer_;
    Tqo_GrBasic* owner_ = nullptr;
};

class Tqo_OrgRuleForm : public Tqo_Form {
public:
    Tqo_OrgRuleForm();
    ~Tqo_OrgRuleForm() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowRules(const ByteString& rules, OrgAnswer answer);
    void PageUp();
    void PageDown();
    void EditClick();
    void EditRuleClick(int32_t row);
    void RuleEdited(bool ok, const ByteString& text);
    // The rules text to send: for N = 1..15, byte N, byte length, the rule's text.
    ByteString RulesText() const;
    void ViewRanksClick();
    void CloseClick();
    // Line 1 and line 2 of rule n (1..15) trimmed and joined.
    ByteString RuleText(int32_t n) const;

    ByteString OrgName;
    std::array<std::pair<ByteString, ByteString>, 15> Rules{};
    uint8_t First = 1, Last = 5;
    bool FirstRank = false;
    bool EditFlag = false;
    bool Changed = false;
    Tqo_EditOrgRule* Editor = nullptr;
    Tqo_ModalButton* RanksButton = nullptr;
    Tqo_Button* EditButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    std::array<Tqo_Button*, 5> RowButtons{};
    Tqo_FixedLabel* NameLabel = nullptr;

private:
    void StoreRule(const ByteString& text);
    void Leave(bool ok, const ByteString& text);
    OrgAnswer onAnswer_;
};

class Tqo_OrgRankForm;

class Tqo_RankPop : public Tqo_PopForm {
public:
    explicit Tqo_RankPop(Tqo_OrgRankForm& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    Tqo_OrgRankForm& owner_;
};

class Tqo_OrgRankForm : public Tqo_Form {
public:
    Tqo_OrgRankForm();
    ~Tqo_OrgRankForm() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void SetMode(uint8_t mode);
    void Ask(OrgAnswer answer);
    // The answer text: the trimmed name's byte length, "@#@", the name, the second text.
    ByteString AnswerText() const;
    void NameEntered();
    void OkClick();
    void CancelClick();
    void OpenRankList();

    uint8_t Mode = 0;
    Tqo_Editor* NameEditor = nullptr;
    Tqo_Editor* SecondEditor = nullptr;
    Tqo_ModalButton* OkButton = nullptr;
    Tqo_ModalButton* CancelButton = nullptr;
    Tqo_Button* RankListButton = nullptr;
    Tqo_RankPop* RankList = nullptr;

private:
    OrgAnswer onAnswer_;
};

class Tqo_AskJoinOrgForm : public Tqo_Form {
public:
    static constexpr size_t kRecordSize = 1807;
    Tqo_AskJoinOrgForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // `text`: the inviter's name, "@#@", the organisation record.
    void ShowInvitation(const ByteString& text, OrgAnswer answer);
    void PrevRule();
    void NextRule();
    void AcceptClick();
    void RefuseClick();

    // The record's fields (short strings bounded by their fields).
    ByteString OrgName() const;
    ByteString OfficerName(int32_t n) const;  // 1..15
    ByteString Rule(int32_t n) const;         // 1..15
    int32_t FigureOne() const;
    int32_t FigureThree() const;
    int64_t FigureTwo() const;

    std::array<uint8_t, kRecordSize> Record{};
    ByteString RecordText;
    ByteString Inviter;
    uint8_t CurrentRule = 1;
    Tqo_FixedLabel* NameLabel = nullptr;

private:
    ByteString Short(size_t offset, size_t field) const;
    void Answer(bool ok);
    OrgAnswer onAnswer_;
};

class Tqo_OrgManOnLine : public Tqo_Form {
public:
    Tqo_OrgManOnLine();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowMembers(const ByteString& payload);
    void PrevPage();
    void NextPage();
    void CloseClick();
    // The row (0-based index into the lists) under a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    std::vector<ByteString> Names, Ranks, Titles;
    int32_t FirstRow = 0, LastRow = -1, PageCount = 0, Page = 0;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void SetLastRow();
};

Tqo_ViewOrgRankForm*& ViewOrgRankForm();
Tqo_OrgRuleForm*& OrgRuleForm();
Tqo_OrgRankForm*& OrgRankForm();
Tqo_AskJoinOrgForm*& AskJoinOrgForm();
Tqo_OrgManOnLine*& OrgManOnLine();

// The openers of the stage controller's organisation answers: each makes, registers and
// fills its window; false (nothing done) while one is open.
bool OpenOrgRankView(uint16_t figureA, int64_t figureB, uint16_t figureC, const ByteString& entries,
                     OrgAnswer answer);
bool OpenOrgRules(const ByteString& rules, OrgAnswer answer);
bool OpenOrgInvitation(const ByteString& text, OrgAnswer answer);
bool OpenOrgMembersOnline(const ByteString& payload);
// A new rank dialog in mode 1 (title) or 2 (rank), asked at once; an open one is closed.
bool AskOrgRank(uint8_t mode, OrgAnswer answer);
// Frees the open ones (leaving the game stage).
void FreeOrgWindows();

}  // namespace qc
