// Arbitrary code-184 payloads through one lobby table chosen by the first byte: the
// chess-mahjong table, the card table, the Go table (the Chinese chess table for a first
// byte of 128 or more) or the five-in-a-row table (a run of messages on one table, with
// ticks, frames and presses between them), and arbitrary cards through the card rules. No crash; a reader running short raises the game's own error,
// which the dispatcher would drop.
#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/board/tb_gobang.h"
#include "games/board/tb_gogame.h"
#include "games/board/zil_chessman.h"
#include "games/tables/card_rules.h"
#include "games/tables/chess_mj_rules.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_poker.h"

namespace {

// Feeds the records of `data` from `i` on to a table whose sub-codes run from `first` for
// `count` codes; after each record the clock moves on, a frame is drawn and the mouse
// presses where `sub` points.
template <class Table>
void FeedTableRecords(Table& table, const uint8_t* data, size_t size, size_t i, uint8_t first, uint8_t count,
                      qc::Tqo_PlainPic& work) {
    while (i + 1 < size) {
        const uint8_t sub = static_cast<uint8_t>(first + data[i] % count);
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        const std::string payload(reinterpret_cast<const char*>(data + i + 2), length);
        i += 2 + length;
        try {
            qc::PayloadReader r(payload);
            table.HandleMessage(sub, r);
        } catch (const qc::GameError&) {
        }
        qc::SetTickNow(qc::TickNow() + 400);
        table.Draw(work, 355, 115);
        table.MouseDown(0, 0, 285 + 21 * (sub % 19), 45 + 21 * (data[i - 1] % 19));
        // The chess table moves a picked piece on the release, one point lower.
        if constexpr (std::is_same_v<Table, qc::Tzil_ChessMan>)
            table.MouseUp(0, 0, 285 + 21 * (sub % 19), 95 + 21 * (data[i - 1] % 19));
    }
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x04\x04\x05\x01\x02\x03\x05\x08\x05", 9));
    seeds.push_back(std::string("\x09\x0a\x01\x00\x00\x00\x07\x01\x00\x00\x00\x06\x06\x05", 14));
    // Go: a new game, a stone, a capture list and a ko point.
    seeds.push_back(std::string("\x02\x00\x09\x01\x0a\x00\x00\x00\x14\x00\x00\x00\x01\x06\x01\x01\x03\x03\x01\x00"
                                "\x02\x02\x03\x03\x06\x02\x03\x03", 28));
    // Chinese chess: a new game, the opponent's soldier, a check, a result.
    seeds.push_back(std::string("\x82\x06\x0c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x0c\x37"
                                "\x2e\x08\x00\x04\x05\x00\x00\x00\x00\x03", 29));
    // Five in a row: a new game, a stone, a win.
    seeds.push_back(std::string("\x03\x00\x09\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01\x06\x02\x02\x04\x04\x01\x00"
                                "\x02\x01\x01", 23));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qc::SetTickNow(1000);
    if (size > 0 && data[0] % 4 != 0) {
        qc::ClientContext context;
        qc::ScopedContext scope{context};
        qc::Tqo_PlainPic work;
        work.SetSize(800, 600);
        if (data[0] % 4 == 1) {
            qc::TLix_Poker cards;
            FeedTableRecords(cards, data, size, 1, 199, 8, work);
        } else if (data[0] % 4 == 2 && data[0] >= 128) {
            qc::Tzil_ChessMan chess;
            FeedTableRecords(chess, data, size, 1, 70, 9, work);
        } else if (data[0] % 4 == 2) {
            qc::TB_GoGame go;
            FeedTableRecords(go, data, size, 1, 100, 7, work);
        } else {
            qc::TB_GoBang five;
            FeedTableRecords(five, data, size, 1, 110, 5, work);
        }
        qc::ClearTickNow();
        return 0;
    }
    qc::TLix_ChessMJ table;
    size_t i = 0;
    while (i + 1 < size) {
        const uint8_t sub = static_cast<uint8_t>(186 + data[i] % 12);
        const size_t length = std::min<size_t>(data[i + 1], size - i - 2);
        const std::string payload(reinterpret_cast<const char*>(data + i + 2), length);
        i += 2 + length;
        try {
            qc::PayloadReader r(payload);
            table.HandleMessage(sub, r);
        } catch (const qc::GameError&) {
        }
        qc::SetTickNow(qc::TickNow() + 400);
        table.Tick();
        table.MouseMove(0, 265 + 163 + (sub % 5) * 45, 386);
        table.MouseDown(0, 0, 265 + 163 + (sub % 5) * 45, 390);
    }
    std::vector<uint8_t> cards(data, data + std::min<size_t>(size, 6));
    (void)qc::ClassifyPlay(cards);
    qc::SortHandCards(cards);
    (void)qc::ChooseTimeoutCard(cards);
    if (size >= 5) (void)qc::IsWinningHand(qc::ChessMjHand{data[0], data[1], data[2], data[3]}, data[4]);
    qc::ClearTickNow();
    return 0;
}
