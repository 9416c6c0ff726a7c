/*
 * Draws the war panel and holds the state behind it. Panel pictures are looked up once in the
 * constructor, and Paint reads the shown war player anew on each frame. Skill slots, effect icons
 * and map markers are copies kept in the form, so a change in the war state shows only after
 * SetSkillLevel, RebuildEffectIcons, MoveMapMarker or a similar call. ShownSlot says whose hero is
 * displayed, OwnSlot whose skills SkillUsed looks up. The own map number steers skill numbering,
 * icon ranges, the minimap and some rules. Learning only sends a request under code 209 and leaves
 * levels and points as they are.
 */
#include "battle/war/war_screen.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/main_window_link.h"
#include "core/services/battle_service.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_tables.h"
#include "core/services/message_log_service.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

// Holds a plain pointer, so this struct does not delete the form; null means the screen has not
// been made yet.
struct BattleWarScreenInstances {
    Tuvo_Warkind_19_Form* form = nullptr;
};

// 16-bit colours with 5 bits red, 6 green and 5 blue: 2016 is 0x07E0, just the six green bits.
constexpr uint16_t kWarYellow = 0xFFE0, kWarWhite = 0xFFFF, kWarGreen = 2016, kWarRed = 0xF800;

bool WarMapIn(int32_t map, int32_t low, int32_t high) { return map >= low && map <= high; }

// The final true leaves the background showing through; the input-method label in Paint passes
// false there to be opaque.
void WarPanelText(int32_t x, int32_t y, uint16_t colour, const ByteString& text, int32_t style = 0) {
    DrawSizedText(0, x, y, style, colour, 0, 192, 20, text, true);
}

// Slot 0 is a real but unused element of SkillSlots, so a plain array bounds check would let it
// through; here it throws like 5 does.
int32_t WarCheckedSkillSlot(int32_t slot) {
    if (slot < 1 || slot > 4) throw RangeError("war skill slot " + std::to_string(slot) + " outside 1..4");
    return slot;
}

// May be null when there is no fight record, so callers test the result before using it.
TJq_Fight* WarFightRecord() { return Context().Battle().FightRecord(); }

}  // namespace

// The ranges do not overlap, but they have gaps: 17173, for one, lies between two 'C' entries and
// gives 0. The result for no family is the number 0, not the character '0', so callers can test it
// directly.
char WarMapFamily(int32_t map) {
    if (WarMapIn(map, 17001, 17003)) return 'A';
    if (WarMapIn(map, 17011, 17090)) return 'B';
    if (map == 17128 || map == 17129 || WarMapIn(map, 17164, 17172) || map == 17174 || map == 17175 ||
        WarMapIn(map, 17316, 17333))
        return 'C';
    if (WarMapIn(map, 17339, 17341)) return 'D';
    return 0;
}

// The result is not range checked: in family 'C' id 4150 gives 4, while an id below the base gives
// a negative number. Code that indexes with it has to check first, as Paint does.
int32_t WarFamilyNumber(char family, int32_t skillId) {
    switch (family) {
        case 'A': return skillId - 4078;
        case 'B': return skillId - 4130;
        case 'C': return skillId - 4146;
        case 'D': return skillId - 4246;
        default: return 0;
    }
}

// The name follows the id of the current level, with one exception. In family 'C' a skill whose
// level 1 id is 4246 keeps "Dota3_00" at every level, where the plain number would have given 4246
// - 4146 = 100.
ByteString WarSkillPictureName(int32_t map, int32_t skillId, int32_t firstLevelId) {
    const char family = WarMapFamily(map);
    const std::string n = std::to_string(WarFamilyNumber(family, skillId));
    switch (family) {
        case 'A': return "Dota" + n;
        case 'B': return "Dota_" + n;
        case 'C': return firstLevelId == 4246 ? ByteString("Dota3_00") : "Dota3_" + n;
        case 'D': return "Dota5_" + n;
        default: return {};
    }
}

