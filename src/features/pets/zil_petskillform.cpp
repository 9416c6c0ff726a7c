/*
 * Draws the pet's skill window and the life-skill picker and acts on clicks in their rows. The
 * skill window copies the active pet's values on opening and draws from the copy, while clicks
 * read the live record. There, a skill with experience leads to the errand window and one without
 * gets a refusal note. The picker works the other way round: a skill with experience is refused,
 * and one without is requested from the server.
 */
#include "features/pets/zil_petskillform.h"

#include <string>

#include "base/not_built.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/pets/pet_window_parts.h"
#include "features/pets/uvo_petlifeskillform.h"
#include "net/out_code_151.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_cursor.h"
#include "world/qo_role.h"
#include "world/role_companions.h"
#include "engine/texts/game_texts.h"

namespace qc {

struct FeaturesPetsZilPetskillformInstances {
    Tzil_PetSkillForm* Zil_PetSkillForm = nullptr;
    Tzil_SelSkillForm* Zil_SelSkillForm = nullptr;
};

Tzil_PetSkillForm*& Zil_PetSkillForm() { return Instance<FeaturesPetsZilPetskillformInstances>().Zil_PetSkillForm; }
Tzil_SelSkillForm*& Zil_SelSkillForm() { return Instance<FeaturesPetsZilPetskillformInstances>().Zil_SelSkillForm; }

namespace {

// The fields point into the game's text tables without copying. The skill window shows name, the
// picker shows choice, and lacking follows the pet's name in the refusal note.
struct LifeSkillTexts {
    const char* name;
    const char* choice;
    const char* lacking;
};
// The six skills' names, choice lines and refusals from the game's pet tables.
const std::array<LifeSkillTexts, kPetLifeSkills> kLifeSkills = [] {
    std::array<LifeSkillTexts, kPetLifeSkills> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {PetTradeActionNames.items[i].data(), PetTradeSkillNames.items[i].data(),
                   PetNoSkillNotes.items[i].data()};
    return rows;
}();

// Counts bytes, not characters; the text widths below are all worked out per byte.
int32_t Length(const ByteString& s) { return static_cast<int32_t>(s.size()); }

// Keyed text where the background is 0, so the window picture shows through.
void SkillText(int32_t x, int32_t y, uint16_t colour, uint16_t background, int32_t wrap, int32_t line,
               const ByteString& s) {
    DrawSizedText(0, x, y, 0, colour, background, wrap, line, s, background == 0);
}

// A text that ends at `right` (8 pixels a byte).
void RightText(int32_t right, int32_t y, uint16_t colour, uint16_t background, int32_t wrap, const ByteString& s) {
    // With right at Left + 180, the three bytes of "120" start at Left + 156.
    SkillText(right - 8 * Length(s), y, colour, background, wrap, 20, s);
}

// Without an own role this gives a default record, so callers need no null check. Otherwise the
// reference is to the pet's own record, not a copy.
const TRolePet& ActivePet() {
    static const TRolePet none{};
    return OwnRole() != nullptr ? OwnRole()->ActivePetRecord() : none;
}

void FocusModal(Tqo_Form* form) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(form);
    MenuHandler()->SetModal(true, form);
}

}  // namespace

// ---- the skill window -------------------------------------------------------------------

Tzil_PetSkillForm::Tzil_PetSkillForm() {
    SetBounds(290, 85, 290, 300);
    SetBorderWidth(8);
    LoadFrameSetB();
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("add007");
    // The window is freed on close, so its close button closes it rather than hiding it.
    Tqo_Button* close = AddPetButton(this, 220, 5, 16, 16, "cls002", [] {
        // The handler goes through the global slot rather than a captured pointer, so it does
        // nothing once the slot is empty.
        if (Zil_PetSkillForm() != nullptr) Zil_PetSkillForm()->Close();
    });
    close->SetCursor(9);
}

void Tzil_PetSkillForm::Open() {
    const TRolePet& pet = ActivePet();
    KindItem = OwnRole() != nullptr ? GetPetKindItem(*OwnRole()) : 0;
    // Cleared first, so a name from an earlier opening cannot stay should the lookup write
    // nothing.
    JobName.clear();
    GetPetKindItemText(static_cast<uint16_t>(KindItem), JobName);
    JobSkill = pet.JobSkill;
    JobLevel = PetJobLevel(JobSkill);
    for (int k = 0; k < kPetLifeSkills; ++k) {
        LifeSkillExp[k] = pet.LifeSkillExp[k];
        LifeSkillLevels[k] = PetLifeSkillLevel(LifeSkillExp[k]);
    }
    // Until this is set, LastRow is 0 and only the first row would be drawn and hit.
    LastRow = kPetLifeSkills - 1;
    FocusModal(this);
}

void Tzil_PetSkillForm::Close() {
    // This also runs on the way to an errand, since MouseDown closes the window through here.
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
    CloseAndFreeLater(Zil_PetSkillForm());
}

// Rows are 21 pixels apart but 16 high, so the gaps hit nothing: Top + 165 lies in row 2 (162 to
// 177), while Top + 158 falls between rows 1 and 2 and gives -1.
int32_t Tzil_PetSkillForm::RowAt(int32_t x, int32_t y) const {
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        const int32_t top = Top + 120 + 21 * i;
        if (x >= Left + 10 && x < Left + 258 && y >= top && y < top + 16) return i;
    }
    return -1;
}

