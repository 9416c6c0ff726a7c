#include "platform/web_page.h"

#include <spawn.h>
#include <sys/wait.h>

#include "base/single_state.h"

extern char** environ;

namespace qc::platform {
namespace {

bool PlainWebAddress(const std::string& a) {
    if (a.rfind("https://", 0) != 0 && a.rfind("http://", 0) != 0) return false;
    for (const char c : a)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

}  // namespace

WebPageRecorder& WebPages() { return Instance<WebPageRecorder>(); }

bool OpenWebPage(const std::string& address) {
    if (!PlainWebAddress(address)) return false;
    WebPageRecorder& recorder = WebPages();
    if (recorder.active) {
        recorder.opened.push_back(address);
        return true;
    }
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The game's loop must not wait for the browser: the ended starters of earlier pages
    // are collected here instead, by their own ids.
    std::vector<int>& running = recorder.starters;
    for (auto it = running.begin(); it != running.end();) {
        int status = 0;
        it = waitpid(*it, &status, WNOHANG) != 0 ? running.erase(it) : it + 1;
    }
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    running.push_back(pid);
    return true;
}

}  // namespace qc::platform
