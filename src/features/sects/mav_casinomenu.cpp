/*
 * Asks for a table's settings in a chain of small modal windows, one question each, with the kind
 * number picking the layout, the widgets and the handling of the answer. OpenCasinoMenu builds a
 * window and fills its rows; a click on a row or a confirmed input stores the answer in the lobby
 * object, closes the window and opens the next kind. The chain starts at 2 (access), passes 3
 * (password) for a private table, then 4 (description), the stake windows and a move time window.
 * There ConfirmNumber sends the requests and marks the lobby configured. Kind 1 stands apart: it
 * picks the game and needs no lobby.
 */
#include "features/sects/mav_casinomenu.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/texts/game_texts.h"
#include "engine/util/word_filter.h"
#include "features/sects/mav_casino.h"
#include "features/sects/mav_textinputform.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "ui/mav_memo.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_closebutton.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSectsMavCasinomenuInstances {
    TMav_CasinoMenu* CasinoMenu = nullptr;
};

// Returned by reference because OpenCasinoMenu stores the new window through it and CloseForm
// hands the same variable on for release. A set pointer means a window is open and blocks a second
// one.
TMav_CasinoMenu*& CasinoMenu() { return Instance<FeaturesSectsMavCasinomenuInstances>().CasinoMenu; }

namespace {

// Layout of one window. The caption position counts from the window's top left corner, as Paint
// adds Left and Top to it.
struct MenuStep {
    int32_t left, top, width, height;
    const char* background;
    const char* caption;
    int32_t captionX, captionY;
    uint16_t colour;
};

// Kinds 0..13; the others build an empty window.
const MenuStep& StepOf(uint8_t kind) {
    static const MenuStep kEmpty{400, 160, 274, 184, "", "", 0, 0, 0x001F};
    // Indexed directly by the menu kind, so a row inserted in the middle would shift the layout of
    // the kinds after it. Kind 13 has an empty caption here because the constructor sets it by
    // chip kind.
    static const MenuStep kSteps[] = {
        kEmpty,
        {300, 110, 295, 326, "cwugon2", "请选择游戏类别", 84, 45, 0x0540},
        {400, 160, 274, 184, "cwugon1", "", 0, 0, 0x001F},
        {400, 160, 274, 184, "cwugon1", "请输入该桌通行密码", 64, 50, 0x001F},
        {380, 150, 353, 217, "amuse21", "请输入桌长说明", 120, 30, 0x001F},
        {400, 160, 274, 184, "cwugon1", "请输入下25手的总时间范围1分~15分", 64, 30, 0x001F},
        {400, 160, 274, 184, "cwugon1", "请输入下10手的总时间范围1分~10分", 64, 30, 0x001F},
        {400, 160, 274, 184, "cwugon1", "请输入此局出手秒数范围5秒~60秒", 64, 30, 0x001F},
        {400, 160, 274, 184, "cwugon1", "请输入此局出手秒数范围5秒~60秒", 64, 30, 0x001F},
        {300, 110, 295, 326, "cwugon2", "请选择筹码为何？", 64, 50, 0x0540},
        {400, 160, 274, 184, "cwugon1", "请输入此局出手秒数范围5秒~10秒", 64, 30, 0x001F},
        {300, 110, 295, 326, "cwugon2", "请选择该桌下注大小", 64, 50, 0x0540},
        {400, 160, 274, 184, "cwugon1", "请输入此局出手秒数范围10秒~20秒", 64, 30, 0x001F},
        {400, 160, 274, 184, "cwugon1", "", 64, 30, 0x001F},
    };
    return kind < std::size(kSteps) ? kSteps[kind] : kEmpty;
}

// Strips bytes up to and including the space, control bytes too, from both ends. The unsigned cast
// matters: with a signed char the bytes of Chinese text would be negative and would be cut off as
// blanks. Text of blanks alone gives an empty string, which the callers use as their test for no
// input.
ByteString TrimBlanks(const ByteString& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<uint8_t>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<uint8_t>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

// Does nothing without a message sender, and callers aren't told: they carry on as if the request
// had gone out.
void SendMenuRequest(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendMiscRequest(*MsgSender(), sub, payload);
}

}  // namespace

// Sends the chosen game kind and records it as pending; picking a chip kind or a stake level later
// in the chain sets the pending kind back to 0.
void ChooseTableGameKind(uint8_t kind) {
    SendMenuRequest(22, ByteString{static_cast<char>(kind), 1});
    Context().Windows().SetPendingGameKind(kind);
}

namespace {

Tqo_Button* MenuButton(Tqo_GrBasic* owner, int32_t x, int32_t y, int32_t w, int32_t h, const char* picture,
                       std::function<void()> onClick) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, y, w, h);
    b->Picture = MenuPictureIndex(picture);
    b->OnClick = std::move(onClick);
    return b;
}

}  // namespace

