/*
 * Puts a number, sign or miss mark on the picture by one of two routes: cells cut from digit
 * strips, or text from the font renderer. DrawFightNumber picks the route from the options, and
 * FnCell and FnText do the drawing. Both report to the observer before they look for a strip or
 * renderer, so an observer sees pieces that cannot be painted. Strips and observer live in the
 * context's state store; until Load has filled the strips, picture cells draw nothing.
 */
#include "battle/view/fight_numbers.h"

#include <string>

#include "core/game_set.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "text/qo_tpu_chin.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct BattleViewFightNumbersInstances {
    FightDigitStrips DigitStrips;
    FightNumberObserver NumberObserver = nullptr;
};

FightDigitStrips& DigitStrips() { return Instance<BattleViewFightNumbersInstances>().DigitStrips; }
FightNumberObserver& NumberObserver() { return Instance<BattleViewFightNumbersInstances>().NumberObserver; }

namespace {

constexpr int32_t kCell = 15;
const char* const kMissText = "未命中";

// Game-settings option bytes: damage shown, and gains and losses as pictures.
constexpr size_t kOptionShowNumbers = 88;
constexpr size_t kOptionPictureDigits = 90;

void FnText(Tqo_PlainPic& target, int32_t x, int32_t y, const ByteString& text, int32_t colourIndex) {
    if (NumberObserver()) NumberObserver()(FightNumberPiece{false, x, y, colourIndex, 0, text});
    // The renderer is made at start-up; without it the font failed to load (logged then).
    if (!ChineseRenderer()) return;
    ChineseRenderer()->DrawTextOnPic(x, y, 0, FightNumberColour(colourIndex), 0, 468, 15, text, target, true);
}

void FnCell(Tqo_PlainPic& target, int32_t x, int32_t y, int32_t row, int32_t colourIndex) {
    if (NumberObserver()) NumberObserver()(FightNumberPiece{true, x, y, colourIndex, row, {}});
    const Tqo_MemSur* strip = DigitStrips().Strip(colourIndex);
    if (!strip) return;
    target.BlitRect(x, y, *strip, TRect{0, row * kCell, kCell, row * kCell + kCell}, 1);
}

}  // namespace

void FightDigitStrips::Load() {
    Tqo_MrgFile first("pic\\FlashPic01.mrg");
    Tqo_MrgFile second("pic\\FlashPic02.mrg");
    for (int32_t i = 0; i < 14; ++i) {
        const std::string name = std::to_string(610 + i);
        Tqo_MrgFile* archive = &first;
        int32_t index = first.FindEntry(name);
        if (index < 0) {
            archive = &second;
            index = second.FindEntry(name);
        }
        // Emptied before the result of the search is used, so a repeated Load that fails does not
        // leave an old strip behind.
        Strips[static_cast<size_t>(i)].reset();
        if (index < 0) {
            LogWarning("fight numbers: no digit strip " + name, "battle");
            continue;
        }
        // A damaged entry costs only its own colour, as the loop goes on. The slot is filled last,
        // so it cannot hold a picture whose loading or key mask failed.
        try {
            auto pic = std::make_unique<Tqo_Mem8bit>();
            pic->LoadFromArchive(*archive, index);
            pic->SetKeyMask(1);
            Strips[static_cast<size_t>(i)] = std::move(pic);
        } catch (const GameError& e) {
            LogWarning("fight numbers: digit strip " + name + " refused: " + e.what(), "battle");
        }
    }
}

void FightDigitStrips::Free() {
    for (auto& s : Strips) s.reset();
}

const Tqo_MemSur* FightDigitStrips::Strip(int32_t colourIndex) const {
    // Colour indices start at 1 and the array at 0; an index outside 1 to 14 gives null, which
    // FnCell skips.
    if (colourIndex < 1 || colourIndex > 14) return nullptr;
    return Strips[static_cast<size_t>(colourIndex - 1)].get();
}

// Indices without a case, such as 1 and 2, give black.
uint16_t FightNumberColour(int32_t c) {
    switch (c) {
        case 3: case 9: return 0x07E0;
        case 4: case 7: case 14: return 0xF800;
        case 5: case 8: return 0xFFE0;
        case 6: case 10: return 0x001F;
        case 11: case 12: case 13: return 0xFFFF;
        default: return 0x0000;
    }
}

FightNumberOptions CurrentFightNumberOptions() {
    FightNumberOptions o;
    // Without game settings both options keep their default of true.
    if (GameSet()) {
        o.Show = GameSet()->Options[kOptionShowNumbers] != 0;
        o.PictureDigits = GameSet()->Options[kOptionPictureDigits] != 0;
    }
    return o;
}

void DrawFightNumber(Tqo_PlainPic& target, int32_t x, int32_t y, int32_t mode, const ByteString& text,
                     int32_t colourIndex) {
    DrawFightNumber(target, CurrentFightNumberOptions(), x, y, mode, text, colourIndex);
}

void DrawFightNumber(Tqo_PlainPic& target, const FightNumberOptions& o, int32_t x, int32_t y, int32_t mode,
                     const ByteString& text, int32_t colourIndex) {
    if (!o.Show) return;
    // Only text needs these shifts; picture cells start from the caller's x.
    if (!o.PictureDigits) {
        if (mode == 0) {
            const int32_t rest = text.empty() ? 0 : static_cast<int32_t>(text.size()) - 1;
            // Longer texts start further left, 4 pixels per byte after the first. "250" in colour
            // 4 gives x + 17 - 8 - 4 = x + 5, and its digits then stand at x + 15, x + 25 and x +
            // 35. A minus sign counts in the length although it is not drawn.
            x = x + 17 - 4 * rest + ((colourIndex == 3 || colourIndex == 9) ? 4 : -4);
        } else if (mode == 1 && text.empty()) {
            x += 26;
        } else if (mode == 2) {
            x = x + 20 - 4 * 6;
        }
    }
    if (mode == 0) {
        // Only the digits are drawn (the minus sign is the caller's, in mode 1); each
        // digit takes the next place.
        int32_t n = 0;
        for (char ch : text) {
            if (ch < '0' || ch > '9') continue;
            // Advanced only for digits, so a skipped sign leaves no gap. It is 1 at the first
            // digit, which keeps the place at x free for the sign of a mode 1 call: with pictures,
            // "-250" has its digits at x + 15, x + 30 and x + 45.
            ++n;
            // Rows 0 and 1 hold the signs, hence the 2 added to the digit.
            if (o.PictureDigits) FnCell(target, x + kCell * n, y, ch - '0' + 2, colourIndex);
            else FnText(target, x + 10 * n, y, ByteString(1, ch), colourIndex);
        }
    } else if (mode == 1) {
        // Only whether the text is empty matters here; its content is not read.
        const bool minus = !text.empty();
        if (o.PictureDigits) FnCell(target, x, y, minus ? 1 : 0, colourIndex);
        else FnText(target, x, y, minus ? "-" : "+", colourIndex);
    } else if (mode == 2) {
        FnText(target, x, y, kMissText, colourIndex);
    }
}

}  // namespace qc