// The axes are swapped: the cell's y gives the pixel x and the cell's x the pixel y. On map 17001
// cell (53, 83) gives x = 40 * 60 / 40 + 719 = 779 and y = 34 * 40 / 68 + 119 = 139. The 64-bit
// copies keep the products from overflowing.
bool WarMarkerPixel(int32_t map, int32_t cellX, int32_t cellY, int32_t& pixelX, int32_t& pixelY) {
    const int64_t x = cellX, y = cellY;
    switch (map) {
        case 17001: pixelX = static_cast<int32_t>((y - 43) * 60 / 40 + 719); pixelY = static_cast<int32_t>((x - 19) * 40 / 68 + 119); return true;
        case 17002: pixelX = static_cast<int32_t>((y - 47) * 60 / 39 + 729); pixelY = static_cast<int32_t>((x - 16) * 50 / 81 + 69); return true;
        case 17003: pixelX = static_cast<int32_t>((y - 47) * 60 / 32 + 729); pixelY = static_cast<int32_t>((x - 16) * 50 / 86 + 19); return true;
        default: return false;
    }
}

// The cooldown is cut into 16 equal steps. With 10 seconds a step is 625 ms, so 3000 ms after use
// gives frame 4. A cooldown of 0 is ready at once, since any elapsed time reaches it.
int32_t WarCooldownFrame(uint32_t elapsed, uint16_t cooldownSeconds) {
    const uint32_t whole = uint32_t{cooldownSeconds} * 1000;
    if (elapsed >= whole) return -1;
    const uint32_t step = whole / 16;
    // The cap is needed because the step is rounded down: with 1 second it is 62 ms, and 999 / 62
    // would give 16, one past the last frame.
    return step == 0 ? 15 : static_cast<int32_t>(std::min<uint32_t>(elapsed / step, 15));
}

// A value of 50 out of 200 with 185 pixels gives 46. The product is 64-bit so that large
// experience values do not overflow, and a negative value gives an empty bar.
int32_t WarBarWidth(int64_t value, int64_t most, int32_t full) {
    if (most <= 0) return 0;
    if (value >= most) return full;
    return static_cast<int32_t>(std::clamp<int64_t>(value * full / most, 0, full));
}

// Returns a reference to the stored pointer, so an assignment through it changes the one instance
// that all callers see.
Tuvo_Warkind_19_Form*& WarkindForm() { return Instance<BattleWarScreenInstances>().form; }

Tuvo_Warkind_19_Form::Tuvo_Warkind_19_Form() {
    // Paint uses absolute screen coordinates that fit these bounds. Changing the bounds alone
    // would move the area that takes the mouse but not the picture.
    SetBounds(0, 444, 800, 156);
    SetBorderWidth(0);
    Background = MenuPictureIndex("war19_01");
    LastChatTime = TickNow();
    // Panel pictures 1-18 and small icons 0-11 by their keys.
    for (size_t i = 0; i < WarHeroPictureKeys.size(); ++i)
        PanelPictures[i + 1] = MenuPictureIndex(WarHeroPictureKeys.items[i].data());
    for (size_t i = 0; i < WarMapPictureKeys.size(); ++i) SmallIcons[i] = MenuPictureIndex(WarMapPictureKeys.items[i].data());
    // SmallIcons is laid out by map family: 12..59 for 'A', 60..71 for 'B', 72..171 for 'C' and
    // 172..215 for 'D'. Paint adds the family's effect number to 11, 59, 71 or 171, so these
    // offsets and those in Paint must change together.
    for (int i = 64; i <= 111; ++i) SmallIcons[static_cast<size_t>(i - 52)] = MenuPictureIndex(("Dota" + std::to_string(i)).c_str());
    for (int i = 1; i <= 12; ++i) SmallIcons[static_cast<size_t>(59 + i)] = MenuPictureIndex(("Dota2_" + std::to_string(i)).c_str());
    for (int i = 1; i <= 99; ++i) SmallIcons[static_cast<size_t>(71 + i)] = MenuPictureIndex(("Dota4_" + std::to_string(i)).c_str());
    // Number 100 of family 'C' lands here, 71 + 100 = 171, which is why this picture stands
    // outside the loop over 1..99.
    SmallIcons[171] = MenuPictureIndex("Dota4_00");
    for (int i = 1; i <= 44; ++i) SmallIcons[static_cast<size_t>(171 + i)] = MenuPictureIndex(("Dota6_" + std::to_string(i)).c_str());
    for (int i = 1; i <= 77; ++i) ItemEffectPictures[static_cast<size_t>(i)] = MenuPictureIndex(("Dthing" + std::to_string(i)).c_str());
    GroupPicture = MenuPictureIndex("DotaGroup");
    CreateChatLine();
    BindGlobal(WarkindForm());
}

