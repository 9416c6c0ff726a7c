/*
 * Lets the player mark items in three lists and turns the marks into the 22 places of the slot
 * machine. ShowChoices makes the window when needed, refills each group from a fixed id list and
 * opens it. MouseDown and Draw both find a row through RowRect and the group's scroll position, so
 * the row drawn is the row clicked. Ids, Options and Chosen run in parallel, one index per item.
 * Confirm refuses until the three quotas are met, then writes the shared prize table, queues the
 * message and closes the window.
 */
#include "games/casino/uvo_laba_select2.h"

#include <algorithm>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "core/prize_tables.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"

namespace qc {

struct GamesLabaSelect2Instances {
    TUvo_Laba_Select2* Window = nullptr;
};

TUvo_Laba_Select2*& LabaSelect2() { return Instance<GamesLabaSelect2Instances>().Window; }

namespace {

// Horizontal offsets of the three group columns; buttons, rows, tracks and headers add the same
// value, so a column moves as one.
constexpr int32_t kSelectColumn[3] = {0, 200, 400};
constexpr int32_t kSelectThumbLowest = 78, kSelectThumbHighest = 350;
constexpr const char* kSelectGroupName[3] = {"A", "B", "C"};

// The order here is the order on screen, and Chosen refers to items by position, so each call must
// give the same order. Group C gets 10 ids, the run of 20 from 45421 to 45440 and two more, 32 in
// all.
std::vector<uint16_t> SelectGroupIds(std::size_t g) {
    if (g == 0)
        return {34130, 34150, 34190, 34110, 34210, 34170, 34361, 34381, 34401, 34421, 34441, 34461,
                34362, 34382, 34402, 34422, 34442, 34462, 34363, 34383, 34403, 34423, 34443, 34463};
    if (g == 1) return {34350, 34310, 34330, 34230, 34270, 34290, 34250, 28292, 28286, 28296, 28303, 28308, 28307, 28301};
    std::vector<uint16_t> ids{58181, 28170, 28205, 28168, 58383, 31081, 28202, 28291, 28172, 44015};
    for (uint16_t id = 45421; id <= 45440; ++id) ids.push_back(id);
    ids.push_back(28285);
    ids.push_back(28173);
    return ids;
}

// Cuts the blanks at both ends: in "  ab " the first non-blank is at 2 and the last at 3, so two
// characters stay. A text of blanks alone returns early, which keeps npos out of the arithmetic.
ByteString SelectTrimmed(const ByteString& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == ByteString::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

TUvo_Laba_Select2::TUvo_Laba_Select2() {
    SetBounds(150, 60, 600, 400);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("ash005");
    CasinoButton(this, IsSimplifiedChinese(false) ? "log011s" : "log011", 506, 24, 48, 20, [this] { Confirm(); });
    CasinoButton(this, "cls002", 565, 5, 16, 16, [] { Close(); });
    for (std::size_t g = 0; g < 3; ++g) {
        // The button and thumb callbacks hold this reference. It stays valid because Groups is a
        // fixed array inside the form; a container that moves its elements would leave them
        // dangling.
        CasinoScroll& s = Groups[g].Scroll;
        const int32_t x = 164 + kSelectColumn[g];
        CasinoButton(this, "scr007", x, 60, 12, 12, [&s] { s.Up(); });
        CasinoButton(this, "scr008", x, 368, 12, 12, [&s] { s.Down(); });
        s.Lowest = kSelectThumbLowest;
        s.Highest = kSelectThumbHighest;
        s.Thumb = new Tqo_ScrollButton(this);
        s.Thumb->Picture = MenuPictureIndex("scr005");
        s.Thumb->SetBounds(x + 1, kSelectThumbLowest, 10, 10);
        s.Thumb->Orientation = 1;
        s.Thumb->SetMinPos(kSelectThumbLowest);
        s.Thumb->SetMaxPos(kSelectThumbHighest);
        s.Thumb->OnMove = [&s] { s.ThumbMoved(); };
        s.Thumb->OnRelease = [&s] { s.PlaceThumb(); };
    }
}

TUvo_Laba_Select2::~TUvo_Laba_Select2() {
    // The slot is cleared only while it still names this window, so destroying another instance
    // does not lose the current one.
    if (LabaSelect2() == this) LabaSelect2() = nullptr;
}

void TUvo_Laba_Select2::ShowChoices() {
    if (LabaSelect2() == nullptr) {
        LabaSelect2() = new TUvo_Laba_Select2();
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(LabaSelect2());
    }
    TUvo_Laba_Select2& w = *LabaSelect2();
    for (std::size_t g = 0; g < 3; ++g) {
        Group& group = w.Groups[g];
        group.Ids = SelectGroupIds(g);
        // The loop below appends, so a second call on a living window would otherwise double the
        // rows and let Draw index past the end of Chosen.
        group.Options.clear();
        for (uint16_t id : group.Ids)
            group.Options.push_back(CasinoItemName(id) + (id >= 45421 && id <= 45440 ? "X5" : ""));
        // A refill keeps the choices made, as the lotto exchange does.
        group.Chosen.resize(group.Ids.size(), 0);
        group.Scroll.Count = static_cast<int32_t>(group.Ids.size());
        group.Scroll.PlaceThumb();
    }
    OpenCasinoWindow(w);
}

void TUvo_Laba_Select2::Close() { CloseAndFreeLater(LabaSelect2()); }

// Rows are 21 apart and 16 high, which leaves a gap of 5 between them. With the window at 150, 60,
// row 2 of group 1 spans x 368 to 500 and y 182 to 198.
platform::Rect TUvo_Laba_Select2::RowRect(std::size_t g, int32_t row) const {
    const int32_t x = Left + 18 + kSelectColumn[g], y = Top + 80 + 21 * row;
    return {x, y, Left + 150 + kSelectColumn[g], y + 16};
}

void TUvo_Laba_Select2::MouseDown(uint32_t, int32_t x, int32_t y) {
    for (std::size_t g = 0; g < 3; ++g) {
        Group& group = Groups[g];
        for (int32_t r = 0; r < group.Scroll.ShownRows(); ++r) {
            const platform::Rect rc = RowRect(g, r);
            if (x < rc.Left || x >= rc.Right || y < rc.Top || y >= rc.Bottom) continue;
            const auto option = static_cast<std::size_t>(group.Scroll.First + r);
            // A visible row can lie past the end of the list; it must not reach Chosen.
            if (option >= group.Chosen.size()) return;
            // Clearing is tried before the quota is checked, so a full group can still be changed.
            // Group A allows one item, so its old choice has to be cleared before another is
            // accepted.
            if (group.Chosen[option] != 0) {
                group.Chosen[option] = 0;
            } else if (std::count(group.Chosen.begin(), group.Chosen.end(), 1) >= kQuota[g]) {
                Context().MessageLog().AddNote(ByteString(kSelectGroupName[g]) + ":组选项上限已满", 0);
            } else {
                group.Chosen[option] = 1;
            }
            return;
        }
    }
}

void TUvo_Laba_Select2::Confirm() {
    ByteString msg{'\x31', '\x3F'};
    std::vector<uint16_t> pool;
    for (std::size_t g = 0; g < 3; ++g) {
        const Group& group = Groups[g];
        for (std::size_t o = 0; o < group.Chosen.size() && o < group.Ids.size(); ++o) {
            if (group.Chosen[o] == 0) continue;
            const uint16_t id = group.Ids[o];
            // Ids go out low byte first: 34130 is 0x8552 and becomes 0x52, 0x85.
            msg.push_back(static_cast<char>(id & 0xFF));
            msg.push_back(static_cast<char>(id >> 8));
            // The group index sets the number of copies: 1 x 1 + 3 x 2 + 5 x 3 = 22 places.
            pool.insert(pool.end(), g + 1, id);
        }
    }
    // MouseDown holds each group to its quota, so 22 is reached only when all three are full. A
    // refusal returns before the prize table or the window is touched.
    if (pool.size() != 22 || msg.size() != 2 + 2 * 9) return Context().MessageLog().AddNote("尚未完成,各组选项", 0);
    const std::vector<uint8_t> order = CasinoShuffledOrder(22);
    auto& places = PrizeTables().LabaPrizes;
    places.fill(0);
    // The shuffled numbers are used as 1 to 22, hence the minus 1 for the pool index.
    for (std::size_t k = 0; k < 22; ++k) places[k] = pool[order[k] - 1];
    // Without a connection only the message is skipped; the places are already written and the
    // window still closes.
    if (Commute() != nullptr) Commute()->QueueMessage(msg);
    Close();
}

void TUvo_Laba_Select2::Paint() {
    // One picture is laid down in two pieces; the second starts at source column 300, so columns
    // 300 to 400 are used twice to widen the background.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width - 200, Height}, true);
    DrawMenuPictureRect(Picture, Left + 400, Top, platform::Rect{300, 0, 550, Height}, true);
    const int32_t track = MenuPictureIndex("scr004");
    for (int32_t g = 0; g < 3; ++g) DrawMenuPicture(track, Left + 172 + kSelectColumn[g], Top + 85, true);
    CasinoText(true, Left + 230, Top + 12, 30, 250, 0xFC00, 0, "请挑选各组物品", 1);
    for (std::size_t g = 0; g < 3; ++g) {
        const ByteString header = ByteString(kSelectGroupName[g]) + ":组奖品 (" +
                                  std::to_string(Groups[g].Ids.size()) + "选" + std::to_string(kQuota[g]) + ")";
        // These are screen coordinates, not offsets: 166 and 114 equal Left + 16 and Top + 54 for
        // the bounds set in the constructor, and must change with them.
        CasinoText(false, 166 + kSelectColumn[g], 114, 12, 168, 0x001F, 0, header);
    }
}

void TUvo_Laba_Select2::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    for (std::size_t g = 0; g < 3; ++g) {
        const Group& group = Groups[g];
        for (int32_t r = 0; r < group.Scroll.ShownRows(); ++r) {
            const auto option = static_cast<std::size_t>(group.Scroll.First + r);
            // Options and Chosen have the same length after ShowChoices, so this check covers
            // both.
            if (option >= group.Options.size()) break;
            const platform::Rect rc = RowRect(g, r);
            const ByteString text = SelectTrimmed(group.Options[option]);
            const bool over = handler.MouseX >= rc.Left && handler.MouseX < rc.Right && handler.MouseY >= rc.Top &&
                              handler.MouseY < rc.Bottom;
            // The mouse colours win over the chosen ones, so a chosen row does not look chosen
            // while the mouse is on it.
            if (over)
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0xFFE0, 0xF800, text);
            else if (group.Chosen[option] != 0)
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0x001F, 0x07E0, text);
            else
                CasinoText(false, rc.Left, rc.Top, 20, 192, 0x0841, 0, text);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
