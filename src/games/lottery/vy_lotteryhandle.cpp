/*
 * Takes three numbers from the player and sends them as a lottery purchase. ShowEntry makes the
 * window if there is none and puts the focus in the first field, and Tab moves round the three
 * fields. ConfirmClick checks money, then the form of the texts, then the range, and sends and
 * closes only when all three pass. The window is reached through one shared pointer, which the
 * destructor clears.
 */
#include "games/lottery/vy_lotteryhandle.h"

#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "text/qo_tpu_chin.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {

struct GamesLotteryHandleInstances {
    TVy_LotteryHandle* Window = nullptr;
};

TVy_LotteryHandle*& LotteryHandle() { return Instance<GamesLotteryHandleInstances>().Window; }

namespace {

// A field as a whole number (an optional sign, then digits); false for an empty field or
// anything else, which ends the confirmation without a note.
bool FieldNumber(const ByteString& text, int32_t& value) {
    // Both the length of the sign (0 or 1) and the place where the digits start.
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A lone sign is refused, and so are more than two digits, which keeps std::stoi from ever
    // overflowing. "+7" passes as 7; "-5" passes as -5 and is left for the range check in
    // ConfirmClick.
    if (text.size() <= digits || text.size() > 2 + digits ||
        text.find_first_not_of("0123456789", digits) != ByteString::npos)
        return false;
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
    // A separate loop, because each field needs the pointer of its successor and the last one
    // leads back to the first: (2 + 1) % 3 = 0.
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
    // The pointer is cleared only if it still refers to this window; a newer one made in the
    // meantime keeps its place.
    if (LotteryHandle() == this) LotteryHandle() = nullptr;
}

void TVy_LotteryHandle::ShowEntry() {
    if (LotteryHandle() == nullptr) {
        LotteryHandle() = new TVy_LotteryHandle();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(LotteryHandle());
    }
    TVy_LotteryHandle& w = *LotteryHandle();
    // Without a menu handler there is nothing to take the modal state or the focus, so the window
    // is merely made visible.
    if (MenuHandler() == nullptr) return w.SetVisible(true);
    MenuHandler()->SetFormVisible(&w, true);
    MenuHandler()->SetModal(true, &w);
    MenuHandler()->SetFocus(w.Fields[0]);
}

void TVy_LotteryHandle::Close() { CloseAndFreeLater(LotteryHandle()); }

void TVy_LotteryHandle::ConfirmClick() {
    // Money is checked before the fields are looked at, so a player who is short gets this note
    // whatever was typed. Nothing is deducted here.
    if (OwnRole() == nullptr || OwnRole()->Money < 300) return Context().MessageLog().AddNote("钱不够", 0);
    // The fields are read into a local array first, so Numbers keeps its old values unless all
    // three texts are numbers. It is then replaced even if the range check below fails.
    std::array<int32_t, 3> read{};
    for (std::size_t i = 0; i < 3; ++i)
        if (!FieldNumber(Fields[i]->Text, read[i])) return;
    Numbers = read;
    // Both limits are valid picks: 0 and 31 pass, while -1 and 32 get the note and leave the
    // window open for another try.
    for (const int32_t n : Numbers)
        if (n < 0 || n > 31) return Context().MessageLog().AddNote("请于每个栏位输入 0 - 31 的数字", 0);
    if (MsgSender() != nullptr) SendLotteryBuy(*MsgSender(), Numbers[0], Numbers[1], Numbers[2]);
    Close();
}

void TVy_LotteryHandle::Paint() { DrawMenuPicture(Picture, Left, Top, true); }

void TVy_LotteryHandle::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    // The modal state is claimed again on every frame in which the window is visible, not just
    // when ShowEntry opens it.
    handler.SetModal(true, this);
    Paint();
    // The prompt again above the fields, on the frame's work picture.
    if (ChineseRenderer() != nullptr && WorkPic() != nullptr)
        ChineseRenderer()->DrawTextOnPic(Left - 2, Top + 5, 0, 0xFFE0, 0, Width, 16, "请输入介于0-31数字", *WorkPic(),
                                         true);
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
