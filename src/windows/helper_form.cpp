#include "windows/helper_form.h"

#include <algorithm>

#include "core/card_topup.h"
#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "ui/menu_handler.h"
#include "ui/text_input.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr uint16_t kHelperCaptionColour = 0xFFFF;
constexpr uint16_t kHelperTextColour = 0xFFE0;
constexpr uint16_t kHelperBack = 0x2104;

struct WindowsHelperFormInstances {
    TForm3* Form3 = nullptr;
    Tqo_BatchTopUpForm* BatchTopUpForm = nullptr;
};

int32_t HelperEnableValue() { return OwnRole() != nullptr ? OwnRole()->GameValue890 : 0; }

void RegisterHelperWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(form);
}

// A button of the helper's windows: a framed caption, hit anywhere in its rectangle (the
// platform's buttons have no picture), darker while pressed.
class THelperTextButton final : public Tqo_Button {
public:
    using Tqo_Button::Tqo_Button;
    void Paint() override {
        EndPressedLook();
        const TPoint p = ScreenPos();
        const uint16_t face = !Enabled ? 0x4208 : State == 1 ? 0x3186 : 0x632C;
        FillUiRect(platform::Rect{p.X, p.Y, p.X + Width, p.Y + Height}, face);
        DrawSizedText(0, p.X + 6, p.Y + (Height - 15) / 2, 0, FontColor, 0, Width, 15, Caption, true);
    }
    void Draw(Tqo_MenuHandler& handler) override {
        if (!Visible) return;
        Paint();
        const TPoint p = ScreenPos();
        if (handler.MouseX >= p.X && handler.MouseX < p.X + Width && handler.MouseY >= p.Y &&
            handler.MouseY < p.Y + Height)
            handler.SetHovered(this);
    }
};

Tqo_Button* HelperTextButton(Tqo_Form* parent, int32_t x, int32_t y, int32_t w, int32_t h, const char* caption) {
    auto* b = new THelperTextButton(parent);
    b->SetBounds(x, y, w, h);
    b->SetCaption(caption);
    b->SetFontColor(kHelperTextColour);
    return b;
}

Tqo_Button* HelperCloseBox(Tqo_Form* parent, int32_t x) {
    auto* b = new Tqo_CloseButton(parent);
    b->SetBounds(x, 4, 16, 16);
    b->Picture = MenuPictureIndex("cls002");
    return b;
}

void FillHelperWindow(const Tqo_Form& form, const ByteString& caption) {
    FillUiRect(platform::Rect{form.Left, form.Top, form.Left + form.Width, form.Top + form.Height}, kHelperBack);
    DrawSizedText(0, form.Left + 8, form.Top + 4, 0, kHelperCaptionColour, 0, form.Width, 18, caption, true);
}

void ShowHelperWindow(Tqo_Form* form) {
    if (MenuHandler() == nullptr) {
        form->SetVisible(true);
        return;
    }
    MenuHandler()->CancelHide(form);
    MenuHandler()->SetFocus(form);
}

void HideHelperWindow(Tqo_Form* form) {
    if (MenuHandler() != nullptr) MenuHandler()->HideLater(form);
    else form->SetVisible(false);
}

}  // namespace

TForm3*& Form3() { return Instance<WindowsHelperFormInstances>().Form3; }
Tqo_BatchTopUpForm*& BatchTopUpForm() { return Instance<WindowsHelperFormInstances>().BatchTopUpForm; }

// ---- batch top-up --------------------------------------------------------------------

Tqo_BatchTopUpForm::Tqo_BatchTopUpForm() {
    SetBounds(166, 124, 467, 352);
    CaptionHeight = 20;
    Memo1 = new TMav_Memo(this);
    Memo1->SetBounds(7, 23, 249, 281);
    Memo1->MaxLineBytes = 43;  // a 20-byte number, a blank and a 20-byte password
    Memo1->CaretPicture = MenuPictureIndex("crt007");
    Memo1->SetFontColor(kHelperTextColour);
    Button1 = HelperTextButton(this, 301, 24, 100, 25, "冲卡");
    Button1->OnClick = [this] { Start(); };
    Button2 = HelperTextButton(this, 301, 64, 100, 25, "中断");
    Button2->OnClick = [] { BatchTopUp().Button2Click(); };
    // The result log's vertical scroll bar, along the log's right edge.
    LogBar = new TMav_ScrollBar(this);
    LogBar->SetBounds(262 + 179 - 15, 118, 15, 186);
    LogBar->RowsPerPage = kLogRows;
    CloseButton = HelperCloseBox(this, 445);
    CloseButton->OnClick = [this] {
        if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, this);
        HideHelperWindow(this);
    };
    BindGlobal(BatchTopUpForm());
}

