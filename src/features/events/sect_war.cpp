/*
 * Runs the sect war's three windows: a chooser of bouts, its drop-down of ten bouts and the camp
 * window where fighters gather before the start. HandleSectWarEvent takes the server's sub-codes:
 * 31 fills the chooser, 32 and 33 open the camp window for the opener or a joiner, and 34 to 36
 * change its members and battlefield. The windows send requests under code 49, and joining or
 * changing the battlefield shows in the camp window when the server's message arrives. The window
 * pointers are shared through one instance struct, where null means not open. Painting the camp
 * window also fits its buttons to the player's role and runs its countdown.
 */
#include "features/events/sect_war.h"

#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/events/shortcut_rules.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/locale_flag.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/routing_hooks.h"
#include "windows/qo_closebutton.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// The handlers test these pointers to decide whether a message opens a window, changes the open
// one or is ignored.
struct EventsSectWarInstances {
    Tuvo_SelFamousFight_Num* Chooser = nullptr;
    Tuvo_RankPop* Popup = nullptr;
    Tuvo_FamousFight* Camps = nullptr;
};

constexpr int32_t kStyleOutlined = 1;
const ByteString kChooserLines[2] = {ByteString(ClanBattleMenu[0]), ByteString(ClanBattleMenu[1])};

void WarNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Without a sender the message is dropped silently, and the callers carry on as if it had gone
// out.
void WarSend(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}

// Takes the back colour before the text colour, while the renderer wants them the other way round.
// The renderer's last argument is also the inverse of `opaque`, so text is drawn with true there
// unless a caller asks for an opaque ground.
void WarText(int32_t x, int32_t y, int32_t style, uint16_t back, uint16_t colour, int32_t wrap, int32_t step,
             const ByteString& text, bool opaque = false, bool large = false) {
    if (!ChineseRenderer() || UiSurface() == nullptr) return;
    if (large)
        ChineseRenderer()->DrawLargeText(x, y, style, colour, back, wrap, step, text, *UiSurface(), !opaque);
    else
        ChineseRenderer()->DrawText(x, y, style, colour, back, wrap, step, text, *UiSurface(), !opaque);
}

// Hands the same button back, so that making, placing and storing it fit in one expression.
Tqo_Button* WarButton(Tqo_Button* b, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture) {
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    return b;
}

// The bounds go to zero as well, so making the button visible again would not be enough to bring
// it back: it would need its place and size anew. Repeated calls change nothing, which lets Paint
// call this each time.
void HideWarButton(Tqo_Button* b) {
    if (b == nullptr) return;
    b->SetVisible(false);
    b->SetBounds(0, 0, 0, 0);
}

// A visible character's name, cut to 30 bytes on a character boundary; empty when the
// character is not in view.
ByteString WarNameOf(int32_t id) {
    const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
    return man != nullptr ? CutGbk(man->GetName(), 30) : ByteString();
}

int32_t WarOwnId() { return Context().OwnCharacter().OwnId(); }

// Ends the modal state just when this window holds it, so closing one window doesn't release
// another that has become modal since.
void WarEndModal(Tqo_GrBasic* window) {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == window) MenuHandler()->SetModal(false, window);
}

// The menu handler loses its modal reference and its form entry before the window is released, so
// it isn't left holding a window that is going away. An empty slot is left alone.
template <typename T>
void WarFree(T*& slot) {
    if (slot == nullptr) return;
    WarEndModal(slot);
    if (MenuHandler() != nullptr) MenuHandler()->RemoveForm(slot);
    CloseAndFreeLater(slot);
}

// Callers check that the slot is null before they come here. The new window starts hidden, since
// each constructor clears Visible, so the caller has to show it.
template <typename T>
T& WarCreate(T*& slot) {
    Context().Adopt(slot, new T());
    slot->BindGlobal(slot);
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(slot);
    return *slot;
}

}  // namespace

