/*
 * Runs the lobby's Go table and holds the board, panel and dialog helpers shared with other
 * two-seat board tables. Server messages enter through HandleMessage, which decodes them and
 * changes the board, the clocks or the state of play; mouse presses enter through MouseDown and
 * PressBoard and go out as requests. Questions share one box whose tag comes back to OnAnswer, and
 * the per-seat reason links an offer, its reply and the closing text in GameOver. Captures,
 * results and the ko point come from the server and are not worked out here. Draw also advances
 * the clocks, and leaving takes effect at the end of Draw or MouseDown.
 */
#include "games/board/tb_gogame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "games/lix_unit.h"
#include "games/tables/lix_game_panels.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/qo_playermanager.h"
#include "engine/texts/game_texts.h"

namespace qc {

namespace {

constexpr const char* kGoRules = "胜利条件\r1.食子数大于对手\r或\r2.已方总棋子数>180";

int32_t GoOwnId() { return Context().OwnCharacter().OwnId(); }

ByteString GoNumber(int64_t v) { return ByteString(std::to_string(v)); }

}  // namespace

// Each pointer may stay null when its archive or entry is missing, so the drawing code tests every
// picture before use.
struct TB_GoGame::Pictures {
    std::unique_ptr<Tqo_Mem8bit> board, select, stones, panel, status;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 2> portraits;
};

// Seats travel as 1 or 2 and are used here as 0 or 1, so 2 becomes 1. Anything else throws before
// it can index the two-element seat arrays.
uint8_t BoardSeatOf(uint8_t seatPlusOne) {
    if (seatPlusOne < 1 || seatPlusOne > 2) throw RangeError("board seat");
    return static_cast<uint8_t>(seatPlusOne - 1);
}

// The fields are read in wire order, six bytes in all. A point outside 0 to 18 throws here, before
// the caller has changed any table state.
BoardStone ReadBoardStone(PayloadReader& r) {
    BoardStone s;
    s.seat = BoardSeatOf(r.Byte());
    s.colour = r.Byte();
    s.column = r.Byte();
    s.row = r.Byte();
    s.seconds = r.UInt16();
    if (s.column > 18 || s.row > 18) throw RangeError("board point");
    return s;
}

// True means a widget used up the press, so the board must not treat it as a move. The choice goes
// by the hovered widget, not by the coordinates, which are only passed on.
bool PressBoardWidget(TB_SGameMsgForm& box, uint32_t shift, int32_t x, int32_t y) {
    Tqo_MenuHandler* handler = MenuHandler();
    if (!handler || !handler->Hovered) return false;
    if (auto* b = dynamic_cast<TB_SGameBtn*>(handler->Hovered)) {
        b->MouseDown(shift, x, y);
        return true;
    }
    if (handler->Hovered != &box) return false;
    box.MouseDown(shift, x, y);
    return true;
}

std::unique_ptr<Tqo_Mem8bit> LoadBoardPicture(Tqo_MrgFile& archive, const char* name) {
    const int32_t index = archive.FindEntry(name);
    if (index < 0) {
        // A missing entry costs only its picture: the caller gets null and the table carries on.
        LogWarning(std::string("board table: picture ") + name + " missing", "mini-game");
        return nullptr;
    }
    auto pic = std::make_unique<Tqo_Mem8bit>();
    archive.SeekEntry(index, 0);
    pic->LoadFromArchive(archive, index);
    pic->SetKeyMask(1);
    pic->SetColorKey(0);
    return pic;
}

BoardPlayers LoadBoardPlayers(const std::array<int32_t, 2>& seatIds, uint8_t ownSeat) {
    BoardPlayers players;
    const int32_t other = seatIds[ownSeat == 0 ? 1 : 0];
    uint8_t ownFigure = 0;
    if (PlayerManager())
        if (const Tqo_Player* me = PlayerManager()->Find(GoOwnId())) {
            players.OwnName = me->GetName();
            ownFigure = me->BaseFigure;
        }
    players.OwnPortrait = LoadTablePortrait(ownFigure);
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(other) : nullptr;
    players.OtherName = p ? p->GetName() : ByteString("对方");
    if (p) players.OtherPortrait = LoadTablePortrait(p->BaseFigure);
    return players;
}

// Items before portraitItem hold texts; the one at portraitItem only gives the portrait's place.
// The background must go first or it would cover the texts.
void DrawBoardPanel(Tqo_PlainPic& work, const GoPanelItem* items, std::size_t portraitItem, int32_t panelY,
                    const Tqo_Mem8bit* background, const Tqo_Mem8bit* status, const Tqo_Mem8bit* portrait) {
    if (background) work.Blit(705, panelY, *background, 1);
    if (ChineseRenderer())
        for (std::size_t i = 0; i < portraitItem; ++i)
            if (!items[i].Text.empty())
                ChineseRenderer()->DrawTextOnPic(items[i].X, items[i].Y, 1, 0xFFFF, 0, items[i].Width, items[i].LineHeight,
                                                 items[i].Text, work, true);
    if (status) work.Blit(items[0].X, items[0].Y, *status, 1);
    if (portrait) work.Blit(items[portraitItem].X, items[portraitItem].Y, *portrait, 1);
}

// Cells are 21 pixels square. Column 18 starts at 285 + 378 = 663 and row 18 at 45 + 378 = 423.
int32_t GoCellLeft(int32_t column) { return 285 + 21 * column; }
int32_t GoCellTop(int32_t row) { return 45 + 21 * row; }

// The left and top edges belong to a cell, the right and bottom ones do not, so x 305 is column 0
// and x 306 is column 1. On false, column and row keep their old values.
bool GoCellAtPoint(const std::array<uint8_t, kLobbyBoardCells>& cells, int32_t x, int32_t y, int32_t& column,
                   int32_t& row, bool emptyOnly) {
    for (int32_t c = 0; c < TB_GoGame::kSize; ++c)
        for (int32_t r = 0; r < TB_GoGame::kSize; ++r) {
            if (x < GoCellLeft(c) || x >= GoCellLeft(c) + 21 || y < GoCellTop(r) || y >= GoCellTop(r) + 21) continue;
            if (emptyOnly && cells[static_cast<std::size_t>(c * TB_GoGame::kSize + r)] != 0) continue;
            column = c;
            row = r;
            return true;
        }
    return false;
}

// Centres a w by h picture on a cell. Halves go to the even number in the default rounding mode: a
// 24 pixel wide picture gives 283.5, so 284, at column 0, and 304.5, so 304, at column 1.
void GoCentreOn(int32_t w, int32_t h, int32_t column, int32_t row, int32_t& x, int32_t& y) {
    const int32_t l = GoCellLeft(column), t = GoCellTop(row);
    x = static_cast<int32_t>(std::nearbyint((l + l + 21 - w) / 2.0));
    y = static_cast<int32_t>(std::nearbyint((t + t + 21 - h) / 2.0));
}

// Cells whose entry in shown is 0 are skipped, which lets a caller hide stones without removing
// them from cells; a null shown draws every stone.
void DrawGoStones(Tqo_PlainPic& work, const Tqo_Mem8bit& stones, const std::array<uint8_t, kLobbyBoardCells>& cells,
                  const std::array<uint8_t, kLobbyBoardCells>* shown) {
    const int32_t w = stones.Width(), h = stones.Height();
    for (int32_t c = 0; c < TB_GoGame::kSize; ++c)
        for (int32_t r = 0; r < TB_GoGame::kSize; ++r) {
            // Cells are stored column by column: column 2, row 3 is 2 x 19 + 3 = 41.
            const auto i = static_cast<std::size_t>(c * TB_GoGame::kSize + r);
            const uint8_t state = cells[i];
            if ((state != 1 && state != 2) || (shown && (*shown)[i] == 0)) continue;
            const double l = GoCellLeft(c), t = GoCellTop(r);
            // The picture holds both colours side by side, so one stone is w / 2 wide and its
            // centre lies w / 4 from its left edge. With a 42 by 21 picture, column 0 gives 295.5
            // - 10.5 = 285.
            const auto sx = static_cast<int32_t>((l + l + 21) / 2 - w / 4.0);
            const auto sy = static_cast<int32_t>((t + t + 21) / 2 - h / 2.0);
            const int32_t half = w / 2;
            const TRect src = state == 1 ? TRect{0, 0, half, h} : TRect{half, 0, w, h};
            work.BlitRect(sx, sy, stones, src, 1);
        }
}

// Only tells the server. It does not set endRequested, so a caller can leave the table while its
// message box stays open.
void SendBoardTableLeave(uint8_t table) {
    if (!MsgSender()) return;
    SendMiscRequest(*MsgSender(), 190, ByteString{static_cast<char>(table), 3});
    SendMiscRequest(*MsgSender(), 22, ByteString{5, 0});
}

// The table may be null. The panel name is preferred, and the player manager is asked only when
// that is empty. A why other than 1 or 2 gives the bare name.
ByteString LobbyBoard::PlayerLeftText(const LobbyBoard* table, int32_t id, uint8_t why) {
    ByteString name;
    if (table) name = table->SideName(id == GoOwnId() ? 0 : 1);
    if (name.empty() && PlayerManager())
        if (const Tqo_Player* p = PlayerManager()->Find(id)) name = p->GetName();
    if (why == 1) name += "筹码不足，无法进行游戏...";
    else if (why == 2) name += "离开游戏";
    return name;
}

void LobbyBoard::PlayerLeft(int32_t id, uint8_t why) {
    Context().MessageLog().AddNote(PlayerLeftText(this, id, why), 0);
    Leave();
}

LobbyBoard::LobbyBoard() {
    const auto& settings = TableGameSettings();
    table = settings.table;
    chipKind = settings.chipKind;
    // The double bound copes with a settings list that is shorter or longer than two seats.
    for (std::size_t i = 0; i < 2 && i < settings.seatIds.size(); ++i) seatIds[i] = settings.seatIds[i];
}

// The tag tells OnAnswer which question was answered. Plain notices use tag 0, which the Go
// table's OnAnswer ignores.
void LobbyBoard::Ask(const ByteString& text, uint8_t style, uint32_t tag) {
    box.Show(text, style, tag, [this](int32_t ok, uint32_t t) { OnAnswer(ok, t); });
}

// Sets a flag instead of ending the game at once, because callers still use the table afterwards:
// OnAnswer sends a control message after this call.
void LobbyBoard::Leave() {
    SendBoardTableLeave(table);
    endRequested = true;
}

// The comparison with the running game keeps a table from ending some other game. Callers make
// this their last step and touch no member afterwards, so the scene controller is free to drop the
// table during the call.
void LobbyBoard::EndIfLeft() {
    if (endRequested && SceneCtrl() && SceneCtrl()->RunningSmallGame() == this) SceneCtrl()->EndSmallGame();
}

void LobbyBoard::MakeMarker(Tqo_MrgFile* archive) {
    marker = std::make_unique<TB_SGameImage>(archive, "BWSel");
    marker->SetBounds(0, 0, 24, 24);
    marker->Visible = false;
}

void LobbyBoard::PlaceMarker(int32_t x, int32_t y) {
    // The marker's coordinates are 16 bits wide. Without the clamp a value of -5 would wrap to
    // 65531 instead of stopping at 0.
    marker->X = static_cast<uint16_t>(std::clamp(x, 0, 65535));
    marker->Y = static_cast<uint16_t>(std::clamp(y, 0, 65535));
    marker->Visible = true;
}

std::unique_ptr<TB_SGameBtn> LobbyBoard::MakeButton(Tqo_MrgFile* archive, const char* plain, const char* simple, uint16_t y,
                                                    std::function<void()> click) {
    auto b = std::make_unique<TB_SGameBtn>(archive, IsSimplifiedChinese(false) ? simple : plain);
    b->SetBounds(705, y, 86, 48);
    b->Kind = 2;
    b->OnClick = std::move(click);
    return b;
}

// The check for leaving comes after the press, since a press on a button or the box can lead to
// Leave.
void LobbyBoard::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (button != 0) return;
    PressBoard(shift, x, y);
    EndIfLeft();
}

