// Fuzz target: outgoing-message builders called with arbitrary field values. Each call
// either raises before anything is queued, or queues exactly one message of its layout's
// length (the sum of its fields' widths).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "net/out_code_151.h"
#include "net/out_code_152.h"
#include "net/out_code_158.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_050_088.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_128_146.h"
#include "net/out_codes_147_148.h"
#include "net/out_codes_153_155.h"
#include "net/out_codes_159_160.h"
#include "net/out_codes_161_199.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "platform/socket.h"

namespace {

// Calls one message builder per input and compares the queued message with a length worked out
// separately from the field widths. The first byte picks the restart flag and the entry of
// Cases(); the remaining bytes feed Values, from which that entry draws its arguments. The entry
// point then inspects both queues of a fresh Tqo_Commute, after a GameError as well as after a
// normal return. Check aborts on a broken rule, so the fuzzer records the input.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Values from the input: 8 bytes each, often pulled towards the fields' edges.
class Values {
public:
    // Borrows the buffer without copying it, so the input must outlive this object.
    Values(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    // Takes 8 bytes, highest first. Bytes past the end count as zero, so an exhausted input keeps
    // yielding 0 (v = 0 picks edges[0]) and a short input can still fill every argument.
    int64_t Next() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | (pos_ < n_ ? d_[pos_++] : 0);
        // Mostly neighbours around a field limit: 255 and 256 for one unsigned byte, 65535 and
        // 65536 for two, 0xFFFFFFFF and 0x100000000 for four, -32768 and -32769 for a signed
        // 16-bit field.
        static const int64_t edges[] = {0, 1, -1, 255, 256, 65535, 65536, -32768, -32769,
                                        0xFFFFFFFFLL, 0x100000000LL, INT32_MIN, INT32_MAX};
        // Six of the sixteen low nibbles select an edge, and the bits above choose which. For
        // example, v = 0x35 gives edges[3] = 255, while v = 0x47 is returned unchanged as 71.
        if ((v & 0xF) < 6) return edges[(v >> 4) % (sizeof edges / sizeof edges[0])];
        return static_cast<int64_t>(v);
    }
    // The mask limits the length to 0..511, on both sides of what one length byte can express. The
    // edge value -1 becomes 511.
    std::string Text() {
        const size_t len = static_cast<size_t>(Next() & 0x1FF);
        return std::string(len, 'a');
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t pos_ = 0;
};

using qc::Tqo_MsgSender;

// The length is returned only after the builder has come back, so when the builder throws there is
// no length to compare.
struct Case {
    // Calls the builder; returns the length the message must have.
    std::function<size_t(Tqo_MsgSender&, Values&)> call;
};

// Built once and indexed by the input's first byte, so inserting or reordering entries changes
// which builder a saved input reaches. The index has seven bits, so entries past the 128th could
// not be selected.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {[](Tqo_MsgSender& s, Values& v) {
             // The compiler may evaluate these draws in any order, so a given draw is not tied to
             // a given parameter. That does no harm where the length is fixed, here 16 bytes.
             qc::SendItemUse(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 2 + 2 + 1 + 1 + 4 + 1 + 4};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendItemDrop(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 2 + 2 + 1 + 2 + 2};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendGroundItemPickUp(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 2 + 2 + 1 + 2 + 2 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendSkillWork(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 2 + 4 + 1 + 2 + 2 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendSceneJumpRequest(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 4 + 2 + 2 + 2 + 1 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendTradeItemSet(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{3 + 1 + 2 + 4 + 1 + 1};  // the item as id and variant, 4 bytes
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendBankItem(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{2 + 2 + 2 + 1 + 2 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Braced initialisers are evaluated left to right, so unlike in the plain calls the
             // first draw always fills the first member.
             qc::ActionValues a{v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), 6,
                                v.Next(), v.Next(), v.Next(), v.Next()};
             qc::SendAction(s, a);
             return size_t{1 + 4 + 6 + 4 + 4 + 2 + 2 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendShopBuy(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 1 + 2 + 2 + 1 + 1 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Kept in a local because the expected length depends on it: a 20-character name
             // gives 28 bytes.
             const std::string name = v.Text();
             qc::SendBodyguardHire(s, name, v.Next(), v.Next(), v.Next(), v.Next());
             return 1 + 1 + name.size() + 2 + 2 + 1 + 1;
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendWorkStart(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 4 + 3 + 2 + 2 + 1 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::ChangeScene(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 2 + 2 + 2 + 1 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Drawn in its own statement because the length depends on it: 7 bytes for zero, 11
             // for anything else.
             const int64_t value = v.Next();
             qc::SendPowerUse(s, v.Next(), value);
             return size_t{2 + 4 + 1} + (value != 0 ? 4 : 0);
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Both texts are drawn before the call, a first. With two empty texts 7 bytes remain.
             const std::string a = v.Text(), b = v.Text();
             qc::SendRoleList(s, 0, a, b);
             return 1 + 4 + 1 + a.size() + 1 + b.size();
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendGmCommandValue(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{1 + 4 + 1 + 2 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendFlowerGive(s, v.Next(), v.Next());
             return size_t{1 + 2 + 2 + 1 + 4};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Modes 1 to 3 add one byte, giving 9 instead of 8.
             const int64_t mode = v.Next();
             qc::SendAppearanceChange(s, v.Next(), v.Next(), mode);
             return size_t{3 + 4 + 1} + (mode >= 1 && mode <= 3 ? 1 : 0);
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             const int64_t kind = v.Next() & 3;
             qc::SendOrgManagerRequest(s, kind, v.Next(), v.Next());
             // The u suffixes are needed: the choice is made at run time, and braces reject
             // narrowing a signed int to size_t.
             return size_t{kind == 2 ? 11u : 3u};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // Masked to 0..255 so that the switch below sees the same number as the builder. The
             // edge value -1 becomes 255 and takes the default of 2 bytes.
             const int64_t sub = v.Next() & 0xFF;
             qc::SendCommonRequest(s, sub, v.Next(), "", v.Next());
             switch (sub) {
                 case 1: case 3: case 12: case 23: return size_t{6};
                 case 2: return size_t{7};
                 case 10: case 15: case 16: return size_t{3};
                 default: return size_t{2};
             }
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendPetLifeSkillGive(s, 6, v.Next(), "");
             return size_t{3 + 4};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendGoBangRequest113(s, v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{2 + 6};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendStrongBoxPut(s, v.Next(), v.Next(), v.Next());
             return size_t{2 + 5};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendTradeAnswerSet(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{2 + 2 + 4 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             // The 32 is fixed, so the 16 bytes are checked for that value alone.
             qc::SendAdvancedWork(s, 32, v.Next(), v.Next(), v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{2 + 14};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendWorkInvite(s, v.Next(), v.Next(), v.Next(), v.Next());
             return size_t{2 + 4 + 2 + 2 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendColourBallCardAnswer(s, v.Next(), v.Next());
             return size_t{2 + 4 + 1};
         }},
        {[](Tqo_MsgSender& s, Values& v) {
             qc::SendNumberGiftRequest(s, v.Next(), v.Next());
             return size_t{2 + 4};
         }},
    };
    return cases;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // A new object for each input starts with empty queues, which the counts below rely on. The
    // scripted socket takes the place of a real connection.
    qc::Tqo_Commute comm([] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
    Tqo_MsgSender sender(&comm);
    comm.RestartFlag = data[0] & 1;
    Values values(data + 1, size - 1);
    const auto& cases = Cases();
    // Bit 0 went to the restart flag, so the upper seven bits choose the entry: 0x0D sets the flag
    // and gives index 6, SendBankItem.
    const Case& c = cases[(data[0] >> 1) % cases.size()];
    size_t expected = 0;
    try {
        expected = c.call(sender, values);
    } catch (const qc::GameError&) {
        // A refused value must leave nothing behind in either queue. Exceptions of other types are
        // not caught and end the process.
        Check(comm.NormalQueue.empty() && comm.PriorityQueue.empty());
        return 0;
    }
    // Either queue may hold the message, so the sizes are added. This check must precede the
    // front() calls, which are undefined on an empty queue.
    Check(comm.NormalQueue.size() + comm.PriorityQueue.size() == 1);
    const qc::ByteString& m = comm.NormalQueue.empty() ? comm.PriorityQueue.front() : comm.NormalQueue.front();
    Check(m.size() == expected);
    return 0;
}
