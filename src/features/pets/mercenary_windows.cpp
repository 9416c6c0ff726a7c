/*
 * Draws and runs the mercenary window, its action-mode list and the horse menu, and holds the
 * fixed tables of mercenary kinds, house styles and plot runs behind them. The free functions at
 * the end fill the shared mercenary window first, with records or with a plot and starting style,
 * and then open it, because ShowMode works out the page range and buttons from what is already
 * there. Painting and confirming both call RefreshShown, so the question put to the player matches
 * the page on screen. Confirmed choices go out as requests through MsgSender, mostly from answer
 * callbacks that run after the click handler has returned. Those that need the mercenary window
 * look it up again in its instance slot and do nothing to it when the slot is empty.
 */
#include "features/pets/mercenary_windows.h"

#include <string>

#include "base/bytestring.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "engine/texts/game_texts.h"
#include "features/pets/companion_state.h"
#include "features/pets/pet_window_parts.h"
#include "net/out_code_151.h"
#include "net/out_code_158.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "world/role_companions.h"

namespace qc {

namespace {

// The columns follow MercenaryKindRow: name, id, price, level, experience, qi, sprite,
// description. Ids must run on from 43001 in row order, because KindIndex finds a row by
// subtraction: 43005 gives index 4, the row priced 8000. The row number is also what a hire
// request carries, so moving a row changes what gets hired.
const std::array<MercenaryKindRow, 10> kMercenaryKindRows{{
    {"秦玉", 43001, 3000, 2, 48, 200, 10136, MercenaryBackgrounds[0].data()},
    {"本向", 43002, 5000, 4, 320, 300, 10020, MercenaryBackgrounds[1].data()},
    {"柳茜", 43003, 6000, 5, 600, 350, 10215, MercenaryBackgrounds[2].data()},
    {"小碧", 43004, 7000, 7, 1568, 450, 10317, MercenaryBackgrounds[3].data()},
    {"清玄道人", 43005, 8000, 10, 4400, 600, 10320, MercenaryBackgrounds[4].data()},
    {"无我", 43006, 10000, 12, 7488, 700, 10238, MercenaryBackgrounds[5].data()},
    {"黄娟", 43007, 13000, 16, 17408, 900, 10291, MercenaryBackgrounds[6].data()},
    {"阿竹", 43008, 14000, 18, 24624, 1000, 10078, MercenaryBackgrounds[7].data()},
    {"鹭儿", 43009, 20000, 25, 65000, 1350, 10386, MercenaryBackgrounds[8].data()},
    {"余清离", 43010, 21000, 27, 81648, 1450, 10058, MercenaryBackgrounds[9].data()},
}};

// The position in both lists is the action mode itself: the attributes page indexes them with the
// mercenary's mode, and the pick-list sends the clicked position as the new mode.
const auto kModeNames = TextPointers(MercenaryStyleNames);
const auto kModeHelp = TextPointers(MercenaryStyleHelp);

// Columns are name, floors, down payment, total price and tax. These four rows serve all twenty
// styles, so a price changed here changes for every style that points to the row.
constexpr HouseStyleRow kVillageLarge{"村庄大房子", 2, 4000000, 9000000, 20000};
constexpr HouseStyleRow kVillageSmall{"村庄小房子", 1, 3600000, 6000000, 12500};
constexpr HouseStyleRow kTownLarge{"城镇大房子", 2, 6000000, 20000000, 40000};
constexpr HouseStyleRow kTownSmall{"城镇小房子", 1, 5000000, 12000000, 25000};
// Style n sits at index n - 1. Styles 1-11 are village houses and 12-20 town houses, and each plot
// group's range of styles starts with two large ones, followed by small ones.
constexpr const HouseStyleRow* kHouseStyles[20] = {
    &kVillageLarge, &kVillageLarge, &kVillageSmall, &kVillageSmall, &kVillageSmall, &kVillageSmall, &kVillageLarge,
    &kVillageLarge, &kVillageSmall, &kVillageSmall, &kVillageSmall, &kTownLarge,   &kTownLarge,   &kTownSmall,
    &kTownSmall,    &kTownSmall,    &kTownLarge,   &kTownLarge,   &kTownSmall,    &kTownSmall};

// Each group's runs of global plot numbers, then its styles.
struct PlotRun {
    int32_t From, To;
};
// Both ends of a run belong to it. The four lists together cover 1 to 384 without gap or overlap,
// so a plot has exactly one group; keep that true when editing a run, since a gap would make its
// plots unbuildable.
constexpr PlotRun kGroup1[] = {{1, 18},    {24, 41},   {47, 64},   {70, 87},   {93, 110},
                               {116, 133}, {139, 156}, {162, 179}, {273, 290}, {296, 313}};
constexpr PlotRun kGroup2[] = {{19, 23},   {42, 46},   {65, 69},   {88, 92},   {111, 115},
                               {134, 138}, {157, 161}, {180, 184}, {291, 295}, {314, 318}};
constexpr PlotRun kGroup3[] = {{185, 196}, {207, 218}, {229, 240}, {251, 262}, {319, 330}, {341, 352}, {363, 374}};
constexpr PlotRun kGroup4[] = {{197, 206}, {219, 228}, {241, 250}, {263, 272}, {331, 340}, {353, 362}, {375, 384}};
// Indexed by group number, with entry 0 as filler for "no group". Group 2, for example, allows
// styles 7 to 11, both included.
constexpr int32_t kGroupFirstStyle[5] = {0, 1, 7, 12, 17};
constexpr int32_t kGroupLastStyle[5] = {0, 6, 11, 16, 20};

// The array is taken by reference so that its length is deduced; the run lists hold ten or seven
// entries.
template <size_t N>
bool InRuns(const PlotRun (&runs)[N], int32_t plot) {
    for (const PlotRun& r : runs)
        if (plot >= r.From && plot <= r.To) return true;
    return false;
}

void MercNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

Tqo_OKCancelForm* MercQuestion() {
    return &Required(OKCancelForm());
}

// Label 0xFFE0 and value 0xFFFF texts of the page, relative to the window.
void MercLabel(const Tqo_Form& f, int32_t x, int32_t y, const ByteString& text, int32_t wrap = 80) {
    DrawSizedText(0, f.Left + x, f.Top + y, 0, 0xFFE0, 0, wrap, 20, text, true);
}
// The wrap width grows with the text at 20 per byte, so a 7-byte value gets 140, where MercLabel
// uses a width chosen by its caller.
void MercValue(const Tqo_Form& f, int32_t x, int32_t y, const ByteString& text) {
    DrawSizedText(0, f.Left + x, f.Top + y, 0, 0xFFFF, 0, 20 * static_cast<int32_t>(text.size()), 20, text, true);
}
// The limit counts bytes, not characters, and y moves down 20 for each line. Empty text draws
// nothing.
void MercLines(const Tqo_Form& f, int32_t x, int32_t y, const ByteString& text, size_t limit, uint16_t colour) {
    for (const ByteString& line : Tzv_MercenaryForm::CutLines(text, limit)) {
        DrawSizedText(0, f.Left + x, f.Top + y, 0, colour, 0, 20 * static_cast<int32_t>(line.size()), 20, line, true);
        y += 20;
    }
}
ByteString Num(int64_t v) { return std::to_string(v); }

Tqo_Button* MercButton(Tqo_GrBasic* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                       Notification click) {
    return AddPetButton(parent, x, y, w, h, picture, std::move(click));
}

// Last step of hiring, run when the name prompt is answered. The kind is looked up from Shown at
// that moment and sent as a row number from 1, so id 43003 goes out as 3. An id that is not in the
// table sends nothing. The window is hidden whether the player confirmed or cancelled.
void HireNameAnswered(bool ok, const ByteString& name) {
    Tzv_MercenaryForm* form = Zv_MercenaryForm();
    if (form == nullptr) return;
    if (ok) {
        const auto& kinds = MercenaryKindTable();
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].Id == form->Shown.Id) {
                if (MsgSender() != nullptr) SendMercenaryHire(*MsgSender(), static_cast<int64_t>(i + 1), name);
                break;
            }
    }
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(form);
}
}  // namespace

