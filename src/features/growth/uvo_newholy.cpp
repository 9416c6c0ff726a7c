/*
 * Shows a hall's beast, lists the carried items it can eat, sends feeding requests and asks for
 * the money value of one feeding unit. The beast window copies its record once, when it is built;
 * later totals arrive through the installed link and overwrite the copied experience. A click on
 * its feed area opens the feeding window and closes the beast window. From there an item click
 * leads to the shared number prompt, whose answer sends the request. Three shared pointers track
 * the open windows, and closing hands a window over for freeing only while its pointer still names
 * it.
 */
#include "features/growth/uvo_newholy.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/holy_beast_link.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "features/growth/growth_controls.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/mav_grid.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

// The open beast window takes the server's new feeding totals.
class GrowthHolyBeastWindow final : public HolyBeastWindowLink {
public:
    void FeedingTotal(int32_t total) override;
};

// The accessors below return references into this one instance, so opening code can fill a pointer
// and closing code can pass that same pointer on to be freed. Link lives here as well because the
// installed hook keeps its address.
struct FeaturesGrowthNewHolyInstances {
    Tuvo_NewHoly* Beast = nullptr;
    Tuvo_HolyGrowItem* Feeding = nullptr;
    TInputEditForm* Amount = nullptr;
    GrowthHolyBeastWindow Link;
};

Tuvo_NewHoly*& NewHolyWindow() { return Instance<FeaturesGrowthNewHolyInstances>().Beast; }
Tuvo_HolyGrowItem*& HolyGrowItemWindow() { return Instance<FeaturesGrowthNewHolyInstances>().Feeding; }
TInputEditForm*& FeedAmountWindow() { return Instance<FeaturesGrowthNewHolyInstances>().Amount; }

// With no beast window open the total is dropped here, as the window copies the record anew when
// it is next built. At level 5 BarWidth replaces the total with 375000 on the next draw.
void GrowthHolyBeastWindow::FeedingTotal(int32_t total) {
    if (NewHolyWindow() != nullptr) NewHolyWindow()->Experience = total;
}

namespace {

const auto kHallNames = TextPointers(FortressCityNames);
// Indexed by Level - 1. The upper ends match the divisors in BarWidth: a full level 1 is 1500, and
// 1500 / 13 * 2 = 230, just past the bar's end.
constexpr std::array<const char*, 5> kRangeTexts = {
    "0                     1500", "0                     7500", "0                    75000",
    "0                   375000", "375000"};
// Screen coordinates, not offsets from the window. Draw and MouseDown share them, so picture and
// click area stay together; the width 486 - 400 = 86 and height 30 equal the part of the picture
// that is cut out.
constexpr int32_t kFeedTop = 400, kFeedLeft = 400, kFeedRight = 486, kFeedBottom = 430;

// A little-endian field of `bytes` bytes, as the feeding messages carry them.
std::string HolyLe(uint32_t v, int bytes) {
    // The lowest byte goes first: 300 in two bytes becomes 2C 01. Bits above the requested width
    // are dropped, so the caller must choose a width that holds the value.
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

void HolyNote(const char* text) { Context().MessageLog().AddNote(text, 2); }

// Does nothing until both the renderer and the surface exist. Large text uses a line height of 20,
// the other 16.
void HolyText(int32_t x, int32_t y, int32_t colour, int32_t width, const ByteString& s, bool large) {
    if (!ChineseRenderer() || !UiSurface()) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, 0, colour, 0, width, 20, s, *UiSurface(), true);
    else
        ChineseRenderer()->DrawText(x, y, 0, colour, 0, width, 16, s, *UiSurface(), true);
}

void HolyModal(Tqo_GrBasic* focus, Tqo_GrBasic* window) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(focus);
    MenuHandler()->SetModal(true, window);
}

// Modality is given up before the form is removed, so the handler is not left modal on a window it
// no longer holds. The registration test covers windows created while there was no handler.
void HolyRelease(Tqo_Form* window) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, window);
    if (MenuHandler()->IsRegistered(window)) MenuHandler()->RemoveForm(window);
}

// The beast figure's place by sprite number. Sprites the table leaves out (44016-44021
// among them) stand where most of the beasts of their range stand.
TPoint BeastFigurePlace(int32_t s) {
    auto in = [s](int32_t a, int32_t b) { return s >= a && s <= b; };
    // Single sprites must be tested before the ranges that contain them: 44005 lies within
    // 44001-44014 but stands at y 370, while its neighbour 44006 falls through to y 340.
    if (s == 41392 || s == 41395 || s == 44005 || s == 44010 || s == 44011 || s == 44015) return {320, 370};
    if (in(41391, 41396) || in(44001, 44014)) return {320, 340};
    if (in(44016, 44030)) return {280, 430};
    if (s == 44032 || s == 44037 || s == 44042 || s == 44050 || s == 44055 || s == 44060 || in(44061, 44075))
        return {350, 400};
    if (s == 44033 || s == 44038 || s == 44043) return {340, 420};
    if (s == 44034 || s == 44039 || s == 44044) return {330, 420};
    if (s == 44047 || s == 44052 || s == 44057) return {340, 400};
    return {320, 400};
}

}  // namespace

