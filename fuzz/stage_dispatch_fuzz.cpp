// Fuzz target: the message registry with every subsystem's handlers on arbitrary server
// records (first byte = code, the rest = payload). Every input runs on a fresh stage
// controller over scripted sockets, in the stage that the input's length picks (intro,
// login, new character or game): no crash, no hang, and a failing handler only drops its
// own record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "core/main_window_link.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "net/wire.h"
#include "platform/socket.h"
#include "root/composition_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::ClientContext context;
    static const bool built = (qc::RegisterAllHandlers(context), true);
    (void)built;
    qc::ScopedContext scope(context);
    qc::MessageRegistry& messages = context.Messages();
    const uint8_t code = data[0];
    const qc::ByteString payload(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        qc::Tqo_StageCtrl stage([] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
        qc::CurrentSession() = &stage;
        for (size_t i = 0; i < size % 4; ++i) stage.LeaveStage();
        const uint64_t before = messages.DroppedRecords();
        stage.DispatchServerMessage(code, payload);
        // The same record once more through the tick, as the connection hands it over.
        if (qc::Commute()) {
            qc::Commute()->ReceivedCodes.push_back(code);
            qc::Commute()->ReceivedPayloads.push_back(payload);
            stage.StageTick();
            if (!qc::Commute()->ReceivedCodes.empty()) std::abort();
        }
        if (messages.DroppedRecords() - before > 2) std::abort();
        qc::CurrentSession() = nullptr;
    }
    qc::Session() = qc::SessionValues{};
    qc::MainWindowLink() = qc::TMainWindowLink{};
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const std::string seed("\x01\x02\x03\x04", 4);
    const std::string role = std::string("\x04hero", 5) + std::string(7, '\x01') + le32(77);
    seeds.push_back(std::string("\x01\x00\x08", 3));
    seeds.push_back(std::string("\x01\x00\x07", 3));
    seeds.push_back(std::string("\x01\x01", 2) + seed + "\x0c" + "ANYOTHERTOKN" + role + "\x02\x00");
    seeds.push_back(std::string("\x01\x01", 2) + seed + "\x0c" + qc::Keys().Text("login_token_new_role") +
                    std::string("\x01x", 2) + std::string(7, '\x03') + le32(5) + std::string("\x00\x03", 2));
    seeds.push_back(std::string("\x05", 1) + le32(0) + std::string("\x05\x10\x00", 3));
    seeds.push_back(std::string("\x16\x02", 2));
    seeds.push_back(std::string("\x1e", 1) + le32(43) + std::string("\x01\x00", 2) + std::string(110, 'r'));
    seeds.push_back(std::string("\x25\x00", 2));
    seeds.push_back(std::string("\x94", 1) + le32(9) + "\x01");
    seeds.push_back(std::string("\x97\x0b", 2));
    seeds.push_back(std::string("\xfc\x01\x02", 3));
    seeds.push_back(std::string("\xff", 1) + "abc");
    // Map entry and readiness, follower step, game clock, relocation.
    seeds.push_back(std::string("\x08\x01\x00\x2c\x01\xc8\x00\x04", 8));
    seeds.push_back(std::string("\x08\x2b\x42\x01\x00\x01\x00\x02", 8));
    seeds.push_back(std::string("\x31", 1));
    seeds.push_back(std::string("\x1c\x05\x00\x04\x00", 5));
    seeds.push_back(std::string("\x33", 1) + le32(7) + le32(9));
    seeds.push_back(std::string("\x71", 1) + le32(43) + std::string("\x01\x00\x02\x00\x03\x00\x04", 7));
    // Chat lines, notices and adverts.
    seeds.push_back(std::string("\x04\x01", 2) + le32(100) + std::string("\x01\xb9\x0b\x00\x00\x32", 6) + "hi");
    seeds.push_back(std::string("\x04\x0b", 2) + le32(7) + std::string("\x00", 1) + le32(8) + "love");
    seeds.push_back(std::string("\x14\x04", 2) + le32(1) + le32(2) + le32(3));
    seeds.push_back(std::string("\x14\x03", 2) + "hello");
    seeds.push_back(std::string("\x78", 1) + "sword");
    // Battle start, whole and cut; counter; own values; characters in view.
    seeds.push_back(std::string("\xd1", 1) + std::string(24, '\x03'));
    seeds.push_back(std::string("\xd1", 1) + std::string(20, '\x03'));
    seeds.push_back(std::string("\x89\x01", 2) + le32(7));
    seeds.push_back(std::string("\xaa", 1) + std::string(20, '\x01'));
    seeds.push_back(std::string("\x6e\x02\x4d\x00", 4));
    seeds.push_back(std::string("\x18", 1) + le32(20) + std::string("\x19\x0a", 2));
    seeds.push_back(std::string("\x87", 1) + le32(20) + std::string("\x03", 1));
    // Bank and auction answers, whole and cut.
    seeds.push_back(std::string("\x26\x02", 2) + le32(300) + le32(1200) + "Ann");
    seeds.push_back(std::string("\x27\x01\xf9\x2a\x00\x00\x02\x00", 8) + le32(90) + std::string("\x07", 1));
    seeds.push_back(std::string("\x28", 1) + le32(5) + std::string("\x11\x27\x00\x00\x01\x02\x00\x0f\x27", 9));
    seeds.push_back(std::string("\x88\xf9\x2a\x00\x00\x07", 6) + le32(15));
    seeds.push_back(std::string("\x37\x02\xf9\x2a\x00\x00\x07\x00", 8) + le32(77) + std::string("\x01", 1) + le32(900));
    seeds.push_back(std::string("\x38\x05\x01\xef\x9f\x00\x00\x01\x01", 9) + le32(0));
    seeds.push_back(std::string("\x3a", 1) + le32(77) + std::string("\x03", 1) + le32(950));
    seeds.push_back(std::string("\x3c\x04\x02", 3));
    // Training, skill use and own values.
    seeds.push_back(std::string("\x63\x2c\x01", 3) + le32(700) + std::string("\x78\x00\x01", 3));
    seeds.push_back(std::string("\x68\x43\x1f\x02\x00", 5) + le32(40) + std::string("\x27\x00\x36\x00", 4));
    seeds.push_back(std::string("\x6a\x01\x00\x00\x00\x00\x02", 7));
    seeds.push_back(std::string("\x6f", 1) + le32(5) + le32(400) + le32(900) + std::string("\xfd\xff", 2));
    seeds.push_back(std::string("\x70\x07\x00\x08\x00\xc5\x09\x03\x00", 9) + le32(44));
    seeds.push_back(std::string("\x7f\x01\x28\x00\x29\x00\xf9\x2a\x00\x00\x09", 11));
    seeds.push_back(std::string("\x80\xb3\x04\x05\x00", 5) + le32(95));
    seeds.push_back(std::string("\x8f\x0a\x00", 3) + le32(20) + std::string("\x1e\x00", 2) + le32(7) + le32(60) +
                    std::string("\x04\x00", 2));
    // Card top-up answers: whole, with the points' top bit set, cut.
    seeds.push_back(std::string("\x92\x00", 2) + le32(300) + std::string("\x0a\x00", 2) + "1234567890");
    seeds.push_back(std::string("\x92\x08", 2) + le32(0x80000000u) + std::string("\x02\x00", 2) + "12");
    seeds.push_back(std::string("\x92\x09\x05", 3));
    // Boards, list pop-ups, recommendations, clash marks, organisation mail, checksums.
    seeds.push_back(std::string("\x39\x03\x03", 3) + "Ann" + le32(5) + le32(0) + std::string("\x02", 1) + "Bo");
    seeds.push_back(std::string("\x73\x01\x02", 3));
    seeds.push_back(std::string("\x79", 1) + "gm");
    seeds.push_back(std::string("\x7e", 1) + le32(20));
    seeds.push_back(std::string("\x8e\x01", 2));
    seeds.push_back(std::string("\x90\x00", 2));
    seeds.push_back(std::string("\x91", 1) + le32(7) + le32(8));
    seeds.push_back(std::string("\x98\x01", 2) + le32(300));
    // Jobs: job list, consigned goods (one whole entry and a cut one), consignment, work
    // items, claimed items, quest reward.
    seeds.push_back(std::string("\x4d\x01", 2) + le32(500) + le32(2000));
    seeds.push_back(std::string("\x49\x03", 2) + "Ann" + std::string("\xf9\x2a\x00\x00\x05\x09Bo", 8));
    seeds.push_back(std::string("\x4a", 1) + le32(20) + std::string("\x01\x00\x00\x00\x00", 5) + le32(300));
    seeds.push_back(std::string("\x47\xf9\x2a\x00\x00\x05", 6));
    seeds.push_back(std::string("\x4c\xf9\x2a\x00\x00\x05", 6) + le32(900));
    seeds.push_back(std::string("\x4b\xf9\x2a\x00\x00\x05\x00\x00", 8));
    seeds.push_back(std::string("\x48", 1) + le32(100) + le32(0xFFFFFFF0u) + le32(5));
    // Organisation news: founded, rank, invitation, join answer, recall, ranking data.
    seeds.push_back(std::string("\x4f", 1) + le32(20) + std::string("\x0c\x00", 2) + "Gang");
    seeds.push_back(std::string("\x51", 1) + le32(20) + std::string("\x05\x0c\x00", 3));
    seeds.push_back(std::string("\x54", 1) + le32(20) + "rules");
    seeds.push_back(std::string("\x55", 1) + le32(20) + std::string("\x01\x0c\x00", 3));
    seeds.push_back(std::string("\x5b", 1) + le32(20) + le32(21) + std::string("\x0c\x00", 2));
    seeds.push_back(std::string("\x5a\x03\x01\x02\x03\x04\x05\x06\x07", 9));
    seeds.push_back(std::string("\x9d\x06\x0c", 3) + std::string(24, '\x01'));
    // Headquarters bids, store and cabinet; rest, riddles and renaming; poison resistance
    // and expulsion; shots and boarding; locating and affection; sect and child news.
    seeds.push_back(std::string("\xb4\x02\x06\x01", 4) + le32(5) + le32(0));
    seeds.push_back(std::string("\xb4\x07\x8a\x25\x00\x00\x00\x00\x2a\xe9\x03\x03\x00", 13));
    seeds.push_back(std::string("\xb4\x0a\x00\x00\xf5\x01\x07\x00\x09\x02", 10));
    seeds.push_back(std::string("\xb5\x06\x78\x00", 4) + le32(3000) + std::string("\x50\x00\x20\x4e\x00\x00", 6));
    seeds.push_back(std::string("\xb5\x15\x04\x84\x03", 5));
    seeds.push_back(std::string("\xb5\x1e", 2) + le32(20) + "Name");
    seeds.push_back(std::string("\xb9\x2d\x00\x01", 4));
    seeds.push_back(std::string("\xb9\x2f", 2) + le32(20) + "\x01");
    seeds.push_back(std::string("\xba\x34\x05\x00\x2c\x76\x2c\x76", 8) + le32(0) + std::string("\x01\x01", 2));
    seeds.push_back(std::string("\xba\x11", 2) + le32(20) + "Ship");
    seeds.push_back(std::string("\xbe\x11", 2) + le32(20) + std::string("\x4d\x26", 2) + le32(5) + le32(6));
    seeds.push_back(std::string("\xbe\x0b", 2) + le32(20));
    seeds.push_back(std::string("\xbf\x01", 2) + le32(20) + std::string("\x2c\x01\x02", 3) + "Sect");
    seeds.push_back(std::string("\xbf\x2e", 2) + le32(20) + le32(21));
    seeds.push_back(std::string("\xbf\x4d", 2) + le32(30000020));
    seeds.push_back(std::string("\xbf\x63\x02\x00", 4) + le32(20));
    // Status: light step, inn rest (its end with and without the money), battle tally.
    seeds.push_back(std::string("\x99\x05", 2) + le32(20) + "\x19");
    seeds.push_back(std::string("\x5f\x01\x00", 3));
    seeds.push_back(std::string("\x5f\x02\x00", 3));
    seeds.push_back(std::string("\x5f\x02\x00", 3) + le32(500));
    seeds.push_back(std::string("\x8c\x05", 2) + std::string(18, '\x02'));
    // Wandering actors: a chase and a stop, and a cut record; the own character chased.
    seeds.push_back(std::string("\xa1\x01\x00\x01", 4) + le32(20) + std::string("\x02\x00\x00", 3) + le32(0) +
                    std::string("\x03\x00", 2));
    seeds.push_back(std::string("\xa2\x01\x00\x02\x00\x07", 6));
    // Dice: the house game and the party's table opened, a throw, the table's news; the
    // locked accounts with their reasons; a player inspection, whole and cut.
    seeds.push_back(std::string("\x9a\x01", 2));
    seeds.push_back(std::string("\x9a\x03", 2));
    seeds.push_back(std::string("\x9b\x06\x05\x04", 4) + le32(1300));
    seeds.push_back(std::string("\xab\x04", 2) + le32(50));
    seeds.push_back(std::string("\xab\x03", 2) + le32(20) + std::string("\x02\x05", 2));
    seeds.push_back(std::string("\xab\x02", 2) + le32(20));
    seeds.push_back(std::string("\xab\x0a\x01", 3) + le32(90));
    seeds.push_back(std::string("\x9a\x04\x02\x03", 4) + "bot" + std::string("\x04", 1) + "spam" + le32(5) +
                    std::string("\x02\x5a\x00\x00\x00", 5));
    seeds.push_back(std::string("\xac\x01", 2) + le32(20) + std::string(5674, '\x01'));
    seeds.push_back(std::string("\xac\x01", 2) + le32(20) + std::string(100, '\x01'));
}
