/*
 * Shows an 800 by 600 view of a larger region picture and marks the own avatar, the members and a
 * located destination on it. A map id and a position within that map become a point on the picture
 * through per-group records, and the map's region kind selects one of four pictures. Open settles
 * the own region first, since other markers are kept only when they share its kind; Scroll then
 * limits the view and Draw turns picture points into screen points. A link object registered by
 * InstallRegionMapLinks lets other windows open, hide and update the map.
 */
#include "games/lix_mapform.h"

#include <cmath>
#include <vector>

#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "games/lix_unit.h"
#include "ui/menu_handler.h"
#include "ui/qo_element.h"
#include "windows/region_map_link.h"
#include "windows/rud_mapform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

constexpr int32_t kFieldScene = 1;

struct RegionRecord {
    int16_t x = 0, y = 0;
    bool fixed = false;  // every character of the map stands on the base point (a town)
};

// A group's records by map number (number n uses record n). The first records of groups
// 13, 28 and 33 and record 5 of group 13 are the known ones; the rest are placeholders of
// ours, spread over the region picture until the real region data replaces them.
std::vector<RegionRecord> Records(std::initializer_list<RegionRecord> known, size_t count, int16_t width) {
    std::vector<RegionRecord> records(known);
    // Fills up to count with points computed from the index alone, so a map gets the same point in
    // every run. Record 4 at width 820 becomes x 40 + 388 = 428 and y 60 + 212 = 272. The width
    // must be above 200, because the remainder is taken by width - 200.
    for (size_t k = records.size(); k < count; ++k)
        records.push_back({static_cast<int16_t>(40 + (k * 97) % static_cast<size_t>(width - 200)),
                           static_cast<int16_t>(60 + (k * 53) % 400), false});
    return records;
}

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. An unlisted group gets an empty table, which RecordOf turns into no
// place. The widths given here match those in kPictures, so a picture of another size means
// changing both.
const std::vector<RegionRecord>& GroupRecords(int32_t group) {
    static const std::vector<RegionRecord> g13 = [] {
        std::vector<RegionRecord> r = Records({{40, 355, true}, {28, 259, false}, {311, 183, false}}, 24, 1374);
        r[3] = {180, 140, false};  // placeholder
        r[4] = {56, 83, false};
        return r;
    }();
    static const std::vector<RegionRecord> g28 = Records({{24, 402, true}, {6, 48, false}, {518, 424, false}}, 19, 820);
    static const std::vector<RegionRecord> g33 = Records({{787, 483, true}, {537, 350, false}}, 24, 1100);
    static const std::vector<RegionRecord> g81 = Records({}, 24, 1374);
    static const std::vector<RegionRecord> none;
    switch (group) {
        case 13: return g13;
        case 28: return g28;
        case 33: return g33;
        case 81: return g81;
        default: return none;
    }
}

// Maps 4 and 5 of group 82 share one town point (a placeholder of ours).
constexpr RegionRecord kGroup82Town{640, 300, true};

struct RegionArt {
    const char* name;
    int32_t width, height;
};
// Ordered by region kind: kind k uses entry k - 1. The sizes also limit scrolling, so they have to
// agree with the pictures themselves.
constexpr std::array<RegionArt, 4> kPictures{{
    {"SMap002", 1374, 600}, {"SMap003", 820, 600}, {"SMap004", 1100, 650}, {"SMap005", 1374, 600}}};

// The hundreds of a map id give the group and the last two digits the number, counted from 1: map
// 1305 reads element 4 of group 13, the point 56, 83. Map 8 has no group of its own and borrows
// the last record of group 28. Number 0, or one past the table, has no record.
std::optional<RegionRecord> RecordOf(int32_t mapId) {
    const int32_t group = mapId / 100, number = mapId % 100;
    if (group == 0) {
        if (number != 8) return std::nullopt;
        return GroupRecords(28).back();
    }
    if (group == 82) {
        if (number != 4 && number != 5) return std::nullopt;
        return kGroup82Town;
    }
    const std::vector<RegionRecord>& records = GroupRecords(group);
    // The test for numbers below 1 must come first, as a negative number cast to size_t would turn
    // into a huge one.
    if (number < 1 || static_cast<size_t>(number) > records.size()) return std::nullopt;
    return records[static_cast<size_t>(number - 1)];
}

