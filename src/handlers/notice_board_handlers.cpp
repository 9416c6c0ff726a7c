/*
 * Turns each server message into one visible effect: a window or list pop-up, a note in the
 * message log, a mark on a character, or a checksum reply. The handlers read their fields from the
 * payload in wire order and pass the result on to the windows, the character manager or the
 * message sender. They keep no state of their own; what must last between messages lies elsewhere,
 * such as the mail button's busy value, which one organisation mail message sets and a later one
 * clears.
 */
#include "handlers/notice_board_handlers.h"

#include "handlers/training_handlers.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "net/msg_registry.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "windows/mav_tenboard.h"
#include "windows/qo_controlform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"
#include "scene/scene_npc_services.h"

namespace qc {
namespace {

// A value of the mail button's busy state, unrelated to message kind 3 in the handler of code 152.
constexpr uint8_t kWholeOrganisationMail = 3;

void BoardNote(ClientContext& c, const ByteString& text) { c.MessageLog().AddNote(text, 0); }

// Code 57.
void HandleTopTenBoard(ClientContext&, PayloadReader& r) {
    // While a board window exists, a new board is dropped unread, so the one on screen keeps its
    // entries.
    if (Mav_TenBoard() != nullptr) return;
    const TopTenBoard board = ReadTopTenBoard(r);
    TenBoardEntries entries;
    for (std::size_t i = 0; i < board.Entries.size(); ++i) {
        entries.Names[i] = board.Entries[i].Name;
        entries.Scores[i] = board.Entries[i].Value;
    }
    ShowTopTenBoard(board.Kind, entries);
}

// The entries go on undecoded; the message code itself tells the pop-up builder which list it
// gets.
void ShowListPopup(ClientContext& c, int32_t packetClass, PayloadReader& r) {
    c.Windows().BuildClassListPopup(packetClass, 0, r.Rest());
}
void HandleBountyList(ClientContext& c, PayloadReader& r) { ShowListPopup(c, 115, r); }
void HandleGmOnlineList(ClientContext& c, PayloadReader& r) { ShowListPopup(c, 121, r); }
void HandleMentorList(ClientContext& c, PayloadReader& r) { ShowListPopup(c, 144, r); }

// Code 145: the counter changes even when the players are not known here.
void HandleMentorRecommended(ClientContext& c, PayloadReader& r) {
    const int32_t recommender = r.Int32();
    const int32_t recommended = r.Int32();
    if (Tqo_Role* role = OwnRole()) {
        // The two tests are independent: recommending takes one from the own counter, being
        // recommended adds one, and a message with the own id in both places leaves it unchanged.
        if (recommender == role->CharacterId) --OwnTraining().MentorRecommendations;
        if (recommended == role->CharacterId) ++OwnTraining().MentorRecommendations;
    }
    ByteString a, b;
    if (c.World().PlayerName(recommender, a) && c.World().PlayerName(recommended, b))
        BoardNote(c, a + "推荐" + b + "为优良导师");
}

// Code 126.
void HandleCharacterClashMark(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (ManManager() == nullptr) return;
    Tqo_Man* man = ManManager()->Find(id);
    if (man == nullptr) return;
    man->FightMarkOn = 1;
    // A repeated message for the same character restarts the mark's time.
    man->FightMarkStart = TickNow();
}

void SetMailButtonBusy(uint8_t state) {
    if (ControlForm() != nullptr && ControlForm()->Bird != nullptr) ControlForm()->Bird->MailBusy = state;
}
uint8_t MailButtonBusy() {
    // Without the form or its button the state reads as 0, the same as not busy.
    return ControlForm() != nullptr && ControlForm()->Bird != nullptr ? ControlForm()->Bird->MailBusy : 0;
}

// Code 152.
void HandleOrganisationMailQuote(ClientContext& c, PayloadReader& r) {
    if (r.AtEnd()) return;
    const uint8_t kind = r.Byte();
    const int32_t number = r.Int32();
    const std::string n = std::to_string(number);
    switch (kind) {
        case 1:
            // In this kind the number is the price; the button is marked before the mail form
            // opens.
            SetMailButtonBusy(kWholeOrganisationMail);
            NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenOrganisationMail", {number}, {}, {}});
            BoardNote(c, "寄信给全组织人员，共需花费：" + n);
            break;
        case 2:
            BoardNote(c, "组织里的钱不够，需花费：" + n);
            // Only the organisation mail's own mark is cleared; any other busy value stays.
            if (MailButtonBusy() == kWholeOrganisationMail) SetMailButtonBusy(0);
            NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"EndOrganisationMail", {}, {}, {}});
            break;
        // Here the number counts recipients, and the busy state is left alone.
        case 3: BoardNote(c, "已经成功寄给" + n + "人"); break;
        default: break;
    }
}

// Code 142: the server asks for the data files' checksum text of a mode. A data file that
// cannot be read sends nothing (the error is logged); the game goes on.
void HandleChecksumRequest(ClientContext& c, PayloadReader& r) {
    const uint8_t mode = r.Byte();
    std::optional<ByteString> text;
    try {
        text = c.DataChecksum().ChecksumDataFiles(mode);
    } catch (const GameError& e) {
        LogError(std::string("data checksums: ") + e.what());
        return;
    }
    if (text && MsgSender() != nullptr) SendDataChecksums(*MsgSender(), mode, *text);
}

}  // namespace

TopTenBoard ReadTopTenBoard(PayloadReader& r) {
    TopTenBoard board;
    board.Kind = r.Byte();
    for (TopTenEntry& e : board.Entries) {
        if (r.AtEnd()) break;
        const uint8_t n = r.Byte();
        // A length beyond the end is cut to what is left: with length 20 and 12 bytes remaining,
        // the name takes 12, and the next check ends the list with this entry's value at 0.
        e.Name = r.Bytes(std::min<size_t>(n, r.Remaining()));
        if (r.Remaining() < 8) break;
        e.Value = r.Int64();
    }
    return board;
}

void RegisterNoticeBoardHandlers(MessageRegistry& m) {
    // A record shape gives the bytes a handler needs before it acts, such as 8 for the two ids of
    // code 145.
    m.Register(57, "Tqo_StageCtrl.HandleTopTenBoard", HandleTopTenBoard);
    m.Register(115, "Tqo_StageCtrl.HandleBountyList", HandleBountyList);
    m.Register(121, "Tqo_StageCtrl.HandleGmOnlineList", HandleGmOnlineList);
    m.Register(126, "Tqo_StageCtrl.HandleCharacterClashMark", HandleCharacterClashMark, RecordShape{4});
    m.Register(142, "Tqo_StageCtrl.HandleChecksumRequest", HandleChecksumRequest, RecordShape{1});
    m.Register(144, "Tqo_StageCtrl.HandleMentorList", HandleMentorList);
    m.Register(145, "Tqo_StageCtrl.HandleMentorRecommended", HandleMentorRecommended, RecordShape{8});
    m.Register(152, "Tqo_StageCtrl.HandleOrganisationMailQuote", HandleOrganisationMailQuote);
}

}  // namespace qc
