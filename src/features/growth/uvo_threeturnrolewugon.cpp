/*
 * Lets the player pick up to one martial art from each of three groups for automatic practice. The
 * constructor calls FillLists, which sorts the role's arts into Groups and marks the current picks
 * in Chosen; MouseDown changes those marks, and Confirm turns them into a message and into the
 * command panel's fields. Draw and MouseDown compute the same row rectangles separately, so a
 * layout change has to be made in both. Close removes the window and leads on to the practice
 * window.
 */
#include "features/growth/uvo_threeturnrolewugon.h"

#include <algorithm>
#include <string>

#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "kungfu/castration_arts.h"
#include "kungfu/vy_kfmanager.h"
#include "net/qo_comm.h"
#include "scene/scene_module.h"
#include "scene/scene_npc_services.h"
#include "ui/menu_handler.h"
#include "ui/picture_button.h"
#include "ui/qo_button.h"
#include "ui/qo_element.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_drillwugon.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// An art and the lowest level at which FillLists offers it.
struct ArtEntry {
    uint16_t art, minimum;
};

// Group 1: unique arts; 2: unique inner arts (4027 stands twice in the table); 3: parry arts.
const std::vector<ArtEntry>& GroupTable(int32_t group) {
    static const std::vector<ArtEntry> unique = [] {
        std::vector<ArtEntry> t;
        for (uint16_t a : {5500, 5501, 5504, 5502, 5510, 5507, 5522, 5524, 5526, 5525, 5527}) t.push_back({a, 342});
        for (uint16_t a : {5509, 5503, 5521, 5516, 5523, 5528, 5505}) t.push_back({a, 350});
        t.push_back({5529, 342});
        return t;
    }();
    static const std::vector<ArtEntry> inner = [] {
        std::vector<ArtEntry> t;
        for (uint16_t a : {4023, 4024, 4025, 4026, 4027, 4028, 4029, 4030, 4031, 4027, 3843, 2202}) t.push_back({a, 138});
        return t;
    }();
    static const std::vector<ArtEntry> parry = [] {
        std::vector<ArtEntry> t;
        for (uint16_t a : {3827, 4010, 4018, 4019, 4020, 4021, 4247}) t.push_back({a, 270});
        return t;
    }();
    static const std::vector<ArtEntry> none;
    switch (group) {
        case 1: return unique;
        case 2: return inner;
        case 3: return parry;
        default: return none;
    }
}

// Column edges relative to the window's left side, one value per group; the right edge is
// excluded. kLevelEnd is where the digits of the level end.
constexpr std::array<int32_t, 3> kRowLeft{20, 208, 396};
constexpr std::array<int32_t, 3> kRowRight{184, 372, 560};
constexpr std::array<int32_t, 3> kLevelEnd{186, 372, 560};

struct GrowthThreeTurnInstances {
    TUvo_ThreeTurnRoleWugon* Window = nullptr;
};

void ThreeTurnNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// Drops trailing spaces and zero bytes, so padding at the end of a name is not drawn.
ByteString TrimmedName(ByteString s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

}  // namespace

TUvo_ThreeTurnRoleWugon*& ThreeTurnRoleWugon() { return Instance<GrowthThreeTurnInstances>().Window; }

TUvo_ThreeTurnRoleWugon::TUvo_ThreeTurnRoleWugon() {
    SetBounds(150, 60, 600, 400);
    SetBorderWidth(8);
    background_ = MenuPictureIndex("ash005");
    CloseButton = NewPictureButton(this, 565, 0, 16, 16, "cls002", [this] { Close(); });
    ConfirmButton = NewPictureButton(this, 500, 345, 70, 30, "famark24", [this] { Confirm(); });
    Visible = false;
    // The lists are filled here and not again while the window lives, so arts learned or raised in
    // the meantime appear with the next window.
    FillLists();
}

TUvo_ThreeTurnRoleWugon::~TUvo_ThreeTurnRoleWugon() {
    // Close has usually cleared the pointer already, and a new window may have taken its place
    // before this one is freed. The comparison keeps the newer pointer intact.
    if (ThreeTurnRoleWugon() == this) ThreeTurnRoleWugon() = nullptr;
}

bool TUvo_ThreeTurnRoleWugon::IsBarredAfterCastration(int32_t a) { return IsClosedAfterCastration(a); }

// Zero means that the art is not in the group, and FillLists relies on that: art 5509 gives 350
// for group 1 and 0 for group 2.
uint16_t TUvo_ThreeTurnRoleWugon::MinimumLevel(int32_t group, int32_t art) {
    for (const ArtEntry& e : GroupTable(group))
        if (e.art == art) return e.minimum;
    return 0;
}

// The level from which an art can no longer be picked. Paint writes the same three numbers as
// fixed texts, so they must be changed together.
uint16_t TUvo_ThreeTurnRoleWugon::LevelCap(int32_t group) {
    switch (group) {
        case 1: return 500;
        case 2: return 250;
        default: return 400;
    }
}

