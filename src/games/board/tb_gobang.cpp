/*
 * Runs a five-in-a-row table: takes mouse presses and server messages, keeps the board, the move
 * clocks and the side panels, and draws them. Own stones are placed at once and sent; the
 * opponent's arrive through HandleMessage and StonePlaced. Both paths look for a finished row,
 * make it blink and leave the clocks stopped until the server names the winner. Timers have no
 * thread of their own: Draw advances them, so clocks, blinking and the delayed win question move
 * on only while the table is drawn. Answers to the message box return through OnAnswer.
 */
#include "games/board/tb_gobang.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "games/board/gobang_rules.h"
#include "games/lix_unit.h"
#include "games/tables/lix_game_panels.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

int32_t GoBangOwnId() { return Context().OwnCharacter().OwnId(); }

// "第n手" (move n): its first character had come through as "材", the same two bytes read
// in the other script.
ByteString GoBangMovesText(int32_t moves) { return "第" + std::to_string(moves) + "手"; }

}  // namespace

// Any of these may stay null when its picture could not be loaded, so drawing code has to test
// before dereferencing.
struct TB_GoBang::Pictures {
    std::unique_ptr<Tqo_Mem8bit> board, select, stones, panel, status;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 2> portraits;
};

TB_GoBang::TB_GoBang() {
    moveSeconds = TableGameSettings().moveTime;
    ownSeat = seatIds[0] == GoBangOwnId() ? 0 : 1;
    shown.fill(1);
    for (uint8_t s = 0; s < 2; ++s) {
        moveTimers[s].Tag = s;
        moveTimers[s].OnTimeout = [this](int32_t seat) { MoveTimeOut(seat); };
    }
    pics_ = std::make_unique<Pictures>();
    std::unique_ptr<Tqo_MrgFile> archive;
    // The first failure skips the loads after it but keeps the pictures already read. The archive
    // pointer may still be null afterwards and is passed on like that to the marker and the
    // buttons.
    try {
        archive = std::make_unique<Tqo_MrgFile>("pic\\MavGame4.mrg");
        pics_->board = LoadBoardPicture(*archive, "BWBG2");
        pics_->select = LoadBoardPicture(*archive, "BWSel");
        pics_->stones = LoadBoardPicture(*archive, "BWChess");
        pics_->panel = LoadBoardPicture(*archive, "chess5");
    } catch (const std::exception& e) {
        // A table without its archive plays on without pictures.
        LogWarning(std::string("five-in-a-row table: ") + e.what(), "mini-game");
    }
    pics_->status = LoadLixPicture(kLixGameArchive, "F_status");
    MakeMarker(archive.get());
    resignButton = MakeButton(archive.get(), "chess3", "chess3s", 186, [this] { AskResign(); });
    drawButton = MakeButton(archive.get(), "chess2", "chess2s", 250, [this] { AskDraw(); });
    SetUpTurnLabel(719, 235);
    // Needs ownSeat, which is set above.
    LayoutPanels();
}

TB_GoBang::~TB_GoBang() = default;

// Cells are stored column by column. The check throws before anything is written, which covers
// coordinates that come from a server message.
uint8_t& TB_GoBang::Cell(int32_t column, int32_t row) {
    if (column < 0 || column >= kSize || row < 0 || row >= kSize) throw RangeError("five-in-a-row cell");
    return cells[static_cast<std::size_t>(column * kSize + row)];
}

// Visibility is kept apart from `cells`, so a blinking stone disappears from view without leaving
// the board.
bool TB_GoBang::StoneShown(int32_t column, int32_t row) const {
    return shown.at(static_cast<std::size_t>(column * kSize + row)) != 0;
}

ByteString TB_GoBang::TimeLeftText(uint8_t seat) const {
    return "剩余" + std::to_string(moveTimers.at(seat).Seconds) + "秒";
}

