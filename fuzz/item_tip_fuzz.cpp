// The item tooltip's value-word decoders on arbitrary (item id, value word, item byte)
// triples, as other players' chat links deliver them: every decoder and a whole tooltip
// filling for items of the kinds whose lines index fixed tables (tickets, gem sets,
// poisoned weapons, sell prices, suit stones) run without reading outside a table.
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/tables/item_table.h"
#include "windows/qo_iteminfoform.h"

namespace {

void ItemTipFuzzItems() {
    struct Item {
        uint16_t index, id;
        uint8_t kind, cls;
    } items[] = {{1, 38001, 28, 0}, {2, 38004, 28, 0}, {3, 38050, 28, 0}, {4, 20500, 10, 11}, {5, 11050, 1, 0},
                 {6, 21050, 22, 0}, {7, 51001, 51, 0}, {8, 14901, 1, 0},  {9, 23045, 10, 0},  {10, 18000, 18, 0},
                 {11, 15120, 3, 0}, {12, 15903, 3, 0}, {13, 40840, 40, 0}};
    for (const Item& i : items) {
        qc::ItemTable()[i.index].Id = i.id;
        qc::ItemTable()[i.index].Kind = i.kind;
        qc::ItemTable()[i.index].TradeClass = i.cls;
        qc::ItemTable()[i.index].MaxUses = 100;
        qc::ItemTable()[i.index].Price = 2'000'000'000;
        qc::ItemTable()[i.index].KindValue = i.kind == 18 ? 3 : 0;
        qc::ItemTable()[i.index].KindParam = static_cast<int16_t>(i.index * 7);
        qc::ItemIdIndex()[i.id] = i.index;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        ItemTipFuzzItems();
        return true;
    }();
    (void)ready;
    static qc::Tqo_ItemInfoForm tip;
    for (size_t at = 0; at + 5 <= size; at += 5) {
        const auto id = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
        const auto word = static_cast<uint16_t>(data[at + 2] | data[at + 3] << 8);
        const uint8_t byte = data[at + 4];
        const auto t = qc::itemtip::DecodeTicket(word);
        const auto g = qc::itemtip::DecodeGems(word, byte);
        const auto s = qc::itemtip::DecodeGemSet(word);
        const std::string texts = qc::itemtip::StationName(id, t.from) + qc::itemtip::StationName(id, t.to) +
                                  qc::itemtip::GemName(g.gem1) + qc::itemtip::GemName(g.gem2) +
                                  qc::itemtip::RenName(s.ren) + qc::itemtip::DiName(s.di) +
                                  qc::itemtip::TianName(s.tian) + qc::itemtip::PoisonName(word >> 12) +
                                  qc::itemtip::AttributeName(static_cast<int16_t>(word));
        if (texts.size() > 4096) __builtin_trap();
        if (qc::itemtip::ItemTargetPlayerId(word, byte) < 0) __builtin_trap();
        try {
            // The id is taken from the fuzz items by its low bits so that most triples
            // reach a table-indexing branch.
            static const uint16_t ids[] = {38001, 38004, 38050, 20500, 11050, 21050, 51001,
                                           14901, 23045, 18000, 15120, 15903, 40840};
            tip.Fill(byte & 0x80 ? id : ids[id % 13], word, byte, static_cast<int16_t>(word), id, byte == 7 ? -1 : byte);
            const int32_t left = tip.Left, top = tip.Top;
            if (left < 20 || left > 800 - tip.Width - 20 || top < 20 || top > 600 - tip.Height - 20) __builtin_trap();
        } catch (const qc::GameError&) {
        }
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x00\x00\xFF\xFF\xC7", 5));
    seeds.push_back(std::string("\x01\x00\xF8\xF8\x00\x03\x00\xEF\xE0\x00\x04\x00\x00\xF3\x01", 15));
    seeds.push_back(std::string("\x89\x94\x00\x00\xC8\x06\x00\x0C\x13\x00", 10));
}
