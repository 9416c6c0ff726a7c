// Everything the mahjong table draws each frame into the work picture: the table, the
// hands, the exposed rows, the discards, the seats, the button bar and the result panel.
// The table's timed steps (the start sequence, the flower declaration and the turn
// countdown) run inside the drawing, as the host calls nothing else each frame.
#include <array>
#include <cstdio>
#include <map>
#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/texts/game_texts.h"
#include "games/board/uvo_mj.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"

namespace qc {

// Paints one frame of the mahjong table in layers, later ones covering earlier ones, from pictures
// loaded once when the table is constructed. Draw paints the table and turn arrow, then branches
// on state to the start screen, the running hand or the result, and ends with the button bar. Tile
// codes reach the screen through DrawTile, with DrawRow laying out whole rows, so a tile looks the
// same in hands, kongs and discards. Painting also changes state: the start screen moves the table
// to kPlay and swaps startWatch_ for turnWatch_, and the hands count secondsLeft down. Screen
// positions run from 1 to 4, which is why the place tables leave index 0 unused.
struct TUVO_Mj::Pictures {
    std::map<std::string, Tqo_Mem8bit> game;
    Tqo_Mem8bit arrow;
    // Gives null for a name that was never stored, which callers test before drawing. A picture
    // whose entry was missing from the archive still has its slot here, so it comes back as a
    // non-null, unloaded picture.
    const Tqo_Mem8bit* Find(const std::string& name) const {
        auto it = game.find(name);
        return it == game.end() ? nullptr : &it->second;
    }
};

namespace {

// The index is the tens digit of a tile code, so the order is fixed: DrawTile reads code 23 from
// the "ton" sheet.
constexpr const char* kSheets[] = {"won", "sol", "ton", "zei", "wha"};

// Sets the colour key before looking the entry up, and logs a missing entry instead of throwing,
// so the remaining pictures still load.
void LoadEntry(Tqo_MrgFile& archive, const std::string& name, Tqo_Mem8bit& into) {
    into.SetKeyMask(1);
    into.SetColorKey(0);
    const int32_t index = archive.FindEntry(name);
    if (index < 0) {
        LogWarning("mahjong: picture " + name + " missing", "mini-game");
        return;
    }
    archive.SeekEntry(index, 0);
    into.LoadFromArchive(archive, index);
}

// Pads to at least two digits: 7 becomes "07", while 120 stays "120". This keeps the counters on
// the button bar from shifting as they fall below ten.
std::string Two(int32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%.2d", v);
    return b;
}

void Text(Tqo_PlainPic& work, int32_t x, int32_t y, uint16_t colour, const ByteString& s, bool large = false) {
    if (!ChineseRenderer()) return;
    if (large) ChineseRenderer()->DrawLargeTextOnPic(x, y, 0, colour, 0, 500, 16, s, work, true);
    else ChineseRenderer()->DrawTextOnPic(x, y, 0, colour, 0, 500, 16, s, work, true);
}


}  // namespace

TUVO_Mj::TUVO_Mj() {
    LoadPictures();
    // The six system-bar windows and the important-notice window are hidden by the host.
    ResetTable();
}

// Defined here rather than in the header because unique_ptr needs the complete Pictures type to
// delete it.
TUVO_Mj::~TUVO_Mj() = default;

void TUVO_Mj::LoadPictures() {
    pics_ = std::make_unique<Pictures>();
    // Each archive has its own try block, so an unreadable one costs its own pictures and not
    // those of the other. After a failure the table still constructs; names not yet stored stay
    // absent and Find returns null for them.
    try {
        Tqo_MrgFile a("pic\\MavGame4.mrg");
        const char* names[] = {"mjtable", "hu", "pen", "eat", "eat2", "pen2", "mjkuang", "mjform2", "kuangdice",
                               "dice", "QKOarr", "QKBarr", "LiPai01", "LiPai02"};
        for (const char* n : names) LoadEntry(a, n, pics_->game[n]);
        // Pictures with a simplified-script variant are kept under their plain name. The
        // variants that are never shown ("tin", "fang", "tin2", "hu2") are not loaded.
        const bool simplified = IsSimplifiedChinese(false);
        const std::pair<const char*, const char*> variants[] = {
            {"gang", "gangBG"}, {"mjleave", "mjleaveBG"}, {"gang2", "gang2"}, {"mjstart", "mjstartBG"}, {"mjdice", "mjdiceGB"}};
        // Drawing code asks for the plain name whatever the script, so the choice of variant is
        // made once, here.
        for (const auto& [plain, simple] : variants) LoadEntry(a, simplified ? simple : plain, pics_->game[plain]);
        // Stores one sheet per position and suit, "1won" to "4wha", the names DrawTile builds from
        // its position argument and the code's tens digit.
        for (int32_t pos = 1; pos <= 4; ++pos)
            for (const char* sheet : kSheets) LoadEntry(a, std::to_string(pos) + sheet, pics_->game[std::to_string(pos) + sheet]);
        for (int32_t n = 1; n <= 9; ++n) LoadEntry(a, std::to_string(n) + "mj", pics_->game[std::to_string(n) + "mj"]);
        // Portraits are stored by number to match MjSeatRecord::portrait: 1 to 4 are the male
        // pictures, 5 to 9 the female ones. Number 7, for instance, is loaded from "female3" and
        // kept as "portrait7".
        for (int32_t n = 1; n <= 9; ++n) {
            const std::string name = n <= 4 ? "male" + std::to_string(n) : "female" + std::to_string(n - 4);
            LoadEntry(a, name, pics_->game["portrait" + std::to_string(n)]);
        }
    } catch (const std::exception& e) {
        LogWarning(std::string("mahjong: pic\\MavGame4.mrg unreadable: ") + e.what(), "mini-game");
    }
    try {
        Tqo_MrgFile f("FightPic\\FightPic.mrg");
        LoadEntry(f, "arrow1", pics_->arrow);
    } catch (const std::exception& e) {
        LogWarning(std::string("mahjong: FightPic\\FightPic.mrg unreadable: ") + e.what(), "mini-game");
    }
}

void TUVO_Mj::DrawTile(Tqo_PlainPic& work, int32_t x, int32_t y, uint8_t code, int32_t position) {
    const bool upright = position == 1 || position == 3;
    // Codes 51 to 54 mean a face-down tile. The code's last digit is not used here; the position
    // argument picks the upright or the sideways back.
    if (code >= 51 && code <= 54) {
        if (const Tqo_Mem8bit* back = pics_->Find(upright ? "3mj" : "7mj")) work.Blit(x, y, *back, 1);
        return;
    }
    // The tens digit selects the sheet and the ones digit the column. Code 23 at position 1 gives
    // sheet "1ton", rank 3, and copies source x from 42 to 63. A code such as 50, or 55 and up,
    // has no sheet and draws nothing.
    const int32_t suit = code / 10;
    if (suit > 4) return;
    int32_t rank = code < 10 ? code : code % 10;
    // A code ending in 0 would give a negative source x, so it is shown as the first tile of its
    // sheet.
    if (rank == 0) rank = 1;
    const Tqo_Mem8bit* sheet = pics_->Find(std::to_string(position) + kSheets[suit]);
    if (!sheet) return;
    const int32_t w = upright ? 21 : 28, h = upright ? 32 : 24;
    work.BlitRect(x, y, *sheet, TRect{(rank - 1) * w, 0, rank * w, h}, 1);
}

// An exposed row (or, revealed, a hand) of one position, at the places of its side.
void TUVO_Mj::DrawRow(Tqo_PlainPic& work, int32_t position, const std::vector<uint8_t>& tiles, bool revealed) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int32_t k = static_cast<int32_t>(i);
        // Each side grows in its own direction: position 1 to the right, 2 upwards, 3 to the left,
        // 4 downwards. A revealed row takes the hand's line at the rim, an exposed row lies one
        // line further in. The third exposed tile of position 2 (k = 2) lands at 728, 316.
        switch (position) {
        case 1: DrawTile(work, 384 + 21 * k, revealed ? 407 : 371, tiles[i], 1); break;
        case 2: DrawTile(work, revealed ? 760 : 728, 364 - 24 * k, tiles[i], 2); break;
        case 3: DrawTile(work, 656 - 21 * k, revealed ? 12 : 48, tiles[i], 3); break;
        default: DrawTile(work, revealed ? 276 : 308, 48 + 24 * k, tiles[i], 4); break;
        }
    }
}