Tuvo_SelFamousFight_Num*& SectWarChooser() { return Instance<EventsSectWarInstances>().Chooser; }
Tuvo_RankPop*& SectWarBoutPopup() { return Instance<EventsSectWarInstances>().Popup; }
Tuvo_FamousFight*& SectWarCampWindow() { return Instance<EventsSectWarInstances>().Camps; }

// ---- the bout chooser ---------------------------------------------------------------

Tuvo_SelFamousFight_Num::Tuvo_SelFamousFight_Num() {
    SetBounds(300, 160, 254, 240);
    SetBorderWidth(8);
    Visible = false;
    Background = MenuPictureIndex("ash002");
    DropButton = WarButton(new Tqo_Button(this), 210, 65, 18, 20, "new010");
    DropButton->OnClick = [this] { OpenBoutPopup(); };
    CloseButton = WarButton(new Tqo_CloseButton(this), 223, 5, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
}

// Bout numbers run from 1 to 10 while the array starts at 0: bout 1 is element 0. Anything outside
// throws.
const SectWarBout& Tuvo_SelFamousFight_Num::BoutAt(int32_t n) const {
    if (n < 1 || n > 10) throw RangeError("sect war bout number");
    return Bouts[static_cast<size_t>(n - 1)];
}

// Each record takes eight bytes: bout number, opener id, three member counts and a status. The
// list is cleared first, so bouts that the server doesn't mention end up empty; a number sent
// twice keeps its later record. A faulty record throws, and the ones before it stay.
void Tuvo_SelFamousFight_Num::SetBoutList(PayloadReader& r) {
    Bouts = {};
    while (!r.AtEnd()) {
        const uint8_t n = r.Byte();
        const int32_t opener = r.Int32();
        // The three counts add up as an int, at most 765, and are checked below before the sum is
        // narrowed to a byte. Counts of 8, 8 and 7 give 23.
        const int32_t counts = r.Byte() + r.Byte() + r.Byte();
        const uint8_t status = r.Byte();
        if (n < 1 || n > 10) throw RangeError("sect war bout number");
        if (opener < 0) throw RangeError("sect war opener id below 0");
        if (counts > 255) throw RangeError("sect war member count above 255");
        SectWarBout& b = Bouts[static_cast<size_t>(n - 1)];
        b.OpenerId = opener;
        b.OpenerName = WarNameOf(opener);
        b.MemberCount = static_cast<uint8_t>(counts);
        b.Status = status;
    }
}

// The drop-down is made at the first press and used again until the chooser closes.
void Tuvo_SelFamousFight_Num::OpenBoutPopup() {
    if (SectWarBoutPopup() == nullptr) WarCreate(SectWarBoutPopup());
    SectWarBoutPopup()->SetVisible(true);
    SectWarBoutPopup()->Popup(0, 0);
}

// The drop-down goes first, and the handler's popup reference is cleared before its release. The
// chooser releases itself last, so nothing of it is touched afterwards.
void Tuvo_SelFamousFight_Num::Close() {
    if (SectWarBoutPopup() != nullptr) {
        if (MenuHandler() != nullptr && MenuHandler()->Popup == SectWarBoutPopup()) MenuHandler()->SetPopup(nullptr);
        WarFree(SectWarBoutPopup());
    }
    if (SectWarChooser() == this) WarFree(SectWarChooser());
}

// Serves both hovering and clicking, in screen coordinates. The right edge allows 10 pixels per
// byte of the line, counted from Left, so a 12-byte line reacts from Left + 18 to Left + 119. The
// rows are 16 high with a gap of 2: 40 to 55 and 58 to 73 below Top. Returns -1 between and
// outside them.
int32_t Tuvo_SelFamousFight_Num::LineHit(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t right = Left + 10 * static_cast<int32_t>(kChooserLines[i].size());
        if (x >= Left + 18 && x < right && y >= Top + 40 + 18 * i && y < Top + 56 + 18 * i) return i;
    }
    return -1;
}