// For kind 2 the values 8002 and 8004 pass and 8003 does not.
bool IsHolyBeastFeed(int32_t feedValue, uint8_t kind) { return feedValue == 8000 + kind || feedValue == 8004; }

// ---- the beast window ----------------------------------------------------------------------

Tuvo_NewHoly::Tuvo_NewHoly(int32_t hall) : Hall(hall) {
    SetBounds(160, 60, 522, 397);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("market01");
    BindGlobal(NewHolyWindow());
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(470, 10, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->Visible = true;
    close->OnClick = [this] { CloseWindow(); };
    // The check comes before the record lookup and protects Draw too, which indexes the name
    // tables with Hall - 1 and does not test it again.
    if (Hall < 1 || Hall > 8) throw RangeError();
    const HolyBeastHall record = HolyBeastRecords().Get().Hall(Hall);
    Kind = record.Kind;
    Level = record.Level;
    Experience = record.Experience;
    Sprite = record.Figure;
    FrameTick = UiTick();
    Visible = true;
}

void Tuvo_NewHoly::Open() { HolyModal(this, this); }

// Unregisters first, then frees through the shared pointer, which may already name another window
// or none.
void Tuvo_NewHoly::CloseWindow() {
    HolyRelease(this);
    if (NewHolyWindow() == this) CloseAndFreeLater(NewHolyWindow());
}

int32_t Tuvo_NewHoly::BarWidth() {
    // One divisor for each of levels 1 to 4, sized so that a full level gives 115 steps of two
    // pixels, for example 7500 / 65 = 115.
    static constexpr std::array<int32_t, 4> kDivisors = {13, 65, 652, 3260};
    if (Level == 5) {
        Experience = 375000;
        return 229;
    }
    if (Level < 1 || Level > 4 || Experience <= 0) return 0;
    // The division comes first and drops the remainder, so the bar grows in steps of two pixels:
    // at level 1, 12 points give 0 and 700 give 53 * 2 = 106. Anything above 228 becomes the full
    // 229.
    const int32_t width = Experience / kDivisors[Level - 1] * 2;
    return width > 228 ? 229 : width;
}

void Tuvo_NewHoly::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void Tuvo_NewHoly::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const uint32_t interval = Sprite >= 44016 && Sprite <= 44030 ? 200 : 100;
    const uint32_t now = UiTick();
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. Frames run
    // from 0 to 9 and advance at most once per draw, so a late draw does not skip frames.
    if (now - FrameTick > interval) {
        Frame = Frame >= 9 ? 0 : Frame + 1;
        FrameTick = now;
    }
    // Must run before the experience text is drawn, since at level 5 the call also sets Experience
    // to 375000.
    const int32_t width = BarWidth();
    HolyText(Left + 280, Top + 70, 63488, 200, kHallNames[static_cast<size_t>(Hall - 1)], true);
    HolyText(Left + 280, Top + 100, 63488, 200, ByteString(HolyBeastNames[static_cast<size_t>(Hall - 1)]), true);
    // A level outside 1 to 10 leaves the numeral empty instead of reading past the table.
    const ByteString level = Level >= 1 && Level <= 10 ? ByteString(ChineseNumerals[Level - 1]) : ByteString();
    HolyText(Left + 280, Top + 130, 63488, 200, ByteString("等级") + "：" + level + "级", true);
    DrawMenuPictureRect(MenuPictureIndex("lote01"), kFeedLeft, kFeedTop, platform::Rect{86, 0, 172, 30}, true);
    HolyText(410, 402, 65028, 200, "喂 养", true);
    DrawMenuPicture(MenuPictureIndex("gstove1"), 400, 340, true);
    if (width > 0) DrawMenuPictureRect(MenuPictureIndex("gstove2"), 406, 346, platform::Rect{0, 0, width, 26}, true);
    HolyText(486, 326, 2016, 200, "Exp:" + std::to_string(Experience), false);
    if (MainRole() != nullptr && UiSurface() != nullptr && Sprite != 0) {
        const TPoint at = BeastFigurePlace(Sprite);
        // The preview's motion and facing for the beasts: 4 and 3.
        MainRole()->DrawNpcPreview(at.X, at.Y, this, Sprite, 4, 3, Frame, *UiSurface(), TRect{}, 0);
    }
    // Repeated on every draw, so the window takes focus and modality back if something else took
    // them since the last frame.
    Open();
    // The hover area is the filled bar's full extent, 229 by 26 pixels from 406, 346, whatever
    // part is filled. The level test guards the index into the range texts.
    if (handler.MouseX >= 406 && handler.MouseX <= 634 && handler.MouseY >= 346 && handler.MouseY <= 371 &&
        Level >= 1 && Level <= 5)
        HolyText(406, 380, 31, 300, kRangeTexts[Level - 1], false);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_NewHoly::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Compared directly with the drawn screen position; clicks outside the feed area are ignored,
    // edges included as hits.
    if (x < kFeedLeft || x > kFeedRight || y < kFeedTop || y > kFeedBottom) return;
    if (HolyGrowItemWindow() == nullptr) {
        auto* w = new Tuvo_HolyGrowItem();
        HolyGrowItemWindow() = w;
        w->SetVisible(true);
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    CloseWindow();
}

void OpenNewHoly() {
    if (NewHolyWindow() == nullptr) {
        // The map must belong to a hall from 1 to 8, otherwise the constructor throws before the
        // shared pointer is assigned here.
        auto* w = new Tuvo_NewHoly(HolyBeastHallOfMap(Context().OwnCharacter().MapId()));
        NewHolyWindow() = w;
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    }
    NewHolyWindow()->Open();
}

// ---- the feeding window ---------------------------------------------------------------------

Tuvo_HolyGrowItem::Tuvo_HolyGrowItem() {
    SetBounds(277, 24, 483, 363);
    Picture = MenuPictureIndex("psn001");
    BindGlobal(HolyGrowItemWindow());
    GrowthButton(this, "advskl01", 200, 385, 70, 30, [this] { Close(); });
    Grid = new TMav_Grid(this);
    Grid->SetBounds(64, 131, 272, 50);
    Grid->Build(0, 0, 0, 0);
    Grid->Visible = true;
    // The grid's second value is handed on as the variant, which ItemClicked compares with the
    // Variant of the bag's items.
    Grid->OnCellClick = [this](uint16_t code, uint16_t amount, uint8_t, uint8_t, uint16_t, int32_t) {
        ItemClicked(code, amount);
    };
    Visible = true;
}

void Tuvo_HolyGrowItem::Close() {
    HolyRelease(this);
    if (HolyGrowItemWindow() == this) CloseAndFreeLater(HolyGrowItemWindow());
}

// Runs on each Paint and rebuilds the entries from the bag, so the grid follows items gained or
// used while the window is open. Outside a hall, without a role or with fewer than four tabs, the
// entries stay as they were.
void Tuvo_HolyGrowItem::FillGrid() {
    const int32_t hall = HolyBeastHallOfMap(Context().OwnCharacter().MapId());
    const Tqo_Role* role = OwnRole();
    if (hall == 0 || role == nullptr || Grid->TabEntries.size() < 4) return;
    for (size_t t = 0; t < 3; ++t) Grid->TabEntries[t].assign(1, TGridEntry{});
    const TRoleBag& bag = role->Bag(4);
    // At least one blank entry is kept, even for an empty bag.
    Grid->TabEntries[3].assign(static_cast<size_t>(std::max(bag.Length, 1)), TGridEntry{});
    const uint8_t kind = HolyBeastRecords().Get().Hall(hall).Kind;
    for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
        const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
        if (e.ItemId == 0 || !IsHolyBeastFeed(ItemRecordOfId(e.Id()).Bonus1Code, kind)) continue;
        Grid->AddItem(4, e.Id(), static_cast<uint16_t>(e.Variant), e.Durability, e.State);
    }
}

