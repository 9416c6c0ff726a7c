/*
 * Builds messages 159 and 160, for the most part one fixed layout per operation, queued in the
 * same statement. A few do more. The horse movement report may be dropped after asking the
 * outgoing world about the target tile, and the advanced work request takes a sequence value and
 * ends with a check byte. The mall and stall requests pass on bytes that the caller has prepared.
 */
#include "net/out_codes_159_160.h"

#include <cstdlib>

#include "base/errors.h"
#include "base/not_built.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"

namespace qc {

void SendHorseRename(Tqo_MsgSender& s, std::string_view name) {
    OutMessage(159, 1).Text(name).Queue(s);
}
void SendHorseRequest(Tqo_MsgSender& s, int64_t kind) {
    // The sub-code is fixed at 2; the kind is a field behind it.
    OutMessage(159, 2).Byte(kind).Queue(s);
}
void SendHorseFetch(Tqo_MsgSender& s) {
    OutMessage(159, 3).Queue(s);
}
void SendHorseStable(Tqo_MsgSender& s) {
    OutMessage(159, 4).Queue(s);
}
void SendHorseDiscard(Tqo_MsgSender& s) {
    OutMessage(159, 5).Queue(s);
}
void SendHorseBuy(Tqo_MsgSender& s, int64_t horse) {
    OutMessage(159, 6).Byte(horse).Queue(s);
}

void SendHorseMove(Tqo_MsgSender& s, int64_t ownX, int64_t ownY, int64_t targetX, int64_t targetY) {
    OutMessage m(159, 7);
    // The coordinates are range-checked as words here, so a value that does not fit raises before
    // the allowance is taken.
    m.Word(ownX).Word(ownY).Word(targetX).Word(targetY);
    OutgoingWorld& w = OutgoingWorldView();
    // Taken before the tests below, so a move that they drop has used the allowance as well.
    const int32_t allowance = w.TakeTileAllowance();
    // Tiles are 16 units wide and high. Own position (40, 20) is tile (2, 1) and target (70, 20)
    // is tile (4, 1).
    const int64_t ownColumn = ownX / 16, ownRow = ownY / 16;
    const int64_t column = targetX / 16, row = targetY / 16;
    if (column == ownColumn && row == ownRow) return;
    if (w.TileBlocked(static_cast<int32_t>(column), static_cast<int32_t>(row))) return;
    // The distance is the sum of column and row steps, not a diagonal: from tile (2, 1) to (4, 2)
    // is 3, which needs an allowance of at least 3.
    if (std::llabs(column - ownColumn) + std::llabs(row - ownRow) > allowance) return;
    m.Queue(s);
}

void SendMallRequest(Tqo_MsgSender& s, std::string_view text) {
    if (text.empty()) throw RangeError();  // the first byte is the sub-code
    OutMessage(159).Text(text).Queue(s);
}

void SendStallRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload) {
    // The payload may be empty; only the sub-code is checked.
    if (subCode < 1 || subCode > 50) throw RangeError();
    OutMessage(160, subCode).Text(payload).Queue(s);
}

void SendAdvancedWork(Tqo_MsgSender& s, int64_t subCode, int64_t kind, int64_t value, int64_t w1, int64_t w2,
                      int64_t w3, int64_t b) {
    // A trial message that is never queued. It raises on a field out of range before Sequence
    // takes a value from the sender, so a refused request does not use one up.
    OutMessage(0).Byte(kind).Byte(value).Word(w1).Word(w2).Word(w3).Byte(b);  // checked first
    OutMessage m(160, subCode == 0 ? 4 : subCode);
    // The sequence value stands directly behind the sub-code, ahead of the fields, and must be
    // known before the selector can be formed: kind 2, value 5 and sequence 100 give 107.
    const int32_t seq = m.Sequence(s);
    // The selector is the work kind and value plus the sequence value.
    m.Byte(kind).Byte(value).Word(w1).Word(w2).Word(w3).Byte(b).Check(s, "AdvancedWork", kind + value + seq);
    m.Queue(s);
}

void SendResourceProspect(Tqo_MsgSender& s, std::string_view resource) {
    OutMessage(160, 1).Text(resource).Queue(s);
}
void SendRadarRequest(Tqo_MsgSender& s, int64_t radarValue, int64_t button) {
    OutMessage(160, 2).Word(radarValue).Byte(button).Queue(s);
}
void SendResourceAuthorise(Tqo_MsgSender& s, int64_t area, int64_t playerId) {
    OutMessage(160, 3).Word(area).Int(playerId).Queue(s);
}
void SendAdvancedSkillBook(Tqo_MsgSender& s, int64_t skill, int64_t book) {
    OutMessage(160, 6).Byte(skill).Byte(book).Queue(s);
}
void SendResourceAreaWork(Tqo_MsgSender& s, std::string_view resource) {
    OutMessage(160, 7).Text(resource).Queue(s);
}
void SendItemRestore(Tqo_MsgSender& s, std::string_view item) {
    OutMessage(160, 8).Text(item).Queue(s);
}
void SendWorkInvite(Tqo_MsgSender& s, int64_t playerId, int64_t w1, int64_t w2, int64_t b) {
    // The player's id takes four bytes, the words two each and b one, making eleven bytes with the
    // head.
    OutMessage(160, 11).Int(playerId).Word(w1).Word(w2).Byte(b).Queue(s);
}
void SendAdvancedRepairCheck(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b, std::string_view text) {
    OutMessage(160, 12).Word(w1).Word(w2).Byte(b).Text(text).Queue(s);
}
void SendAdvancedRepairItems(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b) {
    // Same seven-byte layout as SendAdvancedRepairRequest14, so the sub-code alone tells the two
    // apart.
    OutMessage(160, 13).Word(w1).Word(w2).Byte(b).Queue(s);
}
void SendAdvancedRepairRequest14(Tqo_MsgSender& s, int64_t w1, int64_t w2, int64_t b) {
    OutMessage(160, 14).Word(w1).Word(w2).Byte(b).Queue(s);
}
void SendAdvancedRepairRequest15(Tqo_MsgSender& s, int64_t kind, int64_t w1, int64_t w2, int64_t b) {
    OutMessage(160, 15).Byte(kind).Word(w1).Word(w2).Byte(b).Queue(s);
}
void SendAdvancedRepairPay(Tqo_MsgSender& s, int64_t amount) {
    OutMessage(160, 16).Int(amount).Queue(s);
}
void SendAdvancedRepairStart(Tqo_MsgSender& s, int64_t button) {
    OutMessage(160, 17).Byte(button).Queue(s);
}
void SendGoldStoveCombine(Tqo_MsgSender& s, int64_t value) {
    OutMessage(160, 29).Word(value).Queue(s);
}
void SendGoldStoveRequest30(Tqo_MsgSender& s) {
    OutMessage(160, 30).Queue(s);
}
void SendCombineInterrupt(Tqo_MsgSender& s) {
    OutMessage(160, 31).Queue(s);
}

bool SendAdvancedTrain28(Tqo_MsgSender& s) {
    OutMessage(160, 28).Queue(s);
    // Reached only when queueing did not raise; there is no path that returns false.
    return true;
}

}  // namespace qc
