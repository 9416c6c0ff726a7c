#include "games/lottery/lottery_anim.h"

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/gbk_cut.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "games/lottery/ticket_lines.h"
#include "ui/menu_handler.h"

namespace qc {

struct GamesLotteryAnimInstances {
    TB_LotteryAnim* Anim = nullptr;
    TB_DataForm* Data = nullptr;
};

TB_LotteryAnim*& LotteryAnim() { return Instance<GamesLotteryAnimInstances>().Anim; }
TB_DataForm*& DataForm() { return Instance<GamesLotteryAnimInstances>().Data; }

namespace {

const std::vector<uint16_t> kShake{3, 4, 5, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0};
const std::vector<uint16_t> kSpin{3, 4, 5, 6, 7, 8, 9};
const std::vector<TPoint> kChute{{49, 1}, {22, 3}, {20, 31}, {143, 54}, {142, 83}, {80, 95}, {8, 97}};

uint32_t StripRef(int32_t index) { return static_cast<uint32_t>(index); }

void Unregister(Tqo_GrBasic* w) {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetModal(false, w);
    if (MenuHandler()->IsRegistered(w)) MenuHandler()->RemoveForm(w);
}

}  // namespace

void WriteDrawResultLines(uint16_t draw, const std::array<uint8_t, 7>& numbers) {
    ByteString line;
    for (std::size_t i = 0; i < 6; ++i) line += std::to_string(numbers[i]) + ",";
    line += "特别号:" + std::to_string(numbers[6]);
    Context().MessageLog().AddChatLine("乐透讯息:第" + std::to_string(draw) + "期乐透彩开奖结果", 12);
    Context().MessageLog().AddChatLine(line, 12);
}

// ---- TB_DataForm ------------------------------------------------------------------------------

TB_DataForm::TB_DataForm() {
    SetBorderWidth(0);
    CaptionHeight = 0;
    SetBounds(520, 120, 200, 200);
    List = new TB_ListBox(this);
    List->MoveTo(0, 0);
    SetVisible(false);
}

TB_DataForm::~TB_DataForm() {
    if (DataForm() == this) DataForm() = nullptr;
}

void TB_DataForm::Open() {
    Close();
    DataForm() = new TB_DataForm();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(DataForm());
}

void TB_DataForm::Close() {
    TB_DataForm* w = DataForm();
    if (w == nullptr) return;
    DataForm() = nullptr;
    Unregister(w);
    delete w;
}

void TB_DataForm::Hide() {
    TB_DataForm* w = DataForm();
    if (w == nullptr) return;
    if (MenuHandler() == nullptr) return w->SetVisible(false);
    MenuHandler()->SetModal(false, w);
    MenuHandler()->HideLater(w);
}

void TB_DataForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TB_DataForm::ShowBoughtNumbers(uint8_t kind, uint16_t count, ByteReader& data) {
    if (kind < 1 || kind > 5) return;
    const auto add = [this](const ByteString& text) {
        if (List->Count >= kTicketListMostLines) return;
        if (text.size() <= 30) List->AddItem(text);
        else List->AddItem(CutGbk(text, 30));
    };
    add(TicketHeader(kind, count));
    ReserveTicketList(*List, count);
    const bool whole = AppendTicketRecords(kind, count, data, add, TicketListRoom(*List));
    // Own and computer numbers always end with one empty line; a bundle list ends with
    // one only when it is whole.
    if (kind <= 2 || whole) add("");
}

// ---- TB_LotteryAnim ---------------------------------------------------------------------------

TB_LotteryAnim::TB_LotteryAnim() {
    Picture = MenuPictureIndex("lote10");
    StripPicture = MenuPictureIndex("lote_k1");
    RollPicture = MenuPictureIndex("lote09");
    LandedPicture = MenuPictureIndex("lote08");
    SetBorderWidth(0);
    CaptionHeight = 0;
    SetBounds(320, 170, 199, 172);
    Drum = new TB_Animation(this);
    Drum->SetBounds(0, 0, 84, 63);
    Drum->SetupFrames(1, 10, 150, {StripRef(MenuPictureIndex("lote07"))});
    Drum->OnFramesEnd = [this](int32_t) { DrumStopped(); };
    Ball = new TB_Animation(this);
    Ball->SetBounds(0, 0, 35, 35);
    Ball->SetupFrames(1, 8, 40, {StripRef(RollPicture)});
    Ball->SetSpeed(130);
    Ball->SetVisible(false);
    SetVisible(false);
}

TB_LotteryAnim::~TB_LotteryAnim() {
    if (LotteryAnim() == this) LotteryAnim() = nullptr;
}

void TB_LotteryAnim::Open() {
    Close();
    LotteryAnim() = new TB_LotteryAnim();
    if (MenuHandler() != nullptr) MenuHandler()->AddForm(LotteryAnim());
    TB_DataForm::Open();
}

void TB_LotteryAnim::Close() {
    TB_DataForm::Close();
    TB_LotteryAnim* w = LotteryAnim();
    if (w == nullptr) return;
    // Freed at the end of the tick: a click on the window closes it from its own event.
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(false, w);
    CloseAndFreeLater(LotteryAnim());
}

void TB_LotteryAnim::Start() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->CancelHide(this);
        MenuHandler()->SetFormVisible(this, true);
    } else {
        SetVisible(true);
    }
    Ball->Tag = 0;
    Revealed.fill(0);
    Finished = false;
    if (DataForm() != nullptr) {
        DataForm()->List->Clear();
        if (MenuHandler() != nullptr) {
            MenuHandler()->CancelHide(DataForm());
            MenuHandler()->SetFormVisible(DataForm(), true);
        } else {
            DataForm()->SetVisible(true);
        }
    }
    NextBall();
}