// Old reasons are dropped when the question opens, and the new one is stored in OnAnswer only on a
// yes. A cancelled question therefore leaves nothing for GameOver to report.
void LobbyBoard::AskResign() {
    if (!playing) return;
    reason = {};
    Ask("确定要认输？", 1, 1);
}

// The caller's counter rises in OnAnswer, on a yes only, so cancelling costs nothing. Counts 0, 1
// and 2 still ask; at 3 the player just gets the notice.
void LobbyBoard::AskLimited(uint8_t used, const char* spent, const char* question, uint32_t tag) {
    if (!playing) return;
    reason = {};
    if (used >= 3)
        Ask(spent, 0, 0);
    else
        Ask(question, 1, tag);
}

void LobbyBoard::AskDraw() { AskLimited(drawOffers, "求和的次数已超过三次，无法再使用", "确定要求和？", 2); }

void LobbyBoard::ReadNewGame(PayloadReader& r) {
    // Read into locals first, because C++ does not fix the order in which call arguments are
    // evaluated and the fields must be taken in wire order.
    const uint8_t first = r.Byte();
    const int32_t p0 = r.Int32();
    const int32_t p1 = r.Int32();
    NewGame(first, p0, p1);
}

void LobbyBoard::ReadStone(PayloadReader& r) {
    const BoardStone stone = ReadBoardStone(r);
    StonePlaced(stone.seat, stone.colour, stone.column, stone.row);
    StoneTimeUsed(stone.seat, stone.seconds);
}

