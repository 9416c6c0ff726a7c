#include "base/not_built.h"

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
    std::string what(owner);
    what += ": ";
    what += operation;
    {
        std::lock_guard<std::mutex> hold(NotBuiltLock());
        if (Logged().find(what) != Logged().end()) return;
        Logged().insert(what);
    }
    LogWarning("not built: " + what);
}

void ResetNotBuiltLog() {
    std::lock_guard<std::mutex> hold(NotBuiltLock());
    Logged().clear();
}

}  // namespace qc
