// The gang holy beast of a headquarters hall: the window that shows it (hall, name,
// level, figure, experience bar, feed button), the feeding window that lists the feed
// items carried and sends a feeding, and the leader's prompt for one feeding unit's money.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
class Tqo_Editor;

class Tuvo_NewHoly final : public Tqo_Form {
public:
    // Copies the record of hall 1-8; another hall is a range error.
    explicit Tuvo_NewHoly(int32_t hall);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Open();
    void CloseWindow();
    // The experience bar's width in pixels for the copied level and experience (level 5
    // shows the full bar and sets the experience to its top).
    int32_t BarWidth();

    int32_t Hall = 0;
    uint8_t Kind = 0;
    uint8_t Level = 0;
    int32_t Experience = 0;
    int32_t Sprite = 0;
    int32_t Frame = 0;
    uint32_t FrameTick = 0;
};

class Tuvo_HolyGrowItem final : public Tqo_Form {
public:
    Tuvo_HolyGrowItem();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Close();
    void FillGrid();
    // A click on a feed item: asks how many to feed.
    void ItemClicked(uint16_t itemId, uint16_t variant);
    // The amount prompt's answer (-1 for Cancel).
    void AmountAnswered(bool ok, int32_t amount);

    TMav_Grid* Grid = nullptr;
    uint16_t FeedItem = 0;
    int32_t FeedCount = 0;
    bool PromptOpen = false;
};

// The leader's prompt for the money of one feeding unit.
class TInputEditForm final : public Tqo_Form {
public:
    TInputEditForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Open();
    void Close();
    void Confirm();

    Tqo_Editor* Editor = nullptr;
};

Tuvo_NewHoly*& NewHolyWindow();
Tuvo_HolyGrowItem*& HolyGrowItemWindow();
TInputEditForm*& FeedAmountWindow();

// Whether an item record's feed value (8000 + beast kind, or 8004 for every beast) feeds
// the beast of `kind`.
bool IsHolyBeastFeed(int32_t feedValue, uint8_t kind);
// The service menu's fourth choice, once the hall's beast is known to exist: creates the
// window when none exists, registers it and opens it.
void OpenNewHoly();
// The command panel's feeding-unit prompt: created and shown when none exists.
void OpenFeedAmountPrompt();
// The growth module installs the window side of the holy-beast links.
void InstallHolyBeastWindows();

}  // namespace qc