// first is a seat plus one, and the seat that moves first plays colour 1. With first 2 and own
// seat 0 this returns 1 and the own colour becomes 2. Other values return -1 and leave the colour
// alone.
int32_t LobbyBoard::TakeFirstMover(uint8_t first) {
    if (first != 1 && first != 2) return -1;
    const uint8_t seat = first - 1;
    ownColour = ownSeat == seat ? 1 : 2;
    return seat;
}

// Points arrive in seat order but panels are ordered own side first. With own seat 1, points1 goes
// to the own panel.
void LobbyBoard::ShowPoints(ByteString& own, ByteString& other, int32_t points0, int32_t points1) const {
    own = GoNumber(ownSeat == 0 ? points0 : points1);
    other = GoNumber(ownSeat == 0 ? points1 : points0);
}

void LobbyBoard::TakePlayers(ByteString& ownName, ByteString& otherName,
                             std::array<std::unique_ptr<Tqo_Mem8bit>, 2>& portraits) {
    BoardPlayers players = LoadBoardPlayers(seatIds, ownSeat);
    ownName = players.OwnName;
    otherName = players.OtherName;
    portraits[0] = std::move(players.OwnPortrait);
    portraits[1] = std::move(players.OtherPortrait);
}

// Handles both directions of an offer. If the own seat has this kind pending, the event is the
// reply to our offer: 1 stops play, 2 shows the refusal. Otherwise the opponent is asking, so the
// offer is recorded under their seat and the player is asked. Events for the own seat are ignored.
void LobbyBoard::OfferEvent(uint8_t seat, uint8_t pending, uint8_t answer, const char* question, uint32_t tag) {
    if (seat == ownSeat) return;
    if (reason[ownSeat] == pending) {
        if (answer == 1) StopPlay();
        else if (answer == 2) Ask("对方不答应，游戏继续。", 2, 0);
    } else {
        reason = {};
        reason[seat] = pending;
        Ask(question, 1, tag);
    }
}

