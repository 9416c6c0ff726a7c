/*
 * Decides which command buttons a battle shows, where they sit, which arts each one lists, and
 * what the pointer hits. InitFightCommandButtons sets presence and captions by fight kind and map,
 * then loads the saved places. BuildCommandArtLists fills the per-button art lists from the
 * equipped arts and the weapon held, and may trigger the automatic art commands at its end. The
 * hover, list and drag functions work on those places and counts, so they need both steps done
 * first. UpdateTargetFlags is separate: it re-marks the fighters under the cursor and in the
 * target area. All state lives in the TJq_Fight passed in.
 */
#include "battle/rules/command_bar.h"

#include <array>
#include <sstream>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/war_structures.h"
#include "battle/rules/weapon_rules.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/stage_weapon_records.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "engine/util/keys.h"
#include "kungfu/vy_kfmanager.h"
#include "platform/files.h"
#include "world/qo_role.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

bool CbIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

template <typename... T>
bool CbOneOf(int64_t v, T... options) {
    return ((v == options) || ...);
}

// A layout file is 35 records of two 32-bit integers, X then Y, so a full one has 280 bytes.
// Record n belongs to button n, and record 0 is no button place: its X carries the owner id.
constexpr int32_t kRecordBytes = 8;
constexpr int32_t kRecords = 35;

// Builds the value low byte first: 10 27 00 00 (hex) gives 10000. The cast to uint8_t keeps a byte
// of 0x80 or more from sign-extending over the higher bits. The caller must make sure that four
// bytes follow `at`.
int32_t CbReadInt(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
    return static_cast<int32_t>(v);
}

// The inverse of CbReadInt. Shifting the unsigned copy keeps the bit pattern of negative places,
// so they read back unchanged.
void CbPutInt(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reads the records of `bytes` into the buttons' places; with `owner` set, only record 0
// of a layout whose owner is not `ownId`. A cut last record and more than 35 records are
// range errors (the records before them stay read).
void CbReadLayout(TJq_Fight& f, const std::string& bytes, bool ownerTest, int32_t ownId) {
    const size_t count = bytes.size() / kRecordBytes;
    for (size_t n = 0; n < count; ++n) {
        if (n >= static_cast<size_t>(kRecords)) throw RangeError("button layout record " + std::to_string(n));
        TableStructure& b = f.Button(static_cast<int32_t>(n));
        b.X = CbReadInt(bytes, n * kRecordBytes);
        b.Y = CbReadInt(bytes, n * kRecordBytes + 4);
        // Record 0 is already stored when this returns, so the foreign id stays in Button(0).X.
        // LoadButtonLayout relies on that to see that the layout was not the player's own.
        if (n == 0 && ownerTest && b.X != ownId) return;
    }
    if (bytes.size() % kRecordBytes != 0) throw RangeError("cut button layout record");
}

// Buttons in the range that have no default place, such as 27 to 29, keep the place they have.
void CbDefaults(TJq_Fight& f, int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) {
        int32_t x = 0, y = 0;
        if (DefaultButtonPlace(n, x, y)) f.Button(n).X = x, f.Button(n).Y = y;
    }
}

// The four bars count as unplaced when their X values are all 0 or all equal to the owner's id.
// One bar with a different X is enough to keep the whole set as it is.
bool CbSectBarsUnset(TJq_Fight& f, int32_t ownId) {
    bool zero = true, own = true;
    for (int32_t n = 22; n <= 25; ++n) {
        zero = zero && f.Button(n).X == 0;
        own = own && f.Button(n).X == ownId;
    }
    return zero || own;
}

std::optional<fs::path> CbPath(const fs::path& root, const std::string& name) { return platform::ResolveName(root, name); }

// The slot's button: slots 0-4 and 11 the art command, then one button per slot.
int32_t CbSlotButton(int32_t slot) {
    static constexpr std::array<int32_t, 15> kButtons = {3, 3, 3, 3, 3, 17, 19, 18, 5, 6, 16, 3, 0, 0, 4};
    return kButtons[static_cast<size_t>(slot)];
}

