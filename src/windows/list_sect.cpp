/*
 * Handles clicks on the shared list pop-up for sect members and for a few small menus. For a
 * pardon, an expulsion vote or a trainee's expulsion, a first step checks the line and asks an
 * OK/cancel question. The answer step then takes the line back from the form, queues a message
 * with the id from ValueList1 and edits the shown list at once, without waiting for a reply. The
 * line must stay in the form between the two steps, because the question's tag is fixed at 0. The
 * other procedures draw, send or close without a question.
 */
#include "windows/list_sect.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "base/gbk_cut.h"
#include "core/client_context.h"
#include "core/stage_text.h"
#include "net/out_second_set.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/class_list_builder.h"
#include "windows/mav_form.h"
#include "windows/qo_optionforms.h"

namespace qc {

namespace {

void SectQueue(const ByteString& m) {
    if (Commute() != nullptr) Commute()->QueueMessage(m);
}

ByteString SectIdMessage(uint8_t code, uint8_t sub, int32_t id) {
    ByteWriter w;
    w.Byte(code);
    w.Byte(sub);
    w.Int32(id);
    return w.Take();
}

// Lines count from 1, so 0 and numbers past the last entry fail, and an empty list has no valid
// line.
bool SectLine(const TMav_Form& f, int32_t line) {
    return line >= 1 && static_cast<std::size_t>(line) <= f.Lines.size();
}

// The line's first `n` bytes without blanks (the name column).
ByteString SectName(const TMav_Form& f, int32_t line, std::size_t n) {
    return StripBlanks(CutGbk(f.Lines[static_cast<std::size_t>(line - 1)], n));
}

// The ids lie in a list of their own, so the index is checked against the size of ValueList1 and
// not against Lines.
int32_t SectIdOf(const TMav_Form& f, int32_t line) {
    return f.ValueList1.at(CheckIndex(line - 1, f.ValueList1.size()));
}

// Removes a handled member's line with its id and follows with the scroll bar.
void DropSectLine(TMav_Form& f, int32_t line) {
    const auto i = static_cast<std::ptrdiff_t>(line - 1);
    // Each of these parallel lists is tested by itself, as they need not be equally long. The same
    // index has to go from all four, or the lines below would pair with the wrong id.
    if (static_cast<std::size_t>(i) < f.Lines.size()) f.Lines.erase(f.Lines.begin() + i);
    if (static_cast<std::size_t>(i) < f.LineObjects.size()) f.LineObjects.erase(f.LineObjects.begin() + i);
    if (static_cast<std::size_t>(i) < f.LineOffsets.size()) f.LineOffsets.erase(f.LineOffsets.begin() + i);
    if (static_cast<std::size_t>(i) < f.ValueList1.size()) f.ValueList1.erase(f.ValueList1.begin() + i);
    // With one row fewer the view moves up by one unless it is already at the top. The row count
    // comes last because it is taken from the shortened list.
    if (f.ScrollBar->FirstRow > 0) --f.ScrollBar->FirstRow;
    f.ScrollBar->SetRowCount(Narrow<int32_t>(f.Lines.size()));
}

void SectModalAgain(TMav_Form& f) {
    if (MenuHandler() != nullptr) MenuHandler()->SetModal(true, &f);
}

void SectAsk(const ByteString& text, void (*answer)(bool, int32_t)) {
    Context().Questions().AskOkCancel(0, text, [answer](bool ok, int32_t tag) { answer(ok, tag); });
}

}  // namespace

// ValueList1 is read here as line numbers and not as ids: the mark is drawn when it contains index
// + 1. Index 2 looks for 3 and is drawn at Top + ListTop + 2 * LineSpacing.
void MarkOnlineMember(int32_t index) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    if (std::find(f->ValueList1.begin(), f->ValueList1.end(), index + 1) == f->ValueList1.end()) return;
    const int64_t y = int64_t{f->Top} + f->ListTop + int64_t{index} * f->LineSpacing;
    DrawSizedText(0, Narrow<int32_t>(int64_t{f->Left} - 23), Narrow<int32_t>(y), 0, 2113, 0, 450, 18, "上线中", true);
}

void ChoosePardon(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || !SectLine(*f, line)) return;
    // ConfirmPardon finds its line here, so it is stored before the question goes up.
    f->HoverLine = Narrow<int16_t>(line);
    SectAsk("确定要特赦" + SectName(*f, line, 16), ConfirmPardon);
}

