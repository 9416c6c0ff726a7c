/*
 * Turns the sect status message into a window with the sect's figures, its duty places and its
 * members. OpenSectStatusWindow picks the mode and publishes the window through a shared pointer;
 * Open then cuts the bytes into Members, DutyLines and MemberLines, from which the drawing and
 * hit-test code works. In duty mode a click on a place leads to a name prompt, whose answer
 * changes DutyLines and DutyIds together, and SaveDuties later sends the ids. The row numbers and
 * pixel offsets in Paint, Draw and the two hit tests must agree.
 */
#include "features/sects/mav_myfactionmember.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "core/stage_text.h"
#include "engine/texts/game_texts.h"
#include "features/sects/mav_textinputform.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "ui/mav_scrollbar.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "windows/menu_fields.h"
#include "windows/qo_closebutton.h"
#include "world/qo_playermanager.h"
#include "world/sect_gang_tables.h"

namespace qc {

struct FeaturesSectsMyFactionMemberInstances {
    TMav_MyFactionMember* Window = nullptr;
};

// Returned by reference because OpenSectStatusWindow assigns the window through it and Close hands
// the pointer itself to CloseAndFreeLater. The prompt callback also asks here whether a window
// still exists.
TMav_MyFactionMember*& MyFactionMember() { return Instance<FeaturesSectsMyFactionMemberInstances>().Window; }

namespace {

// Paint indexes this with 0 to 9, so the table behind it needs at least ten names, in the order of
// Status.features.
const auto kFeatureNames = TextPointers(SkillFamilyShortNames);

// Cuts or fills with blanks to exactly `width` bytes, counting bytes and not characters. "ab" at
// width 12 becomes two letters and ten blanks.
ByteString PadTo(const ByteString& text, size_t width) {
    ByteString out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// The first byte is the length, limited both by `max` and by the bytes present, so a wrong length
// does not read past the field. A 17-byte field that starts with 200 gives 16 bytes when max is
// 16. An empty field has no length byte and gives empty text.
ByteString LengthPrefixed(const ByteString& field, size_t max) {
    if (field.empty()) return {};
    return field.substr(1, std::min<size_t>(static_cast<uint8_t>(field[0]), std::min(max, field.size() - 1)));
}

void MemberNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

void MemberText(int32_t x, int32_t y, uint16_t colour, uint16_t back, const ByteString& text, int32_t wrap = 300) {
    DrawSizedText(0, x, y, 0, colour, back, wrap, 20, text, true);
}

// The buttons and thumb take x in the same coordinates as the bar, not relative to it: a bar at
// 345 has its arrows at 349. `rows` must be the row count that the paint loop and hit test of the
// same list use.
TMav_ScrollBar* MakeBar(Tqo_GrBasic* parent, int32_t x, int32_t top, int32_t height, int32_t upTop, int32_t thumbTop,
                        int32_t rows) {
    auto* bar = new TMav_ScrollBar(parent);
    bar->SetBounds(x, top, 25, height);
    bar->SetUpButtonPicture("scr001");
    bar->SetUpButtonBounds(static_cast<uint16_t>(x + 4), static_cast<uint16_t>(upTop), 18, 20);
    bar->SetDownButtonPicture("scr002");
    bar->SetDownButtonBounds(static_cast<uint16_t>(x + 4), 338, 18, 20);
    bar->SetThumbPicture("scr003");
    bar->SetThumbBounds(static_cast<uint16_t>(x), static_cast<uint16_t>(thumbTop), 20, 24);
    bar->Thumb->MaxPos = 313;
    bar->SetTrackPicture("vscrBG1");
    bar->RowsPerPage = rows;
    return bar;
}

// The first visible line of a list. It is 0 without a bar, which is the case for DutyBar in mode
// 2, so the row arithmetic needs no null check of its own.
int32_t BarPos(const TMav_ScrollBar* bar) { return bar != nullptr ? bar->FirstRow : 0; }

}  // namespace

// Both parts are forced to their width, so the holder begins at byte 12 even when the command name
// is empty. HolderOf, Paint and Draw all cut there.
ByteString TMav_MyFactionMember::DutyLine(const ByteString& duty, const ByteString& holder) {
    return PadTo(duty, 12) + PadTo(holder, 16);
}

// The length is tested first because substr throws when its start lies past the end.
ByteString TMav_MyFactionMember::HolderOf(const ByteString& line) {
    return line.size() > 12 ? StripBlanks(line.substr(12, 16)) : ByteString();
}

// A negative value becomes a large unsigned number before the modulo, so the formatter gets
// something from 0 to 8,847,359; 8,847,361, for example, is formatted as 1. When the text has no
// "年", the whole text is returned even with `afterYear`.
ByteString TMav_MyFactionMember::CalendarText(int32_t value, bool afterYear) {
    // The year wraps at 256, as the calendar's year byte does.
    constexpr uint32_t kCalendarSpan = 256u * 34560u;
    const ByteString text = FormatGameCalendar(static_cast<uint32_t>(value) % kCalendarSpan);
    if (!afterYear) return text;
    const size_t at = text.find("年");
    return at == ByteString::npos ? text : text.substr(at + ByteString("年").size());
}

// A mode other than 1 becomes 2, so later code has two cases to tell apart. In mode 2 there are no
// save and reset buttons and DutyBar stays null.
TMav_MyFactionMember::TMav_MyFactionMember(uint8_t mode) : Mode(mode == 1 ? 1 : 2) {
    SetBounds(25, 80, 750, 408);
    Picture = MenuPictureIndex("teach01");
    ListPicture = MenuPictureIndex("teach07");
    FieldPicture = MenuPictureIndex("myteam06");
    if (Mode == 2) FeaturePicture = MenuPictureIndex("amuse22");
    auto* close = new Tqo_CloseButton(this);
    close->SetBounds(702, 25, 16, 16);
    close->Picture = MenuPictureIndex("cls002");
    close->OnClick = [this] { Close(); };
    if (Mode == 1) {
        auto* ok = new Tqo_Button(this);
        ok->SetBounds(628, 60, 56, 30);
        ok->Picture = MenuPictureIndex("Buy002");
        ok->OnClick = [this] { SaveDuties(); };
        auto* reset = new Tqo_Button(this);
        reset->SetBounds(628, 100, 56, 30);
        reset->Picture = MenuPictureIndex("Buy003");
        // The ids come back from the sect table; the shown holders stay as the last status
        // message named them (those are the names the server knows).
        reset->OnClick = [this] { LoadDutyIds(); };
        DutyBar = MakeBar(this, 345, 162, 206, 161, 184, kDutyRows);
        MemberBar = MakeBar(this, 655, 162, 206, 161, 184, kMemberRows);
    } else {
        MemberBar = MakeBar(this, 655, 63, 358, 62, 85, kStatusRows);
    }
}

// A status message that arrives while the window is open is dropped here, so it does not overwrite
// duty choices not yet saved. Duty mode needs both the head's own id and sect tab 1; the head on
// another tab gets the status view.
void OpenSectStatusWindow(const ByteString& payload) {
    if (MyFactionMember()) return;
    const SectOwnValues own = SectOwnValuesNow();
    const bool head = FactionManager() != nullptr && FactionManager()->IsFactionHead(own.sect, own.id);
    auto* w = new TMav_MyFactionMember(head && Context().Windows().SectTab() == 1 ? 1 : 2);
    MyFactionMember() = w;
    w->BindGlobal(MyFactionMember());
    if (MenuHandler()) MenuHandler()->AddForm(w);
    w->Open(payload);
}

// The message holds the status block, eight 17-byte duty fields, a two-byte count at 240 with the
// low byte first, and 27-byte member records from 242. The fixed offsets line up with
// SectStatusBlock::kSize while that is 104, since 104 + 136 = 240; a change to the block has to
// move them too.
void TMav_MyFactionMember::Open(const ByteString& payload) {
    // A short message is read as if completed with zero bytes; a long one (up to 2,418
    // members) is read where it lies, each member's fields and line made once.
    ByteString completed;
    if (payload.size() < SectStatusBlock::kSize + kDutyBlockSize + 2) {
        completed = payload;
        completed.resize(SectStatusBlock::kSize + kDutyBlockSize + 2, '\0');
    }
    // A completed message has a size above zero, so emptiness tells that the payload was long
    // enough. Binding a reference saves copying a long message.
    const ByteString& bytes = completed.empty() ? payload : completed;
    ReadSectStatus(bytes, Status);
    const size_t count = static_cast<uint8_t>(bytes[240]) | (static_cast<uint8_t>(bytes[241]) << 8);
    Members.clear();
    const std::string_view all(bytes);
    // Limits the length by `max` alone, unlike LengthPrefixed. That is enough because the callers
    // pass full fields of 17 and 9 bytes with a max of 16 and 8.
    const auto prefixed = [](std::string_view field, size_t max) {
        return ByteString(field.substr(1, std::min<size_t>(static_cast<uint8_t>(field[0]), max)));
    };
    // The count is what the message claims, so the reservation is limited to the whole records
    // that fit. A 300-byte message announcing 5 members holds (300 - 242) / 27 = 2.
    Members.reserve(std::min(count, (bytes.size() - 242) / 27));
    // Ends at the count or at the first record that is not wholly there. In the 300-byte message,
    // k = 2 would need 242 + 81 = 323 bytes, so the loop stops after two members and the tail is
    // ignored.
    for (size_t k = 0; k < count && 242 + (k + 1) * 27 <= bytes.size(); ++k) {
        const std::string_view rec = all.substr(242 + k * 27, 27);
        Members.push_back({prefixed(rec.substr(0, 17), 16), prefixed(rec.substr(17, 9), 8), static_cast<uint8_t>(rec[26])});
    }
    DutyLines.clear();
    // Places come in pairs, two holders to one command, and the even place carries the name.
    // Places 4 and 5 both belong to command 203, but the line of place 5 has a blank name column.
    for (int32_t place = 0; place < 8; ++place) {
        const ByteString holder = LengthPrefixed(bytes.substr(SectStatusBlock::kSize + 17 * place, 17), 16);
        DutyLines.push_back(DutyLine(place % 2 == 0 ? SectCommandName(201 + place / 2) : ByteString(), holder));
    }
    std::vector<ByteString> memberLines;
    memberLines.reserve(Members.size());
    constexpr std::string_view kTrainee = "(见习生)";
    for (const auto& m : Members) {
        // The name padded to 16 bytes (cut at 16), the title, the trainee mark.
        ByteString& line = memberLines.emplace_back();
        line.reserve(16 + m.title.size() + kTrainee.size());
        line.append(m.name, 0, 16);
        line.resize(16, ' ');
        line += m.title;
        if (m.status != 1) line += kTrainee;
    }
    MemberLines.clear();
    if (Mode == 1) {
        MemberLines = std::move(memberLines);
        if (DutyBar) DutyBar->SetRowCount(static_cast<int32_t>(DutyLines.size()));
        LoadDutyIds();
    } else {
        MemberLines.push_back("    指令    负责人员");
        MemberLines.insert(MemberLines.end(), DutyLines.begin(), DutyLines.end());
        MemberLines.push_back(ByteString(10, ' ') + "门派人员清单");
        MemberLines.insert(MemberLines.end(), std::make_move_iterator(memberLines.begin()),
                           std::make_move_iterator(memberLines.end()));
    }
    if (MemberBar) MemberBar->SetRowCount(static_cast<int32_t>(MemberLines.size()));
    PayDayText = CalendarText(Status.payDay, Mode == 1);
    FoundedText = CalendarText(Status.foundingDate, false);
    // A negative figure gets its minus from std::to_string, so just zero and positive values need
    // a sign added.
    for (size_t f = 0; f < 10; ++f) FeatureSigns[f] = Status.features[f] >= 0 ? "+" : "";
    if (MenuHandler()) {
        MenuHandler()->SetFocus(this);
        MenuHandler()->SetModal(true, this);
    }
    if (!Visible) SetVisible(true);
}

// Modal state is given up only when this window holds it, which leaves another form's modal state
// alone. The second test keeps a window that is no longer the published one from closing its
// successor.
void TMav_MyFactionMember::Close() {
    if (MenuHandler() && MenuHandler()->ModalWindow == this) MenuHandler()->SetModal(false, this);
    if (MyFactionMember() == this) CloseAndFreeLater(MyFactionMember());
}

// When the sect is not found, DutyIds keeps what it had, which is eight zeros in a new window.
// Used both on opening and by the reset button.
void TMav_MyFactionMember::LoadDutyIds() {
    const Tqo_Faction* sect = FactionManager() ? FactionManager()->Find(static_cast<int16_t>(SectOwnValuesNow().sect)) : nullptr;
    if (sect != nullptr) DutyIds = sect->RankPlaces;
}

void TMav_MyFactionMember::SaveDuties() {
    // The sect table takes the places before the server answers: provisional, a refusal
    // is not undone here.
    if (Tqo_Faction* sect = FactionManager() ? FactionManager()->Find(static_cast<int16_t>(SectOwnValuesNow().sect)) : nullptr)
        sect->RankPlaces = DutyIds;
    ByteWriter w;
    // The ids go out in slot order, two for each command, with 0 for a place that OnDutyAnswer
    // cleared.
    for (int32_t id : DutyIds) w.Int32(id);
    if (MsgSender()) SendFactionRequest(*MsgSender(), 7, w.Buffer());
    MemberNote("权责分配设定完成");
    // Comes last, since it hands the window over to be freed.
    Close();
}

// Applies the prompt's answer to SelectedSlot, which MouseDown has set. A refused name leaves the
// place as it was. An accepted one must change the line and the id together, because the list
// shows DutyLines while SaveDuties sends DutyIds.
void TMav_MyFactionMember::OnDutyAnswer(bool ok, const ByteString& name) {
    if (!ok || SelectedSlot < 0 || SelectedSlot > 7) return;
    const size_t slot = static_cast<size_t>(SelectedSlot);
    // An empty answer clears the place. The first 12 bytes of the old line are kept, so the
    // command name stays visible.
    if (name.empty()) {
        DutyLines[slot] = DutyLine(DutyLines[slot].substr(0, 12), {});
        DutyIds[slot] = 0;
        return;
    }
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name)) : nullptr;
    if (p == nullptr) return MemberNote("此人不在线上");
    // The other holder of the same command: slot 4 has partner 5, and slot 5 has partner 4.
    const size_t partner = slot % 2 == 0 ? slot + 1 : slot - 1;
    if (DutyIds[partner] == p->Id) return MemberNote("同一指令不能同一个人");
    // Counts over all eight places before the new id is written, so someone who already holds
    // three is refused another.
    if (std::count(DutyIds.begin(), DutyIds.end(), p->Id) >= 3) return MemberNote("一人最多只能有三项指令");
    // Trainees are matched by name because the member records carry no player id.
    for (const auto& m : Members)
        if (m.status == 0 && m.name == p->Name) return MemberNote("不能设定见习生");
    DutyLines[slot] = DutyLine(DutyLines[slot].substr(0, 12), name);
    DutyIds[slot] = p->Id;
}