// Sets the fixed positions and resets the move texts to 0, which is why NewGame calls it again.
// Item 4, the time left, gets its text in DrawPanels.
void TB_GoBang::LayoutPanels() {
    // Panel 0 is the own side at the bottom, panel 1 the opponent's at the top.
    for (std::size_t p = 0; p < 2; ++p) {
        auto& items = panels[p];
        const bool own = p == 0;
        items[0].X = 709, items[0].Y = own ? 382 : 11;
        items[1].X = 712, items[1].Y = own ? 403 : 43;
        items[1].Text = "目前积分";
        items[2].X = 711, items[2].Y = own ? 381 : 17, items[2].Width = 75, items[2].LineHeight = 20;
        items[3].X = 712, items[3].Y = own ? 325 : 125;
        items[3].Text = GoBangMovesText(0);
        items[4].X = 712, items[4].Y = own ? 345 : 145;
        items[4].Width = own && ownSeat == 0 ? 80 : 100;
        items[5].X = 718, items[5].Y = own ? 409 : 37, items[5].Width = 65, items[5].LineHeight = 64;
    }
}

// Gives both seats a full clock and lets only the mover's run. The turn label is merely switched
// on here; hiding it is up to PressBoard, SetPlaying and NewGame.
void TB_GoBang::SetTurn(uint8_t seat) {
    if (seat == ownSeat) turnLabel.SetVisible(true);
    for (uint8_t s = 0; s < 2; ++s) {
        moveTimers[s].SetTime(0, 0, moveSeconds, 0);
        moveTimers[s].SetRunning(s == seat);
    }
}

// Switching play off also hides the label and stops both clocks; switching it on sets nothing but
// the flag, and SetTurn has to start a clock.
void TB_GoBang::SetPlaying(bool on) {
    playing = on ? 1 : 0;
    if (on) return;
    turnLabel.SetVisible(false);
    for (TB_Timer& t : moveTimers) t.SetRunning(false);
}

// Seats are 0 and 1, so 1 - seat is the other one. PressBoard does the counting itself, because
// there the turn may pass only after the test for a row.
void TB_GoBang::CountMove(uint8_t seat) {
    movesMade[seat] += 1;
    panels[seat == ownSeat ? 0 : 1][3].Text = GoBangMovesText(movesMade[seat]);
    SetTurn(static_cast<uint8_t>(1 - seat));
}

void TB_GoBang::SendControl(uint8_t kind, uint8_t answer) {
    // Seats count from 0 here and from 1 in the request. The kinds sent from this class's code
    // below are 0 leave, 1 resign, 2 draw and 3 time out; for a draw, answer 0 offers, 1 accepts
    // and 2 declines.
    if (MsgSender()) SendGoBangRequest111(*MsgSender(), table, ownSeat + 1, kind, answer);
}

void TB_GoBang::NewGame(uint8_t first, int32_t points0, int32_t points1) {
    // Tested before any member changes, so a refused record leaves the running game as it was.
    if (points0 < 0 || points1 < 0) throw RangeError("five-in-a-row points");
    playing = 1;
    winDelay = false;
    drawOffers = 0;
    // Depends on seatIds already holding the new players, and has to come before LayoutPanels and
    // SetTurn, which both read ownSeat.
    ownSeat = seatIds[0] == GoBangOwnId() ? 0 : 1;
    movesMade = {};
    reason = {};
    blinks_.clear();
    turnLabel.SetVisible(false);
    marker->Visible = false;
    cells.fill(0);
    shown.fill(1);
    LayoutPanels();
    // A negative seat means no first mover is known; then neither clock starts.
    if (const int32_t seat = TakeFirstMover(first); seat >= 0) SetTurn(static_cast<uint8_t>(seat));
    ShowPoints(panels[0][2].Text, panels[1][2].Text, points0, points1);
    TakePlayers(panels[0][0].Text, panels[1][0].Text, pics_->portraits);
}

