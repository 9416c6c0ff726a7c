/*
 * Runs the introducer bonus window and the questions around it. ShowMode lays the window out for
 * one mode; a press then goes from MouseDown through HitRects to Choice and ApplyChoice, which
 * asks for confirmation and sends the request. At most one window exists, held in BonusWindow(),
 * and while that is set no other can open. The prompts for an introducer's account or name rely on
 * this: they keep a hidden window in that slot until the player has answered.
 */
#include "features/sects/mav_bonus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/introducer_prefix.h"
#include "core/main_window_link.h"
#include "net/out_code_152.h"
#include "net/out_codes_128_146.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

struct FeaturesSectsBonusInstances {
    TMav_Bonus* Window = nullptr;
};

// The rows belong to modes 5, 6 and 7. A line's position decides the number sent for it, so
// reordering a row changes what the player receives.
const std::array<std::vector<const char*>, 3> kBonusExchangeLines = {{
    {"无敌落跑鞋1 + 克晕丸1", "铁甲丸10 + 狂暴丹10 + 蛇胆1", "霹雳弹1 + 迷宫记录仪1", "霹雳腰包1"},
    {"避晕药一瓶", "勇闯侠客岛-求救信号弹一枚+飞影马一匹", "葵花宝典-霹雳腰包"},
    {"腊八粥", "雪参玉蟾丸", "头极明符"},
}};

constexpr const char* kBonusAccountQuestion = "请输入介绍人游戏帐号(※请填完整十码)";
constexpr const char* kBonusNameQuestion = "请输入介绍人游戏中「名称」";
constexpr size_t kBonusNameBytes = 16;

// These helpers go through the globals instead of a window, since question callbacks run later,
// when the window that asked may be gone.
void BonusNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
void BonusQueue(const OutMessage& m) {
    if (MsgSender() != nullptr) m.Queue(*MsgSender());
}
void CloseBonusOwner() {
    if (BonusWindow() != nullptr) BonusWindow()->Close();
}

void DrawBonusLine(int32_t x, int32_t y, int32_t wrap, uint16_t colour, uint16_t back, const ByteString& text) {
    if (ChineseRenderer() && UiSurface()) ChineseRenderer()->DrawText(x, y, 0, colour, back, wrap, 18, text, *UiSurface(), true);
}

// Opens the hidden prompt owner; false when a bonus window exists already.
bool OpenPromptOwner() {
    if (BonusWindow() != nullptr) return false;
    // ShowMode makes the new window visible and modal, so it can be hidden only afterwards.
    // Hidden, it still fills the slot and keeps a second prompt or bonus window from opening.
    OpenBonusWindow(1, {});
    BonusWindow()->SetVisible(false);
    return true;
}

// Once the prompt shows, no window is left modal (neither the hidden owner nor the prompt).
void ReleaseModal() {
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow != nullptr)
        MenuHandler()->SetModal(false, MenuHandler()->ModalWindow);
}

// Declared early because the name questions form a loop: AskName hands out NameEntered, and both
// answer functions can lead back to AskName.
void AskName();

// Declining the confirmation returns to the name prompt and keeps the hidden owner. Accepting
// sends 49/60 with at most 16 bytes of the name and frees the slot.
void NameConfirmed(bool ok, const ByteString& name) {
    if (!ok) return AskName();
    BonusQueue(OutMessage(49, 60).Text(name.substr(0, kBonusNameBytes)));
    CloseBonusOwner();
}

void NameEntered(bool ok, const ByteString& name) {
    if (ok) {
        // The name is captured by value, as the reference ends with this call while the answer
        // comes later.
        Context().Questions().AskOkCancel(0, "确定推荐「" + name + "」？",
                                          [name](bool yes, int32_t) { NameConfirmed(yes, name); });
        return;
    }
    // Cancelling the prompt does not end it at once: only a yes to giving up closes the owner, and
    // a no asks for the name again.
    Context().Questions().AskOkCancel(0, "确定放弃推荐「介绍人」？", [](bool yes, int32_t) {
        if (yes) CloseBonusOwner();
        else AskName();
    });
}

