/*
 * Lets the player pick which series of a crafting category to practise. A command number becomes a
 * category, the own level of series 0 in it decides whether the window opens, and the constructor
 * fills a line for each series in which the player has a level. A click hands the line's text to
 * ChoosePracticeLine, which looks the text up in the category table and opens the recipe window
 * with the matching key. One shared pointer keeps a second window from opening.
 */
#include "features/skills/practice_skill_form.h"

#include "base/single_state.h"
#include "core/client_context.h"
#include "features/skills/rud_comchooseform.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "world/qo_role.h"
#include "world/role_actions.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

struct FeaturesSkillsPracticeFormInstances {
    TB_PracticeSKillForm* Form = nullptr;
};

// The practice lines of a category: sun, moon and star text with their list keys, and
// the text width factor.
struct PracticeCategory {
    uint8_t Category;
    const TextArray<3>* Texts;
    uint16_t Keys[3];
    int32_t WidthFactor;
};

// Each key stands in kRrPractice of recipe_rules.cpp with the same series and category: 61472 is
// series 2 of category 2 in both. Change them together, because BuildRecipeList gives an empty
// list for a key it does not know.
constexpr PracticeCategory kPracticeCategories[] = {
    {2, &PracticeCraftNamesA, {61442, 61472, 61502}, 16},
    {3, &PracticeCraftNamesB, {61634, 61664, 61694}, 16},
    {4, &PracticeCraftNamesC, {61352, 61382, 61412}, 8},
    {7, &PracticeCraftNamesD, {61544, 61574, 61604}, 8},
    {8, &PracticeCraftNamesE, {61262, 61292, 61322}, 16},
};

const PracticeCategory* PracticeCategoryOf(uint8_t category) {
    for (const PracticeCategory& c : kPracticeCategories)
        if (c.Category == category) return &c;
    return nullptr;
}

// Gives 0 without an own role, so callers treat that case like a series without a level.
uint16_t OwnSeriesLevel(uint8_t series, uint8_t category) {
    const Tqo_Role* role = OwnRole();
    return role ? GetAdvancedSkillLevel(*role, series, category) : 0;
}

bool InsideLine(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

void PracticeNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

TB_PracticeSKillForm*& PracticeSkillForm() { return Instance<FeaturesSkillsPracticeFormInstances>().Form; }

TB_PracticeSKillForm::TB_PracticeSKillForm(uint8_t category) {
    SetBounds(250, 100, 238, 150);
    Picture = MenuPictureIndex("add006");
    auto* close = new Tqo_Button(this);
    close->SetBounds(217, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Cursor = 9;
    close->Visible = true;
    close->OnClick = [] { ClosePracticeSkillForm(); };
    const PracticeCategory* c = PracticeCategoryOf(category);
    // A series without a level leaves its line empty but keeps its row, so series 3 alone still
    // stands 60 below the place of series 1. An unknown category leaves all three lines empty.
    for (uint8_t s = 1; c != nullptr && s <= 3; ++s) {
        if (OwnSeriesLevel(s, category) == 0) continue;
        PracticeLine& line = Lines[s - 1];
        line.Text = ByteString((*c->Texts)[s - 1]);
        // Uses Left and Top, so SetBounds must have run before. A text of size 4 with factor 16
        // becomes 4 x 16 + 8 = 72 wide.
        const int32_t left = Left + 55, top = Top + 30 * (s - 1) + 50;
        const int32_t width = static_cast<int32_t>(line.Text.size()) * c->WidthFactor + 8;
        line.Bounds = platform::Rect{left, top, left + width, top + 20};
    }
    Visible = true;
}

void TB_PracticeSKillForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 47, Top + 20, 0, 0, 21, 160, 20, "请选择欲练习之技能", true);
}

void TB_PracticeSKillForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (const PracticeLine& line : Lines) {
        if (line.Text.empty()) continue;
        const bool over = InsideLine(line.Bounds, handler.MouseX, handler.MouseY);
        DrawSizedText(0, line.Bounds.Left, line.Bounds.Top, 0, 31, over ? 0xFFFF : 0,
                      line.Bounds.Right - line.Bounds.Left, 20, line.Text, true);
    }
    if (handler.MouseX >= Left && handler.MouseX < Left + Width && handler.MouseY >= Top &&
        handler.MouseY < Top + Height)
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TB_PracticeSKillForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (const PracticeLine& line : Lines) {
        if (line.Text.empty() || !InsideLine(line.Bounds, x, y)) continue;
        // The window may be freed by the choice: the text is copied first.
        const ByteString text = line.Text;
        ChoosePracticeLine(text);
        // Leaves at once, since another turn of the loop could read Lines of a freed window.
        return;
    }
}

void OpenPracticeSkillForm(uint8_t category) {
    if (PracticeSkillForm() != nullptr) return;
    PracticeSkillForm() = new TB_PracticeSKillForm(category);
    if (MenuHandler() == nullptr) return;
    MenuHandler()->AddForm(PracticeSkillForm());
    MenuHandler()->SetFormVisible(PracticeSkillForm(), true);
    MenuHandler()->SetFocus(PracticeSkillForm());
    MenuHandler()->SetModal(true, PracticeSkillForm());
}

// Runs inside the close button's own click and inside MouseDown, so the window still has calls in
// progress at this point.
void ClosePracticeSkillForm() { CloseAndFreeLater(PracticeSkillForm()); }

void ChoosePracticeLine(const ByteString& text) {
    for (const PracticeCategory& c : kPracticeCategories) {
        for (uint8_t s = 1; s <= 3; ++s) {
            // Searches all categories, not just the open one, so a text must be unique across the
            // table: the first match decides the key.
            if (text != (*c.Texts)[s - 1]) continue;
            // From level 100 on the player gets just the note, and the window stays open.
            if (OwnSeriesLevel(s, c.Category) > 99) return PracticeNote("技能等级已是最高级，无需再练习");
            OpenRecipeWindow(c.Keys[s - 1]);
            ClosePracticeSkillForm();
            return;
        }
    }
}

uint8_t PracticeCategoryOfCommand(int32_t command) {
    switch (command) {
    case 2028: return 8;
    case 2029: return 4;
    case 2030: return 2;
    case 2031: return 3;
    case 2032: return 7;
    default: return 0;
    }
}

void RunPracticeCommand(int32_t command) {
    const uint8_t category = PracticeCategoryOfCommand(command);
    if (category == 0) return;
    if (OwnSeriesLevel(0, category) == 0) return PracticeNote("职业不符");
    OpenPracticeSkillForm(category);
}

}  // namespace qc
