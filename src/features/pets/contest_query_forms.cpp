/*
 * Draws five query windows from one table of layouts, sends the query behind a clicked menu line
 * and shows the reply as text lines under the menu. A click passes through EntryAt to RunEntry,
 * which sends a request at once or opens a prompt whose answer returns to NameAnswer or
 * EditionAnswer. Replies enter through the openers registered at the end; their payload is parsed
 * into Lines, which Paint draws, while the team window receives finished lines. The window
 * pointers sit in one shared state, and prompts and replies look a window up there by its board.
 * Race windows are opened first and filled later; a past-edition reply creates its window itself.
 */
#include "features/pets/contest_query_forms.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/byte_io.h"
#include "base/packers.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "engine/util/locale_flag.h"
#include "features/pets/adopted_window.h"
#include "features/pets/contest_prize_form.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// How each member of the design differs (positions relative to the window).
struct ContestBoardLayout {
    // Menu rows start at menuY0 and are 20 pixels apart; answer lines start at lineY. The two must
    // leave room for the whole menu: four rows from 80 end at 156, above a lineY of 170, but a
    // fifth would start at 160 and run into the answers.
    int32_t headerX, headerY, menuY0, lineY;
    std::vector<const char*> menu;
    const char* titleSuffix;  // after the sect name above the header; null: no title
};

