// Tuvo_PetLifeSkillForm: sends the active pet on an errand (buy goods in town, sell,
// deposit or repair what it carries, deliver it to a friend, or find a friend). The left
// grid shows the goods or the pet's items, the right grid what was chosen; the money and
// weight follow every choice, and OK sends the errand (151/30). The window numbers its
// skills 0-5 (buy, sell, deposit, repair, deliver, find); the wire and the follower's
// errand flags use the kinds 1-6 (sell, buy, deposit, repair, deliver, find).
// Tzil_SearchFriPop: the friend-list pop-up that fills the name editor.
// The window is made by the pet skills window and freed when it closes.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "features/pets/zv_petitemimage.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;
class Tqo_ScrollBar;

// One place of the errand grids (item id 0: empty).
struct Rzv_ItemType {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t Price = 0;
    ByteString Name;
};

// The wire kind (1-6) of window skill 0-5.
int32_t ErrandKindOfSkill(int32_t skill);
// What a chosen good costs (price x 1.1) and what a sold item brings (price x 0.7), to the
// nearest integer.
int32_t ErrandCost(int32_t price);
int32_t ErrandProceeds(int32_t price);
// The line under the grids: "让 " and the pet's name, together at most 13 bytes and cut
// on a character boundary, then a blank and the skill's name.
ByteString ErrandHeading(const ByteString& petName, const ByteString& skillName);

class Tuvo_PetLifeSkillForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int32_t kColumns = 3, kGoodsRows = 80, kPetRows = 34;
    static constexpr int32_t kShownRows = 6;

    Tuvo_PetLifeSkillForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Reset();
    void ShowSkill();
    // The name editor and the friend-list button are there for a learned delivery or
    // search only; showing the window shows every child, so its opener lays them again.
    void LayNameControls();
    void ChangeSkill(int32_t delta);
    void FriendChosen(int32_t row);
    void OpenFriendList();
    void Confirm();
    // The close and cancel buttons: the learned flags and the follower's errand flags go.
    void CloseAndForget();
    // The left grid's place [column][left top + row], the right grid's likewise.
    void LeftDropped(int32_t column, int32_t row);
    void RightDropped(int32_t column, int32_t row);
    // Only the first set errand flag (buy, sell, deposit, repair, deliver, find) stays set.
    static void NormaliseErrandFlags();
    int32_t LeftMaximum() const;

    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;

    std::array<uint8_t, 6> Learned{};
    int32_t Skill = 0;
    std::array<std::array<Rzv_ItemType, kGoodsRows>, kColumns> Goods{};
    std::array<std::array<Rzv_ItemType, kPetRows>, kColumns> PetItems{}, Chosen{};
    int32_t PetCount = 0, ChosenCount = 0, Load = 0, Money = 0, Total = 0;
    int32_t LeftTop = 0, RightTop = 0;
    Tqo_Editor* NameEditor = nullptr;
    Tqo_Button* FriendButton = nullptr;

private:
    void ClearLists();
    void LoadGoods();
    void LoadPetItems();
    bool ToFirstFree(std::array<std::array<Rzv_ItemType, kPetRows>, kColumns>& list, const Rzv_ItemType& item);
    // The friend's id for a typed name; 0 (after the note) when none.
    int32_t NamedPlayer();
    void Finish();
    void Dropped(const Tzv_PetItemImage& cell);
    Tqo_ScrollBar* LeftBar = nullptr;
    Tqo_ScrollBar* RightBar = nullptr;
};

Tuvo_PetLifeSkillForm*& Uvo_PetLifeSkillForm();
// The pet skills window's choice of life skill (0-5) that the pet has: the errand flag of
// that kind is set and the window opens on it, unless it is open already.
void OpenPetLifeSkillWindow(int32_t lifeSkill);

class Tzil_SearchFriPop : public TMav_PopForm {
public:
    Tzil_SearchFriPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
};

Tzil_SearchFriPop*& Zil_SearchFriPop();

}  // namespace qc