void LobbyBoard::DrawPanelTips(Tqo_PlainPic& work, const std::array<const GoPanelItem*, 2>& panels,
                               std::size_t portraitItem) {
    // hover[p][0] stands for the portrait and shows the name; hover[p][1] stands for item 2 and
    // shows the chip tip.
    if (!TableTipsDue()) return;
    for (std::size_t p = 0; p < 2; ++p) {
        const GoPanelItem* items = panels[p];
        if (hover[p][0]) DrawTablePanelTip(work, items[portraitItem].X, items[portraitItem].Y, items[0].Text);
        if (hover[p][1]) DrawTablePanelTip(work, items[2].X, items[2].Y, TableChipTip(chipKind, items[2].Text));
    }
}

void LobbyBoard::UpdatePanelHover(const std::array<const GoPanelItem*, 2>& panels, std::size_t portraitItem,
                                  int32_t mouseX, int32_t mouseY) {
    for (std::size_t p = 0; p < 2; ++p)
        hover[p] = {panels[p][portraitItem].Holds(mouseX, mouseY), panels[p][2].Holds(mouseX, mouseY)};
}

void LobbyBoard::SetUpTurnLabel(uint16_t x, uint16_t y) {
    turnLabel.SetBounds(x, y, 86, 48);
    turnLabel.Caption = "该你啦";
    turnLabel.FontColor = 0x07FF;
    turnLabel.SetBlink(true);
    turnLabel.SetVisible(false);
}

// Four code ranges map to numbered names: 12 gives "bman02", 130 gives "woman03" and 140 gives
// "bwoman03". A code outside them gives an empty name, which LoadTablePortrait turns into a null
// picture.
std::string TablePortraitName(uint8_t code) {
    char buf[32] = {};
    if (code >= 1 && code <= 4)
        std::snprintf(buf, sizeof buf, "man%.2d", code);
    else if (code >= 11 && code <= 14)
        std::snprintf(buf, sizeof buf, "bman%.2d", code - 10);
    else if (code >= 128 && code <= 132)
        std::snprintf(buf, sizeof buf, "woman%.2d", code - 127);
    else if (code >= 138 && code <= 142)
        std::snprintf(buf, sizeof buf, "bwoman%.2d", code - 137);
    return buf;
}

std::unique_ptr<Tqo_Mem8bit> LoadTablePortrait(uint8_t code) {
    const std::string name = TablePortraitName(code);
    if (name.empty()) return nullptr;
    return LoadLixPicture(kLixGameArchive, name);
}

