// The treasure map window: the sea zone and coordinates of a treasure; within reach of the
// place it asks whether to dig, and its yes button digs.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TMav_Treasure : public Tqo_Form {
public:
    static constexpr int32_t kReach = 200;

    TMav_Treasure();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // LE16 map id, x and y; kind 1 for the fixed treasure-map item, 0 for a server map.
    void ShowLocation(const ByteString& payload, uint8_t kind);
    void Dig();
    void Close();

    Tqo_Button* YesButton = nullptr;
    Tqo_Button* NoButton = nullptr;
    int32_t MapNumber = 0;
    uint16_t X = 0, Y = 0;
    ByteString Text;
    uint8_t Kind = 0;
    bool Reachable = false;
};

TMav_Treasure*& TreasureWindow();
// Creates, registers and shows the window unless one exists.
void OpenTreasureWindow(const ByteString& payload, uint8_t kind);

}  // namespace qc
