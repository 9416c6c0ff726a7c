/*
 * Decides which of the own character's martial arts may be practised while logged out, and runs
 * the window where one is chosen. OwnLogoutStudyFacts copies what the rules read into a plain
 * struct, and CheckLogoutStudy judges that struct without touching the window. Open rebuilds the
 * rows, a click selects one and runs the check, and a refusal takes the selection away again, so
 * StartStudy acts on a row that passed. The window is reached through one shared pointer, which
 * Close clears before the object is freed.
 */
#include "games/lix_logoutstudy.h"

#include <algorithm>
#include <cstdio>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/tables/timed_effect.h"
#include "kungfu/castration_arts.h"
#include "kungfu/vy_kfmanager.h"
#include "kungfu/zil_wugontrain_rules.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_role.h"
#include "games/lix_unit.h"

namespace qc {

struct GamesLogoutStudyInstances {
    TLix_LogoutStudy* Window = nullptr;
};

TLix_LogoutStudy*& LogoutStudyWindow() { return Instance<GamesLogoutStudyInstances>().Window; }

namespace {

// Open's scroll range, the hit test in MouseDown and the loop in Draw share this count. Nine rows
// of 20 pixels starting at 67 end at 247, just above the hint line that Paint puts at 250, so a
// tenth row would run into it.
constexpr int kStudyRows = 9;

struct StudySectRow {
    int sect;
    uint16_t token;
    std::array<uint16_t, 4> arts;
};

// One row per sect: StudySectCheck stops at the first row whose sect matches, so a second row for
// the same sect would never be read. An art may stand in several rows, as 1052 does, and then
// needs the token of the character's own sect: 58184 for sect 10, 64806 for sect 21.
constexpr StudySectRow kStudySects[] = {
    {10, 58184, {1050, 1051, 1052, 1053}}, {11, 58185, {1125, 1126, 1127, 1128}}, {12, 58186, {1213, 1214, 1215, 1216}},
    {15, 58187, {1522, 1523, 1524, 1525}}, {19, 58190, {1910, 1911, 1912, 1913}}, {23, 58188, {2310, 2311, 2312, 2313}},
    {25, 58189, {2513, 2514, 2515, 2516}}, {26, 58194, {2622, 2623, 2624, 2625}}, {32, 58191, {3206, 3207, 3208, 3209}},
    {33, 58193, {3309, 3310, 3311, 3312}}, {36, 58192, {3612, 3613, 3614, 3615}}, {21, 64806, {2130, 2131, 2133, 1052}},
    {22, 64807, {2225, 2226, 2227, 1052}}, {27, 33542, {2727, 2728, 2729, 1052}}, {14, 33617, {1424, 1425, 1426, 1052}},
    {13, 33781, {1334, 1335, 1336, 1052}},
};

// 0 when the art has no cap here.
int StudyLevelCap(int a) {
    // The cap itself is still allowed, since the caller refuses on level > cap: art 1050 passes at
    // level 200 and fails at 201. An art in neither list returns 0, which the caller takes as no
    // limit, not as a limit of zero.
    for (int id : {1050, 1125, 1214, 1424, 1523, 1915, 2130, 2212, 2311, 2514, 2623, 2727, 3207, 3314, 3613})
        if (a == id) return 200;
    for (int id : {1051, 1127, 1215, 1336, 1524, 1912, 2312, 2515, 2624, 3208, 3311, 3614})
        if (a == id) return 100;
    return 0;
}

// Basic arts are numbered from 1 while the array starts at 0, so art 6 reads element 5. A number
// outside 1 to 15 counts as level 0 and so fails any minimum.
int StudyBasic(const LogoutStudyFacts& f, int n) { return n >= 1 && n <= 15 ? f.basicLevels[static_cast<size_t>(n - 1)] : 0; }

bool StudySectCheck(const LogoutStudyFacts& f, uint16_t art) {
    for (const StudySectRow& r : kStudySects) {
        if (r.sect != f.sectId) continue;
        // Both conditions must hold: the art is in the sect's row and the token is carried. The
        // callback is tested first because the facts leave it empty when there is no own role, and
        // calling an empty std::function throws.
        return std::find(r.arts.begin(), r.arts.end(), art) != r.arts.end() && f.carries && f.carries(r.token);
    }
    return false;
}

// The first unmet requirement's text; empty when all are met.
ByteString StudyKindOne(const LogoutStudyFacts& f) {
    // The order decides which message the player sees, as only the first failure is returned. The
    // limits are inclusive: a sect skill of exactly 100 passes.
    if (f.maxJing < 888) return "精最大值不够喔";
    if (f.maxQi < 8888) return "气最大值不够喔";
    if (f.maxShen < 888) return "神最大值不够喔";
    if (f.combatExp < 10000000) return "实战经验不足";
    if (f.sectSkill < 100) return "门派技能等级不足";
    if (StudyBasic(f, 6) < 100) return "基本内功等级不足";
    for (int n : {8, 14, 13})
        if (StudyBasic(f, n) < 100) return ByteString(kBasicArtNames[static_cast<size_t>(n - 1)]) + "等级不足";
    return ByteString();
}

ByteString StudyKindTwo(const LogoutStudyFacts& f, uint16_t art) {
    // These two arts have no requirement at all, so the empty text accepts them before any other
    // fact is looked at.
    if (art == 3862 || art == 3801) return ByteString();
    // One count stands for 75 seconds, so the 1500 hours asked for art 3972 are reached at a
    // counter of 72000 (72000 * 75 / 3600). The product is taken in 64 bits because a large 32-bit
    // counter would overflow when multiplied.
    const int64_t hours = int64_t{f.onlineCounter} * 75 / 3600;
    if (art == 3972 && hours < 1500) return "你在线时间还不够喔！";
    if (f.composure < 20) return "定力不足";
    if (f.alertness < 25) return "机敏不足";
    if (StudyBasic(f, 6) < 100) return "基本内功等级不足";
    if (f.combatExp < 10000000) return "实战经验不足";
    if (f.jianghuExp < 27000) return "江湖历练不足";
    return ByteString();
}

void StudyText(int32_t x, int32_t y, int32_t colour, int32_t back, int32_t width, const ByteString& s, bool large = false) {
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large) ChineseRenderer()->DrawLargeText(x, y, 1, colour, back, width, 20, s, *UiSurface(), back == 0);
    else ChineseRenderer()->DrawText(x, y, 1, colour, back, width, 20, s, *UiSurface(), back == 0);
}

}  // namespace

