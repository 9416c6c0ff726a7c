// The matchmaker's confession board as the server last sent it: the ranking (whole
// records, in the order received) and the confessors (newest first). The board's dialogs
// and the mail's confession letters read it; the code-189 handler fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct ConfessionBoardState {
    static constexpr size_t kRankingRecord = 563, kRankingRecords = 100;
    static constexpr size_t kConfessorRecord = 28, kConfessorRecords = 1000;

    // `ConfessionList`: the ranking records, each kRankingRecord bytes.
    std::vector<ByteString> Ranking;
    // `ConfessorList`: the confessor records, each kConfessorRecord bytes; `ConfessorCount`
    // is the record count the board reads (a confession answer sets it to 0).
    std::vector<ByteString> Confessors;
    size_t ConfessorCount = 0;

    // Fills the ranking from whole records of `payload` (the table cleared first).
    void SetRanking(const ByteString& payload);
    // Fills the confessors from whole records of `payload`, the last received first.
    void SetConfessors(const ByteString& payload);
    // True when a ranking record names `confessor` confessing to `target` and holds a reply.
    bool Answered(const ByteString& confessor, const ByteString& target) const;
};

ConfessionBoardState& ConfessionBoard();

}  // namespace qc
