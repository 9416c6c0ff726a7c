// Items whose list the shared list builders fill from a kind byte and a text: the builder
// by kind lives with the character-growth windows and is reached through the link it
// installs (until then every call logs "not built"); the builder by packet class is the
// windows service's.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "windows/item_id_families.h"

namespace qc {

class ListBuilderLink {
public:
    virtual ~ListBuilderLink() = default;
    // Fills and shows the shared list pop-up for `kind` from `text`.
    virtual void BuildListPopup(uint8_t kind, const ByteString& text);
};

// The link in use: the installed one, else the neutral one that logs.
ListBuilderLink& ListBuilder();
// The installed link (null: the neutral one); its owner sets and clears it.
ListBuilderLink*& InstalledListBuilder();

// Whether the item's list comes from a shared builder.
bool IsSharedListItem(uint16_t id);
// Uses it; true when the use ended here, false when it goes on by the item's kind.
bool UseSharedListItem(const IdFamilyUse& use);

}  // namespace qc
