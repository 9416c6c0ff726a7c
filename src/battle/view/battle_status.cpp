/*
 * Draws the status layer of a battle frame: formation pictures, a diagnostic text block for listed
 * characters, and one line at the top of the screen for a jump text, a result, a countdown or
 * spectating. DrawBattleStatus runs these in order and returns early once the state of the fight
 * has settled which line applies. It also acts on the fight, since a result count that has run out
 * is evaluated and reported from here. The banner text and the drawing share the same timer rules,
 * so their thresholds must stay in step.
 */
#include "battle/view/battle_status.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/move/fight_sender.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_result.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_overlays.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "engine/util/keys.h"
#include "world/battle_experience.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Indexed by CountdownKind, so the order is fixed; the caller tests for 5 or less before indexing.
constexpr const char* kCountdownPrefixes[] = {"光明顶总坛战再过 ", "总坛攻防战再过 ",     "武林大会擂台战再过 ",
                                             " 门派竞技再过 ",   "沧岚玩家大对决再过 ", "跨伺服器擂台战再过 "};

bool BsIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A frame given as its rectangle (left, top, right, bottom) of the sheet.
void BsFrame(TMyImage* pic, int32_t l, int32_t t, int32_t r, int32_t b, int32_t x, int32_t y, Tqo_PlainPic& target) {
    // Row and column 0 make the origin the frame's left top corner, and the size comes from the
    // rectangle. Fight kind 0 keeps clear of the special case for kind 28 in DrawFrame.
    if (pic) pic->DrawFrame(target, 0, 0, 0, l, t, r - l, b - t, x, y, 1, 0);
}

// A frame of a cell grid of the sheet (row 0, column, cells w x h).
void BsCell(TMyImage* pic, int32_t column, int32_t w, int32_t h, int32_t x, int32_t y, Tqo_PlainPic& target) {
    if (pic) pic->DrawFrame(target, 0, 0, column, 0, 0, w, h, x, y, 1, 0);
}

void BsText(Tqo_PlainPic& target, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    DrawFightLabel(target, 1, x, y, colour, text);
}

// Picture "Twelve" n among the status pictures.
TMyImage* Twelve(TJq& jq, int32_t n) {
    // Reverses the slot order of LoadBattlePictureSet: n = 16 gives slot 12, n = 21 gives slot 18.
    // Other numbers give nullptr, which BsFrame and BsCell accept.
    int32_t slot = -1;
    if (n == 1) slot = 7;
    else if (n == 2) slot = 8;
    else if (n == 12) slot = 17;
    else if (n >= 13 && n <= 20) slot = n - 4;
    else if (n >= 21 && n <= 25) slot = n - 3;
    if (slot < 0) return nullptr;
    return jq.Pictures.StatusPictures.at(static_cast<size_t>(slot)).get();
}

bool DeveloperFighter(int32_t id) {
    if (!Keys().Has("developer_character_ids")) return false;
    std::stringstream in(Keys().Text("developer_character_ids"));
    std::string item;
    while (std::getline(in, item, ','))
        try {
            // An entry that is not a number makes stoi throw and is skipped, so the rest of the
            // list still counts. Id 0 never matches.
            if (id != 0 && std::stoi(item) == id) return true;
        } catch (const std::exception&) {
        }
    return false;
}

void DrawFormationPictures(TJq& jq, const Human& own, Tqo_PlainPic& target) {
    // Picture number by formation step: step 0 shows Twelve25, step 5 Twelve12 and step 15
    // Twelve1.
    static constexpr int32_t kStepPictures[16] = {25, 24, 23, 22, 21, 12, 20, 19, 18, 17, 16, 15, 14, 13, 2, 1};
    if (own.FormationMove != 0 && own.FormationDone == 0) {
        BsFrame(Twelve(jq, 12), 0, 0, 96, 30, 670, 140, target);
        BsFrame(Twelve(jq, kStepPictures[CheckIndex(own.FormationStep, 16)]), 0, 0, 20, 30, 770, 140, target);
    }
    if (own.FormationMove != 0 && own.FormationDone == 1) {
        // The hundreds select the picture: a move of 412800 gives 4128 and so Twelve14.
        const int32_t m = own.FormationMove / 100;
        if (m >= 4127 && m <= 4130) {
            // All four pictures take their column from the frame counter of Twelve13, whichever of
            // them is drawn.
            TMyImage* counter = Twelve(jq, 13);
            BsCell(Twelve(jq, 13 + m - 4127), counter ? counter->FrameCounter : 0, 240, 120, 560, 100, target);
        }
    }
    if (own.LastFormationKind >= 1 && own.LastFormationKind <= 4) {
        // Kinds 1 to 4 show Twelve17 to Twelve20, all stepped by the counter of Twelve14.
        TMyImage* counter = Twelve(jq, 14);
        BsCell(Twelve(jq, 16 + own.LastFormationKind), counter ? counter->FrameCounter : 0, 240, 120, 610, 100, target);
    }
}