const std::array<MercenaryKindRow, 10>& MercenaryKindTable() { return kMercenaryKindRows; }

// Any number outside 1-20 falls back to style 1, so the index stays inside the table. Style 12
// reads index 11, the large town house.
const HouseStyleRow& HouseStyle(int32_t style) {
    return *kHouseStyles[style >= 1 && style <= 20 ? style - 1 : 0];
}

// As the runs do not overlap, the order of the tests does not matter. Plot 18 gives 1, plot 19
// gives 2, and a number outside 1-384 gives 0.
int32_t PlotStyleGroup(int32_t plot) {
    if (InRuns(kGroup1, plot)) return 1;
    if (InRuns(kGroup2, plot)) return 2;
    if (InRuns(kGroup3, plot)) return 3;
    if (InRuns(kGroup4, plot)) return 4;
    return 0;
}

// The counterpart of PlotStyleGroup: a house may be built when both give the same group other than
// 0. Style 11 gives 2 and style 12 gives 3.
int32_t StyleGroup(int32_t style) {
    for (int32_t g = 1; g <= 4; ++g)
        if (style >= kGroupFirstStyle[g] && style <= kGroupLastStyle[g]) return g;
    return 0;
}

// The sheet has seven cells of 170 by 113 to a row. Style 10 is the third cell of the second row:
// x = (10 - 8) * 170 = 340, y = 113, so the result is 340, 113, 510, 226. The number is not
// range-checked here; callers pass 1 to 20.
platform::Rect HousePreviewRect(int32_t s) {
    int32_t x = 0, y = 0;
    if (s <= 7) x = (s - 1) * 170;
    else if (s <= 14) x = (s - 8) * 170, y = 113;
    else x = (s - 15) * 170, y = 226;
    return platform::Rect{x, y, x + 170, y + 113};
}

