// Tzv_PetPointForm: the growth-points window of the pet status window. The player spends
// the active pet's growth points on learning, strength, stamina and speed, one point per
// step, and the confirm button sends the whole distribution in one request (151/18).
// A single instance created on first use; every opening reads the figures afresh.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tzv_PetPointForm : public Tqo_Form {
public:
    static constexpr uint8_t kMaximum = 200;
    // Rows in message order: learning (1), strength (2), stamina (3), speed (4).
    static constexpr int kRows = 4;

    Tzv_PetPointForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Reads the active pet's growth points and the four values (all 0 without a pet).
    void Reset();
    void Open();
    // The confirm button: sends the changed rows, keeps the points left on the own
    // character and closes.
    void Confirm();
    // The other button: closes without sending or keeping anything.
    void Cancel();
    void Raise(int row);
    void Lower(int row);

    uint8_t PointsLeft = 0;
    std::array<uint8_t, kRows> StartValues{};
    std::array<uint8_t, kRows> NewValues{};
    std::array<uint8_t, kRows> Maxima{};

private:
    void Close();
    void CutToMaximum(int row);
};

Tzv_PetPointForm*& Zv_PetPointForm();

// The status window's growth-points button: creates and registers the window when
// missing, then opens it.
void OpenPetPointWindow();
void DropPetPointForm();

}  // namespace qc