// 15905 is left out on purpose of the tests that use this: with weapon class 15 it still passes as
// an ordinary weapon there, while the five listed ones do not.
bool CbSpecialWeapon(uint16_t w) { return CbOneOf(w, 15901, 15902, 15903, 15904, 15906); }

// Whether prepared ultimate art `a` goes to the ultimate command with weapon class `c`
// and weapon `w`.
bool CbUltimateFits(int32_t a, int32_t c, uint16_t w) {
    // Art 5506 lies inside the ultimate range but is not moved to the ultimate command with any
    // weapon.
    if (!CbIn(a, 5500, 5529) || a == 5506) return false;
    if (CbOneOf(a, 5501, 5503, 5505, 5512, 5514, 5516, 5526)) return c == 12 || w == 15904;
    if (CbOneOf(a, 5507, 5517)) return c == 11 || w == 15902;
    if (CbOneOf(a, 5509, 5519, 5528)) return c == 15 && !CbSpecialWeapon(w);
    if (CbOneOf(a, 5510, 5520, 5521)) return c == 13 || w == 15906;
    if (a == 5522) return c == 14 || w == 15903;
    // The rest of the range, for example 5500, needs weapon class 0 or weapon 15901.
    return c == 0 || w == 15901;
}

// The art slot that a special weapon opens whatever its class. The -1 for other weapons matches no
// slot, because slots run from 0 to 14.
int32_t CbWeaponSlot(uint16_t w) {
    switch (w) {
        case 15901: return 11;
        case 15902: return 0;
        case 15903: return 1;
        case 15904: return 2;
        case 15905: return 3;
        case 15906: return 4;
        default: return -1;
    }
}

// Tells whether the art in slot s may be listed with the weapon held. Slots 5, 7 to 10 and 14 do
// not depend on the weapon; the others need their weapon class or their special weapon. An art
// that goes to the ultimate command passes from any slot, since CbUltimateFits has already tested
// the weapon.
bool CbListed(int32_t s, int32_t c, uint16_t w, bool toUltimate) {
    if (toUltimate || CbOneOf(s, 5, 7, 8, 9, 10, 14) || s == CbWeaponSlot(w)) return true;
    switch (s) {
        case 0: return c == 11;
        case 1: return c == 14;
        case 2: return c == 12;
        case 3: return c == 15 && !CbSpecialWeapon(w) && w != 15904;
        case 4: return c == 13;
        case 6: case 11: return c == 0 || w == 15901;
        default: return false;
    }
}

// The art ids of the kind-11 hero table by role (1..36).
constexpr std::array<int32_t, 36> kKind11Arts = {3858, 3858, 3867, 3869, 3607, 2709, 3808, 3810, 2206, 3402, 3828, 3894,
                                                 3873, 2202, 2708, 1050, 3865, 3800, 3880, 3802, 3806, 3860, 3927, 3105,
                                                 3926, 2107, 3306, 2509, 3833, 2613, 3930, 3827, 3957, 3829, 3925, 3928};

}  // namespace

// Fight kind 15 replaces the captions of buttons 2 to 4 only, which take entries 0 to 2 of the
// siege names. Both pointer tables are built on first use and kept, so the function can hand out
// plain pointers. A number outside 1 to 34 gives an empty caption.
const char* CommandButtonCaption(int32_t n, uint8_t fightKind) {
    if (fightKind == 15) {
        static const auto kSiegeCaptions = TextPointers(SiegeCommandNames);
        if (n >= 2 && n <= 4) return kSiegeCaptions[static_cast<size_t>(n - 2)];
    }
    static const auto kCaptions = TextPointers(BattleCommandNames);
    return n >= 1 && n <= 34 ? kCaptions[static_cast<size_t>(n)] : "";
}