TB_GoGame::TB_GoGame() {
    playing = 1;
    periodMinutes = TableGameSettings().moveTime;
    for (uint8_t s = 0; s < 2; ++s)
        if (seatIds[s] == GoOwnId()) ownSeat = s;
    LoadPictures();
    Tqo_MrgFile* archive = nullptr;
    // This archive closes when the constructor returns, so the raw pointer is valid only while the
    // marker and buttons are being made. It stays null if opening fails.
    std::unique_ptr<Tqo_MrgFile> opened;
    try {
        opened = std::make_unique<Tqo_MrgFile>("pic\\MavGame4.mrg");
        archive = opened.get();
    } catch (const std::exception& e) {
        LogWarning(std::string("go table: ") + e.what(), "mini-game");
    }
    MakeMarker(archive);
    resignButton = MakeButton(archive, "chess3", "chess3s", 147, [this] { AskResign(); });
    drawButton = MakeButton(archive, "chess2", "chess2s", 195, [this] { AskDraw(); });
    passButton = MakeButton(archive, "BWHand", "BWHands", 243, [this] { AskPass(); });
    stopButton = MakeButton(archive, "BWStop", "BWStops", 291, [this] { AskStop(); });
    SetUpTurnLabel(458, 450);
    LayoutPanels();
    box.Show(kGoRules, 2, 0, nullptr);
}

TB_GoGame::~TB_GoGame() = default;

void TB_GoGame::LoadPictures() {
    // Created before the try block so that pics_ is never null afterwards, even when the archive
    // cannot be opened.
    pics_ = std::make_unique<Pictures>();
    try {
        Tqo_MrgFile a("pic\\MavGame4.mrg");
        pics_->board = LoadBoardPicture(a, "BWBG1");
        pics_->select = LoadBoardPicture(a, "BWSel");
        pics_->stones = LoadBoardPicture(a, "BWChess");
        pics_->panel = LoadBoardPicture(a, "chess5");
    } catch (const std::exception& e) {
        // A table without its archive plays on without pictures.
        LogWarning(std::string("go table: ") + e.what(), "mini-game");
    }
    // Comes from a different archive, so it is loaded outside the try block and does not depend on
    // the first one opening.
    pics_->status = LoadLixPicture(kLixGameArchive, "F_status");
}

// Both coordinates are checked separately, because a bad row could still give a valid index:
// column 0, row 19 would land on column 1, row 0.
uint8_t& TB_GoGame::Cell(int32_t column, int32_t row) {
    if (column < 0 || column >= kSize || row < 0 || row >= kSize) throw RangeError("go cell");
    return cells[static_cast<std::size_t>(column * kSize + row)];
}

bool TB_GoGame::CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row, bool emptyOnly) const {
    return GoCellAtPoint(cells, x, y, column, row, emptyOnly);
}

void TB_GoGame::CentreOn(int32_t column, int32_t row, int32_t& x, int32_t& y) const {
    // The fallback of 24 matches the marker's own size, so the marker is still centred when the
    // picture is missing.
    const int32_t w = pics_ && pics_->select ? pics_->select->Width() : 24;
    const int32_t h = pics_ && pics_->select ? pics_->select->Height() : 24;
    GoCentreOn(w, h, column, row, x, y);
}

// Takes milliseconds and drops the fraction of a second: 125400 gives "2:05".
ByteString TB_GoGame::ClockText(int32_t remaining) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%.2d", remaining / 60000, remaining % 60000 / 1000);
    return buf;
}

// Also resets the move, clock and capture texts, so NewGame relies on it for a fresh panel.
// ownSeat must be set first, as the heading's position depends on it.
void TB_GoGame::LayoutPanels() {
    // Panel 0 is the own side at the bottom, panel 1 the opponent's at the top.
    for (int p = 0; p < 2; ++p) {
        auto& items = panels[static_cast<std::size_t>(p)];
        const bool own = p == 0;
        items[0].X = 709, items[0].Y = own ? 362 : 11;
        items[2].X = 711, items[2].Y = own ? 361 : 17, items[2].Width = 75, items[2].LineHeight = 20;
        items[6].X = 718, items[6].Y = own ? 389 : 37, items[6].Width = 65, items[6].LineHeight = 64;
        items[1].X = ownSeat == 0 ? 712 : 713, items[1].Y = own ? 403 : 43;
        items[1].Text = "目前积分";
        items[3].X = 705, items[3].Y = own ? 345 : 125;
        items[3].Text = "25手";
        items[4].X = 742, items[4].Y = own ? 345 : 125;
        items[4].Text = ClockText(periodMinutes * 60000);
        items[5].X = 712, items[5].Y = own ? 457 : 109;
        items[5].Text = "食子:0";
    }
}

void TB_GoGame::SetCapturesTexts() {
    // captures is indexed by seat and counts the stones that seat has taken, while panels are
    // indexed by side, own side first.
    panels[0][5].Text = "食子:" + GoNumber(captures[ownSeat]);
    panels[1][5].Text = "食子:" + GoNumber(captures[1 - ownSeat]);
}

// Exactly one seat is to move afterwards. The label is only switched on here; PressBoard, OnAnswer
// and NewGame switch it off.
void TB_GoGame::SetTurn(uint8_t seat) {
    if (seat == ownSeat) turnLabel.SetVisible(true);
    toMove[seat] = 1;
    toMove[1 - seat] = 0;
    // Restarts the measuring point, so the time the other side spent thinking is not charged to
    // this seat.
    lastUpdate[seat] = TickNow();
}