int32_t TB_GoBang::FindFiveAndBlink(int32_t column, int32_t row, uint8_t colour) {
    const GoBangFiveRow found = FindFive(cells, column, row, colour);
    if (found.Direction < 0) return -1;
    for (const auto& [c, r] : found.Stones) {
        // Packs the cell into one number: column 7, row 12 becomes 712, which UpdateBlink takes
        // apart with / 100 and % 100. This holds while rows stay below 100.
        const int32_t tag = c * 100 + r;
        const bool blinking = std::any_of(blinks_.begin(), blinks_.end(),
                                          [tag](const BlinkSlot& b) { return b.used && b.timer.Tag == tag; });
        // A stone shared with a row that is already blinking keeps its timer, so two timers never
        // steer the same cell.
        if (blinking) continue;
        auto slot = std::find_if(blinks_.begin(), blinks_.end(), [](const BlinkSlot& b) { return !b.used; });
        if (slot == blinks_.end()) slot = blinks_.insert(blinks_.end(), BlinkSlot{});
        const auto index = static_cast<std::size_t>(slot - blinks_.begin());
        slot->used = true;
        slot->ended = false;
        slot->timer = TB_Timer{};
        slot->timer.Tag = tag;
        // Captures the index rather than a pointer, since a later insert may move the slots in
        // memory. The callback only sets a flag; UpdateBlink clears OnTimeout after Tick has
        // returned, so the callback is not replaced while it runs.
        slot->timer.OnTimeout = [this, index](int32_t) { blinks_[index].ended = true; };
        slot->timer.SetReload(500);
        slot->timer.SetRunning(true);
    }
    return found.Direction;
}

void TB_GoBang::UpdateBlink() {
    for (BlinkSlot& b : blinks_) {
        if (!b.used) continue;
        b.timer.Tick();
        const auto cell = static_cast<std::size_t>(b.timer.Tag / 100 * kSize + b.timer.Tag % 100);
        if (b.ended) {
            // The blinking is over: the stone stays shown and the slot is free again.
            shown[cell] = 1;
            b.used = false;
            b.timer.OnTimeout = nullptr;
            continue;
        }
        // Shown in the upper half of each hundred, hidden in the lower: visible at 460, hidden at
        // 430.
        shown[cell] = b.timer.Remaining % 100 >= 50 ? 1 : 0;
    }
}

void TB_GoBang::CheckWinDelay() {
    if (!winDelay || TickNow() - winDelayStart <= kWinDelayMs) return;
    // Cleared before asking, so the question comes up once and not on each following draw.
    winDelay = false;
    Ask(winnerSeat == ownSeat ? "你赢了！是否再玩一局？" : "你输了！是否再玩一局？", 1, 3);
}

void TB_GoBang::RunTimers() {
    for (TB_Timer& t : moveTimers) t.Tick();
    UpdateBlink();
    CheckWinDelay();
}

void TB_GoBang::MoveTimeOut(int32_t seat) {
    // The opponent's timer has reloaded and runs on: his time is the server's to judge.
    if (seat != ownSeat) return;
    // Reports the timeout and offers another game. The reason for the loss is not recorded here;
    // GameEvent does that when event 3 arrives.
    SendControl(3, 0);
    Ask("时间到！是否再玩一局？", 1, 3);
    moveTimers[ownSeat].SetRunning(false);
    SetPlaying(false);
}

void TB_GoBang::StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row) {
    uint8_t& cell = Cell(column, row);
    if (cell != 0) return;  // the echo of the own stone
    int32_t x = 0, y = 0;
    // The size 24 stands in when the selection picture is missing, so the marker can still be
    // placed.
    GoCentreOn(pics_->select ? pics_->select->Width() : 24, pics_->select ? pics_->select->Height() : 24, column, row, x,
               y);
    PlaceMarker(x, y);
    cell = colour;
    // Has to come before the test for a row: it starts the other seat's clock, and
    // SetPlaying(false) must then be able to stop it.
    CountMove(seat);
    // A row ends the play here: the timers stop until the server names the winner.
    if (FindFiveAndBlink(column, row, colour) >= 0) SetPlaying(false);
}