int32_t Scaled(int32_t v) {
    // Halves go to the even neighbour (the default rounding mode).
    return static_cast<int32_t>(std::nearbyint(static_cast<long double>(v) * TLix_MapForm::kScale));
}

struct OwnSpot {
    int32_t mapId = 0, x = 0, y = 0;
};
// Without an avatar the map id comes from the character data and the position stays 0, 0, which
// puts the marker on the map's base point.
OwnSpot OwnAvatarSpot() {
    OwnSpot spot;
    const Tqo_Man* own = ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr;
    if (own == nullptr) {
        spot.mapId = Context().OwnCharacter().MapId();
        return spot;
    }
    spot.mapId = own->MapId;
    spot.x = own->GetX();
    spot.y = own->GetY();
    return spot;
}

struct GamesRegionMapInstances {
    TLix_MapForm* Window = nullptr;
};

class GamesRegionMapLinks final : public RegionMapLinks {
public:
    bool OpenForOwnMap() override {
        if (Context().Scene().SceneMode() != kFieldScene) return false;
        const int32_t mapId = OwnAvatarSpot().mapId;
        // A coarse test by group, so that other areas never create the window. The finer
        // IsRegionMap test follows the creation: on map 1331 the window is created but stays
        // closed, and the call returns false.
        switch (mapId / 100) {
            case 0: case 13: case 28: case 33: case 81: case 82: break;
            default: return false;
        }
        if (LixMapForm() == nullptr) {
            Context().Adopt(LixMapForm(), new TLix_MapForm());
            LixMapForm()->BindGlobal(LixMapForm());
            if (MenuHandler() != nullptr) MenuHandler()->AddForm(LixMapForm());
        }
        if (!IsRegionMap(mapId)) return false;
        LixMapForm()->Open();
        return true;
    }
    void HideWithWorldMap() override {
        TLix_MapForm* w = LixMapForm();
        if (w == nullptr || !w->Visible) return;
        // The window is only hidden, not freed, so the next OpenForOwnMap finds it and reuses it.
        if (MenuHandler() != nullptr) MenuHandler()->HideLater(w);
        else w->SetVisible(false);
    }
    void MembersChanged() override {
        if (LixMapForm() != nullptr) LixMapForm()->UpdateMembers();
    }
    Tqo_GrBasic* Window() override { return LixMapForm(); }
};

struct GamesRegionMapLinkInstances {
    GamesRegionMapLinks Links;
};

}  // namespace

// The kind is both the choice of picture and the test of whether two places can share one. Map 8
// counts with group 28, and maps 8204 and 8205 with group 81. Kind 0 means no region.
uint8_t RegionKindOf(int32_t mapId) {
    const int32_t group = mapId / 100, number = mapId % 100;
    switch (group) {
        case 13: return 1;
        case 28: return 2;
        case 33: return 3;
        case 81: return 4;
        case 0: return number == 8 ? 2 : 0;
        case 82: return number == 4 || number == 5 ? 4 : 0;
        default: return 0;
    }
}

// Groups 13, 28, 33 and 81 list the numbers left out, while groups 0 and 82 list those let in.
// Passing here does not promise a position: map 1330 passes, but group 13 has only 24 records, so
// RegionMapPlace returns nothing for it.
bool IsRegionMap(int32_t mapId) {
    const int32_t group = mapId / 100, n = mapId % 100;
    auto in = [n](int32_t a, int32_t b) { return n >= a && n <= b; };
    switch (group) {
        case 0: return n == 8;
        case 13: return !(n == 31 || n == 32 || n == 39 || n == 43 || in(57, 59) || n > 68);
        case 28: return !(in(12, 21) || n == 85 || n > 93);
        case 33: return !(in(39, 46) || n > 67);
        case 81:
            return !(n == 19 || n == 65 || in(68, 71) || n == 83 || n == 84 || n == 87 || n == 89 || n == 91);
        case 82: return n == 4 || n == 5;
        // Maps of no region are taken as far as this list goes; they have no region kind,
        // so no marker ever stands on them.
        default: return true;
    }
}

