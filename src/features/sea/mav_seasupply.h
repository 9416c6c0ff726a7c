// TMav_SeaSupply: the captain loads food, sailors and ammunition (types 1, 2 and 4) or
// hands supplies over to another ship (type 3). Each item has a number editor bounded below
// by what is on board and above by the loads of the ship's parts; the window shows the
// price of what is added and sends the order.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_AddButton;
class Tqo_Button;
class TMav_SeaSupply;

// A number editor of the supply window: a click first checks the item edited before.
class TMav_SupplyEditor : public Tqo_Editor {
public:
    TMav_SupplyEditor(TMav_SeaSupply& owner, int32_t item);
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_SeaSupply& owner_;
    int32_t item_;
};

class TMav_SeaSupply : public Tqo_Form {
public:
    explicit TMav_SeaSupply(uint8_t type = 1);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Reads the payload of the window's type; focus and modal.
    void Fill(const ByteString& payload);
    void Plus(int32_t item);
    void Minus(int32_t item);
    void CheckLimits(int32_t item);
    void EditorClicked(int32_t item);
    void Confirm();
    void Reset();
    void Finish();
    // The note and true when the sailors are below the ship kind's minimum.
    bool HasTooFewSailors(int32_t sailors);
    static int32_t MinimumSailors(int32_t shipKind);
    static ByteString ItemName(int32_t item);

    // The editor's number; -1 when it holds anything but digits.
    int32_t Value(int32_t item) const;
    void SetValue(int32_t item, int64_t value);

    std::array<TMav_SupplyEditor*, 9> Editors{};  // 1-8
    std::array<uint16_t, 9> Start{};
    std::array<int16_t, 9> Other{};
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* ResetButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    std::array<Tqo_AddButton*, 9> PlusButtons{}, MinusButtons{};
    std::array<int32_t, 9> Floor{}, Ceiling{}, Cost{}, Remaining{};
    int32_t AmmunitionLoad = 0;
    int32_t LastEdited = -1;
    uint8_t Type = 1;
    uint8_t ItemCount = 7;
    static constexpr std::array<uint16_t, 8> kPrices = {0, 10, 500, 200, 400, 600, 700, 800};
    uint8_t LastNoteItem = 0;

private:
    void OverloadNote(int32_t item, const ByteString& text);
    int32_t OwnSupply(int32_t item) const;
    int32_t OtherAmmunition(int32_t item, int32_t last) const;
};

// The one supply window (null while closed).
TMav_SeaSupply*& SeaSupply();
// Closes an open one, then creates, registers and fills a window of the type.
void OpenSeaSupply(uint8_t type, const ByteString& payload);
void CloseSeaSupply();

}  // namespace qc