// The slots start as null. The accessors below return them by reference so that EnsurePetWindow
// can fill them, while answer callbacks read them directly and must allow for null.
struct FeaturesPetsMercenaryInstances {
    Tzv_MercenaryForm* MercenaryForm = nullptr;
    Tzv_ListForm* ActionModeList = nullptr;
    Tqo_HorseNameForm* HorseNameForm = nullptr;
};

Tzv_MercenaryForm*& Zv_MercenaryForm() { return Instance<FeaturesPetsMercenaryInstances>().MercenaryForm; }
Tzv_ListForm*& Zv_ActionModeList() { return Instance<FeaturesPetsMercenaryInstances>().ActionModeList; }
Tqo_HorseNameForm*& Qo_HorseNameForm() { return Instance<FeaturesPetsMercenaryInstances>().HorseNameForm; }
Tzv_MercenaryForm& MercenaryWindow() { return EnsurePetWindow(Zv_MercenaryForm()); }

// ---- the mercenary window ----------------------------------------------------------

Tzv_MercenaryForm::Tzv_MercenaryForm() {
    SetBounds(120, 50, 599, 422);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("alf001");
    CloseButton = AddPetCloseButton(this, 552, 30);
    ConfirmButton = MercButton(this, 165, 350, 56, 30, "saf001", [this] { ConfirmClicked(); });
    CancelButton = MercButton(this, 365, 350, 56, 30, "saf002", [this] {
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
    });
    PrevButton = MercButton(this, 30, 310, 25, 25, "map011", [this] { PrevPage(); });
    NextButton = MercButton(this, 545, 310, 25, 25, "map012", [this] { NextPage(); });
}

// Relies on the ids being consecutive. 43010 gives 9, while 43011 or a small positive id such as 5
// gives -1, which callers must test before indexing. An id of 0 or less counts as the first kind.
int32_t Tzv_MercenaryForm::KindIndex(int32_t kindId) {
    if (kindId <= 0) return 0;
    const int32_t i = kindId - 43001;
    return i >= 0 && i < 10 ? i : -1;
}

// Matches the id exactly, so an id of 0 gives sprite 0 here although KindIndex maps it to the
// first kind.
int32_t Tzv_MercenaryForm::SpriteOfKind(int32_t kindId) {
    for (const MercenaryKindRow& k : kMercenaryKindRows)
        if (k.Id == kindId) return k.Sprite;
    return 0;
}

// The cut comes after the character that passes the limit, so a line can be one or two bytes
// longer than the limit. With a limit of 20, a 30-byte text of two-byte characters reaches 20,
// which is not past the limit, and stops at 22.
size_t Tzv_MercenaryForm::GbkCutLength(const ByteString& text, size_t limit) {
    if (text.size() + 1 <= limit) return text.size();
    size_t i = 0;
    while (i < text.size()) {
        // A lead byte that is the last byte of the text counts as one, which keeps the result
        // within the text.
        i += IsGbkLead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i > limit) break;
    }
    return i;
}

// Text that is not empty always yields a cut of at least one byte, so the loop ends. Fifty bytes
// of two-byte characters with a limit of 20 become lines of 22, 22 and 6 bytes.
std::vector<ByteString> Tzv_MercenaryForm::CutLines(const ByteString& text, size_t limit) {
    std::vector<ByteString> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t n = GbkCutLength(text.substr(at), limit);
        lines.push_back(text.substr(at, n));
        at += n;
    }
    return lines;
}