void TUVO_Mj::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    if (const Tqo_Mem8bit* t = pics_->Find("mjtable")) work.Blit(262, 0, *t, 1);
    // A turnSeat outside 1 to 4 shows no arrow. Each kArrow entry holds the source x of that
    // side's arrow, then its place on the screen. The tick test swaps two pictures of it to make
    // it flash.
    if (turnSeat >= 1 && turnSeat <= 4) {
        static constexpr std::array<std::array<int32_t, 3>, 5> kArrow = {{{0, 0, 0}, {150, 470, 324}, {0, 685, 242},
                                                                         {100, 547, 77}, {50, 331, 165}}};
        const auto& a = kArrow[static_cast<size_t>(MjPositionOfSeat(turnSeat, ownSeat))];
        if (const Tqo_Mem8bit* p = pics_->Find(TickNow() % 120 > 60 ? "QKBarr" : "QKOarr"))
            work.BlitRect(a[1], a[2], *p, TRect{a[0], 0, a[0] + 50, 50}, 1);
    }
    if (state == kStart) {
        DrawStartScreen(work);
        // DrawStartScreen may just have switched the state to kPlay. The seats are drawn in that
        // frame too, while the hands first appear in the next one.
        if (state == kStart || state == kPlay) DrawSeats(work, false);
    } else if (state == kPlay) {
        DrawHands(work);
        DrawDiscards(work);
        DrawSeats(work, false);
    } else {
        DrawResultPanel(work);
        DrawRevealedHands(work);
        DrawSeats(work, true);
    }
    DrawButtonBar(work);
}