void DrawDeveloperOverlay(TJq_Fight& f, Tqo_PlainPic& target) {
    const Human& own = f.S1(0);
    // The fight kind is tested first, so the id list is parsed only in kinds 13 to 15.
    if (f.FightKind < 13 || f.FightKind > 15 || !DeveloperFighter(own.FighterId)) return;
    auto n = [](int64_t v) { return std::to_string(v); };
    BsText(target, 20, 30, 0xFFFF, "总人数:" + n(f.ActiveSlots));
    BsText(target, 20, 50, 0xF800, "(mx,my):" + n(f.MouseX) + "," + n(f.MouseY));
    BsText(target, 20, 70, 0xFFE0, "(j,i):" + n(f.SelectedCellY) + "," + n(f.SelectedCellX));
    BsText(target, 20, 90, 0xFFFF, "思考人:" + BoolToText(f.NpcHost));
    BsText(target, 20, 110, 0xFFFF, "玩家数:" + n(f.Side1Count));
    BsText(target, 20, 130, 0xFFFF, "Npc 数:" + n(f.Side2Count));
    BsText(target, 20, 150, 0xFFFF, "阵营数:" + n(f.MaxCamp));
    BsText(target, 20, 170, 0xFFFF, "(gx,gy):" + n(f.ViewX) + "," + n(f.ViewY));
}

bool InResultLeaveRegion(const TJq_Fight& f) { return BsIn(f.MouseX, 301, 499) && BsIn(f.MouseY, 6, 21); }

void LeaveHover(TJq& jq, const TJq_Fight& f, Tqo_PlainPic& target) {
    if (InResultLeaveRegion(f)) BsFrame(jq.Pictures.Table5a.get(), 0, 0, 226, 22, 290, 1, target);
}

// Leaves out 0, 6, 33 and everything from 1000 up.
bool ResultShowsBanner(uint16_t r) { return BsIn(r, 1, 5) || BsIn(r, 7, 32) || BsIn(r, 34, 999); }

int32_t SecondsLeft(int32_t total, uint32_t ms) {
    // Truncated toward zero: half a second past the end still counts as 0.
    return (total - static_cast<int32_t>(ms)) / 1000;
}

}  // namespace

ByteString ResultBannerText(uint16_t result, uint32_t ms, bool hovered) {
    if (!ResultShowsBanner(result) || ms <= 1000) return {};
    ByteString prefix = "   ", suffix;
    // Only results ending in 11 or 22 carry a count. For example, result 122 at 4200 ms shows 10
    // seconds; the others get three leading spaces instead.
    if (result % 100 == 11 || result % 100 == 22) {
        suffix = std::to_string(std::max(SecondsLeft(15000, ms), 0)) + " 秒";
        prefix.clear();
    }
    return prefix + (hovered ? "点选滑鼠左键离开战场 " : "按键盘任何键离开战场 ") + suffix;
}

