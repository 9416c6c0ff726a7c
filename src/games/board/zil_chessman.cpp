/*
 * Runs one player's side of a two-player xiangqi table: it turns mouse presses into moves and
 * requests, applies incoming messages and paints the board. A press picks a piece; the release
 * tries the rule, sends the move and gives up the turn; message 70 brings the opponent's move and
 * hands the turn back. Shared flags link these paths: messages set prompts and notices, Draw shows
 * them and Press answers the prompts. Draw also does work, since an expired clock and the delayed
 * leave are noticed there. Leaving takes two steps: Leave sets endRequested, and EndIfLeft ends
 * the game once the handler has finished.
 */
#include "games/board/zil_chessman.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "games/board/tb_gogame.h"
#include "games/lix_unit.h"
#include "games/tables/lix_game_panels.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "world/qo_playermanager.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

int32_t ChessOwnId() { return Context().OwnCharacter().OwnId(); }

ByteString ChessPlayerName(int32_t id) {
    if (!PlayerManager()) return {};
    const Tqo_Player* p = PlayerManager()->Find(id);
    return p ? p->GetName() : ByteString();
}

uint8_t ChessFigureOf(int32_t id) {
    if (!PlayerManager()) return 0;
    const Tqo_Player* p = PlayerManager()->Find(id);
    return p ? p->BaseFigure : 0;
}

bool ChessInside(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x < r && y >= t && y < b;
}

// A name or stake hint at (left + 2, top + 2) of its rectangle, moved left so that its box
// ends at x = 800 at the most.
void ChessHint(Tqo_PlainPic& work, int32_t left, int32_t top, const ByteString& text) {
    if (!ChineseRenderer() || text.empty()) return;
    // A text byte counts 8 pixels: 20 bytes give a box of 164, so a hint at 716 starts at min(718,
    // 636) = 636.
    const int32_t width = 8 * static_cast<int32_t>(text.size()) + 4;
    const int32_t x = std::min(left + 2, 800 - width);
    ChineseRenderer()->DrawTextOnPic(x, top + 2, 0, 0x0841, 0xFFE0, width, 19, text, work, false);
}


}  // namespace

struct Tzil_ChessMan::Pictures {
    std::unique_ptr<Tqo_Mem8bit> board, ring, river, drawStrip, resignStrip, status;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 15> pieces;  // picture numbers 1-14
    std::unique_ptr<Tqo_Mem8bit> ownAvatar, opponentAvatar;
};

Tzil_ChessMan::Tzil_ChessMan() {
    const auto& settings = TableGameSettings();
    const int32_t first = settings.seatIds.empty() ? 0 : settings.seatIds[0];
    // Must be settled before ResetBoard, which turns the board by it. The player in the first seat
    // moves first until NewGame names someone.
    FirstPlayer = first == ChessOwnId() ? 1 : 0;
    ownTurn = FirstPlayer;
    ownName = ChessPlayerName(ChessOwnId());
    for (const int32_t id : settings.seatIds)
        if (id != ChessOwnId()) {
            opponentName = ChessPlayerName(id);
            break;
        }
    table = settings.table;
    limitMinutes = settings.moveTime;
    ownStart = opponentStart = TickNow();
    ResetBoard();
    LoadPictures();
}

// Stands here because Pictures is complete only in this source file, and deleting it needs the
// full type.
Tzil_ChessMan::~Tzil_ChessMan() = default;

void Tzil_ChessMan::LoadPictures() {
    pics_ = std::make_unique<Pictures>();
    const bool simplified = IsSimplifiedChinese(false);
    try {
        Tqo_MrgFile a("pic\\MavGame4.mrg");
        auto load = [&a](const std::string& name) -> std::unique_ptr<Tqo_Mem8bit> {
            // A missing entry leaves a null picture, which the drawing code tests for; a throw
            // part way keeps the pictures loaded so far.
            const int32_t index = a.FindEntry(name);
            if (index < 0) return nullptr;
            auto pic = std::make_unique<Tqo_Mem8bit>();
            a.SeekEntry(index, 0);
            pic->LoadFromArchive(a, index);
            pic->SetKeyMask(1);
            pic->SetColorKey(0);
            return pic;
        };
        pics_->board = load("ChessBg");
        pics_->ring = load("chess015");
        if (simplified) pics_->river = load("chess1");
        pics_->drawStrip = load(simplified ? "chess2s" : "chess2");
        pics_->resignStrip = load(simplified ? "chess3s" : "chess3");
        for (int n = 1; n <= 14; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "chess%.3d", n);
            pics_->pieces[static_cast<std::size_t>(n)] = load(name);
        }
    } catch (const std::exception& e) {
        // A table without its archive plays on without pictures.
        LogWarning(std::string("chess table: ") + e.what(), "mini-game");
    }
}

