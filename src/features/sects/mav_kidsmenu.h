// TMav_KidsMenu: the twelve commands of the own child, opened by a click on the child on
// the map. Each command checks whether the child may take it now, then opens a page of
// the child menu, a list pop-up, the rename prompt or the nanny pick, or sends a request.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

// The nanny pick's answer for the character picked: empty when the request may go out.
ByteString NannyPickRefusal(int32_t pickedId, int32_t spouseId, int32_t distance);

class TMav_KidsMenu : public Tqo_Form {
public:
    TMav_KidsMenu();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    // Command n (1..12), after the checks of the own child's state.
    void RunCommand(int32_t n);
    void CloseMenu();
    // The command whose button holds the screen point, 0 for none.
    int32_t CommandAt(int32_t x, int32_t y) const;

    int32_t TitlePicture = -1;
    int32_t ButtonPicture = -1;
    std::vector<ByteString> Labels;

private:
    void Rename();
};

TMav_KidsMenu*& KidsMenuWindow();
// Opens the menu unless one is open or another window is modal.
void OpenKidsMenu();

}  // namespace qc