// Records must be filled before this call, since the page range comes from them; for the house
// page, CurrentPage must be set instead, because it is kept here while the other modes go back to
// page 0.
void Tzv_MercenaryForm::ShowMode(uint8_t mode) {
    Mode = mode;
    // House pages are style numbers from 1, whereas pages in the other modes are indexes into
    // Records from 0.
    if (mode == kHouse) {
        FirstPage = 1;
        LastPage = 20;
    } else {
        FirstPage = 0;
        // The empty test matters because size() is unsigned and 0 - 1 would wrap. Ten records give
        // pages 0 to 9.
        LastPage = static_cast<uint8_t>(Records.empty() ? 0 : Records.size() - 1);
        CurrentPage = 0;
    }
    UpdatePageButtons();
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->CancelHide(this);
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Modality is released only when this window holds it, so another modal window keeps its state.
// Without a menu handler the form is simply marked invisible.
void Tzv_MercenaryForm::CloseModal() {
    if (MenuHandler() == nullptr) return void(Visible = false);
    if (MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    MenuHandler()->HideLater(this);
}

// In house mode the ends are 1 and 20, not the ends of the plot's group, so an arrow can stay
// enabled at a group's edge; HoldHousePage then brings the page back.
void Tzv_MercenaryForm::UpdatePageButtons() {
    PrevButton->Enabled = CurrentPage != FirstPage;
    NextButton->Enabled = CurrentPage != LastPage;
}

void Tzv_MercenaryForm::PrevPage() {
    if (CurrentPage > FirstPage) --CurrentPage;
    UpdatePageButtons();
    if (Mode == kHouse) HoldHousePage();
}

void Tzv_MercenaryForm::NextPage() {
    if (CurrentPage < LastPage) ++CurrentPage;
    UpdatePageButtons();
    if (Mode == kHouse) HoldHousePage();
}

// Runs after each page step in house mode. For a plot of group 2, stepping back from style 7
// reaches 6 and is put back to 7. A plot in no group can page through all twenty styles. The
// preview is set last so that it follows the corrected page.
void Tzv_MercenaryForm::HoldHousePage() {
    if (const int32_t g = PlotStyleGroup(HousePlot); g != 0) {
        if (CurrentPage < kGroupFirstStyle[g]) CurrentPage = kGroupFirstStyle[g];
        if (CurrentPage > kGroupLastStyle[g]) CurrentPage = kGroupLastStyle[g];
    }
    if (CurrentPage < 1 || CurrentPage > 20) CurrentPage = 1;
    PreviewRect = HousePreviewRect(CurrentPage);
}

// Clearing the price first means that only a hire page with a known kind shows one. A page outside
// Records leaves an empty record rather than the previous page's values.
void Tzv_MercenaryForm::RefreshShown() {
    ShownPrice = 0;
    if (Mode == kAttributes) {
        // Read from the own character on each call, so changes in qi or experience appear while
        // the page is open.
        const TRoleMercenary& m = ActiveMercenary(OwnCompanions());
        Shown = PetService::MercenaryRecord{m.Id, m.Name, static_cast<uint8_t>(m.Level), m.Experience, m.Qi, m.QiMax,
                                            m.ActionMode};
    } else if (CurrentPage >= 0 && CurrentPage < static_cast<int32_t>(Records.size())) {
        Shown = Records[static_cast<size_t>(CurrentPage)];
        Shown.Level = static_cast<uint8_t>(Shown.Level);
        // Page 2 of the hire list holds id 43003, so k is 2 and the price 6000.
        if (const int32_t k = KindIndex(Shown.Id); Mode == kHire && k >= 0) ShownPrice = kMercenaryKindRows[k].Price;
    } else {
        Shown = {};
    }
}

void Tzv_MercenaryForm::Paint() {
    RefreshShown();
    DrawMenuPicture(Picture, Left, Top, true);
    static const char* const kTitles[4][4] = {
        {"佣", "兵", "属", "性"}, {"雇", "用", "佣", "兵"}, {"领", "取", "佣", "兵"}, {"购", "买", "房", "屋"}};
    // House mode is 6 but uses title row 3; modes 0 to 2 use their own row, and any other mode
    // draws no title.
    const int32_t t = Mode == kHouse ? 3 : Mode <= kClaim ? Mode : -1;
    if (t >= 0)
        for (int32_t i = 0; i < 4; ++i)
            DrawSizedText(2, Left + 136 + 100 * i, Top + 20, 1, 0xFFE0, 0, 24, 24, kTitles[t][i], true);
    if (Mode == kHouse) {
        const HouseStyleRow& s = HouseStyle(CurrentPage);
        MercLabel(*this, 80, 100, "房屋种类", 160);
        MercValue(*this, 160, 100, s.Name);
        MercLabel(*this, 80, 140, "楼层");
        MercValue(*this, 120, 140, Num(s.Floors));
        MercLabel(*this, 80, 180, "房屋税金", 160);
        MercValue(*this, 160, 180, Num(s.Tax) + " 两");
        // The label list is in the opposite order to the drawing: entry 1 names the down payment,
        // entry 0 the total price.
        MercLabel(*this, 80, 260, ByteString(HousePriceLabels[1]));
        MercValue(*this, 160, 260, Num(s.DownPayment) + " " + " 两");
        MercLabel(*this, 80, 300, ByteString(HousePriceLabels[0]));
        MercValue(*this, 160, 300, Num(s.TotalPrice) + " " + " 两");
        MercLabel(*this, 260, 100, "说明");
        MercLines(*this, 260, 120, HouseStyleDescriptions[CurrentPage >= 1 && CurrentPage <= 20 ? CurrentPage - 1 : 0].data(), 20, 0xFFFF);
        const ByteString counter = Num(CurrentPage) + "/20";
        const auto n = static_cast<int32_t>(counter.size());
        // The start moves left 8 for each byte, so the counter's right side stays near 515 as it
        // grows: "7/20" starts at 483 and "12/20" at 475.
        DrawSizedText(0, Left + 515 - 8 * n, Top + 90, 0, 0xFFFF, 0, 20 * n, 20, counter, true);
        DrawMenuPictureRect(MenuPictureIndex("home07"), 450, 260, PreviewRect, true);
        return;
    }
    if (Mode > kClaim) return;
    MercLabel(*this, 80, 100, "姓名");
    MercValue(*this, 120, 100, Shown.Name);
    MercLabel(*this, 80, 130, "等级");
    MercValue(*this, 120, 130, Num(Shown.Level));
    MercLabel(*this, 80, 160, "经验值");
    // Experience and qi are printed as unsigned 32-bit numbers, so a stored -1 would appear as
    // 4294967295.
    MercValue(*this, 140, 160, Num(static_cast<uint32_t>(Shown.Experience)));
    MercLabel(*this, 80, 190, "气/气Max");
    MercValue(*this, 100, 210, Num(static_cast<uint32_t>(Shown.Qi)) + "/" + Num(static_cast<uint32_t>(Shown.MaxQi)));
    if (Mode == kAttributes) {
        MercLabel(*this, 80, 240, "行动模式");
        const auto m = static_cast<uint8_t>(Shown.ActionMode);
        // The mode comes from character data, so it is checked against the eight entries before it
        // is used as an index.
        if (m < 8) MercLines(*this, 100, 260, ByteString(kModeNames[m]) + "(" + kModeHelp[m] + ")", 30, 0xFFFF);
    } else if (Mode == kHire) {
        MercLabel(*this, 80, 300, "价钱");
        MercValue(*this, 120, 300, Num(ShownPrice) + " " + "两");
    }
    MercLabel(*this, 220, 100, "说明");
    const int32_t k = KindIndex(Shown.Id);
    if (k >= 0) MercLines(*this, 260, 120, kMercenaryKindRows[k].Description, 20, 0xFFFF);
    if (Mode == kHire) {
        const ByteString counter = Num(CurrentPage + 1) + "/" + Num(LastPage + 1);
        const auto n = static_cast<int32_t>(counter.size());
        DrawSizedText(0, Left + 515 - 8 * n, Top + 90, 0, 0xFFFF, 0, 20 * n, 20, counter, true);
    }
    const int32_t sprite = SpriteOfKind(Shown.Id);
    // The preview steps through frames 0 to 6 and starts over. The step is taken while painting,
    // so the animation stands still when the window is not drawn.
    if (TickPassed(TickNow(), LastFrameTime, 150)) {
        Frame = Frame >= 6 ? 0 : Frame + 1;
        LastFrameTime = TickNow();
    }
    if (Mode != kAttributes && MainRole() != nullptr && UiSurface() != nullptr) {
        int32_t y = 300;
        // Some sprites need a different height from the usual 300; a new kind in the table gets
        // 300 unless its sprite is added here.
        if (sprite == 10020 || sprite == 10238 || sprite == 10317 || sprite == 10320) y = 315;
        else if (sprite == 10386) y = 290;
        MainRole()->DrawNpcPreview(550, y, this, sprite, 4, 3, Frame, *UiSurface(), platform::Rect{}, 0);
    }
}

namespace {
// The two text buttons of the attributes page, relative to the window.
constexpr platform::Rect kDismissRect{140, 350, 204, 370};
constexpr platform::Rect kModeRect{340, 350, 436, 370};
// Takes a screen point and adds the window's position to the rectangle. Right and bottom are
// exclusive. Drawing and clicking share this test, so the text that lights up is the one that
// reacts.
bool InMercRect(const Tqo_Form& f, const platform::Rect& r, int32_t x, int32_t y) {
    return x >= f.Left + r.Left && x < f.Left + r.Right && y >= f.Top + r.Top && y < f.Top + r.Bottom;
}
}  // namespace

void Tzv_MercenaryForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const bool attributes = Mode == kAttributes;
    if (attributes) {
        const auto textButton = [&](const platform::Rect& r, int32_t wrap, const char* text) {
            const bool over = InMercRect(*this, r, handler.MouseX, handler.MouseY);
            DrawSizedText(0, Left + r.Left, Top + r.Top, 0, over ? 0xF800 : 0x07E0, 0, wrap, 20, text, !over);
        };
        textButton(kDismissRect, 160, "解雇佣兵");
        textButton(kModeRect, 240, "更改行动模式");
    }
    // Set on every draw, before the base class draws, so that a change of mode takes effect in the
    // same frame. The attributes page has its two text buttons instead.
    for (Tqo_Button* b : {ConfirmButton, CancelButton, PrevButton, NextButton}) b->Visible = !attributes;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// The other pages work through real buttons, so a press on the form itself matters only on the
// attributes page.
void Tzv_MercenaryForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Mode != kAttributes) return;
    if (InMercRect(*this, kDismissRect, x, y)) AskDismissal();
    else if (InMercRect(*this, kModeRect, x, y)) ActionModes().ShowActionModes();
}