void TB_GoBang::SetTimeUsed(uint8_t seat, uint16_t seconds) {
    // The clock counts 100 units per second: with 60 seconds allowed and 45 used it is set to
    // 1500. The subtraction is signed, so using more than the limit gives 0 rather than a huge
    // value.
    moveTimers[seat].SetRemaining(static_cast<uint32_t>(std::max(0, moveSeconds - int32_t{seconds})) * 100);
}

// Puts off the question: CheckWinDelay asks it after kWinDelayMs, which leaves time to see the
// blinking row.
void TB_GoBang::Won(uint8_t seat) {
    SetPlaying(false);
    reason = {};
    winDelay = true;
    winDelayStart = TickNow();
    winnerSeat = seat;
}

// The tag tells which question was answered: 3 is the number passed with the play-again questions,
// 4 with the notice that the opponent has left, 12 with the opponent's draw offer.
void TB_GoBang::OnAnswer(int32_t ok, uint32_t tag) {
    switch (tag) {
    case 3:
        if (MsgSender()) SendGoBangResult(*MsgSender(), table, ok ? 1 : 2);
        if (ok) {
            reason[ownSeat] = kAgain;
            SetPlaying(false);
        } else {
            Leave();
        }
        return;
    case 1: case 2: case 4:
        if (!ok) return;
        // The tag itself is stored as the reason, so these tags and the reason codes read by
        // GameOver share one numbering.
        reason[ownSeat] = static_cast<uint8_t>(tag);
        if (tag == 1) {
            SetPlaying(false);
            SendControl(1, 0);
        } else if (tag == 2) {
            // An offered draw does not stop the game; the clocks run on until the server reports
            // back.
            ++drawOffers;
            SendControl(2, 0);
        } else {
            // SendControl still reads `table` and `ownSeat` after this, so Leave must not destroy
            // the object.
            Leave();
            SendControl(0, 0);
        }
        return;
    case 12:
        SendControl(2, ok ? 1 : 2);
        return;
    default:
        return;
    }
}

void TB_GoBang::GameEvent(uint8_t seat, uint8_t kind, uint8_t answer) {
    switch (kind) {
    case 1:
        reason[seat] = kResigned;
        SetPlaying(false);
        break;
    case 2:
        OfferEvent(seat, kDraw, answer, "要求和局...，同意吗？", 12);
        break;
    case 3:
        // Wipes both seats first, so that GameOver finds the timeout as the single reason.
        reason = {};
        reason[seat] = kTimeOut;
        SetPlaying(false);
        break;
    case 4:
        Leave();
        break;
    case 5:
        SetPlaying(false);
        Ask("对方已离开此局", 2, 4);
        break;
    default:
        break;
    }
}

// The opponent's reason is looked at second and replaces the own text. After an agreed draw with
// kDraw on both sides, the plain question about another game is what appears. With no reason on
// either side the text stays empty.
void TB_GoBang::GameOver() {
    SetPlaying(false);
    ByteString text;
    switch (reason[ownSeat]) {
    case kResigned: text = "你输了！是否再玩一局？"; break;
    case kDraw: text = DrawOfferNotes[0]; break;
    case kTimeOut: text = "时间到！你输了！是否再玩一局？"; break;
    default: break;
    }
    switch (reason[1 - ownSeat]) {
    case kResigned: text = "对方认输了 是否愿意继续下一局"; break;
    case kDraw: text = "是否再玩一局？"; break;
    case kTimeOut: text = "对方时间到！你赢了！是否再玩一局？"; break;
    default: break;
    }
    Ask(text, 1, 3);
}

