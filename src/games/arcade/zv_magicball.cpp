/*
 * Plays two wells side by side, adding timing, input, the computer player, sound and drawing to
 * the board rules it inherits. Run first places the falling balls, then applies the opponent,
 * speed, rise and fall, and last steps each player's phase: 1 falls and lands, 2 waits to look for
 * chains, 3 spawns the next ball. The rules and LandBall leave sounds in pendingSound and
 * soundRepeats, which Run plays. Draw is not passive: it advances the animations and updates
 * elapsedSeconds, which Rise depends on.
 */
#include "games/arcade/zv_magicball.h"

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"

namespace qc {

namespace {

constexpr uint16_t kChainDelay = 300;
constexpr uint32_t kRiseInterval = 60000, kRiseAfterSeconds = 120;
constexpr int32_t kPreviewX[2] = {87, 676};
constexpr int32_t kPreviewY = 67;

// Yields 1 to 7, so the garbage colour is never dealt as a falling ball.
uint8_t RandomColour() { return static_cast<uint8_t>(Random().Next(7) + 1); }

}  // namespace

Tzv_MagicBall::Tzv_MagicBall(uint8_t humanIndex) : Tzv_MagicBallRules(TickNow()), human(humanIndex) {
    const uint32_t now = TickNow();
    LoadArcadeBackground("Pic\\MavGB3.mrg", "MB000", 640, 480, background_);
    {
        Tqo_MrgFile three("Pic\\MavGame3.mrg");
        Tqo_MrgFile four("Pic\\MavGame4.mrg");
        // Colours 1 and 2 are "MB00" and the colour, 3-9 the colour plus one (no entry ends
        // in 3); every other colour (the garbage ball) is "MB0" and the colour.
        for (int32_t c = 0; c < static_cast<int32_t>(ballPics_.size()); ++c) {
            Tqo_Mem8bit& pic = ballPics_[static_cast<size_t>(c)];
            if (c >= 1 && c <= 2) LoadArcadeSprite(three, ("MB00" + std::to_string(c)).c_str(), pic);
            else if (c >= 3 && c <= 9) LoadArcadeSprite(three, ("MB00" + std::to_string(c + 1)).c_str(), pic);
            else if (c == kGarbage) LoadArcadeSprite(four, ("MB0" + std::to_string(c)).c_str(), pic);
        }
        for (int32_t k = 1; k <= 4; ++k)
            LoadArcadeSprite(three, ("MB01" + std::to_string(k)).c_str(), boomPics_[static_cast<size_t>(k)]);
    }
    // All the clocks start together, so no timed step is due on the first Run.
    startTime = riseTimer = decisionTimer = dropTimer = now;
    for (int32_t p = 0; p < 2; ++p) {
        Falling& f = falling[static_cast<size_t>(p)];
        f.fallTimer = now;
        f.ball.Reset(now);
        f.preview.Reset(now);
        f.ball.colour = RandomColour();
        f.preview.colour = RandomColour();
        f.ball.occupied = f.ball.shown = 1;
        f.preview.occupied = f.preview.shown = 1;
        // The preview's place is set just here; SpawnBall changes only its colour.
        f.preview.x = kPreviewX[p];
        f.preview.y = kPreviewY;
    }
    PlayMusic("Fight");
}

Tzv_MagicBall::~Tzv_MagicBall() {
    StopMusic();
    // Without a scene controller the music stays stopped, as there is nobody to ask which track
    // belongs to the map.
    if (!SceneCtrl()) return;
    // The map's own music comes back.
    if (SceneCtrl()->GetMusicKind(TickNow()) == 2) {
        PlayMusic("SCENE1");
        SceneCtrl()->MusicKind = 2;
    } else {
        PlayMusic("BAK001");
        SceneCtrl()->MusicKind = 1;
    }
}

// The outcome names the well that filled up, while the result is seen from the left player, so 0
// and 1 swap. Outcome 2, both wells full in the same column, is settled by score: 900 against 1200
// gives 1, a loss.
int32_t Tzv_MagicBall::GetResult() const {
    if (gamePhase != kOver) return -1;
    if (outcome == 0) return 1;
    if (outcome == 1) return 0;
    return players[1].score > players[0].score ? 1 : 0;
}

// A ball in row r stops a falling one at the offset of row r - 1, so the column is closed to
// sideways moves once the falling ball is lower than that. A ball in row 10, for example, blocks
// as soon as dropOffset exceeds nine cells. The caller must pass a column inside the well.
bool Tzv_MagicBall::ColumnBlocked(int32_t player, int32_t column) const {
    const Board& b = players[static_cast<size_t>(player)].board;
    const int32_t drop = falling[static_cast<size_t>(player)].dropOffset;
    for (int32_t r = 1; r < kRows; ++r) {
        const Tzv_Ball& cell = b[static_cast<size_t>(r)][static_cast<size_t>(column)];
        if (cell.shown != 0 && cell.occupied != 0 && kCell * (r - 1) < drop) return true;
    }
    return false;
}

// The announced colour becomes the falling one and a new colour is announced. Setting the phase to
// 1 hands the ball to LandBall from the next Run on.
void Tzv_MagicBall::SpawnBall(int32_t player) {
    Falling& f = falling[static_cast<size_t>(player)];
    f.column = static_cast<uint8_t>(Random().Next(kColumns));
    f.dropOffset = 0;
    f.ball.colour = f.preview.colour;
    f.ball.occupied = f.ball.shown = 1;
    f.preview.colour = RandomColour();
    players[static_cast<size_t>(player)].phase = 1;
}

// Called on each Run while the player is in phase 1, and usually returns without landing anything.
// It looks for the end of the game before it looks for a landing, so a ball put in row 0 decides
// the game on a later call.
void Tzv_MagicBall::LandBall(int32_t player) {
    Falling& f = falling[static_cast<size_t>(player)];
    if (gamePhase == kOver) {
        f.ball.shown = f.ball.occupied = 0;
        // Run clears endSoundAllowed once it has played a sound after the end, which keeps later
        // calls from queueing this one again.
        if (endSoundAllowed != 0) {
            pendingSound = outcome == 1 ? "sg17" : "800901";
            soundRepeats = 1;
        }
        return;
    }
    // The lower column decides when both wells hold a top-row ball.
    for (size_t c = 0; c < kColumns; ++c) {
        const Tzv_Ball& top0 = players[0].board[0][c];
        const Tzv_Ball& top1 = players[1].board[0][c];
        const bool full0 = top0.occupied != 0 && top0.shown != 0, full1 = top1.occupied != 0 && top1.shown != 0;
        if (!full0 && !full1) continue;
        // If well 0 is full in column 5 and well 1 in column 2, column 2 is met first and the
        // outcome is 1.
        outcome = full0 ? (full1 ? 2 : 0) : 1;
        gamePhase = kOver;
        return;
    }
    Player& p = players[static_cast<size_t>(player)];
    // These values stand for an empty column: the ball goes to the bottom row, at offset kMaxDrop.
    // Otherwise the topmost ball found below row 0 sets the place; one in row 12 gives row 11.
    int32_t height = kMaxDrop, row = kRows - 1;
    for (int32_t r = 1; r < kRows; ++r) {
        const Tzv_Ball& cell = p.board[static_cast<size_t>(r)][f.column];
        if (cell.occupied != 0 && cell.shown != 0) {
            height = kCell * (r - 1);
            row = r - 1;
            break;
        }
    }
    // The offset grows by steps of different sizes, so it may pass the landing height without ever
    // equalling it. The overshoot does not show, because the board cell has its own fixed
    // position.
    if (f.dropOffset < height) return;
    f.ball.occupied = 0;
    Tzv_Ball& cell = p.board[static_cast<size_t>(row)][f.column];
    cell.colour = f.ball.colour;
    cell.occupied = cell.shown = 1;
    cell.mark = 1;
    // Set before ResolveGroup, so that the sound of a removal or an attack replaces the landing
    // sound.
    pendingSound = "sg19";
    soundRepeats = 1;
    const uint32_t now = TickNow();
    if (ResolveGroup(row, f.column, player, now)) {
        p.phase = 2;
        p.chainTimer = now;
    } else {
        p.phase = 3;
    }
}

// Works on two clocks: a decision moves the ball at most one column towards the wanted one, and
// between decisions the ball is pushed down only while it is already in that column. It plays the
// right well whatever `human` is.
void Tzv_MagicBall::RunOpponent() {
    if (gamePhase != kRunning) return;
    const uint32_t now = TickNow();
    Falling& f = falling[1];
    const Board& b = players[1].board;
    const uint8_t k = f.ball.colour;
    auto cell = [&b](int32_t r, int32_t c) -> const Tzv_Ball& {
        return b[static_cast<size_t>(r)][static_cast<size_t>(c)];
    };
    auto ofColour = [&](int32_t r, int32_t c) { return cell(r, c).occupied != 0 && cell(r, c).shown != 0 && cell(r, c).colour == k; };
    auto empty = [&](int32_t r, int32_t c) { return cell(r, c).occupied == 0; };
    if (now - decisionTimer > decisionPeriod) {
        int32_t want = f.column;
        bool found = false;
        // Looks for a ball of the falling colour, column by column from the left and each from the
        // bottom up. The first one with a usable place beside or above it wins.
        for (int32_t c = 0; c < kColumns && !found; ++c)
            for (int32_t r = kRows - 1; r >= 0 && !found; --r) {
                if (!ofColour(r, c)) continue;
                found = true;
                // Filling a gap comes first: with matching balls in columns 2 and 4 and nothing
                // between them, the wish is column 3. The column tests keep c - 2 and c + 2 inside
                // the board.
                if (c >= 2 && ofColour(r, c - 2) && empty(r, c - 1)) want = c - 1;
                else if (c <= 5 && ofColour(r, c + 2) && empty(r, c + 1)) want = c + 1;
                else if (c > 0 && empty(r, c - 1)) want = c - 1;
                else if (c < kColumns - 1 && empty(r, c + 1)) want = c + 1;
                else {
                    // The last choice is to drop onto the match itself, which needs every cell
                    // above it empty. If one is taken, the search goes on to the next matching
                    // ball.
                    bool clear = true;
                    for (int32_t above = 0; above < r; ++above) clear = clear && cell(above, c).occupied == 0;
                    if (clear) want = c;
                    else found = false;
                }
            }
        // With no match to build on, the lowest empty cell is taken, the leftmost in its row.
        if (!found)
            for (int32_t r = kRows - 1; r >= 0 && !found; --r)
                for (int32_t c = 0; c < kColumns && !found; ++c)
                    if (cell(r, c).occupied == 0 && cell(r, c).shown == 0) {
                        want = c;
                        found = true;
                    }
        // The wanted column is on the board, so the neighbour stepped to on the way there is as
        // well.
        if (want > f.column && !ColumnBlocked(1, f.column + 1)) ++f.column;
        else if (want < f.column && !ColumnBlocked(1, f.column - 1)) --f.column;
        decisionTimer = now;
        target = static_cast<uint8_t>(want);
    }
    if (now - dropTimer > dropPeriod && target == f.column) {
        f.dropOffset += 9;
        players[1].score += 1;
        dropTimer = now;
    }
}

// The longest time is tested first, as the shorter limits hold for it too. At 130 seconds the step
// is 10, the fall period 70 and the decision period 200. Up to one minute nothing is written and
// the starting values stay.
void Tzv_MagicBall::Speed(uint32_t now) {
    const uint32_t elapsed = now - startTime;
    uint8_t step = 0;
    uint16_t period = 0, decision = 0;
    if (elapsed > 180000) step = 12, period = 50, decision = 190;
    else if (elapsed > 120000) step = 10, period = 70, decision = 200;
    else if (elapsed > 60000) step = 5, period = 100, decision = 300;
    else return;
    for (Falling& f : falling) {
        f.fallStep = step;
        f.fallPeriod = period;
    }
    decisionPeriod = decision;
}

// riseTimer has run since the start of the game, so the first rise comes as soon as elapsedSeconds
// reaches 121, and the next ones follow at more than 60000 ticks apart.
void Tzv_MagicBall::Rise(uint32_t now) {
    if (gamePhase != kRunning || elapsedSeconds <= kRiseAfterSeconds || now - riseTimer <= kRiseInterval) return;
    RaiseColumns(0, kColumns);
    RaiseColumns(1, kColumns);
    riseTimer = now;
}

void Tzv_MagicBall::Fall(uint32_t now) {
    for (Falling& f : falling) {
        if (now - f.fallTimer <= f.fallPeriod) continue;
        // The last step may go past kMaxDrop, for example from 348 to 360 with a step of 12;
        // LandBall accepts any offset at or beyond the landing height.
        if (f.dropOffset < kMaxDrop) f.dropOffset += f.fallStep;
        f.fallTimer = now;
    }
}

void Tzv_MagicBall::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    for (int32_t p = 0; p < 2; ++p) {
        Falling& f = falling[static_cast<size_t>(p)];
        f.ball.x = kBoardX[p] + kCell * f.column;
        f.ball.y = kBoardY + f.dropOffset;
    }
    if (opponent != 0) RunOpponent();
    Speed(now);
    Rise(now);
    Fall(now);
    for (int32_t p = 0; p < 2; ++p) {
        Player& pl = players[static_cast<size_t>(p)];
        switch (pl.phase) {
        case 1: LandBall(p); break;
        case 2:
            // Each removal sets chainTimer anew, so a chain is worked off one group at a time with
            // this pause between them.
            if (now - pl.chainTimer > kChainDelay) CheckChains(p, now);
            break;
        case 3: SpawnBall(p); break;
        default: break;
        }
    }
    if (soundRepeats > 0) {
        // Only one sound is held. A repeat count of 2 plays it on two successive Runs unless
        // another name replaces it.
        if (!pendingSound.empty()) PlaySoundEffect(pendingSound, true);
        --soundRepeats;
        if (gamePhase == kOver) endSoundAllowed = 0;
    }
    if (gamePhase != kOver) return;
    if (endFrames > 30) {
        // The host frees this object in the call: nothing of it is touched afterwards.
        if (SceneCtrl()) SceneCtrl()->EndSmallGame();
        return;
    }
    ++endFrames;
}

