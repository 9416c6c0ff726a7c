// One client context for a test, in place of long lists of scoped globals: the
// composition root's services installed in a context of the test's own, a seeded random
// source, and the session state of the application layer (the connection, the message
// builder, the stage controller and its account windows, the session values, the
// keep-alive, the main window's link, the launcher's arguments and the batch card
// top-up) set back to its starting value for the test and restored afterwards. The game
// tick's start reference and stored tick, which a test (or the main window's start)
// takes from its own clock, are put back as they were, so that the next test's clock
// does not read against them. The single instances the context adopted are freed at the
// end; then the previous values come back.
#pragma once

#include <cstdint>
#include <memory>

#include "core/card_topup.h"
#include "core/client_context.h"
#include "core/main_window_link.h"
#include "app/qo_darkcodeform.h"
#include "app/qo_loginform.h"
#include "app/qo_newroleform.h"
#include "app/qo_stagectrl.h"
#include "base/globals.h"
#include "base/random.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "net/wire.h"
#include "support/game_tick_scope.h"
#include "windows/qo_messageform.h"

namespace qc::test {

class TestClient {
public:
    struct Options {
        uint32_t seed = 1;
        bool handlers = true;    // every subsystem's message handlers registered
        bool services = true;    // the composition root's services (false: every one null)
        bool messageBox = true;  // MessageForm is Box() (false: no message box)
        // Single instances of the test's own, freed with it (true for a test that loads
        // the data set, whose tables would otherwise stay for the tests after it).
        bool ownState = false;
    };
    TestClient() : TestClient(Options{}) {}
    explicit TestClient(Options options);
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    ClientContext& Context() { return *context_; }
    RandomSource& RandomDraws() { return random_.Source(); }
    // The message box the services show (a real one, not registered anywhere).
    Tqo_MessageForm& Box() { return box_; }

private:
    // Put back last: the single instances freed with the context may still read the tick.
    GameTickScope tick_;
    std::unique_ptr<ClientContext> context_;
    ScopedContext use_{*context_};
    ScopedRandom random_;
    Tqo_MessageForm box_;
    ScopedGlobal<Tqo_MessageForm*> boxGlobal_;
    ScopedGlobal<Tqo_Commute*> commute_{Commute(), nullptr};
    ScopedGlobal<Tqo_MsgSender*> sender_{MsgSender(), nullptr};
    ScopedGlobal<StageSession*> stage_{CurrentSession(), nullptr};
    ScopedGlobal<Tqo_LoginForm*> login_{LoginForm(), nullptr};
    ScopedGlobal<Tqo_DarkCodeForm*> dark_{DarkCodeForm(), nullptr};
    ScopedGlobal<Tqo_NewRoleForm*> newRole_{NewRoleForm(), nullptr};
    ScopedGlobal<SessionValues> session_{Session(), SessionValues{}};
    ScopedGlobal<TPing> ping_{Ping(), TPing{}};
    ScopedGlobal<TMainWindowLink> link_{MainWindowLink(), TMainWindowLink{}};
    ScopedGlobal<LaunchArguments> launch_{LaunchArgs(), LaunchArguments{}};
    // A batch an earlier test left running would refuse the next test's card window.
    ScopedGlobal<TForm4> batchTopUp_{BatchTopUp(), TForm4{}};
};

}  // namespace qc::test
