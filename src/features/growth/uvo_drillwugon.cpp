/*
 * Lets the player spread a pool of points from a used item over learned arts and sends the result
 * as one message. Opening sets the pool from the kind table, queues a request and lists the arts;
 * a click on a row then gives that row's old points back, works out a limit and asks for an
 * amount. The art vectors and Allocations share one line index, so a row means the same art in
 * each. Answers from the two prompts come back through the global window pointer, and the window
 * stays hidden while a prompt is open. Confirming builds the message, asks about leftover points,
 * sends and closes.
 */
#include "features/growth/uvo_drillwugon.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "features/growth/growth_controls.h"
#include "kungfu/vy_kfmanager.h"
#include "net/qo_comm.h"
#include "text/locale_flag.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "ui/qo_scroll.h"
#include "windows/qo_okcancelform.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Holds the one window pointer; it is null while no window exists, and callbacks test it before
// they use the window.
struct FeaturesGrowthDrillWugonInstances {
    Tuvo_DrillWugon* Window = nullptr;
};

// One row per item kind, indexed by ItemKind: the pool size, the title, the digits the amount
// editor accepts, the second message byte and the note shown on use.
struct DrillKind {
    int32_t points;
    const char* title;
    int32_t editorLength;
    uint8_t subCode;
    const char* note;
};
// The editor length equals the digit count of the pool, so the full pool can be typed: 10000 needs
// 5, 2500000 needs 7, 6500 needs 4. Change both together. The row order is the kind number that
// OpenDrillWugon receives.
constexpr DrillKind kDrillKinds[11] = {
    {10000, "武技天书", 5, 14, "使用「武技天书(满)」"},
    {2500000, "武学全书", 7, 92, "使用「武学全书(满)」"},
    {400000, "武学秘本", 6, 94, "使用「武学秘本(满)」"},
    {50000, "武曲周天丹(小)", 5, 158, "使用「武曲周天丹(小)」"},
    {500000, "武曲周天丹(中)", 6, 159, "使用「武曲周天丹(中)」"},
    {2000000, "武曲周天丹(大)", 7, 160, "使用「武曲周天丹(大)」"},
    {5000000, "武曲周天丹(特大)", 7, 161, "使用「武曲周天丹(特大)」"},
    {500000, "使用「究极周天丹」", 6, 167, "使用「究极周天丹」"},
    {6500, "使用「独尊周天丹」", 4, 196, "使用「独尊周天丹」"},
    {2000000, "使用「百家武学秘本」", 7, 198, "使用「百家武学秘本」"},
    {5000000, "使用「旷世内功丹」", 7, 199, "使用「旷世内功丹」"},
};
// Kinds 9 and 10 work only on the arts in these two lists; FillArts leaves other arts out for
// them, while kinds 0 to 8 list every learned art.
constexpr uint16_t kKind9Arts[] = {1040, 1107, 1209, 1210, 1521, 1909, 2202, 2309, 2605, 2618,
                                   2620, 3205, 3308, 3607, 3800, 3843, 3869, 3874, 3898};
constexpr uint16_t kKind10Arts[] = {1001, 1102, 1201, 1501, 1900, 2202, 2301, 2501,
                                    2602, 3201, 3301, 3603, 3805, 3843, 3864};
// Arts a self-castrated character may not train with these items: single ids and ranges.
constexpr std::pair<uint16_t, uint16_t> kCastratedBarred[] = {
    {1001, 1002}, {1008, 1008}, {1011, 1011}, {1014, 1014}, {1017, 1019}, {1027, 1029}, {1033, 1033},
    {1040, 1040}, {1046, 1046}, {1101, 1102}, {1107, 1107}, {1110, 1110}, {1112, 1112}, {1114, 1114},
    {1121, 1121}, {1201, 1201}, {1504, 1504}, {1520, 1520}, {1702, 1702}, {2202, 2202}, {2206, 2206},
    {2212, 2212}, {2300, 2308}, {2606, 2606}, {2618, 2619}, {2702, 2702}, {3008, 3008}, {3101, 3101},
    {3107, 3107}, {3402, 3402}, {3406, 3409}, {3501, 3502}, {3800, 3800}, {3827, 3827}, {3842, 3842},
    {3848, 3848}, {3858, 3858}, {3891, 3891}, {4018, 4021}, {4023, 4028}, {4031, 4031},
};
// The smallest y of the thumb, which is the top end of its travel. The other end is ThumbHighest,
// 250 for a height of 300.
constexpr int32_t kThumbLowest = 78;
// Rows visible at once; the literal 9 in FillArts has to stay equal to it.
constexpr int32_t kDrillRows = 9;

