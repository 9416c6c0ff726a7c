/*
 * Keeps the game cursor's number, loads and picks its picture, and runs the action tied to that
 * number. Loading an item, NPC or effect picture fills a numbered entry, and SetCursor makes a
 * number current. A click goes through PickClick and a cancel through PickCancel; both branch on
 * CursorNumber and leave LastAction for ResumeAction. Update runs repeatedly to end timed actions
 * and to follow what is hovered when no action holds the cursor. Work in the game world goes
 * through Services, and numbers not handled here are passed to Actions.
 */
#include "ui/qo_cursor.h"

#include <cmath>
#include <initializer_list>

#include "base/single_state.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/texts/game_texts.h"
#include "base/diag.h"
#include "platform/files.h"
#include "base/game_tick.h"
#include "ui/cursor_services_slot.h"
#include "ui/menu_handler.h"
#include "ui/qo_button.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct UiQoCursorInstances {
    Tqo_Cursor* GameCursor = nullptr;
};

// Returned by reference so that the owner can set and clear the pointer. It may be null, and
// callers test it first.
Tqo_Cursor*& GameCursor() { return Instance<UiQoCursorInstances>().GameCursor; }

bool CursorHoldsSomething() { return GameCursor() != nullptr && GameCursor()->Holding; }

void UpdateGameCursor() {
    if (GameCursor() == nullptr) return;
    Tqo_GrBasic* const hovered = MenuHandler() != nullptr ? MenuHandler()->HoveredElement() : nullptr;
    // Something can be hovered without being an element that names a cursor. Then -1 is passed as
    // the wish, and this flag still keeps Update from resetting the cursor.
    const bool anything = MenuHandler() != nullptr && MenuHandler()->Hovered != nullptr;
    GameCursor()->Update(hovered != nullptr ? hovered->GetCursor() : -1, anything);
}

// Both overloads place the icon 18 pixels left of and above the mouse, so a change of the offset
// belongs in both.
void Tqo_Cursor::DrawHeldIcon(uint16_t icon, int32_t mouseX, int32_t mouseY) const {
    if (Holding && ShowHeldIcon && DrawItemIcon) DrawItemIcon(icon, mouseX - 18, mouseY - 18);
}

void Tqo_Cursor::DrawHeldIcon(platform::Surface& screen, int32_t mouseX, int32_t mouseY) const {
    if (!Holding || !ShowHeldIcon || ItemPictureDB() == nullptr) return;
    ItemPictureDB()->DrawHeldIconOnScreen(screen, 0, 0, false, mouseX - 18, mouseY - 18);
}