// Gives places only to buttons 22 to 26 and 30 to 34. Button 24 gets x = 30 + 40 * 2 = 110, y =
// 400; button 32 gets x = 50 + 44 * 2 = 138, y = 15. For other numbers it returns false and leaves
// x and y untouched.
bool DefaultButtonPlace(int32_t n, int32_t& x, int32_t& y) {
    if (CbIn(n, 22, 25)) x = 30 + 40 * (n - 22), y = 400;
    else if (n == 26) x = 15, y = 440;
    else if (CbIn(n, 30, 33)) x = 50 + 44 * (n - 30), y = 15;
    else if (n == 34) x = 700, y = 370;
    else return false;
    return true;
}

// The sect techniques are not offered in any battle: their bars and gauge stay off.
bool IsSectArtAvailable() { return false; }

bool HasUltimateArt(const TJq_Fight& f) {
    if (CbOneOf(const_cast<TJq_Fight&>(f).S1(0).FormIndex, 1, 2) || !OwnRole()) return false;
    for (const TMartialArt& a : OwnRole()->MartialArts)
        if (CbIn(a.ArtId, 5500, 5529)) return true;
    return false;
}

// The order of tests matters: a fallen fighter is refused first, even the player's own. The own
// fighter then passes whatever its mask, and the test for id 0 keeps an empty slot from matching
// an own id that is still 0.
bool IsFighterUnmasked(TJq_Fight& f, int32_t i) {
    const Human& d = f.Display(i);
    if (d.Fallen == 1) return false;
    if (d.CharId != 0 && d.CharId == Context().OwnCharacter().OwnId()) return true;
    return d.Hidden != 0 || d.MaskKind != 1;
}

bool IsKillCountMap() {
    const int32_t map = Context().Scene().CurrentMapId();
    return map == 1750 || map == 1751;
}

// Takes n as 1 to 4, which are buttons 30 to 33. The range test stands before the
// SectEffectRunning lookup so that the index n - 1 stays within 0 to 3.
bool CanUseWeaponMove(const TJq_Fight& f, int32_t n) {
    auto& fight = const_cast<TJq_Fight&>(f);
    if (fight.FightKind == 5 && CbOneOf(fight.S1(0).FormIndex, 1, 2)) return false;
    if (n < 1 || n > 4 || fight.SectEffectRunning[static_cast<size_t>(n - 1)]) return false;
    const int32_t w = OwnWeaponItem();
    const bool special = CbIn(w, 15901, 15906);
    const bool listed = CbIn(w, 11180, 11184) || CbIn(w, 12181, 12185) || CbIn(w, 13105, 13109) ||
                        CbIn(w, 14095, 14099) || CbIn(w, 15119, 15123) || CbIn(w, 18120, 18124);
    if (!special && !listed) return false;
    // The weapon-move lists are the stage controller's weapon records: the own special
    // weapons' (records 1 and 2) and the own attribute weapons' (1 to 20). A record of the
    // weapon's key word offers the buttons of its two attribute kinds.
    const uint16_t key = OwnRole() ? static_cast<uint16_t>(OwnRole()->EquipSlots[6].Variant) : 0;
    const StageWeaponRecords& records = Context().WeaponRecords();
    const StageWeaponRecords::Kind kind = special ? StageWeaponRecords::kSpecial : StageWeaponRecords::kAttribute;
    for (int i = 1; i <= (special ? 2 : 20); ++i) {
        const TWeaponRecord r = records.Record(kind, i);
        if (r.Key == key && (r.AKind == n || r.BKind == n)) return true;
    }
    return false;
}