// Counts down from 25 and starts again: the stone played at 1 brings it to 0, which becomes 25.
// The clock is not touched here.
void TB_GoGame::CountMove(uint8_t seat) {
    movesLeft[seat] -= 1;
    if (movesLeft[seat] < 1) movesLeft[seat] = 25;
    panels[seat == ownSeat ? 0 : 1][3].Text = GoNumber(movesLeft[seat]) + "手";
}

void TB_GoGame::SendControl(uint8_t kind, uint8_t answer) {
    // The seat goes out plus one, the reverse of BoardSeatOf.
    if (MsgSender()) SendGoRequest82(*MsgSender(), table, ownSeat + 1, kind, answer);
}

void TB_GoGame::NewGame(uint8_t first, int32_t points0, int32_t points1) {
    // Checked before anything changes, so a bad message leaves the current game as it was.
    if (points0 < 0 || points1 < 0) throw RangeError("go points");
    playing = 1;
    turnLabel.SetVisible(false);
    marker->Visible = false;
    drawOffers = stopRequests = 0;
    koFlag = 0;
    const uint32_t now = TickNow();
    for (uint8_t s = 0; s < 2; ++s) {
        // The own seat must be known before TakeFirstMover and LayoutPanels below, which both
        // depend on it.
        if (seatIds[s] == GoOwnId()) ownSeat = s;
        movesLeft[s] = 25;
        captures[s] = 0;
        lastUpdate[s] = now;
        remainingMs[s] = periodMinutes * 60000;
        reason[s] = kNone;
        toMove[s] = 0;
    }
    // Has to follow the loop, which clears toMove for both seats.
    if (const int32_t seat = TakeFirstMover(first); seat >= 0) SetTurn(static_cast<uint8_t>(seat));
    cells.fill(0);
    LayoutPanels();
    ShowPoints(panels[0][2].Text, panels[1][2].Text, points0, points1);
    TakePlayers(panels[0][0].Text, panels[1][0].Text, pics_->portraits);
}

// Serves both sides. For an own stone PressBoard has already filled the cell, and this
// confirmation places the marker, counts the move and passes the turn.
void TB_GoGame::StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row) {
    uint8_t& cell = Cell(column, row);
    // A ko ban lasts until the next stone, so the message that sets it has to arrive after the
    // stone it belongs to.
    koFlag = 0;
    int32_t x = 0, y = 0;
    CentreOn(column, row, x, y);
    PlaceMarker(x, y);
    cell = colour;
    CountMove(seat);
    SetTurn(static_cast<uint8_t>(1 - seat));
}

// The server sends the seconds used, not those left: with 10 minutes and 30 seconds used, 570000
// ms remain and the panel shows "9:30". Overuse is stored as a negative value but shown as 0:00.
void TB_GoGame::SetClock(uint8_t seat, uint16_t seconds) {
    remainingMs[seat] = periodMinutes * 60000 - int32_t{seconds} * 1000;
    panels[seat == ownSeat ? 0 : 1][4].Text = ClockText(std::max(remainingMs[seat], 0));
}

void TB_GoGame::Passed(uint8_t seat) {
    koFlag = 0;
    if (seat != ownSeat) Ask("对方放弃这一手", 2, 0);
    SetTurn(static_cast<uint8_t>(1 - seat));
}

// A message of the wrong length or with a point off the board is ignored, without an exception.
// The stored point only restricts the own next stone, in PressBoard.
void TB_GoGame::SetKoPoint(PayloadReader& r) {
    if (r.Remaining() != 2) return;
    const uint8_t c = r.Byte(), row = r.Byte();
    if (c > 18 || row > 18) return;
    koFlag = 1;
    koColumn = c;
    koRow = row;
}

void TB_GoGame::UpdateClocks() {
    if (!playing) return;
    const uint32_t now = TickNow();
    for (uint8_t s = 0; s < 2; ++s) {
        if (!toMove[s]) continue;
        // The signed difference survives the 32-bit tick counter wrapping: from 0xFFFFFFFB to 5 is
        // 10 ms. A negative result means the stamp lies ahead of now, and the seat is skipped this
        // frame.
        if (static_cast<int32_t>(now - lastUpdate[s]) < 0) continue;
        const int64_t elapsed = now - lastUpdate[s];
        if (remainingMs[s] < elapsed) {
            remainingMs[s] = 0;
            // Each client reports only its own time-out. The opponent's clock just rests at 0:00
            // until the server sends event 4.
            if (s == ownSeat && movesLeft[s] != 0) {
                reason = {};
                reason[s] = kTimeOut;
                SendControl(4, 0);
                // Stopping play here keeps the report from being sent again on the next frame.
                playing = 0;
                toMove[s] = 0;
            }
        } else {
            remainingMs[s] -= static_cast<int32_t>(elapsed);
        }
        panels[s == ownSeat ? 0 : 1][4].Text = ClockText(remainingMs[s]);
        lastUpdate[s] = now;
    }
}