void Tuvo_HolyGrowItem::ItemClicked(uint16_t itemId, uint16_t variant) {
    const Tqo_Role* role = OwnRole();
    // Counts bag places, not a stored quantity: three places holding the same id and variant give
    // 3 and the caption "(1..3)".
    int32_t count = 0;
    if (role != nullptr) {
        const TRoleBag& bag = role->Bag(4);
        for (int32_t i = 0; i < bag.Length && i < TRoleBag::kPlaces; ++i) {
            const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
            if (e.Id() == itemId && static_cast<uint16_t>(e.Variant) == variant) ++count;
        }
    }
    Tqo_TextInputForm* prompt = TextInputForm();
    // Leaves before PromptOpen is set; otherwise Draw would keep this window hidden with no answer
    // coming to show it again.
    if (prompt == nullptr) return;
    FeedItem = itemId;
    FeedCount = count;
    PromptOpen = true;
    prompt->TextEditor->SetMaxLength(5);
    const ByteString caption = ByteString("请输入要喂养「") + ItemRecordOfId(itemId).Name.Str() + "」" + "物品的数量" +
                               "(1.." + std::to_string(count) + ")";
    prompt->PromptNumber(caption, 0, [this](bool ok, int32_t amount) { AmountAnswered(ok, ok ? amount : -1); });
}