// Creates just the widgets its kind needs and leaves the other pointers unset; FillChoices,
// Confirm and ConfirmNumber rely on that. Kind 13 reads the lobby's chip kind here, so that must
// be stored before the window is built, as the click on kind 9 does.
TMav_CasinoMenu::TMav_CasinoMenu(uint8_t kind) : MenuKind(kind) {
    const MenuStep& step = StepOf(kind);
    SetBounds(step.left, step.top, step.width, step.height);
    Picture = *step.background ? MenuPictureIndex(step.background) : -1;
    CaptionText = step.caption;
    CaptionX = step.captionX;
    CaptionY = step.captionY;
    CaptionColour = step.colour;
    CaptionWrap = kind == 1 ? 116 : 148;
    if (kind == 13) {
        const bool coins = Casino() && Casino()->ChipKind == 1;
        CaptionText = coins ? "  请输入此局筹码      0~6000000两" : "  请输入此局筹码       0~6000两";
    }
    // Kinds without a layout of their own stay bare windows with no button or editor.
    if (kind == 0 || kind > 13) return;
    if (ListKind()) {
        CloseButton = new Tqo_CloseButton(this);
        CloseButton->SetBounds(250, 13, 16, 16);
        CloseButton->Picture = MenuPictureIndex("cls002");
        CloseButton->OnClick = [this] { CloseForm(); };
        UpButton = MenuButton(this, 250, 60, 15, 15, "cwugon22", [this] {
            if (TopLine > 0) --TopLine;
        });
        // Stops when the last line is in view: with 10 lines and 8 shown, TopLine can go no
        // further than 2. Draw indexes Lines with TopLine plus the row and relies on this bound.
        DownButton = MenuButton(this, 250, 280, 15, 15, "cwugon23", [this] {
            if (TopLine + ShownLines < static_cast<int32_t>(Lines.size())) ++TopLine;
        });
        ScrollTrackPic = MenuPictureIndex("cwugon21");
        ThumbPic = MenuPictureIndex("cwugon24");
    } else if (kind == 2) {
        CloseButton = new Tqo_CloseButton(this);
        CloseButton->SetBounds(230, 10, 16, 16);
        CloseButton->Picture = MenuPictureIndex("cls002");
        CloseButton->OnClick = [this] { CloseForm(); };
    } else if (kind == 4) {
        OkButton = MenuButton(this, 110, 164, 48, 20, "yes001", [this] { Confirm(); });
        CancelButton = MenuButton(this, 179, 164, 48, 20, "yes002", [this] { Cancel(); });
        InputFramePic = MenuPictureIndex("amuse22");
        DescriptionMemo = new TMav_Memo(this);
        DescriptionMemo->SetBounds(43, 56, 252, 100);
        DescriptionMemo->SetMaxLength(100);
        DescriptionMemo->MaxLineBytes = 30;
    } else {
        OkButton = MenuButton(this, 67, 127, 48, 20, "yes001", [this] { Confirm(); });
        CancelButton = MenuButton(this, 157, 127, 48, 20, "yes002", [this] { Cancel(); });
        InputFramePic = MenuPictureIndex("yes003");
        Tqo_Editor* editor = nullptr;
        if (kind == 3) {
            editor = PasswordEditor = new Tqo_Editor(this);
            editor->SetMaxLength(6);
        } else {
            editor = NumberEditor = new TMav_Editor(this);
            // Just enough digits for the highest value: 7 for 6000000, 4 for 6000, 2 for the move
            // times. It doesn't replace the range check, since 9999 also fits in 4 digits.
            editor->SetMaxLength(kind == 13 ? (Casino() && Casino()->ChipKind == 1 ? 7 : 4) : 2);
        }
        editor->SetBounds(60, 78, 136, 20);
        editor->SetFontColor(0xFFE0);
        editor->CaretPicture = MenuPictureIndex("crt007");
        editor->OnEnter = [this](uint16_t&, uint32_t) { Confirm(); };
    }
}