void Tzv_MercenaryForm::AskDismissal() {
    Tqo_OKCancelForm* question = MercQuestion();
    if (question == nullptr) return;
    // ShowMercenaryRecord leaves one record behind, and its name is used here; with no records the
    // question has an empty name.
    const ByteString name = Records.empty() ? ByteString() : Records.front().Name;
    question->AskOkCancel(0, "是否解雇佣兵-" + name + "?", [](bool ok, int32_t) {
        if (!ok) return;
        // The place is read when the player answers, not when the question opens, so it is the
        // mercenary active at that moment.
        const uint8_t place = OwnCompanions().ActiveMercenary;
        if (MsgSender() != nullptr) SendMercenaryDismissChoice(*MsgSender(), place);
        if (Zv_MercenaryForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Zv_MercenaryForm());
    });
}

Tzv_ListForm& Tzv_MercenaryForm::ActionModes() { return EnsurePetWindow(Zv_ActionModeList()); }

void Tzv_MercenaryForm::ConfirmClicked() {
    // Brings price and name up to date with the page in case it was turned since the last paint.
    RefreshShown();
    if (Mode == kHouse) {
        const HouseStyleRow& s = HouseStyle(CurrentPage);
        // A plot outside the runs is refused for every style. Otherwise the groups must agree:
        // plot 200 is in group 4, so styles 17 to 20 pass.
        if (PlotStyleGroup(HousePlot) == 0 || PlotStyleGroup(HousePlot) != StyleGroup(CurrentPage))
            return MercNote("此房屋款式不能在此空地建造 请注意家的种类及家的方向");
        const uint32_t money = OwnRole() != nullptr ? OwnRole()->Money : 0;
        // Only the down payment is compared, and having exactly that amount is enough. Without an
        // own role, money counts as 0 and the purchase is refused.
        if (s.DownPayment > money) return MercNote("你的金钱不足, 购买失败");
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(this);
        // The plot travels as the low byte of its number within the map, not as the global number
        // used for the style check.
        if (MsgSender() != nullptr) SendMercenaryStation(*MsgSender(), HousePlotInMap & 0xFF, CurrentPage);
        return;
    }
    // The attributes page has nothing to confirm, so no question is fetched and the click ends
    // here.
    Tqo_OKCancelForm* question = Mode == kHire || Mode == kClaim ? MercQuestion() : nullptr;
    if (question == nullptr) return;
    if (Mode == kHire) {
        // Hiring takes two answers: this one and then the name. Declining hides the window;
        // agreeing leaves it open, because HireNameAnswered still needs its Shown record.
        question->AskOkCancel(0, "是否花费" + Num(ShownPrice) + "雇用佣兵", [](bool ok, int32_t) {
            if (!ok) {
                if (Zv_MercenaryForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->HideLater(Zv_MercenaryForm());
                return;
            }
            Required(TextInputForm());
            TextInputForm()->PromptText("请输入佣兵姓名后按下确定(以后不能修改)", HireNameAnswered);
        });
    } else if (Mode == kClaim) {
        question->AskOkCancel(0, "是否领取佣兵-" + Shown.Name, [](bool ok, int32_t) {
            Tzv_MercenaryForm* form = Zv_MercenaryForm();
            if (form == nullptr) return;
            // Pages count from 0 and the request from 1, so the first page claims number 1. The
            // window is hidden after either answer.
            if (ok && MsgSender() != nullptr) SendMercenaryClaim(*MsgSender(), form->CurrentPage + 1);
            if (MenuHandler() != nullptr) MenuHandler()->HideLater(form);
        });
    }
}

// ---- the action-mode list ------------------------------------------------------------

Tzv_ListForm::Tzv_ListForm() {
    SetBounds(300, 150, 238, 150);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("add006");
    CloseButton = AddPetCloseButton(this, 212, 10);
}

void Tzv_ListForm::ShowActionModes() {
    // The current mode is copied when the list opens. A choice does not update it here, so the
    // highlight follows the character's data at the next opening.
    CurrentMode = ActiveMercenary(OwnCompanions()).ActionMode;
    // Assigning replaces the old entries, so opening the list again does not add them twice.
    Options.assign(std::begin(kModeNames), std::end(kModeNames));
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->CancelHide(this);
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Options fill two columns of four, top to bottom. Option 5 starts at Left + 130 and Top + 43 + 21
// = Top + 64. A hit area is 80 by 13 in rows 21 apart, so the 8 between rows select nothing.
int32_t Tzv_ListForm::OptionAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < static_cast<int32_t>(Options.size()) && i < 8; ++i) {
        const int32_t ox = Left + (i < 4 ? 30 : 130), oy = Top + 43 + 21 * (i % 4);
        if (x >= ox && x < ox + 80 && y >= oy && y < oy + 13) return i;
    }
    return -1;
}