Tqo_BatchTopUpForm::~Tqo_BatchTopUpForm() { BatchTopUp().Visible = false; }

void Tqo_BatchTopUpForm::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    BatchTopUp().Visible = flag;
}

void Tqo_BatchTopUpForm::Start() {
    TForm4& batch = BatchTopUp();
    if (!batch.Button1Enabled) return;
    batch.Memo1.clear();
    for (const ByteString& line : Memo1->Lines) {
        if (!line.empty()) batch.Memo1.push_back(line);
    }
    if (!Memo1->CurrentLine.empty() && static_cast<size_t>(Memo1->LineIndex) >= Memo1->Lines.size())
        batch.Memo1.push_back(Memo1->CurrentLine);
    batch.Button1Click();
}

// The window's texts stay GBK: it is drawn with the game's bitmap font, whose glyph set
// (not a host code page) gives the traditional look.
void Tqo_BatchTopUpForm::SyncLogBar() {
    const size_t lines = BatchTopUp().Memo2.size();
    if (lines == logLines_) return;
    const bool grew = lines > logLines_;
    logLines_ = lines;
    LogBar->SetRowCount(static_cast<int32_t>(lines));
    if (LogBar->FirstRow > std::max<int32_t>(0, static_cast<int32_t>(lines) - kLogRows)) LogBar->ResetPosition();
    if (grew) LogBar->ScrollToBottom();
    else LogBar->PlaceThumb();
}

int32_t Tqo_BatchTopUpForm::FirstLogLine() const { return LogBar->FirstRow; }

void Tqo_BatchTopUpForm::Paint() {
    const TForm4& batch = BatchTopUp();
    SyncLogBar();
    FillHelperWindow(*this, batch.Caption);
    const int32_t x = Left + BorderWidth, y = Top + BorderWidth + CaptionHeight;
    DrawSizedText(0, x + 8, y + 2, 0, kHelperTextColour, 0, 300, 18, batch.Label2, true);
    DrawSizedText(0, x + 264, y + 96, 0, kHelperTextColour, 0, 60, 18, batch.Label1, true);
    Button1->SetCaption(batch.Button1Text);
    Button1->Enabled = batch.Button1Enabled;
    // The log shows the lines from the scroll bar's row on, beside the bar.
    const size_t first = static_cast<size_t>(std::max(0, FirstLogLine()));
    int32_t line = 0;
    for (size_t i = first; i < batch.Memo2.size() && line < kLogRows; ++i, ++line)
        DrawSizedText(0, x + 262, y + 118 + line * kLogLineHeight, 0, kHelperTextColour, 0, 179 - 15, kLogLineHeight,
                      batch.Memo2[i], true);
}

void Tqo_BatchTopUpForm::Draw(Tqo_MenuHandler& handler) { DrawWindow(handler); }

// ---- the helper's controls ------------------------------------------------------------

