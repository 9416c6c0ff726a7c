/*
 * Runs the confession board inside the shared list pop-up: it lists the ranking and the
 * confessions open for cheering, starts a new letter and asks before cheering or deleting. The
 * lists are built from the byte records in ConfessionBoard(), read at fixed offsets, and row i of
 * a list is record i of its table. Hovering over a ranking row fills the details panel, while
 * choosing a cheer row leads through a question to a request. Cheering and deleting test the money
 * only after the player has agreed, then queue message 49/170 with a byte naming the action.
 */
#include "windows/list_confession.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "core/confession_board.h"
#include "core/services/question_service.h"
#include "net/out_message.h"
#include "net/out_second_set.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/class_list_builder.h"
#include "windows/mav_buildwugon.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

// The least number of bytes in a full row of broken text; a row can have one more when a two-byte
// character crosses the mark.
constexpr size_t kRowBytes = 25;
constexpr uint32_t kFee = 9999;  // the cheer and the delete cost 10,000: more than this is enough
constexpr uint16_t kCheerItem = 64589, kPostItem = 37280, kPostBlockItem = 64588;
// Compared with <=, so 99,999 is refused and 100,000 is enough.
constexpr uint32_t kPostMoney = 99999;

void Note(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void SendReadAck(int64_t option) {
    if (MsgSender() != nullptr) SendMailReadAck(*MsgSender(), option);
}

bool Carries(uint16_t item) { return OwnRole() != nullptr && OwnRole()->CompareItemCount(item, 0, 1); }
// Without a role the money counts as 0, which fails each fee check.
uint32_t OwnMoney() { return OwnRole() != nullptr ? OwnRole()->Money : 0; }

// A length-prefixed text of a record: the length byte at `at`, at most `most` bytes.
ByteString Field(const ByteString& record, size_t at, size_t most) {
    // The cast keeps length bytes above 127 from turning negative, and the minimum keeps a wrong
    // length out of the next field: a length byte of 12 in an 8-byte field still reads 8 bytes. A
    // field takes 1 + most bytes, so the name at 8 with 8 bytes ends just before the text at 17.
    const size_t n = std::min<size_t>(static_cast<uint8_t>(record.at(at)), most);
    return record.substr(at + 1, n);
}
int32_t Int32At(const ByteString& record, size_t at) { return ByteReader(record.substr(at, 4)).Int32(); }

// The ranking's records up to the first without a confessor.
size_t RankingCount() {
    // Offset 4 holds the confessor's id. Counting stops at the first 0, so a filled record behind
    // an empty one is not shown.
    const auto& r = ConfessionBoard().Ranking;
    size_t n = 0;
    while (n < r.size() && Int32At(r[n], 4) != 0) ++n;
    return n;
}
// The confessions the board reads (the count the answers reset), up to the first id 0.
size_t ListCount() {
    const ConfessionBoardState& b = ConfessionBoard();
    // Bounded by both the count and the table size. With a count of 5 and a third record whose id
    // is 0, the result is 2.
    const size_t most = std::min(b.ConfessorCount, b.Confessors.size());
    size_t n = 0;
    while (n < most && Int32At(b.Confessors[n], 0) != 0) ++n;
    return n;
}

// For names that fit their columns, the second starts at byte 12 and the popularity at byte 23.
ByteString BoardLine(const ByteString& confessor, const ByteString& target, int64_t popularity) {
    return PadListRight(confessor, 12) + PadListRight(target, 11) + std::to_string(popularity);
}

// The ranking and the cheer list share their window; each then sets its own procedures.
TMav_Form* OpenBoardList(int32_t left, const char* title) {
    TMav_Form* f = &Required(Mav_Form());
    f->SetBounds(left, 140, 295, 280);
    f->BackPicture = "cwugon2";
    f->Title = title;
    f->LargeTitle = true;
    f->TitleColor = 1344;
    f->TitleY = 30;
    f->LineColor = 31;
    f->LineX = 40;
    f->Header = ByteString(ConfessionColumnLabels[0]) + "      " + ByteString(ConfessionColumnLabels[1]) + "      " +
                ByteString(ConfessionColumnLabels[2]);
    f->HeaderColor = 2113;
    f->HeaderX = 40;
    f->ScrollBar->SetBounds(272, 70, 15, 230);
    return f;
}

void ShowBoardList(TMav_Form& f) {
    f.ShowListPopup(2);
    f.SetLineSpacing(20);
    f.SetListTop(80);
}

void ShowRanking() {
    // Sent before the count is looked at, so the server gets it even when the board is empty. The
    // option equals the menu line, 1 here and 3 for the cheer list.
    SendReadAck(1);
    const size_t n = RankingCount();
    if (n == 0) return Note("目前没有任何告白");
    TMav_Form* f = OpenBoardList(170, ConfessionBoardTitles[0].data());
    if (f == nullptr) return;
    // The hover passes a 0-based row, which is also the record's index, because the loop below
    // adds the records in order without skipping.
    f->OnHover = ShowConfessionDetails;
    const auto& records = ConfessionBoard().Ranking;
    for (size_t i = 0; i < n; ++i)
        f->AddListLine(BoardLine(Field(records[i], 8, 8), Field(records[i], 272, 8), Int32At(records[i], 0)));
    ShowBoardList(*f);
}

void ShowCheerList() {
    SendReadAck(3);
    const size_t n = ListCount();
    if (n == 0) return Note("目前没有任何告白");
    TMav_Form* f = OpenBoardList(230, ConfessionBoardTitles[1].data());
    if (f == nullptr) return;
    f->OnChoose = ChooseConfessionToCheer;
    const auto& records = ConfessionBoard().Confessors;
    for (size_t i = 0; i < n; ++i) {
        const ByteString& r = records[i];
        // Popularity is an unsigned 16-bit value in these records, but a 32-bit one at offset 0 in
        // the ranking's.
        const int64_t popularity = ByteReader(r.substr(26, 2)).UInt16();
        f->AddListLine(BoardLine(Field(r, 4, 12), Field(r, 17, 8), popularity));
    }
    ShowBoardList(*f);
}

void Post() {
    const ConfessionBoardState& b = ConfessionBoard();
    const size_t n = ListCount();
    if (n >= 999) return Note("『告白名额已满，请等待有空的名额，再告白。』");
    // Without a role this is 0, which matches no listed record because ListCount stops before the
    // first id 0.
    const int32_t own = OwnRole() != nullptr ? OwnRole()->CharacterId : 0;
    for (size_t i = 0; i < n; ++i)
        if (Int32At(b.Confessors[i], 0) == own) return Note("您已经告白过了");
    // Posting needs the one item, the absence of the other and enough money; a failure of any of
    // them gives the same note.
    if (!Carries(kPostItem) || Carries(kPostBlockItem) || OwnMoney() <= kPostMoney)
        return Note(ByteString(ConfessionNotes[0]));
    // Nothing is sent from here; the letter is written in the window this opens.
    NpcWindows().Open("economy", "TRud_EditMailForm", NpcWindowCall{"OpenConfessionMail", {}, {}, {}});
}

TValentNotePop* NotePop() { return Mav_Form() != nullptr ? Mav_Form()->NotePopup : nullptr; }

void HideNotePop() {
    TValentNotePop* pop = NotePop();
    if (pop == nullptr) return;
    pop->SetVisible(false);
    // The handler's PopForm is cleared only when it is this panel, so hiding the panel does not
    // drop another pop-up shown in the meantime.
    if (MenuHandler() != nullptr && MenuHandler()->PopForm == pop) MenuHandler()->SetPopForm(nullptr);
}

}  // namespace