void TB_LotteryAnim::SetResult(uint16_t draw, const std::array<uint8_t, 7>& numbers) {
    DrawNumber = draw;
    Numbers = numbers;
}

void TB_LotteryAnim::Hide() {
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        MenuHandler()->HideLater(this);
    } else {
        SetVisible(false);
    }
    TB_DataForm::Hide();
}

void TB_LotteryAnim::NextBall() {
    Ball->SetVisible(false);
    Ball->SetBounds(Ball->Left, Ball->Top, 35, 35);
    Ball->OnPointReached = [this](int32_t, int32_t point) { BallAtPoint(point); };
    Ball->StopFrames();
    Ball->Loop = true;
    Drum->SetFrameSequence(kShake);
    Drum->Loop = false;
    Drum->OnFramesEnd = [this](int32_t) { DrumStopped(); };
    Drum->Reverse = false;
    Drum->RestartFrames();
}

void TB_LotteryAnim::DrumStopped() {
    Ball->SetupFrames(1, 8, 40, {StripRef(RollPicture)});
    Ball->SetBounds(Ball->Left, Ball->Top, 35, 35);
    Ball->Loop = true;
    Ball->OnFramesEnd = nullptr;
    Ball->SetPosX(49);
    Ball->SetPosY(-30);
    Ball->SetSpeed(130);
    // The ball falls straight to the chute's first point, then follows it.
    Ball->SetPath(kChute);
    Ball->StartMove();
    Ball->FrameIndex = 0;
    Ball->SetVisible(true);
    Drum->SetFrameSequence(kSpin);
    Drum->Loop = true;
    Drum->OnFramesEnd = nullptr;
    Drum->RestartFrames();
}

void TB_LotteryAnim::BallAtPoint(int32_t point) {
    switch (point) {
    case 0:
        Ball->Reverse = true;
        Ball->StartFrames();
        return;
    case 2:
        Ball->Reverse = false;
        return;
    case 4:
        Ball->Reverse = true;
        return;
    case 6: {
        Ball->SetupFrames(1, 1, 1000, {StripRef(LandedPicture)});
        Ball->SetBounds(Ball->Left, Ball->Top, 37, 24);
        Ball->Reverse = false;
        Ball->Loop = false;
        Ball->OnFramesEnd = [this](int32_t) { BallLanded(); };
        Ball->StopMove();
        Ball->StartFrames();
        const int32_t n = Ball->Tag;
        if (n >= 0 && n < 7) Revealed[static_cast<std::size_t>(n)] = Numbers[static_cast<std::size_t>(n)];
        return;
    }
    default:
        return;
    }
}

void TB_LotteryAnim::BallLanded() {
    Ball->SetVisible(false);
    Ball->OnFramesEnd = nullptr;
    if (Ball->Tag < 6) {
        ++Ball->Tag;
        NextBall();
        return;
    }
    FinishTime = UiTick();
    Finished = true;
}

void TB_LotteryAnim::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    for (std::size_t i = 0; i < 7; ++i) {
        const uint8_t n = Revealed[i];
        if (n == 0) continue;
        const int32_t x = i < 6 ? CheckedAdd(Left, 10 + 25 * static_cast<int32_t>(i)) : CheckedAdd(Left, 165);
        const int32_t sx = 25 * int32_t{n};
        DrawMenuPictureRect(StripPicture, x, CheckedAdd(Top, 135), platform::Rect{sx, 0, sx + 25, 24}, true);
    }
}

void TB_LotteryAnim::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
    bool end = false;
    if (Context().Battle().InBattle()) {
        end = true;
    } else if (Finished && UiTick() - FinishTime > kCloseDelay) {
        end = true;
    }
    if (!end) return;
    Finished = false;
    WriteDrawResultLines(DrawNumber, Numbers);
    Hide();
}

void TB_LotteryAnim::MouseDown(uint32_t, int32_t, int32_t) {
    WriteDrawResultLines(DrawNumber, Numbers);
    Close();
}

}  // namespace qc