// The first `n` lines of a query menu.
template <std::size_t N>
std::vector<const char*> Menu(const TextArray<N>& lines, std::size_t n) {
    // Precondition: n is at most N, since the copy runs from the first pointer up to all.begin() +
    // n.
    const std::array<const char*, N> all = TextPointers(lines);
    return std::vector<const char*>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

// The table is indexed by the number of the enum value, so its rows must keep the order of
// ContestBoard: a board added or moved there needs the same change here. The index of a menu text
// is also the entry number that RunEntry tests, so reordering a menu changes which query is sent.
const ContestBoardLayout& LayoutOf(ContestBoard board) {
    static const std::array<ContestBoardLayout, 5> layouts = {{
        {40, 40, 80, 170, Menu(ContestScheduleQueries, 4), nullptr},
        {40, 40, 80, 170, Menu(ContestHistoryQuery, 1), nullptr},
        {40, 70, 110, 200, Menu(ContestScheduleQueries, 3), "门派竞技"},
        {40, 70, 110, 200, Menu(ContestHistoryQuery, 1), "英雄榜"},
        {50, 40, 80, 170, Menu(TeamQueryMenu, 2), nullptr},
    }};
    return layouts[static_cast<size_t>(board)];
}

// Sect boards differ in more than layout: they test times and read results by other rules, and
// their replies are matched against SectId.
bool IsSectBoard(ContestBoard board) {
    return board == ContestBoard::FactionRace || board == ContestBoard::FactionHistory;
}

ByteString ContestNumber(int64_t v) { return std::to_string(v); }

ByteString WinsLine(int32_t wins, int32_t losses) {
    return "  " + ContestNumber(wins) + " 胜 " + ContestNumber(losses) + " 负";
}

double ReadContestTime(ByteReader& r) { return UnpackDouble(r.Bytes(8)); }

// The martial-arts tournament counts a time as set when it is not 0, the sect contest
// when it is above 0.
bool ContestTimeSet(bool sect, double t) { return sect ? t > 0 : t != 0; }

const char* NoScheduleLine(bool sect) { return sect ? "比赛正在进行或已无赛程" : "已无赛程"; }

// Reads the opponent's name and then 8-byte times until the data ends. A set time adds two lines
// and an unset one a single notice; with no time at all just the two heading lines remain.
void OwnScheduleLines(bool sect, ByteReader& r, std::vector<ByteString>& out) {
    out.push_back("个人预定赛程");
    out.push_back("对手 " + r.ShortString());
    while (!r.AtEnd()) {
        const double t = ReadContestTime(r);
        if (ContestTimeSet(sect, t)) {
            out.push_back("预计比赛时间");
            out.push_back("  " + DateTimeToDisplayText(t));
        } else {
            out.push_back(NoScheduleLine(sect));
        }
    }
}

// The fields come in the order player, time, opponent, and the opponent is whatever bytes are
// left, so the time has to be read first. An unset time ends the list before the opponent is
// added.
void PlayerScheduleLines(bool sect, ByteReader& r, std::vector<ByteString>& out) {
    out.push_back("玩家赛程");
    out.push_back("选手 " + r.ShortString());
    const double t = ReadContestTime(r);
    if (!ContestTimeSet(sect, t)) return out.push_back(NoScheduleLine(sect));
    out.push_back("对手 " + r.Rest());
    out.push_back("预计比赛时间");
    out.push_back("  " + DateTimeToDisplayText(t));
}

void ResultLines(bool sect, ByteReader& r, std::vector<ByteString>& out) {
    out.push_back("比赛成绩");
    out.push_back("选手 " + r.ShortString());
    // Taken before the reads below, which use the bytes up: the size at this point tells whether a
    // final follows the preliminary. For a sect board, the bytes 3, 1, 2, 2 give 5 wins and 3
    // losses, while 3, 1 alone are shown as they are.
    const size_t left = r.Remaining();
    if (sect) {
        // Preliminary and final are summed; a sum above 255 is shown as it is.
        int32_t wins = r.Byte(), losses = r.Byte();
        if (left != 2) {
            wins += r.Byte();
            losses += r.Byte();
        }
        out.push_back(WinsLine(wins, losses));
        return;
    }
    out.push_back("初赛");
    // The wins are read in a statement of their own because C++ does not fix the order in which
    // arguments are evaluated. With both reads inside the call to WinsLine, wins and losses could
    // change places.
    const int32_t wins = r.Byte();
    out.push_back(WinsLine(wins, r.Byte()));
    // The final is shown when exactly four bytes followed the name; with any other size the list
    // ends after the preliminary.
    if (left == 4) {
        out.push_back("决赛");
        const int32_t finalWins = r.Byte();
        out.push_back(WinsLine(finalWins, r.Byte()));
    }
}

// Lists names until the data ends; the count comes from the reply and is not limited to eight
// here.
void TopEightLines(ByteReader& r, std::vector<ByteString>& out) {
    out.push_back("前八强名单");
    while (!r.AtEnd()) out.push_back("  " + r.ShortString());
}

// One slot for each board, null until its window is made. The accessors below return references to
// these slots, so code that creates a window can store the pointer through them.
struct FeaturesPetsContestInstances {
    Tqo_WugonRaceForm* WugonRace = nullptr;
    Tqo_WugonHistoryForm* WugonHistory = nullptr;
    Tqo_FactionRaceForm* FactionRace = nullptr;
    Tqo_FactionHistoryForm* FactionHistory = nullptr;
    Tuvo_NpcRaceForm* NpcRace = nullptr;
};

// Without a message sender the request is dropped silently. The callers use sub-code 3 for the
// martial-arts race, 4 for its history, 7 and 8 for the same pair of sect windows and 13 for the
// team window.
void SendContest(int64_t subCode, const ByteString& payload) {
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), subCode, payload);
}

// Gives two bytes for any value, so the fields that follow it in a payload begin at a fixed
// offset.
ByteString Le16(uint16_t v) {
    ByteWriter w;
    w.UInt16(v);
    return w.Take();
}

}  // namespace

Tqo_WugonRaceForm*& WugonRaceForm() { return Instance<FeaturesPetsContestInstances>().WugonRace; }
Tqo_WugonHistoryForm*& WugonHistoryForm() { return Instance<FeaturesPetsContestInstances>().WugonHistory; }
Tqo_FactionRaceForm*& FactionRaceForm() { return Instance<FeaturesPetsContestInstances>().FactionRace; }
Tqo_FactionHistoryForm*& FactionHistoryForm() { return Instance<FeaturesPetsContestInstances>().FactionHistory; }