// Joins two bands of one picture into a shorter frame. With a height of 240 the first band takes
// rows 0 to 99 and the second rows 230 to 239, which gives a frame 110 high.
void Tuvo_SelFamousFight_Num::Paint() {
    DrawMenuPictureRect(Background, Left, Top, platform::Rect{0, 0, Width, Height - 140}, true);
    DrawMenuPictureRect(Background, Left, Top + 100, platform::Rect{0, Height - 10, Width, Height}, true);
}

void Tuvo_SelFamousFight_Num::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // While its drop-down is open the chooser leaves the focus alone: taking it would raise
    // the chooser over the drop-down, whose upper rows lie in the chooser's rectangle and
    // could then not be pressed.
    if (SectWarBoutPopup() == nullptr || handler.Popup != SectWarBoutPopup()) handler.SetFocus(this);
    handler.SetModal(true, this);
    WarText(Left + 60, Top + 10, kStyleOutlined, 0, 0xFC00, 220, 24, "名 门 之 战", false, true);
    const int32_t hot = LineHit(handler.MouseX, handler.MouseY);
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t width = 10 * static_cast<int32_t>(kChooserLines[i].size());
        WarText(Left + 18, Top + 40 + 18 * i, 0, hot == i ? 0x07E0 : 0, hot == i ? 0x001F : 0x0841, width, 16,
                kChooserLines[i]);
    }
    // Selected must lie in 1 to 10, or BoutAt throws in the middle of drawing. The drop-down
    // writes just the row numbers of that range.
    const SectWarBout& bout = BoutAt(Selected);
    // The opener's name shows while the mouse is over the second line, the one that joins the
    // bout.
    if (hot == 1 && !bout.OpenerName.empty())
        WarText(Left + 30, Top + 80, 0, 0, 0xF800, 250, 16, "开启人:" + bout.OpenerName);
    WarText(Left + 195, Top + 60, 0, 0, 0x001F, 80, 15, "场次:" + std::to_string(Selected));
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// The first line asks without a bout number; the second sends the selected bout and is refused
// here when that bout has no opener name. A sent request closes the chooser, while a refused one
// leaves it open for another choice.
void Tuvo_SelFamousFight_Num::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t line = LineHit(x, y);
    if (line == 0) {
        WarSend(OutMessage(49, 22));
        Close();
    } else if (line == 1) {
        if (BoutAt(Selected).OpenerName.empty()) return WarNote("尚未有人开启名门之战！");
        WarSend(OutMessage(49, 23).Byte(Selected));
        Close();
    }
}

// ---- the drop-down of the ten bouts -------------------------------------------------

Tuvo_RankPop::Tuvo_RankPop() {
    SetBounds(310, 266, 40, 220);
    Visible = false;
    Picture = MenuPictureIndex("new011");
}

// Rows are 20 apart but react on 15 pixels, so the gaps hit nothing: row 3 spans Top + 44 to Top +
// 58. Returns the bout number itself, with 0 for no row.
int32_t Tuvo_RankPop::RowHit(int32_t x, int32_t y) const {
    for (int32_t n = 1; n <= 10; ++n) {
        const int32_t top = Top + 4 + 20 * (n - 1);
        if (x >= Left + 12 && x < Left + 28 && y >= top && y < top + 15) return n;
    }
    return 0;
}

// A bout that has started shows just that fact; otherwise the label gives the member count in
// marks, followed by the opener's name. Without an opener name the label is empty.
ByteString SectWarBoutLabel(const SectWarBout& b) {
    if (b.OpenerName.empty()) return {};
    const ByteString open(PunctuationMarks[12]), close(PunctuationMarks[13]);
    if (b.Status == 1) return open + "该场次已开战" + close;
    return open + "人数" + ByteString(PunctuationMarks[3]) + std::to_string(b.MemberCount) + close + b.OpenerName;
}

