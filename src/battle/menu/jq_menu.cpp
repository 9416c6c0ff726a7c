/*
 * Opens a modal choice window when a particular NPC is pressed, lets the player pick a line and
 * closes it after a short delay. Input arrives through the free functions at the end, is stored in
 * the hook and is judged by the window against that stored point. Opening and closing set three
 * things together: the menu handler's modal flag, the menu's Open and the window's Visible. A pick
 * only starts the closing delay. Draw ends it, so the window goes away only while it keeps being
 * drawn.
 */
#include "battle/menu/jq_menu.h"

#include <cstddef>
#include <string>
#include <vector>

#include "base/game_tick.h"
#include "engine/sprite/mainrole.h"
#include "engine/tables/npc_table.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "world/npcs.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The choice window's words. Its choice has no effect yet, so the caption and the lines
// are placeholders kept here as data (the window once carried a test caption and a line
// of stray letters): replace them together when the choice gets its meaning.
struct TalkTextTable {
    bool placeholder;
    const char* caption;
    std::array<const char*, 4> lines;
};
constexpr TalkTextTable kTalkTexts{
    true,
    "",
    {"1.我选择佣兵全自动", "2.我选择回避", "3.我选择逃离战场", "4.取消"},
};

// The border pixels don't count: left 100 with width 593 accepts x from 101 to 692. The sums are
// made in 64 bits so that a large position plus size can't overflow.
bool JqmStrictlyInside(const TJq_Handle& h, int32_t left, int32_t top, int32_t width, int32_t height) {
    const int64_t x = h.MouseX, y = h.MouseY;
    return left < x && x < int64_t{left} + width && top < y && y < int64_t{top} + height;
}

void JqmModal(bool on) {
    if (MenuHandler() != nullptr) MenuHandler()->ModalFlag = on;
}

}  // namespace

uint64_t JqMenuNowMs() { return platform::CurrentClock().MonotonicMs(); }

// ---- list box ----

void TJq_ListBox::Open() {
    Visible = 1;
    HoverLine = -1;
    ChosenLine = -1;
}

void TJq_ListBox::SetBounds(int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height) {
    Left = x;
    Top = y;
    Width = width;
    Height = height;
    // Stored as left, top, right, bottom, not as a position with a size.
    SourceRect = {sourceX, sourceY, sourceX + width, sourceY + height};
}

bool TJq_ListBox::Contains(const TJq_Handle& hook) const { return JqmStrictlyInside(hook, Left, Top, Width, Height); }

int32_t TJq_ListBox::LineAt(const TJq_Handle& hook) const {
    const int64_t x = hook.MouseX, y = hook.MouseY;
    if (!(Left < x && x < int64_t{Left} + Width)) return -1;
    // LineCount is a public field, so it is capped here to keep the index within Lines.
    const int32_t count = LineCount < kMaxLines ? LineCount : kMaxLines;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t bandTop = int64_t{Top} + int64_t{i} * LineHeight - 5;
        const int64_t bandBottom = int64_t{Top} + int64_t{i + 1} * LineHeight - 5;
        if (bandTop < y && y < bandBottom) return i;
    }
    return -1;
}

bool TJq_ListBox::Click(const TJq_Handle& hook) {
    if (!Contains(hook)) return false;
    // A click inside the box that hits no line resets an earlier choice to -1, while one outside
    // the box leaves it as it was.
    ChosenLine = LineAt(hook);
    return ChosenLine != -1;
}

void TJq_ListBox::UpdateHover(const TJq_Handle& hook) {
    if (Visible == 0) return;
    HoverLine = Contains(hook) ? LineAt(hook) : -1;
}

void TJq_ListBox::FitLines() {
    // Counts 8 pixels to a byte: width 343 gives 42 - 1 = 41 bytes. A width under 16 gives 0 and
    // empties the lines.
    const int32_t bytes = Width / 8 - 1;
    const size_t n = bytes > 0 ? static_cast<size_t>(bytes) : 0;
    for (ByteString& line : Lines) line.resize(n, ' ');
}

