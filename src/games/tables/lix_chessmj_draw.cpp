// The chess-mahjong table's pictures: the table and the seats, the wall, the hands, the
// pile and the large discard by state, the tips, then the buttons, arrows, countdown,
// score window, result marks, emote panel and leave box.
#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "games/lix_unit.h"
#include "games/tables/lix_chessmj.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

// Indexed by seat number 1 to 4; entry 0 is filler so that no index needs a minus one. Arrow and
// mark offsets are added to TableSeatHead, while the discard's are added straight to the table's X
// and Y.
struct ChessMjSpot {
    int32_t arrowX, arrowY, markX, markY, discardX, discardY;
};
// Per seat: the turn arrow's and the result marks' offsets from its head, and the large
// discard's spot (relative to the table).
constexpr std::array<ChessMjSpot, 5> kChessMjSpots{{{0, 0, 0, 0, 0, 0},
                                                    {15, -40, 155, -10, 224, 284},
                                                    {-40, 40, -10, -155, 366, 196},
                                                    {15, 90, -155, 10, 224, 108},
                                                    {71, 40, 10, 155, 82, 196}}};

// Piece 1-14 in a picture of two rows of seven w x h cells.
TRect ChessMjPieceCell(int32_t piece, int32_t w, int32_t h) {
    // Piece 8 at 43 x 47 is column 0, row 1, so the cell is {0, 47, 43, 94}. Piece 0 would give
    // column -1, which is why both callers check for 1-14 first.
    const int32_t column = piece <= 7 ? piece - 1 : piece - 8, row = piece <= 7 ? 0 : 1;
    return TRect{w * column, h * row, w * (column + 1), h * (row + 1)};
}

}  // namespace

// An empty picture pointer means that the picture is not there, and the drawing code tests for it
// before each blit. The countdown is used without such a test, so LoadPictures has to make it
// before the first Draw.
struct TLix_ChessMJ::Pictures {
    std::unique_ptr<Tqo_Mem8bit> back, board, dealer, head, pieces, bigPieces, faceDown, left, right, across;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 19> portraits;
    std::unique_ptr<TLix_Num> countdown;
};

TLix_ChessMJ::TLix_ChessMJ() {
    LoadPictures();
    ResetDeal();
}

// Defined here because destroying pics_ needs the complete Pictures type.
TLix_ChessMJ::~TLix_ChessMJ() = default;

void TLix_ChessMJ::LoadPictures() {
    pics_ = std::make_unique<Pictures>();
    Pictures& p = *pics_;
    auto load = [](const std::string& name) { return LoadLixPicture(kLixGameArchive, name); };
    const std::string s = IsSimplifiedChinese(false) ? "s" : "";
    p.back = load("F_back");
    p.board = load("F_back2");
    p.dealer = load("F_master" + s);
    p.head = load("F_Head");
    p.pieces = load("F_Chess");
    p.bigPieces = load("F_ChessB");
    p.faceDown = load("F_ChessC");
    p.left = load("F_ChessL");
    p.right = load("F_ChessR");
    p.across = load("F_ChessU");
    p.portraits = LoadSeatPortraits();
    shuffleAni = std::make_unique<TLix_Ani>(kLixGameArchive, "A_wash", 6, 1);
    shuffleAni->EndMode = 2;
    shuffleAni->OnEnd = [this] { StartDealing(); };
    // Entry 0 of arrowAnis is not filled here, so loops over the arrows start at seat 1.
    for (std::size_t seat = 1; seat <= 4; ++seat)
        arrowAnis[seat] = std::make_unique<TLix_Ani>(kLixGameArchive, "A_Arr" + std::to_string(seat), 8, 1);
    winAni = std::make_unique<TLix_Ani>(kLixGameArchive, "A_fu", 4, 1);
    gunAni = std::make_unique<TLix_Ani>(kLixGameArchive, "A_Gun", 4, 1);
    MakeTableCountdowns(X, Y, p.countdown, score.Countdown);
    confirm.SetBounds(X + 174, Y + 198, 186, 90);
    confirm.Background = load("F_Confirm");
    // The window has the board's offset (82, 108) and the board's picture, so it covers the middle
    // of the table exactly.
    score.SetBounds(X + 82, Y + 108, 370, 270);
    score.Background = load("F_back2");
    score.WinPicture = load("Btn_fu");
    score.GunPicture = load("Btn_gun");
    score.DrawnPicture = load("Str_draw");
    // Has to come after score.SetBounds, because the again and over buttons are placed from
    // score.X and score.Y.
    MakeButtons();
    feeling = std::make_unique<TLix_Feeling>(1);
    feeling->SetBounds(X + 416, Y + 419, 50, 50);
    // The panel's buttons carry tags 1 to 8, so the cast to a byte loses nothing.
    feeling->OnEmote = [this](int32_t emote) { SendEmote(static_cast<uint8_t>(emote)); };
}

