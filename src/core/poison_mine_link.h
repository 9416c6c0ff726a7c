// The poison mines that the server lays on the running battle's cells and the fighters who
// step on one (server code 183): the pets' messages reach the battle record through these
// links, which the battle installs. Without a running battle they do nothing.
#pragma once

#include <cstdint>

#include "base/links.h"

namespace qc {

class PoisonMineLink {
public:
    virtual ~PoisonMineLink() = default;
    // Cell (i, j) (0..250 each) gets the mine for the own side and is listed.
    virtual void PlaceMine(uint16_t mine, uint8_t i, uint8_t j);
    // The cell is cleared and its first list entry zeroed.
    virtual void RemoveMine(uint8_t i, uint8_t j);
    // A batch of mines was laid: the grid draws them again.
    virtual void MarkMinesChanged();
    // The first side-1 fighter with the character id stepped on a mine.
    virtual void MarkMineHit(int32_t characterId);
};

LinksSlot<PoisonMineLink>& PoisonMineLinks();

}  // namespace qc