// Both ends of a range count, and a single id is stored as a range with equal ends: 1019 is barred
// through 1017 to 1019, 1020 is not.
bool DrillCastratedBarred(uint16_t art) {
    for (const auto& [lo, hi] : kCastratedBarred)
        if (art >= lo && art <= hi) return true;
    return false;
}

void DrillNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Goes through the menu handler when there is one and falls back to the plain flag without it.
void DrillShow(Tuvo_DrillWugon& w, bool on) {
    if (MenuHandler() != nullptr) MenuHandler()->SetFormVisible(&w, on);
    else w.Visible = on;
}

}  // namespace

// Returns the slot itself by reference, so that adopting and closing can change the stored
// pointer.
Tuvo_DrillWugon*& DrillWugonWindow() { return Instance<FeaturesGrowthDrillWugonInstances>().Window; }

Tuvo_DrillWugon::Tuvo_DrillWugon() {
    // The bounds come first because the down button and the thumb's travel are computed from
    // Height. Several controls sit beyond the width of 290, on the part of the background that
    // Paint draws past the right edge.
    SetBounds(230, 85, 290, 300);
    SetBorderWidth(8);
    LoadFrameSetB();
    Picture = MenuPictureIndex("add011");
    TrackPicture = MenuPictureIndex("scr004");
    CloseButton = GrowthButton(this, "cls002", 337, 5, 16, 16, [this] { Close(); });
    UpButton = GrowthButton(this, "scr007", 344, 60, 12, 12, [this] { ScrollUp(); });
    DownButton = GrowthButton(this, "scr008", 344, Height - 32, 12, 12, [this] { ScrollDown(); });
    OkButton = GrowthButton(this, IsSimplifiedChinese(false) ? "log011s" : "log011", 290, 260, 48, 20,
                            [this] { Confirm(); });
    Thumb = new Tqo_ScrollButton(this);
    Thumb->SetBounds(345, kThumbLowest, 10, 10);
    Thumb->Picture = MenuPictureIndex("scr005");
    Thumb->Orientation = 1;
    Thumb->SetMinPos(kThumbLowest);
    Thumb->SetMaxPos(ThumbHighest());
    Thumb->Visible = true;
    // Dragging changes only the top line; the thumb is set to the exact place for that line on
    // release.
    Thumb->OnMove = [this] { ThumbMoved(); };
    Thumb->OnRelease = [this] { PlaceThumb(); };
}

// Sets the pool and the kind, and queues the two-byte request 49, 16. A kind above 10 changes
// nothing, which keeps ItemKind a valid index into the kind table.
void Tuvo_DrillWugon::Begin(uint8_t kind) {
    if (kind > 10) return;
    Remaining = kDrillKinds[kind].points;
    if (Commute() != nullptr) Commute()->QueueMessage(ByteString("\x31\x10", 2));
    ItemKind = kind;
}

