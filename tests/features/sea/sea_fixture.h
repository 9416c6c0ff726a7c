// A client of its own for the sea tests: the own character (id 7), a message sender whose
// queue the tests read, a message log that keeps its notes, the game tick at 10,000 ms and
// a data root of its own (no ship tables unless a test writes them). The single instances
// are the test's own too: the sea pictures decoded from one test's data root would
// otherwise stay cached under their names for the next.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/client_context.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/sent_capture.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"

namespace qc::test {

using SeaTestLog = NoteRecorder;

class SeaFixture : public ::testing::Test {
protected:
    SeaFixture() {
        oldData_ = DataRoot();
        oldClient_ = ClientRoot();
        SetDataRoots(dir_.path(), dir_.path());
        client_.Context().messageLog.Set(&log_);
        role_.CharacterId = 7;
        SetTickNow(10000);
    }
    ~SeaFixture() override {
        ClearTickNow();
        SetDataRoots(oldData_, oldClient_);
    }

    std::vector<ByteString> Sent() const { return capture_.Normal(); }
    void ClearSent() { capture_.Clear(); }
    // Dispatches one record of code 186 through the client's registry.
    void Receive(const ByteString& payload) { client_.Context().Messages().Dispatch(client_.Context(), 186, payload); }

    TempDir dir_;
    std::string oldData_, oldClient_;
    TestClient client_{TestClient::Options{.ownState = true}};
    SeaTestLog log_;
    Tqo_Role role_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
};

}  // namespace qc::test