void Tzv_ListForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, false);
    DrawSizedText(0, Left + 46, Top + 15, 0, 0x0841, 0, 224, 20, Title, true);
}

void Tzv_ListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t over = OptionAt(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < static_cast<int32_t>(Options.size()) && i < 8; ++i) {
        // Must stay the same as the position in OptionAt, or the mouse would pick a different
        // option from the one drawn under it.
        const int32_t ox = Left + (i < 4 ? 30 : 130), oy = Top + 43 + 21 * (i % 4);
        // The hovered look wins over the colour of the current mode when both fall on one option.
        if (i == over) DrawSizedText(0, ox, oy, 0, 0xFFE0, 0xF800, 244, 20, Options[static_cast<size_t>(i)], false);
        else
            DrawSizedText(0, ox, oy, 0, i == CurrentMode ? 0xF800 : 0x001F, 0, 228, 20, Options[static_cast<size_t>(i)],
                          true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzv_ListForm::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    const int32_t option = OptionAt(x, y);
    // A press beside the options sends nothing and leaves the list open.
    if (option < 0) return;
    if (MsgSender() != nullptr) SendMercenaryListChoice(*MsgSender(), option);
    // The close button takes the click and closes the list when its pressed look ends.
    CloseButton->MouseDown(shift, x, y);
}

// ---- the horse's menu ------------------------------------------------------------------

Tqo_HorseNameForm::Tqo_HorseNameForm() {
    SetBounds(290, 180, 238, 210);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("add005");
    const auto modal = [this](int32_t x, const char* picture, Notification click) {
        auto* b = new Tqo_ModalButton(this);
        b->SetBounds(x, 165, 48, 20);
        b->Picture = MenuPictureIndex(picture);
        b->OnClick = std::move(click);
        b->Visible = b->Enabled = true;
        return b;
    };
    // Kept in a member because Open gives it the focus; the cancel button is not needed again, so
    // its pointer is dropped.
    OkButton = modal(50, "yes001", [this] { Act(); });
    modal(135, "yes002", [] {});  // cancel only hides the menu
}

// The hit width is 16 for each byte of the entry's text, the same factor Paint uses. Entry 1
// covers y 65 to 80, and the 4 between entries belong to none.
int32_t Tqo_HorseNameForm::EntryAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < static_cast<int32_t>(HorseMenu.size()); ++i) {
        const int32_t length = static_cast<int32_t>(HorseMenu[i].size());
        if (x >= 40 && x < 40 + 16 * length && y >= 45 + 20 * i && y < 61 + 20 * i) return i;
    }
    return -1;
}

