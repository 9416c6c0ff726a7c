/*
 * Keeps one page position per bag and lets a single scroll bar serve all four. SelectTab and the
 * bar's OnChange act on CurrentTab's slot in ScrollRow and ScrollMax, and IndexOf reads that slot
 * to turn a cell's place into a bag index. MakeScrollBar and MakeTabs must both have run before
 * SelectTab or drawing, which use the bar and the tabs directly.
 */
#include "windows/vy_bagtabs.h"

#include <algorithm>
#include <string>

#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "world/qo_role.h"

namespace qc {

void TVy_BagTabsForm::MakeScrollBar(int32_t x, int32_t y, int32_t w, int32_t h) {
    ScrollBar = new Tqo_ScrollBar(this);
    ScrollBar->SetBounds(x, y, w, h);
    ScrollBar->UseItemBarLook();
    ScrollBar->Visible = true;
    ScrollBar->OnChange = [this] {
        // Read when the bar moves, not when it is made, so the move lands on whichever tab is
        // current then.
        const size_t t = static_cast<size_t>(CurrentTab - 1);
        ScrollRow[t] = std::clamp(ScrollBar->Position, 0, ScrollMax[t]);
    };
}

void TVy_BagTabsForm::MakeTabs(int32_t x, int32_t y, bool simplified) {
    for (int32_t n = 1; n <= 4; ++n) {
        auto* tab = new Tqo_TabButton(this);
        tab->SetBounds(x + 50 * (n - 1), y, 56, 20);
        const std::string name = "tab00" + std::to_string(n) + (simplified ? "s" : "");
        tab->Picture = MenuPictureIndex(name.c_str());
        tab->Tag = n;
        tab->Visible = true;
        tab->OnClick = [this, n] { SelectTab(n); };
        Tabs[static_cast<size_t>(n - 1)] = tab;
    }
}

void TVy_BagTabsForm::DrawTabsAndChildren(Tqo_MenuHandler& handler) {
    for (Tqo_TabButton* tab : Tabs)
        if (tab->Tag != CurrentTab) tab->Draw(handler);
    Tabs[static_cast<size_t>(CurrentTab - 1)]->Draw(handler);
    // Runs from the end and checks the size again, so a child that leaves the list during a Draw
    // cannot push the index out of range.
    for (std::size_t i = Children.size(); i-- > 0;)
        if (i < Children.size() && dynamic_cast<Tqo_TabButton*>(Children[i]) == nullptr) Children[i]->Draw(handler);
}

int32_t TVy_BagTabsForm::IndexOf(int32_t column, int32_t row) const {
    return (ScrollRow[static_cast<size_t>(CurrentTab - 1)] + row) * 5 + column;
}

void TVy_BagTabsForm::UpdateScrollBar() {
    for (int32_t b = 1; b <= 4; ++b) {
        const int32_t length = OwnRole() != nullptr ? std::clamp(OwnRole()->Bag(b).Length, 0, TRoleBag::kPlaces) : 0;
        // Twelve entries make 16 / 5 = 3 rows and a maximum of 2, so the last row can reach the
        // top; an empty bag gives -1, raised to 0.
        ScrollMax[static_cast<size_t>(b - 1)] = std::max(0, (length + 4) / 5 - 1);
    }
    const size_t t = static_cast<size_t>(CurrentTab - 1);
    // A bag that has shrunk pulls its kept row back into range.
    ScrollRow[t] = std::clamp(ScrollRow[t], 0, ScrollMax[t]);
    ScrollBar->SetMax(ScrollMax[t]);
    ScrollBar->SetPosition(ScrollRow[t]);
}

void TVy_BagTabsForm::SelectTab(int32_t n) {
    if (n < 1 || n > 4) return;
    CurrentTab = n;
    for (Tqo_TabButton* tab : Tabs) tab->SetSelected(tab->Tag == n);
    UpdateScrollBar();
    const size_t t = static_cast<size_t>(n - 1);
    ScrollBar->SetRange(0, ScrollMax[t], ScrollRow[t]);
}

}  // namespace qc
