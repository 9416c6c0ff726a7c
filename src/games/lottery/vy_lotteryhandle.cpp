#include "games/lottery/vy_lotteryhandle.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {

struct GamesLotteryHandleInstances {
    TVy_LotteryHandle* Window = nullptr;
};

TVy_LotteryHandle*& LotteryHandle() { return Instance<GamesLotteryHandleInstances>().Window; }

namespace {

// A field as a whole number: one or two digits; false for anything else.
bool FieldNumber(const ByteString& text, int32_t& value) {
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != ByteString::npos) return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

TVy_LotteryHandle::TVy_LotteryHandle() {
    SetBounds(350, 150, 200, 100);
    Picture = MenuPictureIndex("flw001");
    const int32_t xs[3] = {33, 78, 122};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* f = new Tqo_Editor(this);
        f->SetBounds(xs[i], 32, 30, 20);
        f->FontColor = 0xFFE0;
        f->CaretPicture = MenuPictureIndex("crt007");
        f->SetMaxLength(2);
        Fields[i] = f;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        Tqo_Editor* next = Fields[(i + 1) % 3];
        Fields[i]->OnTab = [next](uint16_t&, uint32_t) {
            if (MenuHandler() != nullptr) MenuHandler()->SetFocus(next);
        };
    }
    const bool simplified = IsSimplifiedChinese(false);
    ConfirmButton = new Tqo_Button(this);
    ConfirmButton->Picture = MenuPictureIndex(simplified ? "flw002s" : "flw002");
    ConfirmButton->SetBounds(39, 70, 48, 20);
    ConfirmButton->OnClick = [this] { ConfirmClick(); };
    CancelButton = new Tqo_Button(this);
    CancelButton->Picture = MenuPictureIndex(simplified ? "flw003s" : "flw003");
    CancelButton->SetBounds(95, 70, 48, 20);
    CancelButton->OnClick = [] { Close(); };
    Prompt = new Tqo_Label(this);
    Prompt->SetCaption("请输入介于0-31数字");
    Prompt->SetBounds(20, 55, 200, 15);
    Prompt->SetFontColor(0xFFE0);
    Prompt->SetBackColor(0);
}

TVy_LotteryHandle::~TVy_LotteryHandle() {
    if (LotteryHandle() == this) LotteryHandle() = nullptr;
}

void TVy_LotteryHandle::ShowEntry() {
    if (LotteryHandle() == nullptr) {
        LotteryHandle() = new TVy_LotteryHandle();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(LotteryHandle());
    }
    TVy_LotteryHandle& w = *LotteryHandle();
    if (MenuHandler() == nullptr) return w.SetVisible(true);
    MenuHandler()->SetFormVisible(&w, true);
    MenuHandler()->SetModal(true, &w);
    MenuHandler()->SetFocus(w.Fields[0]);
}

void TVy_LotteryHandle::Close() { CloseAndFreeLater(LotteryHandle()); }

void TVy_LotteryHandle::ConfirmClick() {
    if (OwnRole() == nullptr || OwnRole()->Money < 300) return Context().MessageLog().AddNote("钱不够", 0);
    for (std::size_t i = 0; i < 3; ++i) {
        // Not a whole number of 0 to 31 (empty, a letter, 32 ...): the range note, so that a
        // refused purchase never passes in silence.
        if (!FieldNumber(Fields[i]->Text, Numbers[i]) || Numbers[i] > 31)
            return Context().MessageLog().AddNote("请于每个栏位输入 0 - 31 的数字", 0);
    }
    if (Commute() != nullptr)
        Commute()->QueueMessage(ByteString{'\x84', static_cast<char>(Numbers[0]), static_cast<char>(Numbers[1]),
                                           static_cast<char>(Numbers[2])});
    Close();
}

void TVy_LotteryHandle::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVy_LotteryHandle::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    handler.SetModal(true, this);
    Paint();
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