void Tzil_PetSkillForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row < 0) return;
    // A row is a place on the screen; adding ScrollOffset gives the skill. The range check keeps a
    // scrolled row from indexing past the six skills.
    const int32_t skill = row + ScrollOffset;
    if (skill < 0 || skill >= kPetLifeSkills) return;
    ChosenSkill = skill;
    // Experience above 0 is what counts as having the skill.
    if (ActivePet().LifeSkillExp[skill] > 0) {
        Close();  // frees this window: nothing of it is used below
        OpenPetLifeSkillWindow(skill);
        return;
    }
    Context().MessageLog().AddNote(ActivePet().Name + kLifeSkills[skill].lacking, 0);
    // The window stays open after a refusal, so the choice is taken back.
    ChosenSkill = -1;
}

void Tzil_PetSkillForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_PetSkillForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    DrawSizedText(2, Left + 60, Top + 25, 0, 0xFC00, 0, 160, 20, "宠物技能等级", true);
    SkillText(Left + 157, Top + 60, 31, 0, 96, 20, "等级/熟练度");
    SkillText(Left + 10, Top + 75, 31, 0, 192, 20, "职业技能:");
    RightText(Left + 120, Top + 75, 31, 0, 40, JobName);
    RightText(Left + 180, Top + 75, 31, 0, 40, std::to_string(JobLevel));
    RightText(Left + 245, Top + 75, 31, 0, 88, std::to_string(JobSkill));
    for (int32_t i = FirstRow; i <= LastRow; ++i) {
        const int32_t skill = i + ScrollOffset;
        if (skill < 0 || skill >= kPetLifeSkills) continue;
        const int32_t y = Top + 120 + 21 * i;
        // MouseDown uses the same test, so the highlighted row is the one a click takes.
        const bool hovered = RowAt(handler.MouseX, handler.MouseY) == i;
        const uint16_t colour = hovered ? 0xFFE0 : 31, background = hovered ? 0xF800 : 0;
        SkillText(Left + 10, y, colour, background, 192, 20, "生活技能:");
        RightText(Left + 150, y, colour, background, 80, kLifeSkills[skill].name);
        RightText(Left + 185, y, colour, background, 40, std::to_string(LifeSkillLevels[skill]));
        RightText(Left + 244, y, colour, background, 88, std::to_string(LifeSkillExp[skill]));
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the life-skill choice --------------------------------------------------------------

Tzil_SelSkillForm::Tzil_SelSkillForm() {
    SetBounds(300, 200, 254, 240);
    SetBorderWidth(8);
    Visible = true;
    Enabled = true;
    Picture = MenuPictureIndex("add002");
    AddPetButton(this, 90, 198, 48, 20, IsSimplifiedChinese(false) ? "flw003s" : "flw003", [] {
        if (Zil_SelSkillForm() != nullptr) Zil_SelSkillForm()->Close();
    });
}

void Tzil_SelSkillForm::Open() { FocusModal(this); }

void Tzil_SelSkillForm::Close() { CloseAndFreeLater(Zil_SelSkillForm()); }

// A row's right edge is 12 pixels a byte of its name, measured from the window's left.
int32_t Tzil_SelSkillForm::RowAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < kPetLifeSkills; ++i) {
        const int32_t top = Top + 45 + 23 * i;
        // The text starts at 28, so an 8-byte name is clickable for 96 - 28 = 68 pixels. A name of
        // two bytes or fewer would end at 24 and could not be hit.
        const int32_t right = Left + 12 * static_cast<int32_t>(std::char_traits<char>::length(kLifeSkills[i].choice));
        if (x >= Left + 28 && x < right && y >= top && y < top + 16) return i;
    }
    return -1;
}

void Tzil_SelSkillForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t skill = RowAt(x, y);
    if (skill < 0) return;
    // A refused pick leaves the window open for another one.
    if (ActivePet().LifeSkillExp[skill] > 0) {
        Context().MessageLog().AddNote("你的Q宝已开发过此生活技能", 0);
        return;
    }
    // Messages number the skills from 1, so the third row, skill 2, goes out as the single byte 3.
    // The window closes without waiting for an answer, and the pet's record is not changed here.
    if (MsgSender() != nullptr) SendPetLifeSkillLearn(*MsgSender(), ByteString(1, static_cast<char>(skill + 1)));
    Close();
}

void Tzil_SelSkillForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tzil_SelSkillForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    SkillText(Left + 38, Top + 20, 31, 0, 252, 12, "请选择Q宝要开发的技能");
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < kPetLifeSkills; ++i) {
        const ByteString name = kLifeSkills[i].choice;
        SkillText(Left + 28, Top + 45 + 23 * i, hovered == i ? 0xF800 : 31, 0, 12 * Length(name), 16, name);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the single instances ---------------------------------------------------------------

void OpenPetSkillWindow() {
    // Open runs on every call, even for an existing window, so the pet's values are read afresh.
    EnsurePetWindow(Zil_PetSkillForm()).Open();
}

void OpenSelSkillWindow() {
    // This window keeps no copy of the pet's values; MouseDown reads them at the click.
    EnsurePetWindow(Zil_SelSkillForm()).Open();
}

}  // namespace qc
