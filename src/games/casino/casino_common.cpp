/*
 * Gives the casino windows their common opening, text, prize light, shuffling and scrolling. The
 * functions keep no state of their own: the light's place and time stamp belong to the caller, and
 * a scroll list holds its own position. In the list, First and the thumb are each computed from
 * the other, depending on which one the player moved.
 */
#include "games/casino/casino_common.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "ui/qo_scroll.h"

namespace qc {

void OpenCasinoWindow(Tqo_Form& w) {
    if (MenuHandler() == nullptr) return w.SetVisible(true);
    if (!w.Visible) MenuHandler()->SetFormVisible(&w, true);
    MenuHandler()->SetFocus(&w);
    MenuHandler()->SetModal(true, &w);
}

// Colour 0 as background means transparent, so a solid background of value 0 cannot be requested.
void CasinoText(bool large, int32_t x, int32_t y, int32_t lineHeight, int32_t wrap, uint16_t colour, uint16_t back,
                const ByteString& text, int32_t style) {
    if (UiSurface() == nullptr || ChineseRenderer() == nullptr || text.empty()) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, colour, back, wrap, lineHeight, text, *UiSurface(), back == 0);
    else
        ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, lineHeight, text, *UiSurface(), back == 0);
}

ByteString CasinoItemName(uint16_t id) {
    try {
        return ItemRecordOfId(id).Name.Str();
    } catch (const GameError&) {
        return {};  // no item table or no such item: no name
    }
}

void CasinoPrizeHoverText(int32_t mouseX, int32_t mouseY, uint16_t itemId, uint8_t count) {
    const ByteString text = CasinoItemName(itemId) + " X " + std::to_string(count);
    // The wrap width allows 12 pixels per byte: a 4-byte name with " X 5" has 8 bytes and gets 96
    // pixels.
    CasinoText(false, mouseX + 10, mouseY - 5, 16, 12 * static_cast<int32_t>(text.size()), 0xFFFF, 0xF800, text);
}

// A call moves the light at most one place, however late it comes. `places` must not be 0, and
// `target` must lie in 1 to `places` or the light never stops. With 12 places, 5 goes to 6 and 12
// goes to 1.
bool RunPrizeLight(uint8_t& lit, uint32_t& stepStamp, uint32_t startStamp, uint32_t now, uint8_t places,
                   uint8_t target) {
    const uint32_t elapsed = now - startStamp;
    const uint32_t interval = elapsed <= 1600   ? 10
                              : elapsed <= 2400 ? 50
                              : elapsed <= 2800 ? 100
                              : elapsed <= 3200 ? 150
                              : elapsed <= 3400 ? 200
                                                : 400;
    if (now - stepStamp > interval) {
        lit = static_cast<uint8_t>(lit % places + 1);
        stepStamp = now;
    }
    return elapsed > 3400 && lit == target;
}

std::vector<uint8_t> CasinoShuffledOrder(uint8_t n) {
    std::vector<uint8_t> left;
    for (uint8_t i = 1; i <= n; ++i) left.push_back(i);
    std::vector<uint8_t> order;
    while (!left.empty()) {
        // With n = 3 and picks 1, 1, 0, the order becomes 2, 3, 1.
        const auto k = static_cast<std::size_t>(Context().Random().Next(static_cast<int32_t>(left.size())));
        order.push_back(left[k]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return order;
}

Tqo_Button* CasinoButton(Tqo_Form* parent, const char* picture, int32_t x, int32_t y, int32_t w, int32_t h,
                         std::function<void()> onClick) {
    auto* b = new Tqo_Button(parent);
    b->Picture = MenuPictureIndex(picture);
    b->SetBounds(x, y, w, h);
    b->OnClick = std::move(onClick);
    return b;
}

void CasinoScroll::Up() {
    if (First > 0) --First;
    PlaceThumb();
}

void CasinoScroll::Down() {
    // The last valid First is Count - Rows, and a list that fits entirely stays at 0.
    if (First < Count - Rows) ++First;
    PlaceThumb();
}

// The early return also keeps the divisor above 0. With tops 100 to 300, 34 entries and 14 rows, a
// thumb at 150 gives 50 * 20 / 200 = 5.
void CasinoScroll::ThumbMoved() {
    if (Thumb == nullptr || Count <= Rows || Highest <= Lowest) return;
    First = std::clamp((Thumb->Top - Lowest) * (Count - Rows) / (Highest - Lowest), 0, Count - Rows);
}

void CasinoScroll::PlaceThumb() {
    if (Thumb == nullptr) return;
    // Multiplying before dividing keeps the fraction: in the same list, First 5 gives 100 + 200 *
    // 5 / 20 = 150.
    Thumb->Top = Count <= Rows ? Lowest : Lowest + (Highest - Lowest) * First / (Count - Rows);
}

}  // namespace qc
