// Starts the scripted test server (tests/peer/peer.py) on 127.0.0.1 on a free port for
// an end-to-end test, stops it again, and reads what it recorded of the client's
// records. The peer's files (script, record) live in a temporary folder of the object.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace qc::test {

// `s` quoted for /bin/sh (single quotes, inner quotes escaped).
std::string Quote(const std::string& s);

// `bytes` as lower-case hex digits, two a byte (how the peer tools take payloads).
std::string ToHex(const std::string& bytes);

// Runs `python3 tests/peer/<tool> <args>` of the source tree (args already quoted) and
// returns its standard output without the trailing line ends; empty when it fails.
std::string RunPeerTool(const std::string& tool, const std::string& args);

// The script's opening: wait for the client's game-entry request and answer it with the
// own character on the demo tile map (9001) at (0, 0). Throws when the peer tool fails.
std::string EnterVillageScript();

// One line of the peer's record file.
struct PeerEvent {
    std::string event;     // "connect", "record", "close", "bad_frame", "expect_timeout"
    int code = -1;         // message code of a record
    std::string payload;   // bytes after the code (raw, decoded from the file's hex)
    int64_t timeMs = 0;    // milliseconds since the peer started
    std::string line;      // the whole line, for the fields of a decoded record

    // The text of the field `key` of the line: a string without its quotes, a number,
    // true or false, or a flat list with its brackets ("[1, 2, 3]"); empty when absent.
    std::string Field(const std::string& key) const;
};

class PeerProcess {
public:
    // Starts `python3 peer.py --port 0 --record <file> [--script <file>] <args...>` and
    // waits (up to 60 s: a loaded machine starts Python slowly) for the port it prints. `script` is the script's text (empty:
    // none). Raises std::runtime_error when the peer does not start.
    explicit PeerProcess(const std::vector<std::string>& args = {"--accept"}, const std::string& script = "");
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    uint16_t Port() const { return port_; }
    // Ends the peer (SIGTERM, then SIGKILL after a second) and reaps it.
    void Stop();
    // Everything recorded so far.
    std::vector<PeerEvent> Events() const;
    // Only the client's records.
    std::vector<PeerEvent> Records() const;
    // Calls `pump` (the client's tick) every few milliseconds until `done` holds for the
    // recorded events or `timeoutMs` passed; returns whether it held.
    bool PumpUntil(const std::function<bool(const std::vector<PeerEvent>&)>& done,
                   const std::function<void()>& pump, int timeoutMs = 5000) const;
    // Waits (up to `timeoutMs`) until every connection the peer took has closed. The peer
    // notes a connection's end only after the bytes before it, so once the client has
    // exited, this makes sure the peer recorded the last records the client sent: a run
    // that ends a few ticks after them does not leave the peer behind. Returns whether
    // they all closed.
    bool WaitClosed(int timeoutMs = 10000) const;

    static std::filesystem::path ScriptPath();
    // The file the clients a test starts while this peer runs write their clock to after
    // each tick (their QCLIENT_TICK_FILE), from which the peer's `wait` counts the
    // client's time, not the wall clock's. This object sets it in the test's environment
    // until it ends, so every client started from the test inherits it, together with
    // QCLIENT_HOLD_LOGIN and QCLIENT_LOCKSTEP (a stepped client's login, answers and the
    // records after the script's waits do not hang on how fast the peer runs against its
    // ticks; root/harness_switches.h) and a fixed QCLIENT_RANDOM_SEED (its random draws
    // repeat from run to run).
    const std::filesystem::path& ClientTicksFile() const { return clientTicksFile_; }
    static constexpr const char* kTickFileVariable = "QCLIENT_TICK_FILE";

private:
    TempDir dir_;
    std::filesystem::path recordFile_;
    std::filesystem::path clientTicksFile_;
    // The variables set for the clients, and what they held before.
    std::vector<std::pair<const char*, std::string>> HarnessEnvironment() const;
    std::vector<std::pair<const char*, std::optional<std::string>>> previousEnv_;
    int pid_ = -1;
    int outFd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace qc::test
