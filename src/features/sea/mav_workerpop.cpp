/*
 * Draws a pop-up with either a list of crew posts or a position card, and turns a click on a name
 * into a whisper partner. Kind selects the content. Draw and MouseDown each build the rows anew
 * through RowsOf, so text, highlight and click share the same boxes and follow the bar's current
 * tables. Boxes are relative to the window, so Left and Top are taken off the mouse position
 * first. The cards read the boat manager, the ride and the scene at each drawing.
 */
#include "features/sea/mav_workerpop.h"

#include <string>

#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "features/sea/mav_boatmanager.h"
#include "features/sea/mav_ctrlboat.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "windows/world_map_ride.h"
#include "world/qo_role.h"

namespace qc {

namespace {

const char* const kWorkerNumerals[8] = {"", "一", "二", "三", "四", "五", "六", "七"};

// Kinds 2-4 list seven rows in two columns: rows 1-4 on the left, 5-7 on the right.
platform::Rect WorkerColumnBox(int32_t n) {
    // Rows are 20 pixels apart and 16 high. Row 6 is the second on the right: x = 230, y = 15 + 20
    // * 1 = 35, and the box ends at 414, 51.
    const int32_t x = n <= 4 ? 25 : 230, y = 15 + 20 * ((n <= 4 ? n : n - 4) - 1);
    return platform::Rect{x, y, x + 184, y + 16};
}

bool WorkerBoxHolds(const platform::Rect& r, int32_t x, int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// The position card's captain box.
constexpr platform::Rect kWorkerCaptainBox{25, 15, 193, 31};

}  // namespace

TMav_WorkerPop::TMav_WorkerPop() {
    SetBounds(181, 340, 435, 130);
    Picture = MenuPictureIndex("seaf55");
    picIcon_ = MenuPictureIndex("seaf74");
    picSails_ = MenuPictureIndex("seaf56");
    Tag = -1;
    SetVisible(false);
}

bool TMav_WorkerPop::IsOpen() const { return Visible || (MenuHandler() && MenuHandler()->Popup == this); }

// The post tables are read from index 1, and an id of 0 means an empty post. Number keeps the
// post's own index, so a row does not move up when one before it is empty.
std::vector<TMav_WorkerPop::Row> TMav_WorkerPop::RowsOf(const TMav_CtrlBoat& bar, int32_t kind) {
    std::vector<Row> rows;
    if (kind == 1) {
        for (int32_t n = 1; n <= 4; ++n) {
            const auto& e = bar.MastPosts[size_t(n)];
            if (e.Id == 0) continue;
            // The text sits 5 pixels below the top of the mast's icon, which Draw places at 15 +
            // 30 * (n - 1); the two must change together.
            const int32_t y = 20 + 30 * (n - 1);
            rows.push_back({e.Id, n, ByteString("第") + kWorkerNumerals[n] + "桅杆" + "_" + e.Name,
                            platform::Rect{75, y, 283, y + 16}});
        }
        return rows;
    }
    for (int32_t n = 1; n <= 7; ++n) {
        // Any kind other than 2 and 3 reads the standby table here, so callers pass only kinds 1
        // to 4.
        const auto& e = kind == 2 ? bar.GunPosts[size_t(n)] : kind == 3 ? bar.RepairPosts[size_t(n)] : bar.Standby[size_t(n)];
        if (e.Id == 0) continue;
        ByteString label;
        if (kind == 2) {
            const size_t part = size_t(n - 1);
            // Posts count from 1 but parts from 0, so post 3 takes its label from part 2. A post
            // beyond the parts list keeps its row with an empty label.
            label = part < bar.GunParts.size() ? bar.ShipItemName(bar.GunParts[part]) : ByteString();
        } else {
            label = ByteString(kind == 3 ? "修复室" : "待命") + kWorkerNumerals[n];
        }
        rows.push_back({e.Id, n, label + ":" + e.Name, WorkerColumnBox(n)});
    }
    return rows;
}

ByteString TMav_WorkerPop::GameTimeText(int32_t month, int32_t day, int32_t doubleHour, int32_t quarter) {
    static const auto kHours = TextPointers(EarthlyBranches);
    // Month and day come in counted from 0. Month 0 and day 4 give " 1月  5日", month 11 and day 29
    // give "12月 30日", both equally wide.
    const std::string m = std::to_string(month + 1), d = std::to_string(day + 1);
    ByteString text = (m.size() == 1 ? " " : "") + m + "月";
    text += (d.size() == 2 ? " " : "  ") + d + "日";
    // A double-hour outside 0 to 11 leaves the name out instead of reading past the table.
    text += ByteString(" ") + (doubleHour >= 0 && doubleHour < 12 ? kHours[doubleHour] : "") + "时";
    text += " " + std::to_string(quarter) + "刻";
    return text;
}

void TMav_WorkerPop::Draw(Tqo_MenuHandler& handler) {
    if (!Visible) return;
    DrawMenuPicture(Picture, Left, Top, true);
    const int32_t mx = handler.MouseX - Left, my = handler.MouseY - Top;
    auto text = [this](int32_t x, int32_t y, const ByteString& s, bool hot) {
        DrawSizedText(0, Left + x, Top + y, 0, hot ? 0x001F : 0xFFFF, hot ? 0xFFFF : 0, 300, 15, s, !hot);
    };
    const Tqo_SceneCtrl* scene = SceneCtrl();
    const ByteString time =
        scene ? "时辰：" + GameTimeText(scene->Month, scene->Day, scene->DoubleHour, scene->Quarter) : ByteString("时辰：");
    // The scene's map origin is added to local positions to get the coordinates shown; without a
    // scene they stay local.
    const int32_t ox = scene ? scene->MapOriginX : 0, oy = scene ? scene->MapOriginY : 0;
    if (Kind >= 1 && Kind <= 4 && CtrlBoat()) {
        for (const Row& r : RowsOf(*CtrlBoat(), Kind)) {
            if (Kind == 1) {
                const int32_t y = 15 + 30 * (r.Number - 1);
                DrawMenuPicture(picIcon_, Left + 30, Top + y, true);
                const int32_t s = CtrlBoat()->MastSailFrame(r.Number);
                // The sail picture holds 16 frames in two rows of eight, each 22 by 23. Frame 10
                // is the second of the lower row, at 22, 23; a frame outside 1 to 16 draws no
                // sail.
                if (s >= 1 && s <= 16) {
                    const int32_t sx = 22 * (s <= 8 ? s - 1 : s - 9), sy = s <= 8 ? 0 : 23;
                    DrawMenuPictureRect(picSails_, Left + 33, Top + y + 2, platform::Rect{sx, sy, sx + 22, sy + 23}, true);
                }
            }
            text(r.Box.Left, r.Box.Top, r.Text, WorkerBoxHolds(r.Box, mx, my));
        }
    } else if (Kind == 5 && BoatManager()) {
        const TMav_BoatManager& m = *BoatManager();
        text(25, 15, "船长：" + m.CaptainName, WorkerBoxHolds(kWorkerCaptainBox, mx, my));
        // Without an own ship the card still shows captain, sea zone and time, but no ship name or
        // coordinates.
        if (const TMav_Boat* s = m.OwnShip) {
            text(225, 15, "船号_" + s->Name, false);
            text(25, 55, "座标：" + std::to_string(s->X + ox) + "_" + std::to_string(s->Y + oy), false);
        }
        text(25, 35, "海域：" + m.SeaZone, false);
        text(25, 75, time, false);
    } else if (Kind == 7) {
        text(25, 15, PlaceText, false);
        // The boat's position is the cart manager's ride position (none without a ride).
        if (const auto ride = WorldMapRideSlot().Get().RidePosition())
            text(25, 35, "座标：" + std::to_string(ride->x + ox) + "_" + std::to_string(ride->y + oy), false);
        text(25, 55, time, false);
    }
    if (ScreenRectContains(handler.MouseX, handler.MouseY)) handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

void TMav_WorkerPop::MouseDown(uint32_t, int32_t x, int32_t y) {
    // The menu handler's mouse position is preferred because Draw highlights by it; the arguments
    // serve only when there is no handler.
    const int32_t mx = (MenuHandler() ? MenuHandler()->MouseX : x) - Left;
    const int32_t my = (MenuHandler() ? MenuHandler()->MouseY : y) - Top;
    // A clicked name becomes the ship control window's whisper partner (an id nobody has
    // finds nobody there and changes nothing).
    if (Kind >= 1 && Kind <= 4 && CtrlBoat()) {
        for (const Row& r : RowsOf(*CtrlBoat(), Kind))
            if (WorkerBoxHolds(r.Box, mx, my)) return CtrlBoat()->SetTalkTarget(r.Id);
    } else if (Kind == 5 && CtrlBoat() && BoatManager() && WorkerBoxHolds(kWorkerCaptainBox, mx, my)) {
        // This id is compared with the player's character id, so captains do not pick themselves
        // as whisper partner; 0 means there is no captain to pick.
        const int32_t captain = BoatManager()->OwnShipId;
        if (captain != 0 && !(OwnRole() && OwnRole()->CharacterId == captain)) CtrlBoat()->SetTalkTarget(captain);
    }
}

}  // namespace qc
