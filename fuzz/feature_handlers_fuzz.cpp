// Fuzz target: every second-level (feature) handler on arbitrary payloads. The first
// input byte picks one of the feature codes, the rest is the payload; the record runs
// through the registry with every subsystem's handlers and installed modules (so the
// windows and stores behind the handlers are reached too), in and out of a battle, with the
// own character present. No crash, no hang, and a failing handler drops only its record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "root/composition_root.h"
#include "world/qo_role.h"

namespace {

constexpr uint8_t kFeatureCodes[] = {50,  133, 151, 158, 169, 172, 173, 175, 181, 183,
                                     184, 185, 187, 188, 189, 190, 194, 199};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static const bool built = (qc::BuildClient(context), true);
    (void)built;
    qc::ScopedContext scope(context);
    const uint8_t code = kFeatureCodes[data[0] % std::size(kFeatureCodes)];
    const qc::ByteString payload(reinterpret_cast<const char*>(data + 1), size - 1);
    qc::Tqo_Role role;
    qc::Tqo_Role* previous = qc::OwnRole();
    if (data[0] & 0x80) qc::OwnRole() = &role;
    qc::MessageRegistry& messages = context.Messages();
    const uint64_t before = messages.DroppedRecords();
    messages.Dispatch(context, code, payload);
    if (messages.DroppedRecords() - before > 1) std::abort();
    qc::OwnRole() = previous;
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    auto pick = [](uint8_t code) {
        for (size_t i = 0; i < std::size(kFeatureCodes); ++i) {
            if (kFeatureCodes[i] == code) return std::string(1, static_cast<char>(i | 0x80));
        }
        return std::string(1, '\0');
    };
    seeds.push_back(pick(169) + std::string("\x03\x00\x02", 3));
    seeds.push_back(pick(169) + std::string("\x07\x01\x01\x01\x00\x02\x00", 7));
    seeds.push_back(pick(169) + std::string("\x06\x05\x00\x05\x00", 5));
    seeds.push_back(pick(169) + std::string("\x50\xd5\xe5\xf6\xc7\xca\x80\xe6\x40", 9));
    seeds.push_back(pick(169) + std::string("\x97\x2e\x01\x00\x00\x00\x00", 7));
    seeds.push_back(pick(169) + std::string("\x97\x31\x02\x05\x01\x00", 6));
    seeds.push_back(pick(169) + std::string("\x97\x35\x00\x19", 4));
    seeds.push_back(pick(169) + std::string("\xd0\x01\x00\x00\x00\x02\x00\x00\x00", 9));
    seeds.push_back(pick(169) + std::string("\x0a", 1));
    seeds.push_back(pick(151) + std::string("\x0b\x01", 2));
    // The colour-ball cards: the gift counts (word, count pairs), a stored card, the
    // partner's offer, its confirmation and amount, the trade's end.
    seeds.push_back(pick(151) + std::string("\x0b\x00\x01\x00\x02\x03\x04\x00\x11\x07\x00", 11));
    seeds.push_back(pick(151) + std::string("\x0c\x01\x12", 3));
    seeds.push_back(pick(151) + std::string("\x11\x01\x05\x00\x16\x02\x00", 7));
    seeds.push_back(pick(151) + std::string("\x14\x07\x00\x00\x00", 5));
    seeds.push_back(pick(151) + std::string("\x16\x40\x42\x0f\x00", 5));
    seeds.push_back(pick(151) + std::string("\x13\x00", 2));
    // The champion contest: one team record (password, captain), a prize list of two.
    seeds.push_back(pick(169) + std::string("\xab\x03\x03" "key\0\0\0\0\0\x02" "Al", 14) + std::string(167, '\0'));
    seeds.push_back(pick(169) + std::string("\xaf\x2c\xa0\x05\x00\x01\x00\x02\x00", 9));
    seeds.push_back(pick(173) + std::string("\x10\x01", 2));
    seeds.push_back(pick(50) + std::string("\x0a\x01\x00\x00\x00", 5));
    // The house windows: the furniture grant (map, result, store pairs, held triples), the
    // layout result, a piece's permission list; the permission list, the two offers and
    // the paid game board of 188.
    seeds.push_back(pick(187) + std::string("\x01\xd9\x59\x01\x02\x01\x02\x00\x0f\x03\x00\x01\x0a\x0a", 14));
    seeds.push_back(pick(187) + std::string("\x02\x02", 2));
    seeds.push_back(pick(187) + std::string("\x09\x01\x01\x02" "Al", 6));
    seeds.push_back(pick(188) + std::string("\x07\x00\x00\x01\x03" "Ann\x02" "Bo", 11));
    seeds.push_back(pick(188) + std::string("\x0b\xdb\x59\x38\x00\x00\x00\x20\x03\x00\x00", 11));
    seeds.push_back(pick(188) + std::string("\x23\x08\x52\x04\x37\x00\x00\x00\x84\x03\x00\x00", 12));
    seeds.push_back(pick(188) + std::string("\x2b\x01\x59\x01\x00\x00", 6));
    // Code 188's pills and small settings: a defence pill, the exchange points, the
    // refining start, a heart, the practice pill's 1.5 days, a token's 135 minutes.
    seeds.push_back(pick(188) + std::string("\x5b\x02\x01", 3));
    seeds.push_back(pick(188) + std::string("\x5c\x34\x12", 3));
    seeds.push_back(pick(188) + std::string("\x5e", 1));
    seeds.push_back(pick(188) + std::string("\x5f\x03\x01", 3));
    seeds.push_back(pick(188) + std::string("\x62\x00\x00\x00\x00\x00\x00\xf8\x3f", 9));
    seeds.push_back(pick(188) + std::string("\x63\x01\x87\x00", 4));
    // The life skills: 189's resource areas, skill list, restoring, repair, stove, small
    // messages; 188's practice, owls, masters, weather, notice; 169's holy beasts.
    seeds.push_back(pick(189) + std::string("\x01\x01\x03\x02\x07\x00", 6));
    seeds.push_back(pick(189) + std::string("\x02\xa0\xe6\x05\x00\x00\x00\x07\x00\x0a\x00\x14\x00\x01", 14));
    seeds.push_back(pick(189) + std::string("\x04\x01\x01\x1e\x00\x00\x00\x00\x00", 9));
    seeds.push_back(pick(189) + std::string("\x09\x07\x00\x2a\x00\x00\x00", 7));
    seeds.push_back(pick(189) + std::string("\x0a\x02\x01\x00\x00\x00\x01", 7));
    seeds.push_back(pick(189) + std::string("\x0b\x2a\x00\x00\x00\x00\x00\x00\x00", 9));
    seeds.push_back(pick(189) + std::string("\x24\x35\x85\x00\x00\x00\x01", 7));
    seeds.push_back(pick(189) + std::string("\x26", 1));
    seeds.push_back(pick(189) + std::string("\x43", 1) + std::string(135, '\x01'));
    seeds.push_back(pick(189) + std::string("\x44\x02\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00", 13));
    // 189/66: a doubled quiz question; 69/3 and 69/8: the pill's level and strengthening.
    seeds.push_back(pick(189) + std::string("\x42\x1a\x00\x01Q?", 6));
    seeds.push_back(pick(189) + std::string("\x45\x03\xfa\x00", 4));
    seeds.push_back(pick(189) + std::string("\x45\x08\x01\xf3", 4));
    seeds.push_back(pick(188) + std::string("\x36\x00\x50\x05\x00\x00\x00\x1e\x00", 9));
    seeds.push_back(pick(188) + std::string("\x3e\x09\x00\x00\x00\x82\xe6\x00\x00", 9));
    seeds.push_back(pick(188) + std::string("\x40\x06\x01", 3));
    seeds.push_back(pick(169) + std::string("\x33\x02\x03\x04", 4));
    seeds.push_back(pick(169) + std::string("\x36\x05\x00\x00\x00\x84\x03\x00\x00", 9));
    // 175/3: the jailbreak answer.
    seeds.push_back(pick(175) + std::string("\x03\x00\x00\x00\x00\x01", 6));
    // 169: a tournament result with its final, the history, a talk, ring data, the stage
    // records cut short, an inlay record; 151/37: a draw's number.
    seeds.push_back(pick(169) + std::string("\x11\x02" "Ab\x03\x01\x02\x00", 8));
    seeds.push_back(pick(169) + std::string("\x14\x05\x00\x02\x00\x02" "Al", 8));
    seeds.push_back(pick(169) + std::string("\x2e\x02\x01", 3));
    seeds.push_back(pick(169) + std::string("\x5e\x05\x5a\x07\x00\x03", 6));
    seeds.push_back(pick(169) + std::string("\xba\x01\x02\x03", 4));
    seeds.push_back(pick(169) + std::string("\xd1\x41\x9c\x01", 4) + std::string(44, '\0'));
    // Hidden NPC places (two records, the second with an id that has no slot); the quiz
    // sets that reuse the open window; the chips.
    seeds.push_back(pick(169) + std::string("\x70\x4a\xeb\x00\x00\x1c\x02\xa0\x05\x01\x4c\xeb\x00\x00\x1c\x02\xa0\x05\x01", 19));
    seeds.push_back(pick(184) + std::string("\xae\x02\x00\x01", 4));
    seeds.push_back(pick(184) + std::string("\x2b\x60\xea\x00\x00", 5));
    seeds.push_back(pick(189) + std::string("\x45\x05\x4d\x00\x00\x00\x03\x01\x4d\x00\x00\x00\x09\x01", 14));
    seeds.push_back(pick(151) + std::string("\x25\x03\x02\x2a", 4));
}