void Tzv_MagicBall::KeyDown(uint16_t& key, uint32_t) {
    // Masking with 1 keeps the index inside the two wells for any value of `human`.
    Falling& f = falling[human & 1];
    if (key == 39) {
        // The edge must be tested first, since ColumnBlocked indexes the board without a range
        // check.
        if (f.column < kColumns - 1 && !ColumnBlocked(human & 1, f.column + 1)) ++f.column;
    } else if (key == 37) {
        if (f.column > 0 && !ColumnBlocked(human & 1, f.column - 1)) --f.column;
    } else if (key == 40) {
        if (f.dropOffset < kMaxDrop) {
            f.dropOffset += 10;
            players[human & 1].score += 1;
            LogInfo("falling ball: a drop scored, " + std::to_string(players[human & 1].score));
        }
    }
}

const Tqo_Mem8bit& Tzv_MagicBall::BallPicture(uint8_t colour) const {
    return ballPics_[colour < ballPics_.size() ? colour : 0];
}

// A picture holds two frames, one above the other. Mark 1 shows the upper, mark 3 alternates them
// by the ball's own timer, and any other mark shows the lower. The timer is kept in the ball,
// which is why it is passed as changeable.
void Tzv_MagicBall::DrawBall(Tqo_PlainPic& work, Tzv_Ball& ball, uint32_t now) {
    if (ball.occupied == 0 || ball.shown == 0) return;
    const Tqo_Mem8bit& pic = BallPicture(ball.colour);
    const int32_t half = pic.Height() / 2;
    int32_t frame = ball.mark == 1 ? 1 : 2;
    if (ball.mark == 3) {
        if (now - ball.frameTimer > ball.framePeriod) {
            ball.frameTimer = now;
            ball.frame = ball.frame == 1 ? 2 : 1;
        }
        frame = ball.frame;
    }
    BlitArcadeFrame(work, ball.x, ball.y, pic, TRect{0, (frame - 1) * half, pic.Width(), frame * half});
}