void Tuvo_RankPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    if (SectWarChooser() == nullptr) return;  // it lives only with the chooser
    const Tuvo_SelFamousFight_Num& chooser = *SectWarChooser();
    const int32_t hot = RowHit(handler.MouseX, handler.MouseY);
    // Pads one-digit numbers with a space so that they line up with 10.
    auto number = [](int32_t n) { return n < 10 ? " " + std::to_string(n) : std::to_string(n); };
    for (int32_t n = 1; n <= 10; ++n) {
        const int32_t y = Top + 4 + 20 * (n - 1);
        WarText(Left + 12, y, 0, hot == n ? 0xF800 : 0, hot == n ? 0x07E0 : 0x0841, 20, 15, number(n), true);
        const SectWarBout& b = chooser.BoutAt(n);
        if (b.OpenerName.empty()) continue;
        // The labels start at Left + 43, to the right of this 40-pixel-wide window, so they are
        // outside the area that takes presses.
        WarText(Left + 43, y, 0, 0xF800, 0xFFE0, 300, 20, SectWarBoutLabel(b));
    }
    // The selected bout is marked when no row is under the mouse, so one row at a time stands out.
    if (hot == 0)
        WarText(Left + 12, Top + 4 + 20 * (chooser.Selected - 1), 0, 0xF800, 0x07E0, 20, 15, number(chooser.Selected),
                true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// A started bout can't be selected. One without an opener can, and the chooser's second line then
// refuses it.
void Tuvo_RankPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t n = RowHit(x, y);
    if (n == 0 || SectWarChooser() == nullptr) return;
    if (SectWarChooser()->BoutAt(n).Status == 1) return WarNote("该场次已开战");
    SectWarChooser()->Selected = static_cast<uint8_t>(n);
}

// ---- the camp window ----------------------------------------------------------------

Tuvo_FamousFight::Tuvo_FamousFight() {
    SetBounds(0, 0, 500, 400);
    Visible = false;
    BlinkStart = TickNow();
    Background = MenuPictureIndex("ash005");
    NameFrame = MenuPictureIndex("market06");
    for (size_t i = 0; i < 4; ++i) {
        Corners[i] = MenuPictureIndex(("bullet0" + std::to_string(i + 1)).c_str());
        const std::string title = "Famous" + std::to_string(i + 1) + (IsSimplifiedChinese(false) ? "s" : "");
        Titles[i] = MenuPictureIndex(title.c_str());
    }
    for (size_t k = 0; k < 3; ++k) Emblems[k] = MenuPictureIndex(("god00" + std::to_string(k + 1)).c_str());
    FieldPictures = {MenuPictureIndex("Scene1750"), MenuPictureIndex("Scene1751")};

    // The marker starts with no size and gets its real bounds from Paint once a camp is chosen.
    Marker = WarButton(new Tqo_Button(this), 20, 29, 0, 0, "seaf75");
    CloseButton = WarButton(new Tqo_CloseButton(this), 765, 10, 16, 16, "cls002");
    CloseButton->OnClick = [this] { Close(); };
    JoinButton = WarButton(new Tqo_Button(this), 300, 450, 48, 20, "amuse04");
    JoinButton->OnClick = [this] { Join(); };
    LeaveButton = WarButton(new Tqo_Button(this), 480, 450, 48, 20, "amuse06");
    LeaveButton->OnClick = [this] { Close(); };
    // Shares its place with the join button; Paint hides one of the two, depending on whether the
    // player opened the bout.
    StartButton = WarButton(new Tqo_Button(this), 300, 450, 48, 20, "amuse07");
    StartButton->OnClick = [this] { Start(); };
    FieldArrows[0] = WarButton(new Tqo_Button(this), 137, 428, 10, 11, "seaf25");
    FieldArrows[0]->OnClick = [this] { ChooseBattlefield(1750); };
    FieldArrows[1] = WarButton(new Tqo_Button(this), 137, 465, 10, 11, "seaf26");
    FieldArrows[1]->OnClick = [this] { ChooseBattlefield(1751); };
    // The camp buttons stand 107 pixels apart, at heights 130, 237 and 344. The click handler
    // captures the number by value, because the loop variable is gone when the click comes.
    for (uint8_t n = 1; n <= 3; ++n) {
        Tqo_Button* b = WarButton(new Tqo_Button(this), 15, 107 * n + 23, 29, 29, "seaf74");
        b->SetCursor(8);
        b->OnClick = [this, n] { ChooseCamp(n); };
        CampButtons[n - 1] = b;
    }
}

