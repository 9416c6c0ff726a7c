// Tzv_PetStoreForm: the pet shop of the pet keeper. A scrolling grid of the fourteen pets
// on sale (their item icons), the chosen pet's animated sprite and price and the player's
// money; buying sends 151/7 and the server's answer brings the new pet. The stock
// (Tzv_PetStore) is rebuilt from the item table at each opening. Both are single
// instances created on first use and kept.
#pragma once

#include <array>
#include <cstdint>

#include "features/pets/zv_petitemimage.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_FixedLabel;
class Tqo_ScrollButton;

struct Tzv_PetStore {
    static constexpr int32_t kCapacity = 100;
    int32_t Count = 0;
    std::array<PetCellEntry, kCapacity> Stock{};  // kind (the pet's item id), 0, item byte, price
};

class Tzv_PetStoreForm : public Tqo_Form, public PetCellOwner {
public:
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kThumbTop = 155, kThumbBottom = 255;

    Tzv_PetStoreForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Reset();
    void RefreshStock();
    void RefreshAndShow();
    void SelectPet(int32_t index);
    void Buy();
    void ClearSelection();
    void Close();
    void Scroll(int32_t step);
    void ThumbMoved();
    void ThumbReleased();

    // PetCellOwner (the twenty stock cells, kind 0).
    PetCellEntry CellEntry(const Tzv_PetItemImage& cell) override;
    void CellSelected(int32_t index) override;
    int32_t TopRow(const Tzv_PetItemImage&) override { return TopRowIndex; }

    int32_t TopRowIndex = 0;
    int32_t RowCount = 0;
    uint8_t VisibleRows = 4;
    uint8_t Selected = 0;  // 0 none, else stock index + 1
    int32_t SpriteNumber = 0;
    uint8_t FramePeriod = 150;
    uint32_t LastFrameTime = 0;
    uint8_t Frame = 0;
    uint8_t Direction = 5;
    int32_t Price = 0;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_FixedLabel* MoneyLabel = nullptr;
    Tqo_FixedLabel* PriceLabel = nullptr;
    std::array<Tzv_PetItemImage*, 20> Cells{};

private:
    void PlaceThumb();
    void DrawSprite();
};

Tzv_PetStore& PetStore();
Tzv_PetStoreForm*& Zv_PetStoreForm();

// The pet keeper's service (its own checks passed): creates and registers the shop when
// missing and shows it.
void OpenPetStoreWindow();

}  // namespace qc