void TUVO_Mj::DrawStartScreen(Tqo_PlainPic& work) {
    // Once the owner's countdown has reached 5 (or the owner clicked start), nothing more
    // of the start screen is drawn until the dice arrive.
    if (diceRolling && startCounter >= 5) return;
    static constexpr std::array<std::array<int32_t, 2>, 3> kDiceAt = {{{517, 170}, {485, 218}, {550, 218}}};
    // A die value of 0 means not yet received, so all three must be set before the faces are shown
    // or the game can begin.
    const bool known = dice[0] != 0 && dice[1] != 0 && dice[2] != 0;
    if (const Tqo_Mem8bit* k = pics_->Find("kuangdice")) work.Blit(431, 125, *k, 1);
    if (const Tqo_Mem8bit* d = pics_->Find("dice")) {
        // While rolling, one random face among the first five for all three dice.
        const int32_t rolled = diceRolling ? Random().Next(5) : 0;
        for (size_t i = 0; i < 3; ++i) {
            int32_t f = rolled;
            if (!diceRolling) {
                if (!known) break;
                // Keeps the face inside the six-frame sheet. A 4 becomes frame 3 and is copied
                // from source x 81 to 108.
                f = std::clamp<int32_t>(dice[i], 1, 6) - 1;
            }
            work.BlitRect(kDiceAt[i][0], kDiceAt[i][1], *d, TRect{27 * f, 0, 27 * f + 27, 29}, 1);
        }
    }
    const Tqo_Mem8bit* button = pics_->Find("mjdice");
    if (diceRolling && IsOwner()) {
        if (button) work.BlitRect(502, 260, *button, TRect{0, 0, 58, 28}, 1);
        startWatch_->Start();
        // The counter rises only when a second has passed, as the test before it must hold first.
        // On reaching 5 it sends the same request 41 as the start button. It goes out once: later
        // frames leave at the top of the method, and a click has already set startCounter to 5 and
        // startClicked.
        if (startWatch_->Passed(1000) && ++startCounter >= 5 && !startClicked) Send(41, {});
        if (startCounter >= 5) return;
        Text(work, 490, 300, 0xFFE0, "倒数: " + std::to_string(5 - startCounter) + " 秒");
    } else if (button) {
        work.BlitRect(502, 260, *button, TRect{58, 0, 116, 28}, 1);
    }
    if (!diceRolling && known) {
        Text(work, 480, 300, 0xF800, "游戏即将开始!");
        // Holds the rolled dice on screen for a moment before play. Clearing the dice, entering
        // kPlay and replacing the watch belong together: once startWatch_ is released, this method
        // must not run again in the same hand state, and Draw calls it only in kStart. The return
        // also skips the ClearAllOffers below.
        startWatch_->Start();
        if (startWatch_->Passed(600)) {
            dice = {};
            state = kPlay;
            startWatch_.reset();
            turnWatch_ = std::make_unique<UVOTime>();
            return;
        }
    }
    if (const Tqo_Mem8bit* back = pics_->Find("3mj"))
        for (int32_t i = 0; i < 18; ++i) work.Blit(342 + 21 * i, 12, *back, 1), work.Blit(342 + 21 * i, 407, *back, 1);
    if (const Tqo_Mem8bit* back = pics_->Find("7mj"))
        for (int32_t i = 0; i < 18; ++i) work.Blit(276, 10 + 24 * i, *back, 1), work.Blit(760, 10 + 24 * i, *back, 1);
    // Drops offers raised during the start screen, so the button bar drawn right after shows them
    // inactive.
    ClearAllOffers();
}