// Sets all three camp buttons back to cursor 8 first, then gives cursor 0 to the chosen camp's
// button if that is the one hovered. This way a button loses cursor 0 after the choice moves to
// another camp. Before a choice the cursors stay as the constructor set them.
void Tuvo_FamousFight::ButtonHovered(const Tqo_GrBasic* button) {
    if (ChosenCamp < 1 || ChosenCamp > 3) return;
    for (Tqo_Button* b : CampButtons)
        if (b != nullptr) b->SetCursor(8);
    Tqo_Button* chosen = CampButtons[ChosenCamp - 1u];
    if (chosen != nullptr && button == chosen) chosen->SetCursor(0);
}

// The link object is static because its address is handed to the slot and has to outlive this
// call. It looks the window up at each hover, so it can be installed before a camp window exists
// and stays usable after one closes.
void InstallCampButtonCursors() {
    class CampCursorLinks final : public CampButtonCursorLinks {
    public:
        void ButtonHovered(Tqo_GrBasic* button) override {
            if (SectWarCampWindow() != nullptr) SectWarCampWindow()->ButtonHovered(button);
        }
    };
    static CampCursorLinks links;
    CampButtonCursorSlot().Set(&links);
}

// An opener id of 0 means that none is set; the first test keeps it from matching an own id of 0.
bool Tuvo_FamousFight::IsOpener() const { return OpenerId != 0 && OpenerId == WarOwnId(); }

// Whole minutes and the remaining seconds, without leading zeros: 125 gives 2 and 5.
ByteString Tuvo_FamousFight::FormatTimeLeft(int32_t seconds) {
    return "离开战时间剩余:" + std::to_string(seconds / 60) + "分" + std::to_string(seconds % 60) + "秒";
}

// Takes the first place whose Id is 0, the mark of a free one, and returns null when the camp's
// places are all taken. The name is looked up once, here, and kept with the place. Ids already
// present are not searched for, so an id added twice takes two places.
Tuvo_FamousFight::Member* Tuvo_FamousFight::AddMember(int32_t id, uint8_t camp) {
    if (camp < 1 || camp > 3) throw RangeError("sect war camp");
    for (Member& m : Members[camp - 1]) {
        if (m.Id != 0) continue;
        m.Id = id;
        m.Name = WarNameOf(id);
        return &m;
    }
    return nullptr;
}

// Leaves the joined camp's button and hides the other two with the join button, so the player
// can't pick or ask for another camp in this window.
void Tuvo_FamousFight::LockToCamp(uint8_t camp) {
    for (uint8_t n = 1; n <= 3; ++n)
        if (n != camp) HideWarButton(CampButtons[n - 1]);
    HideWarButton(JoinButton);
}

