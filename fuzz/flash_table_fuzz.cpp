// Loads arbitrary bytes as "dat\SingleFlashPic.dat" and looks every record up and starts
// a place with it: only whole records count, and nothing reaches past the table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "world/flash_pictures.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string one(4 + 283, '\0');
    one[0] = 1;
    one[4] = 1;
    one[8] = 1;  // archive path "\x01"
    one[4 + 107] = 1;
    seeds.push_back(one);
    std::string claims(4, '\x7F');
    claims += std::string(300, '\x01');
    seeds.push_back(claims);
    seeds.push_back(std::string(3, '\0'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qc::SetTickNow(1000);
    qc::FlashPicManager() = std::make_unique<qc::TFlashPicManager>();
    qc::TFlashPicManager& m = *qc::FlashPicManager();
    m.LoadTableFrom(std::string_view(reinterpret_cast<const char*>(data), size));
    if (m.FlashTable.size() > size / 283 || m.FlashSlots.size() != m.FlashTable.size()) __builtin_trap();
    for (const qc::TFlashRecord& r : m.FlashTable) {
        if (m.FindRecord(r.Id) == nullptr) __builtin_trap();
        qc::TSingleFlashPicDraw place;
        try {
            (void)place.Start(r.Id, 3);
            place.Draw(0, 0, 0, 0, nullptr);
        } catch (const qc::GameError&) {
        }
        (void)qc::FormatFlashTimeLeft(place);
    }
    qc::FlashPicManager().reset();
    qc::ClearTickNow();
    return 0;
}