Tuvo_Warkind_19_Form::~Tuvo_Warkind_19_Form() = default;

// The form is registered only in the call that makes it, so the menu handler should exist by then;
// later calls just make it visible again.
Tuvo_Warkind_19_Form& ShowWarkindForm() {
    Tuvo_Warkind_19_Form*& form = WarkindForm();
    if (!form) {
        form = new Tuvo_Warkind_19_Form();
        if (MenuHandler()) MenuHandler()->AddForm(form);
    }
    form->SetVisible(true);
    return *form;
}

// Slot 0 stands for nobody, so callers must be ready for null.
WarPlayer* Tuvo_Warkind_19_Form::Shown() const { return ShownSlot ? &WarPlayerAt(ShownSlot) : nullptr; }

// Compares player ids, not slots, so it holds whichever way ShownSlot was set.
bool Tuvo_Warkind_19_Form::ShowsOwnHero() const {
    const WarPlayer* p = Shown();
    return p != nullptr && p->PlayerId == WarOwnId();
}

// Fills a slot from the hero skill table for the given level, but takes the learned level from the
// war player. LastUse is not touched, so a level gained during a cooldown does not reset it.
// ShownSlot must already name a player.
void Tuvo_Warkind_19_Form::CopySkill(int32_t slot, int32_t hero, int32_t level, int32_t firstLevelId) {
    const WarSkillLevelRecord r = WarHeroSkill(hero, slot, level);
    WarSkillSlot& s = SkillSlots[static_cast<size_t>(slot)];
    s.SkillId = r.SkillId;
    s.Name = r.Name;
    s.Kind = r.Kind;
    s.ForceCost = r.ForceCost;
    s.Copied = r.Copied;
    s.Range = r.Range;
    s.Cooldown = r.Cooldown;
    s.NeedLevel = r.NeedLevel;
    s.TargetKind = r.TargetKind;
    s.Level = WarPlayerAt(ShownSlot).SkillLevels[static_cast<size_t>(slot)];
    const ByteString picture = WarSkillPictureName(WarOwnMap(), r.SkillId, firstLevelId);
    // Outside the map families the name is empty and the slot gets -1, which Paint skips.
    s.Picture = picture.empty() ? -1 : MenuPictureIndex(picture.c_str());
}

// Describes all four skills at level 1, whatever has been learned; SetSkillLevel then moves a
// single slot to another level.
void Tuvo_Warkind_19_Form::SetupSkillSlots() {
    const int32_t hero = WarPlayerAt(ShownSlot).HeroIndex;
    for (int32_t s = 1; s <= 4; ++s) CopySkill(s, hero, 1, WarHeroSkill(hero, s, 1).SkillId);
}

void Tuvo_Warkind_19_Form::SetSkillLevel(int32_t slot, int32_t level) {
    WarCheckedSkillSlot(slot);
    const int32_t hero = WarPlayerAt(ShownSlot).HeroIndex;
    // The level 1 id is passed along with the new level because the picture choice in CopySkill
    // depends on it.
    CopySkill(slot, hero, level, WarHeroSkill(hero, slot, 1).SkillId);
}

