/*
 * Connects the server's board-table messages to whichever table the scene is running. The handlers
 * find the table by its type, let it process the message, and end the game afterwards if the table
 * has asked for it. A player-left notice is routed by its kind byte through TableGameLeftActionOf
 * instead, and leaves a log note even without a running table. The same file creates the tables
 * and passes other kinds on to the puzzle factory.
 */
#include "games/board/table_handlers.h"

#include <string>

#include "core/client_context.h"
#include "games/board/puzzle_games.h"
#include "games/board/tb_gobang.h"
#include "games/board/tb_gogame.h"
#include "games/board/zil_chessman.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_poker.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

// The cast does the checking: the result is null without a scene, without a running game, or when
// another kind of game is running.
TB_GoGame* RunningGoTable() {
    return SceneCtrl() ? dynamic_cast<TB_GoGame*>(SceneCtrl()->RunningSmallGame()) : nullptr;
}

Tzil_ChessMan* RunningChessTable() {
    return SceneCtrl() ? dynamic_cast<Tzil_ChessMan*>(SceneCtrl()->RunningSmallGame()) : nullptr;
}

void ChessTableLeft(int32_t id, uint8_t reason) {
    if (Tzil_ChessMan* table = RunningChessTable()) {
        table->PlayerLeft(id, reason);
        // The table only requests its end, and it is ended here once PlayerLeft has returned, so
        // that it is not destroyed inside its own method. `table` must not be used after this.
        if (table->endRequested) SceneCtrl()->EndSmallGame();
        return;
    }
    // Without a running table the static text function gets null for the table, and the note goes
    // straight to the log.
    Context().MessageLog().AddNote(Tzil_ChessMan::PlayerLeftText(nullptr, id, reason), 0);
}

TB_GoBang* RunningGoBangTable() {
    return SceneCtrl() ? dynamic_cast<TB_GoBang*>(SceneCtrl()->RunningSmallGame()) : nullptr;
}

void GoBangTableLeft(int32_t id, uint8_t reason) {
    if (TB_GoBang* table = RunningGoBangTable()) {
        table->PlayerLeft(id, reason);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
        return;
    }
    Context().MessageLog().AddNote(TB_GoBang::PlayerLeftText(nullptr, id, reason), 0);
}

void GoTableLeft(int32_t id, uint8_t reason) {
    if (TB_GoGame* table = RunningGoTable()) {
        table->PlayerLeft(id, reason);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
        return;
    }
    Context().MessageLog().AddNote(TB_GoGame::PlayerLeftText(nullptr, id, reason), 0);
}

// The chess-mahjong and card tables tell who left, table or not: the name of the seat
// the player holds, else the name of the player in view, else nothing.
template <class Table>
void SeatTableLeft(int32_t id, uint8_t reason) {
    // The seat search starts at index 1, so entry 0 is not looked at. Any other reason than 1 or 2
    // logs the bare name, and an unknown player still gets a note.
    ByteString name;
    if (const Table* table = SceneCtrl() ? dynamic_cast<const Table*>(SceneCtrl()->RunningSmallGame()) : nullptr)
        for (size_t s = 1; s < table->seats.size(); ++s)
            if (table->seats[s].Id == id) name = table->seats[s].Name;
    if (name.empty() && PlayerManager() != nullptr)
        if (const Tqo_Player* p = PlayerManager()->Find(id)) name = p->GetName();
    if (reason == 1) name += "筹码不足，无法进行游戏...";
    else if (reason == 2) name += "离开游戏";
    Context().MessageLog().AddNote(name, 0);
}

}  // namespace

// These kind numbers are not those of CreateBoardTableGame: Go is 1 here and 36 there.
TableGameLeftAction TableGameLeftActionOf(uint8_t kind) {
    switch (kind) {
    case 1: return GoTableLeft;
    case 2: return ChessTableLeft;
    case 4: return GoBangTableLeft;
    case 5: return SeatTableLeft<TLix_ChessMJ>;
    case 6: return SeatTableLeft<TLix_Poker>;
    default: return nullptr;
    }
}

void RegisterBoardTableHandlers(MessageRegistry& m) {
    // Ignored while no Go table runs. A message that leaves the table ends it here, after
    // the table's own handling has returned.
    m.Register(184, 100, 106, "TB_GoGame.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        TB_GoGame* table = RunningGoTable();
        if (!table) return;
        table->HandleMessage(sub, r);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
    });
    m.Register(184, 110, 114, "TB_GoBang.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        TB_GoBang* table = RunningGoBangTable();
        if (!table) return;
        table->HandleMessage(sub, r);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
    });
    m.Register(184, 70, 78, "Tzil_ChessMan.HandleMessage", [](ClientContext&, PayloadReader& r) {
        const uint8_t sub = r.Byte();
        Tzil_ChessMan* table = RunningChessTable();
        if (!table) return;
        table->HandleMessage(sub, r);
        if (table->endRequested) SceneCtrl()->EndSmallGame();
    });
    m.Register(184, 198, 198, "TableGamePlayerLeft", [](ClientContext&, PayloadReader& r) {
        // The sub-code is read only to move past it. The fields take 1 + 1 + 4 + 1 = 7 bytes, the
        // size given in the RecordShape below.
        r.Byte();
        const uint8_t kind = r.Byte();
        const int32_t id = r.Int32();
        const uint8_t reason = r.Byte();
        // Only the five table kinds above have a player-left notice (a mahjong player's
        // leaving comes as 184/38); any other kind byte is ignored.
        if (const TableGameLeftAction action = TableGameLeftActionOf(kind)) action(id, reason);
    }, RecordShape{7});
}

// Kinds not listed fall through to the puzzle factory, so a null from there is the answer for an
// unknown kind.
std::unique_ptr<SmallGame> CreateBoardTableGame(int32_t kind) {
    if (kind == 36) return std::make_unique<TB_GoGame>();
    if (kind == 37) return std::make_unique<Tzil_ChessMan>();
    if (kind == 39) return std::make_unique<TB_GoBang>();
    return CreatePuzzleGame(kind);
}

}  // namespace qc