void Tuvo_FamousFight::Paint() {
    // The role is settled here rather than in the constructor, because OpenerId is filled in after
    // the window is made. The opener is held in camp 1 at each paint.
    if (IsOpener()) {
        ChosenCamp = 1;
        HideWarButton(JoinButton);
        HideWarButton(CampButtons[1]);
        HideWarButton(CampButtons[2]);
    } else {
        HideWarButton(StartButton);
        HideWarButton(FieldArrows[0]);
        HideWarButton(FieldArrows[1]);
    }
    DrawMenuPicture(Background, 0, 0, true);
    // The pieces overlap to cover more than the window's own 500 by 400: the right ones start at
    // 400 and are 400 wide, the lower ones start at 300 and are 200 high, reaching 800 by 500.
    DrawMenuPictureRect(Background, 400, 0, platform::Rect{Width - 400, 0, Width, Height}, true);
    DrawMenuPictureRect(Background, 0, 300, platform::Rect{0, 200, Width, Height}, true);
    DrawMenuPictureRect(Background, 400, 300, platform::Rect{Width - 400, 200, Width, Height}, true);
    DrawMenuPicture(Corners[0], 0, 0, true);
    DrawMenuPicture(Corners[1], 767, 0, true);
    DrawMenuPicture(Corners[2], 0, 464, true);
    DrawMenuPicture(Corners[3], 767, 464, true);
    static constexpr std::array<int32_t, 3> kEmblemY = {130, 230, 336};
    for (size_t k = 0; k < 3; ++k) DrawMenuPicture(Emblems[k], 45, kEmblemY[k], true);
    for (int32_t i = 1; i <= 4; ++i) DrawMenuPicture(Titles[static_cast<size_t>(i - 1)], 130 * i + 30, 30, true);
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t c = 0; c < 4; ++c) DrawMenuPicture(NameFrame, 80 + 180 * c, 135 + 40 * r + 105 * k, true);
    for (int32_t k = 1; k <= 3; ++k)
        for (int32_t p = 1; p <= 8; ++p) {
            // Eight places form two rows of four. Place 5 gets 180 * 5 - 810 = 90, the same x as
            // place 1, and sits 40 pixels lower.
            const int32_t x = p <= 4 ? 180 * p - 90 : 180 * p - 810;
            const int32_t y = p <= 4 ? 106 * k + 37 : 106 * k + 77;
            WarText(Left + x, Top + y, kStyleOutlined, 0, 0xF800, 200, 24,
                    Members[static_cast<size_t>(k - 1)][static_cast<size_t>(p - 1)].Name);
        }
    const uint32_t now = TickNow();
    if (ChosenCamp != 0) {
        // Puts the marker inside the chosen camp's button, 5 pixels in and 6 down from its corner.
        Marker->SetBounds(20, 107 * ChosenCamp + 29, 18, 18);
    } else {
        WarText(Left + 80, Top + 106, 0, 0xF800, 0xFFFF, 260, 16, "请选择欲加入阵营", false, true);
        // Until a camp is chosen, the camp names blink: shown for 2000 ticks, hidden for about
        // 1000, then started again. The unsigned difference stays right when the tick counter
        // wraps.
        if (now - BlinkStart <= 2000) {
            static constexpr std::array<int32_t, 3> kLabelY = {165, 270, 375};
            for (size_t k = 0; k < 3; ++k)
                WarText(Left + 5, Top + kLabelY[k], 0, 0x07E0, 0x001F, 300, 16, ByteString(CampNames[k]));
        } else if (now - BlinkStart > 3000) {
            BlinkStart = now;
        }
    }
    // At most one second comes off per paint, and the count stops at 0, so the text can't show a
    // negative time.
    if (SecondsLeft > 0 && now - LastSecondTick > 1000) {
        --SecondsLeft;
        LastSecondTick = now;
    }
    const bool hurry = SecondsLeft < 60;
    WarText(Left + 550, Top + 450, 0, hurry ? 0xF800 : 0x07E0, hurry ? 0xFFFF : 0x001F, 360, 16,
            FormatTimeLeft(SecondsLeft));
    // Nothing more is drawn until the battlefield is known. This test also keeps the picture index
    // below at 0 or 1.
    if (Battlefield != 1 && Battlefield != 2) return;
    WarText(Left + 150, Top + 435, 0, 0, 0x001F, 200, 16, "战场名称:");
    WarText(Left + 170, Top + 455, kStyleOutlined, 0, 0xFC00, 200, 16, Battlefield == 1 ? "三叉林" : "冰 原");
    DrawMenuPicture(FieldPictures[Battlefield - 1], Left + 40, Top + 418, true);
}

