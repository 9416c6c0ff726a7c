// Item records for the ids a test uses, put into the global item table from a chosen
// table index on; the records, the id index and the item count (which a test may raise
// to reach its records) are restored when the scope ends.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "engine/tables/item_table.h"

namespace qc::test {

class ItemTableScope {
public:
    explicit ItemTableScope(uint16_t firstIndex) : next_(firstIndex) {}
    ItemTableScope(const ItemTableScope&) = delete;
    ItemTableScope& operator=(const ItemTableScope&) = delete;
    ~ItemTableScope() {
        ItemCount() = savedCount_;
        for (auto& [id, saved] : savedIndex_) ItemIdIndex()[id] = saved;
        for (auto& [index, rec] : savedRecords_) ItemTable()[index] = rec;
    }

    // A cleared record with the id, kind and name at the next table index.
    ItemRd& Add(uint16_t id, uint8_t kind, std::string_view name = "") {
        const uint16_t index = next_++;
        if (!savedRecords_.count(index)) savedRecords_.emplace(index, ItemTable()[index]);
        if (!savedIndex_.count(id)) savedIndex_.emplace(id, ItemIdIndex()[id]);
        ItemTable()[index] = ItemRd{};
        ItemTable()[index].Id = id;
        ItemTable()[index].Kind = kind;
        ItemTable()[index].Name.Set(name);
        ItemIdIndex()[id] = index;
        return ItemTable()[index];
    }

private:
    uint16_t next_;
    uint16_t savedCount_ = ItemCount();
    std::map<uint16_t, uint16_t> savedIndex_;
    std::map<uint16_t, ItemRd> savedRecords_;
};

}  // namespace qc::test