void TJq_ListBox::Draw() const {
    if (Visible == 0) return;
    const int32_t count = LineCount < kMaxLines ? LineCount : kMaxLines;
    for (int32_t i = 0; i < count; ++i) {
        const bool hovered = i == HoverLine;
        DrawSizedText(0, Left, Top + i * LineHeight, 0, static_cast<int32_t>(hovered ? HoverTextColor : TextColor),
                      static_cast<int32_t>(hovered ? HoverSecondColor : 0), Width, LineHeight, Lines[static_cast<size_t>(i)],
                      true);
    }
}

// ---- choice window ----

TTalk::TTalk() {
    Picture = MenuPictureIndex("tlk002");
    Left = 100;
    Top = 100;
    Width = 593;
    Height = 377;
    SourceRect = {0, 0, 593, 377};
    Caption = kTalkTexts.caption;
    List.RelX = 205;
    List.RelY = 235;
    // The list keeps absolute coordinates, here 305 and 335. Changing the window's Left or Top
    // later does not move it; SetBounds must be called again.
    List.SetBounds(Left + List.RelX, Top + List.RelY, 0, 0, 343, 108);
    List.LineHeight = 18;
    List.LineCount = static_cast<int32_t>(kTalkTexts.lines.size());
    List.TextColor = 0xFFFF;
    List.HoverSecondColor = 0;
    List.HoverTextColor = 0xF800;
    List.Title.clear();
    for (size_t i = 0; i < kTalkTexts.lines.size(); ++i) List.Lines[i] = kTalkTexts.lines[i];
    // Needs the width from SetBounds and the texts already in place, so it comes last.
    List.FitLines();
}

void TTalk::OpenForNpc(uint16_t npcId) {
    if (SceneCtrl() == nullptr || SceneCtrl()->CurrentMapId != kMap || npcId != kNpcId) return;
    JqmModal(true);
    if (JqMenu() != nullptr) JqMenu()->Open = 1;
    Visible = 1;
    // Drops a close still pending from an earlier pick; otherwise Draw would shut the newly opened
    // window.
    Closing = 0;
    NpcId = npcId;
    List.Open();
}

void TTalk::Close() {
    JqmModal(false);
    if (JqMenu() != nullptr) JqMenu()->Open = 0;
    Visible = 0;
    Closing = 0;
    List.Visible = 0;
}

bool TTalk::Contains(const TJq_Handle& hook) const { return JqmStrictlyInside(hook, Left, Top, Width, Height); }

void TTalk::MouseDown(const TJq_Handle& hook) {
    // Any button chooses; the chosen line stays in the list and has no further effect.
    if (Visible == 0 || !Contains(hook) || !List.Click(hook)) return;
    // The window stays visible and modal during the delay, and another hit on a line starts the
    // delay again.
    Closing = 1;
    CloseTime = JqMenuNowMs();
}

void TTalk::MouseMove(const TJq_Handle& hook) { List.UpdateHover(hook); }

void TTalk::Draw() {
    if (Visible == 0) return;
    DrawMenuPictureRect(Picture, Left, Top, platform::Rect{SourceRect[0], SourceRect[1], SourceRect[2], SourceRect[3]},
                        true);
    DrawSizedText(0, Left + 207, Top + 50, 0, 0xFFFF, 0, 320, 20, Caption, true);
    List.Draw();
    DrawNpcFace();
    // Checked after drawing, so the closing frame is still shown whole.
    if (Closing != 0 && JqMenuNowMs() - CloseTime > kCloseDelayMs) Close();
}

void TTalk::DrawNpcFace() {
    const std::vector<uint16_t>& index = NpcIdIndex();
    // Entry 0 means that the id has no record, and ids beyond the index are treated the same way.
    const uint16_t entry = NpcId < index.size() ? index[NpcId] : 0;
    if (entry == 0 || entry >= NpcTable().size()) return;  // an NPC the table does not hold
    const NpcRd& rd = NpcTable()[entry];
    const ByteString name = rd.NpcName();
    // Half of 8 pixels per byte is taken off the centre: a 6-byte name starts at Left + 83 and, at
    // 48 pixels wide, is centred on Left + 107.
    DrawSizedText(0, Left + 107 - 4 * static_cast<int32_t>(name.size()), Top + 211, 0, 0xFFFF, 0, 128, 20, name, true);
    // The record's portrait and sprite numbers, as the world model reads them.
    const uint16_t portrait = rd.Word(23);
    const uint16_t sprite = rd.Word(25);
    if (portrait != 0) {
        const std::string picture = "s" + std::to_string(portrait);
        DrawMenuPicture(MenuPictureIndex(picture.c_str()), Left + 50, Top + 58, true);
    } else if (MainRole() != nullptr && UiSurface() != nullptr) {
        // Keeps the sprite inside a 124 by 124 pixel square of the window.
        const platform::Rect clip{Left + 48, Top + 56, Left + 172, Top + 180};
        MainRole()->DrawNpcPreview(Left + 110, Top + 158, nullptr, sprite, 0, 5, 2, *UiSurface(), clip, 0);
    }
}