void Tzil_ChessMan::LoadPanels() {
    pics_->status = LoadLixPicture(kLixGameArchive, "F_status");
    pics_->ownAvatar = LoadTablePortrait(ChessFigureOf(ChessOwnId()));
    pics_->opponentAvatar = nullptr;
    for (const int32_t id : TableGameSettings().seatIds)
        if (id != ChessOwnId()) {
            pics_->opponentAvatar = LoadTablePortrait(ChessFigureOf(id));
            break;
        }
    panelHover = {};
}

// Carries at most one byte of `fields`; an empty one is sent as 0, and 61 sends none. Request 66
// has more bytes and so goes out directly from MouseUp.
void Tzil_ChessMan::Send(int64_t sub, const ByteString& fields) {
    if (!MsgSender()) return;
    if (sub == 61)
        SendChineseChessRequest61(*MsgSender(), table);
    else
        SendChineseChessRequest(*MsgSender(), sub, table, fields.empty() ? 0 : static_cast<uint8_t>(fields[0]));
}

void Tzil_ChessMan::Leave() {
    if (MsgSender()) {
        SendMiscRequest(*MsgSender(), 190, ByteString{static_cast<char>(TableGameSettings().table), 3});
        SendMiscRequest(*MsgSender(), 22, ByteString{5, 0});
    }
    // Only marks the end. The callers are still running inside this object, so destroying it here
    // would leave them with a dead `this`.
    endRequested = true;
}

// Must be the last thing a handler does, since the members may be gone when it returns.
void Tzil_ChessMan::EndIfLeft() {
    // Inside the host's own call the host frees the table after the call returns.
    if (endRequested && SceneCtrl() && SceneCtrl()->RunningSmallGame() == this) SceneCtrl()->EndSmallGame();
}

ByteString Tzil_ChessMan::FormatClock(int64_t used, int32_t limit) {
    const int64_t total = int64_t{limit} * 60000;
    // Time over the limit counts as 0, and seconds round down: a 10 minute limit with 61500 ms
    // used leaves 538500, shown as 8 minutes 58 seconds.
    const int64_t remaining = used > total ? 0 : total - used;
    return ByteString(std::to_string(remaining / 60000)) + "分" + std::to_string(remaining / 1000 % 60) + "秒";
}

ByteString Tzil_ChessMan::FormatRunningClock(uint32_t start) {
    // The unsigned difference stays right when the tick counter wraps: start 0xFFFFFF00 and now
    // 0x100 give 512 ms.
    const int64_t used = static_cast<int64_t>(static_cast<uint32_t>(TickNow() - start));
    ByteString text;
    if (used > int64_t{limitMinutes} * 60000) {
        expired = 1;
        text = "0分0秒";
    }
    if (!expired) return FormatClock(used, limitMinutes);
    // The byte is 2 for a clock that ran out and 1 for the resign button. The opponent's expiry
    // sends nothing from here.
    if (ownTurn) {
        // The surrender is sent once: the turn is over with it.
        if (!drawOffered && !nextGameAsked) Send(63, ByteString(1, 2));
        ownTurn = 0;
    }
    return text;
}

void Tzil_ChessMan::NewGame(int32_t firstMoverId, int32_t value1, int32_t value2) {
    const auto& ids = TableGameSettings().seatIds;
    FirstPlayer = firstMoverId == ChessOwnId() ? 1 : 0;
    ownTurn = FirstPlayer;
    // The two values come in seat order, not in order of play. If this player has the first seat
    // and the opponent moves first, value1 is still the own stake.
    const bool ownIsTableFirst = !ids.empty() && ids[0] == ChessOwnId();
    ownStake = ownIsTableFirst ? value1 : value2;
    opponentStake = ownIsTableFirst ? value2 : value1;
    ownName = ChessPlayerName(ChessOwnId());
    for (const int32_t id : ids)
        if (id != ChessOwnId()) {
            opponentName = ChessPlayerName(id);
            break;
        }
    ownStart = opponentStart = TickNow();
    expired = 0;
    ownCount = opponentCount = 0;
    resultReceived = 0;
    resultPlayer = 0;
    resultReason = 0;
    drawOffered = nextGameAsked = inCheck = gameLost = 0;
    notices.fill(0);
    drawAccepted = drawRefused = 0;
    ResetBoard();
    LoadPanels();
}

