// The bag pager that the bank's deposit window and the auction's item-selection window share:
// four bag tabs and a scroll bar over rows of five entries, each tab keeping its own row.
#pragma once

#include <array>
#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollBar;
class Tqo_TabButton;

class TVy_BagTabsForm : public Tqo_Form {
public:
    void SelectTab(int32_t n);
    // Each bag's scroll maximum: max(0, (length + 4) / 5 - 1).
    void UpdateScrollBar();
    // The bag entry a picture shows: (scroll row of the tab + row) x 5 + column.
    int32_t IndexOf(int32_t column, int32_t row) const;

    int32_t CurrentTab = 1;
    std::array<int32_t, 4> ScrollRow{};
    std::array<int32_t, 4> ScrollMax{};
    Tqo_ScrollBar* ScrollBar = nullptr;
    std::array<Tqo_TabButton*, 4> Tabs{};

protected:
    // The scroll bar at (x, y, w, h); moving it scrolls the current tab.
    void MakeScrollBar(int32_t x, int32_t y, int32_t w, int32_t h);
    // Tabs 1 to 4 of 56 x 20, the first at (x, y), 50 apart; pictures "tab001" to
    // "tab004", with "s" appended for the simplified pictures.
    void MakeTabs(int32_t x, int32_t y, bool simplified);
    // The tabs with the current one last, over its neighbours; then the other children.
    void DrawTabsAndChildren(Tqo_MenuHandler& handler);
};

}  // namespace qc
