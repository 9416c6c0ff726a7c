// Tqo_WugonForm: the martial-arts window. It sorts the arts the own character has learned
// into seventeen kinds (the fifteen weapon and body kinds, the special techniques and the
// unique arts), shows a column of kind tabs and five art lines of the current kind, and
// lets the player choose or drop the art that is active in each kind's slot; the server's
// answer rebuilds it. The battle's Ctrl+F keys pick arts from its kind lists.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

namespace qc {

class Tqo_Button;
class Tqo_CardButton;
class Tqo_CloseButton;
class Tqo_Role;
class TVy_KFManager;

constexpr int32_t kWugonKinds = 17;
constexpr int32_t kWugonListSize = 50;
constexpr int32_t kWugonSpecialKind = 15;
constexpr int32_t kWugonUniqueKind = 16;

// The learned arts sorted by kind, with the active art of each kind.
struct WugonSorting {
    std::array<uint16_t, kWugonKinds> Equipped{};
    std::array<uint8_t, kWugonKinds> ArtCount{};
    std::array<std::array<uint16_t, kWugonListSize>, kWugonKinds> Lists{};
    std::array<uint8_t, kWugonKinds> PresentKinds{};
    int32_t PresentCount = 0;
    // One entry per art of the unique kind: its id while a slot holds it, else 0.
    std::vector<uint16_t> UniqueMarks;
};

// Sorts the own character's learned arts with the catalogue (null: no art is known).
WugonSorting SortLearnedArts(const Tqo_Role& role, const TVy_KFManager* catalogue);
// Where a weapon kind of the item table (11-15, 0 for none) puts the battle's hot keys:
// the art kind whose lines carry the "Ctrl+F" hints.
int32_t WugonKindOfWeaponSkill(int32_t weaponSkillKind);

// An art line: its text, the marker picture left of it while selected, hover colours,
// and in a battle its hint right of it.
class Tqo_WugonLabel : public Tqo_Label {
public:
    explicit Tqo_WugonLabel(Tqo_GrBasic* parent);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetSelected(bool flag);

    int32_t WidthInChars = 16;
    uint8_t Selected = 0;
    uint16_t NormalColor = 0x0841;
    uint16_t SelectedColor = 0xF800;
    uint16_t HoverTextColor = 0xFFFF;
    uint16_t HoverBackColor = 0xF800;
    int32_t Marker = -1;
    std::function<void(int32_t tag)> OnChoose;
};

class Tqo_WugonForm : public Tqo_Form {
public:
    static constexpr int32_t kTabs = 10;
    static constexpr int32_t kLines = 5;

    Tqo_WugonForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Rebuilds everything from the own character.
    void RefreshSkillList();
    void SelectTab(int32_t tab);
    void ScrollTabsUp();
    void ScrollTabsDown();
    void PrevKind();
    void NextKind();
    void ArtPageUp();
    void ArtPageDown();
    void ChooseArt(int32_t line);
    void Close();

    // The art in a kind's list at a slot (the battle's Ctrl+F1.. keys), 0 for none.
    int32_t HotkeyArt(int32_t kind, int32_t slot) const;
    // The kind shown now, -1 when no kind holds an art.
    int32_t CurrentKind() const;
    static ByteString KindName(int32_t kind);

    int32_t Position = 0;
    int32_t FirstTab = 0;
    int32_t NoArtPicture = -1;
    std::array<std::pair<int32_t, int32_t>, kWugonKinds> KindPictures{};
    WugonSorting Arts;
    std::array<uint8_t, kWugonKinds> Chosen{};
    std::array<uint8_t, kWugonKinds> ListOffset{};
    std::vector<ByteString> LineTexts;

    std::array<Tqo_CardButton*, kTabs> Tabs{};
    std::array<Tqo_WugonLabel*, kLines> Lines{};
    Tqo_Button* TabsUp = nullptr;
    Tqo_Button* TabsDown = nullptr;
    Tqo_Button* PrevButton = nullptr;
    Tqo_Button* NextButton = nullptr;
    Tqo_Button* ArtsUp = nullptr;
    Tqo_Button* ArtsDown = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void UpdateKindButtons();
    void UpdateTabArrows();
    void UpdateTabs();
    void ApplyEquippedArts();
    void BuildArtTexts();
    void UpdateArtPageButtons();
    void UpdateArtLabels();
    void ShowCurrentKind();
    void SendChoice(int32_t kind, int32_t art);
};

// The one martial-arts window while the game stage runs (null otherwise).
Tqo_WugonForm*& WugonForm();

}  // namespace qc
