// The costume list: a costume item changes the look of the own pet or child into one of
// the figures of its kind; the choice goes to the server and the item is used up. And the
// warning shown before the character's castration is confirmed by password. Both are single
// instances that live from their opening to OK or cancel, modal all the time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

struct CostumeEntry {
    const char* Name;
    int32_t Figure;  // above 9999 an NPC sprite, else a player-character figure code
};
// The entries of costume kind 1-7 (empty for another kind).
const std::vector<CostumeEntry>& CostumeEntries(int32_t kind);

class Tzil_CutBBInfoForm : public Tqo_Form {
public:
    static constexpr uint8_t kChildTarget = 10;

    Tzil_CutBBInfoForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Code 100 is kind 6 (the male leads), 200 kind 7 (the female leads), else the kind.
    void ShowKind(int32_t code, uint8_t target);
    void Confirm();
    void Close();
    // The screen rectangle entry 1.. of the kind is hit in, and where its text starts.
    platform::Rect EntryHitRect(int32_t entry) const;
    int32_t EntryTextX(int32_t entry) const;
    // The entry whose rectangle holds the screen point, 0 for none.
    int32_t EntryAt(int32_t x, int32_t y) const;

    Tqo_Button *OkButton = nullptr, *CancelButton = nullptr;
    uint32_t LastFrameTime = 0;
    int32_t Frame = 0;
    uint8_t Target = 0;
    uint8_t Kind = 0;
    uint8_t Chosen = 0;
    int32_t MouseX = -1, MouseY = -1;
};

class Tzil_CastrateInfo : public Tqo_Form {
public:
    Tzil_CastrateInfo();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Open();
    void Confirm();
    void Close();

    Tqo_Button *OkButton = nullptr, *CancelButton = nullptr;
};

Tzil_CutBBInfoForm*& Zil_CutBBInfoForm();
Tzil_CastrateInfo*& Zil_CastrateInfo();

// The costume item's use: the window is built fresh, without a choice, and shown.
void OpenCostumeList(int32_t code, uint8_t target);
// The castration command: refused for a character of the other sex value or one castrated
// already, else the warning opens.
void OpenCastrationWarning();

}  // namespace qc
