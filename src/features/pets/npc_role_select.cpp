/*
 * Runs the modal window in which a player picks one of 36 NPC roles before a countdown ends. The
 * installed opener creates the window on a call from the server, or hands fresh slots to the one
 * already open. From then on drawing drives the rest: a frame paints the window, rebuilds the list
 * of roles taken by others, steps the preview figure and closes the window when the time is up. A
 * click changes the page or the choice and compares the choice with the list that the last drawn
 * frame left. The single instance lives in one global slot, so opening, closing and button presses
 * go through SelectNpcRoleForm.
 */
#include "features/pets/npc_role_select.h"

#include <cstdio>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/sprite/mainrole.h"
#include "engine/texts/game_records.h"
#include "features/pets/adopted_window.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {

namespace {

struct FeaturesPetsRoleSelectInstances {
    Tuvo_SelectNpcRole* Form = nullptr;
};

// Counts 16 pixels per byte of the name; a Chinese character takes two bytes in GBK, so a name of
// three gives 96. An unknown role gives 0, which leaves its click box empty, so RoleAt cannot hit
// it.
int32_t RoleNameWidth(int32_t role) {
    const NpcMartialRecord* r = NpcMartialOf(role);
    return r == nullptr ? 0 : 16 * static_cast<int32_t>(ByteString(r->name).size());
}

// A box holds its left and top edges, not its right and bottom ones.
bool RoleInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

Tqo_Button* RoleSelectButton(Tqo_GrBasic* owner, const char* picture, int32_t x) {
    auto* b = new Tqo_Button(owner);
    b->SetBounds(x, 350, 56, 30);
    b->Picture = MenuPictureIndex(picture);
    b->Visible = true;
    // The window frees itself: the button finds it through its global, not a pointer.
    b->OnClick = [] {
        if (SelectNpcRoleForm() != nullptr) SelectNpcRoleForm()->Close();
    };
    return b;
}

}  // namespace


// Returned by reference, because creating and closing the window write this slot as well as read
// it.
Tuvo_SelectNpcRole*& SelectNpcRoleForm() { return Instance<FeaturesPetsRoleSelectInstances>().Form; }

Tuvo_SelectNpcRole::Tuvo_SelectNpcRole() {
    SetBounds(100, 60, 599, 422);
    Visible = false;
    Enabled = true;
    Picture = MenuPictureIndex("merc02");
    OkButton = RoleSelectButton(this, "saf001", 165);
    CancelButton = RoleSelectButton(this, "saf002", 365);
    PrevArrowPicture = MenuPictureIndex("map013");
    NextArrowPicture = MenuPictureIndex("map014");
    CreatedTick = TickNow();
    FrameTime = CreatedTick;
}

// Without a menu handler the window still becomes visible, but gets neither the focus nor the
// modal state.
void Tuvo_SelectNpcRole::Open(uint8_t individual) {
    if (individual == 1) Individual = 1;
    Visible = true;
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

// Both buttons and the end of the countdown arrive here and send the same request 19. The choice
// is not part of it: MouseDown has already sent that with request 15.
void Tuvo_SelectNpcRole::Close() {
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 19, {});
    if (SelectNpcRoleForm() == this) CloseAndFreeLater(SelectNpcRoleForm());
}

// Clears the whole array first, so members missing from a shorter list disappear. The loop stops
// at ten slots or at the last complete pair: five values fill two slots and the fifth is dropped.
void Tuvo_SelectNpcRole::SetSlots(const std::vector<int32_t>& pairs) {
    Slots = {};
    for (size_t i = 0; i < Slots.size() && 2 * i + 1 < pairs.size(); ++i) Slots[i] = {pairs[2 * i], pairs[2 * i + 1]};
}

// The unsigned subtraction stays right when the tick counter wraps. At 12,999 ms after creation 12
// whole seconds have passed and 33 are left; from 45,000 ms on the result is 0.
int32_t Tuvo_SelectNpcRole::RemainingSeconds(uint32_t tick) const {
    const int32_t s = static_cast<int32_t>((tick - CreatedTick) / 1000);
    return s < kSeconds ? kSeconds - s : 0;
}