void TUvo_ThreeTurnRoleWugon::FillLists() {
    for (auto& g : Groups) g.clear();
    Chosen.fill(kNone);
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return;
    const CommandPanelFields& panel = CommandPanel();
    for (const TMartialArt& a : role->MartialArts) {
        if (a.ArtId == 0) continue;
        // With this attribute at 1, barred arts are left out entirely instead of being listed and
        // refused.
        if (role->Attr37 == 1 && IsBarredAfterCastration(a.ArtId)) continue;
        for (int32_t g = 1; g <= 3; ++g) {
            const uint16_t minimum = MinimumLevel(g, a.ArtId);
            if (minimum == 0 || a.Level < minimum) continue;
            std::vector<Row>& rows = Groups[static_cast<size_t>(g - 1)];
            // The mark is set before the row is added, so the current size is the index the row
            // will get: with two rows present, the third is marked as 2.
            if (a.ArtId == panel.AutoPracticeArts[static_cast<size_t>(g - 1)])
                Chosen[static_cast<size_t>(g - 1)] = static_cast<uint8_t>(rows.size());
            rows.push_back({KFManager() != nullptr ? KFManager()->GetArtName(a.ArtId, 0) : ByteString(), a.ArtId, a.Level});
        }
    }
}

void TUvo_ThreeTurnRoleWugon::Show() {
    if (MenuHandler() == nullptr) return;
    MenuHandler()->SetFocus(this);
    MenuHandler()->SetModal(true, this);
}

void TUvo_ThreeTurnRoleWugon::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    Tqo_Form::MouseDown(shift, x, y);
    // The menu handler's mouse position is preferred, the same one Draw uses for highlighting, so
    // the lit row is the one that reacts. The passed position serves when there is no handler.
    const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : x;
    const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : y;
    for (int32_t g = 0; g < 3; ++g) {
        const std::vector<Row>& rows = Groups[static_cast<size_t>(g)];
        for (size_t i = 0; i < rows.size(); ++i) {
            // Rows stand 20 pixels apart but react over 16, so a click in the 4 pixels between
            // them changes nothing.
            const int32_t top = Top + 70 + 20 * static_cast<int32_t>(i);
            if (mx < Left + kRowLeft[static_cast<size_t>(g)] || mx >= Left + kRowRight[static_cast<size_t>(g)] || my < top ||
                my >= top + 16)
                continue;
            // An art at its cap cannot be toggled and gives a note instead. Returning or
            // continuing comes to the same, because neither columns nor rows overlap and no other
            // row can match.
            if (rows[i].level >= LevelCap(g + 1)) {
                ThreeTurnNote("该武功等级已达上限..");
                if (g == 2) return;
                continue;
            }
            uint8_t& chosen = Chosen[static_cast<size_t>(g)];
            // One index per group makes the choice exclusive: another row replaces it, and a
            // second click on the chosen row clears it.
            chosen = chosen == i ? kNone : static_cast<uint8_t>(i);
        }
    }
}

void TUvo_ThreeTurnRoleWugon::Confirm() {
    // Starts at zero, which stands for no choice in that group. The arts have to be read before
    // Close, which empties Groups.
    std::array<uint16_t, 3> arts{};
    for (size_t g = 0; g < 3; ++g)
        if (Chosen[g] != kNone && Chosen[g] < Groups[g].size()) arts[g] = Groups[g][Chosen[g]].art;
    ByteString msg{'\x31', '\x5B'};
    for (uint16_t a : arts) {
        // Each art goes out low byte first: 5500, or 0x157C, becomes 7C 15. With two leading bytes
        // and three arts the message is 8 bytes long, whatever was chosen.
        msg.push_back(static_cast<char>(a & 0xFF));
        msg.push_back(static_cast<char>(a >> 8));
    }
    if (Commute() != nullptr) Commute()->QueueMessage(msg);
    CommandPanelFields& panel = CommandPanel();
    // The panel is updated at once, without waiting for an answer, and FillLists reads these
    // values to restore the marks next time. The start tick is 0 when nothing is chosen.
    panel.AutoPracticeArts = arts;
    const bool any = arts[0] != 0 || arts[1] != 0 || arts[2] != 0;
    panel.AutoPracticeStart = any ? TickNow() : 0;
    Close();
}

