// Chat texts on the message log: any bytes as a received chat message (link declaration
// and text) and as a line of any kind are converted, wrapped and archived without reading
// outside a string, without hanging, and never leave a shown line with an item-link
// marker converted past four per line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "engine/tables/item_table.h"
#include "windows/qo_noteform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool named = [] {
        qc::ItemTable()[1].Name.Set("剑");
        qc::ItemIdIndex()[1] = 1;
        qc::ItemIdIndex()[2] = 40000;  // outside the table
        return true;
    }();
    (void)named;
    if (size < 2) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        qc::Tqo_NoteForm log;
        const auto kind = static_cast<uint8_t>(static_cast<uint8_t>(bytes[0]) % 17);
        const bool check = (static_cast<uint8_t>(bytes[0]) & 0x80) != 0;
        qc::ByteString text(bytes.substr(1));
        log.SetAllowedLinks(text);
        for (int i = 0; i < 3; ++i) log.AddChatLine(text, kind, check, 7);
        if (log.LineCount < 0 || log.LineCount > 200 || log.History.size() != static_cast<size_t>(log.LineCount))
            __builtin_trap();
        for (const qc::ByteString& a : log.Archive)
            if (a.size() > 90) __builtin_trap();
        log.AddNote(text, kind % 5);
        log.DrawNoticeLine();
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    const std::string link("\0\x01\x00\x00\x00\x00", 6);
    const std::string outside("\0\x02\x00\x00\x00\x00", 6);
    seeds.push_back("\x81\x01" + link.substr(1) + std::string(30, 'A') + link + "\xD6\xD0" + link + link + link + link);
    seeds.push_back(std::string("\x01\x00", 2) + std::string(25, 'B') + link + outside + "\x81\x40\x81");
    seeds.push_back(std::string("\x0C\x00", 2) + std::string(100, '\xB0'));
}
