#include "games/casino/casino_messages.h"

#include <string>

#include "base/not_built.h"
#include "core/client_context.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/uvo_showbmp.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

void CasinoNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// 96 to 98: the slot machine opens, spins and doubles up.
void SlotMachineAnswer(uint8_t sub, PayloadReader& r) {
    if (sub == 96) {
        const uint8_t result = r.Byte();
        if (result == 2) return CasinoNote("点数不足");
        if (result == 3) return CasinoNote("资格不符");
        if (result == 4) return CasinoNote("物品种类不对");
        if (result != 1) return;
        if (Laba() == nullptr) {
            Laba() = new TUvo_Laba();
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(Laba());
        }
        Laba()->Open();
        return;
    }
    if (sub == 97) {
        const uint16_t id = r.UInt16();
        if (id == 0) return CasinoNote("点数不足");
        if (Laba() != nullptr) Laba()->BeginSpin(id);
        return;
    }
    r.UInt16();  // not used
    const uint8_t outcome = r.Byte();
    if (Laba() != nullptr) Laba()->BeginDoubleUp(outcome);
}

}  // namespace

void GamesCasinoLink::CasinoMessage(uint8_t sub, PayloadReader& r) {
    if (sub >= 96 && sub <= 98) return SlotMachineAnswer(sub, r);
    if (sub == 115) return TGup_Laba::ShowBox(r);
    if (sub == 116) {
        const uint8_t kind = r.Byte();
        const uint16_t id = r.UInt16();
        const uint8_t count = r.Byte();
        return TGup_Laba::BeginSpin(kind, id, count);
    }
    if (sub == 119) {
        if (GupLaba() != nullptr) GupLaba()->RefreshKeyCounts();
        return CasinoNote("加码成功..");
    }
    // The poke board, the online slot machine and the box ranking are later windows.
    LogNotBuilt("casino", "server message 50/" + std::to_string(sub));
}

void GamesCasinoLink::OpenBoxPicture(uint8_t kind) { qc::OpenBoxPicture(kind); }

bool GamesCasinoLink::StoreBoxItemIndex(int32_t index) {
    if (GupLaba() == nullptr) return false;
    GupLaba()->StoredBagIndex = index;
    return true;
}

void FreeCasinoWindows() {
    if (TUvo_ShowBmp* w = ShowBmp()) {
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
        delete w;
    }
    if (TGup_Laba* w = GupLaba()) {
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
        delete w;
    }
    if (TUvo_Laba* w = Laba()) {
        if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
        delete w;
    }
}

}  // namespace qc
