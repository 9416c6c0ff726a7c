// The common steps of the shared list builder's kinds: the pop-up shapes, the reset with
// background, title, line colour and offset, the red header, and the payload's number.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytestring.h"

namespace qc {

class TMav_Form;

namespace listbuild {

struct ListShape {
    int32_t left, top, width, height;
    const char* picture;
};
constexpr ListShape kShapeA{280, 150, 353, 217, "amuse21"};
constexpr ListShape kShapeB{285, 85, 295, 326, "cwugon2"};
constexpr ListShape kShapeC{290, 115, 274, 184, "cwugon1"};
constexpr ListShape kShapeD{280, 120, 290, 340, "child02"};
constexpr ListShape kShapeE{282, 100, 464, 325, "maze"};
constexpr ListShape kShapeF{150, 50, 570, 449, "lote06"};

constexpr uint16_t kRed = 63488;
constexpr uint16_t kGrey = 2113;

// The shape (which resets the pop-up), background, title, line colour and offset. The
// pop-up must exist.
TMav_Form& Begin(const ListShape& s, const ByteString& title, bool big, int32_t lineLeft);
// The header in red at `left`.
void Header(TMav_Form& f, const ByteString& text, int32_t left);
// A payload as a decimal number (a conversion error otherwise).
int32_t DecimalOf(std::string_view text);
// The item's name; empty for an id the item table does not hold.
ByteString ItemNameOrEmpty(uint16_t id);
// Left-aligned in `width` bytes ("%-Ns").
ByteString PadRight(const ByteString& text, size_t width);

}  // namespace listbuild
}  // namespace qc
