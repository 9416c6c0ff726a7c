#include "windows/list_confession.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/confession_board.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "windows/mav_buildwugon.h"
#include "windows/mav_form.h"
#include "ui/mav_scrollbar.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The panel is made on first use and freed with the single instances.
struct WindowsListConfessionInstances {
    std::unique_ptr<TValentNotePop> NotePop;
    int32_t ShownIndex = -1;  // the ranking record the panel shows
    ~WindowsListConfessionInstances() {
        if (NotePop != nullptr && MenuHandler() != nullptr) MenuHandler()->RemoveForm(NotePop.get());
    }
};

constexpr uint16_t kLetterItem = 37280;      // needed to post
constexpr uint16_t kPostedMarkItem = 64588;  // carried after posting
constexpr uint16_t kCheerItem = 64589;       // one cheer a day
constexpr uint32_t kFee = 9999;              // the paid actions need more than this

void ConfessionNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// A length-prefixed text of a board record: the length byte at `at`, at most `max` bytes.
ByteString BoardText(const ByteString& record, size_t at, size_t max) {
    if (at >= record.size()) return {};
    const size_t n = std::min<size_t>({static_cast<uint8_t>(record[at]), max, record.size() - at - 1});
    return record.substr(at + 1, n);
}

uint32_t BoardWord(const ByteString& record, size_t at) {
    if (at + 4 > record.size()) return 0;
    ByteReader r(record);
    r.Skip(at);
    return r.UInt32();
}

ByteString Padded(const ByteString& text, size_t width) {
    ByteString out = text;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// The ranking and the list share their look: cwugon2, the big title, the header and the
// scroll bar; 20-pixel lines from y 80.
TMav_Form& BoardList(int32_t left, const char* title) {
    if (Mav_Form() == nullptr) throw PlainError("memory not load");
    TMav_Form& f = *Mav_Form();
    f.SetBounds(left, 140, 295, 280);
    f.BackPicture = "cwugon2";
    f.Title = title;
    f.LargeTitle = true;
    f.TitleColor = 1344;
    f.TitleY = 30;
    f.LineColor = 31;
    f.LineX = 40;
    f.Header = "告白者" + ByteString(6, ' ') + "对象" + ByteString(6, ' ') + "人气";
    f.HeaderColor = 2113;
    f.HeaderX = 40;
    if (f.ScrollBar != nullptr) f.ScrollBar->SetBounds(272, 70, 15, 230);
    return f;
}

void ShowBoardList(TMav_Form& f) {
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(80);
}

bool OwnConfessionListed() {
    const int32_t own = Context().OwnCharacter().OwnId();
    const ConfessionBoardState& b = ConfessionBoard();
    const size_t n = std::min(b.ConfessorCount, b.Confessors.size());
    for (size_t i = 0; i < n; ++i)
        if (static_cast<int64_t>(BoardWord(b.Confessors[i], 0)) == int64_t{own}) return true;
    return false;
}

void OpenRanking() {
    if (MsgSender() != nullptr) SendMailReadAck(*MsgSender(), 1);
    const size_t n = ConfessionRankingCount();
    if (n == 0) return ConfessionNote("目前没有任何告白");
    TMav_Form& f = BoardList(170, "告白排行榜");
    for (size_t i = 0; i < n; ++i) {
        const ByteString& r = ConfessionBoard().Ranking[i];
        f.AddListLine(Padded(BoardText(r, 8, 8), 12) + Padded(BoardText(r, 272, 8), 11) +
                      std::to_string(BoardWord(r, 0)));
    }
    f.OnHover = ShowConfessionDetails;
    ShowBoardList(f);
}

void OpenConfessors() {
    if (MsgSender() != nullptr) SendMailReadAck(*MsgSender(), 3);
    const size_t n = ConfessionListCount();
    if (n == 0) return ConfessionNote("目前没有任何告白");
    TMav_Form& f = BoardList(230, "告白名单");
    for (size_t i = 0; i < n; ++i) {
        const ByteString& r = ConfessionBoard().Confessors[i];
        ByteReader words(r);
        words.Skip(26);
        f.AddListLine(Padded(BoardText(r, 4, 12), 12) + Padded(BoardText(r, 17, 8), 11) +
                      std::to_string(words.UInt16()));
    }
    f.OnChoose = ChooseConfessionToCheer;
    ShowBoardList(f);
}

void PostConfession() {
    if (ConfessionListCount() >= 999) return ConfessionNote("『告白名额已满，请等待有空的名额，再告白。』");
    if (OwnConfessionListed()) return ConfessionNote("您已经告白过了");
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || !role->CompareItemCount(kLetterItem, 0, 1) || role->CompareItemCount(kPostedMarkItem, 0, 1) ||
        role->Money <= 99999)
        return ConfessionNote("您的条件不符合，请参考月老的刊登告白教学。");
    // The subject is GBK here already, so it is not read as Big5 again.
    NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenConfessionLetter", {}, "情人节告白信", {}});
}

}  // namespace

// ---- the details panel -------------------------------------------------------------------

TValentNotePop* ValentNotePop() { return Instance<WindowsListConfessionInstances>().NotePop.get(); }

TValentNotePop::TValentNotePop() {
    SetBounds(0, 0, 254, 300);
    Picture = MenuPictureIndex("add007");
    BuildScrollButtons();
    Visible = false;
}

void TValentNotePop::BuildScrollButtons() {
    TMav_PopForm::BuildScrollButtons();
    DressCwugonScrollButtons(*this);
}

void TValentNotePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, false);
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + 100, platform::Rect{0, 0, 15, Height - 49}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + 15, platform::Rect{0, 0, 15, 190}, true);
    for (int32_t i = 0; i < ShownRows; ++i) {
        const int64_t row = int64_t{i} + TopRow;
        if (row < 0 || row >= static_cast<int64_t>(Rows.size())) break;
        DrawSizedText(0, Left + 20, Top + 10 + 20 * i, 0, 31, 0, Width - 20, 15, Rows[static_cast<size_t>(row)], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

std::vector<ByteString> BreakConfessionRows(const ByteString& text) {
    std::vector<ByteString> rows;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && end - at < 25) end += (static_cast<uint8_t>(text[end]) & 0x80) != 0 ? 2 : 1;
        end = std::min(end, text.size());
        rows.push_back(text.substr(at, end - at));
        at = end;
    }
    return rows;
}

size_t ConfessionRankingCount() {
    const auto& ranking = ConfessionBoard().Ranking;
    size_t n = 0;
    while (n < ranking.size() && BoardWord(ranking[n], 4) != 0) ++n;
    return n;
}

size_t ConfessionListCount() {
    const ConfessionBoardState& b = ConfessionBoard();
    return std::min(b.ConfessorCount, b.Confessors.size());
}

// ---- the purposes ----------------------------------------------------------------------------

void ChooseConfessionService(int32_t line) {
    if (line == 1) OpenRanking();
    else if (line == 2) PostConfession();
    else if (line == 3) OpenConfessors();
    else if (line == 4)
        Context().Questions().AskWithCountdown(0, "确定要删除告白？ 需要手续费1万两。", 0, ConfirmConfessionDelete);
}

void ConfirmConfessionDelete(bool ok, int32_t) {
    if (!ok) return;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || role->Money <= kFee) return ConfessionNote("身上金钱不足。");
    if (MsgSender() != nullptr) SendMailReadAck(*MsgSender(), 4);  // 49/170/4: delete the own confession
}

void ChooseConfessionToCheer(int32_t line) {
    if (line < 1 || static_cast<size_t>(line) > ConfessionListCount()) return;
    const ByteString& r = ConfessionBoard().Confessors[static_cast<size_t>(line - 1)];
    const uint32_t id = BoardWord(r, 0);
    const ByteString name = BoardText(r, 4, 12);
    // An id with its top bit set is no character: nothing to cheer.
    if (id == 0 || id > 0x7FFFFFFFu || name.empty()) return;
    Context().Questions().AskWithCountdown(static_cast<int32_t>(id), "确定要为" + name + "加油？" + "需要手续费1万两", 0,
                                           ConfirmCheer);
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
}

void ConfirmCheer(bool ok, int32_t confessorId) {
    if (!ok) return;
    const Tqo_Role* role = OwnRole();
    if (role == nullptr || !role->CompareItemCount(kCheerItem, 0, 1)) return ConfessionNote("您今日已经加油过了。");
    if (role->Money <= kFee) return ConfessionNote("身上金钱不足");
    if (MsgSender() != nullptr) OutMessage(49, 170).Byte(5).Int(confessorId).Queue(*MsgSender());
}

void ShowConfessionDetails(int32_t index) {
    std::unique_ptr<TValentNotePop>& pop = Instance<WindowsListConfessionInstances>().NotePop;
    if (pop == nullptr) {
        pop = std::make_unique<TValentNotePop>();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(pop.get());
    }
    int32_t& shown = Instance<WindowsListConfessionInstances>().ShownIndex;
    if (index < 0 || index > 99) {
        pop->Visible = false;
        shown = -1;
        return;
    }
    // The list asks on every frame the line is hovered: the panel is filled once per line,
    // so that its own scrolling holds.
    if (index == shown && pop->Visible) return;
    shown = index;
    try {
        pop->Rows.clear();
        pop->SyncThumb();
        const auto& ranking = ConfessionBoard().Ranking;
        if (static_cast<size_t>(index) < ranking.size() && BoardWord(ranking[static_cast<size_t>(index)], 4) != 0) {
            const ByteString& r = ranking[static_cast<size_t>(index)];
            auto add = [&pop](const std::vector<ByteString>& rows) {
                pop->Rows.insert(pop->Rows.end(), rows.begin(), rows.end());
            };
            const ByteString target = BoardText(r, 272, 8);
            pop->Rows.push_back({});
            pop->Rows.push_back("告白者：" + BoardText(r, 8, 8));
            pop->Rows.push_back("对象 ： " + target);
            pop->Rows.push_back("标题：" + BoardText(r, 532, 30));
            add(BreakConfessionRows("内容：" + BoardText(r, 17, 254)));
            pop->Rows.push_back({});
            const ByteString reply = BoardText(r, 281, 250);
            if (!reply.empty()) {
                pop->Rows.push_back(target + " 的回覆：");
                add(BreakConfessionRows(reply));
            }
        }
        pop->SetRowCount(static_cast<int32_t>(pop->Rows.size()));
        pop->Popup(460, 150);
        pop->Visible = true;
    } catch (const std::exception&) {
        pop->Visible = false;
    }
}

void InstallConfessionBoardOpener(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return true; };
    opener.open = [](const NpcWindowCall& call) {
        if (call.operation != "Clear") return;
        ConfessionBoard().Ranking.clear();
        ConfessionBoard().ConfessorCount = 0;
    };
    windows.Register("TMav_ConfessionBoards", std::move(opener));
}

}  // namespace qc