// Starts with every button present, applies the rules per button, then lets the fight kind switch
// more of them off. The kind's list comes last and so overrides the earlier rules; for example,
// kind 14 on war map 211400 hides button 27 even when an ultimate art is known.
void InitFightCommandButtons(TJq_Fight& f) {
    const int32_t map = Context().Scene().CurrentMapId();
    const uint8_t kind = f.FightKind;
    const bool sect = IsSectArtAvailable(), ultimate = HasUltimateArt(f), kills = IsKillCountMap();
    for (int32_t n = 1; n <= 34; ++n) {
        TableStructure& b = f.Button(n);
        b.Present = 1;
        b.Caption = CommandButtonCaption(n, kind);
        if (n == 4 && kind == 10 && (CbIn(map, 1706, 1715) || map == 1717 || map == 1718)) b.Present = 0;
        if (CbOneOf(n, 8, 11, 21)) b.Present = 0;
        if (CbIn(n, 22, 26)) b.Present = sect;
        if (n == 27) b.Present = ultimate;
        if (n == 28 || n == 29) b.Present = kills;
        if (CbIn(n, 30, 33)) b.Present = CanUseWeaponMove(f, n - 29);
        if (n == 34 && kind != 26) b.Present = 0;
    }
    // Each pair is an inclusive span of button numbers; {2, 2} hides one button.
    auto off = [&f](std::initializer_list<std::pair<int32_t, int32_t>> spans) {
        for (auto [lo, hi] : spans)
            for (int32_t n = lo; n <= hi; ++n) f.Button(n).Present = 0;
    };
    switch (kind) {
        case 5:
            if (CbOneOf(f.S1(0).FormIndex, 1, 2)) off({{2, 2}, {4, 9}, {11, 13}, {15, 21}, {27, 27}});
            break;
        case 6:
            if (map == 64) off({{1, 1}, {4, 5}, {18, 19}});
            break;
        case 11: off({{5, 5}, {7, 8}, {10, 13}, {15, 21}, {27, 27}}); break;
        case 13:
            off({{5, 5}, {7, 8}, {10, 13}, {15, 21}, {27, 27}});
            if (!CbIn(f.WarMapId, 9601, 9605)) {
                off({{4, 4}, {6, 6}, {22, 26}, {28, 28}});
                // Button 10 was hidden by the span 10 to 13 just above, so this has to come after
                // that call.
                f.Button(10).Present = 1;
            }
            break;
        case 12:
        case 32:
            if (map == 2807) kind == 12 ? off({{4, 6}, {9, 10}}) : off({{4, 5}, {18, 19}});
            break;
        case 14:
            // On war map 211400 the control bar's battle (lock) flag would disable every
            // button; no message of the server sets that flag, so it stays clear here.
            if (f.WarMapId == 211400) off({{2, 13}, {15, 21}, {27, 27}});
            break;
        case 15: off({{5, 9}, {11, 13}, {15, 21}, {27, 27}}); break;
        case 25: off({{4, 6}}); break;
        default: break;
    }
    // Presence does not affect the loading: hidden buttons get their places too, so the saved file
    // has a full set.
    LoadButtonLayout(f);
}

std::string ButtonLayoutName(int32_t roleId) { return "prlfile\\Btn" + std::to_string(roleId) + ".prl"; }

void LoadButtonLayout(TJq_Fight& f) {
    LoadButtonLayout(f, fs::path(DataRoot()), GameSet() ? GameSet()->RoleId : 0, Context().OwnCharacter().OwnId());
}

// Tries the role's own file, or Button.dat when there is none, and accepts it only if record 0
// names ownId. Otherwise BtDefine.dat is read without an owner test, and defaults fill places
// still at 0. When the role had no file, the result is saved as its own, so the next load starts
// there.
void LoadButtonLayout(TJq_Fight& f, const fs::path& root, int32_t roleId, int32_t ownId) {
    const auto own = CbPath(root, ButtonLayoutName(roleId));
    const bool ownExists = own && platform::FileExists(*own);
    std::optional<fs::path> first = ownExists ? own : CbPath(root, "FightDat\\Button.dat");
    if (first && platform::FileExists(*first)) {
        try {
            if (const auto bytes = platform::ReadWholeFile(*first)) CbReadLayout(f, *bytes, true, ownId);
        } catch (const RangeError&) {
            // A damaged layout leaves what it gave; the defaults fill the rest.
        }
    }
    // Runs before the owner check because the player's own layout may also hold unset bars, and
    // the fallback block below is skipped for such a layout.
    if (CbSectBarsUnset(f, ownId)) CbDefaults(f, 22, 26);
    // True when no file was read or when it belongs to another id. Here X of button 0 is an id,
    // not a coordinate.
    if (f.Button(0).X != ownId) {
        const auto define = CbPath(root, "FightDat\\BtDefine.dat");
        if (define && platform::FileExists(*define)) {
            try {
                const auto bytes = platform::ReadWholeFile(*define);
                if (!bytes) throw RangeError("BtDefine.dat");
                CbReadLayout(f, *bytes, false, ownId);
            } catch (const RangeError&) {
                // No message box service reaches the battle rules: the error goes to the log.
                LogError("BtDefine.dat Error");
            }
        }
        // Without a layout of its own every button that still has no place gets its
        // default, also when no shipped layout exists.
        bool zero = true;
        for (int32_t n = 22; n <= 25; ++n) zero = zero && f.Button(n).X == 0;
        // The second test is needed because BtDefine.dat may have overwritten the defaults set
        // above with zeros.
        if (zero) CbDefaults(f, 22, 26);
        for (int32_t n = 30; n <= 34; ++n)
            if (f.Button(n).X == 0) CbDefaults(f, n, n);
    }
    if (!ownExists) SaveButtonLayout(f, root, roleId);
}