void Tuvo_Warkind_19_Form::ClearFieldMarks() {
    TJq_Fight* f = WarFightRecord();
    if (!f) return;
    // Both loops include GridSize itself, so a GridSize of 20 means 21 cells along each axis.
    for (int32_t x = 0; x <= f->GridSize; ++x)
        for (int32_t y = 0; y <= f->GridSize; ++y) {
            GridCell& c = f->Cell(x, y);
            c.MoveMark = c.AttackMark = c.AreaMark = 0;
        }
    f->MoveOrdered = 0;
}

namespace {

// The payload is 11 followed by the skill slot 1..4, or 5 for all attributes. Without a message
// sender the request is dropped silently.
void SendWarLearn(uint8_t which) {
    const char payload[] = {0x0B, static_cast<char>(which)};
    if (MsgSender()) MsgSender()->SendWithCode(209, std::string_view(payload, 2));
}

}  // namespace

// Checks the request against the shown player before sending. A refused request leaves LearnMode
// alone, so the panel stays open; it closes only once the message has been handed over.
void Tuvo_Warkind_19_Form::LearnSkill(int32_t slot) {
    WarCheckedSkillSlot(slot);
    const WarPlayer* p = Shown();
    if (!p) return;
    const WarSkillSlot& s = SkillSlots[static_cast<size_t>(slot)];
    // A NeedLevel of 0 refuses the skill whatever the hero's level; otherwise a level equal to
    // NeedLevel is enough.
    if (s.NeedLevel == 0 || s.NeedLevel > p->Level || p->FreePoints == 0) return;
    SendWarLearn(static_cast<uint8_t>(slot));
    LearnMode = 0;
}

// Without free points this returns early and leaves LearnMode unchanged; the other ways out set it
// to 0.
void Tuvo_Warkind_19_Form::LearnAllAttributes(bool teamMapRule) {
    const WarPlayer* p = Shown();
    if (!p || p->FreePoints == 0) return;
    const int32_t map = WarOwnMap();
    if (teamMapRule && WarMapIn(map, 17011, 17090) && p->Level < 2) {
        LearnMode = 0;
        return;
    }
    // At 14 points the request is still sent; from 15 on the player gets only the note.
    if (p->AllStatPoints() >= 15) Context().MessageLog().AddNote("「全能力」投点已达上限！", 0);
    else SendWarLearn(5);
    LearnMode = 0;
}

// Starts the cooldown of the own hero's skill. The id is matched against the level 1 ids of the
// four skills, and an id that matches none starts no cooldown but still runs the map and skill
// steps below.
void Tuvo_Warkind_19_Form::SkillUsed(uint16_t skillId) {
    const int32_t hero = WarPlayerAt(OwnSlot).HeroIndex;
    for (int32_t s = 1; s <= 4; ++s)
        if (WarHeroSkill(hero, s, 1).SkillId == skillId) {
            SkillSlots[static_cast<size_t>(s)].LastUse = TickNow();
            break;
        }
    // CursorMode is 2 while HandleFightClick runs and 1 afterwards, also when there is no fight
    // record to click on.
    if (WarOwnMap() < 17011) {
        ClearFieldMarks();
        CursorMode = 2;
        if (TJq_Fight* f = WarFightRecord()) HandleFightClick(*f, 0, 0, 1);
        CursorMode = 1;
    }
    if (skillId == 4132) {
        ClearFieldMarks();
        HotKey('D');
    }
}