// ---- menu and hook ----

void TJq_Menu::MouseDown(const TJq_Handle& hook) { Talk.MouseDown(hook); }
void TJq_Menu::MouseUp(const TJq_Handle& hook) { (void)hook; }
void TJq_Menu::MouseMove(const TJq_Handle& hook) { Talk.MouseMove(hook); }
void TJq_Menu::KeyDown(const TJq_Handle& hook) { (void)hook; }
void TJq_Menu::Draw() { Talk.Draw(); }

void TJq_Handle::MouseDown(int32_t x, int32_t y, uint8_t button) {
    // The point is stored before the menu is called, because the windows read it from the hook.
    MouseX = x;
    MouseY = y;
    Button = button;
    if (JqMenu() != nullptr) JqMenu()->MouseDown(*this);
}

void TJq_Handle::MouseUp(int32_t x, int32_t y, uint8_t button) {
    MouseX = x;
    MouseY = y;
    Button = button;
    if (JqMenu() != nullptr) JqMenu()->MouseUp(*this);
}

void TJq_Handle::MouseMove(int32_t x, int32_t y) {
    if (x == MouseX && y == MouseY) return;
    if (JqMenu() != nullptr) JqMenu()->MouseMove(*this);
    MouseX = x;
    MouseY = y;
}

void TJq_Handle::KeyDown(uint16_t key) {
    // Key codes 96 to 105 drop by 48 to 48 to 57, so keypad 5 (101) becomes 53.
    Key = key >= 96 && key <= 105 ? static_cast<uint16_t>(key - 48) : key;
    if (JqMenu() != nullptr) JqMenu()->KeyDown(*this);
}

bool JqMenuMouseDown(int32_t x, int32_t y, int32_t button) {
    if (JqHandle() == nullptr) return false;
    JqHandle()->MouseDown(x, y, static_cast<uint8_t>(button));
    // Read after the press is handled. A press that picks a line is still kept, since Close runs
    // later from Draw, and so is a press outside the window while it is open.
    const bool modal = MenuHandler() != nullptr && MenuHandler()->ModalFlag;
    return modal && JqMenu() != nullptr && JqMenu()->Open != 0;
}

void JqMenuMouseUp(int32_t x, int32_t y, int32_t button) {
    if (JqHandle() != nullptr) JqHandle()->MouseUp(x, y, static_cast<uint8_t>(button));
}

void JqMenuMouseMove(int32_t x, int32_t y) {
    if (JqHandle() != nullptr) JqHandle()->MouseMove(x, y);
}

bool JqMenuNpcPressed(Tqo_Element* hovered) {
    Tqo_NPCManager* table = NpcManager();
    const Tqo_NPC* npc = table != nullptr ? table->AsHeldNpc(hovered) : nullptr;
    if (npc == nullptr || npc->Shown == 0 || JqMenu() == nullptr) return false;
    // The selection's own refusals: on a cart, unconscious, or within its click gap.
    if (OwnRole() != nullptr && (OwnRole()->RideId != 0 || OwnRole()->StatusSlots[9] > 70)) return false;
    if (TickNow() - npc->FSelectTime < Tqo_NPCManager::kClickGap) return false;
    // Remembered so that only the change from hidden to shown returns true; pressing the NPC again
    // with the window open returns false.
    const uint8_t wasOpen = JqMenu()->Talk.Visible;
    JqMenu()->Talk.OpenForNpc(npc->NpcId);
    return wasOpen == 0 && JqMenu()->Talk.Visible != 0;
}

void JqMenuKeyDown(uint16_t key) {
    if (JqHandle() != nullptr) JqHandle()->KeyDown(key);
}

}  // namespace qc