void TUvo_ThreeTurnRoleWugon::Close() {
    for (auto& g : Groups) g.clear();
    // Cleared before the delayed freeing, so that opening again in the same tick creates a new
    // window instead of reusing the closing one.
    if (ThreeTurnRoleWugon() == this) ThreeTurnRoleWugon() = nullptr;
    if (MenuHandler() != nullptr) {
        MenuHandler()->SetModal(false, this);
        // The buttons call this from inside their own click: freed at the end of the tick.
        if (MenuHandler()->IsRegistered(this)) MenuHandler()->CloseAndFreeLater(this);
        else delete this;
    } else {
        // Without a handler nothing can free the window later, so it goes at once. No member may
        // be touched from here on.
        delete this;
    }
    // A free function that uses nothing of this object, which may already be deleted. It runs
    // after modality was given up, so the next window is not blocked by this one.
    OpenPracticeWindow();
}

void TUvo_ThreeTurnRoleWugon::Paint() {
    DrawMenuPictureRect(background_, Left, Top, platform::Rect{0, 0, 400, 400}, false);
    DrawMenuPictureRect(background_, Left + 400, Top, platform::Rect{300, 0, 550, 400}, false);
    DrawSizedText(2, Left + 230, Top + 12, 1, 0xFC00, 0, 300, 24, "领悟武功设定", true);
    DrawSizedText(0, Left + 20, Top + 50, 0, 0x0841, 0, 100, 16, "绝学:", true);
    DrawSizedText(0, Left + 205, Top + 50, 0, 0x0841, 0, 100, 16, "绝内:", true);
    DrawSizedText(0, Left + 390, Top + 50, 0, 0x0841, 0, 100, 16, "格档武功:", true);
    DrawSizedText(0, Left + 150, Top + 50, 0, 0xF800, 0, 60, 16, "LV500", true);
    DrawSizedText(0, Left + 335, Top + 50, 0, 0xF800, 0, 60, 16, "LV250", true);
    DrawSizedText(0, Left + 520, Top + 50, 0, 0xF800, 0, 60, 16, "LV400", true);
    // Placed in screen coordinates, unlike the other texts, so this hint would not move along with
    // the window.
    DrawSizedText(0, 280, 420, 0, 0xFFFF, 0x07E0, 704, 16, "＊ 三种类型武功,请各选一套设定为「自动修习」", false);
}

void TUvo_ThreeTurnRoleWugon::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    Paint();
    // Takes focus and modality again on every frame the window is visible.
    Show();
    for (size_t g = 0; g < 3; ++g) {
        const std::vector<Row>& rows = Groups[g];
        for (size_t i = 0; i < rows.size(); ++i) {
            const int32_t top = Top + 70 + 20 * static_cast<int32_t>(i);
            const bool under = handler.MouseX >= Left + kRowLeft[g] && handler.MouseX < Left + kRowRight[g] &&
                               handler.MouseY >= top && handler.MouseY < top + 16;
            const bool lit = under || Chosen[g] == i;
            const bool capped = rows[i].level >= LevelCap(static_cast<int32_t>(g) + 1);
            const int32_t back = lit ? 0xF800 : 0;
            const int32_t nameColour = lit ? 0xFFE0 : 0x001F;
            // The level of a capped art is red to show that it cannot be picked; highlighting
            // takes precedence and makes it yellow.
            const int32_t levelColour = lit ? 0xFFE0 : (capped ? 0xF800 : 0x001F);
            DrawSizedText(0, Left + kRowLeft[g], top, 0, nameColour, back, 192, 16, TrimmedName(rows[i].name), !lit);
            const std::string digits = std::to_string(rows[i].level);
            // Aligns the level to the right at 8 pixels a digit: 342 in the first column starts at
            // 186 - 24 = 162.
            const int32_t x = Left + kLevelEnd[g] - 8 * static_cast<int32_t>(digits.size());
            DrawSizedText(0, x, top, 0, levelColour, back, 40, 16, digits, !lit);
        }
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void OpenThreeTurnRoleWugon() {
    if (ThreeTurnRoleWugon() == nullptr) {
        // Freed by its own close; the context frees one still open at the end.
        Context().Adopt(ThreeTurnRoleWugon(), new TUvo_ThreeTurnRoleWugon());
        if (MenuHandler() != nullptr) MenuHandler()->AddForm(ThreeTurnRoleWugon());
    }
    // A window that already exists is shown again with its lists and marks unchanged.
    ThreeTurnRoleWugon()->SetVisible(true);
    ThreeTurnRoleWugon()->Show();
}

// Registers the window under its class name, by which the scene's NPC services find it, so the
// string must stay as it is. The scene module has to be present in the context beforehand;
// otherwise nothing is registered.
void InstallThreeTurnRoleWugon(ClientContext& context) {
    SceneModule* scene = context.FindModule<SceneModule>();
    if (scene == nullptr) return;
    NpcServiceWindows::Opener opener;
    opener.exists = [] { return ThreeTurnRoleWugon() != nullptr; };
    opener.open = [](const NpcWindowCall&) { OpenThreeTurnRoleWugon(); };
    scene->NpcWindows().Register("TUvo_ThreeTurnRoleWugon", std::move(opener));
}

}  // namespace qc
