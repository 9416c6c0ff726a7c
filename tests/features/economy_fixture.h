// The fixture of the economy tests: a test client with the economy's handlers, an own
// character, item records of the test's own, the messages the client queued and the notes
// it wrote.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "net/qo_comm.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/own_role_service.h"
#include "world/qo_role.h"
#include "support/note_recorder.h"

namespace qc::test {

class EconomyItemScope : public ItemTableScope {
public:
    EconomyItemScope() : ItemTableScope(29500) {}
    ItemRd& Add(uint16_t id, uint8_t kind, uint8_t tradeClass = 0, uint8_t weight = 1, const char* name = "货") {
        ItemRd& r = ItemTableScope::Add(id, kind, name);
        r.TradeClass = tradeClass;
        r.Weight = weight;
        return r;
    }
};

using EconomyNotes = NoteRecorder;

// Little-endian bytes of `v` in `width` bytes.
inline std::string EcoLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().ownCharacter.Own(std::make_unique<RoleCharacterService>());
        role_.WeightBase = 1000;
        role_.SetCharacterId(5000);
        // The command panel's talk target lives for the whole program: a test that talked
        // to a shop's NPC before would make a closing shop here send that NPC's farewell.
        client_.Context().Windows().SetTalkTarget(0);
    }

    void Dispatch(uint8_t code, const std::string& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }
    void ClearSent() { capture_.Clear(); }
    const std::vector<ByteString>& Notes() const { return notes_.notes; }

    EconomyItemScope items_;
    EconomyNotes notes_;
    TestClient client_;
    SentCapture capture_;
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
};

}  // namespace qc::test