// Applies the move as received: the rule methods fit only pieces advancing upwards, and the
// opponent's come down.
void Tzil_ChessMan::OpponentMoved(PayloadReader& r) {
    const uint8_t id = r.Byte();
    const uint8_t from = WirePoint(r.Byte());
    const uint8_t to = WirePoint(r.Byte());
    const uint8_t captured = r.Remaining() > 0 ? r.Byte() : 0;
    // These lookups are made for their range checks before the first write, so a bad number throws
    // with the board unchanged.
    PieceRec(id);
    if (captured != 0) PieceRec(captured);
    Point& src = PointRec(from);
    Point& dst = PointRec(to);
    dst.Side = src.Side;
    dst.General = src.General;
    src.Side = 0;
    src.General = 0;
    PieceRec(LastMovedId).Highlighted = 0;
    PieceRec(id).Highlighted = 1;
    PlacePiece(id, to);
    LastMovedId = id;
    if (captured != 0) {
        // Makes the same changes as CaptureAt, but leaves LastCapturedId alone: that id is sent
        // with the next own move and would report this loss as a capture.
        Piece& c = PieceRec(captured);
        c.Captured = 1;
        c.Dragged = c.Highlighted = 0;
        c.HitLeft = c.HitTop = c.HitRight = c.HitBottom = 0;
        c.PointNo = 0;
        c.X = c.Y = -100;
    }
    ownTurn = 1;
}

void Tzil_ChessMan::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
    case 70: OpponentMoved(r); break;
    case 71: gameLost = 1; break;
    case 72: drawOffered = 1; break;
    case 73: {
        const uint8_t answer = r.Byte();
        if (answer == 1) drawAccepted = 1;
        else if (answer == 2) drawRefused = 1;
        drawAnswerTick = TickNow();
        break;
    }
    case 74: {
        resultPlayer = r.Int32();
        resultReason = r.Byte();
        resultReceived = 1;
        resultTick = TickNow();
        // Clearing the notices first leaves one set at most, so NoticeText shows the latest
        // result. Own results use 0 to 3 and the opponent's 4 to 7: reason 3 for the opponent sets
        // 4 + 3 - 1 = 6.
        notices.fill(0);
        drawAccepted = 0;
        if (resultReason >= 1 && resultReason <= 4)
            notices[static_cast<std::size_t>((resultPlayer == ChessOwnId() ? 0 : 4) + resultReason - 1)] = 1;
        if (resultReason == 2) nextGameAsked = 0;
        break;
    }
    case 75: {
        const uint32_t now = TickNow();
        for (int player = 0; player < 2; ++player) {
            // The seconds used so far become a start tick that far in the past: 90 sets it to now
            // - 90000, and the running clock then counts on from 1 minute 30 used.
            const uint16_t seconds = r.UInt16();
            const uint8_t count = r.Byte();
            // The first pair belongs to the player who moved first.
            const bool own = (player == 0) == (FirstPlayer != 0);
            (own ? ownStart : opponentStart) = now - uint32_t{seconds} * 1000;
            (own ? ownCount : opponentCount) = count;
        }
        // The waiting player's clock is frozen as text here, by whose turn it is now; Draw then
        // shows this text unchanged until the next message of this kind.
        stoppedClock = FormatClock(static_cast<uint32_t>(now - (ownTurn ? opponentStart : ownStart)), limitMinutes);
        break;
    }
    case 76: {
        // Read into locals one by one, because the order in which call arguments are evaluated
        // isn't fixed and could mix up the fields.
        const int32_t first = r.Int32();
        const int32_t v1 = r.Int32();
        const int32_t v2 = r.Int32();
        NewGame(first, v1, v2);
        break;
    }
    case 77: nextGameAsked = 1; break;
    case 78: inCheck = 1; break;
    default: break;
    }
}

void Tzil_ChessMan::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (button != 0) return;
    Press(shift, x, y);
    EndIfLeft();
}

