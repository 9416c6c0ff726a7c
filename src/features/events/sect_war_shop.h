// The sect war's shop: eight fixed items bought with the own character's sect-battle
// money. A bought item goes on the shortcut bar at once; the server answers the purchase.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

struct SectWarShopEntry {
    uint32_t item;
    uint16_t price;
};
const std::array<SectWarShopEntry, 8>& SectWarShopTable();

class Tuvo_Famous_BuyItem : public Tqo_Form {
public:
    Tuvo_Famous_BuyItem();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowModal();
    void Buy();
    void Close();
    // The entry (1-8) whose name rectangle holds the screen point, 0 for none.
    int32_t EntryAt(int32_t x, int32_t y) const;

    std::array<ByteString, 8> Names;
    int32_t Selected = -1;
    int32_t Background = -1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;

private:
    void DrawDescription(int32_t entry);
};

Tuvo_Famous_BuyItem*& SectWarShop();
// The NPC service's opening: made and registered when missing, then shown modal.
void OpenSectWarShop();

}  // namespace qc
