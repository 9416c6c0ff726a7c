// Fuzz target: the server's event group (code 50 from sub-code 12 on, HandleServerEvent)
// and the notice and item-effect group (code 93, HandleItemEffectMessage) on arbitrary
// payloads. The first byte picks the group; the rest is the payload. A failing branch
// raises a game error, which the dispatcher drops; nothing else may escape.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "engine/tables/timed_effect.h"
#include "features/events/event_values.h"
#include "features/events/server_event.h"
#include "features/growth/item_effect_handler.h"
#include "features/growth/notice_table.h"
#include "world/qo_role.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static qc::Tqo_Role role;
    static qc::TEffectManager effects;
    static const bool ready = (qc::InitNoticeTable(), true);
    (void)ready;
    qc::ScopedContext scope(context);
    qc::OwnRole() = &role;
    qc::EffectManager() = &effects;
    const qc::ByteString payload(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        if (data[0] & 1)
            qc::HandleItemEffectMessage(payload);
        else
            qc::HandleServerEvent(payload);
    } catch (const qc::GameError&) {
        // A short or out-of-range field ends the message, as the dispatcher drops it.
    }
    qc::PkAgreementAsked() = false;
    qc::ResetEventRoleValues();
    qc::OwnRole() = nullptr;
    qc::EffectManager() = nullptr;
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x00\x18", 2) + std::string(450, '\x01'));
    seeds.push_back(std::string("\x00\x26\x01\x00\x00\x00\x05\x00", 8));
    seeds.push_back(std::string("\x00\x82\x02\x01\x00\x00\x00\x0b\x00\x01\x00\x00\x00", 13));
    seeds.push_back(std::string("\x00\x16\x05", 3));
    seeds.push_back(std::string("\x00\x6f\x10\x00\x00\x00", 6));
    // Attribute weapons: one second-kind record, two first-kind records, a value update.
    seeds.push_back(std::string("\x00\x69\xb9\x0b", 4) + std::string(23, '\x02'));
    seeds.push_back(std::string("\x00\x4b\x00\x00", 4) + std::string(48, '\x10'));
    seeds.push_back(std::string("\x00\x4d\x01\x00\x02\x00\x03", 7));
    // The campaigns: a room list of one, the own room, lobby chat, the server move.
    const std::string room = std::string("\x10\x27\x00\x00\x02" "S1", 7) + std::string(13, '\0') +
                             std::string("\x04" "game", 5) + std::string(12, '\0') + std::string("\x01\x10", 2);
    seeds.push_back(std::string("\x00\x39\x01\x00", 4) + room);
    seeds.push_back(std::string("\x00\x2f\x00\x00", 4) + room + std::string(16 * 7, '\x01'));
    seeds.push_back(std::string("\x00\x3e\x90\x01\x00\x00\x02" "hi", 9));
    seeds.push_back(std::string("\x00\x43\x01\x00\x00\x00" "127.0.0.2", 15));
    // The quiz: a question, the summary, two prizes of one item, registration with money.
    seeds.push_back(std::string("\x00\x0c\x02Q?\x01" "A\x01" "B\x01" "C\x01" "D", 13));
    seeds.push_back(std::string("\x00\x0e\x03\x00\x01\x00\x09\x00\x00\x00\x00\x00\x00\x00", 14));
    seeds.push_back(std::string("\x00\x10\x8f\xbb\x00\x00\x00\x02\x8f\xbb\x00\x00\x00\x03", 14));
    seeds.push_back(std::string("\x00\x11\x04\x10\x27\x00\x00", 7));
    seeds.push_back(std::string("\x00\x2d\x01", 3));
    // Event NPCs: a roaming arrival, two sea headquarters spots, the travelling NPC's
    // place; the purchase notes.
    seeds.push_back(std::string("\x00\x12\x3a\xe6\x00\x00\x58\x02\x2c\x01\x01", 11));
    seeds.push_back(std::string("\x00\x15\x01\x03\x00\x18\x02\x00", 8));
    seeds.push_back(std::string("\x00\x5c\x08", 3));
    seeds.push_back(std::string("\x00\x5f\x02", 3));
    seeds.push_back(std::string("\x00\x63\x04", 3));
    // The battle units' messages (without a battle record they read nothing): a status
    // record, a pair, the battle byte.
    seeds.push_back(std::string("\x00\x4f\x02\x00\x00\x00\x03\x07\x00\x10\x27\x00\x00\x09\x00", 15));
    seeds.push_back(std::string("\x00\x54\x01\x00\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00", 14));
    seeds.push_back(std::string("\x00\x58\x05", 3));
    seeds.push_back(std::string("\x01\x02\x02\x01\x02", 5) + std::string(25, '\x03'));
    seeds.push_back(std::string("\x01\x05\x14\x00\x02\x01\x00\x00\x00\x01\x00x", 12));
    seeds.push_back(std::string("\x01\x07\x01\x16\x00\x01\x19\x00\x00\x00\x00\x00", 12));
    seeds.push_back(std::string("\x01\x08\x02\x01\x01\x05\x00\x00\x00\x02\x00" "ab", 13));
    seeds.push_back(std::string("\x01\x0c\x00\x10\x00\x00\x00\x02\x00\x41\x42", 11));
}