void Tzil_ChessMan::Press(uint32_t shift, int32_t x, int32_t y) {
    if (Tqo_MenuHandler* h = MenuHandler(); h && h->Hovered) {
        if (auto* b = dynamic_cast<TB_SGameBtn*>(h->Hovered)) b->MouseDown(shift, x, y);
        else if (h->Hovered == &box) box.MouseDown(shift, x, y);
    }
    SelectedId = 0;
    // An open question takes the rest of the press: clicks outside the two buttons are ignored,
    // and a draw offer is answered before a next-game question. The rectangles match the 48 by 20
    // pictures that Draw puts at 480 and 563.
    if (drawOffered || nextGameAsked) {
        const bool accept = ChessInside(x, y, 480, 300, 528, 320);
        const bool refuse = ChessInside(x, y, 563, 300, 611, 320);
        if (!accept && !refuse) return;
        const char answer = accept ? 1 : 2;
        if (drawOffered) {
            Send(62, ByteString(1, answer));
            drawOffered = 0;
        } else {
            Send(65, ByteString(1, answer));
            nextGameAsked = 0;
            if (refuse && SceneCtrl() && SceneCtrl()->SceneMode == 3) Leave();
        }
        return;
    }
    if (resultReceived) return;
    if (ChessInside(x, y, 702, 250, 788, 298)) {
        resignPressed = 1;
        Send(63, ByteString(1, 1));
    } else if (ChessInside(x, y, 702, 186, 788, 234)) {
        drawPressed = 1;
        Send(61, {});
    }
    // Stands after the two buttons so that resigning or offering a draw also works in the
    // opponent's turn.
    if (!ownTurn) return;
    for (int32_t id = 1; id <= 32; ++id) Pieces[static_cast<std::size_t>(id)].Dragged = Pieces[static_cast<std::size_t>(id)].Highlighted = 0;
    const int32_t first = FirstPlayer ? 1 : 17;
    for (int32_t id = first; id < first + 16; ++id) {
        const Piece& p = Pieces[static_cast<std::size_t>(id)];
        // The boxes are 47 pixels high but the top rows are 45 apart, so one click can fall into
        // two of them.
        if (!p.Captured && x >= p.HitLeft && x < p.HitRight && y >= p.HitTop && y < p.HitBottom)
            SelectedId = static_cast<uint8_t>(id);  // the higher id wins
    }
    if (SelectedId != 0) Pieces[SelectedId].Dragged = Pieces[SelectedId].Highlighted = 1;
}

void Tzil_ChessMan::MouseUp(int32_t, uint32_t, int32_t x, int32_t y) {
    drawPressed = drawHovered = resignPressed = resignHovered = 0;
    if (SelectedId == 0) return;
    Piece& piece = Pieces[SelectedId];
    if (piece.Dragged) {
        for (int32_t p = 1; p <= 90; ++p) {
            // Each point accepts a drop in a 29 by 31 area in the middle of its piece box. These
            // areas don't touch, so at most one point matches, and a drop between them moves
            // nothing.
            const int32_t px = kColumnX[static_cast<std::size_t>((p - 1) % 9)];
            const int32_t py = kRowY[static_cast<std::size_t>((p - 1) / 9)];
            if (!ChessInside(x, y, px + 7, py + 8, px + 36, py + 39)) continue;
            const uint8_t from = piece.PointNo;
            // TryPieceMove changes the side bytes and fills LastCapturedId on a capture. The
            // message needs that id before it is cleared, and a later move without a capture must
            // send 0. PlacePiece then completes the move. A refused drop leaves the position as it
            // was, so the piece is drawn at its old place again.
            if (TryPieceMove(SelectedId, from, p)) {
                if (MsgSender()) SendChineseChessMove(*MsgSender(), table, SelectedId, WirePoint(from), WirePoint(p), LastCapturedId);
                LastCapturedId = 0;
                ownTurn = 0;
                inCheck = 0;
                PlacePiece(SelectedId, p);
            }
            break;
        }
    }
    piece.Dragged = 0;
    piece.Highlighted = 1;
    // FindCheck overwrites SelectedId while it searches, so the dropped piece's id is kept here
    // and put back for Draw. The search needs a moved piece on its new point, so it follows
    // PlacePiece.
    const uint8_t mover = SelectedId;
    const CheckFound check = FindCheck(mover);
    SelectedId = mover;
    if (check.PieceId != 0) {
        ByteString fields;
        fields += static_cast<char>(check.PieceId);
        fields += static_cast<char>(WirePoint(check.From));
        fields += static_cast<char>(WirePoint(check.GeneralPoint));
        if (MsgSender()) SendChineseChessRequest66(*MsgSender(), ByteString(1, static_cast<char>(table)) + fields);
    }
}

