/*
 * Sorts the player's learned martial arts into kinds and shows one kind at a time, with a column
 * of kind tabs, a scrolling list of arts and markers on the chosen ones. RefreshSkillList rebuilds
 * Arts from the own role and the art catalogue, then sets up tabs, arrows and lines from it; the
 * other methods read that stored result, so it has to run again after the role's arts change.
 * Position picks the kind through Arts.PresentKinds and also indexes Chosen and ListOffset. A
 * click on a line ends in ChooseArt, which changes the marker at once and sends the choice through
 * the message sender.
 */
#include "windows/qo_wugonform.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/command_battle_starts.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_tagbuttons.h"
#include "world/gun_arts.h"
#include "world/qo_role.h"
#include "world/role_arts.h"

namespace qc {

struct WindowsQoWugonformInstances {
    Tqo_WugonForm* WugonForm = nullptr;
};

// Returned by reference so that the pointer can be set and cleared through it; null until
// something assigns it.
Tqo_WugonForm*& WugonForm() { return Instance<WindowsQoWugonformInstances>().WugonForm; }

namespace {

// The row number is the kind number used throughout Arts, so a row cannot be moved without
// renumbering the kinds. Kind 0, for example, takes window picture wug001 and tab wug021, or
// wug021s in simplified Chinese; the window picture has the same name in both scripts.
struct WugonKindRow {
    const char* window;
    const char* tab;
    bool plainTab;  // the tab picture has no simplified form
};

// In the order of the weapon family names.
constexpr std::array<WugonKindRow, kWugonKinds> kWugonKindRows{{
    {"wug001", "wug021", false},
    {"wug002", "wug022", false},
    {"wug003", "wug023", false},
    {"wug004", "wug024", false},
    {"wug005", "wug025", false},
    {"wug009", "wug029", false},
    {"wug010", "wug030", false},
    {"wug011", "wug031", false},
    {"wug012", "wug032", false},
    {"wug013", "wug033", false},
    {"wug015", "wug035", false},
    {"wug006", "wug026", false},
    {"wug007", "wug027", false},
    {"wug008", "wug028", false},
    {"wug014", "wug034", false},
    {"wug009", "wuspec", true},
    {"wug036", "wuonly", true},
}};

// Arts that never count as inner power, and the arts that are always special techniques.
bool WugonNotInnerPower(int32_t art) { return art == 2203 || art == 4032; }
// Art 4251 appears only here, so unlike the other two its id does not bar it from the inner power
// list, and it can stand in both lists.
bool WugonAlwaysSpecial(int32_t art) { return art == 2203 || art == 4032 || art == 4251; }

// Appends in the order of learning, so an entry number is the count before the call. The kind is
// not range-checked here; callers pass 0 to 14 or one of the two named kinds.
void WugonAddToKind(WugonSorting& s, int32_t kind, uint16_t art) {
    uint8_t& count = s.ArtCount[static_cast<std::size_t>(kind)];
    // A list holds at most 50 arts; more are not shown.
    if (count >= kWugonListSize) return;
    s.Lists[static_cast<std::size_t>(kind)][count] = art;
    ++count;
}

// Tolerates a missing control, so the hiding loops in RefreshSkillList need no checks of their
// own.
void WugonShow(Tqo_GrBasic* control, bool shown) {
    if (control != nullptr) control->SetVisible(shown);
}

}  // namespace

// Builds the lists from the learned arts and the active arts from the equipped slots. One art can
// land in several lists. Without a catalogue the lists stay empty and only Equipped is filled.
WugonSorting SortLearnedArts(const Tqo_Role& role, const TVy_KFManager* catalogue) {
    WugonSorting s;
    // The active arts: a gun in a kind's slot leaves that kind empty and is the unique
    // kind's active art.
    for (int32_t k = 0; k < 15; ++k) {
        const uint16_t art = role.EquippedArts[static_cast<std::size_t>(k)];
        // With guns in several slots the last one wins here; UniqueMarks below keeps them all.
        if (IsGunArt(art)) s.Equipped[kWugonUniqueKind] = art;
        else s.Equipped[static_cast<std::size_t>(k)] = art;
    }
    // The count comes from the role record, so it is capped at the size of the array it indexes.
    const int32_t learned = std::min<int32_t>(role.MartialArtCount, Tqo_Role::kMartialArtPlaces);
    if (catalogue != nullptr) {
        for (int32_t i = 0; i < learned; ++i) {
            const uint16_t art = role.MartialArts[static_cast<std::size_t>(i)].ArtId;
            const int32_t index = catalogue->FindArtIndex(art);
            // An art the catalogue does not know is left out of every list, the special one
            // included.
            if (index == -1) continue;
            std::array<int32_t, 3> codes{};
            if (art > 9999) {
                // Arts numbered above 9999 have no attribute record read here: their kind codes
                // are their own code plus a fixed 14. With own code 3 such an art is listed under
                // kinds 2 and 13.
                codes = {catalogue->GetOwnArtKindCode(art), 14, 0};
            } else if (const KFAtrRecord* a = catalogue->AttributeAt(index)) {
                codes = {a->SkillKinds[0], a->SkillKinds[1], a->SkillKinds[2]};
            }
            const uint8_t special = catalogue->GetArtUseClass(art);
            // An art with list mark 1 goes to the unique kind instead of its weapon kinds, but may
            // still join the special kind below.
            if (catalogue->GetArtListMark(art) == 1) {
                WugonAddToKind(s, kWugonUniqueKind, art);
            } else {
                for (const int32_t c : codes) {
                    // Codes count from 1 and kinds from 0, so code 6 fills kind 5. Code 0 means an
                    // unused place and is skipped like any other code out of range.
                    if (c < 1 || c > 15) continue;
                    if (c == 6 && (WugonNotInnerPower(art) || special == 3)) continue;
                    WugonAddToKind(s, c - 1, art);
                }
            }
            if (special == 1 || special == 3 || special == 4 || WugonAlwaysSpecial(art))
                WugonAddToKind(s, kWugonSpecialKind, art);
        }
    }
    // PresentKinds becomes a dense ascending list of the kinds that hold arts. With arts only in
    // kinds 2, 5 and 13 it holds 2, 5, 13, and position 1 means kind 5.
    for (int32_t k = 0; k < kWugonKinds; ++k)
        if (s.ArtCount[static_cast<std::size_t>(k)] > 0) s.PresentKinds[static_cast<std::size_t>(s.PresentCount++)] = static_cast<uint8_t>(k);
    const uint8_t unique = s.ArtCount[kWugonUniqueKind];
    if (unique > 0) {
        // The marks run parallel to the unique list: an entry holds its art id while that gun is
        // in a slot, else 0. Several can be set at once, which a single chosen number could not
        // express.
        s.UniqueMarks.assign(unique, 0);
        for (const uint16_t slot : role.EquippedArts) {
            if (!IsGunArt(slot)) continue;
            for (uint8_t e = 0; e < unique; ++e)
                if (s.Lists[kWugonUniqueKind][e] == slot) s.UniqueMarks[e] = slot;
        }
    }
    return s;
}

// Translates a weapon's skill kind into the kind number of this window, or -1 where no list
// belongs to it. Skill kind 12, for example, gives kind 2.
int32_t WugonKindOfWeaponSkill(int32_t weaponSkillKind) {
    switch (weaponSkillKind) {
        case 0: return 11;
        case 11: return 0;
        case 12: return 2;
        case 13: return 4;
        case 14: return 1;
        case 15: return 3;
        default: return -1;
    }
}

// ---- Tqo_WugonLabel ---------------------------------------------------------------------------

Tqo_WugonLabel::Tqo_WugonLabel(Tqo_GrBasic* parent) : Tqo_Label(parent) {
    Enabled = true;
    SetAutoSize(false);
    FontColor = 0x0841;
    BackColor = 0;
    Transparent = true;
}

// Changes only the text colour. On a label under the mouse the hover background stays until
// MouseLeave.
void Tqo_WugonLabel::SetSelected(bool flag) {
    Selected = flag ? 1 : 0;
    FontColor = flag ? SelectedColor : NormalColor;
}

void Tqo_WugonLabel::Paint() {
    const TPoint p = ScreenPos();
    // The width follows WidthInChars at 8 pixels a character, not the bounds given to SetBounds.
    const int32_t width = CheckedMul(WidthInChars, 8);
    if (!Transparent) FillUiRect(platform::Rect{p.X, p.Y, CheckedAdd(p.X, width), CheckedAdd(p.Y, 15)}, BackColor);
    DrawSizedText(0, CheckedAdd(p.X, TextOffsetX), CheckedAdd(p.Y, TextOffsetY), 0, FontColor, BackColor, width, 15,
                  Caption, Transparent);
    // The marker stands 12 pixels left of the text, outside the area that Draw tests for the
    // mouse.
    if (Selected != 0) DrawMenuPicture(Marker, CheckedSub(p.X, 12), p.Y, true);
}

void Tqo_WugonLabel::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const TPoint p = ScreenPos();
    const int32_t width = CheckedMul(WidthInChars, 8);
    // A caption longer than one line makes the mouse area two lines high. With WidthInChars 20 the
    // area is 160 pixels wide, and a caption of 21 bytes makes it 30 high instead of 15.
    const int32_t height = static_cast<int32_t>(Caption.size()) > WidthInChars ? 30 : 15;
    // Subtracted in 64 bits so that extreme coordinates cannot overflow before the range test.
    const int64_t x = int64_t{handler.MouseX} - p.X, y = int64_t{handler.MouseY} - p.Y;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // The hint shows only while a fight is running, just right of the text.
    if (Context().Battle().RunningFightKind() >= 0 && !Hint.empty())
        DrawSizedText(0, CheckedAdd(p.X, width), p.Y, 0, 0x0841, 0xFFE0, 100, 15, Hint, false);
    handler.SetHovered(this);
}