namespace {

// Text on the white fields is near-black: colour 0 is the surfaces' transparent key.
constexpr uint16_t kFieldBack = 0xFFFF, kFieldText = 0x0841, kRed = 0xF800, kGrey = 0x8410;

// A control of the helper's pages: drawn from the state it shows, hovered where the
// mouse lies over it.
class THelperControl : public Tqo_GrBasic {
public:
    using Tqo_GrBasic::Tqo_GrBasic;
    void Draw(Tqo_MenuHandler& handler) override {
        if (!Visible) return;
        Paint();
        if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    }

protected:
    platform::Rect Box() const {
        const TPoint p = ScreenPos();
        return platform::Rect{p.X, p.Y, p.X + Width, p.Y + Height};
    }
    void Text(int32_t dx, const ByteString& text, uint16_t colour) const {
        const TPoint p = ScreenPos();
        DrawSizedText(0, p.X + dx, p.Y + (Height - 15) / 2, 0, colour, 0, Width - dx, 15, text, true);
    }
};

class THelperCheckBox final : public THelperControl {
public:
    THelperCheckBox(Tqo_GrBasic* parent, HelperCheck& check) : THelperControl(parent), check_(check) { Enabled = true; }
    void Paint() override {
        const TPoint p = ScreenPos();
        const int32_t y = p.Y + (Height - 12) / 2;
        FillUiRect(platform::Rect{p.X, y, p.X + 12, y + 12}, check_.Enabled ? kFieldBack : kGrey);
        if (check_.Checked) FillUiRect(platform::Rect{p.X + 3, y + 3, p.X + 9, y + 9}, kFieldText);
        Text(16, check_.Caption, check_.Enabled ? kHelperTextColour : kGrey);
    }
    void MouseDown(uint32_t, int32_t, int32_t) override {
        if (!check_.Enabled) return;
        check_.Checked = !check_.Checked;
        if (OnToggle) OnToggle();
    }
    Notification OnToggle;

private:
    HelperCheck& check_;
};

// A one-line field; number fields take digits only (THelperPages' rule).
class THelperField final : public THelperControl, public Tqo_TextInput {
public:
    THelperField(Tqo_GrBasic* parent, HelperEdit& edit, bool digits)
        : THelperControl(parent), edit_(edit), digits_(digits) {
        Enabled = true;
    }
    void Paint() override {
        FillUiRect(Box(), edit_.Enabled ? kFieldBack : kGrey);
        Text(3, edit_.Text + (Focused ? "_" : ""), kFieldText);
    }
    void InputChar(uint8_t b) override {
        if (!edit_.Enabled) return;
        if (digits_) edit_.TypeDigit(static_cast<char>(b));
        else if (b == 8 && !edit_.Text.empty()) edit_.Text.pop_back();
        else if (b >= 32 && edit_.Text.size() < 64) edit_.Text.push_back(static_cast<char>(b));
    }
    // Backspace arrives as the character 8 after its key: the key itself does nothing here,
    // or one press would take two characters.

private:
    HelperEdit& edit_;
    bool digits_;
};

// An item list: the chosen name between two arrows; a press on the left half picks the
// line before, on the right half the line after.
class THelperList final : public THelperControl {
public:
    THelperList(Tqo_GrBasic* parent, HelperCombo& combo) : THelperControl(parent), combo_(combo) { Enabled = true; }
    void Paint() override {
        FillUiRect(Box(), kFieldBack);
        const ByteString name = combo_.ItemIndex >= 0 ? combo_.Items[static_cast<size_t>(combo_.ItemIndex)] : ByteString();
        Text(3, "<", kFieldText);
        Text(14, name, kFieldText);
        Text(Width - 10, ">", kFieldText);
    }
    void MouseDown(uint32_t, int32_t x, int32_t) override {
        const auto n = static_cast<int32_t>(combo_.Items.size());
        if (n == 0) return;
        const bool back = x < ScreenPos().X + Width / 2;
        const int32_t at = combo_.ItemIndex < 0 ? 0 : combo_.ItemIndex;
        combo_.Select(((back ? at - 1 : at + 1) % n + n) % n);
        if (OnChange) OnChange();
    }
    Notification OnChange;

private:
    HelperCombo& combo_;
};

// A text the pages keep, in black or red.
class THelperText final : public THelperControl {
public:
    THelperText(Tqo_GrBasic* parent, const ByteString& text, const bool* red) : THelperControl(parent), text_(text), red_(red) {}
    void Paint() override { Text(0, text_, red_ != nullptr && *red_ ? kRed : kHelperTextColour); }

private:
    const ByteString& text_;
    const bool* red_;
};

// The move tree: headings at the left, their places indented below them; a press selects
// a line and a double click asks to move there.
class THelperTree final : public THelperControl {
public:
    static constexpr int32_t kRow = 18;
    THelperTree(Tqo_GrBasic* parent, THelperPages& pages) : THelperControl(parent), pages_(pages) { Enabled = true; }
    void Paint() override {
        FillUiRect(Box(), kFieldBack);
        const TPoint p = ScreenPos();
        const int32_t rows = Height / kRow;
        for (int32_t i = top_; i < static_cast<int32_t>(pages_.Tree.size()) && i - top_ < rows; ++i) {
            const HelperTreeNode& n = pages_.Tree[static_cast<size_t>(i)];
            const int32_t y = p.Y + (i - top_) * kRow;
            if (i == pages_.SelectedNode) FillUiRect(platform::Rect{p.X, y, p.X + Width, y + kRow}, 0xC618);
            const int32_t indent = n.Parent >= 0 ? 20 : 4;
            DrawSizedText(0, p.X + indent, y + 1, 0, pages_.TreeEnabled ? kFieldText : kGrey, 0, Width - indent, 15,
                          n.Text, true);
        }
    }
    void MouseDown(uint32_t, int32_t, int32_t y) override {
        const int32_t i = top_ + (y - ScreenPos().Y) / kRow;
        if (pages_.TreeEnabled && i >= 0 && i < static_cast<int32_t>(pages_.Tree.size())) pages_.SelectedNode = i;
    }
    void DblClick() override {
        if (pages_.TreeEnabled) pages_.TreeDoubleClick(TickNow());
    }

private:
    THelperPages& pages_;
    int32_t top_ = 0;
};

// A fixed caption of a page.
class THelperCaption final : public THelperControl {
public:
    THelperCaption(Tqo_GrBasic* parent, const char* text) : THelperControl(parent) { Caption = text; }
    void Paint() override { Text(0, Caption, kHelperTextColour); }
};

}  // namespace

