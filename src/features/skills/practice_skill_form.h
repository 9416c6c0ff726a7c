// TB_PracticeSKillForm: the small window in which the player picks the series (sun, moon,
// star) of an advanced crafting skill to practise. A line opens the recipe window on the
// series' practice list and closes this window.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "platform/surface.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Role;

class TB_PracticeSKillForm : public Tqo_Form {
public:
    explicit TB_PracticeSKillForm(uint8_t category = 2);

    struct PracticeLine {
        ByteString Text;  // empty: the line is inactive
        platform::Rect Bounds{};
    };
    std::array<PracticeLine, 3> Lines{};
    int32_t Picture = -1;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

TB_PracticeSKillForm*& PracticeSkillForm();

// Opens (when none is open) and shows the window for a category; an open one stays as
// it is.
void OpenPracticeSkillForm(uint8_t category);
void ClosePracticeSkillForm();
// A line was chosen: the recipe window on its practice list, or the level note.
void ChoosePracticeLine(const ByteString& text);
// The practice commands 2028 to 2032 by their practice numbering: the category of a
// command, 0 for another id. The command panel's own table gives 2028 to 2030 to other
// commands (inlay, house state, house tax), so the panel does not route them here yet.
uint8_t PracticeCategoryOfCommand(int32_t command);
void RunPracticeCommand(int32_t command);

}  // namespace qc