// Success closes the window, so a caller must not touch the window's members afterwards. A name
// that finds no player leaves it open with a note.
void TMav_MyFactionMember::PickName(const ByteString& name) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name)) : nullptr;
    if (p == nullptr) return MemberNote("此人不在线上");
    // The private-chat partner (the control bar's), not the command panel's talk target.
    Context().Windows().SetWhisperPartner(p->Id);
    Close();
}

// Gives an index into DutyLines with the scroll offset included, or -1. A row takes 17 pixels of a
// 20-pixel pitch, so the gaps between rows hit nothing. Unscrolled, y = Top + 232 lies in row 2,
// which spans 230 to 246.
int32_t TMav_MyFactionMember::DutyRowAt(int32_t x, int32_t y) const {
    if (Mode != 1) return -1;
    for (int32_t k = 0; k < kDutyRows; ++k)
        if (x >= Left + 171 && x <= Left + 299 && y >= Top + 190 + 20 * k && y <= Top + 206 + 20 * k) {
            const int32_t line = k + BarPos(DutyBar);
            return line < static_cast<int32_t>(DutyLines.size()) ? line : -1;
        }
    return -1;
}

int32_t TMav_MyFactionMember::MemberRowAt(int32_t x, int32_t y) const {
    const int32_t top = Mode == 1 ? 190 : 87;
    const int32_t right = Mode == 1 ? 518 : 600;
    const int32_t rows = Mode == 1 ? kMemberRows : kStatusRows;
    for (int32_t k = 0; k < rows; ++k)
        if (x >= Left + 390 && x <= Left + right && y >= Top + top + 20 * k && y <= Top + top + 16 + 20 * k) {
            const int32_t line = k + BarPos(MemberBar);
            if (line >= static_cast<int32_t>(MemberLines.size())) return -1;
            // The two header lines of the status list name nobody.
            if (Mode == 2 && (line == 0 || line == 9)) return -1;
            return line;
        }
    return -1;
}