// Rebuilds the four parallel vectors from the own role's arts and shows the window. ItemKind must
// already be set, since the kind decides which arts are listed. Without an own role the list stays
// empty but the window still opens.
void Tuvo_DrillWugon::FillArts() {
    ArtNames.clear();
    ArtIds.clear();
    ArtLevels.clear();
    ArtProficiencies.clear();
    if (const Tqo_Role* role = OwnRole()) {
        for (const TMartialArt& a : role->MartialArts) {
            // Id 0 marks an empty slot. Skipping it also keeps FindCap from matching unfilled
            // caps, whose art is 0 too.
            if (a.ArtId == 0) continue;
            if (ItemKind == 9 && std::find(std::begin(kKind9Arts), std::end(kKind9Arts), a.ArtId) == std::end(kKind9Arts))
                continue;
            if (ItemKind == 10 &&
                std::find(std::begin(kKind10Arts), std::end(kKind10Arts), a.ArtId) == std::end(kKind10Arts))
                continue;
            // The four pushes belong together: one missing push would shift the later rows of that
            // vector against the others.
            ArtNames.push_back(KFManager() != nullptr ? KFManager()->GetArtName(a.ArtId, role->CharacterId) : ByteString());
            ArtIds.push_back(a.ArtId);
            ArtLevels.push_back(a.Level);
            ArtProficiencies.push_back(a.Experience);
        }
    }
    LineCount = static_cast<int32_t>(ArtIds.size());
    ShownRows = LineCount < TopLine + 9 ? LineCount : 9;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void Tuvo_DrillWugon::Close() {
    ArtNames.clear();
    ArtIds.clear();
    ArtLevels.clear();
    ArtProficiencies.clear();
    // Only the registered window releases itself. The release is deferred because Close also runs
    // inside the click handler of the window's own button, which an immediate delete would destroy
    // while it runs.
    if (DrillWugonWindow() == this) CloseAndFreeLater(DrillWugonWindow());
}

void Tuvo_DrillWugon::ScrollUp() {
    if (TopLine >= 1) --TopLine;
    PlaceThumb();
}

void Tuvo_DrillWugon::ScrollDown() {
    if (TopLine < LineCount - kDrillRows) ++TopLine;
    PlaceThumb();
}

void Tuvo_DrillWugon::PlaceThumb() {
    const int32_t top = ListThumbPosition(TopLine, LineCount, kDrillRows, kThumbLowest, ThumbHighest());
    Thumb->SetBounds(Thumb->Left, top, Thumb->Width, Thumb->Height);
}

void Tuvo_DrillWugon::ThumbMoved() {
    // A list that fits on one page has nothing to scroll, so a drag leaves the top line alone.
    if (LineCount <= kDrillRows) return;
    TopLine = ListTopForThumb(Thumb->Top, LineCount, kDrillRows, kThumbLowest, ThumbHighest());
}

// Null means that the table has no entry for the art or has not arrived yet; ClickLine treats both
// like an art at its limit.
const Tuvo_DrillWugon::Cap* Tuvo_DrillWugon::FindCap(uint16_t art) const {
    for (const Cap& c : Caps)
        if (c.art == art) return &c;
    return nullptr;
}

// Drops the selection first, so a refused click or one beside the rows leaves no row marked.
// Fighting and a value above 30 in status slot 9 block the click with a note.
void Tuvo_DrillWugon::MouseDown(uint32_t, int32_t x, int32_t y) {
    SelectedLine = -1;
    if (Context().Scene().SceneMode() == 2) return DrillNote("战斗中不得执行本指令");
    if (OwnRole() != nullptr && OwnRole()->StatusSlots[9] > 30) return DrillNote("昏迷中......");
    for (int32_t r = 0; r < ShownRows; ++r) {
        // Rows repeat every 21 pixels but react on 16, leaving a gap of 5: row 2 covers Top + 122
        // up to, but not including, Top + 138. Draw uses the same bounds for its highlight.
        if (x >= Left + 10 && x < Left + 282 && y >= Top + 80 + 21 * r && y < Top + 96 + 21 * r)
            return ClickLine(TopLine + r);
    }
}

void Tuvo_DrillWugon::ClickLine(int32_t line) {
    if (line < 0 || line >= LineCount || line >= static_cast<int32_t>(Allocations.size())) return;
    SelectedLine = line;
    const size_t n = static_cast<size_t>(line);
    const uint16_t art = ArtIds[n];
    if (OwnRole() != nullptr && OwnRole()->Attr37 == 1 && DrillCastratedBarred(art))
        return DrillNote("自宫者不能再自修此武功");
    // Starts at 0, so that after an early return below no amount counts as valid.
    PromptLimit = 0;
    // The row's earlier points return to the pool before the limit is computed, so a second click
    // replaces the amount instead of adding to it. Cancelling the prompt therefore leaves the row
    // without points.
    Remaining += Allocations[n].points;
    Allocations[n] = {};
    if (Remaining <= 0) return DrillNote("已无剩余点数！");
    const Cap* cap = FindCap(art);
    if (cap == nullptr || ArtLevels[n] >= cap->level) return DrillNote("该武功等级已达上限..");
    int64_t limit = Remaining;
    const bool oneShort = cap->level == ArtLevels[n] + 1;
    // One level below the cap, from level 190 on, the amount is also held to what the cap's value
    // still allows. Kinds 9 and 10 are limited by the pool alone.
    if (oneShort && ArtLevels[n] >= 190) {
        // With a cap value of 1000000 and a proficiency of 400000 the gap is 600000: kinds 1 to 8
        // may take 600001, kind 0 may take 600000 / 100 + 1 = 6001. The subtraction is done in 64
        // bits so it cannot overflow.
        const int64_t gap = int64_t{cap->value} - ArtProficiencies[n];
        if (ItemKind >= 1 && ItemKind <= 8) limit = gap + 1;
        else if (ItemKind == 0) limit = gap / 100 + 1;
    }
    limit = std::min<int64_t>(limit, Remaining);
    // A proficiency already past the cap's value can make the limit negative; it becomes 0, and
    // AmountEntered then accepts no number.
    PromptLimit = limit > 0 ? static_cast<int32_t>(limit) : 0;
    Tqo_TextInputForm* prompt = TextInputForm();
    if (prompt == nullptr) return;
    // Draw claims the modal state on each frame while the window is visible, so it has to be
    // hidden for the prompt to receive input.
    DrillShow(*this, false);
    if (prompt->TextEditor != nullptr) prompt->TextEditor->SetMaxLength(kDrillKinds[ItemKind].editorLength);
    const ByteString caption = ByteString(ItemKind == 0 ? "    请输入武技值    可输入点数:0.." : "    请输入熟练度    可输入点数:0..") +
                               std::to_string(PromptLimit);
    // The callback looks the window up again instead of capturing it, since it may have been
    // closed before the answer comes.
    prompt->PromptNumber(caption, 0, [](bool ok, int32_t number) {
        if (DrillWugonWindow() != nullptr) DrillWugonWindow()->AmountEntered(ok, number);
    });
}

void Tuvo_DrillWugon::AmountEntered(bool ok, int32_t number) {
    // The text prompt is shared, so the length limit set for this item is put back to 16 whatever
    // the answer was.
    if (TextInputForm() != nullptr && TextInputForm()->TextEditor != nullptr) TextInputForm()->TextEditor->SetMaxLength(16);
    const bool valid = number >= 1 && number <= PromptLimit;
    if (!valid) DrillNote("请输入正确数量");
    // Runs before the checks, so the window returns after a cancelled or invalid entry too.
    DrillShow(*this, true);
    if (!ok || !valid || SelectedLine < 0 || SelectedLine >= LineCount) return;
    const size_t n = static_cast<size_t>(SelectedLine);
    Allocations[n] = {ArtIds[n], number};
    // The same amount goes into the row and out of the pool; ClickLine relies on this when it
    // gives the points back.
    Remaining -= number;
}

// Writes byte 49, the kind's sub-code, then an id and an amount for each row with points. Kind 0
// uses 16-bit amounts, which its pool of 10000 fits; the others need 32 bits for pools up to
// 5000000. Three rows of kind 0 give 2 + 3 * 4 = 14 bytes, of another kind 2 + 3 * 6 = 20.
ByteString Tuvo_DrillWugon::BuildMessage() const {
    ByteWriter w;
    w.Byte(49);
    w.Byte(kDrillKinds[ItemKind <= 10 ? ItemKind : 0].subCode);
    bool any = false;
    for (const Allocation& a : Allocations) {
        if (a.art == 0 || a.points <= 0) continue;
        any = true;
        w.UInt16(a.art);
        if (ItemKind == 0) w.UInt16(static_cast<uint16_t>(a.points));
        else w.Int32(a.points);
    }
    return any ? w.Take() : ByteString();
}

void Tuvo_DrillWugon::Confirm() {
    const ByteString message = BuildMessage();
    if (message.empty()) return;
    // Leftover points are lost on sending, so the player is asked first. The finished message
    // travels through the dialog as its tag and comes back unchanged, so what is sent is what was
    // allocated when the question appeared.
    if (Remaining > 0 && OKCancelForm() != nullptr) {
        DrillShow(*this, false);
        OKCancelForm()->AskOkCancelText(message, ItemKind == 0 ? "确定要放弃剩余武技值？" : "确定要放弃剩余熟练度？",
                                        [](bool ok, const ByteString& tag) {
                                            if (DrillWugonWindow() != nullptr) DrillWugonWindow()->ConfirmAnswered(ok, tag);
                                        });
        return;
    }
    ConfirmAnswered(true, message);
}

void Tuvo_DrillWugon::ConfirmAnswered(bool ok, const ByteString& message) {
    DrillShow(*this, true);
    if (!ok) return;
    // Tested again here because a fight may have begun since the rows were clicked; the window
    // then closes without sending.
    if (Context().Battle().InBattle()) {
        DrillNote("战斗中不能使用");
        return Close();
    }
    DrillNote(kDrillKinds[ItemKind <= 10 ? ItemKind : 0].note);
    if (Commute() != nullptr) Commute()->QueueMessage(message);
    Close();
}

void Tuvo_DrillWugon::Paint() {
    // The background shows 90 pixels wider than the window: its right edge is drawn past Width.
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{0, 0, Width - 10, Height}, true);
    // With a width of 290 the first piece covers 0 to 280 and this one copies source columns 190
    // to 290 to Left + 280, ending at Left + 380.
    DrawMenuPictureRect(Picture, Left + Width - 10, Top, platform::Rect{Width - 100, 0, Width, Height}, true);
    DrawMenuPictureRect(TrackPicture, Left + 353, Top + 85, platform::Rect{0, 0, 10, 40}, true);
    // The track is shortened by skipping source rows 40 to 150: the first piece ends at Top + 125,
    // where this one begins.
    DrawMenuPictureRect(TrackPicture, Left + 353, Top + 125, platform::Rect{0, 150, 10, 296}, true);
    DrawSizedText(0, Left + 10, Top + 50, 0, 0, 0xFFE0, 176, 20, "武功名称", true);
    DrawSizedText(0, Left + 170, Top + 50, 0, 0, 0xFFE0, 96, 20, "等级/熟练度", true);
    DrawSizedText(0, Left + 290, Top + 50, 0, 0, 0xFFE0, 176, 20, "已分配/点", true);
    DrawSizedText(0, Left + 245, Top + 30, 0, 0, 2016, 200, 20, "剩余点数:" + std::to_string(Remaining), true);
    const DrillKind& k = kDrillKinds[ItemKind <= 10 ? ItemKind : 0];
    // Titles of the later kinds are longer, so they start further left and get a wider field.
    if (ItemKind <= 7) DrawSizedText(2, Left + 135, Top + 15, 0, 0, 2047, 128, 20, k.title, true);
    else DrawSizedText(2, Left + 23, Top + 15, 0, 0, 2047, 240, 20, k.title, true);
    DrawSizedText(0, Left + 10, Top + 270, 0, 1344, 0xFFFF, 300, 20,
                  ItemKind == 0 ? "※请选择要将武技值增加到那一套武功" : "※请选择要将「熟练度」增加到那一套武功", true);
}