void Tqo_WugonLabel::MouseEnter() {
    FontColor = HoverTextColor;
    BackColor = HoverBackColor;
    Transparent = false;
}

void Tqo_WugonLabel::MouseLeave() {
    // The colour is taken from Selected again, because a click may have changed the selection
    // during the hover.
    FontColor = Selected != 0 ? SelectedColor : NormalColor;
    BackColor = 0;
    Transparent = true;
}

void Tqo_WugonLabel::MouseDown(uint32_t, int32_t, int32_t) {
    // Tag is the row on screen, not an art id; the form adds the scroll offset to find the art.
    if (OnChoose) OnChoose(Tag);
}

// ---- Tqo_WugonForm ----------------------------------------------------------------------------

namespace {

// Arrows start hidden; the Update methods show them once there is something to scroll to.
Tqo_Button* WugonArrow(Tqo_WugonForm* form, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                       Notification action) {
    auto* b = new Tqo_Button(form);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(action);
    b->SetVisible(false);
    return b;
}

}  // namespace

Tqo_WugonForm::Tqo_WugonForm() {
    SetBounds(150, 30, 523, 458);
    SetBorderWidth(0);
    const bool simplified = IsSimplifiedChinese(false);
    NoArtPicture = MenuPictureIndex(simplified ? "frm002s" : "frm002");
    for (int32_t k = 0; k < kWugonKinds; ++k) {
        const WugonKindRow& row = kWugonKindRows[static_cast<std::size_t>(k)];
        // Rows marked plainTab keep their name, since a lookup with the added "s" would ask for a
        // picture they do not have.
        const ByteString tab = simplified && !row.plainTab ? ByteString(row.tab) + "s" : ByteString(row.tab);
        KindPictures[static_cast<std::size_t>(k)] = {MenuPictureIndex(row.window), MenuPictureIndex(tab.c_str())};
    }
    Picture = NoArtPicture;
    for (int32_t t = 0; t < kTabs; ++t) {
        auto* tab = new Tqo_CardButton(this);
        // The column starts at 133, where the up arrow (117 plus 16) ends; a change to one
        // position needs the other changed too.
        tab->SetBounds(92, 133 + 24 * t, 24, 24);
        // The tag is the tab's row. SelectTab adds FirstTab, so the tags stay fixed while the
        // column scrolls.
        tab->Tag = t;
        tab->SetShowHint(true);
        tab->OnTag = [this](int32_t tag) { SelectTab(tag); };
        tab->SetVisible(false);
        Tabs[static_cast<std::size_t>(t)] = tab;
    }
    TabsUp = WugonArrow(this, 92, 117, 24, 16, "arr003", [this] { ScrollTabsUp(); });
    TabsDown = WugonArrow(this, 92, 373, 24, 16, "arr004", [this] { ScrollTabsDown(); });
    PrevButton = WugonArrow(this, 150, 100, 36, 20, "arr201", [this] { PrevKind(); });
    NextButton = WugonArrow(this, 380, 100, 36, 20, "arr202", [this] { NextKind(); });
    ArtsUp = WugonArrow(this, 408, 150, 12, 12, "arr005", [this] { ArtPageUp(); });
    ArtsDown = WugonArrow(this, 408, 330, 12, 12, "arr006", [this] { ArtPageDown(); });
    const int32_t marker = MenuPictureIndex("wug041");
    for (int32_t n = 0; n < kLines; ++n) {
        auto* line = new Tqo_WugonLabel(this);
        // Rows are 30 pixels apart, which leaves room for a caption that wraps to a second line.
        line->SetBounds(300, 180 + 30 * n, 200, 15);
        line->Tag = n;
        line->Marker = marker;
        line->OnChoose = [this](int32_t tag) { ChooseArt(tag); };
        line->SetVisible(false);
        Lines[static_cast<std::size_t>(n)] = line;
    }
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(432, 70, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
    CloseButton->SetVisible(true);
}

ByteString Tqo_WugonForm::KindName(int32_t kind) {
    if (kind < 0 || kind >= kWugonKinds) return {};
    return ByteString(WeaponFamilyNames[kind]);
}

// Gives -1 when no kind is present or Position is out of range; callers test for that before
// indexing by kind.
int32_t Tqo_WugonForm::CurrentKind() const {
    if (Position < 0 || Position >= Arts.PresentCount) return -1;
    return Arts.PresentKinds[static_cast<std::size_t>(Position)];
}

// The slot counts from the top of the kind's whole list, whatever the scroll offset, and 0 stands
// for no art.
int32_t Tqo_WugonForm::HotkeyArt(int32_t kind, int32_t slot) const {
    if (kind < 0 || kind >= kWugonKinds || slot < 0) return 0;
    if (slot >= Arts.ArtCount[static_cast<std::size_t>(kind)]) return 0;
    return Arts.Lists[static_cast<std::size_t>(kind)][static_cast<std::size_t>(slot)];
}

// Position and the offsets survive a refresh, so the view stays where it was as far as the new
// lists allow.
void Tqo_WugonForm::RefreshSkillList() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->MartialArtCount == 0) {
        Arts = WugonSorting{};
        Picture = NoArtPicture;
        for (Tqo_Button* b : {TabsUp, TabsDown, PrevButton, NextButton, ArtsUp, ArtsDown}) WugonShow(b, false);
        for (Tqo_CardButton* t : Tabs) WugonShow(t, false);
        for (Tqo_WugonLabel* l : Lines) WugonShow(l, false);
        return;
    }
    Arts = SortLearnedArts(*role, KFManager());
    const int32_t count = Arts.PresentCount;
    // Position is a place in PresentKinds, not a kind, so the same number can mean another kind
    // after the set of present kinds changes.
    if (Position >= count) Position = 0;
    // These two lines scroll the column just far enough to show the current tab: as the first row
    // if it lay above, as the last if it lay below.
    if (Position < FirstTab) FirstTab = Position;
    if (FirstTab < Position - (kTabs - 1)) FirstTab = Position - (kTabs - 1);
    // With fewer kinds than before the first tab never points past the last one.
    FirstTab = std::clamp(FirstTab, 0, std::max(0, count - kTabs));
    UpdateTabArrows();
    UpdateKindButtons();
    const int32_t kind = CurrentKind();
    Picture = kind >= 0 ? KindPictures[static_cast<std::size_t>(kind)].first : NoArtPicture;
    // Visibility has to be set before UpdateTabs, which skips hidden tabs and would leave newly
    // shown ones without picture and hint.
    for (int32_t t = 0; t < kTabs; ++t) WugonShow(Tabs[static_cast<std::size_t>(t)], t < count);
    UpdateTabs();
    ApplyEquippedArts();
}