// Chosen is not reset, so the menu reopens with the entry picked last time; at first that is entry
// 0.
void Tqo_HorseNameForm::Open() {
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(OkButton);
}

void Tqo_HorseNameForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawSizedText(0, Left + 20, Top + 20, 0, 2113, 0, 320, 18, "请选择项目", true);
    // EntryAt expects window coordinates, so the window's position is taken off here and in
    // MouseDown.
    const int32_t hovered = MenuHandler() != nullptr ? EntryAt(MenuHandler()->MouseX - Left, MenuHandler()->MouseY - Top) : -1;
    for (int32_t i = 0; i < static_cast<int32_t>(HorseMenu.size()); ++i) {
        const ByteString text(HorseMenu[i]);
        const int32_t width = 16 * static_cast<int32_t>(text.size());
        const bool lit = i == hovered;
        const int32_t colour = lit ? 31 : i == Chosen ? 0xF800 : 2113;
        DrawSizedText(0, Left + 40, Top + 45 + 20 * i, 0, colour, lit ? 2016 : 0, width, 18, text, !lit);
    }
}

void Tqo_HorseNameForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// A press only selects; nothing is sent until OK runs Act. A press beside the entries keeps the
// earlier choice, so Chosen never becomes -1.
void Tqo_HorseNameForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t entry = EntryAt(x - Left, y - Top);
    if (entry >= 0) Chosen = entry;
}