// Two routes lead to acceptance. Categories 1 and 2 first try their own requirements and are
// accepted at once when these are met; otherwise the reason is noted and the check goes on to the
// basic-art route below, which other categories enter directly. An accepted verdict can therefore
// still carry a note, and callers must read the accepted flag instead of testing whether notes is
// empty.
LogoutStudyVerdict CheckLogoutStudy(const LogoutStudyFacts& f, uint16_t art, uint16_t level) {
    LogoutStudyVerdict v;
    auto refuse = [&v](const ByteString& note) {
        if (!note.empty()) v.notes.push_back(note);
        return v;
    };
    if (f.castrated && IsClosedAfterCastration(art)) return refuse("自宫者不能再自修此武功");
    if (f.category == 1) {
        ByteString failed;
        if (!StudySectCheck(f, art)) failed = "非自身门派武功";
        if (failed.empty()) failed = StudyKindOne(f);
        // The whole 16-bit level is compared: a level above 255 must not wrap below the cap.
        const int cap = StudyLevelCap(art);
        if (failed.empty() && cap != 0 && level > cap) failed = "武功等级过高，无法再练";
        if (failed.empty()) return v.accepted = true, v;
        v.notes.push_back(failed);
    } else if (f.category == 2) {
        const ByteString failed = StudyKindTwo(f, art);
        if (failed.empty()) return v.accepted = true, v;
        v.notes.push_back(failed);
    }
    // Without an attribute record or a basic art the second route cannot be judged. The verdict
    // stays refused, with no note beyond what the category check has left.
    if (!f.artKnown || f.basicArts.empty()) return v;
    int used = 0;
    // The first listed basic art with any level or experience is used, not the strongest. With
    // basic arts 3 and 5 listed and both trained, art 3 decides even if art 5 is higher.
    for (int n : f.basicArts) {
        if (n >= 1 && n <= 15 && (f.basicLevels[static_cast<size_t>(n - 1)] != 0 || f.basicValues[static_cast<size_t>(n - 1)] != 0)) {
            used = n;
            break;
        }
    }
    if (used == 0) return refuse("无符合的基本武功");
    // Exact division: a basic level of 99 does not reach level 150 (49.5 against 50).
    if (!f.holdsBypassItem && level < 195 && StudyBasic(f, used) * 3 < int{level} * 2) return refuse("基本武功等级不足");
    if (f.holdsBypassItem) return v.accepted = true, v;
    // The experience needed grows with the square of the level: level 100 needs 50000, level 200
    // needs 200000. Starting the product with an int64_t keeps it from overflowing at the top of
    // the 16-bit range.
    if (f.combatExp >= int64_t{5} * level * level) return v.accepted = true, v;
    return refuse("实战经验不足");
}

