/*
 * Counts, generates, stores and formats groups of six lottery numbers made from a bundle's lists.
 * LotteryShape decides how many numbers come from each list, and both the count and the walker
 * rest on it, so they agree. TB_AddComposeNums runs the walker on its own thread and passes filled
 * blocks through the mutex-guarded LotteryHandOver; whoever takes them can add them to a
 * LotteryGroupStore, which finds a line by its index. The store has no lock of its own.
 */
#include "games/lottery_groups.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"

namespace qc {

namespace {

constexpr std::size_t kLotteryMaxList = 49;

// Exact binomial for lists of at most 49 numbers (C(49, 24) fits easily in 64 bits);
// choosing nothing is one (empty) choice.
uint64_t LotteryChoices(std::size_t n, std::size_t k) {
    // This must come before the next line, where n - k would wrap round for a k above n.
    if (k > n) return 0;
    k = std::min(k, n - k);
    uint64_t r = 1;
    // Multiplying before dividing keeps each step exact, because r is then C(n - k + i, i). For
    // C(6, 2) r goes 1 * 5 / 1 = 5, then 5 * 6 / 2 = 15.
    for (std::size_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// The outer list and its choice size, the inner list and its choice size; false when the
// bundle gives no group.
bool LotteryShape(const LotteryBundle& b, std::size_t& outerSize, std::size_t& innerSize) {
    if (b.A.size() > kLotteryMaxList || b.B.size() > kLotteryMaxList) return false;
    // Outer and inner size always add up to six. Kind 2 takes six from A; kind 3 keeps all of A,
    // one to five numbers, and fills up from B; kind 4 takes K from A and the rest from B. With K
    // = 6 nothing comes from B, which may then be empty.
    switch (b.Kind) {
    case 2:
        outerSize = 6;
        innerSize = 0;
        return b.A.size() >= 6;
    case 3:
        if (b.A.empty() || b.A.size() > 5) return false;
        outerSize = b.A.size();
        innerSize = 6 - b.A.size();
        return b.B.size() >= innerSize;
    case 4:
        if (b.K < 1 || b.K > 6) return false;
        outerSize = b.K;
        innerSize = 6u - b.K;
        return b.A.size() >= outerSize && b.B.size() >= innerSize;
    default:
        return false;
    }
}

}  // namespace

uint32_t CountCombinations(uint8_t n, uint8_t k) {
    // Choosing nothing counts as 0 here, while LotteryChoices gives 1 for it.
    if (n == 0 || k == 0 || k > n) return 0;
    if (k == n) return 1;
    const uint32_t small = std::min<uint32_t>(k, n - k);
    // C(n - small + i, i) for i = 1 .. small: every step is an exact binomial, and the
    // steps grow, so the first one past 32 bits means the result does not fit. (A plain
    // product of the numerator's factors would pass 64 bits for large n.)
    uint64_t r = 1;
    for (uint32_t i = 1; i <= small; ++i) {
        r = r * (n - small + i) / i;
        // r is at most 32 bits wide before the next multiplication by a factor of 255 or less, so
        // the product always fits 64 bits. C(34, 17) = 2,333,606,220 is returned; C(35, 17) =
        // 4,537,567,650 throws.
        if (r > UINT32_MAX) throw RangeError();
    }
    return static_cast<uint32_t>(r);
}

uint64_t BundleGroupCount(const LotteryBundle& bundle) {
    std::size_t outerSize = 0, innerSize = 0;
    if (!LotteryShape(bundle, outerSize, innerSize)) return 0;
    const std::vector<uint8_t>& inner = bundle.Kind == 2 ? bundle.A : bundle.B;
    // Each outer choice pairs with each inner one. For kind 3 the outer factor is 1, as all of A
    // is taken: two numbers in A and five in B give C(5, 4) = 5 groups.
    return LotteryChoices(bundle.A.size(), outerSize) * (innerSize == 0 ? 1 : LotteryChoices(inner.size(), innerSize));
}

LotteryGroupWalker::LotteryGroupWalker(const LotteryBundle& bundle) {
    std::size_t outerSize = 0, innerSize = 0;
    if (!LotteryShape(bundle, outerSize, innerSize)) {
        done_ = true;
        return;
    }
    outerList_ = bundle.A;
    if (innerSize > 0) innerList_ = bundle.B;
    outer_.resize(outerSize);
    inner_.resize(innerSize);
}

// Moves the positions to the next combination in ascending order and returns false, with nothing
// changed, after the last one. n must not be below the number of positions, which LotteryShape
// ensures. Empty positions return false at once, which is how Next moves straight on to the outer
// list when there is no inner part.
bool LotteryGroupWalker::Step(std::vector<uint8_t>& pos, std::size_t n) {
    const std::size_t j = pos.size();
    for (std::size_t i = j; i-- > 0;) {
        // The highest value position i can take is n - j + i, which leaves room for those after
        // it. With n = 5, the positions 0, 3, 4 are full at the last two places, so the first
        // grows and the rest follow it: 1, 2, 3.
        if (pos[i] < n - j + i) {
            ++pos[i];
            for (std::size_t t = i + 1; t < j; ++t) pos[t] = static_cast<uint8_t>(pos[t - 1] + 1);
            return true;
        }
    }
    return false;
}

// Writes six numbers to `out`, those of the outer list first, and leaves it untouched when it
// returns false. The inner choice changes fastest.
bool LotteryGroupWalker::Next(uint8_t* out) {
    if (done_) return false;
    if (!started_) {
        started_ = true;
        for (std::size_t i = 0; i < outer_.size(); ++i) outer_[i] = static_cast<uint8_t>(i);
        for (std::size_t i = 0; i < inner_.size(); ++i) inner_[i] = static_cast<uint8_t>(i);
    } else if (!Step(inner_, innerList_.size())) {
        if (!Step(outer_, outerList_.size())) {
            done_ = true;
            return false;
        }
        // Step leaves the used-up inner positions at their last combination, so they must go back
        // to the first one for the new outer choice.
        for (std::size_t i = 0; i < inner_.size(); ++i) inner_[i] = static_cast<uint8_t>(i);
    }
    std::size_t w = 0;
    for (uint8_t p : outer_) out[w++] = outerList_[p];
    for (uint8_t p : inner_) out[w++] = innerList_[p];
    return true;
}

ByteString FormatGroupLine(const uint8_t* group) {
    ByteString line;
    // Six numbers of two digits and five separators of two characters: 12 + 10 = 22.
    line.reserve(22);
    for (int i = 0; i < 6; ++i) {
        const unsigned v = group[i] % 100u;
        line.push_back(static_cast<char>('0' + v / 10));
        line.push_back(static_cast<char>('0' + v % 10));
        if (i < 5) line.append(" ,");
    }
    return line;
}

// ---- LotteryGroupStore ----------------------------------------------------------------------

void LotteryGroupStore::Clear() {
    parts_.clear();
    texts_.clear();
    count_ = 0;
}

void LotteryGroupStore::Reserve(uint64_t groups) {
    // Only the table of parts gets room, at most 65,536 more entries, so a huge group count cannot
    // ask for a huge allocation. The number bytes are allocated as groups arrive.
    const uint64_t more = std::min<uint64_t>(groups / kBlockGroups + 1, uint64_t{1} << 16);
    parts_.reserve(parts_.size() + static_cast<std::size_t>(more));
}

void LotteryGroupStore::AppendGroup(const uint8_t* group) {
    // A last part that is not full is filled further, even one that came from AppendBlock. Its
    // groups stay consecutive, so its start index remains right.
    if (parts_.empty() || parts_.back().bytes.size() >= kBlockGroups * 6) {
        parts_.push_back(Part{count_, {}});
        parts_.back().bytes.reserve(6 * 64);
    }
    parts_.back().bytes.insert(parts_.back().bytes.end(), group, group + 6);
    ++count_;
}

void LotteryGroupStore::AppendText(const ByteString& text) {
    static const uint8_t kNone[6] = {};
    // The text is filed under the index the next group will get, so this must precede AppendGroup,
    // which raises count_. The zero group only holds the place, so that line indexes and byte
    // positions still match; LineText looks for a text first.
    texts_[count_] = text.substr(0, 30);
    AppendGroup(kNone);
}

void LotteryGroupStore::AppendBlock(Block&& block) {
    // Bytes that do not make a whole group are dropped: 20 bytes become 18, three groups. A block
    // left empty adds no part, so no two parts share a start.
    block.resize(block.size() - block.size() % 6);
    if (block.empty()) return;
    const int64_t groups = static_cast<int64_t>(block.size() / 6);
    parts_.push_back(Part{count_, std::move(block)});
    count_ += groups;
}

bool LotteryGroupStore::GroupAt(int64_t index, LotteryGroup& group) const {
    if (index < 0 || index >= count_ || texts_.count(index) != 0) return false;
    // Parts are in ascending order of start, so the one before the first that starts after `index`
    // holds it. With starts 0, 100 and 250, index 120 falls in the second part at byte 20 * 6 =
    // 120.
    auto it = std::upper_bound(parts_.begin(), parts_.end(), index,
                               [](int64_t i, const Part& p) { return i < p.start; });
    if (it == parts_.begin()) return false;
    --it;
    const std::size_t at = static_cast<std::size_t>(index - it->start) * 6;
    if (at + 6 > it->bytes.size()) return false;
    std::memcpy(group.data(), it->bytes.data() + at, 6);
    return true;
}

ByteString LotteryGroupStore::LineText(int64_t index) const {
    const auto t = texts_.find(index);
    if (t != texts_.end()) return t->second;
    LotteryGroup g{};
    if (!GroupAt(index, g)) return {};
    return FormatGroupLine(g.data());
}

// ---- LotteryHandOver ------------------------------------------------------------------------

void LotteryHandOver::Push(LotteryGroupStore::Block&& block) {
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back(std::move(block));
}

void LotteryHandOver::MarkDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
}

bool LotteryHandOver::Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool LotteryHandOver::TakeAll(std::vector<LotteryGroupStore::Block>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    while (!blocks_.empty()) {
        out.push_back(std::move(blocks_.front()));
        blocks_.pop_front();
    }
    // Read under the same lock that emptied the queue. As Execute marks the end only after its
    // last push, true means that no further block will come.
    return done_;
}

// ---- TB_AddComposeNums ----------------------------------------------------------------------

TB_AddComposeNums::~TB_AddComposeNums() {
    // The stop request comes first, or Join would wait for the whole walk. The join itself is
    // needed because destroying a std::thread that is still joinable terminates the program, and
    // the thread uses this object's members.
    RequestStop();
    Join();
}

void TB_AddComposeNums::Start() {
    // A thread that has finished is still joinable, so a new run starts only after Join.
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        // Nothing may escape a thread; a failure ends the run as a finished one, so the
        // window gets its buttons back.
        try {
            Execute();
        } catch (...) {
            handOver_.MarkDone();
        }
    });
}

