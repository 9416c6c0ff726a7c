/*
 * Turns one display entry into the text floating over a fighter, and also answers sect lookups by
 * code. DrawFighterInfoLines settles the mask rule once, then places sect, gang, status or effect
 * lines, life and companion life at fixed offsets from one anchor. Text building
 * (StatusLabelLines, LifeLabelText, SectName) is kept apart from placement, so an empty string
 * means that nothing is drawn. Labels go through FlText, which reports to the overlay observer
 * before drawing. Sect and gang come from the world's player records rather than from the fight
 * record, so they depend on who is in view.
 */
#include "battle/view/fighter_labels.h"

#include <string>

#include "base/not_built.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/war/war_state.h"
#include "battle/view/fight_overlays.h"
#include "core/client_context.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_texts.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace qc {

namespace {

// 16-bit 5-6-5 colours: 2016 is 0x07E0 (full green), 63488 is 0xF800 (full red) and 65504 is
// 0xFFE0 (both).
constexpr uint16_t kFlGreen = 2016, kFlRed = 63488, kFlYellow = 65504;

// Indexed directly by status number, without the minus one that the effect names need.
const auto kStatusNames = TextPointers(ConditionNames);

// The effect flags labelled in battle, in label order; each is named by the constant
// effect names (flag n at entry n - 1).
constexpr int32_t kEffectLabels[] = {7, 8, 12, 15, 16, 35, 36, 37, 47};

// Counts bytes, not characters; the centring arithmetic relies on that.
int32_t FlLen(const ByteString& s) { return static_cast<int32_t>(s.size()); }

void FlText(Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    // The observer is told even when the target shows nothing, and entry is -1 for text that
    // belongs to no fighter.
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Label, entry, text, x, y, colour, 1, 0});
    DrawFightLabel(t, 1, x, y, colour, text);
}

// Moves the start left by four pixels per byte, half of an eight-pixel byte width: a 6-byte text
// at x 200 starts at 176.
void FlCentred(Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    FlText(t, entry, x - 4 * FlLen(text), y, colour, text);
}

// Kind 12 counts as a war kind only on maps 9601 to 9603. The life text below uses its own
// narrower list without kind 15, so a change here does not reach it.
bool FlWarKind(const TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    return k == 5 || k == 11 || k == 13 || k == 15 || (k == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603);
}

// The mask rule: a masked fighter's labels show to itself and to a local fighter that
// reveals masks.
bool FlMaskAllows(TJq_Fight& f, const Human& d, int32_t ownId) {
    // Either mask field is enough to mask the fighter; S1(0) is the local fighter.
    if (d.MaskKind == 0 && d.MaskFlag == 0) return true;
    return d.CharId == ownId || f.S1(0).RevealMasks == 1;
}

bool FlSeesInvisible(TJq_Fight& f) { return f.S1(0).Buffs[35] != 0; }

// The player record of a player fighter among the visible characters (the own avatar's
// included); null for NPC fighters and players out of view.
const Tqo_Player* FlPlayerRecord(int32_t fighterId) {
    // The id test comes first and each manager is checked before use, so this can be called before
    // the world managers exist. Ids above 99999999 are NPC fighters.
    if (fighterId > 99999999 || !ManManager() || ManManager()->IndexOfId(fighterId) < 0 || !PlayerManager()) return nullptr;
    return PlayerManager()->Find(fighterId);
}

// The sect over a fighter: the sect of its player record, or that record's sect name when
// the code is not in the sect table.
void FlSect(TJq_Fight& f, Tqo_PlainPic& t, const Human& d, int32_t i, int32_t x, int32_t y) {
    const uint8_t k = f.FightKind;
    if (k == 13 || k == 19 || k == 26 || d.FighterId == 0) return;
    ByteString name;
    if (d.FighterId > 99999999) {
        // An NPC without a usable table row gives code -1, which SectName turns into an empty
        // name, so nothing is drawn.
        name = SectName(NpcSectCode(d.NpcIndex));
    } else {
        const Tqo_Player* player = FlPlayerRecord(d.FighterId);
        if (!player) return;
        name = SectName(player->FactionId);
        if (name.empty()) name = player->GetFactionName();
    }
    if (!name.empty()) FlCentred(t, i, x, y - 147, kFlGreen, name);
}

// The gang under the sect: the own character's gang for the local fighter, else the gang
// of the visible character's player record; nothing for a gang the gang list lacks.
void FlGang(TJq_Fight& f, Tqo_PlainPic& t, const Human& d, int32_t i, int32_t x, int32_t y) {
    if (f.FightKind == 19 || f.FightKind == 26 || d.FighterId == 0) return;
    uint16_t gang = 0;
    // The own gang is read from the role, so it does not depend on a visible player record.
    if (d.FighterId == f.S1(0).FighterId) {
        if (!OwnRole()) return;
        gang = OwnRole()->GetOrgId();
    } else if (const Tqo_Player* player = FlPlayerRecord(d.FighterId)) {
        gang = player->OrgId;
    } else {
        return;
    }
    if (!OrgManager() || OrgManager()->IndexOfId(static_cast<int16_t>(gang)) < 0) return;
    // Sits 39 pixels below the sect line; 63519 is 0xF81F, magenta.
    FlCentred(t, i, x, y - 108, 63519, OrgManager()->NameOf(gang));
}

}  // namespace

