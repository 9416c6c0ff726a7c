// Fuzz target: a sequence of server records to one logged-in client. The client (its own
// context with every handler and service, a stage controller on scripted sockets in the
// login stage, connected, the login message sent) first gets a login result, then any
// records, each followed by a tick of the stage controller 20 ms later: the branches that
// a token of the login result opens (new character, game entry, the game stage's records
// and ticks) are reached, not only single records on a fresh client.
//
// Input: the login result's payload as [n][n bytes], then records as [n][code][n - 1
// bytes]; n = 255 takes the rest of the input.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "engine/util/keys.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "support/test_client.h"

namespace {

// The next piece [n][n bytes] from `at`; n = 255 takes the rest.
std::string NextPiece(const uint8_t* data, size_t size, size_t& at) {
    if (at >= size) return {};
    size_t n = data[at++];
    if (n == 255 || n > size - at) n = size - at;
    std::string piece(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::platform::ManualClock clock;
    static qc::platform::ScopedClock clockScope(clock);
    if (size == 0) return 0;
    clock.SetMs(100000000000ull);
    qc::test::TestClient client;
    {
        qc::platform::ScriptedClientSocket* socket = nullptr;
        auto stage = std::make_unique<qc::Tqo_StageCtrl>([&socket] {
            auto s = std::make_unique<qc::platform::ScriptedClientSocket>();
            if (!socket) socket = s.get();
            return std::unique_ptr<qc::platform::ClientSocket>(std::move(s));
        });
        qc::CurrentSession() = stage.get();
        stage->ServerAddress = "127.0.0.1";
        stage->ServerPort = 7000;
        stage->LeaveStage();
        stage->ConnectAndLogin("player01", "password1");
        socket->AcceptConnection();
        qc::Commute()->PollSocket();
        qc::Commute()->FirstRecordFlag = 0;

        size_t at = 0;
        bool first = true;
        int records = 0;
        while (at < size && records < 64 && qc::Commute()) {
            std::string piece = NextPiece(data, size, at);
            uint8_t code = 1;
            if (!first) {
                if (piece.empty()) continue;
                code = static_cast<uint8_t>(piece[0]);
                piece.erase(0, 1);
            }
            first = false;
            ++records;
            qc::Commute()->ReceivedCodes.push_back(code);
            qc::Commute()->ReceivedPayloads.push_back(piece);
            // The main loop's tick: what escapes it is logged there and the loop goes on.
            try {
                stage->StageTick();
            } catch (const std::exception&) {
            }
            if (qc::Commute() && !qc::Commute()->ReceivedCodes.empty()) std::abort();  // one record per tick
            clock.AdvanceMs(20);
        }
        stage.reset();
        qc::CurrentSession() = nullptr;
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    auto le32 = [](uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    auto piece = [](const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; };
    auto record = [&](uint8_t code, const std::string& payload) {
        return piece(std::string(1, static_cast<char>(code)) + payload);
    };
    const std::string seed("\x11\x22\x33\x44", 4);
    const std::string role = std::string("\x04hero", 5) + std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + le32(4242);
    const std::string accepted = std::string("\x01", 1) + seed + "\x0c" + "ANYOTHERTOKN" + role;
    const std::string gameEntry = le32(43) + std::string("\x01\x00", 2) + std::string(50, 'r') + std::string(50, 'B') + "end";
    // Refused, then more refusals and the session's end.
    seeds.push_back(piece(std::string("\x00\x08", 2)) + record(1, std::string("\x00\x02", 2)) + record(5, le32(7)));
    // Accepted, a no-op, the game entry, then records of the game stage.
    seeds.push_back(piece(accepted) + record(3, "") + record(30, gameEntry) + record(22, "\x01") +
                    record(2, le32(9) + std::string(40, '\x02')) + record(6, le32(9) + "\x03\x04") +
                    record(98, std::string(12, '\x05')) + record(151, "\x01\x02\x03"));
    // Each token that opens another branch: password first, new character.
    for (const char* name : {"login_token_new_role", "login_token_password_then_new_role",
                             "login_token_password_then_game"}) {
        const std::string token = qc::Keys().Text(name);
        seeds.push_back(piece(std::string("\x01", 1) + seed + static_cast<char>(token.size()) + token +
                              std::string("\x04skip", 5) + std::string(7, '\x03') + le32(5) + std::string("\x00\x03", 2)) +
                        record(37, "\x01") + record(30, gameEntry) + record(148, "\x00"));
    }
    // Accepted, then the password-change results and a long record.
    seeds.push_back(piece(accepted) + record(22, "\x00") + record(22, "\x01") + std::string("\xff\x94", 2) +
                    le32(9) + std::string(300, '\x01'));
}