std::optional<RegionPlace> RegionMapPlace(int32_t mapId, int32_t x, int32_t y) {
    const std::optional<RegionRecord> record = RecordOf(mapId);
    if (!record) return std::nullopt;
    RegionPlace place;
    place.kind = RegionKindOf(mapId);
    place.point = {record->x, record->y};
    // On a fixed map the position within the map is ignored, so everyone on map 1301 appears at
    // 40, 355. Elsewhere the scaled position is added to the base point.
    if (!record->fixed) {
        place.point.x += Scaled(x);
        place.point.y += Scaled(y);
    }
    return place;
}

TLix_MapForm*& LixMapForm() { return Instance<GamesRegionMapInstances>().Window; }

void InstallRegionMapLinks() { RegionMapSlot().Set(&Instance<GamesRegionMapLinkInstances>().Links); }

TLix_MapForm::TLix_MapForm() {
    SetBounds(0, 0, 800, 600);
    overlay_ = MenuPictureIndex("SMap001");
    ownPicture_ = MenuPictureIndex("inf005");
    memberPicture_ = MenuPictureIndex("inf006");
    destinationPicture_ = MenuPictureIndex("fpoint");
    struct Arrow {
        const char* picture;
        int32_t x, y, tag;
    };
    constexpr std::array<Arrow, 4> arrows{{{"map011", 25, 287, 1}, {"map012", 750, 287, 2},
                                           {"map013", 387, 25, 3}, {"map014", 387, 550, 4}}};
    for (size_t i = 0; i < arrows.size(); ++i) {
        auto* b = new TLix_AddButton(this);
        b->SetBounds(arrows[i].x, arrows[i].y, 25, 25);
        b->Picture = MenuPictureIndex(arrows[i].picture);
        b->Tag = arrows[i].tag;
        b->Visible = true;
        b->OnTagClick = [this](int32_t tag) { Scroll(tag); };
        Arrows[i] = b;
    }
    Visible = false;
}

std::optional<RegionPlace> TLix_MapForm::MapPosition(int32_t mode, int32_t mapId, int32_t x, int32_t y) {
    const std::optional<RegionPlace> place = RegionMapPlace(mapId, x, y);
    if (!place) return std::nullopt;
    // Mode 1 also changes the window: it selects the picture and centres the view on the point,
    // half of 800 by 600 to each side. Other modes only compute the place. The view is not limited
    // here: point 40, 355 gives ViewLeft -360, which a later Scroll(0) brings back to 0.
    if (mode == 1 && place->kind >= 1 && place->kind <= 4) {
        const RegionArt& p = kPictures[static_cast<size_t>(place->kind - 1)];
        RegionPicture = MenuPictureIndex(p.name);
        PictureWidth = p.width;
        PictureHeight = p.height;
        ViewLeft = place->point.x - 400;
        ViewTop = place->point.y - 300;
    }
    return place;
}

// The order matters. The own place comes first because it sets OwnKind, the picture and the view;
// the destination and the members are then compared with OwnKind, and Scroll(0) at the end pulls
// the centred view back inside the picture.
void TLix_MapForm::Open() {
    if (MenuHandler() != nullptr) MenuHandler()->SetFocus(this);
    SetVisible(true);
    const OwnSpot own = OwnAvatarSpot();
    Own = {};
    // Stays 0 when the own map has no place. Each map that has a record also has a nonzero kind,
    // so no destination or member can match then.
    OwnKind = 0;
    if (const std::optional<RegionPlace> p = MapPosition(1, own.mapId, own.x, own.y)) {
        Own = p->point;
        OwnKind = p->kind;
    }
    Destination = {};
    const LocatedPlace& located = LastLocated();
    if (located.MapId != 0 && IsRegionMap(located.MapId))
        if (const std::optional<RegionPlace> p = MapPosition(0, located.MapId, located.X, located.Y))
            if (p->kind == OwnKind) Destination = p->point;
    UpdateMembers();
    Scroll(0);
}

