// Fuzz target: the server-driven list builder's parsers. The first byte picks a key of
// the builder that reads data (bounties, game masters, mentors, ship equipment, sect
// rosters, staff, store, boards, pregnancy dates, children to fetch, sect command names,
// the card top-up text); the rest is the data. A malformed list raises the range or
// conversion error and leaves the pop-up closed; nothing else may escape, crash or hang.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace {

constexpr uint8_t kFuzzKeys[][2] = {{115, 0},  {121, 0},  {144, 0},  {181, 107}, {185, 46}, {185, 47},
                                    {191, 8},  {191, 17}, {191, 24}, {191, 43},  {191, 49}, {191, 63},
                                    {255, 117}, {255, 107}, {255, 134}, {255, 103}};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string(1, '\0') + "\x03" "Ann" "\x0c\x00\x00\x00" "\x03" "Bob" "\xff\xff\xff\xff");
    seeds.push_back(std::string(1, '\1') + "\x02" "gm");
    seeds.push_back(std::string(1, '\3') + "\x02\x03" "Sea" "\x00\x05\x50");
    seeds.push_back(std::string(1, '\7') + std::string("\x02\x00", 2) + std::string("\x84\x03\x01\x00\x02\x05\x00", 7) +
                    std::string("\x50\x00\x00\x00\x00\x03\x00", 7));
    seeds.push_back(std::string(1, '\x08') + std::string("\x01\x00", 2) + std::string(4, '\x07') + "\x02" "Al" +
                    std::string(14, '\0') + "\x09\x0f");
    seeds.push_back(std::string(1, '\x0c') + "abc12@#@34@#@Kid@#@7@#@-1@#@Tot");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    auto form = std::make_unique<qc::TMav_Form>();
    qc::Mav_Form() = form.get();
    qc::Tqo_PlayerManager players;
    players.GetPlayer(players.AddPlayer(100))->SetName("gm");
    qc::PlayerManager() = &players;
    qc::Tqo_FactionManager sects;
    qc::FactionManager() = &sects;
    qc::Tqo_Role role;
    role.ItemCounters[0] = {80, 3};
    qc::OwnRole() = &role;
    qc::Tqo_GameSet settings;
    qc::GameSet() = &settings;
    const auto& key = kFuzzKeys[data[0] % (sizeof kFuzzKeys / sizeof kFuzzKeys[0])];
    const qc::ByteString rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        qc::BuildClassListPopup(key[0], key[1], rest);
    } catch (const qc::GameError&) {
        // A malformed list: the pop-up was reset and is not shown.
        if (form->ListShown()) __builtin_trap();
    }
    // Every parallel list stays within the lines it stands beside.
    if (form->ValueList1.size() > form->Lines.size() || form->TextList.size() > form->Lines.size() + 2)
        __builtin_trap();
    qc::GameSet() = nullptr;
    qc::OwnRole() = nullptr;
    qc::FactionManager() = nullptr;
    qc::PlayerManager() = nullptr;
    qc::Mav_Form() = nullptr;
    return 0;
}