// The kinds answered with a number: the six that MoveTimeRange knows, and 13 for the chip amount.
// A move time kind added here needs a range there too, or ConfirmNumber would accept 0 alone.
bool TMav_CasinoMenu::NumberKind() const {
    return (MenuKind >= 5 && MenuKind <= 8) || MenuKind == 10 || MenuKind == 12 || MenuKind == 13;
}

// Gives the inclusive limits of a move time window, in minutes for kinds 5 and 6 and in seconds
// for the others, matching the captions. For other kinds it returns false and leaves low and high
// untouched.
bool TMav_CasinoMenu::MoveTimeRange(uint8_t kind, int32_t& low, int32_t& high) {
    switch (kind) {
        case 5: low = 1, high = 15; return true;
        case 6: low = 1, high = 10; return true;
        case 7:
        case 8: low = 5, high = 60; return true;
        case 10: low = 5, high = 10; return true;
        case 12: low = 10, high = 20; return true;
        default: return false;
    }
}

// Loads the rows of the list kinds, then makes the window modal and visible. Input kinds have no
// rows and end up with an empty list.
void TMav_CasinoMenu::FillChoices() {
    Lines.clear();
    switch (MenuKind) {
        case 1: Lines = {"围棋", "象棋", "五子棋", "象棋麻将", "步步高升"}; break;  // mahjong is not offered
        case 2: Lines = {"设定为公开台桌", "设定为私人台桌"}; break;
        case 9: Lines = TextLines(CurrencyNames); break;
        case 11:
            if (Casino() && (Casino()->GameKind == 5 || Casino()->GameKind == 6))
                for (uint8_t level = 1; level <= 4; ++level)
                    Lines.push_back(TMav_Casino::StakeLevelText(Casino()->GameKind, Casino()->ChipKind, level));
            break;
        default: break;
    }
    // At most 8 rows are shown; longer lists scroll by TopLine.
    ShownLines = std::min<int32_t>(static_cast<int32_t>(Lines.size()), 8);
    TopLine = 0;
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
    if (MenuHandler()) {
        // The input field takes the focus last, so it replaces the window as its holder and typing
        // can begin at once. The constructor creates at most one of the three.
        if (PasswordEditor) MenuHandler()->SetFocus(PasswordEditor);
        if (NumberEditor) MenuHandler()->SetFocus(NumberEditor);
        if (DescriptionMemo) MenuHandler()->SetFocus(DescriptionMemo);
    }
}

// Turns a screen point into a shown row counted from 0, or -1. List rows lie 25 pixels apart but
// react on 16 of them, so the gaps hit nothing: with Top at 110, y 230 is 120 inside the window
// and falls in row 1 (115 to 130), while y 245 falls between rows 1 and 2. The result leaves out
// TopLine, which MouseDown and Draw add themselves.
int32_t TMav_CasinoMenu::LineAt(int32_t x, int32_t y) const {
    const int32_t rx = x - Left, ry = y - Top;
    if (MenuKind == 2) {
        for (int32_t i = 0; i < 2; ++i)
            if (rx >= 81 && rx <= 200 && ry >= 65 + 35 * i && ry <= 81 + 35 * i) return i;
        return -1;
    }
    if (!ListKind()) return -1;
    for (int32_t i = 0; i < ShownLines; ++i)
        if (rx >= 100 && rx <= 200 && ry >= 90 + 25 * i && ry <= 105 + 25 * i) return i;
    return -1;
}

void TMav_CasinoMenu::MouseDown(uint32_t, int32_t x, int32_t y) {
    // Reset first, so that a click beside the rows counts as no choice when CloseForm tests it.
    Choice = -1;
    const int32_t line = LineAt(x, y);
    if (line < 0) return;
    // Choices count from 1: row 1 with TopLine 2 gives choice 4.
    Choice = MenuKind == 2 ? line + 1 : TopLine + line + 1;
    switch (MenuKind) {
        case 1: {
            if (Choice >= 3) ++Choice;  // the five lines are game kinds 1, 2, 4, 5 and 6
            ChooseTableGameKind(static_cast<uint8_t>(Choice));
            CloseForm();
            return;
        }
        case 2: {
            if (Casino()) Casino()->TableAccess = static_cast<uint8_t>(Choice);
            // The next kind is worked out before closing, and the old window must be closed first,
            // because OpenCasinoMenu returns at once while one is registered. The other steps keep
            // the same order.
            const uint8_t next = Choice == 2 ? 3 : 4;
            CloseForm();
            OpenCasinoMenu(next);
            return;
        }
        case 9: {
            // The second chip kind is refused with a note and the window stays open for another
            // choice.
            if (Choice == 2) {
                Context().MessageLog().AddNote("此功能尚未开放", 0);
                return;
            }
            Context().Windows().SetPendingGameKind(0);
            if (!Casino()) return;
            Casino()->ChipKind = static_cast<uint8_t>(Choice);
            // Game kinds 5 and 6 play for a fixed stake level, the others for a typed amount.
            const uint8_t next = Casino()->GameKind == 5 || Casino()->GameKind == 6 ? 11 : 13;
            CloseForm();
            OpenCasinoMenu(next);
            return;
        }
        case 11: {
            Context().Windows().SetPendingGameKind(0);
            if (!Casino()) return;
            // For game kinds 5 and 6 the amount field holds the level 1 to 4, not a sum of chips.
            Casino()->ChipAmount = Choice;
            const uint8_t next = Casino()->GameKind == 5 ? 10 : 12;
            CloseForm();
            OpenCasinoMenu(next);
            return;
        }
        default: return;
    }
}

