/*
 * Routes the casino sub-codes of a server event to the windows that answer them, taking each field
 * from the payload in the order it was sent. Sub-codes 96 to 98 drive the slot machine held in the
 * Laba() slot, the others the poke board, the online machine, the ranking and the treasure box.
 * Windows are reached through global slots that may be null, so the code tests a slot before it
 * uses the window. FreeCasinoWindows empties the slots at the end.
 */
#include "games/casino/casino_messages.h"

#include "core/client_context.h"
#include "games/casino/gup_keyking.h"
#include "games/casino/gup_laba.h"
#include "games/casino/uvo_laba.h"
#include "games/casino/uvo_laba_select2.h"
#include "games/casino/uvo_showbmp.h"
#include "games/casino/xq_online_laba.h"
#include "games/uvo_happypoke.h"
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
        // The window is made on the first accepted opening; while the slot is filled, later
        // openings show the same one again.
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
    // These two bytes still have to be read, because the outcome is the third byte of the payload.
    r.UInt16();  // not used
    const uint8_t outcome = r.Byte();
    if (Laba() != nullptr) Laba()->BeginDoubleUp(outcome);
}

}  // namespace

void GamesCasinoLink::CasinoMessage(uint8_t sub, PayloadReader& r) {
    if (sub >= 96 && sub <= 98) return SlotMachineAnswer(sub, r);
    switch (sub) {
    case 101: return TUvo_HappyPoke::ShowBoard(r);
    case 102: return TUvo_HappyPoke::UpdateBoard(r);
    case 103: return TUvo_HappyPoke::PokeResult(r);
    case 104:
        if (HappyPoke() != nullptr) HappyPoke()->Close();
        return;
    case 112: return TXq_Online_Laba::ShowPrizes(r);
    case 113: {
        // The fields are read into locals first: C++ leaves the order of evaluating call arguments
        // open, so reads placed inside the call could swap fields.
        const uint8_t kind = r.Byte();
        const uint16_t id = r.UInt16();
        const uint8_t count = r.Byte();
        return TXq_Online_Laba::BeginSpin(kind, id, count);
    }
    case 120: return TGup_KeyKing::ShowRanking(r);
    default: break;
    }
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
}

// The qc:: prefix picks the free function; without it the name would find this member and call
// itself without end.
void GamesCasinoLink::OpenBoxPicture(uint8_t kind) { qc::OpenBoxPicture(kind); }

bool GamesCasinoLink::OnlineSlotMachineOpen() { return OnlineLaba() != nullptr; }

bool GamesCasinoLink::StoreBoxItemIndex(int32_t index) {
    // False tells the caller that no window took the index.
    if (GupLaba() == nullptr) return false;
    GupLaba()->StoredBagIndex = index;
    return true;
}

namespace {

template <typename T>
void FreeCasinoWindow(T*& slot) {
    // Works on a copy of the pointer, since a window's destructor may clear the slot itself. The
    // form is unregistered before the delete so that the menu handler keeps no pointer to freed
    // memory.
    T* const w = slot;
    if (w == nullptr) return;
    if (MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
    delete w;
    slot = nullptr;
}

}  // namespace

void FreeCasinoWindows() {
    FreeCasinoWindow(HappyPoke());
    FreeCasinoWindow(KeyKing());
    FreeCasinoWindow(OnlineLaba());
    FreeCasinoWindow(LabaSelect2());
    FreeCasinoWindow(ShowBmp());
    FreeCasinoWindow(GupLaba());
    FreeCasinoWindow(Laba());
}

}  // namespace qc