// The common text prompt asks; without one (before the windows exist) the hidden owner
// goes at once, so that it never blocks the bonus windows for good.
void AskOwned(const char* question, Tqo_TextInputForm::AnswerCallback answer, const ByteString& typed = {}) {
    Tqo_TextInputForm* prompt = TextInputForm();
    if (prompt == nullptr) return CloseBonusOwner();
    prompt->PromptText(question, std::move(answer));
    if (!typed.empty()) prompt->TextEditor->SetText(typed);
    ReleaseModal();
}

void AskName() { AskOwned(kBonusNameQuestion, NameEntered); }

}  // namespace

TMav_Bonus*& BonusWindow() { return Instance<FeaturesSectsBonusInstances>().Window; }

// The size and picture set here are those of mode 1, which has no case of its own in ShowMode;
// modes 2, 5, 6 and 7 replace them.
TMav_Bonus::TMav_Bonus() {
    SetBounds(300, 200, 196, 144);
    Picture = MenuPictureIndex("add004");
    CloseButton = new Tqo_CloseButton(this);
    CloseButton->SetBounds(170, 10, 16, 16);
    CloseButton->Picture = MenuPictureIndex("cls002");
    CloseButton->OnClick = [this] { Close(); };
}

void TMav_Bonus::ShowMode(uint8_t mode, const ByteString& payload) {
    Mode = mode;
    // Lines of an earlier mode must go first, because the exchange modes append theirs and
    // HitRects makes one rectangle per line.
    Lines.clear();
    switch (mode) {
        case 2:
            SetBounds(300, 100, 254, 240);
            Picture = MenuPictureIndex("ash002");
            CloseButton->SetBounds(230, 10, 16, 16);
            break;
        case 4: ShowQuickActions(payload); break;
        case 3:
            // Only the top edge moves, to 10; a newly created window keeps the constructor's left
            // edge and size.
            SetBounds(Left, 10, Width, Height);
            // Bytes 1-10 and 11-30 of the payload; a short payload leaves them shorter.
            CheckInCode = payload.substr(0, 10);
            // The length test is needed because substr throws when it starts beyond the end. A
            // payload of 25 bytes gives a code of 10 and a phrase of 15.
            PassPhrase = payload.size() > 10 ? payload.substr(10, 20) : ByteString();
            break;
        case 5:
        case 6:
        case 7:
            SetBounds(300, 110, 295, 326);
            Picture = MenuPictureIndex("cwugon2");
            CloseButton->SetBounds(258, 21, 16, 16);
            for (const char* line : kBonusExchangeLines[static_cast<size_t>(mode - 5)]) Lines.emplace_back(line);
            break;
        default: break;
    }
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// Rectangles are relative to the window's corner, and their order is a contract: Draw lights line
// i by rectangle i, and MouseDown turns index i into Choice i + 1. In mode 5 the second line
// covers y from 120 up to, but not including, 136. Mode 3 has none, so a press there chooses
// nothing.
std::vector<platform::Rect> TMav_Bonus::HitRects() const {
    std::vector<platform::Rect> rects;
    if (Mode == 1)
        for (int32_t i = 0; i < 2; ++i) rects.push_back({50, 50 + 30 * i, 146, 66 + 30 * i});
    if (Mode == 2)
        for (int32_t i = 0; i < 3; ++i) rects.push_back({14, 20 + 60 * i, 142, 36 + 60 * i});
    if (Mode == 4)
        for (int32_t i = 0; i < 4; ++i) rects.push_back({25, 25 + 25 * i, 250, 41 + 25 * i});
    if (Mode >= 5 && Mode <= 7)
        for (size_t i = 0; i < Lines.size(); ++i) {
            const auto n = static_cast<int32_t>(i);
            rects.push_back({30, 80 + 40 * n, 250, 96 + 40 * n});
        }
    return rects;
}

void TMav_Bonus::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TMav_Bonus::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    const std::vector<platform::Rect> rects = HitRects();
    // A clickable line lights while the mouse is on its hit rectangle.
    const auto clickable = [&](size_t i, int32_t x, int32_t y, int32_t wrap, const ByteString& text) {
        const platform::Rect& r = rects[i];
        const bool lit = mx >= r.Left && mx < r.Right && my >= r.Top && my < r.Bottom;
        DrawBonusLine(Left + x, Top + y, wrap, lit ? 0x07E0 : 0x001F, lit ? 0xF800 : 0, text);
    };
    switch (Mode) {
        case 1:
            clickable(0, 50, 50, 96, "填介绍人资料");
            clickable(1, 50, 80, 96, "兑换回馈红利");
            break;
        case 2:
            clickable(0, 14, 20, 200, "A.回馈红利 3 点");
            clickable(1, 14, 80, 200, "B.回馈红利 5 点");
            clickable(2, 14, 140, 200, "C.回馈红利 10 点");
            // These descriptions sit 20 pixels below their options, outside the 16-pixel hit
            // rectangles, and so neither light nor react.
            DrawBonusLine(Left + 30, Top + 40, 200, 0x001F, 0, "《3支替身娃娃+100点数》");
            DrawBonusLine(Left + 30, Top + 100, 200, 0x001F, 0, "《8支替身娃娃+200点数》");
            DrawBonusLine(Left + 30, Top + 160, 200, 0x001F, 0,
                     "《16支替身娃娃+450点数+马车回数卷20回乙张+脱胎换骨丹抽奖卷乙张》");
            break;
        case 4:
            for (size_t i = 0; i < Lines.size() && i < 4; ++i)
                clickable(i, 25, static_cast<int32_t>(25 + 25 * i), 208, Lines[i]);
            break;
        case 3:
            DrawBonusLine(Left + 15, Top + 50, 150, 0x001F, 0, "报到代码：");
            DrawBonusLine(Left + 15, Top + 80, 200, 0x001F, 0, "通关密语：");
            DrawBonusLine(Left + 95, Top + 50, 150, 0xF800, 0, CheckInCode);
            DrawBonusLine(Left + 95, Top + 80, 200, 0xF800, 0, PassPhrase);
            break;
        case 5:
        case 6:
        case 7:
            DrawBonusLine(Left + 74, Top + 40, 232, 0x0841, 0, "请选择要兑换的宝物");
            for (size_t i = 0; i < Lines.size(); ++i) {
                const auto y = static_cast<int32_t>(80 + 40 * i);
                // Number and text share rectangle i, so both light together.
                clickable(i, 30, y, 232, std::to_string(i + 1) + ".");
                clickable(i, 46, y, 232, Lines[i]);
            }
            break;
        default: break;
    }
    if (mx >= 0 && mx < Width && my >= 0 && my < Height) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// In mode 1 a press at (60, 90) inside the window misses the first rectangle, y 50 to 66, and hits
// the second, y 80 to 96, giving Choice 2. The loop returns right after ApplyChoice, which may
// have closed this window.
void TMav_Bonus::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t rx = x - Left, ry = y - Top;
    const std::vector<platform::Rect> rects = HitRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        const platform::Rect& r = rects[i];
        if (rx >= r.Left && rx < r.Right && ry >= r.Top && ry < r.Bottom) {
            Choice = static_cast<int32_t>(i) + 1;
            ApplyChoice();
            return;
        }
    }
}

