// Fuzz target: the pet shark's and its race's records (code 172) into the windows and the
// race, through the client's own wiring: the input is a run of length-prefixed records
// (a length byte, then the sub-code and payload), so that a room list, a room, a race
// start, positions, bites and a result can follow one another. Between records the clock
// moves 300 ms and the running race ticks and draws. No crash, no hang, no read outside a
// picture or a racer table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/lix_selectform.h"
#include "games/sharks/lix_shark_race.h"
#include "games/sharks/lix_shark_rooms.h"
#include "handlers/horse_handlers.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace {

// Knows the two characters that the seeds use, 7 and 100. For any other id it returns false and
// leaves name untouched, so records with unknown ids take the path without a name.
class SharkFuzzNames final : public qc::WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    bool PlayerName(int32_t id, qc::ByteString& name) override {
        if (id != 7 && id != 100) return false;
        name = id == 7 ? "Me" : "Ann";
        return true;
    }
};

class SharkFuzzOwn final : public qc::OwnCharacterService {
public:
    // The same id as "Me" above and as the first racer in the seeds, so those records concern the
    // own character.
    int32_t OwnId() override { return 7; }
    void ApplyEnterInfo(const qc::ByteString&) override {}
    void LoadOwnRole(const qc::ByteString&) override {}
    int32_t MapId() override { return 0; }
};

// Everything one input needs, built anew for each input. Member order matters: each scoped global
// follows the object it points to, and since members are destroyed in reverse, the global is
// released before its object goes. The clock likewise precedes the scope that installs it.
struct SharkFuzzRig {
    qc::platform::ManualClock clock;
    qc::platform::ScopedClock useClock{clock};
    qc::test::TestClient client;
    qc::test::NoteRecorder notes;
    SharkFuzzNames world;
    SharkFuzzOwn own;
    qc::Tqo_MenuHandler handler;
    qc::ScopedGlobal<qc::Tqo_MenuHandler*> handlerGlobal{qc::MenuHandler(), &handler};
    qc::Tqo_TextInputForm prompt;
    qc::ScopedGlobal<qc::Tqo_TextInputForm*> promptGlobal{qc::TextInputForm(), &prompt};
    qc::TLix_SelectForm choice;
    qc::ScopedGlobal<qc::TLix_SelectForm*> choiceGlobal{qc::Lix_SelectForm(), &choice};
    qc::Tqo_Role role;
    qc::ScopedGlobal<qc::Tqo_Role*> roleGlobal{qc::OwnRole(), &role};
    qc::Tqo_SceneCtrl scene;
    qc::ScopedGlobal<qc::Tqo_SceneCtrl*> sceneGlobal{qc::SceneCtrl(), &scene};
    qc::test::SentCapture sent;