void Tqo_WugonForm::UpdateTabArrows() {
    const int32_t count = Arts.PresentCount;
    if (count <= kTabs) {
        TabsUp->SetVisible(false);
        TabsDown->SetVisible(false);
    } else {
        TabsUp->SetVisible(FirstTab != 0);
        TabsDown->SetVisible(FirstTab != count - kTabs);
    }
}

void Tqo_WugonForm::UpdateKindButtons() {
    const int32_t count = Arts.PresentCount;
    if (count <= 1) {
        PrevButton->SetVisible(false);
        NextButton->SetVisible(false);
        return;
    }
    PrevButton->SetVisible(Position != 0);
    NextButton->SetVisible(Position != count - 1);
}

void Tqo_WugonForm::UpdateTabs() {
    for (int32_t t = 0; t < kTabs; ++t) {
        Tqo_CardButton* tab = Tabs[static_cast<std::size_t>(t)];
        if (!tab->Visible) continue;
        // Scrolling moves FirstTab but not Position, so it can happen that no visible tab is the
        // current one.
        const int32_t at = FirstTab + t;
        if (at >= Arts.PresentCount) continue;
        const int32_t kind = Arts.PresentKinds[static_cast<std::size_t>(at)];
        tab->Picture = KindPictures[static_cast<std::size_t>(kind)].second;
        tab->SetHint(KindName(kind));
        if (at == Position) {
            tab->State = 1;
            tab->PressTime = UiTick();
        } else {
            tab->State = 0;
        }
    }
}