void TUVO_Mj::DrawHands(Tqo_PlainPic& work) {
    // Runs ahead of the drawing, so that a change it makes to the tiles is already visible in this
    // frame.
    DeclareFlowers();
    for (int32_t pos = 1; pos <= 4; ++pos) {
        DrawRow(work, pos, exposed[static_cast<size_t>(pos)], false);
        const std::vector<uint8_t>& kongs = concealedKongs[static_cast<size_t>(pos)];
        for (size_t q = 0; q < kongs.size(); ++q) {
            const int32_t Q = static_cast<int32_t>(q);
            // Each entry of the list stands for a whole concealed kong, drawn as three backs and
            // so three tiles wide. This matches the 3 places per kong that ClickPlay counts.
            for (int32_t i = 0; i < 3; ++i) {
                switch (pos) {
                case 1: DrawTile(work, 384 + 63 * Q + 21 * i, 407, 51, 1); break;
                case 2: DrawTile(work, 760, 364 - 72 * Q - 24 * i, 52, 2); break;
                case 3: DrawTile(work, 656 - 63 * Q - 21 * i, 12, 53, 3); break;
                default: DrawTile(work, 276, 48 + 72 * Q + 24 * i, 54, 4); break;
                }
            }
            // Drawn over the middle back, so the player can tell the own kongs apart while the
            // other seats' kongs stay hidden.
            if (pos == 1) DrawTile(work, 384 + 21 * (3 * Q + 1), 407, kongs[q], 1);
        }
    }
    for (size_t i = 0; i < own.hand.size(); ++i) {
        const int32_t x = HandX(static_cast<int32_t>(i));
        const int32_t raise = i < raised.size() && raised[i] ? 5 : 0;
        DrawTile(work, x, 407 - raise, own.hand[i], 1);
        if (InsideBox(pointerX, pointerY, x, 407 - raise, x + 21, 439 - raise))
            if (const Tqo_Mem8bit* hover = pics_->Find("9mj")) work.Blit(x, 407 - raise, *hover, 1);
    }
    if (own.drawn != 0) {
        // The drawn tile stands 10 pixels apart from the hand. ClickPlay's box for it is 31 wide
        // to cover this gap plus the 21 of the tile, so both must change together.
        const int32_t xd = HandX(static_cast<int32_t>(own.hand.size())) + 10;
        DrawTile(work, xd, 407, own.drawn, 1);
        work.BlitRect(xd, 386, pics_->arrow, TRect{28 * arrowFrame, 0, 28 * arrowFrame + 28, 27}, 1);
        arrowFrame = (arrowFrame + 1) % 6;
    }
    for (int32_t pos = 2; pos <= 4; ++pos) {
        const int32_t C = static_cast<int32_t>(concealedKongs[static_cast<size_t>(pos)].size());
        int32_t shown = 0;
        // Codes 40 to 50 take no place among the 13 tiles of a hand and are left out of the count.
        for (uint8_t t : exposed[static_cast<size_t>(pos)])
            if (t < 40 || t > 50) ++shown;
        // With one concealed kong and three counted exposed tiles this gives 13 - 3 - 3 = 7 backs.
        // A result of zero or less draws none.
        const int32_t backs = 13 - 3 * C - shown;
        for (int32_t k = 0; k < backs; ++k) {
            if (pos == 2) {
                if (const Tqo_Mem8bit* b = pics_->Find("2mj")) work.Blit(774, 364 - 24 * k - 72 * C - 10, *b, 1);
            } else if (pos == 3) {
                if (const Tqo_Mem8bit* b = pics_->Find("3mj")) work.Blit(656 - 21 * k - 63 * C - 10, 12, *b, 1);
            } else if (const Tqo_Mem8bit* b = pics_->Find("4mj")) {
                work.Blit(276, 48 + 24 * k + 72 * C + 10, *b, 1);
            }
        }
    }
    // There is no turn watch until the start screen has ended. The test for more than zero keeps
    // the unsigned counter from wrapping to 255; reaching zero sends nothing here.
    if (turnWatch_) {
        turnWatch_->Start();
        if (secondsLeft > 0 && turnWatch_->Passed(1000)) --secondsLeft;
    }
}