Tuvo_NpcRaceForm*& NpcRaceForm() { return Instance<FeaturesPetsContestInstances>().NpcRace; }

namespace {

// Does nothing while there is no man manager or no own avatar. It runs when the team window opens
// and again when its name prompt is answered.
void StopOwnAvatarForRace() {
    if (ManManager() == nullptr) return;
    if (Tqo_Man* own = ManManager()->OwnAvatar()) own->StopWalking();
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a board is added. The last board breaks out to the final return, which gives every path a
// result.
Tqo_ContestQueryForm& ContestQueryWindow(ContestBoard board) {
    switch (board) {
        case ContestBoard::NpcRace: return AdoptedWindow(NpcRaceForm());
        case ContestBoard::WugonRace: return AdoptedWindow(WugonRaceForm());
        case ContestBoard::WugonHistory: return AdoptedWindow(WugonHistoryForm());
        case ContestBoard::FactionRace: return AdoptedWindow(FactionRaceForm());
        case ContestBoard::FactionHistory: break;
    }
    return AdoptedWindow(FactionHistoryForm());
}

// Unlike ContestQueryWindow this creates nothing, so callers must test for null. Late answers and
// race replies use it so that they do not bring up a window nobody opened.
Tqo_ContestQueryForm* ExistingContestQueryWindow(ContestBoard board) {
    switch (board) {
        case ContestBoard::NpcRace: return NpcRaceForm();
        case ContestBoard::WugonRace: return WugonRaceForm();
        case ContestBoard::WugonHistory: return WugonHistoryForm();
        case ContestBoard::FactionRace: return FactionRaceForm();
        case ContestBoard::FactionHistory: break;
    }
    return FactionHistoryForm();
}

// ---- the line fillers ----------------------------------------------------------------

std::vector<ByteString> ContestReplyLines(ContestBoard board, uint8_t query, const ByteString& rest) {
    const bool sect = IsSectBoard(board);
    ByteReader r(rest);
    std::vector<ByteString> out;
    // The query number is the one sent with the request, and its meaning depends on the board: 3
    // is a player's results for a sect but the top list for the martial arts, whose results are 4.
    // Any other combination returns an empty list, and storing that empties the window.
    switch (query) {
        case 1: OwnScheduleLines(sect, r, out); break;
        case 2: PlayerScheduleLines(sect, r, out); break;
        case 3:
            if (sect) ResultLines(true, r, out);
            else TopEightLines(r, out);
            break;
        case 4:
            if (!sect) ResultLines(false, r, out);
            break;
        default: break;
    }
    return out;
}

std::vector<ByteString> ContestEditionLines(ContestBoard board, uint16_t sect, uint16_t held, uint16_t asked,
                                            const ByteString& names) {
    std::vector<ByteString> out{"比赛已举办 " + ContestNumber(held) + " 届", " 第 " + ContestNumber(asked) + " 届 比赛成绩"};
    // The martial-arts window lists the names that fit in it: it has no scroll bar, and
    // below its two heading lines at most 11 lines (each at least one 18-pixel row from 170
    // down) start inside its 400 pixels. Names past them could never be seen.
    constexpr size_t kShownNames = (400 - 170 + 17) / 18 - 2;
    // Each name here takes one numbered line, counted from 1. The loop below ends at this limit or
    // at the end of the data, whichever comes first, so an empty names field leaves the two
    // headings alone.
    const size_t most = !IsSectBoard(board) ? kShownNames : sect == 23 ? 7 : 1;
    ByteReader r(names);
    for (size_t k = 1; k <= most && !r.AtEnd(); ++k) out.push_back("   " + ContestNumber(static_cast<int64_t>(k)) + " " + r.ShortString());
    return out;
}

// Rounds up in whole numbers: 26 bytes give 51 / 26 = 1 row, 27 bytes give 52 / 26 = 2, and 0
// bytes give 0. Paint moves down by this count, so an empty line takes no space.
int32_t ContestLineRows(const ByteString& line) { return static_cast<int32_t>((line.size() + 25) / 26); }

// The range test must come before the subtraction, as an id below 10 would turn into a huge index.
// Ids 10 to 41 map to entries 0 to 31, so SectNames needs at least 32 of them.
ByteString ContestSectName(uint16_t sect) {
    if (sect < 10 || sect > 41) return {};
    return ByteString(SectNames[static_cast<size_t>(sect - 10)]);
}

// ---- the window ----------------------------------------------------------------------

Tqo_ContestQueryForm::Tqo_ContestQueryForm(ContestBoard board) : Board(board) {
    // The form starts hidden, and Draw returns at once while it is. EntryAt and Paint work from
    // Left and Top, so the window can be moved without touching the layout table.
    SetBounds(250, 80, 300, 400);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("ash004");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(264, 16, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
}

// With no menu handler there is nobody to give the focus to, so just the flag is set.
void Tqo_ContestQueryForm::Show() {
    if (MenuHandler() == nullptr) {
        Visible = true;
        return;
    }
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetFocus(this);
}

// The division is stored before any query can be run, since it becomes the first byte of each
// request from this window. The old lines are cleared because they may belong to another division.
void Tqo_WugonRaceForm::Open(uint8_t division) {
    Division = division;
    Lines.clear();
    Show();
}

// SectId decides two later things: whether the player may ask for an own schedule, and which
// replies FillContestWindow accepts. An id outside the built-in names leaves SectName empty, and
// the title then shows its suffix alone.
void Tqo_FactionRaceForm::Open(uint16_t sect) {
    SectId = sect;
    SectName = ContestSectName(sect);
    Lines.clear();
    Show();
}

// Follows the same steps as Show but also makes the window modal, and halts the player's avatar
// first.
void Tuvo_NpcRaceForm::Open() {
    Lines.clear();
    StopOwnAvatarForRace();
    if (MenuHandler() == nullptr) {
        Visible = true;
        return;
    }
    MenuHandler()->SetFormVisible(this, true);
    MenuHandler()->SetModal(true, this);
    MenuHandler()->SetFocus(this);
}

// Works relative to the window, with both edges included. In a menu starting at 80, entry 0 covers
// 80 to 96 and entry 1 covers 100 to 116, so the three pixel rows between them hit nothing.
int32_t Tqo_ContestQueryForm::EntryAt(int32_t x, int32_t y) const {
    const ContestBoardLayout& l = LayoutOf(Board);
    const int32_t rx = x - Left, ry = y - Top;
    for (size_t i = 0; i < l.menu.size(); ++i) {
        const int32_t top = l.menuY0 + 20 * static_cast<int32_t>(i);
        // The width counts 8 pixels for each byte, plus 2. Paint draws the entry from 60 with the
        // same width, so a change to one has to be made in the other: a 12-byte text ends at 158
        // in both.
        const int32_t right = 62 + 8 * static_cast<int32_t>(ByteString(l.menu[i]).size());
        if (rx >= 60 && rx <= right && ry >= top && ry <= top + 16) return static_cast<int32_t>(i);
    }
    return -1;
}

void Tqo_ContestQueryForm::Paint() {
    const ContestBoardLayout& l = LayoutOf(Board);
    DrawMenuPicture(Picture, Left, Top, true);
    if (l.titleSuffix != nullptr)
        DrawSizedText(2, Left + 40, Top + 40, 0, 0xF800, 0, 192, 18, SectName + l.titleSuffix, true);
    DrawSizedText(2, Left + l.headerX, Top + l.headerY, 0, 0xF800, 0, 192, 18, "请点选查询项目", true);
    // The lit entry comes from the same EntryAt that MouseDown uses, so the highlighted line is
    // the one a click runs.
    const int32_t hovered = MenuHandler() != nullptr ? EntryAt(MenuHandler()->MouseX, MenuHandler()->MouseY) : -1;
    for (size_t i = 0; i < l.menu.size(); ++i) {
        const ByteString text = l.menu[i];
        const bool lit = static_cast<int32_t>(i) == hovered;
        DrawSizedText(0, Left + 60, Top + l.menuY0 + 20 * static_cast<int32_t>(i), 0, lit ? 31 : 2113, lit ? 2016 : 0,
                      8 * static_cast<int32_t>(text.size()) + 2, 18, text, !lit);
    }
    int32_t y = Top + l.lineY;
    for (const ByteString& line : Lines) {
        // The test looks at where a line starts, so a long line that begins inside the window may
        // still reach past its lower edge.
        if (y >= Top + Height) break;  // the rest lies below the window
        DrawSizedText(0, Left + 60, y, 0, 31, 0, 256, 18, line, true);
        // A 30-byte line counts as two rows and moves the next one down by 36 pixels.
        y += 18 * ContestLineRows(line);
    }
}

void Tqo_ContestQueryForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // The window claims the mouse where its picture is opaque, so transparent parts of the
    // rectangle do not count as hovered.
    if (MenuPictureOpaqueAt(Picture, handler.MouseX - Left, handler.MouseY - Top)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tqo_ContestQueryForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t entry = EntryAt(x, y);
    if (entry >= 0) RunEntry(entry);
}

void Tqo_ContestQueryForm::RunEntry(int32_t entry) {
    // The board and the entry are copied into the callbacks, which may run long after this call
    // has returned; capturing this would leave them with a pointer to a window that may be gone.
    const ContestBoard board = Board;
    // The answers find the window again by its board: it may be gone by then.
    auto askName = [board, entry] {
        if (TextInputForm() == nullptr) return;
        TextInputForm()->PromptText("请输入玩家姓名", [board, entry](bool ok, const ByteString& name) {
            // The team window's walk ends whatever the answer.
            if (board == ContestBoard::NpcRace) StopOwnAvatarForRace();
            if (Tqo_ContestQueryForm* w = ExistingContestQueryWindow(board)) w->NameAnswer(entry, ok, name);
        });
    };
    auto askEdition = [board] {
        if (TextInputForm() == nullptr) return;
        TextInputForm()->PromptNumber("请输入查询届数", 0, [board](bool ok, int32_t edition) {
            if (Tqo_ContestQueryForm* w = ExistingContestQueryWindow(board)) w->EditionAnswer(ok, edition);
        });
    };
    switch (Board) {
        case ContestBoard::WugonRace:
            // Entries 0 and 3 need no name and go out at once as division plus query 1 or 3. The
            // two entries between them ask for a player first.
            if (entry == 0 || entry == 3) return SendContest(3, ByteString{static_cast<char>(Division), static_cast<char>(entry == 0 ? 1 : 3)});
            return askName();
        case ContestBoard::FactionRace:
            if (entry != 0) return askName();
            // An own schedule can be asked for in the player's own sect alone. A missing role
            // counts as a mismatch too: the player gets a note and nothing is sent.
            if (OwnRole() == nullptr || OwnRole()->GetFactionId() != SectId)
                return Context().MessageLog().AddNote("门派不符合", 0);
            return SendContest(7, Le16(SectId) + ByteString(1, '\x01'));
        case ContestBoard::NpcRace:
            if (entry == 0) return SendContest(13, ByteString(1, '\x05'));
            return askName();
        case ContestBoard::WugonHistory:
        // A history window has a single menu entry, so the entry number is not passed on to the
        // answer.
        case ContestBoard::FactionHistory: return askEdition();
    }
}

// A cancelled prompt or an empty name sends nothing, and so does a history board, which matches
// none of the branches.
void Tqo_ContestQueryForm::NameAnswer(int32_t entry, bool ok, const ByteString& name) {
    if (!ok || name.empty()) return;
    if (Board == ContestBoard::WugonRace) {
        // Menu order and query numbers part here: entry 1 sends 2, but entry 2 sends 4, because 3
        // belongs to the last entry, which needs no name.
        const char query = entry == 1 ? '\x02' : '\x04';
        return SendContest(3, ByteString{static_cast<char>(Division), query} + name);
    }
    if (Board == ContestBoard::NpcRace) return SendContest(13, ByteString(1, '\x06') + name);
    // On the sect board the numbers run in step with the menu: entry 1 sends query 2 and entry 2
    // sends query 3.
    if (Board == ContestBoard::FactionRace)
        SendContest(7, Le16(SectId) + ByteString(1, static_cast<char>(entry + 1)) + name);
}

void Tqo_ContestQueryForm::EditionAnswer(bool ok, int32_t edition) {
    // Cancelled, zero and negative answers end here without a message. The limit below lets 65535
    // through, while 65536 would become 0 in the 16-bit cast.
    if (!ok || edition <= 0) return;
    // Editions travel as 16-bit values: a larger one is refused with the prompt's own
    // question rather than sent cut short.
    if (edition > 0xFFFF) return Context().MessageLog().AddNote("请输入查询届数", 0);
    if (Board == ContestBoard::WugonHistory) {
        ByteString payload = Le16(static_cast<uint16_t>(edition));
        const uint8_t division = OwnRole() != nullptr ? OwnRole()->TournamentDivision : 0;
        // The division byte is added when it is not zero, so the payload is two or three bytes
        // long. Without a role it counts as zero.
        if (division != 0) payload.push_back(static_cast<char>(division));
        return SendContest(4, payload);
    }
    if (Board == ContestBoard::FactionHistory) SendContest(8, Le16(SectId) + Le16(static_cast<uint16_t>(edition)));
}

// ---- the service's side --------------------------------------------------------------

void FillContestWindow(ContestBoard board, uint16_t sect, uint8_t query, const ByteString& rest) {
    Tqo_ContestQueryForm* w = ExistingContestQueryWindow(board);
    // A sect reply is dropped when the window has meanwhile been opened for another sect. A hidden
    // window that still exists is filled without being shown.
    if (w == nullptr || (IsSectBoard(board) && w->SectId != sect)) return;
    // The lines are built before any is replaced, so that a reply cut short keeps the old.
    std::vector<ByteString> lines = ContestReplyLines(board, query, rest);
    w->Lines = std::move(lines);
}

void ShowContestEditionWindow(ContestBoard board, uint16_t sect, uint16_t held, uint16_t asked,
                              const ByteString& names) {
    // The lines are built before the window is looked up, so a read that raises on a short payload
    // neither creates a window nor alters one.
    std::vector<ByteString> lines = ContestEditionLines(board, sect, held, asked, names);
    Tqo_ContestQueryForm& w = ContestQueryWindow(board);
    if (IsSectBoard(board)) {
        // EditionAnswer sends this id with the next edition query, so it must follow the sect
        // whose results are on show.
        w.SectId = sect;
        w.SectName = ContestSectName(sect);
    }
    w.Lines = std::move(lines);
    w.Show();
}

// ---- the openers -------------------------------------------------------------------------

namespace {

// Lets the openers read values by position without checking the count: a value the call does not
// carry becomes the fallback.
int32_t CallValue(const NpcWindowCall& call, size_t i, int32_t fallback = 0) {
    return i < call.values.size() ? call.values[i] : fallback;
}

}  // namespace

void InstallContestWindowOpeners(NpcServiceWindows& table) {
    NpcServiceWindows::Opener arts;
    arts.exists = [] { return WugonRaceForm() != nullptr; };
    arts.open = [](const NpcWindowCall& call) {
        // Any operation other than a reply opens the window, so a new operation name needs its own
        // test before this falls through.
        if (call.operation == "ShowReply")
            return FillContestWindow(ContestBoard::WugonRace, 0, static_cast<uint8_t>(CallValue(call, 0)), call.text);
        // The downcast holds because this board's slot has the type Tqo_WugonRaceForm. The
        // division is clamped before it is narrowed to a byte: a missing value gives 1, 0 gives 1,
        // and 256 gives 3, where narrowing first would have made it 0.
        static_cast<Tqo_WugonRaceForm&>(ContestQueryWindow(ContestBoard::WugonRace))
            .Open(static_cast<uint8_t>(std::clamp(CallValue(call, 0, 1), 1, 3)));
    };
    table.Register("Tqo_WugonRaceForm", std::move(arts));

    NpcServiceWindows::Opener sect;
    sect.exists = [] { return FactionRaceForm() != nullptr; };
    // The first value changes meaning with the operation: in a reply it is the query and the sect
    // comes second, while for opening it is the sect itself.
    sect.open = [](const NpcWindowCall& call) {
        if (call.operation == "ShowReply")
            return FillContestWindow(ContestBoard::FactionRace, static_cast<uint16_t>(CallValue(call, 1)),
                                     static_cast<uint8_t>(CallValue(call, 0)), call.text);
        static_cast<Tqo_FactionRaceForm&>(ContestQueryWindow(ContestBoard::FactionRace))
            .Open(static_cast<uint16_t>(CallValue(call, 0)));
    };
    table.Register("Tqo_FactionRaceForm", std::move(sect));

    NpcServiceWindows::Opener artsHistory;
    artsHistory.exists = [] { return WugonHistoryForm() != nullptr; };
    artsHistory.open = [](const NpcWindowCall& call) {
        // The sect is passed as 0 because this board does not use it.
        ShowContestEditionWindow(ContestBoard::WugonHistory, 0, static_cast<uint16_t>(CallValue(call, 0)),
                                 static_cast<uint16_t>(CallValue(call, 1)), call.text);
    };
    table.Register("Tqo_WugonHistoryForm", std::move(artsHistory));

    NpcServiceWindows::Opener sectHistory;
    sectHistory.exists = [] { return FactionHistoryForm() != nullptr; };
    sectHistory.open = [](const NpcWindowCall& call) {
        // The call carries held, asked and sect in that order, while the function takes the sect
        // first, hence the mixed indices.
        ShowContestEditionWindow(ContestBoard::FactionHistory, static_cast<uint16_t>(CallValue(call, 2)),
                                 static_cast<uint16_t>(CallValue(call, 0)), static_cast<uint16_t>(CallValue(call, 1)),
                                 call.text);
    };
    table.Register("Tqo_FactionHistoryForm", std::move(sectHistory));

    NpcServiceWindows::Opener teams;
    teams.exists = [] { return NpcRaceForm() != nullptr; };
    // Lines replace the old ones as a whole and do not show the window; any other operation opens
    // it as modal.
    teams.open = [](const NpcWindowCall& call) {
        if (call.operation == "ShowLines") {
            // A reply for a window never opened is dropped.
            if (NpcRaceForm() != nullptr) NpcRaceForm()->Lines = call.lines;
            return;
        }
        static_cast<Tuvo_NpcRaceForm&>(ContestQueryWindow(ContestBoard::NpcRace)).Open();
    };
    table.Register("Tuvo_NpcRaceForm", std::move(teams));

    NpcServiceWindows::Opener prizes;
    prizes.exists = [] { return PrizeForm() != nullptr; };
    prizes.open = [](const NpcWindowCall& call) {
        std::vector<uint16_t> chosen;
        // Starts at 1 because value 0 is the place. A call with no values offers place 0 with an
        // empty list.
        for (size_t i = 1; i < call.values.size(); ++i) chosen.push_back(static_cast<uint16_t>(call.values[i]));
        OpenPrizeChoice(static_cast<uint8_t>(CallValue(call, 0)), chosen);
    };
    table.Register("Tqo_PrizeForm", std::move(prizes));
}

}  // namespace qc
