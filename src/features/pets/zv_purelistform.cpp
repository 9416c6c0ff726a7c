/*
 * Shows the prisoners of one prison in a modal list, ten rows at a time, and sends a rescue
 * request when the player confirms one in mode 0. The opener registered at the end receives two
 * kinds of call: one sets mode, prison map and title, and a later "ShowList" fills Records and
 * calls ShowList. ShowList derives Names and Times from Records, so the three share one index, and
 * FirstRow maps a drawn row to that index. The scroll buttons and the thumb both work on FirstRow.
 * A click leads through MouseDown to a question, whose answer returns to RescueAnswer.
 */
#include "features/pets/zv_purelistform.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/pets/adopted_window.h"
#include "net/out_codes_128_146.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "windows/qo_closebutton.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// Window-relative top of the thumb's path and its length in pixels. UpdateThumb and ThumbMoved
// must use the same pair, as one undoes the other.
constexpr int32_t kThumbTop = 78;
constexpr int32_t kThumbTravel = 172;

struct FeaturesPetsPrisonInstances {
    Tzv_PureListForm* Form = nullptr;
};

// A number below 100 after a blank when it has one digit.
void AppendBlanked(ByteString& out, uint32_t v) {
    // 7 gives " 7" and 12 gives "12". From 100 on, the hundreds would be lost through the % 10.
    if (v <= 9) {
        out += ' ';
    } else {
        out += static_cast<char>('0' + v / 10 % 10);
    }
    out += static_cast<char>('0' + v % 10);
}

}  // namespace

Tzv_PureListForm*& PureListForm() { return Instance<FeaturesPetsPrisonInstances>().Form; }

ByteString FormatReleaseTime(uint32_t quarters) {
    static const auto kHours = TextPointers(EarthlyBranches);
    // A year is 12 months of 30 days, a day 96 quarters, so a month is 2880 and a year 34560. For
    // 5000 quarters: month 5000 / 2880 + 1 = 2 with rest 2120, day 2120 / 96 + 1 = 23, q = 8,
    // hence kHours[1] and quarter 0. The year itself is dropped.
    const uint32_t year = quarters % 34560;
    const uint32_t month = year / 2880 + 1, rest = year % 2880;
    const uint32_t day = rest / 96 + 1, q = rest % 96;
    // Made in place (a line for each of thousands of prisoners): months 1..12, days 1..30.
    ByteString out;
    AppendBlanked(out, month);
    out += "月";
    AppendBlanked(out, day);
    out += "日";
    out += kHours[q / 8];
    out += "时";
    out += static_cast<char>('0' + q % 8);
    out += "刻";
    return out;
}

Tzv_PureListForm::Tzv_PureListForm() {
    SetBounds(290, 85, 260, 300);
    SetBorderWidth(8);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("add011");
    TrackPicture = MenuPictureIndex("scr004");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(253, 5, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    auto* up = new Tqo_Button(this);
    up->SetBounds(260, 60, 12, 12);
    up->Picture = MenuPictureIndex("scr007");
    up->OnClick = [this] { ScrollUp(); };
    auto* down = new Tqo_Button(this);
    down->SetBounds(260, Height - 32, 12, 12);
    down->Picture = MenuPictureIndex("scr008");
    down->OnClick = [this] { ScrollDown(); };
    Thumb = new Tqo_ScrollButton(this);
    Thumb->Orientation = 1;
    Thumb->SetBounds(261, kThumbTop, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->SetMinPos(kThumbTop);
    // With a height of 300 this is 250, which equals kThumbTop + kThumbTravel. A change of the
    // height needs a matching change of the travel.
    Thumb->SetMaxPos(Height - 50);
    Thumb->OnMove = [this] { ThumbMoved(); };
}

void Tzv_PureListForm::ShowList(uint8_t mode) {
    Mode = mode;
    Names.clear();
    Times.clear();
    Names.reserve(Records.size());
    Times.reserve(Records.size());
    for (const PrisonerRecord& r : Records) {
        Names.push_back(r.Name);
        Times.push_back(FormatReleaseTime(static_cast<uint32_t>(r.ReleaseTime)));
    }
    LineCount = static_cast<int32_t>(Names.size());
    DrawnRows = std::min(kRows, LineCount);
    // Keeps the scroll position over a refill but pulls it back when the list got shorter: at row
    // 15 with 12 lines left, FirstRow becomes 2. With ten lines or fewer it becomes 0.
    FirstRow = std::min(FirstRow, std::max(0, LineCount - kRows));
    UpdateThumb();
    Visible = true;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetFormVisible(this, true);
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
}

void Tzv_PureListForm::ScrollUp() {
    if (FirstRow >= 1) --FirstRow;
    UpdateThumb();
}

void Tzv_PureListForm::ScrollDown() {
    // For a list shorter than the window the right side is negative, so FirstRow stays at 0.
    if (FirstRow < LineCount - kRows) ++FirstRow;
    UpdateThumb();
}

void Tzv_PureListForm::UpdateThumb() {
    // Spreads the LineCount - kRows possible positions over the travel: 30 lines at FirstRow 10
    // give 78 + 172 * 10 / 20 = 164. The first case also avoids dividing by zero at exactly ten
    // lines.
    const int32_t top = LineCount <= kRows ? kThumbTop : kThumbTop + kThumbTravel * FirstRow / (LineCount - kRows);
    Thumb->SetBounds(Thumb->Left, top, Thumb->Width, Thumb->Height);
}

void Tzv_PureListForm::ThumbMoved() {
    // The reverse of UpdateThumb: a thumb at 164 with 30 lines gives 86 * 20 / 172 = 10. The thumb
    // itself is left where the player dragged it.
    if (LineCount > kRows) FirstRow = (Thumb->Top - kThumbTop) * (LineCount - kRows) / kThumbTravel;
}

int32_t Tzv_PureListForm::RowAt(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < DrawnRows; ++i) {
        // Rows are 21 pixels apart but only 16 of them react, so the 5 between two rows hit
        // nothing. Draw uses the same 80 + 21 * i, and the two must change together.
        const int32_t top = Top + 80 + 21 * i;
        if (x >= Left + 10 && x < Left + 224 && y >= top && y < top + 16) return i;
    }
    return -1;
}

void Tzv_PureListForm::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    DrawMenuPictureRect(TrackPicture, Left + 270, Top + 85, platform::Rect{0, 0, 10, 100}, true);
    DrawMenuPictureRect(TrackPicture, Left + 270, Top + 125, platform::Rect{0, 150, 10, 300}, true);
    // Centres the title at 10 pixels per byte: 12 bytes in a width of 260 start 70 pixels from the
    // left edge.
    DrawSizedText(2, Left + (Width - 10 * static_cast<int32_t>(Title.size())) / 2, Top + 15, 0, 0x07FF, 0, 224, 20, Title,
                  true);
    if (Mode == 0) DrawSizedText(0, Left + 38, Top + 43, 0, 0x07E0, 0, 250, 20, "救人请点选下列狱中玩家姓名", true);
    DrawSizedText(0, Left + 42, Top + 63, 0, 0xFFE0, 0, 80, 20, "玩家姓名", true);
    DrawSizedText(0, Left + 177, Top + 63, 0, 0xFFE0, 0, 80, 20, "出狱时间", true);
}