void Tzil_ChessMan::MouseMove(uint32_t, int32_t x, int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
    drawHovered = ChessInside(x, y, 702, 186, 788, 234) ? 1 : 0;
    resignHovered = ChessInside(x, y, 702, 250, 788, 298) ? 1 : 0;
    panelHover = {ChessInside(x, y, 716, 389, 781, 453), ChessInside(x, y, 716, 49, 781, 113),
                  ChessInside(x, y, 709, 361, 784, 381), ChessInside(x, y, 709, 29, 784, 49)};
}

void Tzil_ChessMan::DrawText(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text, uint16_t colour,
                             bool large, int32_t width, bool outlined) {
    if (!ChineseRenderer() || text.empty()) return;
    const int32_t style = outlined ? 1 : 0;
    if (large)
        ChineseRenderer()->DrawLargeTextOnPic(x, y, style, colour, 0, width, 30, text, work, true);
    else
        ChineseRenderer()->DrawTextOnPic(x, y, style, colour, 0, width, 30, text, work, true);
}

ByteString Tzil_ChessMan::NoticeText() const {
    for (int i = 0; i < 8; ++i)
        // The four own notices by reason, then the opponent's four.
        if (notices[static_cast<std::size_t>(i)]) return ByteString(BoardGameEndNotes[i]);
    return {};
}

