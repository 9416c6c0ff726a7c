// Skill deletion: two check-list pages (life skills, martial arts); ticking a basic life
// skill asks how many levels to remove; confirming hands the marked entries to the
// password confirmation, which sends them. The server's answer refreshes the life page.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class TMav_ScrollBar;

class TVy_DelSkillListBox : public Tqo_GrBasic {
public:
    struct Mark {
        uint8_t ticked = 0;
        uint8_t amount = 0;  // 0, or 10 to 100
    };

    explicit TVy_DelSkillListBox(Tqo_GrBasic* parent);

    void Paint() override {}
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void AddLine(const ByteString& text);
    void Clear();
    // Ticks line `line` as a left click on it does (the part after the row is found).
    void TickLine(int32_t line);
    // The shown row (0..10) under a screen point of the text rows, -1 none.
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t Selected = -1;
    uint8_t FontSize = 0;
    std::vector<ByteString> Lines;
    int32_t TopLine = 0;
    int32_t LineCount = 0;
    std::array<Mark, 240> Marks{};
    int32_t CheckPicture = -1;
    int32_t CharWidth = 8, LineHeight = 15;
};

class TVy_DelSKillForm : public Tqo_Form {
public:
    TVy_DelSKillForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void FillLifeSkills();
    void FillMartialArts();
    void Refresh();
    void ShowLifeSkillPage();
    void ShowMartialArtPage();
    void ConfirmDelete();
    void Close();

    TVy_DelSkillListBox* SkillList = nullptr;
    TMav_ScrollBar* ScrollBar = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* LifeTab = nullptr;
    Tqo_Button* ArtTab = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::vector<ByteString> ArtNames;
    std::vector<ByteString> LifeNames;
    int32_t PageState = 1;
    ByteString DeleteList;
    int32_t SelectedLine = -1;
    std::vector<int32_t> AdvancedMap;
    std::vector<ByteString> AdvancedPicks;
};

class Tzil_PickSkillPtForm : public Tqo_Form {
public:
    Tzil_PickSkillPtForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    void Close();
    // The last option (0..9) whose click area holds the screen point, -1 none.
    int32_t OptionAt(int32_t x, int32_t y) const;

    Tqo_Button* OkButton = nullptr;
    uint8_t Chosen = 0;
};

TVy_DelSKillForm*& DelSkillForm();
Tzil_PickSkillPtForm*& PickSkillPtForm();

// The NPC service: a new window each time, registered, shown and modal (an earlier one
// left hidden by a cancelled confirmation is freed).
void OpenSkillDeletion();
// The server's answer (code 122): the window, when one exists, returns to the life page.
void RefreshSkillDeletion();

}  // namespace qc