void TLix_MapForm::UpdateMembers() {
    // Marker i keeps slot i, and a skipped one stays at 0, 0, which Draw takes as nothing to show.
    // Clearing first removes members who have left or changed region since the last update.
    Members.fill({});
    const MapMarkerTable& table = MapMarkers();
    for (size_t i = 0; i < table.Count && i < Members.size(); ++i) {
        const auto& [mapId, x, y] = table.Markers[i];
        if (mapId == 0 || !IsRegionMap(mapId)) continue;
        const std::optional<RegionPlace> p = MapPosition(0, mapId, x, y);
        if (p && p->kind == OwnKind) Members[i] = p->point;
    }
}

void TLix_MapForm::Scroll(int32_t tag) {
    switch (tag) {
        case 1: ViewLeft -= 80; break;
        case 2: ViewLeft += 80; break;
        case 3: ViewTop -= 60; break;
        case 4: ViewTop += 60; break;
        default: break;
    }
    // Any tag outside 1 to 4 moves nothing and just applies these limits. The 1100 by 650 picture
    // allows ViewLeft 0 to 300 and ViewTop 0 to 50, while the 600-high pictures never move
    // vertically. Taking the maximum with 0 last keeps the view at 0 even for a picture smaller
    // than the window.
    ViewLeft = std::max(0, std::min(ViewLeft, PictureWidth - 800));
    ViewTop = std::max(0, std::min(ViewTop, PictureHeight - 600));
}

void TLix_MapForm::Draw(Tqo_MenuHandler& handler) {
    // Starts a new record of this pass, so frame_ describes only what the latest call drew, even
    // when the window is hidden.
    frame_ = Frame{};
    if (!Visible) return;
    frame_.drawn = true;
    DrawMenuPictureRect(RegionPicture, 0, 0, platform::Rect{ViewLeft, ViewTop, ViewLeft + 800, ViewTop + 600}, false);
    DrawMenuPicture(overlay_, 0, 0, true);
    // The markers are drawn only in passes where the random draw gives 1, which makes them flicker
    // over a steady map.
    if (Random().Next(2) == 1) {
        frame_.markers = true;
        // The own place follows the avatar while the map is open.
        const OwnSpot own = OwnAvatarSpot();
        // Uses RegionMapPlace and not MapPosition in mode 1, which would centre the view again on
        // each pass and undo the player's scrolling.
        const std::optional<RegionPlace> p = RegionMapPlace(own.mapId, own.x, own.y);
        Own = p ? p->point : RegionPoint{};
        const RegionPoint view{ViewLeft, ViewTop};
        // Subtracting the view's corner gives the screen point: with the view at 200, 0 the
        // picture point 311, 183 is drawn at 111, 183.
        auto at = [&view](RegionPoint p) { return RegionPoint{p.x - view.x, p.y - view.y}; };
        if (Own != RegionPoint{}) {
            frame_.own = at(Own);
            DrawMenuPictureRect(ownPicture_, frame_.own->x, frame_.own->y, platform::Rect{12, 0, 24, 12}, true);
        }
        for (const RegionPoint& m : Members) {
            if (m == RegionPoint{}) continue;
            const RegionPoint s = at(m);
            ++frame_.members;
            DrawMenuPictureRect(memberPicture_, s.x, s.y, platform::Rect{12, 0, 24, 12}, true);
        }
        if (Destination != RegionPoint{}) {
            frame_.destination = at(Destination);
            DrawMenuPictureRect(destinationPicture_, frame_.destination->x, frame_.destination->y,
                                platform::Rect{0, 0, 12, 12}, true);
        }
    }
    // No mouse test is needed, as the window covers the whole 800 by 600 area.
    handler.SetHovered(this);
    Tqo_Form::Draw(handler);
}

}  // namespace qc