namespace {

bool In(int32_t v, std::initializer_list<int32_t> list) {
    for (int32_t x : list)
        if (x == v) return true;
    return false;
}
bool Between(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The three tool cursors (20, 21, 22) of an equipped tool: parts of "cursor\cur" + part.
struct ToolSet {
    const char* a;
    const char* b;
    const char* c;
};

// Ranges include both ends, so 55028 and 55048 both give the gather set. The result points to a
// static table and stays valid; null means the item has no tool cursors.
const ToolSet* ToolCursorSet(int32_t id) {
    static const ToolSet kGather{"45_01.ani", "44_01.ani", "44_01.ani"};
    static const ToolSet kAxe{"42_02.ani", "42_01.ani", "43_01.ani"};
    static const ToolSet kHoe{"14_04.ani", "14_03.ani", "14_02.ani"};
    static const ToolSet kRod{"08_02.cur", "08_04.ani", "08_03.ani"};
    static const ToolSet kPick{"01_02.cur", "01_04.ani", "01_03.ani"};
    static const ToolSet kKnife{"12_01.cur", "12_04.ani", "12_02.ani"};
    if (Between(id, 16121, 16125) || Between(id, 44201, 44205) || id == 44211 || Between(id, 44218, 44222) ||
        Between(id, 44226, 44229) || id == 44231 || Between(id, 55001, 55003) || Between(id, 55028, 55048) ||
        Between(id, 59601, 59630) || Between(id, 59634, 59663) || Between(id, 59667, 59696))
        return &kGather;
    if (In(id, {45001, 45018, 45033, 45037})) return &kAxe;
    if (In(id, {45002, 45405, 45425})) return &kHoe;
    if (In(id, {45007, 45021, 45034, 45038, 45401, 45421})) return &kRod;
    if (In(id, {45010, 45023, 45035, 45039, 45403, 45423})) return &kPick;
    if (In(id, {45014, 45026, 45036, 45040, 45214, 45269, 45321, 45408, 45428})) return &kKnife;
    return nullptr;
}

std::string CursorName(const char* part) { return std::string("cursor\\cur") + part; }

}  // namespace

const std::array<const char*, 6>& Tqo_Cursor::PracticeTexts() {
    // The study lines are the game's constant texts (literals, so each view ends in a NUL).
    static const std::array<const char*, 6> kTexts = [] {
        std::array<const char*, 6> texts{};
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = StudyLines[i].data();
        return texts;
    }();
    return kTexts;
}

Tqo_Cursor::Tqo_Cursor(std::filesystem::path gameFolder) : gameFolder_(std::move(gameFolder)) {
    PickTimeout = 5000;
    // Needs gameFolder_, which the initialiser list has set by now. With an empty folder each load
    // fails quietly and the built-in arrow is drawn.
    LoadCursors();
    Counter = 0;
    TimedActionArmed = false;
}

CursorServices& DefaultCursorServices() {
    static CursorServices services;
    return services;
}

LinksSlot<CursorServices>& CursorServicesSlot() {
    static LinksSlot<CursorServices> slot;
    return slot;
}

uint32_t Tqo_Cursor::Now() const { return ElapsedMs(); }

void Tqo_Cursor::Note(const char* text) const {
    Services->Note(ByteString(text));
}

// ---- pictures ------------------------------------------------------------------------

bool Tqo_Cursor::LoadScreenCursor(int32_t screenCursor, const char* fileName) {
    // The old picture goes first, so a failed load leaves the arrow and not the picture of an
    // earlier item. A frame pointer from FrameToDraw must not be kept across a load.
    pictures_.erase(screenCursor);
    if (gameFolder_.empty()) return false;
    // A missing or unreadable file is told once, as a damaged one is: the arrow stands in.
    const auto path = platform::ResolveName(gameFolder_, fileName, platform::NameOrigin::Game);
    const auto bytes = path ? platform::ReadWholeFile(*path) : std::nullopt;
    if (!bytes) {
        LogWarning(std::string("cursor file missing: ") + fileName);
        return false;
    }
    auto picture = ParseCursorFile(*bytes);
    if (!picture) {
        LogWarning(std::string("cursor file not usable: ") + fileName);
        return false;
    }
    pictures_[screenCursor] = std::move(*picture);
    return true;
}

void Tqo_Cursor::LoadCursors() {
    static const std::pair<int32_t, const char*> kFixed[] = {
        {1, "18_02.ani"}, {2, "38_02.ani"},  {3, "22_02.ani"},  {4, "19_02.ani"},  {5, "21_02.ani"},
        {6, "24_02.ani"}, {7, "25_02.ani"},  {8, "26_02.ani"},  {9, "41_01.ani"},  {10, "38_01.cur"},
        {11, "40_02.ani"}, {12, "47_01.ani"}, {31, "49_01.ani"}, {105, "18_02.ani"},
    };
    // Number 0 is not in the table, so the idle cursor is drawn as the arrow unless a picture is
    // loaded for it. Numbers 1 and 105 use the same file but are separate entries.
    for (const auto& [number, part] : kFixed) LoadScreenCursor(number, CursorName(part).c_str());
}

// Items 37007 to 37011 load just cursor 44; listed tools fill 20, 21 and 22 together. Any other
// item leaves the pictures loaded before in place.
void Tqo_Cursor::LoadToolCursors(int32_t itemId) {
    if (Between(itemId, 37007, 37011)) {
        LoadScreenCursor(44, "cursor\\cur46_01.ani");
        return;
    }
    const ToolSet* set = ToolCursorSet(itemId);
    if (set == nullptr) return;
    LoadScreenCursor(20, CursorName(set->a).c_str());
    LoadScreenCursor(21, CursorName(set->b).c_str());
    LoadScreenCursor(22, CursorName(set->c).c_str());
}

// Loads the pair for aiming an item: Update shows 24 while the target check holds and 23 while it
// does not. Both pictures are replaced together, so the two always belong to the same item.
void Tqo_Cursor::LoadTargetCursors(int32_t itemId) {
    const char* a = nullptr;
    const char* b = nullptr;
    if (In(itemId, {45003, 45019})) {
        a = "15_01.cur", b = "15_02.ani";
    } else if (itemId == 45004) {
        a = "16_01.cur", b = "16_02.ani";
    } else if (In(itemId, {45009, 45022})) {
        a = "04_01.cur", b = "04_02.ani";
    } else if (itemId == 45012) {
        a = "02_01.cur", b = "02_02.ani";
    } else if (In(itemId, {45013, 45025})) {
        a = "10_01.cur", b = "10_02.ani";
    } else {
        return;
    }
    LoadScreenCursor(23, CursorName(a).c_str());
    LoadScreenCursor(24, CursorName(b).c_str());
}

// All NPC kinds share number 25, so the picture must be loaded before the cursor is set to it. A
// kind not listed keeps the picture that 25 already has.
void Tqo_Cursor::LoadNpcCursor(int32_t npcKind) {
    const char* part = nullptr;
    if (In(npcKind, {41003, 41006, 41027})) part = "04_02.ani";
    else if (npcKind == 41008) part = "06_02.cur";
    else if (In(npcKind, {42001, 42116})) part = "03_02.ani";
    else if (In(npcKind, {42003, 42115})) part = "09_02.ani";
    if (part != nullptr) LoadScreenCursor(25, CursorName(part).c_str());
}

void Tqo_Cursor::LoadEffectCursor(int32_t kind) {
    static const char* const kParts[] = {"29_02.ani", "28_02.ani", "30_02.ani", "31_02.ani",
                                         "32_02.ani", "33_02.ani", "34_02.ani", "35_02.ani",
                                         "36_02.ani", "37_02.ani", "39_02.ani"};
    // The upper bound goes with the length of kParts: eleven names, so 10 is the last index.
    if (kind < 0 || kind > 10) return;  // no such effect cursor
    LoadScreenCursor(15, CursorName(kParts[kind]).c_str());
}

const CursorFrame& ArrowCursorFrame() {
    static const CursorFrame kArrow = [] {
        // A 12 x 19 arrow: white inside, a black outline; hot spot at the tip.
        static const char* const kRows[] = {
            "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ",
            "X....X      ", "X.....X     ", "X......X    ", "X.......X   ", "X........X  ",
            "X.........X ", "X......XXXXX", "X...X..X    ", "X..XX..X    ", "X.X  X..X   ",
            "XX   X..X   ", "X     X..X  ", "      X..X  ", "       XX   ",
        };
        CursorFrame f;
        f.Width = 12;
        f.Height = 19;
        // Pixels are stored row by row. Each row must be 12 characters long and there must be 19
        // of them, so that both lists get Width * Height = 228 entries. A space is stored as
        // colour 0 like the outline, and the Opaque entry is what tells them apart.
        for (const char* row : kRows)
            for (int x = 0; x < 12; ++x) {
                f.Pixels.push_back(row[x] == '.' ? 0xFFFF : 0x0000);
                f.Opaque.push_back(row[x] == ' ' ? 0 : 1);
            }
        return f;
    }();
    return kArrow;
}

// Null comes back just for kNoScreenCursor, when nothing is to be drawn. A number without a
// picture, or a picture without a frame for this time, gives the arrow.
const CursorFrame* Tqo_Cursor::FrameToDraw(uint32_t now) const {
    if (screenCursor_ == kNoScreenCursor) return nullptr;
    const auto it = pictures_.find(screenCursor_);
    const CursorFrame* frame = it != pictures_.end() ? it->second.FrameAt(now) : nullptr;
    return frame != nullptr ? frame : &ArrowCursorFrame();
}

void Tqo_Cursor::DrawCursor(platform::Surface& surface, int32_t mouseX, int32_t mouseY, uint32_t now) const {
    if (const CursorFrame* frame = FrameToDraw(now)) DrawCursorFrame(surface, *frame, mouseX, mouseY);
}

// ---- setters ---------------------------------------------------------------------------

void Tqo_Cursor::SetScreenCursor(int32_t number) {
    screenCursor_ = number;
    if (OnScreenCursor) OnScreenCursor(number);
}

// CursorNumber is the logical cursor that the actions test, while screenCursor_ is what is shown.
// With CursorKind 2 the shown one is 0 although the logical number changes as usual. A new
// CursorKind shows at the next change of number, since an equal number returns early. Locked
// blocks every change, including the reset to 0.
void Tqo_Cursor::SetCursor(int32_t number) {
    if (Locked || number == CursorNumber) return;
    CursorNumber = number;
    SetScreenCursor(CursorKind == 2 ? 0 : number);
}

// Leaving the mode also resets the cursor, but only when the mode was on. Code that needs cursor 0
// in either case calls SetCursor itself, as CancelAction does.
void Tqo_Cursor::SetActionMode(bool flag) {
    if (flag == ActionMode) return;
    ActionMode = flag;
    if (!flag) SetCursor(0);
}

void Tqo_Cursor::BeginPick(PickCallback callback) {
    PickArmed = true;
    OnPick = std::move(callback);
    // 255 stands for no quick slot. A caller that picks for a slot must set QuickSlot after this
    // call, or it is lost.
    QuickSlot = 255;
}

void Tqo_Cursor::LoadActionCursor(int32_t kind, int32_t screenCursor, const char* fileName) {
    LoadScreenCursor(screenCursor, fileName);
    SetCursor(screenCursor);
    SetActionMode(true);
    if (kind == 2) Services->SceneActionStart();
}

// A duration of 0 starts nothing and drops the callback; a negative one ends at the next Update.
// Action mode keeps Update from replacing cursor 103 by a hover cursor while the time runs.
// Counter holds milliseconds here, whereas PracticeTick counts messages in it.
void Tqo_Cursor::StartTimedAction(int32_t durationMs, TimedCallback callback) {
    if (durationMs == 0) return;
    TimedActionArmed = true;
    SetActionMode(true);
    OnTimedAction = std::move(callback);
    Counter = durationMs;
    StartTime = Now();
    SetCursor(103);
    Services->FocusChatLine();
}

// ---- actions ---------------------------------------------------------------------------

void Tqo_Cursor::CancelAction() {
    // A locked cursor cancels nothing at all, so code that ends a locked pick clears Locked first.
    if (Locked) return;
    // What is held is put down before the fields below are cleared, so that the drop still finds
    // the carried object and the drag source. Without a menu handler the place is 0, 0.
    if (Holding) {
        const int32_t mx = MenuHandler() != nullptr ? MenuHandler()->MouseX : 0;
        const int32_t my = MenuHandler() != nullptr ? MenuHandler()->MouseY : 0;
        if (CarriedObject != nullptr) {
            Services->PutDownCarried(mx, my);
        } else if (MenuHandler() != nullptr && MenuHandler()->DragSource != nullptr) {
            // A dragged picture slot ends its drag where the mouse is; the command slots
            // and buttons end theirs with a right release.
            Tqo_GrBasic* const source = MenuHandler()->DragSource;
            if (dynamic_cast<Tqo_Image*>(source) != nullptr) source->MouseUp(0, mx, my);
            else source->RightMouseUp(0, mx, my);
        }
    }
    LastAction = 0;
    SetCursor(0);
    PickArmed = false;
    SetActionMode(false);
    Holding = false;
    ShowHeldIcon = false;
    OnPick = nullptr;
    CarriedObject = nullptr;
}

// Handles a click while a pick is armed: first the stored callback, then the action of the current
// cursor number. Unless stop is set, the shared end resets the cursor and refreshes the quick
// slot.
void Tqo_Cursor::PickClick(int32_t mouseX, int32_t mouseY) {
    if (OnPick) {
        // The callback may arm a new pick; keep it alive while it runs.
        PickCallback callback = OnPick;
        callback();
    }
    // Read after the callback, which may have changed the cursor. The steps below use this value
    // even after the cursor is reset.
    const int32_t c = CursorNumber;
    // The variants of a tool or target cursor are remembered as the first of their set, so a
    // resumed action starts there: 21 becomes 20, and 24 becomes 23.
    LastAction = Between(c, 20, 22) ? 20 : (c == 24 ? 23 : c);
    // Turns the mouse position into a map position by adding the camera offset: 300 on screen with
    // an offset of 1200 is 1500 on the map.
    auto mapPoint = [&](int32_t& x, int32_t& y) {
        int32_t cx = 0, cy = 0;
        Services->CameraOffset(cx, cy);
        x = mouseX + cx;
        y = mouseY + cy;
    };
    auto idle = [&] {
        SetCursor(0);
        // With LastAction 0, ResumeAction has nothing to take up again.
        LastAction = 0;
    };
    bool stop = false;
    switch (c) {
        case 0:
            break;  // the pick's own handler ended the action
        case 22:
            if (Services->ClickHoveredWorldObject()) stop = true;
            break;
        case 44:
            idle();
            Actions->Pick(*this, 44);  // the command panel fires the carried firework
            break;
        case 46: {
            int32_t x = 0, y = 0;
            mapPoint(x, y);
            idle();
            Services->EndCannonAim();
            if (InSafeZone(x, y)) Note("安全区域不能炮击");
            else Services->FireCannon(x, y);
            break;
        }
        case 52: {
            idle();
            int32_t x = 0, y = 0, ox = 0, oy = 0;
            mapPoint(x, y);
            Services->OwnPosition(ox, oy);
            const double dx = double(x) - ox, dy = double(y) - oy;
            // Rounded before the test, so a distance of 100.4 still counts as 100. An offset of 60
            // and 80 gives exactly 100 and is in reach.
            const double d = std::nearbyint(std::sqrt(dx * dx + dy * dy));
            if (d <= 100) {
                Services->UseHoveredWorldObject();
            } else {
                Note("距离太远");
            }
            break;
        }
        case 56:
        case 58:
            Services->ClickHoveredWorldObject();
            idle();
            break;
        case 57: {
            const uint32_t now = Now();
            // The flag lets the first shot through, when LastCannonShot holds no real time yet.
            // The unsigned difference stays right when the clock wraps. A click that comes too
            // early fires nothing, but still goes on to the shared end, which resets the cursor.
            if (CannonShotFired && now - LastCannonShot <= 1000) break;  // at most one shot a second
            int32_t x = 0, y = 0;
            mapPoint(x, y);
            Services->FireAmmunition(x, y);
            idle();
            LastCannonShot = now;
            CannonShotFired = true;
            break;
        }
        case 61:
        case 101:
            LoadScreenCursor(c, c == 61 ? "cursor\\Cur25_02.ani" : "cursor\\Cur24_02.ani");
            SetCursor(c);
            if (c == 101) ItemSlot = 101;
            // The next click is the command panel's couple pick for this cursor.
            BeginPick([this, c] { Actions->Pick(*this, c); });
            // Keeps the cursor up for the second click, and keeps the shared end from clearing the
            // pending action.
            stop = true;
            break;
        case 63:
            Services->ClickHoveredWorldObject();
            stop = true;
            break;
        case 64:
            // The child-work choice locked the cursor for its pick; the click ends the
            // pick and with it the lock, which nothing else releases (a lock left set
            // would keep the cursor at 64 for good).
            Locked = false;
            CancelAction();
            Services->EndChildWorkPick();
            break;
        case 70:
        case 71:
            if (Services->HoveredIsOtherCharacter()) {
                Services->UseItemOnHovered(ItemSlot, c == 70 ? 11 : 18);
                // The cursor is reset by idle in either case. Here stop saves the pending action
                // from being cleared and skips the quick slot refresh.
                stop = true;
            }
            idle();
            break;
        default:
            if (Actions->Pick(*this, c)) stop = true;
            break;
    }
    if (!stop) {
        // Cursors 22 and 63 stay up for work that goes on after the click. Cursor 24 is reset but
        // keeps its pending action.
        if (c != 22 && c != 63) {
            if (c != 24) Services->ClearPendingAction();
            SetCursor(0);
            if (QuickSlot != 255) Services->RefreshQuickSlot(QuickSlot);
        }
    }
    if (Services->ListPopupHasPendingItem()) LastAction = 0;
}

// Ends a pick without carrying it out. The number is stored in LastAction so that ResumeAction can
// bring it back; the cases that set it to 0 rule that out. Tool and target cursors stop their use
// in the tests before the switch and stay resumable.
void Tqo_Cursor::PickCancel() {
    const int32_t c = CursorNumber;
    LastAction = c;
    if (QuickSlot != 255) Services->RefreshQuickSlot(QuickSlot);
    if (c == 20 || c == 21) Services->StopToolUse();
    if (c == 23 || c == 24) Services->StopTargeting();
    if (c == 6) Services->ShowShipInvitation();
    switch (c) {
        case 0:
            break;
        case 44:
        case 61:
            Actions->PickCancel(*this, c);
            LastAction = 0;
            break;
        case 64:
            // As a click does: the child-work pick ends, and with it the cursor's lock.
            Locked = false;
            Services->EndChildWorkPick();
            LastAction = 0;
            break;
        case 46:
            Services->EndCannonAim();  // the ship window's aiming flag
            LastAction = 0;
            break;
        case 101:
            LastAction = 0;
            break;
        case 20:
        case 21:
        case 23:
        case 24:
            break;  // tool use and item targeting stopped above
        default:
            Actions->PickCancel(*this, c);
            break;
    }
    // Comes after the switch because case 64 must release the lock first; SetCursor does nothing
    // while Locked is set.
    SetCursor(0);
    Services->ClearPendingAction();
    if (Services->ListPopupHasPendingItem()) LastAction = 0;
}

// Brings back the cursor that PickClick or PickCancel remembered and arms the pick again. The
// tests after SetCursor read CursorNumber, not LastAction, because a locked cursor keeps its old
// number.
void Tqo_Cursor::ResumeAction() {
    if (LastAction == 0) return;
    SetCursor(LastAction);
    PickArmed = true;
    if (QuickSlot != 255) Services->EmptyQuickSlotOnShownPage(QuickSlot);
    if (CursorNumber == 20) Services->MarkToolDrawing();
    if (CursorNumber != 63) Services->SetWorkSkillFromTool();
}

// Decides in a fixed order, and an earlier step hides the later ones: timed action, action mode,
// target check, timeout of cursor 15, armed pick or held object, the hovered element's wish, the
// hovered NPC, and last the reset to 0.
void Tqo_Cursor::Update(int32_t hoveredCursor, bool anythingHovered) {
    const uint32_t now = Now();
    if (TimedActionArmed) {
        const uint32_t elapsed = now - StartTime;
        // A negative Counter is tested first because the cast would turn it into a huge duration.
        // A duration of 3000 still runs at 3000 ms elapsed and ends at 3001.
        if (Counter < 0 || static_cast<uint32_t>(Counter) < elapsed) {
            TimedActionArmed = false;
            SetActionMode(false);
            if (OnTimedAction) {
                // Taken out of the member before the call, so that the callback can start a new
                // timed action without its new callback being cleared here. If it does, action
                // mode is on again and Update returns just below.
                TimedCallback callback = std::move(OnTimedAction);
                OnTimedAction = nullptr;
                callback(elapsed);
            }
        }
    }
    if (ActionMode) return;
    // An empty result means there is nothing to check, and the cursor is left as it is.
    if (const std::optional<bool> check = Services->TargetCheck()) {
        const bool ok = *check;
        if (CursorNumber == 23 && ok) SetCursor(24);
        else if (CursorNumber == 24 && !ok) SetCursor(23);
    }
    // StartTime is shared with the timed actions, so whatever sets it also moves this timeout.
    if (CursorNumber == 15 && now - StartTime > PickTimeout) {
        PickArmed = false;
        SetCursor(0);
    }
    if (PickArmed || Holding || CursorNumber == 22 || CursorNumber == 63) return;
    if (hoveredCursor >= 0) {
        if (hoveredCursor != CursorNumber) SetCursor(hoveredCursor);
        return;
    }
    const int32_t npcKind = Services->HoveredNpcKind();
    // Any hovered NPC ends the update here, even one without a cursor of its own, so the reset
    // below does not run. The NPC cursor replaces only the idle one; once 25 is shown, its picture
    // is not loaded again at each update.
    if (npcKind != 0) {
        if (CursorNumber == 0 && (In(npcKind, {41003, 41006, 41027, 42115, 42116}) || Between(npcKind, 42001, 42003))) {
            LoadNpcCursor(npcKind);
            SetCursor(25);
        }
        return;
    }
    // With nothing hovered, a leftover hover cursor such as 25 goes back to 0. Cursor 4 is exempt
    // and stays until something else changes it.
    if (!anythingHovered && CursorNumber != 0 && CursorNumber != 4) SetCursor(0);
}

// Reports the end of the action to Actions and then decides how work goes on. The cursor number
// and the energy are read first, because the Finish call may change them. WorkState 2 starts the
// next round, while WorkState 1 and cursor 48 leave the scene effect running.
void Tqo_Cursor::FinishAction() {
    const int32_t c = CursorNumber;
    // The advanced skill's work cursor with energy left only goes on to its next step.
    const bool advancedGoesOn = c == 63 && Services->EnergyCheck();
    switch (c) {
        case 47:
        case 65:
        case 67:
            Note(PracticeTexts()[5]);
            Actions->Finish(*this, c);  // the practice report goes out through its owner
            Counter = 0;
            PracticeFlag = false;
            break;
        default:
            Actions->Finish(*this, c);
            break;
    }
    if (advancedGoesOn) return;
    if (WorkState == 2) {
        StartWork(false);
    } else if (WorkState != 1 && c != 48) {
        Services->FinishSceneEffect();
    }
}

// Starts work when start is true, or goes on with a further round when it is false. Only the first
// start sets the scene busy, shows cursor 22 and sets WorkState to 1. Returns false after ending
// the work when energy or a fitting tool is lacking.
bool Tqo_Cursor::StartWork(bool start) {
    Services->SceneActionStart();
    const bool energy = Services->EnergyCheck();
    // WorkKind 4 needs no tool, so the tool check is not even called for it.
    const bool tool = WorkKind == 4 || Services->ToolSuitsTarget();
    if (energy && tool) {
        Services->StoreWorkTarget();
        if (start) {
            Services->SetOwnWorkState(1);
            Services->SetSceneBusy(true);
            Services->SceneActionStart();
            SetCursor(22);
            WorkState = 1;
        } else {
            Services->SetOwnWorkState(2);
        }
        return true;
    }
    // When both checks fail, the message about the tool is the one shown.
    Note(!tool ? "取消做技能" : "(精力不足)无法工作");
    Services->SetOwnWorkState(3);
    WorkState = 0;
    Services->ClearOwnWorkFlag();
    CancelAction();
    return false;
}

// Kinds 1 and 2 add a message, and kind 1 does so only under a practice cursor, where it also
// resets the practice count. Every kind then goes through the same decision on WorkState as
// FinishAction.
void Tqo_Cursor::WorkResult(uint8_t kind) {
    if (kind == 1 && (CursorNumber == 47 || CursorNumber == 65 || CursorNumber == 67)) {
        Note("黄金PK时间不能使用");
        Counter = 0;
        PracticeFlag = false;
    } else if (kind == 2) {
        Note("条件不符，使用失败");
    }
    if (WorkState == 2) {
        StartWork(false);
    } else if (WorkState != 1 && CursorNumber != 48) {
        Services->SetSceneBusy(false);
        SetActionMode(false);
        Services->FinishSceneEffect();
    }
}

void Tqo_Cursor::PracticeTick() {
    const int32_t c = CursorNumber;
    if (c != 47 && c != 65 && c != 67) return;
    const uint32_t now = Now();
    // More than five seconds must pass between two counts, so Counter grows by at most one per
    // interval however often the tick is called.
    if (now - LastPracticeMessage <= 5000) return;
    ++Counter;
    const auto& texts = PracticeTexts();
    if (c == 47) {
        if (Counter % 4 != 0) {
            Note("修练中........");
        } else {
            // Reached at multiples of 4. Counts 4 and 8 give stage 0 and no message; 12, 16 and 20
            // give stage 1 and the first text; 24 gives the second. Stage 6 is the last, since
            // there are six texts.
            const int32_t stage = Counter / 12;
            if (stage >= 1 && stage <= 6) Note(texts[static_cast<size_t>(stage - 1)]);
        }
    } else {
        if (Counter % 12 != 0) {
            Note("修练中........");
        } else {
            // Each text is repeated for 4 stages with cursor 65 and for 3 with cursor 67. With 65,
            // counts 12 to 48 are stages 1 to 4 and show the first text, and 60 is stage 5 with
            // the second. The limit of 5 * group keeps the index at 4 or below, so the sixth text
            // is left to FinishAction.
            const int32_t group = c == 65 ? 4 : 3;
            const int32_t stage = Counter / 12;
            if (stage >= 1 && stage <= 5 * group) Note(texts[static_cast<size_t>((stage - 1) / group)]);
        }
    }
    LastPracticeMessage = now;
}

// Takes map coordinates, not screen ones. The map must be in the list and also have a zone in
// SafeZones; otherwise no point is inside.
bool Tqo_Cursor::InSafeZone(int32_t mapX, int32_t mapY) const {
    const int32_t map = Services->MapId();
    if (!In(map, {9801, 9804, 9812, 9813, 9823})) return false;
    const auto it = SafeZones.find(map);
    if (it == SafeZones.end()) return false;
    const Zone& z = it->second;
    // Left and top belong to the zone, right and bottom do not: a zone from 100 to 200 holds 100
    // and 199 but not 200.
    return mapX >= z.Left && mapX < z.Right && mapY >= z.Top && mapY < z.Bottom;
}

}  // namespace qc