bool SaveButtonLayout(TJq_Fight& f) { return SaveButtonLayout(f, fs::path(DataRoot()), GameSet() ? GameSet()->RoleId : 0); }

// Writes all 35 records in the form CbReadLayout expects. Returns false when the path cannot be
// resolved, otherwise the result of the write.
bool SaveButtonLayout(TJq_Fight& f, const fs::path& root, int32_t roleId) {
    std::string out;
    out.reserve(kRecords * kRecordBytes);
    for (int32_t n = 0; n < kRecords; ++n) {
        // The owner id comes from the local fighter, so slot 0 of side 1 must be set up before a
        // save. A later load accepts the file only if this id equals the ownId passed to it.
        CbPutInt(out, n == 0 ? f.S1(0).FighterId : f.Button(n).X);
        CbPutInt(out, f.Button(n).Y);
    }
    const auto path = CbPath(root, ButtonLayoutName(roleId));
    if (!path) return false;
    platform::CreateDirs(path->parent_path());
    return platform::WriteFileReplacing(*path, out);
}

// Works on the art's hundreds: art 1203 is group 12. Sects 12, 15, 26 and 32 are barred from the
// listed groups except their own, so sect 12 may use 1203 but not 1010. Sect 19 may use group 19
// only, and other sects are not restricted.
bool IsArtBarredInKind10(const TJq_Fight& f, int32_t art, int32_t sect) {
    if (f.FightKind != 10) return false;
    const int32_t g = art / 100;
    auto common = [g](int32_t except) {
        static constexpr std::array<int32_t, 11> kGroups = {10, 11, 12, 15, 19, 23, 25, 26, 32, 33, 36};
        for (int32_t x : kGroups)
            if (x != except && x == g) return true;
        return false;
    };
    switch (sect) {
        case 12: case 15: case 26: case 32: return common(sect);
        case 19: return g != 19;
        default: return false;
    }
}

// Bits are numbered from 1: n = 3 tests the value 4. A number outside 1 to 8 gives false, which
// also keeps the shift in range.
bool HasStateBit(int32_t n, uint8_t value) { return n >= 1 && n <= 8 && ((value >> (n - 1)) & 1) != 0; }

// The early return keeps the note from being added again when no continuous action is running.
void CancelContinuousAction(TJq_Fight& f) {
    if (!f.ContinuousAction) return;
    f.ContinuousAction = 0;
    f.ContinuousRequested = 0;
    Context().MessageLog().AddNote("取消连续动作", 0);
}

// The key holds ids separated by commas. A missing key or id 0 gives false, and a word that fails
// to parse is skipped so that the ids after it still count.
bool IsBattleDeveloper(int32_t id) {
    if (id == 0 || !Keys().Has("battle_developer_ids")) return false;
    std::istringstream in(Keys().Text("battle_developer_ids"));
    std::string word;
    while (std::getline(in, word, ',')) {
        try {
            if (!word.empty() && std::stol(word) == id) return true;
        } catch (const std::exception&) {
            // A word that is no number names nobody.
        }
    }
    return false;
}