void Tuvo_FamousFight::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Focus and modal state are taken again at each draw, so the window wins them back if
    // something else took them.
    ShowModal();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_FamousFight::ShowModal() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// A local choice: the server learns of it when Join sends it.
void Tuvo_FamousFight::ChooseCamp(uint8_t camp) {
    if (camp >= 1 && camp <= 3) ChosenCamp = camp;
}

// Changes nothing in the window; the place is filled when SectWarJoined handles the answer.
void Tuvo_FamousFight::Join() { WarSend(OutMessage(49, 24).Byte(Bout).Byte(ChosenCamp)); }

void Tuvo_FamousFight::Start() {
    if (!IsOpener()) return;
    bool opponents = false;
    // Starts at index 1, since the opener's own camp is index 0: at least one member of camp 2 or
    // 3 is needed.
    for (size_t k = 1; k < 3; ++k)
        for (const Member& m : Members[k]) opponents = opponents || m.Id != 0;
    if (!opponents) return WarNote("其他阵营人数不足");
    WarSend(OutMessage(49, 27).Byte(Bout).Byte(2));
    // Releases the window directly, because Close would follow the start message, 49/27 ending in
    // 2, with the opener's closing one, which ends in 1.
    if (SectWarCampWindow() == this) WarFree(SectWarCampWindow());
}

// Sends a request and leaves Battlefield alone; SectWarField sets it when the change is announced.
// Asking for the field already in use sends nothing.
void Tuvo_FamousFight::ChooseBattlefield(uint16_t mapId) {
    if (!IsOpener()) return;
    const uint8_t asked = mapId == 1750 ? 1 : 2;
    if (Battlefield == asked) return;
    WarSend(OutMessage(49, 26).Byte(Bout).Word(mapId));
}

// What is sent depends on the role: the opener sends 49/27 ending in 1, another player sends 49/25
// if a camp is chosen, and one without a choice leaves silently. The role has to be read before
// the window is released.
void Tuvo_FamousFight::Close() {
    if (IsOpener()) WarSend(OutMessage(49, 27).Byte(Bout).Byte(1));
    else if (ChosenCamp != 0) WarSend(OutMessage(49, 25).Byte(Bout));
    if (SectWarCampWindow() == this) WarFree(SectWarCampWindow());
}

// ---- the messages -------------------------------------------------------------------

