// The war screen's hover texts: the values behind the bars, the names of the effects, the
// item tooltip, and the name, hot key, cost and description of the commands and skills,
// written beside the mouse every frame from the frame's mouse point.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/war/war_screen.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_tables.h"
#include "engine/texts/game_texts.h"
#include "ui/menu_handler.h"
#include "ui/widget_world.h"
#include "windows/qo_iteminfoform.h"

namespace qc {

namespace {

// Collects the lines that belong to the mouse point and draws them. HoverLines tests fixed screen
// rectangles against the record from Shown() and returns positioned lines without drawing.
// DrawHoverTexts draws that list and then looks after the item tooltip, which ShowItemHint opens.
// HintItemSlot carries the tooltip's slot from frame to frame and is -1 when none is held.
constexpr uint16_t kWhHint = 31, kWhYellow = 0xFFE0, kWhWhite = 0xFFFF, kWhSecond = 1344;

// Left and top edges belong to the rectangle, right and bottom edges do not, so neighbours that
// share an edge never both match: x 681 lies in the second command button, not in the first (643
// to 680).
bool WhIn(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) { return x >= l && x < r && y >= t && y < b; }

const auto kWhCommandNames = TextPointers(WarCommandNames);
const auto kWhCommandTexts = TextPointers(WarCommandHelp);
// The hot-key letters: skills 1..4, then commands 1..4.
const auto kWhHotkeys = TextPointers(WarHotkeyLetters);
const char* const kWhSkillKeys[4] = {kWhHotkeys[0], kWhHotkeys[1], kWhHotkeys[2], kWhHotkeys[3]};
const char* const kWhCommandKeys[4] = {kWhHotkeys[4], kWhHotkeys[5], kWhHotkeys[6], kWhHotkeys[7]};

int32_t WhLength(const ByteString& s) { return static_cast<int32_t>(s.size()); }

// The first first-level record of any hero's skills with the id (heroes 1..51, skills
// 1..4 in order); its name, empty when none has it.
ByteString WhSkillName(int32_t skillId) {
    for (int32_t h = 1; h <= kWarHeroes; ++h)
        for (int32_t s = 1; s <= 4; ++s) {
            const WarSkillLevelRecord r = WarHeroSkill(h, s, 1);
            // Id 0 never matches, so a record whose id is 0 cannot lend its name.
            if (r.SkillId == skillId && skillId != 0) return r.Name;
        }
    return {};
}

}  // namespace

// The map's family picks the table and the distance from that family's first id picks the entry:
// in family A, id 4081 gives entry 2. An id outside the table, or a map of no listed family, gives
// an empty text.
ByteString WarSkillText(int32_t map, int32_t skillId) {
    auto entry = [skillId](const auto& table, int32_t first) {
        // Widened to 64 bits so that the subtraction cannot overflow for a very low id.
        const int64_t i = int64_t{skillId} - first;
        return i >= 0 && i < static_cast<int64_t>(table.size()) ? ByteString(table[static_cast<size_t>(i)]) : ByteString();
    };
    switch (WarMapFamily(map)) {
        case 'A': return entry(WarSkillDescriptionsA, 4079);
        case 'B': return entry(WarSkillDescriptionsB, 4131);
        case 'C': return entry(WarSkillDescriptionsC, 4147);
        case 'D': return entry(WarSkillDescriptionsD, 4247);
        default: return {};
    }
}

// The bar values and effect names appear for whichever player is shown; the command and skill
// tooltips need the shown player to be the own one. The result is empty when no player is shown.
std::vector<WarHoverLine> Tuvo_Warkind_19_Form::HoverLines(int32_t mx, int32_t my) {
    std::vector<WarHoverLine> out;
    const WarPlayer* p = Shown();
    if (!p) return out;
    auto line = [&](int32_t x, int32_t y, uint16_t colour, const ByteString& text, uint16_t back = kWhSecond,
                    int32_t width = 160, bool transparent = true) {
        out.push_back(WarHoverLine{x, y, colour, back, width, transparent, text});
    };
    // 1. The values behind the bars.
    struct Stat {
        int32_t l, t, r, b;
        uint16_t back;
        ByteString text;
    };
    const Stat stats[] = {
        {58, 482, 208, 499, 1344, "金" + std::to_string(p->Gold)},
        {18, 512, 205, 529, 44384, "经验值 " + std::to_string(p->Exp) + "/" + std::to_string(p->ExpNext)},
        {18, 540, 205, 557, 43008, "气 " + std::to_string(p->Life) + "/" + std::to_string(p->LifeMax)},
        {18, 566, 205, 583, 21, "内力 " + std::to_string(p->Force) + "/" + std::to_string(p->ForceMax)}};
    for (const Stat& s : stats)
        if (WhIn(mx, my, s.l, s.t, s.r, s.b)) {
            // Only these values are drawn opaque, each on its own back colour, 15 pixels above the
            // mouse.
            line(mx, my - 15, kWhWhite, s.text, s.back, 160, false);
            break;
        }
    // 2. The name of the effect under the mouse.
    const int32_t map = WarOwnMap();
    const char family = WarMapFamily(map);
    for (int32_t i = 1; i <= 12; ++i) {
        const int32_t icon = EffectIcons[static_cast<size_t>(i)];
        // Icons are 14 pixels wide and counted from 1, so icon 1 covers x 307 to 320. An empty
        // place is passed over.
        if (icon == 0 || !WhIn(mx, my, 293 + 14 * i, 574, 307 + 14 * i, 588)) continue;
        // Each base is one below the family's first skill id because icon numbers start at 1: icon
        // 1 in family A is skill 4079. With -1 no name is looked up.
        const int32_t base = family == 'A' ? 4078 : family == 'B' ? 4130 : family == 'C' ? 4146 : family == 'D' ? 4246 : -1;
        const ByteString name = base < 0 ? ByteString() : WhSkillName(icon + base);
        if (!name.empty()) line(293 + 14 * i, 552, kWhHint, name, 2016, 192);
        break;
    }
    // 4. Commands and skills of the own hero.
    if (p->PlayerId != WarOwnId()) return out;
    const bool teamMap = map >= 17011 && map <= 17090;
    // The tooltip column: a description with the line above it and a title above that.
    auto column = [&](const ByteString& title, const char* key, const ByteString& middle,
                      const ByteString& description) {
        // Every full 20 bytes of description lift the whole column by one 15-pixel line. With 45
        // bytes n is 2, which puts the description at y 434, the middle line at 416 and a short
        // title at 401.
        const int32_t n = WhLength(description) / 20;
        line(640, 464 - 15 * n, kWhWhite, description);
        if (!middle.empty()) line(640, 446 - 15 * n, kWhYellow, middle);
        // A title above 20 bytes wraps, so it starts 15 pixels higher and the key goes on its
        // second line.
        const bool twoLines = WhLength(title) > 20;
        const int32_t ty = (twoLines ? 416 : 431) - 15 * n;
        line(640, ty, kWhHint, title);
        // On a single line the key lands on the blank between the title's closing brackets: a
        // 9-byte title gives x 696, the place of its eighth byte.
        const int32_t kx = twoLines ? 472 + 8 * WhLength(title) : 624 + 8 * WhLength(title);
        line(kx, twoLines ? ty + 15 : ty, kWhYellow, key);
    };
    // In mode 0 the upper row holds the commands and the lower row the skills. In other modes the
    // upper row offers the skills to learn.
    if (LearnMode == 0) {
        for (int32_t j = 1; j <= 4; ++j) {
            const int32_t l = 643 + 38 * (j - 1);
            if (WhIn(mx, my, l, 482, l + 38, 520)) {
                // On team maps the first command has no tooltip.
                if (j == 1 && teamMap) break;
                const ByteString name = kWhCommandNames[j - 1];
                const ByteString description = kWhCommandTexts[j - 1];
                const int32_t n = WhLength(description) / 20;
                line(640, 464 - 15 * n, kWhWhite, description);
                line(640, 446 - 15 * n, kWhHint, name + "( )");
                line(648 + 8 * WhLength(name), 446 - 15 * n, kWhYellow, kWhCommandKeys[j - 1]);
                break;
            }
            if (WhIn(mx, my, l, 530, l + 38, 568)) {
                // A skill not yet learnt shows nothing.
                if (p->SkillLevels[static_cast<size_t>(j)] == 0) break;
                const WarSkillSlot& s = SkillSlots[static_cast<size_t>(j)];
                const ByteString text = WarSkillText(map, s.SkillId);
                ByteString description;
                // Kinds other than 1 and 2 leave the description empty, even when a text was
                // found.
                if (s.Kind == 1) description = "(被动技) " + text;
                else if (s.Kind == 2) description = "范围" + std::to_string(s.Range) + " " + text;
                const ByteString cost = "内力:" + std::to_string(s.ForceCost) + "  等级:" +
                                        std::to_string(p->SkillLevels[static_cast<size_t>(j)]);
                // The index is checked before the table is read. The title uses the name from the
                // level 1 record, whatever level the skill has.
                const ByteString first = p->HeroIndex >= 1 && p->HeroIndex <= kWarHeroes
                                             ? WarHeroSkill(p->HeroIndex, j, 1).Name
                                             : ByteString();
                column(first + "( )", kWhSkillKeys[j - 1], cost, description);
                break;
            }
        }
        return out;
    }
    for (int32_t j = 1; j <= 4; ++j) {
        const int32_t l = 643 + 38 * (j - 1);
        const WarSkillSlot& s = SkillSlots[static_cast<size_t>(j)];
        if (!WhIn(mx, my, l, 482, l + 38, 520) || s.Picture < 0) continue;
        const bool heroKnown = p->HeroIndex >= 1 && p->HeroIndex <= kWarHeroes;
        // Together with the min below this keeps the level within 1 to 5 for the note lookup, so
        // an unlearnt skill shows the note of level 1.
        const int32_t level = std::max<int32_t>(1, p->SkillLevels[static_cast<size_t>(j)]);
        const ByteString note = heroKnown ? WarSkillNote(p->HeroIndex, j, std::min(level, 5)) : ByteString();
        const ByteString first = heroKnown ? WarHeroSkill(p->HeroIndex, j, 1).Name : ByteString();
        const int32_t n = WhLength(note) / 20;
        int32_t shift = 0;
        // The requirement fills two lines directly above the note, so the title moves up by 30: a
        // one-line title over a short note goes from y 446 to 416.
        if (p->Level < s.NeedLevel) {
            line(640, 431 - 15 * n, kWhYellow, "需求:");
            line(640, 446 - 15 * n, kWhYellow, " - 英雄等级: " + std::to_string(s.NeedLevel));
            shift = 30;
        }
        line(640, 464 - 15 * n, kWhWhite, note);
        const ByteString title = "学习 " + first + "( )";
        const bool twoLines = WhLength(title) > 20;
        const int32_t ty = 464 - 15 * n - (twoLines ? 33 : 18) - shift;
        line(640, ty, kWhHint, title);
        const int32_t kx = twoLines ? 472 + 8 * WhLength(title) : 624 + 8 * WhLength(title);
        line(kx, twoLines ? ty + 15 : ty, kWhYellow, kWhSkillKeys[j - 1]);
        return out;
    }
    if (WhIn(mx, my, 643, 530, 681, 568) && p->FreePoints != 0) {
        line(640, 446, kWhHint, "学习 属性加成( )");
        line(752, 446, kWhYellow, "I");
        line(640, 464, kWhWhite, "永久的全能力+2");
    } else if (WhIn(mx, my, 757, 530, 795, 568)) {
        line(640, 416, kWhHint, "取消(   )");
        line(680, 416, kWhYellow, "ESC", kWhSecond, 30);
        line(640, 434, kWhWhite, "放弃目前尚未执行的命令，并让你选择不同的命令。");
    }
    return out;
}

// The caller stores HintItemSlot only after this call. Stored earlier, it would equal the slot
// already, and a tooltip still visible for another item would not be replaced.
void Tuvo_Warkind_19_Form::ShowItemHint(int32_t slot) {
    const WarPlayer* p = Shown();
    if (!p || slot < 1 || slot > 6) return;
    Tqo_ItemInfoForm* tip = ItemInfoForm();
    if (!tip) return;
    if (tip->Visible && HintItemSlot == slot) return;
    const WarItemEntry& it = p->Items[static_cast<size_t>(slot)];
    tip->ShowItemInfo(it.ItemId, 0, it.Count, 310, 740, -1);
}

void Tuvo_Warkind_19_Form::DrawHoverTexts(int32_t mx, int32_t my) {
    if (!Shown()) return;
    for (const WarHoverLine& l : HoverLines(mx, my))
        DrawSizedText(0, l.X, l.Y, 0, l.Colour, l.Back, l.Width, 15, l.Text, l.Transparent);
    // 3. The item tooltip, while the shop is closed.
    if (DotaStore()) return;
    const WarPlayer* p = Shown();
    for (int32_t j = 1; j <= 6; ++j) {
        // Two rows of three cells, 36 pixels each: slot 5 starts at x 553, y 532.
        const int32_t l = 517 + 36 * ((j - 1) % 3), t = j <= 3 ? 486 : 532;
        if (WhIn(mx, my, l, t, l + 36, t + 36) && p->Items[static_cast<size_t>(j)].ItemId != 0) {
            ShowItemHint(j);
            HintItemSlot = static_cast<int16_t>(j);
        }
    }
    // Moving onto an empty cell inside this area keeps the last tooltip. The HintItemSlot test
    // makes the hiding happen once, not on every frame outside.
    if (!WhIn(mx, my, 516, 484, 621, 559) && HintItemSlot >= 0) {
        HideItemInfo();
        HintItemSlot = -1;
    }
}

}  // namespace qc