// Joins the memo lines without separators, each trimmed and passed through the word filter if
// there is one, so line breaks are lost.
void TMav_CasinoMenu::ConfirmDescription() {
    ByteString joined;
    for (const ByteString& line : DescriptionMemo->Lines) {
        const ByteString trimmed = TrimBlanks(line);
        joined += DirtyWord() ? DirtyWord()->FilterText(trimmed) : trimmed;
    }
    // Cut after filtering, so the limit of 100 bytes holds whatever length the filter returns.
    joined = joined.substr(0, 100);
    if (TrimBlanks(joined).empty()) joined = "桌长无讯息留言";
    if (!Casino()) return;
    Casino()->Description = joined;
    const uint8_t kind = Casino()->GameKind;
    // Game kind 3 has no stake and goes straight to its move time, kind 7; game kinds 1, 2, 4, 5
    // and 6 choose the chip kind first.
    const uint8_t next = kind == 3 ? 7 : (kind >= 1 && kind <= 6 ? 9 : static_cast<uint8_t>(kind + 4));
    CloseForm();
    OpenCasinoMenu(next);
}

// Handles both number inputs: the chip amount leads on to another window, a move time ends the
// chain. Empty input is ignored, and a value out of range clears the field and leaves the window
// open.
void TMav_CasinoMenu::ConfirmNumber() {
    if (TrimBlanks(NumberEditor->Text).empty()) return;
    NumberEditor->RecomputeValue();
    const int32_t value = NumberEditor->Value;
    if (MenuKind == 13) {
        const int32_t limit = Casino() && Casino()->ChipKind == 1 ? 6000000 : 6000;
        if (value < 0 || value > limit) {
            NumberEditor->Clear();
            return;
        }
        if (!Casino()) return;
        Casino()->ChipAmount = value;
        // Game kinds 1, 2 and 4 lead to move time windows 5, 6 and 8.
        const auto next = static_cast<uint8_t>(Casino()->GameKind + 4);
        CloseForm();
        OpenCasinoMenu(next);
        return;
    }
    int32_t low = 0, high = 0;
    MoveTimeRange(MenuKind, low, high);
    if (value < low || value > high) {
        NumberEditor->Clear();
        return;
    }
    if (!Casino()) return;
    TMav_Casino& lobby = *Casino();
    lobby.MoveTimeSetting = static_cast<uint8_t>(value);
    // A public table gets six blanks, which also overwrites a password left from an earlier
    // private setup.
    if (lobby.TableAccess == 1) lobby.Password = ByteString(6, ' ');
    // One byte is enough for the amount here, as the two kinds that send this payload follow the
    // stake level window and carry 1 to 4.
    const ByteString stake{static_cast<char>(lobby.OwnTable), static_cast<char>(lobby.ChipAmount & 0xFF),
                           static_cast<char>(lobby.ChipKind)};
    if (MenuKind == 10) SendMenuRequest(182, stake);
    if (MenuKind == 12) SendMenuRequest(188, stake);
    // Kind 10 sends this as well as its own request, while kind 12 sends its own alone. The amount
    // goes out in four bytes, since a sum such as 6000000 doesn't fit in fewer than three.
    if (MenuKind != 12) {
        ByteString amount{static_cast<char>(lobby.GameKind), static_cast<char>(lobby.OwnTable),
                          static_cast<char>(lobby.ChipKind)};
        ByteWriter w;
        w.Int32(lobby.ChipAmount);
        amount += w.Take();
        SendMenuRequest(193, amount);
    }
    // Comes after the move time and password are stored, so the lobby already holds the complete
    // settings when it sends them.
    lobby.SendTableSettings();
    lobby.Configured = true;
    lobby.Idle = false;
    CloseForm();
}

