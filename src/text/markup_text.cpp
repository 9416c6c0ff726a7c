#include "text/markup_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/util/numeric.h"
#include "text/qo_tpu_chin.h"

namespace qc {
namespace {

constexpr std::string_view kOpen = "[[[";
constexpr std::string_view kClose = "]]]";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return LowerAscii(a) == LowerAscii(b);
}

std::optional<TCommandType> CommandOf(std::string_view name) {
    if (EqualsNoCase(name, "FontColor")) return TCommandType::FontColor;
    if (EqualsNoCase(name, "BackColor")) return TCommandType::BackColor;
    return std::nullopt;
}

std::optional<uint16_t> ColorOfName(std::string_view name) {
    for (int i = 0; i < kColorTypeCount; ++i) {
        if (EqualsNoCase(name, ColorTypeNames[static_cast<std::size_t>(i)])) return ColorTypeRgb[static_cast<std::size_t>(i)];
    }
    return std::nullopt;
}

// The positions of the next command: "[[[" and the first "]]]" after it.
bool FindCommand(const ByteString& text, std::size_t& open, std::size_t& close) {
    open = text.find(kOpen);
    if (open == ByteString::npos) return false;
    close = text.find(kClose, open + kOpen.size());
    return close != ByteString::npos;
}

}  // namespace

void GetFontCellSize(int32_t sizeCode, int32_t& cellWidth, int32_t& lineHeight) {
    switch (sizeCode) {
        case 0: cellWidth = 8; lineHeight = 15; break;
        case 1: cellWidth = 10; lineHeight = 19; break;
        case 2: cellWidth = 12; lineHeight = 24; break;
        default: break;
    }
}

void DrawMarkupText(int32_t x, int32_t y, int32_t width, int32_t fontColor, int32_t backColor, int32_t sizeCode,
                    const ByteString& text, platform::Surface& target) {
    if (text.empty() || !ChineseRenderer()) return;
    Tqo_Chinese& font = *ChineseRenderer();
    int32_t cellW = 8, cellH = 15;
    GetFontCellSize(sizeCode, cellW, cellH);
    const int64_t perLine = cellW > 0 ? width / cellW : 0;
    int32_t curFont = fontColor, curBack = backColor;
    // The layout works in character cells: a piece before a command moves the point on by
    // one cell per byte, wrapping to x one cell height down at the end of the line. A
    // piece that does not fit the rest of its line wraps at its own start.
    int64_t column = 0;
    int64_t cy = y;
    auto drawPiece = [&](const ByteString& piece) {
        const int64_t cx = x + column * cellW;
        const int64_t rest = int64_t{width} - column * cellW;
        if (cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX) return;
        font.DrawText(static_cast<int32_t>(cx), static_cast<int32_t>(cy), 0, curFont, curBack,
                      static_cast<int32_t>(std::max<int64_t>(rest, 0)), cellH, piece, target, true);
    };
    ByteString rest = text;
    while (!rest.empty()) {
        std::size_t open = 0, close = 0;
        if (!FindCommand(rest, open, close)) {
            drawPiece(rest);
            return;
        }
        if (open > 0) {
            drawPiece(rest.substr(0, open));
            // The cell after the piece, as a slot of the line grid (one slot per byte).
            const int64_t next = column + static_cast<int64_t>(open) + 1;
            if (perLine > 0 && perLine <= UINT32_MAX && next <= UINT32_MAX) {
                const ColRow at = IndexToColRow(static_cast<uint32_t>(perLine), static_cast<uint32_t>(next));
                column = at.col;
                cy += int64_t{at.row} * cellH;
            } else {
                column = next - 1;
            }
        }
        const std::string_view command = std::string_view(rest).substr(open + kOpen.size(), close - open - kOpen.size());
        std::size_t start = 0;
        while (start <= command.size()) {
            std::size_t blank = command.find(' ', start);
            if (blank == std::string_view::npos) blank = command.size();
            const std::string_view setting = command.substr(start, blank - start);
            start = blank + 1;
            if (setting.empty()) continue;
            const std::size_t eq = setting.find('=');
            const std::string_view name = setting.substr(0, eq);
            const std::string_view value = eq == std::string_view::npos ? std::string_view() : setting.substr(eq + 1);
            const auto cmd = CommandOf(name);
            if (!cmd) continue;  // an unknown command is ignored
            const auto colour = ColorOfName(value);
            if (!colour) return;  // an unknown colour ends the drawing
            if (*cmd == TCommandType::FontColor) {
                curFont = *colour;
            } else {
                curBack = *colour;
            }
        }
        rest.erase(0, close + kClose.size());
    }
}

ByteString StripMarkupText(const ByteString& text) {
    ByteString out = text;
    std::size_t open = 0, close = 0;
    while (FindCommand(out, open, close)) out.erase(open, close + kClose.size() - open);
    return out;
}

}  // namespace qc
