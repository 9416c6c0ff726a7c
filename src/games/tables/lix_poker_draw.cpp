// The card table's pictures: the desk and the seats, the cards by state, the hints, the
// buttons, arrows, countdown, banners, emote panel, score window and leave box. Positions
// are relative to the table's origin.
#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "games/lix_unit.h"
#include "games/tables/card_rules.h"
#include "games/tables/lix_game_panels.h"
#include "games/tables/lix_poker.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"

namespace qc {

namespace {

// Offsets from the table's origin for the turn arrow, the winner's animation and the played cards.
// playX is the middle of the row of cards, playY the top of the small ones.
struct PokerSeatPlace {
    int32_t arrowX, arrowY, winX, winY, playX, playY;
};
// Seat 1 (own, bottom), 2 (right), 3 (top), 4 (left).
constexpr std::array<PokerSeatPlace, 5> kPokerPlaces{{{0, 0, 0, 0, 0, 0},
                                                      {98, 343, 238, 373, 267, 254},
                                                      {413, 360, 443, 165, 391, 196},
                                                      {396, 101, 226, 21, 267, 108},
                                                      {80, 79, 19, 194, 144, 196}}};

// The left-top of card slot j (1-13) of a seat.
std::pair<int32_t, int32_t> PokerSlot(int32_t seat, int32_t j) {
    // The hand of seat 1 runs right, 2 up, 3 left and 4 down, each card 15 or 12 pixels on from
    // the last. The formula for seat 1 must match the hit test in MouseDown.
    const auto [sx, sy] = TableSeatHead(seat);
    switch (seat) {
    case 1: return {sx + 60 + 15 * j, sy - 33};
    case 2: return {sx - 14, sy - 56 - 12 * j};
    case 3: return {sx - 71 - 15 * j, sy + 3};
    default: return {sx, sy + 88 + 12 * j};
    }
}

// The face of card 1-52 in a strip of 13 ranks by 4 suits of w x h cells.
TRect PokerFace(uint8_t card, int32_t w, int32_t h) {
    // Rank and suit both count from 1. Rank 3 of suit 2 with 68 x 90 cells is the rectangle (136,
    // 90) to (204, 180). The card must be 1-52, which the callers check first.
    const int32_t r = CardRank(card), s = CardSuit(card);
    return TRect{w * (r - 1), h * (s - 1), w * r, h * s};
}

}  // namespace

// Defined here so that the header needs only the name. Most pictures are tested before they are
// drawn, so one that did not load leaves a gap on the table.
struct TLix_Poker::Pictures {
    std::unique_ptr<Tqo_Mem8bit> back, desk, head, faces, bigFaces, backU, backL, backR;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 19> heads;  // 1-18
    std::array<std::unique_ptr<Tqo_Mem8bit>, 4> buttons;  // play, pass, undo, leave
    std::unique_ptr<Tqo_Mem8bit> shuffle, win, four, fourLarge, same, sameLarge;
    std::array<std::unique_ptr<Tqo_Mem8bit>, 5> arrows;  // 1-4
    TableLeaveBox leaveBox;
    std::unique_ptr<Tqo_Mem8bit> scorePanel, mark, again, over;
    std::unique_ptr<TLix_Num> countdown, scoreCountdown;
};

TLix_Poker::TLix_Poker() {
    // Creates pics_, the countdowns and the emote panel, which the drawing uses without testing
    // for null.
    LoadPictures();
    ResetRound();
}

// Defaulted here and not in the header, because deleting pics_ needs the complete Pictures type.
TLix_Poker::~TLix_Poker() = default;

void TLix_Poker::LoadPictures() {
    pics_ = std::make_unique<Pictures>();
    Pictures& p = *pics_;
    auto load = [](const std::string& name) { return LoadLixPicture(kLixGameArchive, name); };
    p.back = load("F_back");
    p.desk = load("F_Desk");
    p.head = load("F_Head");
    p.faces = load("F_poker");
    p.bigFaces = load("F_Bpoker");
    p.backU = load("F_porkU");
    p.backL = load("F_porkL");
    p.backR = load("F_porkR");
    p.heads = LoadSeatPortraits();
    const bool simplified = IsSimplifiedChinese(false);
    // Appended to the names of pictures that have a separate simplified Chinese entry, so "A_win"
    // becomes "A_wins". The other pictures serve both scripts.
    const std::string s = simplified ? "s" : "";
    p.buttons = {load("Btn_pork" + s), load("Btn_pass"), load("Btn_Rec" + s), load("Btn_bleave" + s)};
    p.shuffle = load("A_PWash");
    p.win = load("A_win" + s);
    p.four = load("A_four" + s);
    p.fourLarge = load("A_four2" + s);
    p.same = load("A_same" + s);
    p.sameLarge = load("A_same2" + s);
    for (int32_t seat = 1; seat <= 4; ++seat) p.arrows[static_cast<std::size_t>(seat)] = load("A_Arr" + std::to_string(seat));
    p.scorePanel = load("F_desk");
    p.mark = load("F_X2");
    p.again = load("Btn_Again");
    p.over = load("Btn_Over");
    MakeTableCountdowns(X, Y, p.countdown, p.scoreCountdown);
    feeling = std::make_unique<TLix_Feeling>(1);
    feeling->SetBounds(X + 416, Y + 419, 0, 0);
    // The table owns the panel, so the captured pointer stays valid for as long as the panel
    // lives. A chosen emote goes through SendEmote, which both sends it and shows the bubble.
    feeling->OnEmote = [this](int32_t emote) { SendEmote(static_cast<uint8_t>(emote)); };
}

void TLix_Poker::DrawSeatCards(Tqo_PlainPic& work, uint32_t now) {
    Pictures& p = *pics_;
    auto backs = [&](int32_t seat, int32_t count, bool dealing) {
        // While dealing the right seat shows "F_porkL" and the left "F_porkR"; in play the
        // other way round.
        const Tqo_Mem8bit* pic = seat == 2 ? (dealing ? p.backL : p.backR).get()
                                 : seat == 4 ? (dealing ? p.backR : p.backL).get()
                                             : p.backU.get();
        if (!pic) return;
        // Capped at 13, the number of slots a hand has.
        for (int32_t j = 1; j <= count && j <= 13; ++j) {
            const auto [x, y] = PokerSlot(seat, j);
            work.Blit(X + x, Y + y, *pic, 1);
        }
    };
    auto hiddenHands = [&] {
        for (int32_t seat = 2; seat <= 4; ++seat) backs(seat, seats[static_cast<std::size_t>(seat)].InHand, false);
    };
    auto ownHand = [&] {
        const PokerSeat& own = seats[1];
        // Drawn from the first slot to the last so that later cards lie on top, the order
        // MouseDown relies on. A selected card is raised by 10 pixels.
        for (int32_t j = 1; j <= own.InHand && j <= 13; ++j) {
            const uint8_t card = own.Cards[static_cast<std::size_t>(j - 1)];
            if (card < 1 || card > 52 || !p.faces) continue;
            const auto [x, y] = PokerSlot(1, j);
            work.BlitRect(X + x, Y + y - (own.Selected[static_cast<std::size_t>(j - 1)] ? 10 : 0), *p.faces,
                          PokerFace(card, 68, 90), 1);
        }
    };
    switch (state) {
    case 1:
        for (int32_t i = 1; i <= 4; ++i) BlitLoaded(work, p.backU, X + 233, Y + 198 - i);
        break;
    case 2:
        // The pile gets one pixel higher for every 13 cards: 52 cards show four layers, 20 cards
        // show two.
        for (int32_t k = 0; k < pile; ++k) BlitLoaded(work, p.backU, X + 233, Y + 198 - k / 13);
        for (int32_t seat = 1; seat <= 4; ++seat) {
            // Card i goes to seat ((start + i - 2) mod 4) + 1: count what each has got.
            int32_t got = 0;
            // With start seat 3 and six cards dealt, the cards go to seats 3, 4, 1, 2, 3, 4, so
            // seats 3 and 4 show two backs and the others one. The own cards are face down here
            // too, until the play starts.
            for (int32_t i = 1; i <= 52 - pile; ++i)
                if ((startSeat + i - 2) % 4 + 1 == seat) ++got;
            backs(seat, got, true);
        }
        break;
    case 3:
        hiddenHands();
        for (int32_t seat = 1; seat <= 4; ++seat) {
            // This seat's cards are drawn enlarged further down, so the small row is left out for
            // that second.
            if (showLastPlay && seat == lastPlaySeat) continue;
            const PokerSeat& s = seats[static_cast<std::size_t>(seat)];
            const int32_t n = s.LastPlayedCount;
            // Half the row's width, which centres it on playX. Cards are 68 wide and 14 apart: one
            // gives 68 / 2 = 34, two give 82 / 2 = 41, five give 124 / 2 = 62; other counts use
            // the value for five.
            const int32_t d = n == 1 ? 34 : n == 2 ? 41 : 62;
            const PokerSeatPlace& place = kPokerPlaces[static_cast<std::size_t>(seat)];
            for (int32_t j = 1; j <= n && j <= 5; ++j) {
                const uint8_t card = s.LastPlayed[static_cast<std::size_t>(j - 1)];
                if (card < 1 || card > 52 || !p.faces) continue;
                work.BlitRect(X + place.playX - d + 14 * (j - 1), Y + place.playY, *p.faces, PokerFace(card, 68, 90), 1);
            }
        }
        ownHand();
        // Comes after the own hand so that the enlarged cards cover everything else in this state.
        if (showLastPlay && lastPlaySeat >= 1 && lastPlaySeat <= 4 && p.bigFaces) {
            const PokerSeat& s = seats[static_cast<std::size_t>(lastPlaySeat)];
            const int32_t n = s.LastPlayedCount;
            // Again half the row's width, with cards 136 wide and 28 apart: 136 / 2 = 68, 164 / 2
            // = 82 and 248 / 2 = 124.
            const int32_t e = n == 1 ? 68 : n == 2 ? 82 : 124;
            const PokerSeatPlace& place = kPokerPlaces[static_cast<std::size_t>(lastPlaySeat)];
            for (int32_t i = 1; i <= 5; ++i) {
                const uint8_t card = s.LastPlayed[static_cast<std::size_t>(i - 1)];
                if (card < 1 || card > 52) continue;
                work.BlitRect(X + place.playX - e - 28 + 28 * i, Y + place.playY - 50, *p.bigFaces,
                              PokerFace(card, 136, 180), 1);
            }
        }
        break;
    case 4:
        hiddenHands();
        ownHand();
        break;
    case 5:
        // Three backs at heights 197 to 195 with the flipped card at 194: the same stack as during
        // the shuffle, its top card now face up.
        for (int32_t i = 1; i <= 3; ++i) BlitLoaded(work, p.backU, X + 233, Y + 198 - i);
        if (flippedCard >= 1 && flippedCard <= 52 && p.faces)
            work.BlitRect(X + 233, Y + 194, *p.faces, PokerFace(static_cast<uint8_t>(flippedCard), 68, 90), 1);
        break;
    default:
        break;
    }
    (void)now;
}

void TLix_Poker::DrawHints(Tqo_PlainPic& work) {
    if (!TableTipsDue()) return;
    for (int32_t seat = 1; seat <= 4; ++seat) {
        const PokerSeat& s = seats[static_cast<std::size_t>(seat)];
        const auto [sx, sy] = TableSeatHead(seat);
        // The hover flags were set at the end of the previous Draw, so a tip follows the mouse one
        // frame late.
        DrawSeatTips(work, X + sx, Y + sy, s.Hover, s.Name, currency, s.Score);
    }
}

// With the own character's debug flag (the flag byte of the server's own-character record)
// the table's combination: its kind's name, its key order rank and its key suit's name.
void TLix_Poker::DrawDebugLines(Tqo_PlainPic& work) {
    // These lines sit at fixed places in the work picture, x 20 and y 180, 200 and 220, to the
    // left of the table, which starts at x 265.
    if (!Context().OwnCharacter().IsGameMaster() || !ChineseRenderer()) return;
    const ByteString lines[] = {CardPlayKindName(tableKind), std::to_string(tableOrder), CardSuitName(tableSuit)};
    for (int32_t i = 0; i < 3; ++i)
        ChineseRenderer()->DrawTextOnPic(20, 180 + 20 * i, 0, 0x0841, 0xFFE0, 120, 19, lines[i], work, false);
}

void TLix_Poker::DrawPanels(Tqo_PlainPic& work, uint32_t now) {
    Pictures& p = *pics_;
    if (state == 1 && shuffleEnd != 0) {
        // Recovers the start from the stored end, in signed 64 bits so that a time before the
        // start gives no huge frame number. With the end at 11800 and now at 10450, 450 / 150 is
        // frame 3.
        const int64_t frame = (int64_t{now} - (int64_t{shuffleEnd} - 12 * 150)) / 150;
        if (frame >= 0 && frame < 12) BlitStripFrame(work, p.shuffle.get(), 12, frame, X + 82, Y + 108);
    }
    // The places must match the presses tested in MouseDown: 164, 224, 284 and 344, each 55 x 34.
    for (std::size_t b = 0; b < p.buttons.size(); ++b)
        if (p.buttons[b]) work.BlitRect(X + 164 + 60 * static_cast<int32_t>(b), Y + 438, *p.buttons[b], TRect{0, 0, 55, 34}, 1);
    if (arrowSeat >= 1 && arrowSeat <= 4) {
        const PokerSeatPlace& place = kPokerPlaces[static_cast<std::size_t>(arrowSeat)];
        // The frame comes from the running clock, not from the start of the turn: eight frames of
        // 100 ms repeat every 0.8 seconds.
        BlitStripFrame(work, p.arrows[static_cast<std::size_t>(arrowSeat)].get(), 8, now / 100, X + place.arrowX,
                       Y + place.arrowY);
    }
    if (state == 3 && countdownRunning && ownTurn) {
        // The number is worked out anew each frame and not ticked: 20 seconds less 3500 ms shows
        // 17. It is for display alone, as Step decides when the time is up.
        p.countdown->Value = std::max<int32_t>(0, turnTime - static_cast<int32_t>((now - countdownStart) / 1000));
        p.countdown->DrawDigits();
    }
    if (winnerSeat >= 1 && winnerSeat <= 4) {
        const PokerSeatPlace& place = kPokerPlaces[static_cast<std::size_t>(winnerSeat)];
        BlitStripFrame(work, p.win.get(), 4, now / 200, X + place.winX, Y + place.winY);
    }
    // The banners move 3 pixels left a frame and stop once past their end.
    if (banner != 0) {
        // Moves once per Draw, so the speed follows the frame rate. The large banner travels 300
        // pixels and is seen for 100 draws, the small one 270 pixels for 90.
        bannerX -= 3;
        if (bannerX < bannerStopX) banner = 0;
    }
    if (banner == 5 || banner == 6) {
        const Tqo_Mem8bit* pic = banner == 5 ? (bannerLarge ? p.fourLarge : p.four).get()
                                             : (bannerLarge ? p.sameLarge : p.same).get();
        BlitStripFrame(work, pic, bannerLarge ? 53 : 8, now / (bannerLarge ? 20 : 100), bannerX, Y + (bannerLarge ? 120 : 132));
    }
    if (MenuHandler() != nullptr) feeling->Draw(*MenuHandler());
    if (score.Visible) {
        // The same origin is used for the window's buttons in MouseDown; moving the window means
        // changing both.
        const int32_t wx = X + 82, wy = Y + 108;
        BlitLoaded(work, p.scorePanel, wx, wy);
        if (ChineseRenderer() != nullptr) {
            // Lines are 27 pixels apart and alternate between a player's name and the text under
            // it, in two colours.
            for (std::size_t i = 0; i < score.Lines.size(); ++i)
                if (!score.Lines[i].empty())
                    ChineseRenderer()->DrawLargeTextOnPic(wx + 10, wy + 10 + 27 * static_cast<int32_t>(i), 1,
                                                          i % 2 == 0 ? 0x07FF : 0xF800, 0, 160, 48, score.Lines[i], work, true);
            // The step of 54 is two lines, and the start at 37 is the second line's height, so
            // each amount stands beside its player's second line.
            for (std::size_t k = 0; k < score.Right.size(); ++k)
                if (!score.Right[k].empty())
                    ChineseRenderer()->DrawLargeTextOnPic(wx + 210, wy + 37 + 54 * static_cast<int32_t>(k), 1, 0xF800, 0, 160,
                                                          48, score.Right[k], work, true);
        }
        // Starts at 1 because the winner has no marks. A loser with multiplier 4 gets two, at 120
        // and 146 pixels from the window's left edge.
        for (int32_t k = 1; k <= 3; ++k)
            for (int32_t m = 1; m <= score.Marks[static_cast<std::size_t>(k)]; ++m)
                BlitLoaded(work, p.mark, wx + 94 + 26 * m, wy + 37 + 54 * k);
        DrawScoreWindowEnd(work, wx, wy, p.again, p.over, *p.scoreCountdown, now - score.Shown);
    }
    // Drawn last so that the question lies over the score window and everything else.
    if (confirmShown) p.leaveBox.Draw(work, X, Y);
}

void TLix_Poker::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    // The timed work comes before the drawing so that the picture shows the new state. If the game
    // has ended, nothing more is drawn.
    Step();
    if (EndIfLeft()) return;
    const uint32_t now = TickNow();
    Pictures& p = *pics_;
    DrawTableAndSeats(work, X, Y, p.back, p.desk, p.head.get(), p.heads,
                      {0, seats[1].Head, seats[2].Head, seats[3].Head, seats[4].Head});
    DrawSeatCards(work, now);
    DrawHints(work);
    DrawDebugLines(work);
    DrawPanels(work, now);
    // Done after the hints, so the flags set here serve the next frame's tips.
    UpdateSeatHovers(X, Y, {nullptr, &seats[1].Hover, &seats[2].Hover, &seats[3].Hover, &seats[4].Hover});
}

}  // namespace qc