// Finds the active art of each present kind, then redraws the current list. Texts come first,
// because the labels copy them.
void Tqo_WugonForm::ApplyEquippedArts() {
    for (int32_t i = 0; i < Arts.PresentCount; ++i) {
        const int32_t kind = Arts.PresentKinds[static_cast<std::size_t>(i)];
        const uint16_t equipped = Arts.Equipped[static_cast<std::size_t>(kind)];
        const int32_t artCount = Arts.ArtCount[static_cast<std::size_t>(kind)];
        uint8_t chosen = 0;
        if (equipped != 0) {
            for (int32_t e = 0; e < artCount; ++e) {
                if (Arts.Lists[static_cast<std::size_t>(kind)][static_cast<std::size_t>(e)] == equipped) {
                    // Chosen holds the entry number plus one, so 0 can mean none: an active art at
                    // entry 2 gives 3. An active art that is not in the list also gives 0.
                    chosen = static_cast<uint8_t>(e + 1);
                    break;
                }
            }
        }
        Chosen[static_cast<std::size_t>(i)] = chosen;
        // An offset past the last full view returns to the top. For a list that fits on screen the
        // limit is zero or less, so the offset always ends as 0.
        if (ListOffset[static_cast<std::size_t>(i)] > artCount - kLines) ListOffset[static_cast<std::size_t>(i)] = 0;
    }
    BuildArtTexts();
    UpdateArtPageButtons();
    UpdateArtLabels();
}

