// Arbitrary code-184 payloads through the chess-mahjong table (a run of messages on one
// table, with ticks between them) and arbitrary cards through the card rules. No crash;
// a reader running short raises the game's own error, which the dispatcher would drop.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/game_tick.h"
#include "games/tables/card_rules.h"
#include "games/tables/chess_mj_rules.h"
#include "games/tables/lix_chessmj.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x04\x04\x05\x01\x02\x03\x05\x08\x05", 9));
    seeds.push_back(std::string("\x09\x0a\x01\x00\x00\x00\x07\x01\x00\x00\x00\x06\x06\x05", 14));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qc::SetTickNow(1000);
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