void ConfirmPardon(bool ok, int32_t) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t line = f->HoverLine;
    if (ok && SectLine(*f, line)) {
        // The id must be read before DropSectLine erases it from ValueList1.
        SectQueue(SectIdMessage(161, 15, SectIdOf(*f, line)));
        DropSectLine(*f, line);
    }
    SectModalAgain(*f);
}

void ChooseExpulsionVote(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || !SectLine(*f, line)) return;
    const auto i = static_cast<std::size_t>(line - 1);
    // Only an entry of exactly "1" leads to the question; a line without an entry is refused like
    // one with another value.
    if (i >= f->TextList.size() || f->TextList[i] != "1") {
        Context().MessageLog().AddNote("此人已投过或无权投票", 0);
        return;
    }
    SectAsk("确定要投同意开除" + SectName(*f, line, 20), ConfirmExpulsionVote);
}

void ConfirmExpulsionVote(bool ok, int32_t) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t line = f->ChosenLine;
    if (ok && SectLine(*f, line)) {
        const auto i = static_cast<std::size_t>(line - 1);
        SectQueue(SectIdMessage(161, 35, SectIdOf(*f, line)));
        // With "0" stored, choosing this line again ends at the note in ChooseExpulsionVote.
        if (i < f->TextList.size()) f->TextList[i] = "0";
        // The vote column is bytes 41-46: one more vote, right-aligned again.
        ByteString& text = f->Lines[i];
        // A column of "    12" is stripped to "12", read as 12 and written back as "    13"; a
        // blank column counts as 0 and becomes 1. Lines shorter than 46 bytes have no full column
        // and stay as they are.
        if (text.size() >= 46) {
            const ByteString column = StripBlanks(text.substr(40, 6));
            int64_t votes = 0;
            for (char ch : column) {
                if (ch < '0' || ch > '9') throw PlainError("'" + column + "' is not a valid integer value");
                votes = votes * 10 + (ch - '0');
            }
            text = text.substr(0, 40) + PadListLeft(std::to_string(votes + 1), 6) + text.substr(46);
        }
    }
    SectModalAgain(*f);
}

void ChooseTraineeExpulsion(int32_t line) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr || !SectLine(*f, line)) return;
    SectAsk("确定要开除" + SectName(*f, line, 20), ConfirmTraineeExpulsion);
}

void ConfirmTraineeExpulsion(bool ok, int32_t) {
    TMav_Form* f = Mav_Form();
    if (f == nullptr) return;
    const int32_t line = f->ChosenLine;
    if (ok && SectLine(*f, line)) {
        ByteWriter w;
        w.Byte(153);
        w.Byte('*');
        w.Int32(SectIdOf(*f, line));
        SectQueue(w.Take());
        DropSectLine(*f, line);
    }
    SectModalAgain(*f);
}

void AcceptPunishments() {
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
    SectQueue(ByteString{static_cast<char>(161), 5});
}

// The consignment menu's sale asks for the same ship list as the harbour's plain sale; the
// pop-up's first value list keeps the message code so that the answer's list takes a price
// instead (the list empties it again).
void ChooseShipTrade(int32_t line) {
    if (line == 1) {
        if (Mav_Form() != nullptr) Mav_Form()->ValueList1.assign(1, 156);
        SectQueue(ByteString{static_cast<char>(156), 27});
    }
    if (line == 2) SectQueue(ByteString{static_cast<char>(156), 66});
}

// One month is 127, 2; three months add the byte 3 after it (127, 2, 3).
void ChooseFeeMonths(int32_t line) {
    if (MsgSender() == nullptr) return;
    if (line == 1) SendMonthlyFeeConvert(*MsgSender(), ByteString{2});
    if (line == 2) SendMonthlyFeeConvert(*MsgSender(), ByteString{2, 3});
}

void AcceptAutoConnectWarning() {
    if (Mav_Form() != nullptr) Mav_Form()->ClosePopup();
    // The pop-up is closed first, then the special form takes over as the modal window.
    if (SpecialForm() != nullptr && MenuHandler() != nullptr) MenuHandler()->SetModal(true, SpecialForm());
}

}  // namespace qc
