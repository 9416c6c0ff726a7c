#include "support/peer_process.h"
#include "support/test_paths.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace qc::test {

namespace {

// The value of "key": in a flat JSON object written by the peer (strings without
// escapes, integers, flat lists).
bool JsonField(const std::string& line, const std::string& key, std::string& out) {
    std::string pat = "\"" + key + "\": ";
    size_t at = line.find(pat);
    if (at == std::string::npos) return false;
    at += pat.size();
    if (at < line.size() && line[at] == '"') {
        size_t end = line.find('"', at + 1);
        if (end == std::string::npos) return false;
        out = line.substr(at + 1, end - at - 1);
        return true;
    }
    if (at < line.size() && line[at] == '[') {
        size_t end = line.find(']', at);
        if (end == std::string::npos) return false;
        out = line.substr(at, end - at + 1);
        return true;
    }
    size_t end = line.find_first_of(",}", at);
    if (end == std::string::npos) return false;
    out = line.substr(at, end - at);
    return true;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

}  // namespace

std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::filesystem::path PeerProcess::ScriptPath() {
    return qc::test::SourceDir() / "tests" / "peer" / "peer.py";
}

PeerProcess::PeerProcess(const std::vector<std::string>& args, const std::string& script) {
    recordFile_ = dir_.path() / "record.jsonl";
    clientTicksFile_ = dir_.path() / "client-ticks";
    std::vector<std::string> argv = {"python3", ScriptPath().string(), "--port", "0", "--record",
                                     recordFile_.string(), "--client-ticks", clientTicksFile_.string()};
    if (!script.empty()) {
        auto scriptFile = dir_.path() / "script.txt";
        std::ofstream(scriptFile) << script;
        argv.push_back("--script");
        argv.push_back(scriptFile.string());
    }
    argv.insert(argv.end(), args.begin(), args.end());

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    // The peer's diagnostics go to a file beside its record, never into the test
    // runner's pipes.
    const std::string errFile = (dir_.path() / "peer-stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "python3", &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start python3");
    }
    pid_ = pid;
    outFd_ = fds[0];

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{outFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        ssize_t n = ::read(outFd_, &c, 1);
        if (n <= 0) break;
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (line.rfind("PORT ", 0) == 0) {
            port_ = static_cast<uint16_t>(std::stoi(line.substr(5)));
            // The clients this test starts from now on report their clock to this peer and,
            // stepped, keep their login and their ticks in step with it.
            for (const auto& [name, value] : HarnessEnvironment()) {
                const char* before = std::getenv(name);
                previousEnv_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
                ::setenv(name, value.c_str(), 1);
            }
            return;
        }
        line.clear();
    }
    Stop();
    throw std::runtime_error("the test peer did not start");
}

PeerProcess::~PeerProcess() {
    Stop();
    // Back to the peer before this one (or none), unless a later one took it over.
    const char* now = std::getenv(kTickFileVariable);
    if (port_ == 0 || now == nullptr || clientTicksFile_ != now) return;
    for (const auto& [name, before] : previousEnv_) {
        if (before) ::setenv(name, before->c_str(), 1);
        else ::unsetenv(name);
    }
}

std::vector<std::pair<const char*, std::string>> PeerProcess::HarnessEnvironment() const {
    // One fixed seed: the client's own random draws (the strollers' walks, the NPCs' rests)
    // are then the same in every run, not picked from the start's wall time. With seed 8
    // the demo map's strollers stand in front of none of the places the cases look at
    // (the cases that skip a covered sample check every sample); a case that needs another
    // seed sets its own on the client's command line.
    return {{kTickFileVariable, clientTicksFile_.string()},
            {"QCLIENT_HOLD_LOGIN", "1"},
            {"QCLIENT_LOCKSTEP", "1"},
            {"QCLIENT_RANDOM_SEED", "8"}};
}

void PeerProcess::Stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    if (outFd_ >= 0) {
        ::close(outFd_);
        outFd_ = -1;
    }
}

std::vector<PeerEvent> PeerProcess::Events() const {
    std::vector<PeerEvent> out;
    std::ifstream in(recordFile_);
    std::string line;
    while (std::getline(in, line)) {
        PeerEvent e;
        std::string v;
        if (!JsonField(line, "event", e.event)) continue;
        if (JsonField(line, "code", v)) e.code = std::stoi(v);
        if (JsonField(line, "payload", v)) e.payload = FromHex(v);
        if (JsonField(line, "t", v)) e.timeMs = std::stoll(v);
        e.line = line;
        out.push_back(std::move(e));
    }
    return out;
}

std::string PeerEvent::Field(const std::string& key) const {
    std::string v;
    return JsonField(line, key, v) ? v : std::string();
}

std::vector<PeerEvent> PeerProcess::Records() const {
    std::vector<PeerEvent> out;
    for (auto& e : Events()) {
        if (e.event == "record") out.push_back(e);
    }
    return out;
}

bool PeerProcess::PumpUntil(const std::function<bool(const std::vector<PeerEvent>&)>& done,
                            const std::function<void()>& pump, int timeoutMs) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (pump) pump();
        if (done(Events())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool PeerProcess::WaitClosed(int timeoutMs) const {
    return PumpUntil(
        [](const std::vector<PeerEvent>& events) {
            int open = 0;
            for (const PeerEvent& e : events) {
                if (e.event == "connect" || e.event == "connect_second") ++open;
                if (e.event == "close") --open;
            }
            return open <= 0;
        },
        nullptr, timeoutMs);
}

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'') out += "'\\''";
        else out.push_back(c);
    }
    return out + "'";
}

std::string RunPeerTool(const std::string& tool, const std::string& args) {
    const std::string command =
        "python3 " + Quote(qc::test::SourceDir().string() + "/tests/peer/" + tool) + " " + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[4096];
    size_t n;
    while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string EnterVillageScript() {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    if (entry.empty()) throw std::runtime_error("ground_records.py did not build the game entry");
    return "expect 25 5000\nsend 30 " + entry + "\n";
}

}  // namespace qc::test