void Tzv_MagicBall::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    const uint32_t now = TickNow();
    work.Blit(75, 0, background_, 0);
    for (size_t r = 0; r < kRows; ++r)
        for (size_t c = 0; c < kColumns; ++c) {
            DrawBall(work, players[0].board[r][c], now);
            DrawBall(work, players[1].board[r][c], now);
        }
    DrawBall(work, falling[0].ball, now);
    DrawBall(work, falling[1].ball, now);
    DrawBall(work, falling[0].preview, now);
    DrawBall(work, falling[1].preview, now);
    for (Player& p : players)
        for (int32_t i = 0; i <= p.burstCount && i < kBursts; ++i) {
            Tzv_BallBoom& boom = p.bursts[static_cast<size_t>(i)];
            if (boom.active == 0 || boom.playing == 0) continue;
            if (now - boom.frameTimer > boom.framePeriod) {
                boom.frameTimer = now;
                if (++boom.frame > 6) {
                    // Remove restarts a burst without setting its frame, so the frame must go back
                    // to 1 here.
                    boom.frame = 1;
                    boom.playing = 0;
                    continue;
                }
            }
            const Tqo_Mem8bit& pic = boomPics_[boom.kind < boomPics_.size() ? boom.kind : 0];
            const int32_t h = pic.Height() / 6;
            BlitArcadeFrame(work, boom.x, boom.y, pic, TRect{0, (boom.frame - 1) * h, pic.Width(), boom.frame * h},
                            FrameBlit::Additive);
        }
    DrawTexts(work, now);
}