// Rows are 16 pixels high on a step of 25, so the 9 pixels between two rows hit nothing. On page 2
// the third row is role 12, at y 155 to 170.
int32_t Tuvo_SelectNpcRole::RoleAt(int32_t rx, int32_t ry) const {
    for (int32_t b = 1; b <= 9; ++b) {
        const int32_t role = (Page - 1) * 9 + b;
        if (RoleInside(rx, ry, 80, 80 + 25 * b, 80 + RoleNameWidth(role), 96 + 25 * b)) return role;
    }
    return 0;
}

void Tuvo_SelectNpcRole::MouseDown(uint32_t, int32_t x, int32_t y) {
    const int32_t rx = x - Left, ry = y - Top;
    // The lower arrow steps forward and the upper one back, and both wrap between pages 4 and 1.
    // Chosen is left alone, so a choice survives turning the page.
    if (RoleInside(rx, ry, 540, 320, 565, 345)) Page = Page >= 4 ? 1 : Page + 1;
    else if (RoleInside(rx, ry, 540, 80, 565, 105)) Page = Page <= 1 ? 4 : Page - 1;
    // A click that misses the rows keeps the earlier choice and goes on, so a click on an arrow or
    // on empty space reports that choice again.
    if (const int32_t role = RoleAt(rx, ry); role != 0) Chosen = static_cast<uint8_t>(role);
    // The return comes before the send, so a refused role is not reported.
    if (Individual == 1 && Chosen >= 34 && Chosen <= 36)
        return Context().MessageLog().AddNote("个人赛不能使用此角色", 0);
    if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 15, ByteString(1, static_cast<char>(Chosen)));
    // The report has already gone out here; the note is a local hint and does not take the choice
    // back.
    for (int32_t used : RolesInUse)
        if (Chosen != 0 && used == Chosen) return Context().MessageLog().AddNote("此角色已有人使用", 0);
}

void Tuvo_SelectNpcRole::Paint() {
    DrawMenuPicture(Picture, Left, Top, true);
    // The arrows' frame numbers are always 0: the first 25 x 25 of each picture.
    DrawMenuPictureRect(PrevArrowPicture, Left + 540, Top + 80, platform::Rect{0, 0, 25, 25}, true);
    DrawMenuPictureRect(NextArrowPicture, Left + 540, Top + 320, platform::Rect{0, 0, 25, 25}, true);
    DrawSizedText(0, Left + 486, Top + 95, 0, 0xFFFF, 0, 40, 12, std::to_string(Page) + "/4", true);
}