// ---- the helper's window -------------------------------------------------------------

TForm3::TForm3() {
    SetBounds(114, 59, 572, 482);
    CaptionHeight = 20;
    BatchButton = HelperTextButton(this, 8, 4, 72, 20, "批量冲卡");
    BatchButton->OnClick = [this] { N3Click(); };
    CloseButton = HelperCloseBox(this, 550);
    CloseButton->OnClick = [this] {
        FormClose();
        HideHelperWindow(this);
    };
    const std::array<const char*, 3> tabs{"自动加药", "移动地图", "自动合成"};
    for (int i = 0; i < 3; ++i) {
        Tabs[static_cast<size_t>(i)] = HelperTextButton(this, 8 + 80 * i, 28, 76, 20, tabs[static_cast<size_t>(i)]);
        Tabs[static_cast<size_t>(i)]->OnClick = [this, i] { ShowPage(i); };
    }
    THelperPages& p = Pages;
    // The pages' controls lie below the menu entry and the tabs.
    auto on = [this](int page, Tqo_GrBasic* c, int32_t x, int32_t y, int32_t w, int32_t h = 20) {
        c->SetBounds(x, y + 24, w, h);
        pageControls_[static_cast<size_t>(page)].push_back(c);
        return c;
    };
    auto caption = [&](int page, int32_t x, int32_t y, const char* text) {
        on(page, new THelperCaption(this, text), x, y, static_cast<int32_t>(std::string_view(text).size()) * 8 + 4);
    };
    auto field = [&](int page, HelperEdit& e, int32_t x, int32_t y, int32_t w) { on(page, new THelperField(this, e, true), x, y, w); };

    // "自动加药"
    caption(0, 8, 32, "设定侦测速度");
    field(0, p.Edit1, 108, 32, 50);
    caption(0, 162, 32, "毫秒(1秒=1000毫秒，请勿设太低，以免影响游戏逻辑效率)");
    caption(0, 8, 58, "战斗内自动");
    on(0, new THelperCheckBox(this, p.CheckBox1), 16, 82, 70);
    caption(0, 90, 82, "血低于");
    field(0, p.Edit2, 142, 82, 60);
    caption(0, 206, 82, "休    直到血多于");
    field(0, p.Edit3, 338, 82, 60);
    caption(0, 402, 82, "停");
    const std::array<const char*, 5> below{"血低于", "内低于", "杀气低于", "精低于", "神低于"};
    for (int row = kRowLife; row <= kRowGod; ++row) {
        HelperItemRow& r = p.Rows[static_cast<size_t>(row)];
        const int32_t y = 108 + 26 * row;
        on(0, new THelperCheckBox(this, r.Check), 16, y, 84);
        auto* list = new THelperList(this, r.Items);
        list->OnChange = [this, row] { Pages.UseRowItem(row, false); };
        on(0, list, 104, y, 140);
        caption(0, 250, y, below[static_cast<size_t>(row)]);
        field(0, r.Value, 322, y, 60);
        caption(0, 386, y, "使用");
        on(0, new THelperText(this, r.Count.Text, &r.Count.Red), 424, y, 100);
    }
    for (int row = kRowTimed1; row <= kRowTimed2; ++row) {
        HelperItemRow& r = p.Rows[static_cast<size_t>(row)];
        const int32_t y = 250 + 30 * (row - kRowTimed1);
        on(0, new THelperCheckBox(this, r.Check), 8, y, 180);
        field(0, r.Value, 190, y, 40);
        caption(0, 234, y, "秒");
        auto* list = new THelperList(this, r.Items);
        list->OnChange = [this, row] { Pages.UseRowItem(row, false); };
        on(0, list, 254, y, 130);
        Tqo_Button* use = HelperTextButton(this, 390, y, 72, 20, "使用物品");
        use->OnClick = [this, row] { Pages.UseTimedNow(row); };
        on(0, use, 390, y, 72);
        on(0, new THelperText(this, r.Count.Text, &r.Count.Red), 468, y, 90);
    }
    caption(0, 8, 316, "可使用的物品有:宝典,秘本,残张，XX之心，正露丸，寒冰丹.....");

    // "移动地图"
    on(1, new THelperTree(this, p), 8, 32, 260, 390);
    caption(1, 280, 32, "目前场景:");
    caption(1, 360, 32, "1111");
    caption(1, 280, 56, "X轴:");
    caption(1, 320, 56, "1111");
    caption(1, 400, 56, "Y轴:");
    caption(1, 440, 56, "1111");
    caption(1, 280, 90, "场景:");
    caption(1, 330, 90, "0");
    caption(1, 280, 114, "X轴:");
    caption(1, 330, 114, "0");
    caption(1, 280, 138, "Y轴:");
    caption(1, 330, 138, "0");

    // "自动合成"
    caption(2, 8, 32, "总坛合成物品");
    on(2, new THelperCheckBox(this, p.chk1), 16, 56, 120);
    auto* compose = new THelperList(this, p.cbb1);
    compose->OnChange = [this] { Pages.ComposeItemChanged(); };
    on(2, compose, 140, 56, 170);
    caption(2, 16, 82, "合成速度：");
    field(2, p.edt1, 100, 82, 70);
    caption(2, 174, 82, "毫秒");
    on(2, new THelperText(this, p.lbl10, nullptr), 220, 82, 90);
    on(2, new THelperText(this, p.lbl11, nullptr), 320, 82, 90);
    caption(2, 8, 120, "捐物资");
    auto* material = new THelperList(this, p.cbb2);
    material->OnChange = [this] { Pages.MaterialChanged(); };
    on(2, material, 16, 144, 90);
    on(2, new THelperText(this, p.lbl12.Text, &p.lbl12.Red), 112, 144, 90);
    field(2, p.Edit16, 206, 144, 60);
    Tqo_Button* donate = HelperTextButton(this, 272, 144, 40, 20, "捐");
    donate->OnClick = [this] { Pages.Donate(); };
    on(2, donate, 272, 144, 40);
    caption(2, 8, 182, "捐钱给组织");
    field(2, p.edt2, 16, 206, 100);
    Tqo_Button* put = HelperTextButton(this, 122, 206, 50, 20, "捐钱");
    put->OnClick = [this] { Pages.DonateMoney(); };
    on(2, put, 122, 206, 50);
    Tqo_Button* take = HelperTextButton(this, 178, 206, 50, 20, "领钱");
    take->OnClick = [this] { Pages.WithdrawMoney(); };
    on(2, take, 178, 206, 50);
    BindGlobal(Form3());
}