void TMav_Bonus::ApplyChoice() {
    if (Mode == 1) {
        if (Choice == 1) {
            BonusNote("活动已结束");
            return Close();
        }
        // Closing has to come first: OpenBonusWindow does nothing while BonusWindow() is still
        // set.
        Close();
        OpenBonusWindow(2, {});
        return;
    }
    if (Mode == 2) {
        static constexpr const char* kOption[] = {" A ", " B ", " C "};
        if (Choice < 1 || Choice > 3) return;
        // Hidden rather than closed, so that the slot stays taken until the question is answered;
        // either answer then closes the window.
        SetVisible(false);
        // A local copy lets the callback do without this window.
        const int32_t choice = Choice;
        Context().Questions().AskOkCancel(0, ByteString("你已确定选择兑换") + kOption[choice - 1] + "选项",
                                          [choice](bool ok, int32_t) {
                                              if (ok && MsgSender() != nullptr) SendIntroducerChoice(*MsgSender(), choice);
                                              CloseBonusOwner();
                                          });
        return;
    }
    if (Mode == 4) return ApplyQuickAction();
    if (Mode >= 5 && Mode <= 7) {
        if (Choice < 1 || static_cast<size_t>(Choice) > Lines.size()) return;
        const uint8_t mode = Mode;
        // Mode 6 numbers its lines from 3: its first line is sent as 3 and its third as 5. The
        // other two modes send 1, 2 and so on.
        const int32_t line = mode == 6 ? Choice + 2 : Choice;
        Context().Questions().AskOkCancel(
            0, "确定要换『" + Lines[static_cast<size_t>(Choice - 1)] + "_(一经按下「确认」后,恕无法退换宝物)",
            [mode, line](bool ok, int32_t) {
                // Looked up again when the answer comes, since the window may have been closed in
                // the meantime.
                TMav_Bonus* w = BonusWindow();
                if (!ok) {
                    // A cancel leaves the window open for another choice and makes it modal again.
                    if (w != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, w);
                    return;
                }
                // Modes 5, 6 and 7 exchange through 152/100, 101 and 102, the chosen line
                // as one byte.
                if (MsgSender() != nullptr)
                    SendMiscRequest(*MsgSender(), 95 + mode, ByteString(1, static_cast<char>(line)));
                CloseBonusOwner();
            });
    }
}