// Makes the texts for the whole kind, not just the visible rows, so scrolling only has to call
// UpdateArtLabels. LineTexts runs parallel to the kind's list.
void Tqo_WugonForm::BuildArtTexts() {
    LineTexts.clear();
    const int32_t kind = CurrentKind();
    if (kind < 0) return;
    const Tqo_Role* role = OwnRole();
    const int32_t learned = role != nullptr ? std::min<int32_t>(role->MartialArtCount, Tqo_Role::kMartialArtPlaces) : 0;
    for (int32_t e = 0; e < Arts.ArtCount[static_cast<std::size_t>(kind)]; ++e) {
        const uint16_t art = Arts.Lists[static_cast<std::size_t>(kind)][static_cast<std::size_t>(e)];
        ByteString text = (KFManager() != nullptr ? KFManager()->GetArtName(art, 0) : ByteString()) + " ";
        // The list stores only art ids, so the level is looked up in the role again; if it is not
        // found, the text is the name alone.
        for (int32_t i = 0; i < learned; ++i) {
            const TMartialArt& a = role->MartialArts[static_cast<std::size_t>(i)];
            if (a.ArtId == art) {
                text += IntToStr(a.Level) + "级";
                break;
            }
        }
        LineTexts.push_back(std::move(text));
    }
}

void Tqo_WugonForm::UpdateArtPageButtons() {
    const int32_t kind = CurrentKind();
    const int32_t count = kind >= 0 ? Arts.ArtCount[static_cast<std::size_t>(kind)] : 0;
    if (count <= kLines) {
        ArtsUp->SetVisible(false);
        ArtsDown->SetVisible(false);
        return;
    }
    const int32_t offset = ListOffset[static_cast<std::size_t>(Position)];
    ArtsUp->SetVisible(offset != 0);
    ArtsDown->SetVisible(offset != count - kLines);
}

