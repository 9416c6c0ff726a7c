// TMav_MyFactionFeature: the sect head spends the sect's unassigned points on the ten
// feature families, one point raising one family by 1; a family never falls below the
// value it had when the window opened.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_AddButton;

class TMav_MyFactionFeature : public Tqo_Form {
public:
    TMav_MyFactionFeature();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Kind 1..12: a newly founded sect (10 points, the kind's starting values); kind 0: the
    // payload of the sect-points reply (points byte, ten LE16 values).
    void Open(uint8_t kind, const ByteString& payload);
    void Raise(int32_t family);  // 1..10
    void Lower(int32_t family);
    void Confirm();
    void Revert();
    void Close();

    // The starting values of a founding kind (zeros outside 1..12).
    static std::array<int16_t, 10> StartingValues(uint8_t kind);

    int32_t FramePicture = -1;
    std::array<Tqo_AddButton*, 10> PlusButtons{};
    std::array<Tqo_AddButton*, 10> MinusButtons{};
    uint8_t StartPoints = 0, Points = 0;
    std::array<int16_t, 10> Values{}, BaseValues{};
    std::array<uint16_t, 10> ValueColours{};

private:
    void ShowAll(std::array<Tqo_AddButton*, 10>& buttons, bool flag);
};

TMav_MyFactionFeature*& MyFactionFeature();
// Opens the window unless one is open.
void OpenSectFeatureWindow(uint8_t kind, const ByteString& payload);

}  // namespace qc