void TMav_MyFactionMember::MouseDown(uint32_t, int32_t x, int32_t y) {
    if (Mode == 1) {
        // A miss stores -1, which OnDutyAnswer takes as no place selected, and the click is then
        // tried on the member list.
        SelectedSlot = DutyRowAt(x, y);
        if (SelectedSlot < 0) {
            const int32_t line = MemberRowAt(x, y);
            // The name fills the first 16 bytes of a member line, so this cut drops the title and
            // the trainee mark before the lookup.
            if (line >= 0) PickName(StripBlanks(MemberLines[static_cast<size_t>(line)].substr(0, 16)));
            return;
        }
        if (!Context().TextPrompt().IsOpen()) OpenDutyPrompt();
        return;
    }
    const int32_t line = MemberRowAt(x, y);
    if (line < 0) return;
    const ByteString& text = MemberLines[static_cast<size_t>(line)];
    PickName(line <= 8 ? HolderOf(text) : StripBlanks(text.substr(0, 16)));
}

// Slot / 2 finds the command, so slots 6 and 7 both ask about 204. The names handed to the prompt
// are those of formal members, in keeping with OnDutyAnswer, which refuses trainees.
void TMav_MyFactionMember::OpenDutyPrompt() {
    const ByteString duty = SectCommandName(201 + SelectedSlot / 2);
    std::vector<ByteString> formal;
    for (const auto& m : Members)
        if (m.status == 1) formal.push_back(m.name);
    if (!Context().TextPrompt().Prompt(0, "请输入指令「" + duty + "」的负责人员(清除此栏位请输入空白)",
                                       [](bool ok, const ByteString& name) {
                                           // Looks the window up again instead of capturing it,
                                           // since it may have been closed before the answer
                                           // comes.
                                           if (MyFactionMember()) MyFactionMember()->OnDutyAnswer(ok, name);
                                       },
                                       formal))
        return;
    // The present holder is filled in once the prompt has opened; when Prompt returns false, the
    // shared editor is left alone.
    const ByteString holder = HolderOf(DutyLines[static_cast<size_t>(SelectedSlot)]);
    if (!holder.empty() && SharedTextPrompt() && SharedTextPrompt()->Editor) SharedTextPrompt()->Editor->SetText(holder);
}