// Art-table facts come first and need no role. With no own role the rest keeps its defaults, so
// the levels are 0 and carries is empty.
LogoutStudyFacts OwnLogoutStudyFacts(uint16_t art) {
    LogoutStudyFacts f;
    if (const TVy_KFManager* kf = KFManager()) {
        f.category = kf->GetArtCategory(art);
        const int32_t index = kf->FindArtIndex(art);
        if (const KFAtrRecord* rec = index >= 0 ? kf->AttributeAt(index) : nullptr) {
            f.artKnown = true;
            // Arts below 10000 name up to three basic arts in Raw[7] to Raw[9], where 0 marks an
            // unused place. From 10000 on the art stands for itself: its table index plus one is
            // the number, so index 5 gives basic art 6.
            if (art < 10000) {
                for (size_t b = 7; b <= 9; ++b)
                    if (rec->Raw[b] != 0) f.basicArts.push_back(rec->Raw[b]);
            } else {
                f.basicArts.push_back(index + 1);
            }
        }
    }
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return f;
    f.castrated = role->Attr37 == 1;
    for (size_t n = 0; n < 15; ++n) {
        f.basicLevels[n] = role->Skills[n].Level;
        f.basicValues[n] = role->Skills[n].Experience;
    }
    f.holdsBypassItem = role->CompareItemCount(40787, 0, 1);
    f.maxJing = role->JingMax;
    f.maxQi = role->QiMax;
    f.maxShen = role->ShenMax;
    f.combatExp = role->Attr43;
    f.jianghuExp = role->Attr68;
    f.composure = role->Attr34;
    f.alertness = role->Attr35;
    f.sectSkill = role->Attr73;
    f.sectId = role->GetFactionId();
    // The callback keeps the raw role pointer, so the facts may be used only while that role
    // exists. CheckStudy uses them up within one expression.
    f.carries = [role](uint16_t item) { return role->CompareItemCount(item, 0, 1); };
    f.onlineCounter = OnlineTime();
    return f;
}

TLix_LogoutStudy::TLix_LogoutStudy() {
    Left = 230;
    Top = 85;
    Width = 290;
    Height = 300;
    Picture = MenuPictureIndex("add011");
    auto* close = new Tqo_Button(this);
    close->SetBounds(294, 3, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    auto* study = new Tqo_Button(this);
    study->SetBounds(124, 260, 48, 20);
    study->Picture = MenuPictureIndex("log011");
    study->OnClick = [this] { StartStudy(); };
    Scroll = std::make_unique<TLix_Scroll2>(this, 1);
    Scroll->PageSize = 1;
    Scroll->TrackPicture = MenuPictureIndex("scr004");
    Scroll->SetTrack(Left + 305, Top + 64, 10, 172);  // the track is drawn at screen positions
    Scroll->StandardLook = 1;
    Scroll->UpButton->SetBounds(296, 42, 12, 12);
    Scroll->UpButton->Picture = MenuPictureIndex("scr007");
    Scroll->UpButton->Visible = true;
    Scroll->DownButton->SetBounds(296, 232, 12, 12);
    Scroll->DownButton->Picture = MenuPictureIndex("scr008");
    Scroll->DownButton->Visible = true;
    Scroll->Thumb->SetBounds(297, 33, 10, 10);
    Scroll->Thumb->Picture = MenuPictureIndex("scr005");
    Scroll->Thumb->Visible = true;
    Scroll->Thumb->SetMinPos(56);
    Scroll->Thumb->SetMaxPos(222);
}

// Defined here because the header only forward-declares TLix_Scroll2, and unique_ptr needs the
// complete type to delete it.
TLix_LogoutStudy::~TLix_LogoutStudy() = default;

int32_t TLix_LogoutStudy::FirstRow() const { return Scroll ? Scroll->Position : 0; }

void TLix_LogoutStudy::Open() {
    Rows.clear();
    Selected = -1;
    if (const Tqo_Role* role = OwnRole()) {
        for (const TMartialArt& a : role->MartialArts) {
            if (a.ArtId == 0 || a.ArtId == 2501) continue;
            Rows.push_back({KFManager() ? KFManager()->GetArtName(a.ArtId, 0) : ByteString(), a.ArtId, a.Level, a.Experience});
        }
    }
    // The scroll position is the index of the first visible row, so its maximum is the number of
    // rows that do not fit: 12 arts give 3, and 9 or fewer give 0.
    Scroll->SetMax(std::max<int32_t>(0, static_cast<int32_t>(Rows.size()) - kStudyRows));
    SetVisible(true);
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

// The shared pointer is cleared first so that OpenLogoutStudy builds a new window instead of
// reusing a dying one. A registered form is handed to the handler to be freed later, any other is
// deleted on the spot, so no caller may touch a member afterwards.
void TLix_LogoutStudy::Close() {
    if (LogoutStudyWindow() == this) LogoutStudyWindow() = nullptr;
    if (MenuHandler() && MenuHandler()->IsRegistered(this)) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->CloseAndFreeLater(this);
    } else {
        delete this;
    }
}

bool TLix_LogoutStudy::CheckStudy(uint16_t art, uint16_t level) {
    const LogoutStudyVerdict v = CheckLogoutStudy(OwnLogoutStudyFacts(art), art, level);
    for (const ByteString& note : v.notes) Context().MessageLog().AddNote(note, 0);
    if (!v.accepted) Selected = -1;
    return v.accepted;
}

void TLix_LogoutStudy::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Any click drops the old selection first, so one beside the rows or below the last art leaves
    // nothing selected.
    Selected = -1;
    if (x < Left + 10 || x >= Left + 300) return;
    for (int32_t r = 0; r < kStudyRows; ++r) {
        const int32_t top = Top + 67 + 20 * r;
        if (y < top || y >= top + 20) continue;
        // With Top at 85, a click at y 200 falls in row 2 (192 to 211). If the list is scrolled by
        // 3, that is art index 5.
        const int32_t index = FirstRow() + r;
        if (index >= static_cast<int32_t>(Rows.size())) return;
        // Must be set before CheckStudy, which resets it to -1 on a refusal. The other way round a
        // refused row would stay selected.
        Selected = index;
        const Row& row = Rows[static_cast<size_t>(index)];
        CheckStudy(row.art, row.level);
        return;
    }
}

