/*
 * Holds the message builder, the check byte and the access point to the outgoing world. An
 * OutMessage collects bytes field by field, checks the range of its numbers and length prefixes,
 * and then passes the bytes to the sender. A message with a check byte first takes a sequence
 * value, from which the caller forms the selector. Send operations reach game state through
 * OutgoingWorldView, which falls back to a null world with neutral answers until a world is set.
 */
#include "net/out_message.h"

#include <string>

#include "base/errors.h"
#include "engine/util/keys.h"
#include "net/qo_msgsender.h"

namespace qc {
namespace {

void PutLE(ByteString& m, uint64_t v, int bytes) {
    // Lowest byte first: 0x1234 in two bytes goes out as 34 12.
    for (int i = 0; i < bytes; ++i) m.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void RequireIn(int64_t v, int64_t lo, int64_t hi) {
    // Both limits are allowed values.
    if (v < lo || v > hi) throw RangeError();
}

// Answers for as long as g_outgoingWorld is null, so callers of OutgoingWorldView need no null
// test.
OutgoingWorld g_nullOutgoingWorld;
OutgoingWorld* g_outgoingWorld = nullptr;

}  // namespace

// The code passes through Byte, so one outside 0 to 255 raises and no message object comes into
// being.
OutMessage::OutMessage(int64_t code) { Byte(code); }

OutMessage::OutMessage(int64_t code, int64_t subCode) {
    Byte(code);
    Byte(subCode);
}

OutMessage& OutMessage::Byte(int64_t v) {
    RequireIn(v, 0, 255);
    m_.push_back(static_cast<char>(v));
    return *this;
}

OutMessage& OutMessage::Word(int64_t v) {
    // Takes signed and unsigned 16-bit values alike; -1 and 65535 both go out as FF FF.
    RequireIn(v, -32768, 65535);
    PutLE(m_, static_cast<uint64_t>(v) & 0xFFFFu, 2);
    return *this;
}

OutMessage& OutMessage::Int(int64_t v) {
    // Unsigned only: a negative value raises here and needs SignedInt or Flagged instead.
    RequireIn(v, 0, 0xFFFFFFFFLL);
    PutLE(m_, static_cast<uint64_t>(v), 4);
    return *this;
}

OutMessage& OutMessage::SignedInt(int64_t v) {
    RequireIn(v, INT32_MIN, INT32_MAX);
    PutLE(m_, static_cast<uint64_t>(v) & 0xFFFFFFFFu, 4);
    return *this;
}

OutMessage& OutMessage::Int64(int64_t v) {
    PutLE(m_, static_cast<uint64_t>(v), 8);
    return *this;
}

OutMessage& OutMessage::Flagged(int64_t v) {
    // The leading byte tells the two readings of the same four bytes apart: -1 gives 0 and FF FF
    // FF FF, while 4294967295 gives 1 and FF FF FF FF.
    if (v < 0) {
        RequireIn(v, INT32_MIN, -1);
        m_.push_back(0);
    } else {
        RequireIn(v, 0, 0xFFFFFFFFLL);
        m_.push_back(1);
    }
    PutLE(m_, static_cast<uint64_t>(v) & 0xFFFFFFFFu, 4);
    return *this;
}

OutMessage& OutMessage::ShortString(std::string_view s) {
    // The length must fit its one-byte prefix; a longer string raises and is not shortened.
    RequireIn(static_cast<int64_t>(s.size()), 0, 255);
    m_.push_back(static_cast<char>(s.size()));
    m_.append(s);
    return *this;
}

OutMessage& OutMessage::String(std::string_view s) {
    RequireIn(static_cast<int64_t>(s.size()), 0, 65535);
    // Two-byte length, low byte first, then the bytes: "abc" starts with 03 00.
    PutLE(m_, s.size(), 2);
    m_.append(s);
    return *this;
}

OutMessage& OutMessage::Text(std::string_view s) {
    // No length and no limit, so a field placed behind it would have no marked start.
    m_.append(s);
    return *this;
}

int32_t OutMessage::Sequence(Tqo_MsgSender& sender) {
    const int32_t seq = sender.NextSequence();
    // Written as an unsigned field, so a negative sequence value raises. The value is returned
    // because callers add it to their selector.
    Int(seq);
    return seq;
}

OutMessage& OutMessage::Check(const Tqo_MsgSender& sender, std::string_view name, int64_t selector) {
    // One byte computed from the selector, not from the bytes collected so far; the caller must
    // pass the same values it has written.
    m_.push_back(static_cast<char>(MessageCheckByte(sender, name, selector)));
    return *this;
}

void OutMessage::Queue(Tqo_MsgSender& sender) const { sender.Queue(m_); }

void OutMessage::Wipe() {
    // Through a volatile pointer, so that the stores are not dropped as dead before a free.
    volatile char* p = m_.data();
    // Overwrites the bytes in place; the message keeps its length.
    for (size_t i = 0; i < m_.size(); ++i) p[i] = 0;
}

int64_t OutgoingSetting(std::string_view name) { return Keys().Int(name); }

uint8_t MessageCheckByte(const Tqo_MsgSender& sender, std::string_view name, int64_t selector) {
    // Each message name has its own offset setting: "WugonLearn" reads check_offset_WugonLearn.
    // Renaming a message in a Check call therefore needs the setting renamed too.
    const int64_t offset = OutgoingSetting(std::string("check_offset_") + std::string(name));
    RequireIn(offset, INT32_MIN, INT32_MAX);
    // Callers add in 64 bits, so a sum beyond 32 bits arrives here whole and raises instead of
    // wrapping round.
    if (selector < INT32_MIN || selector > INT32_MAX) throw IntOverflowError();
    return sender.CheckByteFor(selector, static_cast<int32_t>(offset));
}

// ---- the null world ------------------------------------------------------------------

bool OutgoingWorld::OwnAvatarPosition(int32_t&, int32_t&) {
    // The two outputs stay unwritten, so a caller must test the result before reading them.
    return false;
}
int32_t OutgoingWorld::OwnMapNumber() {
    return -1;
}
bool OutgoingWorld::MoneyLocked() {
    return false;
}
int32_t OutgoingWorld::RaceCourse() {
    return 0;
}
int32_t OutgoingWorld::RaceNextPoint() {
    return 0;
}
void OutgoingWorld::SetRaceNextPoint(int32_t) {}
bool OutgoingWorld::RaceRunning() {
    return false;
}
void OutgoingWorld::SetRaceRunning(bool) {}
int32_t OutgoingWorld::PendingTeleportSlot() {
    return 0;
}
void OutgoingWorld::ClearPendingTeleportSlot() {}
void OutgoingWorld::CatchManCounters(int64_t& first, int64_t& second) {
    // Both outputs are set, so the caller reads defined values even without a world.
    first = 0;
    second = 0;
}
int64_t OutgoingWorld::RemainingPoints() {
    return 0;
}
void OutgoingWorld::SetWorkSkillFromTool(int64_t) {}
void OutgoingWorld::AddNote(const ByteString&) {}
void OutgoingWorld::AddSystemChatLine(const ByteString&) {}
void OutgoingWorld::CancelPendingMove() {}
void OutgoingWorld::FinishMapEffect() {}
bool OutgoingWorld::InBattle() {
    return false;
}
int32_t OutgoingWorld::SceneMode() {
    return 0;
}
bool OutgoingWorld::HeadquartersToggleFlag() {
    return false;
}
bool OutgoingWorld::SiegeClosed() {
    return false;
}
int32_t OutgoingWorld::StoredOptionByte() {
    return 0;
}
bool OutgoingWorld::WugonStudyWindowExists() {
    return false;
}
bool OutgoingWorld::WugonLearnWindowExists() {
    // Without a world, SendWugonLearn therefore queues nothing.
    return false;
}
bool OutgoingWorld::DrillWindowFirstMode() {
    return false;
}
int32_t OutgoingWorld::DrillWindowValue() {
    return 0;
}
void OutgoingWorld::CloseDrillWindow() {}
void OutgoingWorld::LogoutForSelfTraining() {}
ByteString OutgoingWorld::GmWindowText() {
    return {};
}
void OutgoingWorld::RecordGmFunction(const GmFunctionFields&) {}
int32_t OutgoingWorld::MenuFunctionNumber() {
    return 0;
}
void OutgoingWorld::SetMenuFunctionNumber(int32_t) {}
int32_t OutgoingWorld::MenuValue() {
    return 0;
}
void OutgoingWorld::SetSceneRequestFlag() {}
void OutgoingWorld::ClearBattleStoredValue(int32_t) {}
int32_t OutgoingWorld::SpecialWugonKind(int32_t kind, int32_t) {
    // The kind comes back unchanged, meaning no special replacement.
    return kind;
}
void OutgoingWorld::StorePetText(int32_t, const ByteString&) {}
std::vector<ByteString> OutgoingWorld::MarkedFriendNames() {
    return {};
}
int64_t OutgoingWorld::PlayerIdByName(const ByteString&) {
    return -1;
}
bool OutgoingWorld::TileBlocked(int32_t, int32_t) {
    // Blocked is the cautious answer: together with the allowance of 0 below, it keeps
    // SendHorseMove from reporting a move while no world is set.
    return true;
}
int32_t OutgoingWorld::TakeTileAllowance() {
    return 0;
}

OutgoingWorld& OutgoingWorldView() { return g_outgoingWorld ? *g_outgoingWorld : g_nullOutgoingWorld; }
// The pointer is kept, not owned: the world must outlive its use here. Passing null returns to the
// null world.
void SetOutgoingWorld(OutgoingWorld* world) { g_outgoingWorld = world; }

// Remembers the world set before and puts it back on destruction, which may be null. Nested scopes
// must end in reverse order, or an inner world would be restored after its scope has ended.
ScopedOutgoingWorld::ScopedOutgoingWorld(OutgoingWorld& world) : previous_(g_outgoingWorld) {
    g_outgoingWorld = &world;
}
ScopedOutgoingWorld::~ScopedOutgoingWorld() { g_outgoingWorld = previous_; }

}  // namespace qc
