/*
 * Answers questions about mini-game kinds from a table of one row per kind, built in full the
 * first time a row is asked for. The notice, waiting-time and game-master rules are not in that
 * table; separate range tests hold them, so a new kind has to be considered in each.
 * SmallGameEndTable is a pure function of its input: it turns a finished game's result into a
 * report, an outcome and notes, and the caller applies them. The run seed is the only state here
 * that can be changed from outside.
 */
#include "scene/small_game_kinds.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/errors.h"

namespace qc {

namespace {

using K = SmallGameKindInfo;

// Builders of the table's rows, so that each row reads as the kinds table does.
K Nothing(int32_t kind) {
    K k;
    // hasRun keeps its default of true, so a row without a game still claims a step unless the
    // caller clears it, as kind 17 does.
    k.kind = kind;
    return k;
}

// Both texts are kept as bare pointers, so they must outlive the table; the callers below pass
// string literals.
K Game(int32_t kind, const char* cls, const char* args) {
    K k;
    k.kind = kind;
    k.className = cls;
    k.createArgs = args;
    return k;
}

// Each index first gets an empty row with its own number, so the kinds without a game (0, 10 and
// 40 to 45) can still be looked up. The later blocks overwrite whole rows, never merge into them.
std::array<K, kSmallGameKinds> BuildKinds() {
    std::array<K, kSmallGameKinds> t{};
    for (int32_t i = 0; i < kSmallGameKinds; ++i) t[static_cast<size_t>(i)] = Nothing(i);
    // The row's own kind is the index and is not checked here, so it must lie in 0 to 64. Setting
    // a kind twice keeps the later row.
    auto set = [&t](K k) { t[static_cast<size_t>(k.kind)] = k; };
    // The quiz: no game of its own (the server's answer opens the quiz window), no step.
    K quiz = Nothing(17);
    quiz.hasRun = false;
    set(quiz);
    // The map-event puzzles and the assassin run: left presses only, all their timed work
    // in their drawing.
    for (auto [i, cls] : {std::pair{21, "Tzil_OddEvenGame"}, std::pair{22, "TUVO_WantCake"},
                          std::pair{23, "Tzil_FindDirtDollGame"}, std::pair{29, "Tzil_InterForce"},
                          std::pair{30, "Tzil_KillAssassin"}, std::pair{31, "Tzil_PassRiver"},
                          std::pair{61, "Tzil_KillAssassin"}}) {
        K k = Game(i, cls, "");
        k.leftDown = true;
        k.hasRun = false;
        set(k);
    }
    // The shark catch game: the mouse moves steer.
    K catching = Game(58, "TLix_SharkGame", "");
    catching.mouseMove = true;
    set(catching);
    // The shark training: the right press jumps, the mouse moves steer.
    K training = Game(57, "TLix_TrainShark", "");
    training.rightDown = training.mouseMove = true;
    set(training);
    // The shark race: driven by its messages, a step a tick, no mouse or keys.
    set(Game(59, "TLix_SharkRace", ""));
    // The lobby's table games, at screen coordinates: every one takes the left press; the
    // chess board and mahjong the left release and the moves, chess-mahjong the moves too;
    // only mahjong the right press. Only chess-mahjong and the card game have a per-tick step.
    for (auto [i, cls] : {std::pair{36, "TB_GoGame"}, std::pair{37, "Tzil_ChessMan"}, std::pair{38, "TUVO_Mj"},
                          std::pair{39, "TB_GoBang"}, std::pair{55, "TLix_ChessMJ"}, std::pair{56, "TLix_Poker"}}) {
        K k = Game(i, cls, "");
        k.leftDown = true;
        k.leftUp = i == 37 || i == 38;
        k.mouseMove = i == 37 || i == 38 || i == 55;
        k.rightDown = i == 38;
        k.hasRun = i >= 55;
        set(k);
    }

    for (int32_t i : {1, 62}) {
        K k = Game(i, "TRud_DrinkWine", "");
        k.leftDown = k.leftUp = true;
        set(k);
    }
    for (auto [i, args] : {std::pair{2, "(0, 0)"}, std::pair{46, "(0, 1)"},
                           std::pair{18, "(9, 0) with one item 50659, (7, 0) with one 50658, (5, 0) with one 50657, else (3, 0)"}}) {
        // The argument texts are descriptions for a reader; nothing in this file parses them.
        K k = Game(i, "THitLight", args);
        k.leftDown = k.mousePointOffset = true;
        set(k);
    }
    {
        K k = Game(3, "TPlayer, TEnemyFight", "");
        k.runPointOffset = true;
        set(k);
    }
    {
        K k = Game(4, "TFlyStone, TPlayerJump", "");
        k.runPointOffset = true;
        k.leftDown = k.rightDown = true;
        set(k);
    }
    for (auto [i, args] : {std::pair{5, "bird count / 9 by the level of art 2503"}, std::pair{25, "variant 5, 15 birds"},
                           std::pair{64, "variant 5, 15 birds"}}) {
        K k = Game(i, "TBird", args);
        k.runPointOffset = k.mousePointOffset = true;
        k.leftDown = k.leftUp = true;
        k.grabCursors = k.restoresCursor = true;
        // Kinds 5 and 25 also put the default cursor back when they end without a result; kind 64
        // does so only at an end with one.
        k.restoresCursorOnCancel = i != 64;
        set(k);
    }
    for (auto [i, args] : {std::pair{6, "level by art 3202"}, std::pair{26, "level 1"}, std::pair{51, "level 1"},
                           std::pair{63, "level 1"}}) {
        K k = Game(i, "TMav_Paper", args);
        k.leftDown = k.leftUp = true;
        set(k);
    }
    for (int32_t i : {7, 49}) {
        K k = Game(i, "TPoison", "");
        k.runPointOffset = k.drawPointOffset = k.mousePointOffset = true;
        k.leftDown = k.leftUp = true;
        k.hidesCursor = k.restoresCursor = true;
        // Of the two kinds that share this class, 49 leaves the cursor alone at an end without a
        // result.
        k.restoresCursorOnCancel = i == 7;
        set(k);
    }
    {
        K k = Game(8, "TBigEagle", "");
        k.leftDown = true;
        set(k);
    }
    for (auto [i, args] : {std::pair{9, ""}, std::pair{19, "variant flag set"}}) {
        K k = Game(i, "Tzv_CarveBee", args);
        k.leftDown = k.leftUp = k.keyDown = true;
        set(k);
    }
    for (int32_t i : {11, 53}) {
        K k = Game(i, "TVy_CatchFishHandle", "");
        k.leftDown = k.leftUp = true;
        set(k);
    }
    for (int32_t i : {12, 54}) {
        K k = Game(i, "CFruit", "");
        k.leftDown = true;
        set(k);
    }
    {
        K k = Game(13, "CBee", "");
        k.leftDown = k.leftUp = true;
        set(k);
    }
    for (auto [i, args] : {std::pair{14, "variant 0"}, std::pair{47, "variant 1"}, std::pair{48, "variant 2"},
                           std::pair{52, "variant 3"}, std::pair{60, "variant 4"}}) {
        K k = Game(i, "TVy_CatchManHandle", args);
        k.leftDown = k.leftUp = k.keyDown = true;
        k.freesWeather = true;
        set(k);
    }
    {
        K k = Game(15, "TVy_FireToadHandle", "");
        k.leftDown = k.leftUp = k.mouseMove = k.keyDown = k.keyUp = true;
        k.hasRun = false;
        set(k);
    }
    {
        K k = Game(16, "TRud_Hos", "");
        k.leftDown = k.rightDown = true;
        set(k);
    }
    {
        K k = Game(20, "Tzv_MagicBall", "player 0");
        k.keyDown = true;
        set(k);
    }
    for (auto [i, args] : {std::pair{24, "puzzle 0"}, std::pair{33, "puzzle 1"}, std::pair{34, "puzzle 2"},
                           std::pair{35, "puzzle 3"}, std::pair{50, "puzzle 1"}}) {
        K k = Game(i, "TMav_Jigsaw", args);
        k.leftDown = k.leftUp = true;
        set(k);
    }
    {
        K k = Game(27, "Twy_FlapFly", "");
        k.keyDown = k.keyUp = true;
        set(k);
    }
    {
        K k = Game(28, "TUlm_FastBlade", "");
        k.keyDown = true;
        set(k);
    }
    {
        K k = Game(32, "TFerla_FindError", "");
        k.leftDown = true;
        set(k);
    }
    return t;
}

// The function-local static is built once, on the first call, and stays in place afterwards, so
// references to its rows remain valid while the program runs.
const std::array<K, kSmallGameKinds>& Kinds() {
    static const std::array<K, kSmallGameKinds> table = BuildKinds();
    return table;
}

bool In(int32_t v, std::initializer_list<int32_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Takes 64 bits so that products such as 10LL * R can be printed without overflow.
ByteString Num(int64_t v) { return std::to_string(v); }

}  // namespace

const SmallGameKindInfo& SmallGameKindRow(int32_t kind) {
    // Must come before the cast: a negative kind would otherwise turn into a huge index.
    CheckIndex(kind, kSmallGameKinds);
    return Kinds()[static_cast<size_t>(kind)];
}

// Lists the exceptions, so a number outside 0 to 64 also answers true; the kind is not
// range-checked here.
bool SmallGameSendsStartNotice(int32_t kind) {
    return !((kind >= 36 && kind <= 45) || (kind >= 49 && kind <= 51) || kind == 55 || kind == 56 ||
             (kind >= 61 && kind <= 64));
}

bool SmallGameNeedsTenSeconds(int32_t kind) {
    // Kinds 10 and 18 fall between the ranges and so have no wait.
    return (kind >= 1 && kind <= 9) || (kind >= 11 && kind <= 17) || kind == 19 || kind == 20 || kind == 47 ||
           kind == 48 || kind == 52 || kind == 53 || kind == 54 || kind == 60;
}

// An empty answer means that the played result stands. The values are in the terms of
// SmallGameEndTable: kind 26 needs exactly 10 there and kind 46 more than 6, hence 10 and 7.
std::optional<int32_t> SmallGameMasterResult(int32_t kind) {
    if (In(kind, {3, 9, 14, 16, 17, 19, 22, 23, 25, 27, 28, 30, 31, 32})) return 1;
    if (kind == 26) return 10;
    if (kind == 46) return 7;
    if (kind == 49) return 20;
    return std::nullopt;
}

// Fields that a branch does not set stay empty, which tells the caller to do nothing for them. In
// many kinds practice suppresses the outcome, while some report or write notes in either mode.
SmallGameEndUse SmallGameEndTable(const SmallGameEndInput& in) {
    SmallGameEndUse u;
    const int32_t k = in.kind, R = in.result;
    const bool practice = in.practice;
    // A negative value becomes 0 by the same clamp. Only one report is kept, so a second call
    // would replace the first.
    auto report = [&u](int64_t p, int64_t v) {
        // The value byte holds 0 to 255; a larger value is cut to 255 (never wrapped).
        u.report = std::pair{static_cast<uint8_t>(p), static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 255))};
    };
    auto note = [&u](const ByteString& t) { u.notes.push_back(t); };
    switch (k) {
    case 1:
        if (practice) {
            report(4, R == 1 ? 1 : 0);
            note(R == 1 ? "基本内功熟练度加10，酒醉度加最大的一半" : "酒量尚需练习");
        } else {
            u.outcome = R == 1 ? 1 : 0;
        }
        break;
    case 2: {
        int32_t v = 0;
        // The results 3, 5, 7, 9 and 11 map to the levels 1 to 5, and any other result to 0. A
        // result of 7 reports 3 and, for a listed sect, notes a gain of 12.
        for (int32_t i = 0; i < 5; ++i)
            if (R == 3 + 2 * i) v = i + 1;
        report(1, v);
        static constexpr int32_t kGain[6] = {0, 3, 8, 12, 17, 25};
        // A sect other than the three below gets the report but no note.
        if (v == 0) note("能力太差尚待加强");
        else if (in.sect == 19) note("恒山身法熟练度加" + Num(kGain[v]));
        else if (in.sect == 25) note("基本暗器熟练度加" + Num(kGain[v]));
        else if (in.sect == 36) note("搏击格斗熟练度加" + Num(kGain[v]));
        break;
    }
    case 3: case 14: case 47: case 48: case 52: case 60: case 15: case 16: case 17: case 18: case 19: case 20:
    case 24: case 33: case 34: case 35: case 27: case 28: case 32:
    case 21: case 22: case 23: case 29: case 30: case 31:
        // The raw result is passed on as the outcome, whatever its value; practice leaves
        // everything empty.
        if (!practice) u.outcome = R;
        break;
    case 4: {
        if (practice) report(3, R == 1 ? 1 : 0);
        else u.outcome = R == 1 ? 1 : 0;
        const int32_t s = in.sect;
        int32_t g = 0;
        // The gain depends on winning and on the sect: sect 11 gets 15 or 3, sect 12 gets 12 or 2,
        // sect 19 gets 12 or 3. The groupings differ between the two lines, so edit them
        // separately.
        if (R == 1) g = In(s, {11, 15}) ? 15 : In(s, {12, 19}) ? 12 : In(s, {32, 33, 36}) ? 10 : 0;
        else g = In(s, {11, 19}) ? 3 : In(s, {12, 15, 32, 33, 36}) ? 2 : 0;
        const char* name = s == 11 ? "武当身法熟练度加" : s == 12 ? "峨嵋身法熟练度加" : s == 15 ? "华山身法熟练度加"
                         : s == 19 ? "基本轻功熟练度加" : s == 32 ? "雪遁步行熟练度加" : s == 33 ? "基本身法熟练度加"
                         : s == 36 ? "月影舞步熟练度加" : nullptr;
        if (name) note(name + Num(g));
        break;
    }
    case 5: {
        // Only exact multiples of nine up to 36 count: 18 reports 20 and notes a gain of 20, while
        // 19 reports 0.
        const int32_t v = R == 9 ? 10 : R == 18 ? 20 : R == 27 ? 30 : R == 36 ? 40 : 0;
        report(6, v);
        const int32_t g = v == 10 ? 5 : v == 20 ? 20 : v == 30 ? 50 : v == 40 ? 100 : 0;
        note(v == 0 ? ByteString("古墓弟子为你感到惭愧") : "天罗地网势熟练度加" + Num(g));
        break;
    }
    case 6:
        // Outside practice the outcome is shifted by two, so a result of 0 still gives outcome 2
        // rather than an empty one.
        if (practice) report(2, R >= 1 && R <= 10 ? R : 0);
        else u.outcome = R + 2;
        note(R != 0 ? "血刀刀法熟练度加" + Num(10LL * R) : ByteString("血刀弟子为你感到惭愧"));
        break;
    case 7:
        // The cap here is 127, below the 255 of the report byte, and the note shares it: 200 gives
        // 127 in both. From 1 to 9 the real result is reported but the note names a fixed 5; below
        // 1 nothing is reported.
        if (R >= 1) report(5, std::min(R, 127));
        if (R >= 10) note("毒术熟练度加" + Num(std::min(R, 127)));
        else if (R >= 1) note("毒术熟练度加" + Num(5));
        else note("星宿弟子全部倒下被你打败，齐喊有够逊");
        break;
    case 8:
        if (practice) {
            // Nine is the ceiling for both report and note, so 12 reports 9 and notes 90.
            report(7, std::min(R, 9));
            if (in.sect == 10) note("翻腾术熟练度加" + Num(10LL * std::min(R, 9)));
            if (in.sect == 23) note("金雁功熟练度加" + Num(10LL * std::min(R, 9)));
        } else {
            u.outcome = R >= 9 ? 1 : 0;
        }
        break;
    case 9:
        // Report and outcome exclude each other: practice reports whatever came out, while an
        // event turns a 1 into the outcome and reports any other result.
        if (practice || R != 1) report(8, R);
        if (!practice && R == 1) u.outcome = 1;
        break;
    case 11: {
        // A rare catch counts three times: 4 common and 2 rare make 10, and the note says 100. The
        // sum is done in 64 bits so it cannot overflow.
        const int64_t v = int64_t{in.commonCatches} + 3LL * in.rareCatches;
        report(10, v);
        // Uses the same clamp as the report, so that the note agrees with the byte sent: a total
        // of 300 counts as 255 and notes 2550.
        note("基本内功熟练度上升" + Num(10 * std::clamp<int64_t>(v, 0, 255)) + "点");
        break;
    }
    case 12:
        report(11, R);
        note("基本身法熟练度加" + Num(R));
        note("门派技能熟练度加50");
        break;
    case 13:
        report(9, R);
        note("天罗地网势熟练度加" + Num(10LL * R));
        note("门派技能熟练度加50");
        break;
    case 25:
        if (!practice) u.outcome = R != 0 ? 1 : 0;
        break;
    case 26:
        if (!practice) u.outcome = R == 10 ? 1 : 0;
        break;
    case 46:
        if (!practice) u.outcome = R > 6 ? 1 : 0;
        break;
    case 49:
        // Only an event started by effect kind 26 gets an outcome; with any other effect it stays
        // empty.
        if (!practice && in.effectKind == 26) u.outcome = R >= 25 ? 1 : 0;
        break;
    case 53:
        // Unlike kind 11, rare catches have no extra weight here: 8 common and 2 rare make 10 and
        // succeed.
        if (!practice) u.outcome = int64_t{in.commonCatches} + in.rareCatches > 9 ? 1 : 0;
        break;
    case 54:
        // Judged by the separate fruit score, with 20 as the lowest success; the result itself is
        // ignored.
        if (!practice) u.outcome = in.fruitScore > 19 ? 1 : 0;
        break;
    default:
        break;
    }
    return u;
}

// Handed out by reference, so whoever sets the seed and whoever reads it share one value. It is
// empty until assigned.
std::optional<uint32_t>& SmallGameRunSeed() {
    static std::optional<uint32_t> seed;
    return seed;
}

int32_t SmallGameKindOfGameNumber(int32_t number) {
    // Only the low 16 bits count: 65536 is read as 0 and gives kind 1, while -1 is read as 65535
    // and gives no game.
    const int32_t n = static_cast<int32_t>(static_cast<uint16_t>(number));
    if (n == 0) return 1;
    if (n == 2) return 3;
    if (n == 4) return 2;
    // The numbers 5 to 10 lie one above their kinds, 4 to 9; from 11 on, number and kind agree.
    // The numbers 1 and 3 match no line and give -1.
    if (n >= 5 && n <= 10) return n - 1;
    if ((n >= 11 && n <= 35) || (n >= 46 && n <= 49) || (n >= 52 && n <= 54) || n == 60) return n;
    return -1;
}

}  // namespace qc