void TB_GoGame::AskPass() {
    if (!playing || !OwnTurn()) return;
    reason = {};
    Ask("确定要放弃这一手？", 1, 3);
}

void TB_GoGame::AskStop() { AskLimited(stopRequests, "中断的次数已超过三次，无法再使用", "确定要中止？", 4); }

// Tags 1 to 4 confirm the player's own resign, draw, pass and stop, 5 answers the offer of another
// game, 6 closes the notice that the opponent has gone, and 12 and 14 reply to the opponent's draw
// and stop offers.
void TB_GoGame::OnAnswer(int32_t ok, uint32_t tag) {
    switch (tag) {
    case 1: case 2: case 3: case 4: case 6:
        if (!ok) return;
        // The tag doubles as the reason code that OfferEvent and GameOver compare later, so the
        // tags and the Reason values must be kept in step.
        reason[ownSeat] = static_cast<uint8_t>(tag);
        if (tag == 1) {
            playing = 0;
            SendControl(1, 0);
        } else if (tag == 2) {
            ++drawOffers;
            SendControl(2, 0);
        } else if (tag == 3) {
            koFlag = 0;
            if (MsgSender()) SendGoRequest81(*MsgSender(), table, ownSeat + 1);
            turnLabel.SetVisible(false);
        } else if (tag == 4) {
            ++stopRequests;
            SendControl(3, 0);
        } else {
            Leave();
            SendControl(0, 0);
        }
        return;
    // A yes keeps the table open with play stopped until NewGame starts it again; a no reports the
    // refusal and leaves.
    case 5:
        if (ok) {
            if (MsgSender()) SendGoResult(*MsgSender(), table, 1);
            reason[ownSeat] = kAgain;
            playing = 0;
        } else {
            if (MsgSender()) SendGoResult(*MsgSender(), table, 2);
            Leave();
        }
        return;
    case 12: case 14:
        // 1 means yes and 2 means no, the same codes that OfferEvent reads when the reply goes the
        // other way.
        SendControl(tag == 12 ? 2 : 3, ok ? 1 : 2);
        if (ok) Ask("是否再玩一局？", 1, 5);
        return;
    default:
        return;
    }
}

// Records why play ended but does not show the result. The closing question waits for sub-code
// 105, when GameOver turns the reasons into text.
void TB_GoGame::GameEvent(uint8_t seat, uint8_t kind, uint8_t answer) {
    switch (kind) {
    case 1:
        reason[seat] = kResigned;
        playing = 0;
        break;
    case 2:
        OfferEvent(seat, kDraw, answer, "要求和局...，同意吗？", 12);
        break;
    case 3:
        OfferEvent(seat, kStop, answer, "对方要求中止，同意吗？", 14);
        break;
    case 4:
        // Both seats are cleared first so that an older offer cannot affect the text GameOver
        // picks.
        reason = {};
        reason[seat] = kTimeOut;
        playing = 0;
        break;
    case 5:
        Leave();
        break;
    // The table stays open so the player can read the notice; confirming it comes back as tag 6,
    // which sets endRequested.
    case 6:
        playing = 0;
        Ask("对方已离开此局", 2, 6);
        SendBoardTableLeave(table);
        break;
    case 7:
        reason = {};
        reason[seat] = kStones181;
        playing = 0;
        break;
    default:
        break;
    }
}

void TB_GoGame::GameOver() {
    playing = 0;
    ByteString text;
    switch (reason[ownSeat]) {
    case kResigned: text = "你输了！是否再玩一局？"; break;
    case kDraw: text = DrawOfferNotes[0]; break;
    case kStop: text = "对方答应中止。是否再玩一局？"; break;
    case kTimeOut: text = "时间到！你输了！是否再玩一局？"; break;
    case kStones181: text = "你的子已到181颗，你赢了！是否再玩一局？"; break;
    default: break;
    }
    // A reason at the opponent's seat replaces the text chosen above, so the two switches must
    // stay in this order.
    switch (reason[1 - ownSeat]) {
    case kResigned: text = "对方认输了 是否愿意继续下一局"; break;
    case kDraw: case kStop: text = "是否再玩一局？"; break;
    case kTimeOut: text = "对方时间到！你赢了！是否再玩一局？"; break;
    case kStones181: text = "对方的子已到181颗，你输了！是否再玩一局？"; break;
    default: break;
    }
    Ask(text, 1, 5);
}

