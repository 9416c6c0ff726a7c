// A stage controller on scripted sockets and a hand-set clock, in a test client context
// (services, every subsystem's message handlers, message box and session globals of its
// own) with its log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_window_link.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "net/qo_comm.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "support/test_client.h"

namespace qc::test {

// The game stage's work as a record of the calls, in their order.
class FakeGameStage final : public GameStageService {
public:
    void ShowPlayTimeNotices() override { calls.push_back("notices"); }
    void SendAddressReport() override { calls.push_back("address"); }
    void Walk() override { calls.push_back("walk"); }
    void HelperTick() override { calls.push_back("helper"); }
    bool AutoReconnectOn() override { return autoReconnect; }
    bool CaptureResumeState(StageSession& s) override {
        return capture ? capture(static_cast<Tqo_StageCtrl&>(s)) : false;
    }
    void SetAutoResume(bool) override {}
    ByteString FilterShownText(const ByteString& text) override { return text; }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    bool autoReconnect = false;
    std::function<bool(Tqo_StageCtrl&)> capture;
};

// The main window's screen as a record: backgrounds loaded and freed, stages drawn, cursors.
class FakeStageScreen final : public StageScreenService {
public:
    void LoadBackground(int stage) override { loads.push_back(stage); }
    void FreeBackground() override { ++frees; }
    void DrawStage(int stage) override { draws.push_back(stage); }
    void SetCursor(int cursor) override { cursors.push_back(cursor); }

    std::vector<int> loads;
    int frees = 0;
    std::vector<int> draws;
    std::vector<int> cursors;
};

class StageFixture : public ::testing::Test {
protected:
    StageFixture()
        : clockScope_(clock_),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        // Far beyond any start reference another test may have taken from the real clock.
        clock_.SetMs(100000000000000ull);
        Services().gameStage.Set(&gameStage_);
        Services().stageScreen.Set(&screen_);
    }

    // Creates the controller (stage 0); services can be installed before.
    void Create() {
        if (realSockets_) {
            stage_ = std::make_unique<Tqo_StageCtrl>();
        } else {
            stage_ = std::make_unique<Tqo_StageCtrl>([this] {
            auto s = std::make_unique<platform::ScriptedClientSocket>();
            sockets_.push_back(s.get());
            return std::unique_ptr<platform::ClientSocket>(std::move(s));
            });
        }
        CurrentSession() = stage_.get();
        stage_->ServerAddress = "127.0.0.1";
        stage_->ServerPort = 7000;
    }

    // Created and moved on to the login stage.
    void CreateInLogin() {
        Create();
        stage_->LeaveStage();
    }

    // In the login stage with the connection up (the login message is queued).
    void CreateConnected() {
        CreateInLogin();
        stage_->ConnectAndLogin("player01", "Secret Pw");
        Socket().AcceptConnection();
        Commute()->PollSocket();
    }

    platform::ScriptedClientSocket& Socket() { return *sockets_.at(0); }

    void Feed(uint8_t code, const std::string& payload) {
        Commute()->ReceivedCodes.push_back(code);
        Commute()->ReceivedPayloads.push_back(payload);
    }

    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    bool Logged(const std::string& part) const {
        for (const auto& l : log_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }

    MessageRegistry& Messages() { return client_.Context().Messages(); }
    // Records dropped by a failing handler so far.
    uint64_t Dropped() { return Messages().DroppedRecords(); }

    // Codes of the messages waiting on the normal queue.
    std::vector<int> QueuedCodes() const {
        std::vector<int> codes;
        for (const auto& m : Commute()->NormalQueue) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }

    ClientContext& Services() { return client_.Context(); }
    Tqo_MessageForm& Box() { return client_.Box(); }

    TestClient client_;
    FakeGameStage gameStage_;
    FakeStageScreen screen_;
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_;
    std::vector<std::string> log_;
    ScopedLogSink sink_;
    bool realSockets_ = false;  // the POSIX socket instead of scripted ones
    std::vector<platform::ScriptedClientSocket*> sockets_;
    std::unique_ptr<Tqo_StageCtrl> stage_;

public:
    ~StageFixture() override { stage_.reset(); }
};

}  // namespace qc::test