void Tzil_ChessMan::Draw(Tqo_PlainPic& work, int32_t x, int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
    const uint32_t now = TickNow();
    if (pics_->board) work.Blit(260, 0, *pics_->board, 1);
    if (pics_->status) {
        work.Blit(707, 362, *pics_->status, 1);
        work.Blit(707, 23, *pics_->status, 1);
    }
    if (pics_->ownAvatar) work.Blit(716, 389, *pics_->ownAvatar, 1);
    if (pics_->opponentAvatar) work.Blit(716, 49, *pics_->opponentAvatar, 1);
    // Kept before the clocks are made, because FormatRunningClock can end the own turn; both
    // clocks then go by the same turn in this frame.
    const bool ownMoves = ownTurn != 0;
    const ByteString ownClock = ownMoves ? FormatRunningClock(ownStart) : stoppedClock;
    const ByteString opponentClock = ownMoves ? stoppedClock : FormatRunningClock(opponentStart);
    // "第n手" (its first character had come through as "材", the same bytes in the other script).
    DrawText(work, 702, 302, "第" + std::to_string(ownCount) + "手", 0xFFFF, false, 300, true);
    DrawText(work, 702, 319, "剩余时间", 0xFFFF, false, 300, true);
    DrawText(work, 702, 336, ownClock, 0xFFFF, false, 300, true);
    DrawText(work, 702, 128, "第" + std::to_string(opponentCount) + "手", 0xFFFF, false, 300, true);
    DrawText(work, 702, 145, "剩余时间", 0xFFFF, false, 300, true);
    DrawText(work, 702, 162, opponentClock, 0xFFFF, false, 300, true);
    if (ownTurn) {
        turnTimer_.BeginInterval();
        if (!turnTimer_.IsElapsed(500)) {
            DrawText(work, 719, 235, "该你啦", 0x07FF, false, 296, true);
            if (inCheck) DrawText(work, 729, 448, "将军", 0x07E0, false, 296, true);
        }
    }
    if (pics_->river) work.Blit(292, 220, *pics_->river, 1);
    auto strip = [&work](const std::unique_ptr<Tqo_Mem8bit>& pic, int32_t top, uint8_t pressed, uint8_t hovered) {
        if (!pic) return;
        // The strip holds three pictures side by side: hovered at 0, normal at 87, pressed at 173.
        // Pressed wins over hovered.
        const int32_t left = pressed ? 173 : hovered ? 0 : 87;
        work.BlitRect(702, top, *pic, TRect{left, 0, left + 86, 48}, 1);
    };
    strip(pics_->drawStrip, 186, drawPressed, drawHovered);
    strip(pics_->resignStrip, 250, resignPressed, resignHovered);
    auto pieceImage = [this](int32_t id) -> Tqo_Mem8bit* {
        const int32_t k = (id - 1) % 16;
        static constexpr int32_t kPictureOfKind[16] = {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 7, 7};
        // Both sides share the kinds, and the second side's pictures follow 7 later: piece 24 has
        // k = 7 and kind picture 5, so n = 12, loaded from chess012.
        const int32_t n = kPictureOfKind[k] + (id > 16 ? 7 : 0);
        return pics_->pieces[static_cast<std::size_t>(n)].get();
    };
    for (int32_t id = 1; id <= 32; ++id) {
        const Piece& p = Pieces[static_cast<std::size_t>(id)];
        if (p.Captured || p.Dragged) continue;
        if (Tqo_Mem8bit* pic = pieceImage(id)) work.Blit(p.X, p.Y, *pic, 1);
        if (p.Highlighted && pics_->ring) work.Blit(p.X - 2, p.Y - 4, *pics_->ring, 1);
    }
    if (SelectedId != 0) {
        const Piece& p = Pieces[SelectedId];
        if (p.Dragged) {
            const int32_t mx = MenuHandler() ? MenuHandler()->MouseX : x, my = MenuHandler() ? MenuHandler()->MouseY : y;
            if (Tqo_Mem8bit* pic = pieceImage(SelectedId)) work.Blit(mx - 22, my - 24, *pic, 1);
            if (pics_->ring) work.Blit(mx - 24, my - 28, *pics_->ring, 1);
        } else if (p.Highlighted && pics_->ring) {
            work.Blit(p.X - 2, p.Y - 4, *pics_->ring, 1);
        }
    }
    if (drawOffered || nextGameAsked) {
        if (PictureDB()) {
            PictureDB()->DrawPictureToPic(MenuPictureIndex("add004"), work, 450, 200, true);
            PictureDB()->DrawPictureRectToPic(MenuPictureIndex("yes001"), work, 480, 300, TRect{0, 0, 48, 20}, true);
            PictureDB()->DrawPictureRectToPic(MenuPictureIndex("yes002"), work, 563, 300, TRect{0, 0, 48, 20}, true);
        }
        if (drawOffered) {
            DrawText(work, 467, 230, opponentName, 0x0841, false, 300, false);
            DrawText(work, 467, 260, "要求和局...", 0x0540, true, 300, true);
        } else {
            DrawText(work, 467, 245, "是否愿意继续下一盘", 0x0841, false, 300, false);
        }
    }
    if (gameLost) DrawText(work, 313, 56, "这盘棋你输了喔! 下一盘加油", 0x07FF, true, 480, true);
    const ByteString notice = NoticeText();
    auto centred = [&](const ByteString& text) {
        // Allows 13 pixels a byte, so 20 bytes are 260 wide and start at 482 - 130 = 352.
        DrawText(work, 482 - 13 * static_cast<int32_t>(text.size()) / 2, 56, text, 0x07FF, true, 480, true);
    };
    // One of these lines shows at a time: a result comes before an accepted draw, and that before
    // a refusal. The refusal goes after five seconds; the acceptance stays until a result or a new
    // game.
    if (!notice.empty()) {
        centred(notice);
    } else if (drawAccepted) {
        centred(ByteString(DrawOfferNotes[0]));
    } else if (drawRefused) {
        if (now - drawAnswerTick > 5000) drawRefused = 0;
        else centred(ByteString(DrawOfferNotes[1]));
    }
    if (MenuHandler()) box.Draw(*MenuHandler());
    if (TableTipsDue()) {
        const uint8_t chips = TableGameSettings().chipKind;
        if (panelHover[0]) ChessHint(work, 716, 389, ownName);
        if (panelHover[1]) ChessHint(work, 716, 49, opponentName);
        if (panelHover[2]) ChessHint(work, 709, 361, TableChipTip(chips, ByteString(std::to_string(ownStake))));
        if (panelHover[3]) ChessHint(work, 709, 29, TableChipTip(chips, ByteString(std::to_string(opponentStake))));
    }
    if (resultReceived && resultReason == 2 && now - resultTick > 5000) Leave();
    EndIfLeft();
}

ByteString Tzil_ChessMan::PlayerLeftText(const Tzil_ChessMan* game, int32_t id, uint8_t reason) {
    ByteString name;
    // The names kept by the table are tried first, as the player manager may no longer find
    // someone who left. With a table given, an id other than the own one is taken as the opponent.
    if (game) name = id == ChessOwnId() ? game->ownName : game->opponentName;
    if (name.empty()) name = ChessPlayerName(id);
    if (reason == 1) name += "筹码不足，无法进行游戏...";
    else if (reason == 2) name += "离开游戏";
    return name;
}

void Tzil_ChessMan::PlayerLeft(int32_t id, uint8_t reason) {
    Context().MessageLog().AddNote(PlayerLeftText(this, id, reason), 0);
    // Sets the mark but doesn't end the table in this call; the next Draw or press can do it
    // through EndIfLeft.
    Leave();
}

}  // namespace qc
