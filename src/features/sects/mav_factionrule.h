// TMav_FactionRule: a player-founded sect's fifteen rules and five automatic punishments.
// The head (mode 1) edits both and sends them; every other member (mode 2) only reads.
// TMav_PunishPop is the pop-up list of the punishment items.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Editor;
class Tqo_Editor;
class Tqo_EditOrgRule;
class Tqo_FixedLabel;
class TMav_FactionRule;

class TMav_PunishPop : public Tqo_PopForm {
public:
    explicit TMav_PunishPop(TMav_FactionRule* owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_FactionRule* owner_;
};

class TMav_FactionRule : public Tqo_Form {
public:
    static constexpr size_t kRecordSize = 1570;
    static constexpr size_t kRules = 15;
    static constexpr size_t kRows = 5;

    explicit TMav_FactionRule(uint8_t mode);
    ~TMav_FactionRule() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open(const ByteString& payload);
    void Close();
    void SplitRules();
    void LoadRows();
    void ChooseRow(int32_t row);    // 1..5
    void ChooseItem(int32_t line);  // 1-based line of the pop-up
    void OnMinutesAnswer(bool ok, int32_t minutes);
    void ShowRulesPage();
    void ShowPunishPage();
    void EditRule(int32_t button);  // 1..5
    void OnRuleEdited(bool ok, const ByteString& text);
    void Confirm();
    void Revert();
    void PrevPage();
    void NextPage();
    void ToggleRow(int32_t row);  // 1..5
    // The first failing check of the rows: its note (empty when all pass).
    ByteString ValidateRows();

    // A rule's two display lines from its numbered text.
    static std::array<ByteString, 2> SplitRuleText(const ByteString& text);
    // The stored text of rule n (1..15) and the stored row r (1..5) of the record.
    ByteString StoredRule(int32_t n) const;
    ByteString RowBytes(int32_t row) const;

    uint8_t Mode = 2;
    ByteString RuleRecord;
    std::array<std::array<ByteString, 2>, kRules> RuleLines;
    uint8_t FirstRule = 1, LastRule = 5;
    bool PunishPage = false, RulesEdit = false;
    std::array<uint8_t, kRows> RowOn{}, RowItem{}, RowMinutes{};
    uint8_t CurrentRow = 0, PendingItem = 0;
    std::vector<ByteString> PunishItems;
    // Editors 1..4 (digits) and 5..6 (good and evil) at indexes 0..5.
    std::array<Tqo_Editor*, 6> RangeEditors{};
    Tqo_EditOrgRule* RuleEditor = nullptr;
    TMav_PunishPop* PunishPop = nullptr;
    Tqo_FixedLabel* TitleLabel = nullptr;
    Tqo_GrBasic* PrevButton = nullptr;
    Tqo_GrBasic* NextButton = nullptr;
    std::array<Tqo_GrBasic*, 5> EditButtons{};
    std::array<Tqo_GrBasic*, 5> ItemButtons{};
    std::array<Tqo_GrBasic*, 4> PageControls{};  // rules and punishment buttons, OK, Cancel
    int32_t TitlePicture = -1, BarPicture = -1, OnBox = -1, OffBox = -1, FramePicture = -1, MarkPicture = -1;
    int32_t EmptyRulePicture = -1, RulePicture = -1;

private:
    // The bounds a row sends: editors for rows 1, 4 and 5, zero for rows 2 and 3.
    std::pair<int32_t, int32_t> RowBounds(int32_t row) const;
    void UpdateControls();
};

TMav_FactionRule*& FactionRuleWindow();
// The rules reply: the window opens (edit mode for the head) unless one is open.
void OpenSectRulesWindow(const ByteString& payload);

}  // namespace qc
