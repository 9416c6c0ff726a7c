// Small free functions of the world model that many subsystems call: name sanitising, the
// blank-character tests, the bag of an item kind, the 8-way direction between two points,
// the map region and the expansion of item links in speech texts.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The 60 double-byte characters (lead << 8 | trail) that look like blanks in a name.
extern const std::array<uint16_t, 60> kBlankCharPairs;
bool IsBlankPair(uint8_t lead, uint8_t trail);

// Replaces every character of a name that the font cannot show, or that looks like a
// blank, by its escape pair; a lone lead byte at the end makes the name empty.
ByteString SanitizeName(const ByteString& name);

// kind 1: the single byte `lead` is 0x00 or a space; kind 2: (lead, trail) is a blank pair.
bool IsBlankChar(int kind, uint8_t lead, uint8_t trail);

bool IsBag1ItemKind(uint8_t kind);
bool IsBag2ItemKind(uint8_t kind);
bool IsBag3ItemKind(uint8_t kind);
bool IsBag4ItemKind(uint8_t kind);
// Whether an item may leave the player (mode 0: trade, auction, escort, storage cabinet,
// pet trade) or go into the player's own stores (mode 1), by its transfer class.
// Classes 4, 5, 8 and 12 never; class 9 only into the own stores. A mode other than 0
// and 1 is refused: an unknown caller must not let every item through.
bool CanTransferItem(uint16_t itemId, int mode);
bool IsBag5ItemKind(uint8_t kind);
bool IsItemKind42(uint8_t kind);
uint8_t PetValueClass(uint8_t v);
bool IsValueOne(uint8_t v);

// The four border tests of DirectionTo for e = x1 - x2 and f = y2 - y1: 30,000, -30,000 or
// 0 (on the line) by the side of each border line (slopes of tan 22.5 degrees and its
// reciprocal) on which the point lies.
std::array<int32_t, 4> SectorSigns(int64_t e, int64_t f);
// The 8-way direction from point 1 toward point 2 (0 up, 1 up-left ... 7 up-right, y
// growing downward); equal points give 4.
uint8_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The eight points of a circle of radius r around (cx, cy) on the map's tilted plane,
// numbered like the directions.
std::array<std::array<int32_t, 2>, 8> TiltedRing(int32_t cx, int32_t cy, int32_t r);
// The first usable point of that ring in the trial order of the facing direction (tile map:
// a free 16-pixel cell; scene map: a free 20-pixel cell); false when none is.
bool FindFreeSpotAround(int32_t x, int32_t y, int32_t radius, uint8_t facing, int32_t& spotX, int32_t& spotY);

// The region code of a map id (-1 when the map belongs to none).
int32_t MapRegionOf(int32_t mapId);
// The region of the scene's current map.
int32_t CurrentMapRegion();

// Replaces every item link (0x00 then a 5-byte reference starting with the uint16 item id)
// by "【name】"; with `onlyKnown`, links the message log has not recorded are removed.
ByteString ExpandItemLinks(const ByteString& text, bool onlyKnown);

}  // namespace qc