void TMav_MyFactionMember::Paint() {
    const int32_t l = Left, t = Top;
    DrawMenuPicture(Picture, l, t, true);
    const auto white = [&](int32_t x, int32_t y, const ByteString& s) { MemberText(l + x, t + y, 0xFFFF, 0, s); };
    const auto& s = Status;
    if (Mode == 1) {
        DrawMenuPicture(ListPicture, l + 66, t + 154, true);
        DrawMenuPicture(ListPicture, l + 376, t + 154, true);
        // Each field bar is the bar picture's normal face (88 wide) laid end to end over the
        // column, its last 8 pixels closing the bar at the column's right end.
        const auto bar = [&](int32_t from, int32_t to, int32_t y) {
            // For the column from 66 to 302, pieces start at 66, 146 and 226 with widths 80, 80
            // and 68, and the closing 8 pixels go at 294.
            for (int32_t x = from; x < to - 8; x += 80)
                DrawMenuPictureRect(FieldPicture, l + x, t + y, platform::Rect{0, 0, std::min(80, to - 8 - x), 24}, true);
            DrawMenuPictureRect(FieldPicture, l + to - 8, t + y, platform::Rect{80, 0, 88, 24}, true);
        };
        for (int32_t row = 0; row < 4; ++row) {
            bar(66, 302, 50 + 25 * row);
            bar(320, 626, 50 + 25 * row);
        }
        const struct {
            const char* text;
            int32_t x, y;
        } labels[] = {{"门派名称", 77, 55},       {"门派掌门", 77, 80},  {"门派金钱", 77, 105},   {"门派支出", 77, 130},
                      {"门派付款日", 331, 55},    {"未分配门派点数", 331, 80}, {"技能次数", 331, 105},
                      {"技能值累计", 475, 105},   {"门派人数", 331, 130}, {"罢免票数", 485, 130},  {"指令", 91, 164},
                      {"负责人员", 203, 164},     {"门派人员清单", 460, 164}};
        for (const auto& label : labels) MemberText(l + label.x, t + label.y, 0xFFE0, 0, label.text);
        white(165, 55, s.sectName);
        white(165, 80, s.headName);
        white(165, 105, std::to_string(s.money));
        white(165, 130, std::to_string(s.expenses));
        white(470, 55, PayDayText);
        white(470, 80, std::to_string(s.points));
        white(419, 105, std::to_string(s.skillCount));
        white(582, 105, std::to_string(s.skillValue));
        white(419, 130, std::to_string(s.members));
        white(574, 130, std::to_string(s.deposeVotes));
        // The line is drawn in two pieces cut at byte 12, so the holder starts at 171, the left
        // edge that DutyRowAt tests.
        for (int32_t k = 0; k < kDutyRows; ++k) {
            const size_t line = static_cast<size_t>(k + BarPos(DutyBar));
            if (line >= DutyLines.size()) break;
            MemberText(l + 75, t + 190 + 20 * k, 0x07FF, 0, DutyLines[line].substr(0, 12));
            MemberText(l + 171, t + 190 + 20 * k, 0xFFFF, 0, DutyLines[line].substr(12));
        }
        // The member list of this mode is left to Draw, which chooses the colours line by line.
        return;
    }
    // The taller list background is one picture in two slices, the second starting where the first
    // ends: 55 + 170 = 225. The heading bar below is joined the same way, 55 + 72 = 127.
    DrawMenuPictureRect(ListPicture, l + 376, t + 55, platform::Rect{0, 0, 306, 170}, true);
    DrawMenuPictureRect(ListPicture, l + 376, t + 225, platform::Rect{0, 70, 306, 208}, true);
    DrawMenuPictureRect(FieldPicture, l + 55, t + 40, platform::Rect{88, 0, 160, 24}, true);
    DrawMenuPictureRect(FieldPicture, l + 127, t + 40, platform::Rect{130, 0, 176, 24}, true);
    MemberText(l + 67, t + 45, 0xFFE0, 0, "门派基本状况");
    const struct {
        const char* text;
        int32_t x, y;
    } labels[] = {{"门派名称_", 55, 68},  {"开山祖师_", 55, 86},   {"门派掌门_", 55, 105},  {"并派票数：", 224, 105},
                  {"门派金钱_", 55, 125}, {"门派支出_", 224, 125}, {"门派人数_", 55, 145},  {"罢免票数_", 224, 145},
                  {"门派付款日_", 55, 165}, {"创派日期_", 55, 185}, {"未分配门派点数_", 55, 235},
                  {"技能值累计_", 55, 255}, {"技能次数_", 55, 275}};
    for (const auto& label : labels) MemberText(l + label.x, t + label.y, 0x07FF, 0, label.text);
    DrawMenuPictureRect(FieldPicture, l + 55, t + 205, platform::Rect{88, 0, 176, 24}, true);
    MemberText(l + 67, t + 210, 0xFFE0, 0, "门派特色");
    white(135, 68, s.sectName);
    white(135, 86, s.founderName);
    white(135, 105, s.headName);
    white(304, 105, std::to_string(s.mergeVotes));
    white(135, 125, std::to_string(s.money));
    white(304, 125, std::to_string(s.expenses));
    white(135, 145, std::to_string(s.members));
    white(304, 145, std::to_string(s.deposeVotes));
    MemberText(l + 151, t + 165, 0xFFFF, 0, PayDayText, 250);
    MemberText(l + 151, t + 185, 0xFFFF, 0, FoundedText, 250);
    white(183, 235, std::to_string(s.points));
    white(151, 255, std::to_string(s.skillValue));
    white(135, 275, std::to_string(s.skillCount));
    DrawMenuPictureRect(FeaturePicture, l + 210, t + 256, platform::Rect{0, 0, 150, 108}, true);
    DrawMenuPictureRect(FeaturePicture, l + 360, t + 256, platform::Rect{250, 0, 260, 108}, true);
    for (size_t f = 0; f < 10; ++f) {
        // Ten features fill two columns of five. Feature 7 goes to the right column in row 2, at t
        // + 303.
        const int32_t k = static_cast<int32_t>(f % 5);
        MemberText(l + (f < 5 ? 220 : 290), t + 263 + 20 * k, 0xF81F, 0,
             kFeatureNames[f] + FeatureSigns[f] + std::to_string(s.features[f]));
    }
    for (int32_t k = 0; k < kStatusRows; ++k) {
        const size_t line = static_cast<size_t>(k + BarPos(MemberBar));
        if (line >= MemberLines.size()) break;
        // The colour depends on the line's place in the list and not on the screen row, so it
        // moves with the text when the list scrolls.
        MemberText(l + 390, t + 87 + 20 * k, line <= 8 ? 0xFFE0 : 0xFFFF, 0, MemberLines[line]);
    }
}

