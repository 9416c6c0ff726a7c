// What the shark windows' and the race's tests run on: the client's own wiring with a
// player list of three names, the own id, the real prompt, choice window and scene
// controller, a stepped clock, and the messages caught before the socket.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/shark_link.h"
#include "games/lix_selectform.h"
#include "games/sharks/lix_shark_rooms.h"
#include "handlers/horse_handlers.h"
#include "base/game_tick.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {

constexpr int32_t kSharkOwn = 7, kSharkAnn = 100, kSharkBob = 200;

class SharkNamesWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    // An unknown id returns false and leaves name as it was; a test can add or erase entries in
    // names to change who is known.
    bool PlayerName(int32_t id, ByteString& name) override {
        const auto it = names.find(id);
        if (it == names.end()) return false;
        name = it->second;
        return true;
    }
    std::map<int32_t, ByteString> names{{kSharkOwn, "Me"}, {kSharkAnn, "Ann"}, {kSharkBob, "Bob"}};
};

class SharkOwnId final : public OwnCharacterService {
public:
    int32_t OwnId() override { return id; }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t id = kSharkOwn;
};

// One entry of 14 bytes: table 2, status 1, host 4, players, limit and currency 1 each, stake 4.
inline ByteString SharkRoomBytes(uint16_t table, uint8_t status, int32_t host, uint8_t players, uint8_t limit,
                          uint8_t currency, int32_t stake) {
    return U16(table) + B(status) + I32(host) + B({players, limit, currency}) + I32(stake);
}

struct SharkSeat {
    int32_t id = 0;
    uint8_t ready = 0;
};

inline ByteString SharkRoomRecord(uint16_t table, uint8_t limit, uint8_t currency, int32_t stake,
                           const std::vector<SharkSeat>& seats) {
    // A 14-byte head, six of its bytes zero, then five seats of 26 bytes: 144 bytes in all.
    ByteString r = U16(table) + ByteString(6, '\0') + B({limit, currency}) + I32(stake);
    // Five seats are written whatever the list holds: missing ones get id 0 and ready 0, and
    // entries past the fifth are dropped.
    for (std::size_t s = 0; s < 5; ++s) {
        const SharkSeat seat = s < seats.size() ? seats[s] : SharkSeat{};
        ByteString name(17, '\0');
        // The name is a length byte followed by 16 bytes of text, so 3 precedes "Fin" and the rest
        // stays zero. Empty seats carry it too.
        name[0] = 3;
        name.replace(1, 3, "Fin");
        // The first number after the name differs by seat, 2 for seat 0 up to 6 for seat 4, so a
        // mixed-up seat shows.
        r += I32(seat.id) + name + U16(static_cast<uint16_t>(s + 2)) + U16(1) + B(seat.ready);
    }
    return r;
}

class SharkWiresTest : public ::testing::Test {
protected:
    SharkWiresTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        client_.Context().world.Set(&world_);
        client_.Context().ownCharacter.Set(&own_);
        handler_.AddForm(&prompt_);
        handler_.AddForm(&choice_);
        role_.Money = 1000;
        clock_.SetMs(100000);
        // Comes after SetMs, so that the start is taken with the clock already at 100000.
        SetElapsedStart();
        HorseAndShark() = HorseAndSharkState{};
    }
    ~SharkWiresTest() override {
        // The destructor body runs before any member is destroyed, so the game is cancelled while
        // the scene, role and client still exist.
        if (scene_.RunningSmallGame()) scene_.CancelSmallGame();
        HorseAndShark() = HorseAndSharkState{};
        // The room window is read through the list, hence the null test before it; a window
        // already unregistered is skipped.
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(Lix_SharkRaceMenu()),
                               Lix_SharkRaceMenu() ? static_cast<Tqo_GrBasic*>(Lix_SharkRaceMenu()->RoomWindow) : nullptr})
            if (w != nullptr && handler_.IsRegistered(w)) handler_.RemoveForm(w);
    }
    void Msg(uint8_t sub, const ByteString& rest = {}) {
        client_.Context().Messages().Dispatch(client_.Context(), 172, B(sub) + rest);
    }
    // List and Room dereference without a check: the list, and for Room its room window, must
    // exist first.
    TLix_SharkRaceMenu& List() { return *Lix_SharkRaceMenu(); }
    TLix_SmallMenu& Room() { return *Lix_SharkRaceMenu()->RoomWindow; }
    std::vector<ByteString> Row(int r) {
        std::vector<ByteString> out;
        for (const auto& line : List().Lines[r]) out.push_back(line.Text);
        return out;
    }
    void Type(int32_t n) {
        // The number goes in as text and through Ok, the same path for every amount a test enters.
        prompt_.TextEditor->SetText(std::to_string(n));
        prompt_.Ok();
    }
    void Pick(int32_t line) {
        choice_.Highlighted = static_cast<uint8_t>(line);
        choice_.Choose();
    }
    // A click on a row, as the mouse picks it.
    void Select(uint8_t row) {
        List().HoveredRow = row;
        List().MouseDown(0, 0, 0);
    }
    // Taking the notes empties the recorder, so each call returns just those added since the last.
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }

    // Members are destroyed in reverse order: the clock comes first so that it outlasts everything
    // below, and each object precedes the ScopedGlobal pointing at it, so the global is restored
    // before its object goes.
    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    TestClient client_;
    NoteRecorder notes_;
    QuestionRecorder questions_;
    SharkNamesWorld world_;
    SharkOwnId own_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    TLix_SelectForm choice_;
    ScopedGlobal<TLix_SelectForm*> choiceGlobal_{Lix_SelectForm(), &choice_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    SentCapture sent_;
};

}  // namespace qc::test