namespace {

struct SectRow {
    int32_t code;
    const char* name;
    int32_t speaker, different, same;
};

// Codes jump from 37 to 52, so rows are searched by code and cannot be indexed by it. Many sects
// share text 42224 for both cases.
constexpr SectRow kSects[] = {
    {10, "少林派", 10002, 42211, 42223},   {11, "武当派", 11001, 42212, 42224},   {12, "峨嵋派", 12002, 42213, 42225},
    {13, "逍遥派", 13001, 42224, 42224},   {14, "昆仑派", 14001, 42224, 42224},   {15, "华山派", 15001, 42214, 42226},
    {16, "衡山派", 16001, 42224, 42224},   {17, "嵩山派", 17001, 42224, 42224},   {18, "泰山派", 18001, 42224, 42224},
    {19, "恒山派", 19001, 42215, 42227},   {20, "崆峒派", 20001, 42224, 42224},   {21, "桃花岛", 21001, 42224, 42224},
    {22, "明教", 22001, 42224, 42224},     {23, "全真教", 23005, 42216, 42228},   {24, "青城派", 24001, 42224, 42224},
    {25, "古墓派", 25002, 42224, 42224},   {26, "丐帮", 26001, 42218, 42230},     {27, "大理段氏", 27001, 42224, 42224},
    {28, "白驼山庄", 28001, 42224, 42224}, {29, "姑苏慕容", 29001, 42224, 42224}, {30, "日月神教", 30001, 42224, 42224},
    {31, "红花会", 31001, 42224, 42224},   {32, "血刀门", 32001, 42219, 42231},   {33, "星宿派", 33001, 42220, 42232},
    {34, "大轮寺", 34001, 42224, 42224},   {35, "雪山派", 35001, 42224, 42224},   {36, "灵鹫宫", 36001, 42221, 42233},
    {37, "神龙教", 37001, 42224, 42224},   {52, "天地会", 52001, 42224, 42224},   {53, "朝廷", 53001, 42224, 42224},
    {54, "五毒教", 54001, 42224, 42224},   {55, "江湖武学", 55001, 42224, 42224}};

// The pointer refers to the constant table, so it stays valid; callers must handle null for an
// unknown code.
const SectRow* SectRowOf(int32_t code) {
    for (const SectRow& r : kSects)
        if (r.code == code) return &r;
    return nullptr;
}

}  // namespace

// FlSect relies on the empty result to fall back to the player record's own sect name.
ByteString SectName(int32_t code) {
    const SectRow* r = SectRowOf(code);
    return r ? ByteString(r->name) : ByteString();
}

int32_t SectStoryNumber(int32_t code) {
    const SectRow* r = SectRowOf(code);
    return r ? r->speaker : 0;
}

// Code 10 gives 42223 within the sect and 42211 against another one.
int32_t SectStoryText(int32_t code, bool same) {
    const SectRow* r = SectRowOf(code);
    return r ? (same ? r->same : r->different) : 0;
}

// Row 0 is refused as "no NPC", and the bound is checked because the index comes from the fight
// record.
int32_t NpcSectCode(int32_t npcIndex) {
    const std::vector<NpcRd>& table = NpcTable();
    return npcIndex > 0 && static_cast<size_t>(npcIndex) < table.size() ? table[static_cast<size_t>(npcIndex)].Byte(82) : -1;
}

int32_t FighterSectCode(int32_t fighterId) {
    const Tqo_Player* player = FlPlayerRecord(fighterId);
    return player ? player->FactionId : -1;
}

std::vector<StatusLine> StatusLabelLines(const Human& h) {
    std::vector<StatusLine> lines;
    // Lower status numbers win: with 2, 5, 9, 20, 23 and 25 set, 25 is dropped.
    for (size_t n = 1; n <= 27 && lines.size() < 5; ++n) {
        const int16_t v = h.Status[n];
        if (v == 0) continue;
        if (n == 13 || n == 14) {
            // The poison lines show the own character's values, whoever the fighter is: its
            // item-poison level (state 14) and its poison amount (state 13).
            const Tqo_Role* role = OwnRole();
            const int32_t itemPoison = role ? role->StatusSlots[14] : 0, degree = role ? role->StatusSlots[13] : 0;
            lines.push_back({n == 13 ? "中物品毒" + std::to_string(itemPoison) + "等" : "中毒程度" + std::to_string(degree), false});
        } else if (n == 23) {
            // Grades split at 50 and 150: 50 gives entry 0, 51 gives 1, 250 gives 2. Anything
            // outside 1 to 250 gives -1 and an empty line that still counts toward the five.
            const int grade = v >= 1 && v <= 50 ? 0 : v >= 51 && v <= 150 ? 1 : v >= 151 && v <= 250 ? 2 : -1;
            lines.push_back({grade < 0 ? ByteString() : ByteString(InjuryNames[grade]), true});
        } else {
            lines.push_back({kStatusNames[n], true});
        }
    }
    return lines;
}