// Paint goes first because the highlighted text is drawn over what it has put down. The mouse
// position is read anew on each call, so no hover state is stored.
void TMav_MyFactionMember::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    const int32_t mx = handler.MouseX, my = handler.MouseY;
    if (Mode == 1) {
        const int32_t duty = DutyRowAt(mx, my);
        if (duty >= 0)
            MemberText(Left + 171, Top + 190 + 20 * (duty - BarPos(DutyBar)), 0xF800, 0x07E0, DutyLines[static_cast<size_t>(duty)].substr(12));
        const int32_t hovered = MemberRowAt(mx, my);
        for (int32_t k = 0; k < kMemberRows; ++k) {
            const int32_t line = k + BarPos(MemberBar);
            if (line >= static_cast<int32_t>(MemberLines.size())) break;
            const bool lit = line == hovered;
            MemberText(Left + 390, Top + 190 + 20 * k, lit ? 0xF800 : 0xFFFF, lit ? 0x07E0 : 0, MemberLines[static_cast<size_t>(line)]);
        }
    } else if (const int32_t line = MemberRowAt(mx, my); line >= 0) {
        MemberText(Left + 390, Top + 87 + 20 * (line - BarPos(MemberBar)), 0xF800, 0x07E0, MemberLines[static_cast<size_t>(line)]);
    }
    if (ScreenRectContains(mx, my)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