void Tzv_MagicBall::DrawTexts(Tqo_PlainPic& work, uint32_t now) {
    // Stops counting when the game is over, which freezes the displayed time. It stands before the
    // renderer test because Rise needs the seconds even if no text can be drawn.
    if (gamePhase == kRunning) elapsedSeconds = (now - startTime) / 1000;
    if (!ChineseRenderer()) return;
    Tqo_Chinese& text = *ChineseRenderer();
    auto number = [&](int32_t x, int32_t y, uint16_t colour, const std::string& n) {
        const int32_t digits = static_cast<int32_t>(n.size());
        text.DrawLargeTextOnPic(x, y, 0, colour, 0, 14 * digits, 14, n, work, true);
    };
    const std::string seconds = std::to_string(elapsedSeconds);
    // Centres the digits in a field 101 wide: for "125" the text takes 42, the margin is 29 and x
    // is 379.
    number(350 + (101 - 14 * static_cast<int32_t>(seconds.size())) / 2, 443, 0xFFE0, seconds);
    const std::string s0 = std::to_string(players[0].score), s1 = std::to_string(players[1].score);
    // Each digit short of ten moves the start right by 12, so "300" begins at 274.
    number(190 + 12 * (10 - static_cast<int32_t>(s0.size())), 450, 0x07FF, s0);
    number(491 + 12 * (10 - static_cast<int32_t>(s1.size())), 450, 0x07FF, s1);
    text.DrawTextOnPic(175, 0, 0, 0xFFE0, 0, 648, 12, "请使用键盘的左右键控制球的方向，向下键加速球的落下速度", work, true);
    if (gamePhase != kOver) return;
    const bool lost = outcome == 0 || (outcome != 1 && players[1].score > players[0].score);
    const bool won = outcome == 1 || (outcome != 0 && players[1].score < players[0].score);
    if (lost) text.DrawLargeTextOnPic(338, 120, 0, 0xF800, 0, 126, 14, "You Lose!", work, true);
    else if (won) text.DrawLargeTextOnPic(345, 113, 0, 0xFFE0, 0, 112, 14, "You Win!", work, true);
    else text.DrawLargeTextOnPic(345, 113, 0, 0xFFE0, 0, 112, 14, "不分胜负", work, true);
}

}  // namespace qc