void TUVO_Mj::DrawDiscards(Tqo_PlainPic& work) {
    for (int32_t i = 0; i < kMjPileSlots; ++i) {
        const MjPileSlot& p = own.pile[static_cast<size_t>(i)];
        // Rank 0 marks an empty slot. It is skipped without closing the gap, so the other discards
        // keep their places. Rows hold 14 tiles: slot 15 is drawn at 405, 173.
        if (p.rank == 0) continue;
        DrawTile(work, 384 + 21 * (i % 14), 137 + 36 * (i / 14), static_cast<uint8_t>(p.rank + 10 * p.suit), 1);
    }
    // The idle value 255 fails this test. Pictures exist for 0 to 2, and the inner test keeps
    // other values away from the name table.
    if (actionPicture < 5 && TickNow() % 120 < 60) {
        static constexpr const char* kAction[] = {"eat2", "pen2", "gang2"};
        static constexpr std::array<std::array<int32_t, 2>, 5> kAt = {{{0, 0}, {567, 295}, {620, 130}, {466, 105}, {410, 96}}};
        if (actionPicture < 3 && actionPosition >= 1 && actionPosition <= 4)
            if (const Tqo_Mem8bit* p = pics_->Find(kAction[actionPicture]))
                work.Blit(kAt[static_cast<size_t>(actionPosition)][0], kAt[static_cast<size_t>(actionPosition)][1], *p, 1);
    }
    static constexpr const char* kWind[] = {"东风 ", "南风 ", "西风 ", "北风 "};
    if (own.prevailingWind >= 1 && own.prevailingWind <= 4)
        Text(work, 710, 410, 0xFFE0, ByteString(kWind[own.prevailingWind - 1]) + std::to_string(dealerSeat), true);
}