namespace {

// The window stays hidden, so the caller can finish it before it is painted. Setting the second
// tick to now gives the first second its full length.
Tuvo_FamousFight& OpenCampWindow(uint8_t bout, uint16_t seconds) {
    Tuvo_FamousFight& w = WarCreate(SectWarCampWindow());
    w.Bout = bout;
    w.SecondsLeft = seconds;
    w.LastSecondTick = TickNow();
    return w;
}

void ShowCampWindow(Tuvo_FamousFight& w) {
    w.SetVisible(true);
    w.ShowModal();
}

void SectWarOpened(PayloadReader& r) {
    const uint8_t result = r.Byte();
    if (result == 2) return WarNote("名门之战场次已满");
    if (result == 3) return WarNote("不合法");
    if (result != 1) return;
    const uint8_t bout = r.Byte();
    const uint16_t seconds = r.UInt16();
    if (SectWarCampWindow() != nullptr) return;
    WarNote("名门之战成功开启");
    Tuvo_FamousFight& w = OpenCampWindow(bout, seconds);
    // Has to be set before the first paint. Painted without it, the window would take the player
    // for a joiner and hide the start button and field arrows, zeroing their bounds for good.
    w.OpenerId = WarOwnId();
    ShowCampWindow(w);
    ClearShortcutItems();
}

void SectWarJoiningView(PayloadReader& r) {
    const uint8_t bout = r.Byte();
    const uint16_t seconds = r.UInt16();
    if (SectWarCampWindow() != nullptr) return;
    WarNote("请选择欲加入的阵营");
    Tuvo_FamousFight& w = OpenCampWindow(bout, seconds);
    // Shown even when a record below is cut: the members read so far stay.
    ShowCampWindow(w);
    while (!r.AtEnd()) {
        // Read into a local first: C++ doesn't fix the order in which call arguments are
        // evaluated, so two reads inside one call could swap id and camp.
        const int32_t id = r.Int32();
        w.AddMember(id, r.Byte());
    }
}

// Handles other players' joins as well as the own one. Just the own id locks the window to its
// camp and clears the shortcut items; a full camp ends the handling without a note.
void SectWarJoined(PayloadReader& r) {
    const uint8_t result = r.Byte();
    Tuvo_FamousFight* w = SectWarCampWindow();
    if (w == nullptr) return;
    if (result == 2) return WarNote("此阵营人数已满");
    if (result == 3) return WarNote("此场次已开战");
    if (result != 1) return;
    const int32_t id = r.Int32();
    const uint8_t camp = r.Byte();
    Tuvo_FamousFight::Member* place = w->AddMember(id, camp);
    if (place == nullptr) return;
    WarNote(place->Name + "已加入");
    if (id != WarOwnId()) return;
    w->LockToCamp(camp);
    ClearShortcutItems();
}

// The inner break ends the search in one camp and the outer loop goes on with the next, so at most
// one place per camp is freed. The note comes before the reset, which wipes the name.
void SectWarLeft(PayloadReader& r) {
    const int32_t id = r.Int32();
    Tuvo_FamousFight* w = SectWarCampWindow();
    if (w == nullptr) return;
    for (auto& camp : w->Members)
        for (Tuvo_FamousFight::Member& m : camp) {
            if (m.Id != id) continue;
            WarNote(m.Name + "已离开");
            m = Tuvo_FamousFight::Member{};
            break;
        }
}

// A scene other than these two leaves the battlefield as it was.
void SectWarField(PayloadReader& r) {
    const uint16_t scene = r.UInt16();
    Tuvo_FamousFight* w = SectWarCampWindow();
    if (w == nullptr) return;
    if (scene == 1750) {
        WarNote("开启人将战场变更为三叉林");
        w->Battlefield = 1;
    } else if (scene == 1751) {
        WarNote("开启人将战场变更为冰 原");
        w->Battlefield = 2;
    }
}

}  // namespace

// Lists the same sub-codes as the switch below; a new one has to be added to both.
bool IsSectWarEvent(uint8_t sub) { return (sub >= 31 && sub <= 37) || sub == 40 || sub == 41 || sub == 46; }

void HandleSectWarEvent(uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 31:
            // A list that arrives while the chooser is open is ignored. The window is shown before
            // the list is read, so if a faulty record throws, the chooser remains with the bouts
            // read so far.
            if (SectWarChooser() != nullptr) return;
            WarCreate(SectWarChooser()).SetVisible(true);
            SectWarChooser()->SetBoutList(r);
            break;
        case 32: SectWarOpened(r); break;
        case 33: SectWarJoiningView(r); break;
        case 34: SectWarJoined(r); break;
        case 35: SectWarLeft(r); break;
        case 36: SectWarField(r); break;
        case 37:
            WarNote("场次关闭");
            if (SectWarCampWindow() != nullptr) SectWarCampWindow()->Close();
            break;
        // Just a note, shown when the character is in view; the camp window's places are not
        // touched.
        case 40: {
            const int32_t id = r.Int32();
            const Tqo_Man* man = ManManager() != nullptr ? ManManager()->Find(id) : nullptr;
            if (man != nullptr) WarNote(man->GetName() + "离开战斗");
            break;
        }
        case 41: WarNote("人数不足，或不合理"); break;
        case 46: {
            const uint8_t b = r.Byte();
            if (b == 1) WarNote("此战役上限人数已满");
            else if (b == 2) WarNote("此场次已开战");
            break;
        }
        default: break;
    }
}

}  // namespace qc
