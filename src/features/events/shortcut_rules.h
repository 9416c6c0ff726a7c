// The stored shortcut pages as the events change them (an item put on or taken off, every
// item cleared when a sect battle begins), and the items that may not be composed or
// given to system recycling.
#pragma once

#include <cstdint>

namespace qc {

// Empties every item place of the pages, each through the own character's removal.
void ClearShortcutItems();
// Puts the item into the first empty place of the pages and reloads the bar's page;
// with every place taken nothing changes.
void AddShortcutItem(uint16_t itemId, uint16_t variant, uint8_t itemByte);
// Clears the first place holding the item and reloads the bar's page.
void RemoveShortcutItem(uint16_t itemId);

// Whether the item may not be composed or recycled: a fixed list and every item of
// special kind 2, except the seven released ranges while the connection's event-item
// switch is on.
bool IsRestrictedItem(uint16_t itemId);

}  // namespace qc