// Rebuilds the lists from nothing, so it can be called again after any change of arts or weapon.
// Without a role the slot loop is skipped, but the counts are still cleared and the change flag is
// set.
void BuildCommandArtLists(TJq_Fight& f) {
    for (int32_t n = 1; n <= 34; ++n) f.Button(n).EntryCount = 0;
    const Tqo_Role* role = OwnRole();
    const uint16_t w = OwnWeaponItem();
    const int32_t c = WeaponCommandKind(w);
    const bool developer = IsBattleDeveloper(Context().OwnCharacter().OwnId());
    const int32_t sect = Context().OwnCharacter().Hud().sectId;
    for (int32_t s = 0; role && s < 15; ++s) {
        const int32_t a = role->EquippedArts[static_cast<size_t>(s)];
        int32_t button = CbSlotButton(s);
        if (a == 0 || button == 0) continue;
        // An ultimate art that does not fit the weapon stays with its slot's button if the slot is
        // listed. Art 5507 in slot 2 goes to button 27 with weapon class 11, stays on button 3
        // with class 12, and is left out with class 13 unless a special weapon opens the slot.
        const bool toUltimate = CbUltimateFits(a, c, w);
        if (toUltimate) button = 27;
        if (!CbListed(s, c, w, toUltimate)) continue;
        TableStructure& b = f.Button(button);
        bool known = false;
        // Several slots share button 3, so the same art may come up twice; it is listed once.
        // Entries are numbered from 1.
        for (int32_t e = 1; e <= b.EntryCount; ++e) known = known || b.Arts[static_cast<size_t>(e)].ArtId == a;
        if (!known && !IsArtBarredInKind10(f, a, sect)) {
            if (b.EntryCount >= 16) throw RangeError("art list of button " + std::to_string(button));
            ++b.EntryCount;
            WugonRd& e = b.Arts[b.EntryCount];
            e.ArtId = a;
            e.Level = static_cast<int16_t>(role->GetMartialArtLevel(static_cast<uint16_t>(a)));
        }
        // Button 17 has a fixed number of rows, whatever was collected. The count is set after the
        // entry is added, since the increment above would otherwise change it.
        if (button == 17) b.EntryCount = developer ? 9 : 7;
    }
    f.Button(21).EntryCount = 10;
    f.ArtListsChanged = 1;
    // In these two kinds the art comes from the costume played, not from the role's slots. An
    // index outside the table leaves art at 0, and then the loop does nothing.
    if ((f.FightKind == 11 || f.FightKind == 13) && f.ViewMode != 6) {
        const int32_t role11 = f.S1(0).CostumeIndex;
        int32_t art = 0;
        if (f.FightKind == 11 && CbIn(role11, 1, 36)) art = kKind11Arts[static_cast<size_t>(role11 - 1)];
        if (f.FightKind == 13 && CbIn(role11, 1, 23)) art = Kind13MasterRow(role11).artId;
        for (int32_t n = 1; n <= 34 && art != 0; ++n) {
            TableStructure& b = f.Button(n);
            // Writes to the last listed entry, or to entry 0 when the list is empty. The counts do
            // not change, so this adds no row.
            b.Arts[b.EntryCount].ArtId = art;
            b.Arts[b.EntryCount].Level = 100;
        }
    }
    // Must follow the filling above, so that the triggered commands find the new lists.
    if (f.AutoArtFlag3) TriggerArtCommand(f);
    if (f.AutoArtFlag27) TriggerUltimateCommand(f);
}

}  // namespace qc