void TLix_ChessMJ::MakeButtons() {
    // One opening of the archive serves all seven buttons, and it closes when this method returns.
    std::unique_ptr<Tqo_MrgFile> archive;
    try {
        archive = std::make_unique<Tqo_MrgFile>(kLixGameArchive);
    } catch (const std::exception& e) {
        // Without the archive the buttons have no pictures and still take presses.
        LogWarning(std::string("chess-mahjong buttons: ") + e.what(), "mini-game");
    }
    const std::string s = IsSimplifiedChinese(false) ? "s" : "";
    const auto make = [&archive](const std::string& name, int32_t x, int32_t y, Notification click) {
        auto b = std::make_unique<TB_SGameBtn>(archive.get(), archive ? name.c_str() : nullptr);
        b->SetBounds(static_cast<uint16_t>(x), static_cast<uint16_t>(y), 70, 34);
        b->Kind = 2;
        b->OnClick = std::move(click);
        return b;
    };
    const std::array<std::string, 3> names{"Btn_Eat" + s, "Btn_Get" + s, "Btn_Leave" + s};
    const std::array<Notification, 3> clicks{[this] { TakeDiscard(); }, [this] { DrawFromWall(); }, [this] { AskLeave(); }};
    // names, clicks and buttons go together by index, so a new button needs an entry in each. The
    // left edges come out at X + 162, 247 and 332.
    for (std::size_t b = 0; b < buttons.size(); ++b)
        buttons[b] = make(names[b], X + 162 + 85 * static_cast<int32_t>(b), Y + 438, clicks[b]);
    yesButton = make("Btn_LYes", X + 189, Y + 230, [this] { ConfirmLeave(); });
    noButton = make("Btn_LNO", X + 275, Y + 230, [this] { CancelLeave(); });
    // The forms get bare pointers while the table keeps ownership. Replacing a button later means
    // setting the form's pointer again, or it would dangle.
    confirm.Button1 = yesButton.get();
    confirm.Button2 = noButton.get();
    againButton = make("Btn_Again", score.X + 100, score.Y + 225, [this] { PlayAgain(); });
    overButton = make("Btn_Over", score.X + 200, score.Y + 225, [this] { StopPlaying(); });
    score.Button1 = againButton.get();
    score.Button2 = overButton.get();
}

// For seat 2 the head is at (453, 320) and the arrow offset is (-40, 40), so the arrow plays at X
// + 413, Y + 360.
void TLix_ChessMJ::PlayArrow(uint8_t seat) {
    if (seat < 1 || seat > 4) return;
    const auto [hx, hy] = TableSeatHead(seat);
    arrowAnis[seat]->Play(X + hx + kChessMjSpots[seat].arrowX, Y + hy + kChessMjSpots[seat].arrowY, 100, 0);
}

// A seat outside 1-4 skips its own mark only, so a discarder of 0 leaves just the winner's. For
// winner 1 the mark plays at X + 83 + 155, Y + 383 - 10.
void TLix_ChessMJ::PlayMarks(uint8_t winner, uint8_t discarder) {
    for (const auto& [seat, ani] : {std::pair{winner, winAni.get()}, std::pair{discarder, gunAni.get()}}) {
        if (seat < 1 || seat > 4) continue;
        const auto [hx, hy] = TableSeatHead(seat);
        ani->Play(X + hx + kChessMjSpots[seat].markX, Y + hy + kChessMjSpots[seat].markY, 200, 2000);
    }
}