void TB_AddComposeNums::Join() {
    if (thread_.joinable()) thread_.join();
}

void TB_AddComposeNums::Execute() {
    constexpr std::size_t kBytes = LotteryGroupStore::kBlockGroups * 6;
    LotteryGroupWalker walker(Bundle);
    LotteryGroupStore::Block block(kBytes);
    std::size_t used = 0;
    bool finished = false;
    for (;;) {
        // Checked before every group, so a stop takes effect within one step even in a very long
        // walk.
        if (stop_.load(std::memory_order_relaxed)) break;
        if (!walker.Next(block.data() + used)) {
            finished = true;
            break;
        }
        used += 6;
        // kBytes is a multiple of six, so `used` meets it exactly and a group is never split
        // between blocks. The moved block must be replaced before Next writes again.
        if (used == kBytes) {
            handOver_.Push(std::move(block));
            block = LotteryGroupStore::Block(kBytes);
            used = 0;
        }
    }
    if (used > 0) {
        // Cut to the bytes really written; otherwise the unused rest would be read as groups of
        // zeros. A stopped run also hands over what it has so far.
        block.resize(used);
        handOver_.Push(std::move(block));
    }
    // A run ended by a stop request is not marked as done; only a walk that reached its end is.
    if (finished) handOver_.MarkDone();
}

}  // namespace qc