namespace qc {

// Button 26 is a bar of 302 by 26 with its edges excluded. The others are circles of radius 24
// around (X + 24, Y + 24): a button at (700, 370) has its centre at (724, 394), and the pointer at
// (748, 394) is exactly 24 away and does not hit. Throws for a number outside 1 to 34.
bool IsOverButton(TJq_Fight& f, int32_t n, int32_t x, int32_t y) {
    if (n < 1 || n > 34) throw RangeError("command button " + std::to_string(n));
    const TableStructure& b = f.Button(n);
    if (n == 26) return x > b.X && x < b.X + 302 && y > b.Y && y < b.Y + 26;
    const double dx = static_cast<double>(x) - (b.X + 24.0), dy = static_cast<double>(y) - (b.Y + 24.0);
    return dx * dx + dy * dy < 24.0 * 24.0;
}

// Where buttons overlap, the lowest number wins; 0 means none. Hidden buttons are skipped,
// although they keep a place.
int32_t HoveredButton(TJq_Fight& f) {
    for (int32_t n = 1; n <= 34; ++n)
        if (f.Button(n).Present && IsOverButton(f, n, f.MouseX, f.MouseY)) return n;
    return 0;
}

// Moves a list left by 150 when x is above 630 and up by 200 when y is above 260, measured against
// 800 by 480. A button at (700, 370) gets both shifts.
void ListShiftFor(int32_t x, int32_t y, int32_t& shiftX, int32_t& shiftY) {
    shiftX = 800 - x < 170 ? -150 : 0;
    shiftY = 480 - y < 220 ? -200 : 0;
}

// Rows are 20 high and start 15 below the shifted list corner. With the corner at y = 100, row 1
// covers 116 to 134 and row 2 covers 136 to 154; 135 lies on the border and hits neither. Returns
// 0 when no row is hit or no valid command is pending.
int32_t HoveredListRow(TJq_Fight& f) {
    const uint8_t d = f.Command.PendingCommand;
    if (d < 1 || d > 34) return 0;
    const TableStructure& b = f.Button(d);
    const int32_t lx = b.X + f.Command.ListShiftX, ly = b.Y + f.Command.ListShiftY;
    int32_t row = 0;
    for (int32_t i = 1; i <= 16 && i <= b.EntryCount; ++i)
        if (f.MouseX > lx + 15 && f.MouseX < lx + 150 && f.MouseY > ly + 20 * (i - 1) + 15 && f.MouseY < ly + 20 * i + 15)
            row = i;
    return row;
}

void StartButtonDrag(TJq_Fight& f, int32_t y) {
    FightCommandState& c = f.Command;
    if (!c.CommandEntryState || c.MenuLevel != 1 || c.HoverButton == 0) return;
    // The button is looked up again at the current pointer position, as HoverButton only shows
    // that something was hovered earlier.
    c.DraggedButton = static_cast<uint8_t>(HoveredButton(f));
    if (c.DraggedButton == 0) return;
    c.ButtonDragging = 1;
    if (y < 500) {
        // Subtracting 24 puts the button's centre under the pointer.
        f.Button(c.DraggedButton).X = f.MouseX - 24;
        f.Button(c.DraggedButton).Y = f.MouseY - 24;
    }
}

}  // namespace qc