void Tuvo_DrillWugon::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Repeated on each frame, which is why the window must be invisible whenever a prompt is open.
    handler.SetModal(true, this);
    // Counts characters for right alignment at 8 pixels each: level 190 starts at 194 - 24 = 170,
    // level 7 at 186, and both end at 194.
    const auto digits = [](int64_t v) { return static_cast<int32_t>(std::to_string(v).size()); };
    for (int32_t r = 0; r < ShownRows; ++r) {
        const int32_t line = TopLine + r;
        if (line < 0 || line >= LineCount) break;
        const size_t n = static_cast<size_t>(line);
        const int32_t y = Top + 80 + 21 * r;
        const bool hot = handler.MouseX >= Left + 10 && handler.MouseX < Left + 282 && handler.MouseY >= y &&
                         handler.MouseY < Top + 96 + 21 * r;
        const auto row = [&](uint16_t glyph, uint16_t shade) {
            ByteString name = ArtNames[n];
            while (!name.empty() && name.back() == ' ') name.pop_back();
            while (!name.empty() && name.front() == ' ') name.erase(name.begin());
            DrawSizedText(0, Left + 10, y, 0, glyph, shade, 192, 20, name, true);
            DrawSizedText(0, Left + 194 - 8 * digits(ArtLevels[n]), y, 0, glyph, shade, 40, 20,
                          std::to_string(ArtLevels[n]), true);
            DrawSizedText(0, Left + 282 - 8 * digits(ArtProficiencies[n]), y, 0, glyph, shade, 88, 20,
                          std::to_string(ArtProficiencies[n]), true);
        };
        if (hot) row(0xF800, 0xFFE0);
        else row(0, 0xFFFF);
        // The selected row is drawn once more on top, so its colour wins over the plain one.
        if (line == SelectedLine) row(0, 0xFFE0);
        if (n < Allocations.size() && Allocations[n].points > 0)
            DrawSizedText(0, Left + 342 - 8 * digits(Allocations[n].points), y, 0, 31, 0xFFFF, 88, 20,
                          std::to_string(Allocations[n].points), true);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenDrillWugon(uint8_t kind) {
    if (DrillWugonWindow() == nullptr) {
        Context().Adopt(DrillWugonWindow(), new Tuvo_DrillWugon());
        DrillWugonWindow()->BindGlobal(DrillWugonWindow());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(DrillWugonWindow());
    }
    // Begin has to come before FillArts, which filters by the kind that Begin stores.
    DrillWugonWindow()->Begin(kind);
    DrillWugonWindow()->FillArts();
}

bool FillDrillWugonCaps(const std::vector<Tuvo_DrillWugon::Cap>& caps) {
    Tuvo_DrillWugon* w = DrillWugonWindow();
    if (w == nullptr) return false;
    // Copies at most 50 entries and ignores the rest; a shorter table leaves the later entries as
    // they were.
    for (size_t i = 0; i < caps.size() && i < w->Caps.size(); ++i) w->Caps[i] = caps[i];
    return true;
}

}  // namespace qc