void TForm3::SetVisible(bool flag) {
    Tqo_Form::SetVisible(flag);
    if (flag) ShowPage(page_);
}

void TForm3::ShowPage(int page) {
    if (page < 0 || page > 2) return;
    page_ = page;
    for (size_t i = 0; i < pageControls_.size(); ++i)
        for (Tqo_GrBasic* c : pageControls_[i]) c->SetVisible(Visible && static_cast<int>(i) == page);
}

void TForm3::FormClose() {
    if (OwnRole() == nullptr) return;
    if (const auto path = THelperPages::SettingsPath(OwnRole()->CharacterId)) Pages.WriteSettings(*path);
}

void TForm3::N3Click() {
    if (BatchTopUpForm() == nullptr) {
        BatchTopUpForm() = new Tqo_BatchTopUpForm();
        RegisterHelperWindow(BatchTopUpForm());
    }
    ShowHelperWindow(BatchTopUpForm());
    // Modal while open, so that the list's keys (Enter starts the next card) reach it.
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFocus(BatchTopUpForm()->Memo1);
        MenuHandler()->SetModal(true, BatchTopUpForm());
    }
}

void TForm3::Paint() {
    FillHelperWindow(*this, "内挂");
    // The active tab's underline.
    const Tqo_Button* tab = Tabs[static_cast<size_t>(page_)];
    const TPoint p = tab->ScreenPos();
    FillUiRect(platform::Rect{p.X, p.Y + tab->Height, p.X + tab->Width, p.Y + tab->Height + 2}, kHelperTextColour);
}