namespace qc {

// Command 6, and command 17 with choices 1 to 3, aim at the own camp; UpdateTargetFlags then
// leaves fighters of other camps out of the target area.
bool IsFriendlyCommand(const TJq_Fight& f) {
    const uint8_t pc = f.Command.PendingCommand;
    return pc == 6 || (pc == 17 && CbIn(f.InternalArtChoice, 1, 3));
}

namespace {

// The cells of a large creature that are part of its body (every cell of any other
// fighter's footprint counts).
bool IsCreaturePartCell(TJq_Fight& f, int32_t i, int32_t row, int32_t column) {
    const Human& h = f.S2(i);
    // The cell is passed as an offset from the fighter's own cell. The footprint extends toward
    // lower rows and columns, so offsets inside it are 0 or negative.
    return IsLargeUnitHitCell(h.CharId, i, h.Facing, column - h.CellX, row - h.CellY);
}

// The box in front of a large creature that its body reaches beyond its footprint.
bool IsInCreatureBody(TJq_Fight& f, int32_t i, int32_t row, int32_t column) {
    const Human& h = f.S2(i);
    return IsInLargeUnitForeBox(h.CharId, i, h.CellX, h.CellY, h.FootWidth, h.FootDepth, column, row);
}

// An area-marked cell that is part of the creature's body; cells beyond the grid's last
// cell (250) never are.
bool IsMarkedHitCell(TJq_Fight& f, int32_t i, int32_t row, int32_t column) {
    if (row > TJq_Fight::kGridMax || column > TJq_Fight::kGridMax || !f.Cell(column, row).AreaMark) return false;
    return IsCreaturePartCell(f, i, row, column);
}

}  // namespace

// Scans from the fighter's cell both toward lower and toward higher indexes, because a large body
// can lie on either side; IsMarkedHitCell drops cells that are not part of it. The bounds are
// tested first, so no cell below 0 is looked up on the lower side.
bool FootprintInArea(TJq_Fight& f, int32_t i) {
    const Human& h = f.S2(i);
    for (int32_t k = 0; k <= h.FootDepth; ++k)
        for (int32_t j = 0; j <= h.FootWidth; ++j) {
            const int32_t r1 = h.CellY - k, c1 = h.CellX - j;
            if (r1 >= 0 && c1 >= 0 && IsMarkedHitCell(f, i, r1, c1)) return true;
            const int32_t r2 = h.CellY + k, c2 = h.CellX + j;
            if (r2 <= f.GridSize && c2 <= f.GridSize && IsMarkedHitCell(f, i, r2, c2)) return true;
        }
    return false;
}

// Absent and fallen fighters are skipped and keep the flags they had, so readers must test Present
// and Fallen as well.
void UpdateTargetFlags(TJq_Fight& f) {
    const bool friendly = IsFriendlyCommand(f);
    const uint8_t ownCamp = f.S1(0).Camp;
    const uint8_t r = f.SelectedCellY, c = f.SelectedCellX;
    auto fitting = [&](const Human& h) { return !friendly || h.Camp == ownCamp; };
    // In the war setting a fitting target other than the local fighter on an attack-marked
    // cell makes the marks alert the structures too.
    const bool war = IsWarBattle(f);
    // The old value is kept before the reset, because the structures are updated at the end only
    // when the alert has changed.
    const uint8_t oldAlert = f.AlertByMarks;
    f.AlertByMarks = 0;
    auto alert = [&](const Human& h) {
        // One match is enough: once the flag is set, later fighters are not tested.
        if (war && !f.AlertByMarks && f.Cell(h.CellX, h.CellY).AttackMark && fitting(h)) f.AlertByMarks = 1;
    };
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& h = f.S1(i);
        // The local fighter also has to have arrived before its flags are updated.
        if (!h.Present || h.Fallen || (i == 0 && !h.Arrived)) continue;
        // The local fighter does not raise the alert, even when it stands on an attack-marked
        // cell.
        if (i != 0) alert(h);
        h.UnderCursor = h.CellY == r && h.CellX == c;
        h.InTargetArea = f.Cell(h.CellX, h.CellY).AreaMark && fitting(h);
    }
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& h = f.S2(i);
        if (!h.Present || h.Fallen) continue;
        alert(h);
        // With CellY 10 and FootDepth 2 this accepts cursor rows 8 to 10; columns work the same
        // way with FootWidth.
        const bool inFootprint = r <= h.CellY && r + h.FootDepth >= h.CellY && c <= h.CellX && c + h.FootWidth >= h.CellX;
        h.UnderCursor = (inFootprint || IsInCreatureBody(f, i, r, c)) && IsCreaturePartCell(f, i, r, c);
        // A fighter standing for a siege building is in the area when its structure is.
        if (war && h.LinkedIndex != -1 && IsSiegeBuildingNpc(h.CharId))
            h.InTargetArea = f.Structure(h.LinkedIndex).InArea ? 1 : 0;
        else
            h.InTargetArea = FootprintInArea(f, i) && fitting(h);
    }
    const uint8_t pc = f.Command.PendingCommand;
    const uint8_t k = f.FightKind;
    if ((k == 5 || k == 11 || k == 13 || k == 15) && f.AlertByMarks != oldAlert && ((pc >= 2 && pc <= 6) || pc == 27))
        UpdateStructureAlerts(f);
}

}  // namespace qc
