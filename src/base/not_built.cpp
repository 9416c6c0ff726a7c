#include "base/not_built.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>

#include "base/diag.h"

namespace qc {
namespace {

std::mutex& NotBuiltLock() {
    static std::mutex m;
    return m;
}

std::set<std::string, std::less<>>& Logged() {
    static std::set<std::string, std::less<>> logged;
    return logged;
}

}  // namespace

void LogNotBuilt(std::string_view owner, std::string_view operation) {
    // Most calls repeat a gap already logged, some of them every frame for every fighter:
    // the key is put together on the stack when it fits, so a repeat costs no allocation.
    std::array<char, 256> buffer;
    const size_t size = owner.size() + 2 + operation.size();
    std::string longKey;
    std::string_view what;
    if (size <= buffer.size()) {
        std::copy(owner.begin(), owner.end(), buffer.begin());
        buffer[owner.size()] = ':';
        buffer[owner.size() + 1] = ' ';
        std::copy(operation.begin(), operation.end(), buffer.begin() + static_cast<ptrdiff_t>(owner.size() + 2));
        what = std::string_view(buffer.data(), size);
    } else {
        longKey = std::string(owner) + ": " + std::string(operation);
        what = longKey;
    }
    {
        std::lock_guard<std::mutex> hold(NotBuiltLock());
        if (Logged().find(what) != Logged().end()) return;
        Logged().emplace(what);
    }
    LogWarning("not built: " + std::string(what));
}

void ResetNotBuiltLog() {
    std::lock_guard<std::mutex> hold(NotBuiltLock());
    Logged().clear();
}

}  // namespace qc