void TLix_LogoutStudy::StartStudy() {
    if (Selected < 0 || Selected >= static_cast<int32_t>(Rows.size())) return;
    const int32_t entry = FindBag3Item(kLogoutStudyItem);
    if (entry >= 0) Context().OwnCharacter().UseItemAt(3, entry, 0);
    if (MsgSender()) OutMessage(49, 168).Word(Rows[static_cast<size_t>(Selected)].art).Queue(*MsgSender());
    // Has to come last: it may delete the window, and the message above still reads Rows and
    // Selected.
    Close();
}

void TLix_LogoutStudy::Paint() {
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width - 10, Height}, true);
    // The picture's last 100 columns (of the window's width) close its right edge.
    DrawMenuPictureRect(Picture, Left + Width - 60, Top, platform::Rect{Width - 100, 0, Width, Height}, true);
    StudyText(Left + 125, Top + 15, 0x07FF, 0, 200, "离线练功", true);
    StudyText(Left + 10, Top + 48, 0xFFE0, 0, 150, "武功名称");
    StudyText(Left + 170, Top + 48, 0xFFE0, 0, 150, "等级/熟练度");
    StudyText(Left + 10, Top + 250, 0xFFFF, 0x0540, 300, "※请选择一套武功");
}

void TLix_LogoutStudy::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Paint();
    Scroll->DrawTrack();
    for (int32_t r = 0; r < kStudyRows; ++r) {
        const int32_t index = FirstRow() + r;
        if (index >= static_cast<int32_t>(Rows.size())) break;
        const Row& row = Rows[static_cast<size_t>(index)];
        const int32_t y = Top + 67 + 20 * r;
        // The hover colours are set after the selection colour and replace it, so a selected row
        // under the mouse looks like any other hovered row.
        int32_t colour = index == Selected ? 0xF800 : 0xFFFF, back = 0;
        if (handler.MouseX >= Left + 10 && handler.MouseX < Left + 300 && handler.MouseY >= y && handler.MouseY < y + 20) {
            colour = 0xFE04;
            back = 0xF800;
        }
        StudyText(Left + 10, y, colour, back, 150, row.name);
        StudyText(Left + 170, y, colour, back, 96, std::to_string(row.level) + "/" + std::to_string(row.proficiency));
    }
    Tqo_Form::Draw(handler);
}

void TLix_LogoutStudy::FillArtTable(const std::vector<ArtTableEntry>& records) {
    // Tested before the copy, so a list that is too long leaves the table unchanged. A shorter
    // list overwrites only the first entries, and later ones keep their earlier values.
    if (records.size() > kArtTableEntries) throw RangeError("art table: a 51st record");
    std::copy(records.begin(), records.end(), ArtTable.begin());
}

void OpenLogoutStudy() {
    if (LogoutStudyWindow() == nullptr) {
        LogoutStudyWindow() = new TLix_LogoutStudy();
        // The form is registered before Open runs, because Open asks the handler to give it focus
        // and make it modal. A window that already exists is reused, and Open refills its rows.
        if (MenuHandler()) MenuHandler()->AddForm(LogoutStudyWindow());
    }
    LogoutStudyWindow()->Open();
}

}  // namespace qc