// ---- the note pop-up ----------------------------------------------------------------------

TValentNotePop::TValentNotePop() {
    SetBounds(0, 0, 254, 300);
    Picture = MenuPictureIndex("add007");
    // During construction a virtual call resolves to this class's own version, so a class derived
    // from this one would not get its override called here.
    BuildScrollButtons();
    Visible = false;
}

void TValentNotePop::BuildScrollButtons() {
    // The base call comes first, so that the buttons exist when they are dressed.
    TMav_PopForm::BuildScrollButtons();
    DressCwugonScrollButtons(*this);
}

void TValentNotePop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width, Height}, false);
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + 100, platform::Rect{0, 0, 15, Height - 49}, true);
    DrawMenuPictureRect(TrackPicture, Left + Width - 16, Top + 15, platform::Rect{0, 0, 15, 190}, true);
    for (int32_t i = 0; i < ShownRows; ++i) {
        const size_t row = static_cast<size_t>(i + TopRow);
        // TopRow is the first visible row; drawing stops at the end of the text when fewer rows
        // remain than the panel shows. With Top at 150, the fourth visible row is drawn at 150 +
        // 10 + 60 = 220.
        if (row >= Rows.size()) break;
        DrawSizedText(0, Left + 20, Top + 10 + 20 * i, 0, 31, 0, Width - 20, 15, Rows[row], true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

// ---- the board's procedures -------------------------------------------------------------------

std::vector<ByteString> BreakConfessionText(const ByteString& text) {
    // Empty text gives no rows. Otherwise each pass takes at least one byte, so the loop ends, and
    // the rows joined together give back the text.
    std::vector<ByteString> rows;
    size_t at = 0;
    while (at < text.size()) {
        // Whole characters up to at least 25 bytes: a lead byte takes its trail byte along.
        size_t end = at;
        // After 24 one-byte characters a two-byte one is still taken whole, giving a row of 26
        // bytes instead of splitting the character.
        while (end < text.size() && end - at < kRowBytes)
            end += (static_cast<unsigned char>(text[end]) & 0x80) != 0 ? 2 : 1;
        // A lead byte at the very end of the text counts as two and would carry end one past the
        // size.
        end = std::min(end, text.size());
        rows.push_back(text.substr(at, end - at));
        at = end;
    }
    return rows;
}

void ChooseConfessionService(int32_t line) {
    if (line == 1) return ShowRanking();
    if (line == 2) return Post();
    if (line == 3) return ShowCheerList();
    if (line != 4) return;
    Context().Questions().AskWithCountdown(0, "确定要删除告白？ 需要手续费1万两。", 0,
                                           [](bool ok, int32_t) { ConfirmConfessionDelete(ok); });
}

void ConfirmConfessionDelete(bool ok) {
    if (!ok) return;
    // Tested after the answer, so money spent while the question was open is taken into account.
    if (OwnMoney() <= kFee) return Note("身上金钱不足。");
    // Action 4 carries no id, unlike the cheer below, which names the confessor.
    if (MsgSender() != nullptr) OutMessage(49, 170).Byte(4).Queue(*MsgSender());
}

void ChooseConfessionToCheer(int32_t line) {
    // The count is taken again at the click, because the table can have changed since the list was
    // drawn.
    if (line < 1 || static_cast<size_t>(line) > ListCount()) return;
    const ByteString& r = ConfessionBoard().Confessors[static_cast<size_t>(line - 1)];
    const int32_t id = Int32At(r, 0);
    const ByteString name = Field(r, 4, 12);
    if (id == 0 || name.empty()) return;
    const ByteString question =
        ByteString(ConfessionCheerParts[0]) + name + ByteString(ConfessionCheerParts[1]) + ByteString(ConfessionCheerParts[2]);
    // The confessor's id travels as the question's tag, so ConfirmCheer depends neither on the
    // list, which closes right after, nor on the record still being in its place.
    Context().Questions().AskWithCountdown(id, question, 0,
                                           [](bool ok, int32_t tag) { ConfirmCheer(ok, tag); });
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
}

void ConfirmCheer(bool ok, int32_t confessorId) {
    if (!ok) return;
    // The item is tested before the money, so a player lacking both sees only the note about
    // having cheered already.
    if (!Carries(kCheerItem)) return Note("您今日已经加油过了。");
    if (OwnMoney() <= kFee) return Note("身上金钱不足");
    if (MsgSender() != nullptr) OutMessage(49, 170).Byte(5).Int(confessorId).Queue(*MsgSender());
}

void ShowConfessionDetails(int32_t index) {
    TValentNotePop* pop = NotePop();
    if (pop == nullptr) return;
    // An index outside 0 to 99 means no record is under the mouse, and the panel goes away.
    if (index < 0 || index > 99) return HideNotePop();
    // A record too short for its fields can raise an exception midway; the handler then hides the
    // panel instead of showing half-filled rows.
    try {
        pop->Rows.clear();
        pop->SyncThumb();
        const auto& ranking = ConfessionBoard().Ranking;
        if (static_cast<size_t>(index) < ranking.size() && Int32At(ranking[static_cast<size_t>(index)], 4) != 0) {
            const ByteString& r = ranking[static_cast<size_t>(index)];
            const ByteString target = Field(r, 272, 8), reply = Field(r, 281, 250);
            auto add = [pop](std::vector<ByteString> rows) {
                pop->Rows.insert(pop->Rows.end(), rows.begin(), rows.end());
            };
            const auto label = [](int i) { return ByteString(ConfessionFieldLabels[i]); };
            // The rows start with a blank one, then the two names and the 30-byte field, each
            // behind its label. Label 3 comes before label 2 because the long text follows last.
            add({"", label(0) + Field(r, 8, 8), label(1) + target, label(3) + Field(r, 532, 30)});
            add(BreakConfessionText(label(2) + Field(r, 17, 254)));
            pop->Rows.push_back("");
            // The reply and its heading appear only when there is one; the heading is the target's
            // name with label 4.
            if (!reply.empty()) {
                pop->Rows.push_back(target + label(4));
                add(BreakConfessionText(reply));
            }
        }
        // Set after the last row is added, since the panel scrolls by this count.
        pop->SetRowCount(static_cast<int32_t>(pop->Rows.size()));
        pop->Popup(460, 150);
        pop->SetVisible(true);
    } catch (const std::exception&) {
        HideNotePop();
    }
}

void InstallConfessionBoard(NpcServiceWindows& windows) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return true; };
    opener.open = [](const NpcWindowCall& call) {
        // The board's only caller clears it.
        if (call.operation != "Clear") throw RangeError("TMav_ConfessionBoards." + call.operation);
        ConfessionBoard().Ranking.clear();
        // The confessor records themselves stay in memory; ListCount reads no further than this
        // count, so 0 is enough to hide them. The ranking has no such count and is emptied
        // instead.
        ConfessionBoard().ConfessorCount = 0;
    };
    windows.Register("TMav_ConfessionBoards", std::move(opener));
}

}  // namespace qc