// The order of tests matters: the character ids with special texts are handled before the plain
// numbers.
ByteString LifeLabelText(const Human& h) {
    if (h.CharId >= 38699 && h.CharId <= 38701) return {};
    if ((h.CharId >= 44009 && h.CharId <= 44013) || (h.CharId >= 44019 && h.CharId <= 44021)) return "生命值/最大生命值";
    // With an owner these two count upward as life falls: life 300 of 1000 reads "700/1000".
    if ((h.CharId == 60236 || h.CharId == 60237) && h.OwnerId > 0)
        return std::to_string(h.MaxLife - h.Life) + "/" + std::to_string(h.MaxLife);
    return std::to_string(h.Life) + "/" + std::to_string(h.MaxLife);
}

void DrawScorePanel(TJq& jq, uint8_t camp, Tqo_PlainPic& t) {
    // Any camp other than 1 is treated as camp 2.
    const int32_t own = camp == 1 ? jq.Camp1Score : jq.Camp2Score;
    const int32_t other = camp == 1 ? jq.Camp2Score : jq.Camp1Score;
    FlText(t, -1, 60, 20, kFlYellow, "我方分数:" + std::to_string(own));
    FlText(t, -1, 60, 40, kFlRed, "敌方分数:" + std::to_string(other));
}

void DrawFighterInfoLines(TJq& jq, TJq_Fight& f, Tqo_PlainPic& t, int32_t i, int32_t x, int32_t y) {
    (void)jq;
    const Human& d = f.Display(i);
    const int32_t ownId = Context().OwnCharacter().OwnId();
    const bool allowed = FlMaskAllows(f, d, ownId);
    if (allowed) FlSect(f, t, d, i, x, y);
    if (allowed) FlGang(f, t, d, i, x, y);

    if (f.FightKind == 19) {
        int32_t j = 0;
        const bool invisible = d.Buffs[36] != 0;
        // Kind 19 applies its own test instead of the shared mask rule: an unmasked fighter
        // carrying flag 36 shows its effects only if the local fighter has flag 35.
        if (d.MaskKind == 0 && (!invisible || FlSeesInvisible(f)))
            for (const int32_t flag : kEffectLabels)
                if (d.Buffs[static_cast<size_t>(flag)] != 0 && j < 9)
                    FlCentred(t, i, x, y - 38 + 17 * j++, kFlGreen, ByteString(AttributeNames[flag - 1]));
    } else if (allowed) {
        // Status lines start eight pixels lower in the war kinds.
        int32_t line = y - (FlWarKind(f) ? 30 : 38);
        for (const StatusLine& s : StatusLabelLines(d)) {
            if (!s.text.empty()) {
                if (s.centred) FlCentred(t, i, x, line, kFlGreen, s.text);
                else FlText(t, i, x - 40, line, kFlGreen, s.text);
            }
            // Advances for empty texts too, which keeps the gap that StatusLine promises.
            line += 17;
        }
    }

    // The life text.
    const uint8_t k = f.FightKind;
    // Camp 1 gets its life and companion texts ten pixels lower in these kinds; the status lines
    // above do not move.
    const int32_t ly = y + (d.Camp == 1 && (k == 5 || k == 11 || k == 13 || (k == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603)) ? 10 : 0);
    const ByteString life = LifeLabelText(d);
    if (!life.empty() && allowed) {
        if (d.FighterId > 100000000) {
            // These creatures take their life text 48 pixels further left and 20 higher, without
            // the invisibility test of the next branch.
            if (d.CharId >= 60328 && d.CharId <= 60332) FlCentred(t, i, x - 48, ly - 75, kFlRed, life);
            else if (d.Buffs[36] == 0 || FlSeesInvisible(f)) FlCentred(t, i, x, ly - 55, kFlRed, life);
        } else {
            // WarHidesFighter is consulted in kind 19 alone; in other kinds the short circuit
            // skips it.
            if (k != 19 || !WarHidesFighter(d.FighterId)) FlCentred(t, i, x, ly - 55, kFlRed, life);
        }
    }
    if (d.PetNpcId != 0 && d.PetLife > 0) {
        const ByteString pet = "Life:" + std::to_string(d.PetLife);
        // Centred, then pushed ten pixels right: "Life:250" is 8 bytes, so it starts at x - 22.
        FlText(t, i, x - 4 * FlLen(pet) + 10, ly - 20, kFlYellow, pet);
    }
}

}  // namespace qc