// The action depends on the entry's position in HorseMenu: 0 renames and 1 discards, so reordering
// those texts would swap the requests. Other entries do nothing. Each request waits for a
// confirmed answer.
void Tqo_HorseNameForm::Act() {
    if (Chosen == 0) {
        Context().Windows().PromptText("请输入新名字", [](bool ok, const ByteString& text) {
            if (ok && MsgSender() != nullptr) SendHorseRename(*MsgSender(), text);
        });
    } else if (Chosen == 1) {
        Context().Questions().AskOkCancel(0, "确定要丢弃马匹吗？", [](bool ok, int32_t) {
            if (ok && MsgSender() != nullptr) SendHorseDiscard(*MsgSender());
        });
    }
}

// ---- the service's operations -----------------------------------------------------------

void ShowMercenaryRecord(const PetService::MercenaryRecord& record, bool inBattle) {
    Tzv_MercenaryForm& form = MercenaryWindow();
    // The own character holds the active mercenary's values; the caller's record stands
    // in for a mercenary the places do not hold.
    const TRoleMercenary& m = ActiveMercenary(OwnCompanions());
    PetService::MercenaryRecord r = record;
    // An id of 0 means no active mercenary; only then are the caller's values used.
    if (m.Id != 0) r = PetService::MercenaryRecord{m.Id, m.Name, m.Level, m.Experience, m.Qi, m.QiMax, m.ActionMode};
    r.Name = CutGbk(r.Name, 10);
    // Leaves exactly one record, which makes page 0 the only page and supplies the name for the
    // dismissal question.
    form.Records.assign(1, r);
    // In battle only the action-mode list opens; the mercenary window is filled but not shown.
    if (inBattle) form.ActionModes().ShowActionModes();
    else form.ShowMode(Tzv_MercenaryForm::kAttributes);
}

void ShowMercenaryHireList() {
    Tzv_MercenaryForm& form = MercenaryWindow();
    // Cleared first so that reopening still gives ten pages. Records follow the table's order, so
    // page i is row i.
    form.Records.clear();
    for (const MercenaryKindRow& k : kMercenaryKindRows)
        form.Records.push_back(PetService::MercenaryRecord{k.Id, k.Name, k.Level, k.Experience, k.Qi, k.Qi, 0});
    MercenaryRequestedPage() = Tzv_MercenaryForm::kHire;
    form.ShowMode(Tzv_MercenaryForm::kHire);
}

void ShowHousePurchasePage(int32_t globalPlot, int32_t plotInMap) {
    Tzv_MercenaryForm& form = MercenaryWindow();
    form.HousePlot = globalPlot;
    form.HousePlotInMap = plotInMap;
    // A plot in no group opens on the first style; confirm refuses every style there.
    const int32_t group = PlotStyleGroup(globalPlot);
    // Plot, page and preview are set before ShowMode, which keeps the page and sets the arrows
    // from it. Plot 210 is in group 3, so the page opens on style 12 with its preview at x 680, y
    // 113.
    form.CurrentPage = group != 0 ? kGroupFirstStyle[group] : 1;
    form.PreviewRect = HousePreviewRect(form.CurrentPage);
    form.ShowMode(Tzv_MercenaryForm::kHouse);
    Context().Scene().FinishEffect();
}

void ShowHorseNameMenu() {
    EnsurePetWindow(Qo_HorseNameForm()).Open();
}

}  // namespace qc
