// A stage controller on scripted sockets and a hand-set clock, with a message box, the
// log lines and every global it touches restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window_link.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "base/globals.h"
#include "net/qo_comm.h"
#include "net/wire.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "windows/qo_messageform.h"

namespace qc::test {

class StageFixture : public ::testing::Test {
protected:
    StageFixture()
        : clockScope_(clock_),
          commuteScope_(Commute, nullptr),
          messageScope_(MessageForm, &box_),
          sessionScope_(Session, SessionValues{}),
          windowScope_(MainWindowLink, TMainWindowLink{}),
          pingScope_(Ping, TPing{}),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        // Far beyond any start reference another test may have taken from the real clock.
        clock_.SetMs(100000000000000ull);
    }

    // Creates the controller (stage 0); hooks can be set before.
    void Create() {
        if (realSockets_) {
            stage_ = std::make_unique<Tqo_StageCtrl>(hooks_);
        } else {
            stage_ = std::make_unique<Tqo_StageCtrl>(hooks_, [this] {
            auto s = std::make_unique<platform::ScriptedClientSocket>();
            sockets_.push_back(s.get());
            return std::unique_ptr<platform::ClientSocket>(std::move(s));
            });
        }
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
        Commute->PollSocket();
    }

    platform::ScriptedClientSocket& Socket() { return *sockets_.at(0); }

    void Feed(uint8_t code, const std::string& payload) {
        Commute->ReceivedCodes.push_back(code);
        Commute->ReceivedPayloads.push_back(payload);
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

    // Codes of the messages waiting on the normal queue.
    std::vector<int> QueuedCodes() const {
        std::vector<int> codes;
        for (const auto& m : Commute->NormalQueue) codes.push_back(static_cast<uint8_t>(m[0]));
        return codes;
    }

    platform::ManualClock clock_;
    platform::ScopedClock clockScope_;
    ScopedGlobal<Tqo_Commute*> commuteScope_;
    Tqo_MessageForm box_;
    ScopedGlobal<Tqo_MessageForm*> messageScope_;
    ScopedGlobal<SessionValues> sessionScope_;
    ScopedGlobal<TMainWindowLink> windowScope_;
    ScopedGlobal<TPing> pingScope_;
    std::vector<std::string> log_;
    ScopedLogSink sink_;
    Tqo_StageCtrl::Hooks hooks_;
    bool realSockets_ = false;  // the POSIX socket instead of scripted ones
    std::vector<platform::ScriptedClientSocket*> sockets_;
    std::unique_ptr<Tqo_StageCtrl> stage_;

public:
    ~StageFixture() override { stage_.reset(); }
};

}  // namespace qc::test
