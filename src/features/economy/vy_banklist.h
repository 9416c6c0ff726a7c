// The text list of the bank's take-out window and of the reward bag. One widget serves
// both: they differ only in their click gate, what a left or right click does and which
// record a tooltip shows, so the owner picks the kind and hands in the actions.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace qc {

// The line of a text list under a screen point: lines `top` .. `top + shown - 1`, drawn
// from 20, 10 inside `origin`, each as wide as its text (cellWidth a byte) and cellHeight
// high; -1 off every line. The bank's and the escort agency's lists share it.
int32_t TextListLineAt(TPoint origin, const std::vector<ByteString>& lines, int32_t top, int32_t shown,
                       int32_t cellWidth, int32_t cellHeight, int32_t x, int32_t y);

enum class BankListKind : uint8_t {
    Bank,       // the take-out list: 1,000 ms gate from the bank visit's start
    RewardBag,  // the claims list: 2,000 ms gate of its own, open at creation
};

class TVy_BankListBox : public Tqo_GrBasic {
public:
    static constexpr int32_t kShownLines = 18;
    static constexpr uint32_t kTooltipDelayMs = 400;

    // `createdTick` starts the bank's gate (the bank handle's creation); the reward bag's
    // gate is open until its first click.
    TVy_BankListBox(Tqo_GrBasic* parent, BankListKind kind, uint32_t createdTick);

    BankListKind Kind() const { return Kind_; }

    // Empties the lines; nothing is selected afterwards.
    virtual void Clear();
    void AddLine(const ByteString& text) { Lines.push_back(text); }
    int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
    // 0, 1 or 2: 8 x 15, 10 x 19 or 12 x 24 cells; another value changes nothing.
    void SetFontSize(int32_t size);

    // The window's up and down buttons: a page of 18 lines, only while a whole page lies
    // above the top row (up) or more than a page lies from it to the end (down).
    void PageUp();
    void PageDown();

    // The shown line whose text holds the screen point, or -1.
    int32_t LineAt(int32_t x, int32_t y) const;

    void Draw(Tqo_MenuHandler& handler) override;
    void MouseLeave() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // A left click that passed the gate: the bank gets the line index from 0, the reward
    // bag the claim number from 1.
    std::function<void(int32_t)> OnLineClick;
    // The bank's right click on a line (the quantity prompt); the reward bag has none.
    std::function<void(int32_t)> OnLineRightClick;
    // The item tooltip of a line after 400 ms of rest, at the screen point given.
    std::function<void(int32_t line, int32_t x, int32_t y)> OnTooltip;

    std::vector<ByteString> Lines;
    int32_t TopRow = 0;
    int32_t Selected = -1;
    int32_t FontSize = 0;
    int32_t CharWidth = 8;
    int32_t LineHeight = 15;
    bool TooltipsEnabled = true;
    int32_t HoveredLine = -1;

private:
    void EndHover();
    // Whether a left click at `now` may act; an accepted click restarts the gate.
    bool GateOpen(uint32_t now) const;

    BankListKind Kind_;
    bool GateStarted_ = false;
    uint32_t GateStart_ = 0;
    bool Hovering_ = false;
    int32_t HoverLine_ = -1;
    uint32_t HoverStart_ = 0;
};

}  // namespace qc
