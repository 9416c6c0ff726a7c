// The number lottery's six-number groups: counting bundles, enumerating them in the
// order the server agrees with, a compact store of groups for the purchase window's list
// (six bytes a group; the text of a line is made only when the line is drawn), and the
// one worker thread of the client, which expands large bundles.
//
// The worker never touches a window: it fills blocks of groups and hands each finished
// block over through a locked queue; the main thread takes the blocks up once per drawn
// frame and appends them to the store, so the list, its count and the labels are only
// ever written by the main thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/bytestring.h"

namespace qc {

using LotteryGroup = std::array<uint8_t, 6>;

// The number of k-element subsets of n numbers: 0 for n = 0, k = 0 or k > n; 1 for k = n;
// otherwise the binomial coefficient, raising the range error when it passes 32 bits.
uint32_t CountCombinations(uint8_t n, uint8_t k);

// A bundle as the generator takes it. Kind 2 (consecutive): every 6-combination of A.
// Kind 3 (smart): the 1 to 5 numbers of A, then every (6 - |A|)-combination of B. Kind 4
// (combination): every k-combination of A (outer), then every (6 - k)-combination of B
// (inner); k = 6 ignores B. Anything else gives no group.
struct LotteryBundle {
    uint8_t Kind = 2;
    uint8_t K = 0;
    std::vector<uint8_t> A, B;
};

// How many groups the bundle gives (exact, 64 bits).
uint64_t BundleGroupCount(const LotteryBundle& bundle);

// Walks the groups of a bundle in lexicographic order of the chosen positions (the last
// position varies fastest), the outer list's choice before the inner list's.
class LotteryGroupWalker {
public:
    explicit LotteryGroupWalker(const LotteryBundle& bundle);
    // Writes the next group into `out` (six bytes); false when there is none left.
    bool Next(uint8_t* out);

private:
    static bool Step(std::vector<uint8_t>& pos, std::size_t n);

    std::vector<uint8_t> outerList_, innerList_;
    std::vector<uint8_t> outer_, inner_;  // chosen positions
    bool started_ = false;
    bool done_ = false;
};

// "01 ,02 ,03 ,04 ,05 ,10": two digits each, the first five followed by " ,".
ByteString FormatGroupLine(const uint8_t* group);

// The lines of the purchase window's group list: groups kept as six bytes in blocks that
// the generator's hand-over moves in whole, and the rare free text line (the own numbers
// listed by the confirm button) kept beside them.
class LotteryGroupStore {
public:
    static constexpr std::size_t kBlockGroups = 16384;
    using Block = std::vector<uint8_t>;  // whole groups, six bytes each

    int64_t Count() const { return count_; }
    void Clear();
    // Makes room in the block table for `groups` more groups.
    void Reserve(uint64_t groups);
    void AppendGroup(const uint8_t* group);
    void AppendText(const ByteString& text);
    // Appends a block of whole groups as it stands (a ragged block is cut to whole groups).
    void AppendBlock(Block&& block);
    // The line's text (empty outside 0 .. Count() - 1); false for `group` when the line is
    // a text line or out of range.
    ByteString LineText(int64_t index) const;
    bool GroupAt(int64_t index, LotteryGroup& group) const;

private:
    struct Part {
        int64_t start = 0;
        Block bytes;
    };
    std::vector<Part> parts_;
    std::map<int64_t, ByteString> texts_;
    int64_t count_ = 0;
};

// A locked queue of finished blocks from the worker to the main thread; the worker also
// reports here that it produced every group.
class LotteryHandOver {
public:
    void Push(LotteryGroupStore::Block&& block);
    void MarkDone();
    // Moves every queued block into `out` in order; true once the worker has reported
    // that it is done and nothing is left queued.
    bool TakeAll(std::vector<LotteryGroupStore::Block>& out);
    // Whether the worker reported that it is done (blocks may still be queued).
    bool Done();

private:
    std::mutex mutex_;
    std::deque<LotteryGroupStore::Block> blocks_;
    bool done_ = false;
};

// TB_AddComposeNums: created without a thread ("suspended"), given its bundle, started
// once. The stop flag is tested before each group; Join waits for the thread. Freeing a
// generator stops and joins it first, so the worker never outlives what it reports to.
class TB_AddComposeNums {
public:
    TB_AddComposeNums() = default;
    ~TB_AddComposeNums();
    TB_AddComposeNums(const TB_AddComposeNums&) = delete;
    TB_AddComposeNums& operator=(const TB_AddComposeNums&) = delete;

    void Start();
    void RequestStop() { stop_.store(true, std::memory_order_relaxed); }
    void Join();
    bool Running() const { return thread_.joinable(); }
    // The main thread's share: the blocks handed over so far (in order); true when the
    // worker produced the last group and every block has been taken.
    bool TakeGroups(std::vector<LotteryGroupStore::Block>& out) { return handOver_.TakeAll(out); }
    // Whether the worker produced the last group, taken up or not (the stepped test clock
    // waits for it).
    bool WorkerDone() { return handOver_.Done(); }

    // The bundle; written before Start and not touched until the generator is freed.
    LotteryBundle Bundle;

    // The worker's body, also run directly by the benchmark.
    void Execute();

private:
    std::atomic<bool> stop_{false};
    LotteryHandOver handOver_;
    std::thread thread_;
};

}  // namespace qc
