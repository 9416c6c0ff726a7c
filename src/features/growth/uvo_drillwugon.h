// The martial-art point window: a book or pill grants a pool of points (skill values for
// kind 0, proficiency for the others) that the player spreads over the learned arts, each
// up to its cap from the server's art table, and sends in one message.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

class Tuvo_DrillWugon : public Tqo_Form {
public:
    struct Cap {
        uint16_t art = 0, level = 0;
        int32_t value = 0;
    };
    struct Allocation {
        uint16_t art = 0;
        int32_t points = 0;
    };

    Tuvo_DrillWugon();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Begin(uint8_t kind);
    void FillArts();
    void Close();
    void ScrollUp();
    void ScrollDown();
    // The thumb's place from the top line, and the top line from a dragged thumb.
    void PlaceThumb();
    void ThumbMoved();
    // Clicks row `row` of the shown rows (the part of MouseDown after the row is found).
    void ClickLine(int32_t line);
    void AmountEntered(bool ok, int32_t number);
    void Confirm();
    void ConfirmAnswered(bool ok, const ByteString& message);
    // The first cap of an art, null without one.
    const Cap* FindCap(uint16_t art) const;
    // The confirmation message of the kind's sub-code from the allocations; empty when no
    // allocation qualifies.
    ByteString BuildMessage() const;
    int32_t ThumbHighest() const { return Height - 50; }

    int32_t TrackPicture = -1;
    int32_t LineCount = 0;
    int32_t SelectedLine = -1;
    int32_t PromptLimit = 0;
    int32_t ShownRows = 0;
    int32_t TopLine = 0;
    std::vector<ByteString> ArtNames;
    std::vector<uint16_t> ArtIds;
    std::vector<uint16_t> ArtLevels;
    std::vector<int32_t> ArtProficiencies;
    int32_t Remaining = 0;
    uint8_t ItemKind = 0;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    std::array<Cap, 50> Caps{};
    std::array<Allocation, 50> Allocations{};
};

Tuvo_DrillWugon*& DrillWugonWindow();

// The item use of kind 0..10: makes the window or reuses it, begins and lists.
void OpenDrillWugon(uint8_t kind);
// The server's art table into the open window's caps, from entry 0; false without a window.
bool FillDrillWugonCaps(const std::vector<Tuvo_DrillWugon::Cap>& caps);

}  // namespace qc