void Tqo_WugonForm::UpdateArtLabels() {
    const int32_t kind = CurrentKind();
    if (kind < 0) return;
    const int32_t count = Arts.ArtCount[static_cast<std::size_t>(kind)];
    const int32_t offset = ListOffset[static_cast<std::size_t>(Position)];
    // -1 matches no kind, so outside a fight no line gets a hotkey hint.
    int32_t hintKind = -1;
    if (Context().Battle().RunningFightKind() >= 0) {
        const uint16_t weapon = OwnRole() != nullptr ? static_cast<uint16_t>(OwnRole()->EquipSlots[6].ItemId) : 0;
        // Without a weapon in slot 6 the skill kind is taken as 0, which leads to kind 11.
        hintKind = WugonKindOfWeaponSkill(weapon != 0 ? GetWeaponSkillKind(weapon) : 0);
    }
    for (int32_t n = 0; n < kLines; ++n) {
        Tqo_WugonLabel* line = Lines[static_cast<std::size_t>(n)];
        const int32_t entry = offset + n;
        if (entry >= count) {
            line->SetVisible(false);
            continue;
        }
        line->SetVisible(true);
        // Labels are reused for other entries, so the old hint is cleared before a new one may be
        // set.
        line->SetHint("");
        line->SetCaption(entry < static_cast<int32_t>(LineTexts.size()) ? LineTexts[static_cast<std::size_t>(entry)]
                                                                         : ByteString());
        // The number follows the entry, not the row: at offset 2 the first row shows Ctrl+F3.
        if (hintKind == kind) line->SetHint("Ctrl+F" + IntToStr(entry + 1));
        bool selected = false;
        // Special techniques all show as selected; unique arts go by their marks, and the other
        // kinds by the single number in Chosen.
        if (kind == kWugonSpecialKind) selected = true;
        else if (kind == kWugonUniqueKind)
            selected = static_cast<std::size_t>(entry) < Arts.UniqueMarks.size() &&
                       Arts.UniqueMarks[static_cast<std::size_t>(entry)] != 0;
        else selected = Chosen[static_cast<std::size_t>(Position)] == entry + 1;
        line->SetSelected(selected);
    }
}

// Follows a change of Position without sorting again; RefreshSkillList does the sorting.
void Tqo_WugonForm::ShowCurrentKind() {
    const int32_t kind = CurrentKind();
    Picture = kind >= 0 ? KindPictures[static_cast<std::size_t>(kind)].first : NoArtPicture;
    UpdateTabs();
    BuildArtTexts();
    UpdateArtPageButtons();
    UpdateArtLabels();
}

void Tqo_WugonForm::SelectTab(int32_t tab) {
    const int32_t at = FirstTab + tab;
    if (tab < 0 || at >= Arts.PresentCount) return;
    Position = at;
    UpdateKindButtons();
    ShowCurrentKind();
}

// Leaves FirstTab alone, so the tab column does not follow this step; the next RefreshSkillList
// brings the current tab into view.
void Tqo_WugonForm::PrevKind() {
    if (Position <= 0) return;
    --Position;
    UpdateKindButtons();
    ShowCurrentKind();
}

void Tqo_WugonForm::NextKind() {
    if (Position >= Arts.PresentCount - 1) return;
    ++Position;
    UpdateKindButtons();
    ShowCurrentKind();
}

void Tqo_WugonForm::ScrollTabsUp() {
    if (FirstTab <= 0) return;
    --FirstTab;
    UpdateTabs();
    UpdateTabArrows();
}

void Tqo_WugonForm::ScrollTabsDown() {
    // With no more kinds than tabs the limit is zero or negative, so the column cannot scroll.
    if (FirstTab >= Arts.PresentCount - kTabs) return;
    ++FirstTab;
    UpdateTabs();
    UpdateTabArrows();
}

// Moves by one line, not a whole page. The offset is kept per position, so each kind remembers its
// own scroll place.
void Tqo_WugonForm::ArtPageUp() {
    if (CurrentKind() < 0 || ListOffset[static_cast<std::size_t>(Position)] == 0) return;
    --ListOffset[static_cast<std::size_t>(Position)];
    UpdateArtPageButtons();
    UpdateArtLabels();
}