// Rebuilds both icon lists from the player's twelve effect entries. An icon keeps the position of
// its entry, so gaps stay. Kind 1 gives a skill effect icon, kind 2 an item effect icon and flag,
// and kind 3 matters only for flag 8 at the end.
void Tuvo_Warkind_19_Form::RebuildEffectIcons(int32_t playerSlot) {
    const WarPlayer& p = WarPlayerAt(playerSlot);
    EffectIcons.fill(0);
    EffectCount = 0;
    ItemEffectCount = 0;
    const int32_t map = WarOwnMap();
    const char family = WarMapFamily(map);
    for (size_t i = 1; i <= 12; ++i) {
        const WarEffectEntry& e = p.Effects[i];
        if (e.Kind() == 1 && e.EffectId() != 0 && family != 0) {
            EffectIcons[i] = WarFamilyNumber(family, e.EffectId());
            ++EffectCount;
        }
    }
    ItemEffectIcons.fill(0);
    std::array<uint8_t, 75>& flags = WarMode().ItemEffectFlags;
    // The flags live in the shared war mode, not in the form, and are cleared only when they can
    // be set again below; without a fight record they keep their values.
    if (WarFightRecord()) flags.fill(0);
    for (size_t i = 1; i <= 12; ++i) {
        const WarEffectEntry& e = p.Effects[i];
        const uint16_t id = e.EffectId();
        // These four ids get no icon, no count and no flag.
        if (e.Kind() != 2 || id == 0 || id == 32300 || id == 32301 || id == 32308 || id == 32309) continue;
        // Id 32205 becomes 5 and so the picture "Dthing5". Numbers outside 1..77 are stored and
        // counted, but Paint does not draw them.
        ItemEffectIcons[i] = int32_t{id} - 32200;
        // Item effects are counted so that the panel shows them.
        ++ItemEffectCount;
        if (WarFightRecord()) {
            // The index comes from the effect entry and the array has 75 elements, so it is
            // checked before the write. A throw leaves the entries handled so far in place.
            if (e.Index() < 1 || e.Index() > 74) throw RangeError("war item effect flag outside 1..74");
            flags[e.Index()] = 1;
        }
    }
    // On these maps a kind 3 entry with index 8 raises the same flag as an item effect with that
    // index; one is enough, so the search stops.
    if (WarMapIn(map, 17011, 17090) && WarFightRecord())
        for (size_t i = 1; i <= 12; ++i)
            if (p.Effects[i].Kind() == 3 && p.Effects[i].Index() == 8) {
                flags[8] = 1;
                break;
            }
}

// On other maps the old pixel position stays, which does no harm to the display because Paint
// draws markers only on maps 17001-17003.
void Tuvo_Warkind_19_Form::PlaceMapMarker(int32_t marker) {
    if (marker < 1 || marker > 7) throw RangeError("war map marker outside 1..7");
    WarMapMarker& m = MapMarkers[static_cast<size_t>(marker)];
    WarMarkerPixel(m.Map, m.CellX, m.CellY, m.PixelX, m.PixelY);
}

void Tuvo_Warkind_19_Form::MoveMapMarker(int32_t playerId, int32_t cellX, int32_t cellY, int32_t map) {
    int32_t found = 0;
    // The whole row is searched for the player's own marker before a free one is taken. If marker
    // 1 is free and marker 3 holds the id, 3 is reused, so a player does not end up with two.
    for (int32_t i = 1; i <= 7 && !found; ++i)
        if (MapMarkers[static_cast<size_t>(i)].PlayerId == playerId) found = i;
    for (int32_t i = 1; i <= 7 && !found; ++i)
        if (MapMarkers[static_cast<size_t>(i)].PlayerId == 0) found = i;
    if (!found) return;
    WarMapMarker& m = MapMarkers[static_cast<size_t>(found)];
    m.PlayerId = playerId;
    m.CellX = cellX;
    m.CellY = cellY;
    m.Map = map;
    PlaceMapMarker(found);
}