void TB_GoGame::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
    case 100:
        ReadNewGame(r);
        break;
    case 101:
        ReadStone(r);
        break;
    case 102: {
        // The whole list is checked before any stone leaves the board.
        const ByteString rest = r.Rest();
        if (rest.size() % 2 != 0) throw RangeError("go capture list");
        for (const char b : rest)
            if (static_cast<uint8_t>(b) > 18) throw RangeError("go point");
        // The list holds column and row pairs up to the end of the message: 3, 4, 3, 5 removes the
        // stones at (3, 4) and (3, 5).
        for (std::size_t i = 0; i < rest.size(); i += 2) {
            uint8_t& cell = Cell(static_cast<uint8_t>(rest[i]), static_cast<uint8_t>(rest[i + 1]));
            // A lost stone of the own colour counts for the opponent. The colour has to be read
            // before the cell is cleared below.
            if (cell == ownColour) ++captures[1 - ownSeat];
            else ++captures[ownSeat];
            cell = 0;
        }
        SetCapturesTexts();
        break;
    }
    case 103:
        Passed(BoardSeatOf(r.Byte()));
        break;
    case 104: {
        const uint8_t seat = BoardSeatOf(r.Byte());
        const uint8_t kind = r.Byte();
        // The answer byte is optional. A missing one becomes 0, which OfferEvent takes as neither
        // yes nor no.
        const uint8_t answer = r.Remaining() > 0 ? r.Byte() : 0;
        GameEvent(seat, kind, answer);
        break;
    }
    case 105:
        GameOver();
        break;
    case 106:
        SetKoPoint(r);
        break;
    default:
        break;
    }
}

void TB_GoGame::PressBoard(uint32_t shift, int32_t x, int32_t y) {
    // Widgets come first, so the box and the buttons still work when it is not the player's turn
    // or play has stopped.
    if (PressBoardWidget(box, shift, x, y)) return;
    if (!OwnTurn() || box.Visible || !playing) return;
    Tqo_MenuHandler* handler = MenuHandler();
    const int32_t mx = handler ? handler->MouseX : x, my = handler ? handler->MouseY : y;
    int32_t column = 0, row = 0;
    // Occupied points are skipped, so a press on a stone does nothing.
    if (!CellAt(mx, my, column, row, true)) return;
    // A press on the ko point only leaves a note; the turn and the ban both stay.
    if (koFlag && column == koColumn && row == koRow) {
        Context().MessageLog().AddNote("此点为打劫点，下一手才能下", 0);
        return;
    }
    // The stone shows at once, before the server confirms it. Clearing toMove below blocks a
    // second stone and stops the own clock until then.
    Cell(column, row) = ownColour;
    if (MsgSender()) SendGoMove(*MsgSender(), table, ownSeat + 1, ownColour, column, row);
    koFlag = 0;
    toMove[ownSeat] = 0;
    turnLabel.SetVisible(false);
}

void TB_GoGame::DrawPanels(Tqo_PlainPic& work) {
    for (std::size_t p = 0; p < 2; ++p)
        DrawBoardPanel(work, panels[p].data(), 6, p == 0 ? 360 : 0, pics_->panel.get(), pics_->status.get(),
                       pics_->portraits[p].get());
}

void TB_GoGame::Draw(Tqo_PlainPic& work, int32_t x, int32_t y) {
    // Runs before the panels are drawn so that they show this frame's time.
    UpdateClocks();
    Tqo_MenuHandler* handler = MenuHandler();
    if (pics_->board) work.Blit(263, 0, *pics_->board, 1);
    if (pics_->stones) DrawGoStones(work, *pics_->stones, cells, nullptr);
    int32_t column = 0, row = 0;
    // Occupied points count here, so the selection frame also follows the mouse over stones.
    if (pics_->select && CellAt(x, y, column, row, false)) {
        int32_t cx = 0, cy = 0;
        CentreOn(column, row, cx, cy);
        work.Blit(cx, cy, *pics_->select, 1);
    }
    if (handler) {
        marker->Draw(*handler);
        turnLabel.Draw(*handler);
        DrawPanels(work);
        DrawPanelTips(work, {panels[0].data(), panels[1].data()}, 6);
        for (auto* b : {resignButton.get(), drawButton.get(), passButton.get(), stopButton.get()}) b->Draw(*handler);
        // Drawn after the board, panels and buttons so that the box lies on top of them.
        box.Draw(*handler);
        // Updated after drawing, so the tips above use the hover state of the previous frame.
        UpdatePanelHover({panels[0].data(), panels[1].data()}, 6, handler->MouseX, handler->MouseY);
    } else {
        DrawPanels(work);
    }
    EndIfLeft();
}

}  // namespace qc