void TUVO_Mj::DrawSeats(Tqo_PlainPic& work, bool result) {
    static constexpr std::array<std::array<int32_t, 2>, 5> kPortrait = {{{0, 0}, {520, 332}, {698, 215}, {520, 91}, {340, 215}}};
    static constexpr std::array<std::array<int32_t, 4>, 5> kPanel = {
        {{0, 0, 0, 0}, {546, 288, 558, 300}, {496, 168, 508, 180}, {546, 106, 558, 118}, {366, 168, 378, 180}}};
    static constexpr std::array<std::array<int32_t, 2>, 5> kDealer = {{{0, 0}, {320, 420}, {770, 380}, {680, 20}, {290, 10}}};
    if (dealerSeat >= 1 && dealerSeat <= 4) {
        const int32_t pos = MjPositionOfSeat(dealerSeat, ownSeat);
        if (const Tqo_Mem8bit* m = pics_->Find(pos % 2 == 1 ? "LiPai01" : "LiPai02"))
            work.Blit(kDealer[static_cast<size_t>(pos)][0], kDealer[static_cast<size_t>(pos)][1], *m, 1);
    }
    for (int32_t pos = 1; pos <= 4; ++pos) {
        MjSeatRecord& s = seats[static_cast<size_t>(pos)];
        if (s.playerId == 0) continue;
        const auto [px, py] = kPortrait[static_cast<size_t>(pos)];
        // The random part is drawn anew each frame, so the blink comes at an irregular moment. Its
        // range shrinks with the position, from below 3000 extra ticks at position 1 to below 1500
        // at position 4, which keeps the portraits out of step.
        const uint32_t extra = static_cast<uint32_t>(Random().Next(3500 - 500 * pos));
        if (TickNow() - s.blinkStamp > 3000 + extra) {
            s.blinkFrame ^= 1;
            s.blinkStamp = TickNow();
        }
        if (const Tqo_Mem8bit* p = pics_->Find("portrait" + std::to_string(s.portrait)))
            work.BlitRect(px, py, *p, TRect{26 * s.blinkFrame, 0, 26 * s.blinkFrame + 26, 26}, 1);
        if (!InsideBox(pointerX, pointerY, px, py, px + 26, py + 26)) continue;
        if (const Tqo_Mem8bit* h = pics_->Find("8mj")) work.Blit(px, py, *h, 1);
        const auto& panel = kPanel[static_cast<size_t>(pos)];
        if (PictureDB()) {
            const int32_t index = PictureDB()->IndexOfPicture("add012");
            if (index >= 0) {
                PictureDB()->DrawPictureRectToPic(index, work, panel[0], panel[1], TRect{0, 0, 200, 50}, true);
                // The panel is the picture's top 50 rows plus a strip ending at row 180. The strip
                // is 10 high for the two lines during play and 50 high for the four lines of the
                // result.
                const int32_t from = result ? 130 : 170;
                PictureDB()->DrawPictureRectToPic(index, work, panel[0], panel[1] + 50, TRect{0, from, 200, 180}, true);
            }
        }
        ByteString name = "玩家: " + s.name;
        if (s.playerId == dealerId) name += "(庄家)";
        int32_t y = panel[3];
        Text(work, panel[2], y, 0xFFE0, name);
        if (!result) {
            Text(work, panel[2], y + 20, 0xFFE0, "目前积分: " + std::to_string(s.score));
        } else {
            Text(work, panel[2], y + 20, 0xFFE0, "原积分: " + std::to_string(s.score));
            Text(work, panel[2], y + 40, 0xFFE0, "本局积分: " + std::to_string(s.handChange));
            // While the result is shown, score must still be the value from before the hand: 500
            // with a change of -30 gives 470. A score that already held the change would count it
            // twice.
            Text(work, panel[2], y + 60, 0xFFE0, "总积分: " + std::to_string(s.score + s.handChange));
        }
    }
}

void TUVO_Mj::DrawButtonBar(Tqo_PlainPic& work) {
    static constexpr const char* kButtons[] = {"", "hu", "gang", "pen", "eat"};
    for (int32_t i = 1; i <= 4; ++i) {
        // The button number is also the index into own.offers and fixes the click box in
        // ClickPlay, so kButtons cannot be reordered alone. Offer 8 shares the kong button with
        // offer 2.
        const bool active = own.offers[static_cast<size_t>(i)] || (i == 2 && own.offers[8]);
        const int32_t x = 400 + 50 * i;
        if (const Tqo_Mem8bit* b = pics_->Find(kButtons[i]))
            work.BlitRect(x, 450, *b, active ? TRect{0, 0, 50, 30} : TRect{50, 0, 100, 30}, 1);
        if (active && InsideBox(pointerX, pointerY, x, 450, x + 50, 480))
            if (const Tqo_Mem8bit* k = pics_->Find("mjkuang")) work.Blit(x, 450, *k, 1);
    }
    if (const Tqo_Mem8bit* b = pics_->Find("mjleave")) work.BlitRect(720, 450, *b, TRect{0, 0, 50, 30}, 1);
    if (InsideBox(pointerX, pointerY, 720, 450, 770, 480))
        if (const Tqo_Mem8bit* k = pics_->Find("mjkuang")) work.Blit(720, 450, *k, 1);
    Text(work, 270, 450, 0xF800, "剩余牌数 " + Two(tilesLeft) + "张");
    if (secondsLeft > 3) {
        Text(work, 270, 466, 0xFFE0, "剩余时间 " + Two(secondsLeft) + "秒");
    } else {
        // The low count needs its own colour, so number and label are drawn as two texts at the
        // same point. The spaces in each leave room for the other; changing the label means
        // adjusting both.
        Text(work, 270, 466, 0xF800, "         " + Two(secondsLeft) + "  ");
        Text(work, 270, 466, 0xFFE0, "剩余时间   秒");
    }
}

