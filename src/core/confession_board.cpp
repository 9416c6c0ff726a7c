#include "core/confession_board.h"

#include <algorithm>

#include "base/single_state.h"

namespace qc {
namespace {

// A length-prefixed name inside a record: the length byte at `at`, at most `max` bytes.
ByteString RecordName(const ByteString& record, size_t at, size_t max) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(record[at]), max);
    return record.substr(at + 1, n);
}

// The whole records of `payload`, at most `limit` of them. A short tail is not a record
// and a table never grows past its size: both are dropped.
std::vector<ByteString> WholeRecords(const ByteString& payload, size_t size, size_t limit) {
    std::vector<ByteString> out;
    for (size_t at = 0; at + size <= payload.size() && out.size() < limit; at += size) out.push_back(payload.substr(at, size));
    return out;
}

}  // namespace

ConfessionBoardState& ConfessionBoard() { return Instance<ConfessionBoardState>(); }

void ConfessionBoardState::SetRanking(const ByteString& payload) {
    Ranking = WholeRecords(payload, kRankingRecord, kRankingRecords);
}

void ConfessionBoardState::SetConfessors(const ByteString& payload) {
    Confessors = WholeRecords(payload, kConfessorRecord, kConfessorRecords);
    std::reverse(Confessors.begin(), Confessors.end());
    ConfessorCount = Confessors.size();
}

bool ConfessionBoardState::Answered(const ByteString& confessor, const ByteString& target) const {
    return std::any_of(Ranking.begin(), Ranking.end(), [&](const ByteString& r) {
        return RecordName(r, 8, 8) == confessor && RecordName(r, 272, 8) == target && r[281] != '\0';
    });
}

}  // namespace qc
