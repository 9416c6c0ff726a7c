// TUvo_ThreeTurnRoleWugon: after the third rebirth, the choice of one art of each of three
// groups (unique arts, unique inner arts, parry arts) for automatic self-training. The
// choice goes to the server and into the command panel's automatic-practice settings;
// closing the window opens the practice window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class ClientContext;
class Tqo_Button;

class TUvo_ThreeTurnRoleWugon final : public Tqo_Form {
public:
    static constexpr uint8_t kNone = 250;
    struct Row {
        ByteString name;
        uint16_t art = 0;
        uint16_t level = 0;
    };

    TUvo_ThreeTurnRoleWugon();
    ~TUvo_ThreeTurnRoleWugon() override;

    // Lists the qualifying learned arts of each group; the stored choices are preselected.
    void FillLists();
    static bool IsBarredAfterCastration(int32_t art);
    // The minimum level at which `art` is listed in `group` (1-3); 0 when the group's
    // table does not hold it.
    static uint16_t MinimumLevel(int32_t group, int32_t art);
    static uint16_t LevelCap(int32_t group);
    void Show();
    void Confirm();
    void Close();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    std::array<std::vector<Row>, 3> Groups;
    std::array<uint8_t, 3> Chosen{kNone, kNone, kNone};
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* ConfirmButton = nullptr;

private:
    int32_t background_ = -1;
};

TUvo_ThreeTurnRoleWugon*& ThreeTurnRoleWugon();
// Made and registered when missing, then shown.
void OpenThreeTurnRoleWugon();
void InstallThreeTurnRoleWugon(ClientContext& context);

}  // namespace qc