void TUVO_Mj::DrawResultPanel(Tqo_PlainPic& work) {
    if (const Tqo_Mem8bit* f = pics_->Find("mjform2")) {
        work.BlitRect(383, 132, *f, TRect{0, 12, 130, 199}, 1);
        work.BlitRect(543, 132, *f, TRect{0, 12, 138, 199}, 1);
        // Drawn last, this strip covers the gap between the two halves, x 513 to 543, and rises 12
        // pixels above them.
        work.BlitRect(497, 120, *f, TRect{34, 0, 114, 199}, 1);
    }
    if (const Tqo_Mem8bit* b = pics_->Find("mjleave")) work.BlitRect(580, 330, *b, TRect{0, 0, 50, 30}, 1);
    if (const Tqo_Mem8bit* b = pics_->Find("mjstart")) work.BlitRect(645, 330, *b, TRect{0, 0, 50, 30}, 1);
    if (const Tqo_Mem8bit* k = pics_->Find("mjkuang")) {
        if (InsideBox(pointerX, pointerY, 580, 330, 630, 360)) work.Blit(580, 330, *k, 1);
        if (InsideBox(pointerX, pointerY, 645, 330, 695, 360)) work.Blit(645, 330, *k, 1);
    }
    Text(work, 502, 140, 0xFFFF, "台数计算");
    Text(work, 406, 152, 0xFFFF, "-------------------------------");
    if (PictureDB()) {
        auto draw = [&](const char* name, int32_t x, int32_t y, const TRect& r) {
            const int32_t index = PictureDB()->IndexOfPicture(name);
            if (index >= 0) PictureDB()->DrawPictureRectToPic(index, work, x, y, r, true);
        };
        draw("cwugon22", 655, 172, upPressed ? TRect{15, 0, 30, 15} : TRect{0, 0, 15, 15});
        draw("cwugon21", 655, 184, TRect{0, 0, 15, 80});
        draw("cwugon21", 655, 264, TRect{0, 170, 15, 200});
        draw("cwugon23", 655, 292, downPressed ? TRect{15, 0, 30, 15} : TRect{0, 0, 15, 15});
        // The knob has one stop per page, at y 187, 233 and 279, between the two arrows.
        // ClickResult keeps resultPage within 0 to 2.
        draw("cwugon24", 655, 187 + 46 * resultPage, TRect{0, 0, 15, 15});
    }
    // A page holds two columns of seven, so three pages reach 42 patterns. Entry 17 is on page 1
    // with k = 3 and is drawn at 406, 230. A page past the end of the list stays empty.
    const size_t first = 14u * resultPage;
    for (size_t k = 0; k < 14; ++k) {
        const size_t e = first + k;
        if (e >= own.patterns.size()) break;
        const uint8_t code = own.patterns[e];
        // A code without a name leaves its line blank, and the following patterns keep their
        // places.
        if (code >= MahjongScoreNames.size()) continue;
        Text(work, k < 7 ? 406 : 540, 170 + 20 * static_cast<int32_t>(k % 7), 0xFFFF, ByteString(MahjongScoreNames[code]));
    }
}

void TUVO_Mj::DrawRevealedHands(Tqo_PlainPic& work) {
    for (int32_t pos = 1; pos <= 4; ++pos) {
        DrawRow(work, pos, exposed[static_cast<size_t>(pos)], false);
        // The revealed hand starts level with the exposed row but on the rim line, so the two rows
        // lie side by side without overlapping.
        DrawRow(work, pos, hands[static_cast<size_t>(pos)], true);
    }
}

}  // namespace qc
