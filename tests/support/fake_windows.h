// The higher layers' windows for tests that reach only a few of them: every entry the
// service requires does nothing (no prompt is ever open), and the entries with a default
// keep it, so a test overrides just what it watches.
#pragma once

#include <cstdint>
#include <functional>

#include "core/services/windows_service.h"
#include "base/bytestring.h"

namespace qc::test {

class FakeWindows : public WindowsService {
public:
    void CreateCoreWindows() override {}
    void FreeCoreWindows() override {}
    void CreateRankingHandler() override {}
    void CreateMartialArtObjects(int32_t) override {}
    void FreeProgramObjects() override {}
    void CreateGameWindows(bool) override {}
    void FreeGameWindows() override {}
    void FreeSessionWindows() override {}
    void ShowBoxThen(const ByteString&, std::function<void()>) override {}
    bool PromptText(const ByteString&, TextCallback) override { return false; }
    void OpenRegistrationWindow() override {}
    void DropRegistrationWindow() override {}
    void OpenTopUpWindow() override {}
    void CloseSmallGames() override {}
};

}  // namespace qc::test