void Tqo_WugonForm::ArtPageDown() {
    const int32_t kind = CurrentKind();
    if (kind < 0) return;
    if (ListOffset[static_cast<std::size_t>(Position)] >= Arts.ArtCount[static_cast<std::size_t>(kind)] - kLines) return;
    ++ListOffset[static_cast<std::size_t>(Position)];
    UpdateArtPageButtons();
    UpdateArtLabels();
}

// Art 0 tells the receiver to drop the choice for that kind. Without a message sender nothing is
// sent.
void Tqo_WugonForm::SendChoice(int32_t kind, int32_t art) {
    if (MsgSender() != nullptr) SendWugonSelect(*MsgSender(), kind, art);
}

// Toggles the clicked art. The fight rules are checked before anything changes, so a refusal
// leaves labels and Chosen as they were.
void Tqo_WugonForm::ChooseArt(int32_t line) {
    if (OwnRole() == nullptr || OwnRole()->MartialArtCount == 0) return;
    const int32_t kind = CurrentKind();
    if (kind < 0 || line < 0 || line >= kLines) return;
    const int32_t offset = ListOffset[static_cast<std::size_t>(Position)];
    // The row plus the offset gives the entry: row 2 at offset 1 is entry 3, stored in Chosen as
    // 4.
    const int32_t entry = offset + line;
    if (entry >= Arts.ArtCount[static_cast<std::size_t>(kind)]) return;
    const uint16_t art = Arts.Lists[static_cast<std::size_t>(kind)][static_cast<std::size_t>(entry)];
    const int32_t fightKind = Context().Battle().RunningFightKind();
    if (fightKind == 9) {
        Context().MessageLog().AddNote("自创武功时不能换武功", 0);
        return;
    }
    // In a sect contest the own sect's rule decides which arts may be chosen.
    if (fightKind == 10 && OwnRole() != nullptr && !CanUseMartialArt(*OwnRole(), art)) {
        Context().MessageLog().AddNote("门派竞技不可用此武功", 0);
        return;
    }
    // Special techniques are only listed here and cannot be switched on or off.
    if (kind == kWugonSpecialKind) return;
    Tqo_WugonLabel* label = Lines[static_cast<std::size_t>(line)];
    // A reference, so the assignments below write into Chosen and later redraws see them.
    uint8_t& chosen = Chosen[static_cast<std::size_t>(Position)];
    // A second click on the active art clears it. Unique arts are left to the next case, since
    // several of them can be active.
    if (chosen == entry + 1 && kind != kWugonUniqueKind) {
        chosen = 0;
        label->SetSelected(false);
        SendChoice(kind, 0);
        return;
    }
    // Goes by the label, not by Chosen, which knows only one entry. The release names the weapon
    // kind whose slot holds the gun, because the unique kind alone would not tell which gun to
    // drop.
    if (kind == kWugonUniqueKind && label->Selected != 0) {
        chosen = 0;
        label->SetSelected(false);
        const uint16_t marked =
            static_cast<std::size_t>(entry) < Arts.UniqueMarks.size() ? Arts.UniqueMarks[static_cast<std::size_t>(entry)] : 0;
        const int32_t gunKind = GunKindOf(marked);
        if (gunKind != kNoGunKind) SendChoice(gunKind, 0);
        return;
    }
    chosen = static_cast<uint8_t>(entry + 1);
    // All rows are cleared first, so the new choice is the only one shown as selected, in the
    // unique kind too.
    for (Tqo_WugonLabel* l : Lines) l->SetSelected(false);
    label->SetSelected(true);
    SendChoice(kind, art);
}

void Tqo_WugonForm::Close() {
    // During a fight closing also gives up the pending fight command; outside one this procedure
    // does nothing.
    if (Context().Battle().RunningFightKind() >= 0) Context().Battle().CancelFightCommand();
}

void Tqo_WugonForm::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tqo_WugonForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Only opaque pixels of the window picture count as the form, so the mouse over a transparent
    // part does not make it the hovered control.
    if (MenuPictureOpaqueAt(Picture, handler.MouseX - Left, handler.MouseY - Top)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