// Kind chooses the marks: 1 is the win picture, 2 adds the gun picture 26 pixels below it, and 3
// puts the draw picture in that lower place. Only kinds 1 and 2 go on to the names, patterns and
// total.
void TLix_ScoreForm::DrawPanel() {
    Tqo_PlainPic* work = WorkPic();
    if (work == nullptr) return;
    TLix_MsgForm::DrawPanel();
    if (Kind == 1 || Kind == 2) BlitLoaded(*work, WinPicture, X + 10, Y + 26);
    if (Kind == 2) BlitLoaded(*work, GunPicture, X + 10, Y + 52);
    if (Kind == 3) BlitLoaded(*work, DrawnPicture, X + 10, Y + 52);
    if ((Kind != 1 && Kind != 2) || ChineseRenderer() == nullptr) return;
    // The names sit where their lines were placed (absolute), 5 pixels higher.
    for (const TLix_StrList& line : Lines)
        ChineseRenderer()->DrawLargeTextOnPic(line.X, line.Y - 5, 1, 0xFFFF, 0, 2 * line.Width, line.Height, line.Text,
                                              *work, true);
    for (std::size_t i = 0; i < Patterns.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        // The first three patterns fill the left column at 89, 115 and 141, and the fourth starts
        // the right column at 89 again. The right column has no limit of its own: a seventh would
        // stand at 167 and an eighth at 193, on the total's line.
        const int32_t lx = n < 3 ? 10 : 160, ly = 89 + 26 * (n < 3 ? n : n - 3);
        ChineseRenderer()->DrawTextOnPic(X + lx, Y + ly, 1, 0x07FF, 0, 300, 26, Patterns[i], *work, true);
    }
    ChineseRenderer()->DrawLargeTextOnPic(X + 10, Y + 193, 1, 0xF800, 0, 300, 36, Total, *work, true);
}

void TLix_ScoreForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    TLix_MsgForm::Draw(handler);
    // The 15 s from the opening, as the table's tick counts them.
    if (Countdown) {
        // Value is set by hand and DrawDigits called directly, since TLix_Num::Draw paints only
        // after Start. After 4200 ms it shows 15 - 4 = 11; from 15 s on the value is 0 or less and
        // DrawDigits paints nothing.
        Countdown->Value = 15 - static_cast<int32_t>((TickNow() - Shown) / 1000);
        Countdown->DrawDigits();
    }
}

// State decides how much is shown: in 2 the wall and the backs dealt so far, above that the hands
// and the pile. State 4 turns the other seats' pieces face up.
void TLix_ChessMJ::DrawPieces(Tqo_PlainPic& work) {
    Pictures& p = *pics_;
    // Waiting and shuffling show the table and the seats only.
    if (state < 2) return;
    // The wall: stacks of two, the even piece on top; pieces 17-32 a second row below.
    for (int32_t i = 1; i <= wallCount; ++i) {
        // k is the place within a row of 16. Piece 1 lies at (94, 162) and piece 2 in the same
        // column at 152; piece 17 starts the second row at (94, 273). The rising order matters, as
        // the upper piece of a stack must be painted over the lower one.
        const int32_t k = i <= 16 ? i : i - 16;
        BlitLoaded(work, p.faceDown, X + 94 + 43 * ((k - 1) / 2), Y + (i % 2 == 1 ? 162 : 152) + (i > 16 ? 111 : 0));
    }
    const std::array<const Tqo_Mem8bit*, 5> backs{nullptr, p.faceDown.get(), p.right.get(), p.across.get(), p.left.get()};
    if (state == 2) {
        // The number dealt is worked out from the wall, four to a seat and seat 1 first whoever is
        // dealer. With 25 left in the wall 7 are dealt: seat 1 shows 4, seat 2 shows 3, and seats
        // 3 and 4 none.
        const int32_t dealt = 32 - wallCount;
        for (int32_t seat = 1; seat <= 4; ++seat) {
            const int32_t shown = std::min(std::max(dealt - 4 * (seat - 1), 0), 4);
            for (int32_t j = 0; j < shown; ++j)
                if (const Tqo_Mem8bit* back = backs[static_cast<std::size_t>(seat)]) {
                    const ChessMjRect& r = seats[static_cast<std::size_t>(seat)].Places[static_cast<std::size_t>(j)];
                    work.Blit(r.Left, r.Top, *back, 1);
                }
        }
        return;
    }
    auto piece = [&](const ChessMjRect& r, int32_t pc) {
        if (pc >= 1 && pc <= 14 && p.pieces) work.BlitRect(r.Left, r.Top, *p.pieces, ChessMjPieceCell(pc, 43, 47), 1);
    };
    const ChessMjSeat& own = seats[1];
    for (std::size_t j = 0; j < 4; ++j) {
        // An empty place among the first four shows a back, not a gap; an empty fifth place shows
        // nothing.
        if (own.Hand[j] != 0) piece(own.Places[j], own.Hand[j]);
        else BlitLoaded(work, p.faceDown, own.Places[j].Left, own.Places[j].Top);
    }
    if (own.Fifth != 0) piece(own.Places[4], own.Fifth);
    for (int32_t seat = 2; seat <= 4; ++seat) {
        const ChessMjSeat& s = seats[static_cast<std::size_t>(seat)];
        const Tqo_Mem8bit* back = backs[static_cast<std::size_t>(seat)];
        for (std::size_t j = 0; j < 5; ++j) {
            const uint8_t held = j < 4 ? s.Hand[j] : s.Fifth;
            if (j == 4 && held == 0) continue;
            // With the hands open a value of 0 paints nothing, because piece() skips it. Before
            // that the back is painted for each of the four hand places whatever it holds, and for
            // the fifth only when a piece is there.
            if (state == 4) piece(s.Places[j], held);
            else if (back) work.Blit(s.Places[j].Left, s.Places[j].Top, *back, 1);
        }
    }
    // The pile, without the newest piece while it shows large.
    const int32_t count = std::min<int32_t>(pile.count, ChessMjPile::kShown);
    const bool large = state == 3 && largeDiscardShown;
    for (int32_t i = 0; i < count - (large ? 1 : 0); ++i) {
        // Eight to a row: index 7 is at x 395, y 220 and index 8 at x 94, y 286. There are only
        // two rows, so index 16 would land on index 8's place.
        const ChessMjRect r{X + 94 + 43 * (i % 8), Y + (i >= 8 ? 286 : 220), 0, 0};
        piece(r, pile.pieces[static_cast<std::size_t>(i)]);
    }
    if (large && pile.count <= ChessMjPile::kShown && discardingSeat >= 1 && discardingSeat <= 4 && p.bigPieces &&
        lastDiscard >= 1 && lastDiscard <= 14) {
        const ChessMjSpot& spot = kChessMjSpots[discardingSeat];
        // The large cells are twice the small ones in both directions, so the same cell function
        // serves both pictures.
        work.BlitRect(X + spot.discardX, Y + spot.discardY, *p.bigPieces, ChessMjPieceCell(lastDiscard, 86, 94), 1);
    }
}