// Shared by the OK button and the Enter key of the one-line editors.
void TMav_CasinoMenu::Confirm() {
    if (MenuKind == 3) {
        const ByteString text = PasswordEditor->Text;
        if (TrimBlanks(text).empty()) return;
        // Always six bytes, padded with blanks: "123" becomes "123" and three blanks. Blanks typed
        // in front are kept, as trimming serves the empty test alone.
        ByteString password = text.substr(0, 6);
        password.resize(6, ' ');
        if (Casino()) Casino()->Password = password;  // kept for the message only, never shown or logged
        CloseForm();
        OpenCasinoMenu(4);
        return;
    }
    if (MenuKind == 4) {
        ConfirmDescription();
        return;
    }
    if (NumberKind()) ConfirmNumber();
}

// Drops the own table number; answers stored by earlier windows stay in the lobby until they are
// overwritten.
void TMav_CasinoMenu::Cancel() {
    if (Casino()) Casino()->OwnTable = 0;
    CloseForm();
}

void TMav_CasinoMenu::CloseForm() {
    // Applies when the game chooser closes without a pick. After a pick Choice is at least 1, and
    // the cursor is left alone.
    if (MenuKind == 1 && Choice < 1)
        RestoreInterruptedCursor(true);
    if (MenuHandler()) MenuHandler()->SetModal(false, this);
    CloseAndFreeLater(CasinoMenu());
}

void TMav_CasinoMenu::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    if (ListKind()) {
        DrawMenuPicture(ScrollTrackPic, Left + 258, Top + 85, true);
        DrawMenuPicture(ThumbPic, Left + 251, Top + 78, true);
        DrawSizedText(0, Left + CaptionX, Top + CaptionY, 0, CaptionColour, 0, CaptionWrap, 20, CaptionText, true);
    } else if (MenuKind == 4 || NumberKind() || MenuKind == 3) {
        if (MenuKind == 4) DrawMenuPicture(InputFramePic, Left + 46, Top + 56, true);
        else DrawMenuPicture(InputFramePic, Left + 60, Top + 80, true);
        DrawSizedText(0, Left + CaptionX, Top + CaptionY, 0, CaptionColour, 0, CaptionWrap, 20, CaptionText, true);
    }
}

// Paints the background first so that the rows lie on top of it. The hovered row comes from
// LineAt, the same test MouseDown uses, so the highlighted row is the one a click would take.
void TMav_CasinoMenu::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t hover = LineAt(handler.MouseX, handler.MouseY);
    if (ListKind()) {
        for (int32_t i = 0; i < ShownLines; ++i) {
            const ByteString& text = Lines[static_cast<size_t>(TopLine + i)];
            // Centres the row, counting 8 pixels for each byte of text: 4 bytes in a window 295
            // wide start at (295 - 32 - 16) / 2 = 123.
            const int32_t x = Left + (Width - 8 * static_cast<int32_t>(text.size()) - 16) / 2;
            const int32_t wrap = MenuKind == 1 ? 116 : 232;
            if (i == hover) DrawSizedText(0, x, Top + 90 + 25 * i, 0, 0x07E0, 0xF800, wrap, 20, text, false);
            else DrawSizedText(0, x, Top + 90 + 25 * i, 0, 0x001F, 0, wrap, 20, text, true);
        }
    } else if (MenuKind == 2) {
        for (int32_t i = 0; i < 2; ++i) {
            const ByteString& text = Lines[static_cast<size_t>(i)];
            if (i == hover) DrawSizedText(0, Left + 81, Top + 65 + 35 * i, 0, 0x07E0, 0xF800, 116, 20, text, false);
            else DrawSizedText(0, Left + 81, Top + 65 + 35 * i, 0, 0x001F, 0, 116, 20, text, true);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// Kinds from 2 up store their answers in the lobby and don't open without it. The window is
// registered before FillChoices shows it and gives it the focus.
void OpenCasinoMenu(uint8_t kind) {
    if (CasinoMenu()) return;
    if (kind >= 2 && !Casino()) return;
    auto* menu = new TMav_CasinoMenu(kind);
    CasinoMenu() = menu;
    menu->BindGlobal(CasinoMenu());
    if (MenuHandler()) MenuHandler()->AddForm(menu);
    menu->FillChoices();
}

}  // namespace qc