void Tuvo_Warkind_19_Form::FreeMapMarker(int32_t playerId) {
    for (int32_t i = 1; i <= 7; ++i) {
        WarMapMarker& m = MapMarkers[static_cast<size_t>(i)];
        if (m.PlayerId != playerId) continue;
        // With Map at 0 the call below finds no formula and keeps the old pixels; the zero
        // PlayerId is what hides the marker.
        m.PlayerId = m.CellX = m.CellY = m.Map = 0;
        PlaceMapMarker(i);
        return;
    }
}

// Later pictures cover earlier ones, so the order of the calls matters. The first part is drawn
// for whichever hero is shown, the part after the check of own just for the player's own hero.
void Tuvo_Warkind_19_Form::Paint() {
    DrawMenuPicture(Background, 0, 444, true);
    WarPlayer* p = Shown();
    if (!p) return;
    const int32_t map = WarOwnMap();
    const bool baseMap = WarMapIn(map, 17001, 17003);
    if (baseMap) {
        DrawMenuPicture(PanelPictures[16], 718, 0, true);
        DrawMenuPicture(PanelPictures[17], 729, 19, true);
        for (size_t i = 1; i <= 7; ++i) {
            const WarMapMarker& m = MapMarkers[i];
            if (m.PlayerId <= 0) continue;
            // The picture is a strip of 12 pixel tiles, one per marker: marker 3 uses the columns
            // 24 to 36.
            const int32_t sx = 12 * static_cast<int32_t>(i - 1);
            DrawMenuPictureRect(GroupPicture, m.PixelX, m.PixelY, platform::Rect{sx, 0, sx + 12, 12}, true);
        }
    }
    // The keyboard's input-method label, opaque.
    if (!MainWindowLink().ImeLabel.empty())
        DrawSizedText(0, 170, 484, 0, kWarWhite, 0x0841, 200, 20, MainWindowLink().ImeLabel, false);
    TJq_Fight* f = WarFightRecord();
    if (f && f->FightKind == 19 && (map == 17128 || map == 17129 || WarMapIn(map, 17164, 17172))) {
        DrawMenuPicture(SmallIcons[0], 607, 0, true);
        struct Mark { int32_t map, icon, x, y; };
        static constexpr Mark kMarks[] = {{17164, 1, 630, 9},  {17165, 2, 669, 9},  {17166, 3, 708, 9},
                                          {17167, 4, 747, 9},  {17129, 5, 615, 47}, {17168, 6, 688, 47},
                                          {17128, 7, 763, 47}, {17169, 8, 630, 86}, {17170, 9, 669, 86},
                                          {17171, 10, 708, 86}, {17172, 11, 747, 86}};
        // Each map occurs once in the table, so just the icon of the current map is drawn, at its
        // fixed place: map 17165 gives icon 2 at 669, 9.
        for (const Mark& m : kMarks)
            if (m.map == map) DrawMenuPicture(SmallIcons[static_cast<size_t>(m.icon)], m.x, m.y, true);
    }
    const bool own = p->PlayerId == WarOwnId();
    if (!own) WarPanelText(250, 466, kWarRed, "(锁定观看)");
    const int32_t hero = p->HeroIndex;
    // Guards the lookups by hero number; an index outside 1..kWarHeroes leaves the name and the
    // attribute picture out.
    const bool heroKnown = hero >= 1 && hero <= kWarHeroes;
    ByteString name = heroKnown ? WarHeroName(hero) : ByteString();
    const ByteString lv = "  Lv:";
    // Name and label together are held to 13 bytes. A name of up to 8 bytes gets the whole label,
    // one of 10 bytes just its first three, and one of 13 or more none.
    if (name.size() < 13) name += lv.substr(0, 13 - name.size());
    WarPanelText(328, 466, kWarWhite, name + std::to_string(p->Level), 1);

    DrawMenuPicture(PanelPictures[2], 256, 488, true);
    WarPanelText(291, 490, kWarYellow, ByteString(WarUnitStatLabels[0]));
    const std::string damage = std::to_string(p->DamageLow) + "~" + std::to_string(p->DamageHigh);
    WarPanelText(296, 506, kWarWhite, damage);
    if (p->DamageBonus > 0)
        WarPanelText(276 + 12 * static_cast<int32_t>(damage.size()), 506, kWarGreen, "+" + std::to_string(p->DamageBonus));
    DrawMenuPicture(PanelPictures[3], 256, 528, true);
    WarPanelText(291, 530, kWarYellow, ByteString(WarUnitStatLabels[1]));
    const std::string armour = std::to_string(p->Armour);
    WarPanelText(296, 546, kWarWhite, armour);
    if (p->ArmourBonus > 0)
        WarPanelText(296 + 12 * static_cast<int32_t>(armour.size()), 546, kWarGreen, "+" + std::to_string(p->ArmourBonus));
    if (heroKnown) {
        const uint8_t kind = WarHeroPrimaryKind(hero);
        const int32_t pic = kind == 1 ? PanelPictures[1] : kind == 2 ? PanelPictures[11] : kind == 3 ? PanelPictures[12] : -1;
        DrawMenuPicture(pic, 392, 506, true);
    }
    struct Attribute { const char* label; int32_t y; uint16_t value; int16_t bonus; };
    // The labels are passed on as C strings, so their text must end with a zero byte.
    const Attribute attributes[] = {{WarUnitStatLabels[2].data(), 490, p->Strength, p->StrengthBonus},
                                    {WarUnitStatLabels[3].data(), 518, p->Agility, p->AgilityBonus},
                                    {WarUnitStatLabels[4].data(), 546, p->Wisdom, p->WisdomBonus}};
    for (const Attribute& a : attributes) {
        WarPanelText(428, a.y, kWarYellow, a.label);
        const std::string v = std::to_string(a.value);
        WarPanelText(433, a.y + 14, kWarWhite, v);
        if (a.bonus > 0) WarPanelText(433 + 12 * static_cast<int32_t>(v.size()), a.y + 14, kWarGreen, "+" + std::to_string(a.bonus));
    }
    WarPanelText(266, 572, kWarWhite, ByteString(WarUnitStatLabels[5]));
    const char family = WarMapFamily(map);
    for (size_t i = 1; i <= 12; ++i) {
        const int32_t n = EffectIcons[i];
        int32_t icon = -1;
        if (n > 0) {
            // The upper limits keep a number inside its family's icons: 13 in family 'B' would
            // reach index 72, which is the first icon of 'C'.
            if (family == 'A' && n <= 48) icon = SmallIcons[static_cast<size_t>(11 + n)];
            else if (family == 'B' && n <= 12) icon = SmallIcons[static_cast<size_t>(59 + n)];
            else if (family == 'C' && n <= 100) icon = SmallIcons[static_cast<size_t>(71 + n)];
            else if (family == 'D' && n <= 44) icon = SmallIcons[static_cast<size_t>(171 + n)];
        }
        if (icon >= 0) DrawMenuPicture(icon, 275 + 14 * static_cast<int32_t>(i), 554, true);
        // An effect entry has one kind, so a position holds a skill effect or an item effect, not
        // both.
        const int32_t item = ItemEffectIcons[i];
        if (ItemEffectCount != 0 && item >= 1 && item <= 77)
            DrawMenuPicture(ItemEffectPictures[static_cast<size_t>(item)], 275 + 14 * static_cast<int32_t>(i), 554, true);
    }
    WarPanelText(58, 485, kWarYellow, std::to_string(p->Gold));
    struct Bar { int32_t picture; int64_t value, most; int32_t y; };
    const Bar bars[] = {{PanelPictures[4], p->Exp, p->ExpNext, 512},
                        {PanelPictures[5], p->Life, p->LifeMax, 540},
                        {PanelPictures[6], p->Force, p->ForceMax, 566}};
    for (const Bar& b : bars) {
        const int32_t w = WarBarWidth(b.value, b.most, 185);
        // The right end of the bar picture is drawn at the fixed left edge, so the bar's tip stays
        // visible as it shrinks. At 46 pixels the source columns are 139 to 185.
        if (w > 0) DrawMenuPictureRect(b.picture, 18, b.y, platform::Rect{185 - w, 0, 185, 17}, true);
    }
    // While the shop exists its sell grid lists the items, and the panel leaves them out.
    for (size_t j = 1; j <= 6 && !DotaStore(); ++j) {
        const WarItemEntry& it = p->Items[j];
        if (it.ItemId == 0) continue;
        // Three items to a row: slot 5 gives 517 + 36 * 1 = 553 in the lower row.
        const int32_t x = 517 + 36 * static_cast<int32_t>((j - 1) % 3);
        const int32_t y = j <= 3 ? 486 : 532;
        if (DrawItemIcon) DrawItemIcon(it.ItemId, x, y);
        if (it.Count != 0) WarPanelText(x + 22, j <= 3 ? 501 : 548, kWarYellow, std::to_string(it.Count));
    }
    if (!own) return;
    RefreshFieldCommand();
    const uint32_t now = TickNow();
    if (LearnMode == 0) {
        for (int32_t i = 0; i < 4; ++i)
            if (i != 0 || !WarMapIn(map, 17011, 17090)) DrawMenuPicture(PanelPictures[static_cast<size_t>(7 + i)], 643 + 38 * i, 482, true);
        if (p->FreePoints != 0) WarPanelText(781, 502, kWarWhite, std::to_string(p->FreePoints));
        for (int32_t s = 1; s <= 4; ++s) {
            const WarSkillSlot& k = SkillSlots[static_cast<size_t>(s)];
            if (p->SkillLevels[static_cast<size_t>(s)] == 0 || k.Picture < 0) continue;
            const int32_t x = 643 + 38 * (s - 1);
            DrawMenuPicture(k.Picture, x, 530, true);
            // Kind 2 shows its cooldown always, kind 1 only when it has one; other kinds appear
            // ready. The unsigned subtraction stays right when the tick counter wraps.
            const int32_t frame = (k.Kind == 2 || (k.Kind == 1 && k.Cooldown != 0)) ? WarCooldownFrame(now - k.LastUse, k.Cooldown) : -1;
            if (frame >= 0)
                DrawMenuPictureRect(PanelPictures[14], x + 2, 528, platform::Rect{32 * frame, 0, 32 * frame + 36, 36}, true);
            else
                DrawMenuPicture(PanelPictures[18], x, 529, true);
        }
    } else {
        DrawMenuPicture(PanelPictures[13], 643, 530, true);
        DrawMenuPicture(PanelPictures[15], 757, 530, true);
        // Unlike the normal view this also shows skills not learned yet, since they are the ones
        // to choose from.
        for (int32_t s = 1; s <= 4; ++s) {
            const WarSkillSlot& k = SkillSlots[static_cast<size_t>(s)];
            if (k.Picture < 0) continue;
            const int32_t x = 643 + 38 * (s - 1);
            DrawMenuPicture(k.Picture, x, 482, true);
            // A skill the hero's level does not reach is covered with frame 0 of the cooldown
            // strip.
            if (p->Level < k.NeedLevel) DrawMenuPictureRect(PanelPictures[14], x, 480, platform::Rect{0, 0, 36, 36}, true);
        }
    }
}

// A hidden panel returns before painting, so it neither takes the mouse nor shows hover texts.
void Tuvo_Warkind_19_Form::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The panel takes the mouse only over the opaque pixels of its background.
    if (ScreenRectContains(handler.MouseX, handler.MouseY) &&
        MenuPictureOpaqueAt(Background, handler.MouseX - Left, handler.MouseY - Top))
        handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    // Drawn last so that the hover texts lie on top of the panel.
    DrawHoverTexts(handler.MouseX, handler.MouseY);
}

}  // namespace qc