// The order of the calls is the painting order. The leave box comes last so that it lies over the
// score window and the emote panel.
void TLix_ChessMJ::DrawPanels(Tqo_PlainPic& work, uint32_t now) {
    Pictures& p = *pics_;
    // The shuffle's end (during its Run) starts the dealing.
    shuffleAni->Run();
    if (MenuHandler() != nullptr)
        for (auto& b : buttons) b->Draw(*MenuHandler());
    for (std::size_t seat = 1; seat <= 4; ++seat) arrowAnis[seat]->Run();
    if (countdownRunning) {
        // Whole seconds are taken off, so 10 seconds with 3500 ms gone shows 7. The value stops at
        // 0, which DrawDigits leaves unpainted.
        p.countdown->Value = std::max<int32_t>(0, countdownSeconds - static_cast<int32_t>((now - countdownStart) / 1000));
        p.countdown->DrawDigits();
    }
    if (score.Kind != 0 && MenuHandler() != nullptr) score.Draw(*MenuHandler());
    winAni->Run();
    gunAni->Run();
    if (MenuHandler() != nullptr) {
        feeling->Draw(*MenuHandler());
        confirm.Draw(*MenuHandler());
    }
}

void TLix_ChessMJ::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    // Comes first so that the frame shows the state that this tick leaves behind.
    Tick();
    const uint32_t now = TickNow();
    Pictures& p = *pics_;
    DrawTableAndSeats(work, X, Y, p.back, p.board, p.head.get(), p.portraits,
                      {0, seats[1].Portrait, seats[2].Portrait, seats[3].Portrait, seats[4].Portrait});
    // The check is needed because TableSeatHead answers (0, 0) for other seats, which would put
    // the mark near the table's corner.
    if (dealerSeat >= 1 && dealerSeat <= 4) {
        const auto [hx, hy] = TableSeatHead(dealerSeat);
        BlitLoaded(work, p.dealer, X + hx + 42, Y + hy - 2);
    }
    DrawPieces(work);
    if (TableTipsDue())
        for (int32_t seat = 1; seat <= 4; ++seat) {
            const auto [hx, hy] = TableSeatHead(seat);
            const ChessMjSeat& s = seats[static_cast<std::size_t>(seat)];
            DrawSeatTips(work, X + hx, Y + hy, s.Hover, s.Name, currency, s.Chips);
        }
    // The pieces are already painted here, so whatever StartDealing changes at the shuffle's end
    // shows from the next frame.
    DrawPanels(work, now);
    // Runs after the tips, so a tip follows the mouse position taken at the end of the previous
    // Draw. Entry 0 may be null because the update starts at seat 1.
    UpdateSeatHovers(X, Y, {nullptr, &seats[1].Hover, &seats[2].Hover, &seats[3].Hover, &seats[4].Hover});
    EndIfLeft();
}

// Advances the table without painting. The animations' Run calls in DrawPanels are not made from
// here.
void TLix_ChessMJ::Run(int32_t, int32_t) {
    Tick();
    EndIfLeft();
}

}  // namespace qc