void Tuvo_SelectNpcRole::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // This may close the window when the countdown ends. The object is freed later and not at
    // once, so the lines after it can still use its fields.
    DrawOverlay();
    if (RoleInside(handler.MouseX, handler.MouseY, Left, Top, Left + Width, Top + Height)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void Tuvo_SelectNpcRole::DrawOverlay() {
    const uint32_t now = TickNow();
    DrawSizedText(2, Left + 240, Top + 50, 0, 0xFFE0, 0, 168, 20, "沧岚群侠大对决", true);
    if (const NpcMartialRecord* r = NpcMartialOf(Chosen)) {
        const ByteString name(r->name), art(r->art);
        DrawSizedText(2, Left + 290, Top + 110, 0, 2016, 0, 12 * static_cast<int32_t>(name.size()), 20, name, true);
        DrawSizedText(2, Left + 360, Top + 280, 0, 0xFD55, 0, 12 * static_cast<int32_t>(art.size()), 20, art, true);
        DrawSizedText(0, Left + 300, Top + 260, 0, 0xFD55, 0, 96, 20, "比武特技", true);
    }
    char seconds[8];
    // At least two digits, so 7 is shown as 07. The value stays between 0 and 45, which fits the
    // buffer.
    std::snprintf(seconds, sizeof seconds, "%.2d", RemainingSeconds(now));
    DrawSizedText(0, Left + 470, Top + 350, 0, 0xFFE0, 0, 200, 20, ByteString("剩余: ") + seconds + "秒", true);
    // The countdown shows 00 for one second before the window closes.
    if ((now - CreatedTick) / 1000 < kSeconds + 1) return DrawRoleLists();
    Close();
}

void Tuvo_SelectNpcRole::DrawRoleLists() {
    RolesInUse.clear();
    const Tqo_ManManager* men = ManManager();
    for (size_t i = 0; i < 5; ++i) {
        const int32_t id = Slots[i][0], role = Slots[i][1];
        // A slot with role 0, or a member the manager does not hold, is passed over and so does
        // not mark a role as taken.
        if (role == 0 || men == nullptr || men->IndexOfId(id) == -1) continue;
        const Tqo_Man* man = men->Find(id);
        if (man == nullptr) continue;
        const ByteString name = man->GetName();
        // The player's own slot stays out of the list, so clicking one's own role again does not
        // bring the note that it is in use. The name is still drawn beside the role.
        if (men->OwnAvatarId != id) RolesInUse.push_back(role);
        // Turns a role into its row on the shown page: role 20 is row 2 on page 3, but -7 on page
        // 4 and 20 on page 1, where it is not drawn.
        const int32_t row = role - (Page - 1) * 9;
        if (row >= 1 && row <= 9)
            DrawSizedText(0, Left + 150, Top + 80 + 25 * row, 0, 31, 0xFFFF, 16 * static_cast<int32_t>(name.size()), 12,
                          name, true);
    }
    const int32_t hovered =
        MenuHandler() != nullptr ? RoleAt(MenuHandler()->MouseX - Left, MenuHandler()->MouseY - Top) : 0;
    // Page stays between 1 and 4, so the roles run from 1 to 36. NpcMartialOf must know all of
    // them, as its result is read here without a test.
    for (int32_t b = 1; b <= 9; ++b) {
        const int32_t role = (Page - 1) * 9 + b;
        DrawSizedText(0, Left + 80, Top + 80 + 25 * b, 0, role == hovered ? 0xF800 : 0xFFE0, 0, RoleNameWidth(role), 12,
                      ByteString(NpcMartialOf(role)->name), true);
    }
    const NpcMartialRecord* chosen = NpcMartialOf(Chosen);
    if (chosen == nullptr) return;
    const int32_t row = Chosen - (Page - 1) * 9;
    // Drawn after the list, so the red name covers the yellow one at the same place.
    if (row >= 1 && row <= 9)
        DrawSizedText(0, Left + 80, Top + 80 + 25 * row, 0, 0xF800, 0, RoleNameWidth(Chosen), 12, ByteString(chosen->name), true);
    const uint32_t now = TickNow();
    // Seven figures, 0 to 6, each kept for more than 150 ms. The time restarts from now, so a long
    // pause moves the figure on by one step and not by several.
    if (now - FrameTime > 150) {
        Frame = Frame >= 6 ? 0 : Frame + 1;
        FrameTime = now;
    }
    if (MainRole() != nullptr && UiSurface() != nullptr)
        MainRole()->DrawNpcPreview(Left + 425, Top + 240, this, chosen->figure, 1, 4, Frame, *UiSurface(), TRect{}, 0);
}

// Registers one opener that serves several operations: the two named ones return early, and any
// other operation goes on to open the window.
void InstallNpcRoleSelectOpener(NpcServiceWindows& table) {
    NpcServiceWindows::Opener roles;
    roles.exists = [] { return SelectNpcRoleForm() != nullptr; };
    roles.open = [](const NpcWindowCall& call) {
        if (call.operation == "RoleTaken") {
            // "选择" (to choose) in GBK; its Big5 spelling (BF EF BE DC) read as GBK would
            // show as "匡拒".
            if (const NpcMartialRecord* r = NpcMartialOf(call.values.empty() ? 0 : call.values[0]))
                Context().MessageLog().AddNote("选择 " + ByteString(r->name) + "失败,已有人使用", 2);
            return;
        }
        if (call.operation == "Slots") {
            if (SelectNpcRoleForm() != nullptr) SelectNpcRoleForm()->SetSlots(call.values);
            return;
        }
        // A second opening while the window is there is ignored, so the countdown does not start
        // again.
        if (SelectNpcRoleForm() != nullptr) return;
        Tuvo_SelectNpcRole* w = &AdoptedWindow(SelectNpcRoleForm());
        // The first value is the flag and the pairs start at the second: 0, 7, 12, 9, 3 means flag
        // 0 and the slots (7, 12) and (9, 3).
        const uint8_t individual = call.values.empty() ? 0 : static_cast<uint8_t>(call.values[0]);
        if (call.values.size() > 1) w->SetSlots(std::vector<int32_t>(call.values.begin() + 1, call.values.end()));
        w->Open(individual);
    };
    table.Register("Tuvo_SelectNpcRole", std::move(roles));
}

}  // namespace qc