void DrawBattleStatus(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    DrawFormationPictures(jq, f.S1(0), target);
    DrawDeveloperOverlay(f, target);
    TMyImage* chip = jq.Pictures.Chip2.get();
    // Text shows for counter remainders 0 to 5 and hides for 6 to 8; without the picture the
    // counter reads 0 and the text stays on.
    const bool blinkOn = (chip ? chip->FrameCounter : 0) % 9 <= 5;

    if (f.JumpText.IsShowing() && f.JumpText.Kind == 1) {
        const ByteString text = f.JumpText.GetText();
        if (!text.empty()) {
            // Drawn before the text, which would otherwise be covered, and outside the blink so
            // that the highlight stays steady.
            LeaveHover(jq, f, target);
            if (blinkOn) BsText(target, 300, 5, 0xFFFF, text);
        }
    }

    // Everything except view mode 6 without a result is handled in this block, which always
    // returns.
    if (f.ViewMode != 6 || f.Result != 0) {
        const uint16_t r = f.Result;
        if (ResultShowsBanner(r)) {
            const uint32_t t = f.ResultTimer.ElapsedMs();
            // Kind 14 leaves before the report below as well as before the banner.
            if (f.FightKind == 14) return;
            // The division truncates, so the value turns negative only at 16000 ms, a full second
            // after the count reaches 0.
            if ((r % 100 == 11 || r % 100 == 22) && SecondsLeft(15000, t) < 0) {
                // The count is over: the result is reported now, whatever else runs.
                f.ResultCheckRequested = 1;
                if (const uint8_t report = EvaluateFightResult(f)) SendFightCommand(report, 0, 0);
            }
            const uint8_t k = f.FightKind;
            if (r % 100 == 22 && t > 1000 && k != 11 && k != 13 && k != 15 && k != 17) {
                const auto hud = Context().OwnCharacter().Hud();
                BsFrame(jq.Pictures.Table6a.get(), 0, 0, 188, 74, 306, 206, target);
                // The second piece starts at y 280, where the 74 rows of the first one end (206 +
                // 74).
                BsFrame(jq.Pictures.Table6a.get(), 0, 38, 188, 108, 306, 280, target);
                BsText(target, 335, 230, 0xFFE0, "得到学点: " + std::to_string(hud.learningPoints - int32_t{f.StartStudyPoints}));
                BsText(target, 335, 250, 0xFFE0, "累积学点: " + std::to_string(hud.learningPoints));
                BsText(target, 335, 270, 0xFFE0, "得到实战经验: " + std::to_string((OwnRole() ? BattleExperience(*OwnRole()) : 0) - f.StartMoney));
            }
            // The same one-second wait as in ResultBannerText, so the highlight does not appear
            // without its text.
            if (t <= 1000) return;
            LeaveHover(jq, f, target);
            const bool hovered = InResultLeaveRegion(f);
            // The text is taken with the result as it was when the frame began.
            if (blinkOn) BsText(target, 300, 5, hovered ? 0x001F : 0xFFFF, ResultBannerText(r, t, hovered));
        } else if (f.CountdownRunning) {
            const uint32_t t = f.ResultTimer.ElapsedMs();
            const uint8_t k = f.FightKind;
            // Kinds 11, 13 and 15 count from 15 seconds, the others from 12: at 2500 ms they show
            // 12 and 9. The clamp holds the number at 0 after the end.
            const int32_t n = std::max(SecondsLeft(k == 11 || k == 13 || k == 15 ? 15000 : 12000, t), 0);
            if (!blinkOn) return;
            // A fallen building takes precedence over the countdown kind; otherwise a kind above 5
            // draws no text.
            if (f.BuildingFallen) BsText(target, 300, 5, 0xFFFF, "圣兽毁灭,总坛攻防战结束 " + std::to_string(n) + " 秒");
            else if (f.CountdownKind <= 5)
                BsText(target, 300, 5, 0xFFFF, kCountdownPrefixes[f.CountdownKind] + std::to_string(n) + " 秒即将结束");
        }
        return;
    }
    // Spectating without a result.
    const int32_t map = Context().OwnCharacter().MapId();
    // On these maps only the plain spectating word appears, with no hint on how to leave.
    if (map >= 17011 && map <= 17090) {
        BsText(target, 300, 5, 0xFFFF, "观战");
    } else if (BsIn(f.MouseX, 316, 452) && BsIn(f.MouseY, 6, 21)) {
        // This mouse region is narrower than that of the result banner (x 316 to 452 against 301
        // to 499), though the highlight is the same.
        BsFrame(jq.Pictures.Table5a.get(), 0, 0, 226, 22, 290, 1, target);
        BsText(target, 300, 5, 0x001F, " 点选滑鼠左键离开战场");
    } else {
        BsText(target, 300, 5, 0xFFFF, "  按<F11> 键结束观战 ");
    }
}

}  // namespace qc