// ---- service -------------------------------------------------------------------------

namespace {

// The helper's state lives with its window, made at the first need.
TForm3& HelperWindow() {
    if (Form3() == nullptr) {
        Form3() = new TForm3();
        RegisterHelperWindow(Form3());
    }
    return *Form3();
}

// What the helper raised in a tick is logged once: a field the player emptied would
// otherwise fill the log every tick.
struct HelperTickState {
    bool ErrorLogged = false;
};

}  // namespace

void AssistantTick() {
    if (HelperEnableValue() == 0) return;
    if (Form3() != nullptr && !Form3()->Pages.FirstUse) {
        try {
            Form3()->Pages.Tick(TickNow());
        } catch (const GameError& e) {
            bool& logged = Instance<HelperTickState>().ErrorLogged;
            if (!logged) LogError(std::string("helper tick: ") + e.what());
            logged = true;
        }
    }
    BatchTopUp().Tick();
}

void ToggleAssistant(bool show) {
    if (HelperEnableValue() == 0) {
        if (show) Context().MessageLog().AddNote("内挂功能暂时未开放", 0);
        return;
    }
    TForm3& form = HelperWindow();
    if (form.Pages.FirstUse) form.Pages.FirstOpening(TickNow());
    if (show) {
        if (form.Visible) {
            form.FormClose();
            HideHelperWindow(&form);
        } else {
            ShowHelperWindow(&form);
        }
    }
    form.Pages.FillSelfTrainingList();
}

bool HelperHotKey(uint16_t key, uint32_t shift) {
    return Form3() != nullptr && HelperEnableValue() != 0 && Form3()->Pages.HandleHotKey(key, shift);
}

void WindowsHelperService::ToggleAssistant(bool show) { qc::ToggleAssistant(show); }

void WindowsHelperService::StopAutoCompose() {
    if (Form3() != nullptr) Form3()->Pages.StopAutoCompose();
}

void WindowsHelperService::CountAutoComposeSuccess() {
    if (Form3() != nullptr) Form3()->Pages.CountComposeSuccess();
}

void WindowsHelperService::CountAutoComposeFailure() {
    if (Form3() != nullptr) Form3()->Pages.CountComposeFailure();
}

void FreeHelperWindows() {
    for (Tqo_Form* w : {static_cast<Tqo_Form*>(Form3()), static_cast<Tqo_Form*>(BatchTopUpForm())}) {
        if (w != nullptr && MenuHandler() != nullptr && MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
    }
    delete Form3();
    Form3() = nullptr;
    delete BatchTopUpForm();
    BatchTopUpForm() = nullptr;
}

}  // namespace qc