void TB_GoBang::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
    case 110:
        ReadNewGame(r);
        break;
    case 111:
        ReadStone(r);
        break;
    case 112:
        Won(BoardSeatOf(r.Byte()));
        break;
    case 113: {
        const uint8_t seat = BoardSeatOf(r.Byte());
        const uint8_t kind = r.Byte();
        // Event 5 comes without an answer byte; the other kinds must bring one, and a short record
        // is refused before the event has any effect.
        if (kind != 5 && r.Remaining() == 0) throw RangeError("five-in-a-row event answer");
        const uint8_t answer = kind != 5 ? r.Byte() : 0;
        GameEvent(seat, kind, answer);
        break;
    }
    case 114:
        GameOver();
        break;
    default:
        break;
    }
}

void TB_GoBang::PressBoard(uint32_t shift, int32_t x, int32_t y) {
    // Buttons and the message box get the press first; a press they take does not reach the board,
    // and an open box blocks moves altogether.
    if (PressBoardWidget(box, shift, x, y)) return;
    if (!OwnTurn() || box.Visible) return;
    Tqo_MenuHandler* handler = MenuHandler();
    const int32_t mx = handler ? handler->MouseX : x, my = handler ? handler->MouseY : y;
    int32_t column = 0, row = 0;
    if (!GoCellAtPoint(cells, mx, my, column, row, true)) return;
    // Placed without waiting for the server. StonePlaced finds the cell taken when the echo
    // arrives and returns, so the move is not counted twice.
    Cell(column, row) = ownColour;
    moveTimers[ownSeat].SetRunning(false);
    turnLabel.SetVisible(false);
    movesMade[ownSeat] += 1;
    panels[0][3].Text = GoBangMovesText(movesMade[ownSeat]);
    // The move goes out before the claim of a finished row, so the server knows the stone when the
    // claim arrives.
    if (MsgSender()) SendGoBangMove(*MsgSender(), table, ownSeat + 1, ownColour, column, row);
    const int32_t direction = FindFiveAndBlink(column, row, ownColour);
    if (direction >= 0) {
        // The turn stays with nobody until the server names the winner.
        if (MsgSender()) SendGoBangRequest113(*MsgSender(), table, ownSeat + 1, ownColour, column, row, direction);
        return;
    }
    SetTurn(static_cast<uint8_t>(1 - ownSeat));
}

void TB_GoBang::DrawPanels(Tqo_PlainPic& work) {
    // Refreshed on each draw, after RunTimers has advanced the clocks.
    for (uint8_t s = 0; s < 2; ++s) panels[s == ownSeat ? 0 : 1][4].Text = TimeLeftText(s);
    for (std::size_t p = 0; p < 2; ++p)
        DrawBoardPanel(work, panels[p].data(), 5, p == 0 ? 360 : 0, pics_->panel.get(), pics_->status.get(),
                       pics_->portraits[p].get());
}

void TB_GoBang::Draw(Tqo_PlainPic& work, int32_t x, int32_t y) {
    // Comes first so that blinking stones and times are current in the picture drawn below.
    RunTimers();
    Tqo_MenuHandler* handler = MenuHandler();
    if (pics_->board) work.Blit(263, 0, *pics_->board, 1);
    if (pics_->stones) DrawGoStones(work, *pics_->stones, cells, &shown);
    int32_t column = 0, row = 0;
    if (pics_->select && GoCellAtPoint(cells, x, y, column, row, false)) {
        int32_t cx = 0, cy = 0;
        GoCentreOn(pics_->select->Width(), pics_->select->Height(), column, row, cx, cy);
        work.Blit(cx, cy, *pics_->select, 1);
    }
    if (handler) marker->Draw(*handler);
    if (handler) turnLabel.Draw(*handler);
    DrawPanels(work);
    DrawPanelTips(work, {panels[0].data(), panels[1].data()}, 5);
    if (handler) {
        resignButton->Draw(*handler);
        drawButton->Draw(*handler);
        // Drawn after the board, panels and buttons, so an open box lies on top of them.
        box.Draw(*handler);
        UpdatePanelHover({panels[0].data(), panels[1].data()}, 5, handler->MouseX, handler->MouseY);
    }
    // Kept as the last step, so that no member is touched after the table may have been ended.
    EndIfLeft();
}

}  // namespace qc
