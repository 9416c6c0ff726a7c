// The ghost pet ("小鬼") of item 45030: the server keeps it and reports its growth, hit
// points, hunger, skill, experience and name; the window shows them with the stage's
// sprite, lists the food that suits the stage from the bag, feeds, renames and discards.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class TB_ItemGrid;
class TMav_ScrollBar;

class TB_DevilForm : public Tqo_Form {
public:
    static constexpr int32_t kHungerBarWidth = 167;

    TB_DevilForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Show();
    static void Close();
    void FillFoodGrid();
    void Feed(int32_t index);
    void SetGrowth(uint16_t g);
    void SetHP(uint32_t v);
    void SetMaxHP(uint32_t v);
    void SetExperience(uint32_t v);
    void SetSkill(uint8_t k);
    void SetHunger(uint8_t h);
    void SetName(const ByteString& text);
    void RenameClick();
    void NameEntered(bool ok, const ByteString& text);
    void DiscardClick();
    // The hunger bar's shown width for hunger h (to the nearest pixel, halves to even).
    static int32_t HungerBarWidth(uint8_t h);

    uint8_t Naming = 1;
    uint8_t NameSent = 0;
    ByteString PetName;
    // The name label shows the confirmed name as it came, centred by its whole length.
    ByteString NameCaption;
    uint8_t Hunger = 0;
    uint32_t HP = 0, MaxHP = 0, Experience = 0;
    uint8_t Stage = 0;
    uint16_t SpriteId = 10550;
    uint8_t SkillKind = 0;
    uint8_t AnimFrame = 0;
    uint32_t AnimTime = 0;
    int32_t HungerShown = 0;
    int32_t NameLeft = 350;
    ByteString StageLabel, AttackLabel = "特殊攻击:", SkillLabel = "特殊技能:", HpLabel = "HP:",
                                     ExperienceLabel = "经验值:";
    TB_ItemGrid* FoodGrid = nullptr;
    TMav_ScrollBar* ScrollBar = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* DiscardButton = nullptr;
    Tqo_Button* RenameButton = nullptr;
};

TB_DevilForm*& DevilForm();

// Creates and registers the window when none exists; it stays hidden until shown.
TB_DevilForm& OpenDevilForm();
// Item 45030 used from the bag (or the shortcut bar): the first name while the ghost is
// unnamed, else the food list and the window.
bool UseGhostPetItem(bool fromShortcut);
// The server's values (183/50 kind and value, 183/51 the confirmed name).
void GhostPetStatus(uint8_t kind, uint32_t value);
void GhostPetNamed(const ByteString& name);
// A trade left the own character without the ghost pet's charm: a named ghost pet leaves.
void GhostPetCharmTraded();

}  // namespace qc
