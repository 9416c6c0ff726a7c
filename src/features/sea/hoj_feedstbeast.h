// The holy beast of the sea headquarters: the window that shows it (level, experience bar,
// feed button), the chooser of the feed items carried with its amount prompt, and the
// leader's prompt for the money paid per feeding unit.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Grid;
class Tqo_CloseButton;
class Tqo_Editor;

class THoj_FeedStBeast final : public Tqo_Form {
public:
    static constexpr std::array<int32_t, 6> kThresholds{500, 1500, 7500, 75000, 375000, 375000};

    // Laid out for level 0.
    THoj_FeedStBeast();
    // Level byte, LE32 experience, LE32 value: the layout of levels 0-5 (another level
    // keeps it) and the bar's fill.
    void SetBeastData(const ByteString& payload);
    // The bar's fill in pixels for a level and experience (0 at level 5 or outside 0-255).
    static int32_t BarFill(int32_t level, int64_t experience);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Show();
    void Close();
    // Whether the window point lies on the feed button of the level (none at level 5).
    bool OnFeedButton(int32_t x, int32_t y) const;

    uint8_t Level = 0;
    int32_t Experience = 0;
    int32_t Value = 0;
    int32_t Fill = 0;
    int32_t Frame = 0;
    uint32_t FrameTime = 0;
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void LayOut(uint8_t level);
};

class THoj_FeedStBeastForm final : public Tqo_Form {
public:
    THoj_FeedStBeastForm();
    // Item ids 59001-59096, 59301-59396, 59501-59530, 61101-61130, or a record whose
    // special-use code is 8001-8004.
    static bool IsFeedItem(uint16_t itemId);
    void FillGrid();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // Hides the chooser and asks how many of the item to feed.
    void ItemChosen(uint16_t itemId);
    // The prompt's answer (-1 when cancelled): 166/5 with the item and the amount, or the
    // note and the chooser again.
    void AmountEntered(bool confirmed, int32_t number);
    void Show();
    void Close();

    TMav_Grid* Grid = nullptr;
    uint16_t ItemId = 0;
    int32_t Held = 0;
};

class THoj_RewardFeedForm final : public Tqo_Form {
public:
    THoj_RewardFeedForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override { DrawWindow(handler); }
    void Show();
    void Close();
    // The typed money per feeding unit: 1-10,000 sends 166/7.
    void Confirm();

    Tqo_Editor* Editor = nullptr;
};

THoj_FeedStBeast*& FeedStBeast();
THoj_FeedStBeastForm*& FeedStBeastForm();
THoj_RewardFeedForm*& RewardFeedForm();

// The headquarters list's third choice: the beast window (created when missing) and the
// request for the beast's state.
void OpenFeedStBeast();
// The fourth choice for the leader: the feeding-unit prompt unless one is open.
void OpenRewardFeedForm();

}  // namespace qc
