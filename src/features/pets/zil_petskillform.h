// The pet's skill windows: Tzil_PetSkillForm shows the active pet's profession (level and
// proficiency) and its six life skills (level and experience); choosing a life skill the
// pet has sends it to the life-skill errands. Tzil_SelSkillForm, opened by the pet-skill
// NPC service, picks the life skill the pet is to learn next (151/27). Each is a single
// instance, modal while open, freed on close.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

// Life skills are numbered 1-6 in messages and 0-5 here.
inline constexpr int kPetLifeSkills = 6;

class Tzil_PetSkillForm : public Tqo_Form {
public:
    Tzil_PetSkillForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Reads the pet's values (the window does not follow later changes), focus and modal.
    void Open();
    void Close();
    // The row under a screen point (first row .. last row), -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;

    int32_t ChosenSkill = -1;
    int32_t FirstRow = 0, LastRow = 0, ScrollOffset = 0;
    int32_t KindItem = 0;
    ByteString JobName;
    int32_t JobSkill = 0;
    int32_t JobLevel = 0;
    std::array<int32_t, kPetLifeSkills> LifeSkillExp{};
    std::array<uint8_t, kPetLifeSkills> LifeSkillLevels{};
};

class Tzil_SelSkillForm : public Tqo_Form {
public:
    Tzil_SelSkillForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Open();
    void Close();
    // The life skill (0-5) whose name holds a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y) const;
};

Tzil_PetSkillForm*& Zil_PetSkillForm();
Tzil_SelSkillForm*& Zil_SelSkillForm();

// Create (when missing), register and open.
void OpenPetSkillWindow();
void OpenSelSkillWindow();

}  // namespace qc