void Tuvo_HolyGrowItem::AmountAnswered(bool ok, int32_t amount) {
    // The text form is shared, so the limit of five characters set for this question is put back
    // to 16 before any return, on Cancel too.
    if (TextInputForm() != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    PromptOpen = false;
    // A refused answer or Cancel sends nothing and keeps the window, which is drawn again because
    // PromptOpen is now false. With FeedCount 3, amounts 1 to 3 pass and 4 is refused.
    if (!ok || amount <= 0 || amount > FeedCount) return HolyNote("请输入正确数量");
    if (MsgSender() != nullptr) {
        SendContestRequest(*MsgSender(), 34, HolyLe(FeedItem, 2) + HolyLe(static_cast<uint32_t>(amount), 2));
    }
    Close();
}

void Tuvo_HolyGrowItem::Paint() {
    FillGrid();
    Grid->Paint();
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(Picture, 374, 344, platform::Rect{100, 34, 260, 130}, true);
    HolyText(Left + 132, Top + 58, 65028, 180, "圣兽喂养", true);
}

void Tuvo_HolyGrowItem::Draw(Tqo_MenuHandler& handler) {
    // While the number prompt is open this window neither draws nor claims modality, which the
    // call below would otherwise do each frame.
    if (!Visible || PromptOpen) return;
    Paint();
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, this);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the feeding-unit prompt --------------------------------------------------------------

TInputEditForm::TInputEditForm() {
    SetBounds(300, 200, 194, 133);
    SetBorderWidth(8);
    Picture = MenuPictureIndex("add004");
    BindGlobal(FeedAmountWindow());
    Editor = new Tqo_Editor(this);
    Editor->SetBounds(18, 45, 140, 32);
    Editor->Picture = MenuPictureIndex("yes003");
    Editor->FontColor = 0xFFE0;
    Editor->SetMaxLength(5);
    Editor->Visible = true;
    Editor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    const bool simplified = IsSimplifiedChinese(false);
    GrowthButton(this, simplified ? "flw002s" : "flw002", 30, 102, 48, 20, [this] { Confirm(); });
    GrowthButton(this, simplified ? "flw003s" : "flw003", 112, 102, 48, 20, [this] { Close(); });
    Visible = true;
}

// Focus goes to the editor rather than the form, so typing works at once while the whole form is
// modal.
void TInputEditForm::Open() { HolyModal(Editor, this); }

void TInputEditForm::Close() {
    HolyRelease(this);
    if (FeedAmountWindow() == this) CloseAndFreeLater(FeedAmountWindow());
}

// Accepts whole amounts from 1 to 10000. A zero is ignored with the text left standing, a
// non-digit clears the text without a note, and a larger value clears it with one.
void TInputEditForm::Confirm() {
    const ByteString text = Editor->Text;
    if (text.empty()) {
        HolyNote("请输入正确数字");
        if (MenuHandler() != nullptr) MenuHandler()->SetFocus(Editor);
        return;
    }
    // Must precede the conversion: std::stoi throws on text without a leading number and would
    // read "12a" as 12.
    for (char ch : text)
        if (ch < '0' || ch > '9') return Editor->SetText({});
    const int32_t value = std::stoi(std::string(text));  // at most five digits
    if (value == 0) return;
    if (value > 10000) {
        HolyNote("喂养单位值不可大于 1 万");
        return Editor->SetText({});
    }
    if (MsgSender() != nullptr) {
        // The amount travels as four bytes, lowest first: 10000 is sent as 10 27 00 00.
        SendContestRequest(*MsgSender(), 32, HolyLe(static_cast<uint32_t>(value), 4));
    }
    Close();
}

void TInputEditForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    HolyText(Left + 20, Top + 20, 31, 240, "请输入一单位喂养金额", false);
}

void TInputEditForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

void OpenFeedAmountPrompt() {
    // An open prompt is left alone, so a repeated command does not discard what has been typed.
    if (FeedAmountWindow() != nullptr) return;
    auto* w = new TInputEditForm();
    FeedAmountWindow() = w;
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(w);
    w->Open();
}

void InstallHolyBeastWindows() { HolyBeastWindow().Set(&Instance<FeaturesGrowthNewHolyInstances>().Link); }

}  // namespace qc
