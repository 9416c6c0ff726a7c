// Outgoing messages of code 152: item uses, world objects and campfires, the table-game
// lobby and casino, board and card games, quizzes and several map effects. Most go through
// SendMiscRequest with a payload the caller built; a few have builders of their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// 152, the sub-code and the payload (dropped for 4 to 6); sub-codes outside the accepted
// set raise before anything is built.
void SendMiscRequest(Tqo_MsgSender& s, int64_t subCode, std::string_view payload);
// SkyLanternGive (152/1): the line padded with blanks to 8 bytes when shorter than 7.
void SendSkyLanternGive(Tqo_MsgSender& s, int64_t receiverId, int64_t lanternItem, std::string_view line);
// SelfCastrationConfirm (152/13): two short strings, given upper-cased by the window.
void SendSelfCastrationConfirm(Tqo_MsgSender& s, std::string_view password, std::string_view secondaryCode);
// MahjongRequest41 (3, table) and MahjongRequest 43 to 53 (3, table, move).
void SendMahjongRequest(Tqo_MsgSender& s, int64_t subCode, int64_t table, std::string_view move);
// ChessRequest60: the table, the piece, from and to (first player's view), the captured
// piece (0 none).
void SendChineseChessMove(Tqo_MsgSender& s, int64_t table, int64_t piece, int64_t from, int64_t to,
                          int64_t captured);
void SendChineseChessRequest61(Tqo_MsgSender& s, int64_t b);
// ChineseChessRequest (62, 63, 65): byte 1 or 2, byte.
void SendChineseChessRequest(Tqo_MsgSender& s, int64_t subCode, int64_t b1, int64_t b2);
void SendChineseChessRequest66(Tqo_MsgSender& s, std::string_view text);
// GoMove: the table, the own seat + 1, the own colour, then the point.
void SendGoMove(Tqo_MsgSender& s, int64_t table, int64_t seat, int64_t colour, int64_t column, int64_t row);
void SendGoRequest81(Tqo_MsgSender& s, int64_t table, int64_t seat);
void SendGoRequest82(Tqo_MsgSender& s, int64_t table, int64_t seat, int64_t v1, int64_t v2);
void SendGoResult(Tqo_MsgSender& s, int64_t table, int64_t result);
void SendGoBangMove(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c, int64_t d);
void SendGoBangRequest111(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c);
void SendGoBangResult(Tqo_MsgSender& s, int64_t table, int64_t result);
void SendGoBangRequest113(Tqo_MsgSender& s, int64_t table, int64_t a, int64_t b, int64_t c, int64_t d, int64_t e);
// ItemUseText150 (152/150).
void SendBabyInfoCut(Tqo_MsgSender& s, std::string_view text);
void SendStudyRequest170(Tqo_MsgSender& s);
void SendChildRequest176(Tqo_MsgSender& s, std::string_view text);
// CatchManResult (152/163): key byte and the scrambled game value.
void SendCatchManResult(Tqo_MsgSender& s, int64_t gameValue);

}  // namespace qc
