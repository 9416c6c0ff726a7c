// The text list of the escort agency's goods and job windows and of the post office's work
// window: 14 lines a page, a selection flag for each of the first 240 lines and an anchor.
// The escort lists choose several lines with Shift and Ctrl, show the held goods' tooltips
// with the multi-choice hint and count their lines; the post office's list only marks the
// clicked line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace qc {

class TVy_BodyGaurdListBox : public Tqo_GrBasic {
public:
    static constexpr int32_t kShownLines = 14;
    static constexpr int32_t kFlagLines = 240;

    explicit TVy_BodyGaurdListBox(Tqo_GrBasic* parent);

    // Empties the lines and the selection; the top line goes back to 0.
    virtual void ClearItems();
    void AddLine(const ByteString& text) { Lines.push_back(text); }
    int32_t LineCount() const { return static_cast<int32_t>(Lines.size()); }
    // 0, 1 or 2: cells of 8 x 15, 10 x 19 or 12 x 24; another code changes nothing.
    void SetFontSize(int32_t code);
    bool Chosen(int32_t line) const { return line >= 0 && line < kFlagLines && Flags[static_cast<size_t>(line)]; }

    // The shown line whose text holds the screen point, or -1.
    int32_t LineAt(int32_t x, int32_t y) const;

    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t, int32_t, int32_t) override {}
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Receives the anchor after every left click (-1 when nothing is chosen).
    std::function<void(int32_t anchor)> OnChoose;
    // The escort lists' extras while a line is hovered: whether the hint shows (and where),
    // and the tooltip of a newly hovered line.
    std::function<bool(int32_t& x, int32_t& y)> OnHintAt;
    std::function<void(int32_t line)> OnTooltip;

    std::vector<ByteString> Lines;
    int32_t TopLine = 0;
    int32_t Anchor = -1;
    std::array<bool, kFlagLines> Flags{};
    int32_t FontSize = 0;
    int32_t CellWidth = 8;
    int32_t CellHeight = 15;

protected:
    // The post office's list: no hint, tooltip or count line; a click only marks its line.
    bool PostOffice_ = false;

private:
    bool TooltipShown_ = false;
    int32_t LastHovered_ = -1;
};

class TVy_PostOfficeListBox : public TVy_BodyGaurdListBox {
public:
    explicit TVy_PostOfficeListBox(Tqo_GrBasic* parent) : TVy_BodyGaurdListBox(parent) { PostOffice_ = true; }
    void Clear() { ClearItems(); }
};

}  // namespace qc