void Tzv_PureListForm::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t hovered = RowAt(handler.MouseX, handler.MouseY);
    const int32_t ownId = OwnRole() != nullptr ? OwnRole()->CharacterId : -1;
    for (int32_t i = 0; i < DrawnRows; ++i) {
        const size_t line = static_cast<size_t>(FirstRow + i);
        if (line >= Names.size()) break;
        const int32_t y = Top + 80 + 21 * i;
        auto row = [&](uint16_t fg, uint16_t bg, int32_t width, bool transparent) {
            DrawSizedText(0, Left + 10, y, 0, fg, bg, width, 20, Names[line], transparent);
            DrawSizedText(0, Left + 146, y, 0, fg, bg, width, 20, Times[line], transparent);
        };
        // The mouse row wins over the own entry, which is marked in mode 2 only.
        if (i == hovered) row(0xFFE0, 0xF800, 144, false);
        else if (Mode == 2 && line < Records.size() && Records[line].Id == ownId) row(0xFFFF, 0xF800, 128, false);
        else row(0xFFFF, 0, 128, true);
        // Drawn over the row as a second, transparent pass, so a background painted above stays
        // and only the text changes colour.
        if (static_cast<int32_t>(line) == Selected) row(0xFFE0, 0, 128, true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tzv_PureListForm::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t row = RowAt(x, y);
    if (row < 0) return;
    // The selection is an index into Records, not a drawn row, so it stays with its line while
    // scrolling. It is set in each mode, though only mode 0 goes on to ask.
    Selected = FirstRow + row;
    if (Mode != 0 || static_cast<size_t>(Selected) >= Records.size()) return;
    // The answer finds the window again: it may be gone by then.
    Context().Questions().AskOkCancel(0, "是否花费十万银两救出" + Records[static_cast<size_t>(Selected)].Name,
                                      [](bool ok, int32_t) {
                                          if (PureListForm() != nullptr) PureListForm()->RescueAnswer(ok);
                                      });
}

void Tzv_PureListForm::RescueAnswer(bool ok) {
    // Checked again because another "ShowList" can have replaced the records, or another call the
    // mode, while the question was open.
    if (!ok || Mode != 0 || Selected < 0 || static_cast<size_t>(Selected) >= Records.size()) return;
    const PrisonerRecord& r = Records[static_cast<size_t>(Selected)];
    if (MsgSender() != nullptr) SendPrisonerRescue(*MsgSender(), PrisonMap, r.Id);
    RescuedName = r.Name;
}

void InstallPrisonListOpener(NpcServiceWindows& table) {
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return PureListForm() != nullptr; };
    opener.open = [](const NpcWindowCall& call) {
        Tzv_PureListForm& w = AdoptedWindow(PureListForm());
        if (call.operation == "ShowList") {
            w.Records.clear();
            // Values come as pairs of id and release time; a last value without a partner is
            // ignored, so five values make two records. A missing name line leaves the name empty.
            for (size_t i = 0; i + 1 < call.values.size(); i += 2) {
                const size_t k = i / 2;
                w.Records.push_back({call.values[i], k < call.lines.size() ? call.lines[k] : ByteString(),
                                     call.values[i + 1]});
            }
            // The mode comes from the earlier call that set it, so that call has to precede
            // "ShowList".
            return w.ShowList(w.Mode);
        }
        // Reached by any operation other than "ShowList". It stores the settings without showing
        // the window, and missing values fall back to mode 0, map 0 and the standard title.
        w.Mode = static_cast<uint8_t>(call.values.empty() ? 0 : call.values[0]);
        w.PrisonMap = call.values.size() > 1 ? call.values[1] : 0;
        w.Title = call.text.empty() ? ByteString("狱中玩家名单") : call.text;
    };
    table.Register("Tzv_PureListForm", std::move(opener));
}

}  // namespace qc
