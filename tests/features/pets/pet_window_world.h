// What the pet window tests stand on: a client context with a note recorder, a menu
// handler, a captured connection, the own character and the man and player lists, and
// the game options.
#pragma once

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "net/qo_comm.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc::test {

struct PetWindowWorld {
    PetWindowWorld() { client.Context().messageLog.Set(&log); }
    // What went out since the last call.
    std::vector<ByteString> Sent() {
        std::vector<ByteString> s = capture.Normal();
        capture.Clear();
        return s;
    }

    TestClient client;
    NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
    Tqo_GameSet options;
    ScopedGlobal<Tqo_GameSet*> optionsGlobal{GameSet(), &options};
};

}  // namespace qc::test