    SharkFuzzRig() {
        client.Context().messageLog.Set(&notes);
        client.Context().world.Set(&world);
        client.Context().ownCharacter.Set(&own);
        handler.AddForm(&prompt);
        handler.AddForm(&choice);
        role.Money = 100000;
        clock.SetMs(100000);
        qc::SetElapsedStart();
        // This state lives outside the rig, so it is reset here and again in the destructor to
        // keep one input's rooms and race from reaching the next.
        qc::HorseAndShark() = qc::HorseAndSharkState{};
    }
    // The body runs while all members are still alive, which the calls on scene and handler need.
    // A race still running is cancelled before the shared state is reset.
    ~SharkFuzzRig() {
        if (scene.RunningSmallGame()) scene.CancelSmallGame();
        qc::HorseAndShark() = qc::HorseAndSharkState{};
        // The list window exists only if something created it; when it is null, the room window
        // entry becomes null too and both are skipped. IsRegistered guards windows that exist but
        // were not added to this handler.
        qc::TLix_SharkRaceMenu* list = qc::Lix_SharkRaceMenu();
        for (qc::Tqo_GrBasic* w : {static_cast<qc::Tqo_GrBasic*>(list),
                                   list ? static_cast<qc::Tqo_GrBasic*>(list->RoomWindow) : nullptr})
            if (w != nullptr && handler.IsRegistered(w)) handler.RemoveForm(w);
    }
};

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // The length prefix is one byte, so a record may hold at most 255 bytes. The largest here is
    // the room record: 1 sub-code byte, 14 leading bytes and 5 racers of 26 bytes make 145.
    auto rec = [](const std::string& r) { return std::string(1, static_cast<char>(r.size())) + r; };
    auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
    const std::string room = std::string("\x03\x00\x00", 3) + i32(7) + std::string("\x02\x03\x01", 3) + i32(500);
    std::string details = std::string("\x03\x00", 2) + std::string(6, '\0') + std::string("\x03\x01", 2) + i32(500);
    // Two named racers and three places with id 0. The literal is split before "Fin" because F is
    // a hex digit and would otherwise be taken into the \x03 escape.
    for (int32_t id : {7, 100, 0, 0, 0})
        details += i32(id) + std::string("\x03" "Fin", 4) + std::string(13, '\0') + std::string("\x02\x00\x01\x00\x01", 5);
    const std::string start = std::string("\x1c\x01\x02\x03", 4) + "\x01" + i32(7) + "\x02" + f64(30) + "\x02" +
                              i32(100) + "\x04" + f64(28);
    const std::string positions =
        std::string("\x20", 1) + i32(7) + f64(35) + "\x01" + std::string("\x2c\x01", 2) + i32(100) + f64(20) + "\x02" +
        std::string("\x58\x02", 2);
    const std::string result = std::string("\x21", 1) + i32(100) + std::string("\x03\x00\x01\x00", 4) + i32(7) +
                               std::string("\x0c\x00\x00\x00", 4);
    // All six records stand in one seed because the rig lasts for one input: sent separately, the
    // positions, bites and result would meet a rig without a room or race.
    seeds.push_back(rec(std::string("\x17\x01\x00", 3) + room) + rec("\x1d" + details) + rec(start) + rec(positions) +
                    rec(std::string("\x25", 1) + i32(100) + i32(7)) + rec(result));
    // The pet shark's record, a rename, a training change, the attribute bytes.
    std::string shark(74, '\0');
    shark[0] = 3, shark[1] = 'F', shark[2] = 'i', shark[3] = 'n', shark[17] = 9, shark[25] = 50, shark[26] = 2;
    seeds.push_back(rec("\x0e" + shark) + rec("\x14" "Jaws") + rec(std::string("\x0f\x0a\x00\x01\x02", 5)) +
                    rec(std::string("\x16\x01\x02\x03\x04\x05", 6)));
    // A sixth room update, a count above five, a cut record.
    seeds.push_back(rec(std::string("\x17\x09\x00", 3) + room + room) + rec("\x19" + room) + rec(std::string("\x19\x03", 2)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The shortest useful input is a length byte and one record byte.
    if (size < 2) return 0;
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    SharkFuzzRig rig;
    qc::Tqo_PlainPic work;
    work.SetSize(800, 600);
    const std::string in(reinterpret_cast<const char*>(data), size);
    for (size_t at = 0; at + 1 < in.size();) {
        // Read as unsigned, so that a length such as 0x91 means 145 and not a negative number.
        const size_t length = static_cast<uint8_t>(in[at]);
        // substr stops at the end of the input: a length of 200 with 10 bytes left gives a 10-byte
        // record, which is still dispatched as a cut one.
        const qc::ByteString record = in.substr(at + 1, length);
        // Advances by the bytes really taken plus the length byte, so even a zero length moves on
        // and the loop ends.
        at += 1 + record.size();
        if (record.empty()) continue;
        rig.client.Context().Messages().Dispatch(rig.client.Context(), 172, record);
        // The clock moves before the update, so the tick sees the 300 ms as already passed. Update
        // and drawing follow each dispatched record, whether or not a race is running.
        rig.clock.AdvanceMs(300);
        rig.scene.UpdateSmallGame();
        rig.scene.DrawSmallGame(work);
        rig.handler.DrawAll();
    }
    return 0;
}