void TMav_Bonus::Close() {
    Lines.clear();
    // Gives up the modal state only when this window holds it, so another window's hold is left
    // alone.
    if (MenuHandler() != nullptr && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (BonusWindow() == this) CloseAndFreeLater(BonusWindow());
}

// The result has no content yet; ShowMode must follow, as in OpenBonusWindow.
TMav_Bonus& CreateBonusWindow() {
    Context().Adopt(BonusWindow(), new TMav_Bonus());
    BonusWindow()->BindGlobal(BonusWindow());
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(BonusWindow());
    return *BonusWindow();
}

// While a window exists the call is ignored and its payload dropped, even for a different mode.
void OpenBonusWindow(uint8_t mode, const ByteString& payload) {
    if (BonusWindow() != nullptr) return;
    CreateBonusWindow().ShowMode(mode, payload);
}

void CheckReferrerCode(bool ok, const ByteString& account) {
    if (ok) {
        const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        // The length is tested first because the digit test skips two characters and would
        // otherwise run past a shorter text.
        if (account.size() != 10) {
            BonusNote("请填完整十码");
        } else if (!std::all_of(account.begin() + 2, account.end(), digit) || !HasIntroducerAccountPrefix(account)) {
            BonusNote("请正确输入帐号");
        } else {
            // Eight digits remain after the two-character prefix, so the conversion can neither
            // fail nor overflow. An account ending in 00012345 gives 12345, which is compared with
            // the own character id to refuse naming oneself.
            const int64_t number = std::stoll(std::string(account.substr(2)));
            if (OwnRole() != nullptr && number == OwnRole()->CharacterId) BonusNote("介绍人不能是自己");
            else if (MsgSender() != nullptr) SendIntroducerSet(*MsgSender(), number);
        }
    }
    // Reached after a cancel, a wrong entry and a sent request alike. Unlike the name prompt, a
    // wrong account is not asked for again; the player has to start over.
    CloseBonusOwner();
}

void AskIntroducerAccount() {
    if (!OpenPromptOwner()) return;
    // The editor starts with the account prefix of the client's variant.
    AskOwned(kBonusAccountQuestion, CheckReferrerCode, IntroducerAccountPrefix(MainWindowLink().VariantFlags));
}

// Ends only when a name is sent or the player confirms giving up, or at once when there is no text
// prompt.
void AskIntroducerName() {
    if (!OpenPromptOwner()) return;
    AskName();
}

}  // namespace qc
