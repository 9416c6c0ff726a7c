// Fuzz target: the lottery's and the casino's server records and the windows they open.
// The first input byte picks a record kind (a lottery sub-code of 151 or a casino
// sub-code of 50), the second a click, the rest is the payload. The record runs through
// the registry with every subsystem's handlers; then every open window takes the click
// and runs its light and blink timers far into the future, and the windows are freed. No
// crash, no hang, and a failing handler drops only its record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag.h"
#include "core/client_context.h"
#include "games/casino/casino_messages.h"
#include "games/casino/gup_keyking.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/xq_online_laba.h"
#include "games/lottery_handlers.h"
#include "games/uvo_happypoke.h"
#include "root/composition_root.h"
#include "world/qo_role.h"

namespace {

struct CasinoLotteryKind {
    uint8_t code, sub;
};
constexpr CasinoLotteryKind kCasinoLotteryKinds[] = {
    {151, 36}, {151, 37}, {151, 38}, {151, 41}, {151, 42}, {50, 96},  {50, 97},  {50, 98},  {50, 101},
    {50, 102}, {50, 103}, {50, 104}, {50, 112}, {50, 113}, {50, 115}, {50, 116}, {50, 119}, {50, 120},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static const bool built = (qc::RegisterAllHandlers(context), true);
    (void)built;
    qc::ScopedContext scope(context);
    const CasinoLotteryKind kind = kCasinoLotteryKinds[data[0] % std::size(kCasinoLotteryKinds)];
    const int32_t clickX = 100 + 3 * (data[1] & 0xF0), clickY = 20 + 3 * 16 * (data[1] & 0x0F);
    qc::ByteString payload(1, static_cast<char>(kind.sub));
    payload.append(reinterpret_cast<const char*>(data + 2), size - 2);
    qc::Tqo_Role role;
    qc::Tqo_Role* previous = qc::OwnRole();
    qc::OwnRole() = &role;
    qc::MessageRegistry& messages = context.Messages();
    const uint64_t before = messages.DroppedRecords();
    messages.Dispatch(context, kind.code, payload);
    if (messages.DroppedRecords() - before > 1) std::abort();
    // The windows' own operations on what the record left.
    if (qc::TUvo_HappyPoke* w = qc::HappyPoke()) w->MouseDown(0, clickX, clickY);
    if (qc::TXq_Online_Laba* w = qc::OnlineLaba()) {
        w->MouseDown(0, clickX, clickY);
        for (uint32_t t = 0; t < 20000 && w->State == 1; t += 50) w->RunTimers(w->StartStamp + t);
    }
    if (qc::TGup_Laba* w = qc::GupLaba()) {
        w->MouseDown(0, clickX, clickY);
        for (uint32_t t = 0; t < 20000 && w->Phase == 1; t += 50) w->RunTimers(w->StartStamp + t);
    }
    if (qc::TUvo_Laba* w = qc::Laba()) {
        w->MouseDown(0, clickX, clickY);
        for (uint32_t t = 0; t < 20000 && (w->State == 1 || w->State == 3); t += 50) w->RunTimers(w->StartStamp + t);
    }
    if (qc::TGup_KeyKing* w = qc::KeyKing()) {
        for (int i = 0; i < (data[1] & 0x1F); ++i) w->Scroll.Down();
    }
    qc::FreeCasinoWindows();
    qc::FreeNumberLotteryWindows();
    qc::OwnRole() = previous;
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    auto pick = [](uint8_t code, uint8_t sub) {
        for (size_t i = 0; i < std::size(kCasinoLotteryKinds); ++i)
            if (kCasinoLotteryKinds[i].code == code && kCasinoLotteryKinds[i].sub == sub)
                return std::string{static_cast<char>(i), '\x11'};
        return std::string(2, '\0');
    };
    std::string board = std::string("\x34\x12\x4d\x00\x00\x00", 6) + std::string(100, '\0');
    board[6 + 10] = 1;
    seeds.push_back(pick(50, 101) + board);
    seeds.push_back(pick(50, 103) + std::string("\x00\x00\x4d\x00\x00\x00\x03\x04\x03\x89\x13\x02", 12));
    seeds.push_back(pick(50, 102) + std::string("\x00\x00\x4d\x00\x00\x00\x01\x02\x00\x21\x03", 11));
    std::string prizes;
    for (int i = 0; i < 25; ++i) prizes += std::string{'\x01', static_cast<char>(i), '\x02', static_cast<char>(i + 1)};
    seeds.push_back(pick(50, 112) + prizes);
    seeds.push_back(pick(50, 113) + std::string("\x01\x05\x02\x06", 4));
    seeds.push_back(pick(50, 115) + prizes);
    seeds.push_back(pick(50, 116) + std::string("\x01\x05\x02\x06", 4));
    std::string ranking("\x0c\x00", 2);
    for (int i = 0; i < 3; ++i) ranking += std::string(8, '\0') + std::string("\x09\x00\x00\x00\x03" "Ann", 8) +
                                           std::string(13, '\0') + std::string("\x02" "S1", 3) + std::string(10, '\0');
    seeds.push_back(pick(50, 120) + ranking);
    seeds.push_back(pick(50, 96) + std::string("\x01", 1));
    seeds.push_back(pick(50, 97) + std::string("\x05\x00", 2));
    seeds.push_back(pick(151, 38) + std::string("\x0c\x00\x03\x01\x00", 5) + std::string(49, '\x07'));
    seeds.push_back(pick(151, 42) + std::string(16, '\x01'));
    seeds.push_back(pick(151, 36) + std::string("\x0b\x00\x01\x00\x03\x0b\x19\x1e\x29\x31\x07", 11) + std::string(32, '\0'));
}
