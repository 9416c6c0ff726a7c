/*
 * Chooses, builds, moves and draws the falling weather over a map. Map tables and the scene's
 * switches pick a kind from 0 to 10 and a density; SetWeather then builds a fresh set of elements
 * together with the pictures they index, so a change of kind starts over. From then on each
 * UpdateAndDraw call first checks whether the weather of kind 1 should start or stop, then moves
 * the elements by elapsed ticks, then draws them. Kind 10 is the exception: its elements lie
 * inactive until Burst wakes half of them, and they use screen positions rather than map
 * positions.
 */
#include "scene/weather.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_elm.h"
#include "world/qo_mapctrl.h"

namespace qc {

// The accessors below return references to these members, so callers create, replace or reset a
// manager in place. Either pointer may be null, which means that no such weather exists, and every
// use here tests it first.
struct SceneWeatherInstances {
    std::unique_ptr<TB_WeatherManager> Scene, Burst;
    WeatherSetting Setting;
};

std::unique_ptr<TB_WeatherManager>& SceneWeather() { return Instance<SceneWeatherInstances>().Scene; }
std::unique_ptr<TB_WeatherManager>& BurstWeather() { return Instance<SceneWeatherInstances>().Burst; }
WeatherSetting& ServerWeather() { return Instance<SceneWeatherInstances>().Setting; }

namespace {

struct MapRange {
    int32_t first, last;
};

// Both ends of a range count, so a single map is written with the same number twice. N comes from
// the table itself, so rows can be added without changing a length elsewhere.
template <size_t N>
bool InMaps(int32_t id, const MapRange (&ranges)[N]) {
    for (const MapRange& r : ranges)
        if (id >= r.first && id <= r.last) return true;
    return false;
}

constexpr MapRange kDensity1[] = {
    {66, 66}, {1200, 1200}, {1306, 1308}, {1500, 1500}, {1602, 1603}, {1900, 1901}, {1907, 1907},
    {2100, 2102}, {2107, 2108}, {2200, 2201}, {2203, 2203}, {2300, 2303}, {2400, 2402}, {2500, 2501},
    {2806, 2810}, {3000, 3000}, {3100, 3100}, {3305, 3306}, {3501, 3501}, {3701, 3701}, {4000, 4000},
    {4100, 4100}, {4200, 4200}, {4300, 4300}, {4400, 4400}, {4500, 4500}, {4600, 4600}, {5100, 5100},
    {5200, 5200}, {8000, 8000}, {9501, 9522},
};
constexpr MapRange kDensity2[] = {
    {20, 24}, {1000, 1000}, {1300, 1305}, {2800, 2803}, {3300, 3304}, {5000, 5000}, {6000, 6000},
    {8100, 8106}, {21000, 21007}, {22000, 22006},
};
constexpr MapRange kDensity3[] = {{1400, 1401}, {2000, 2000}, {3200, 3201}, {9122, 9122}, {10100, 10102}};

constexpr MapRange kKind2Maps[] = {{1400, 1401}, {3200, 3202}, {9122, 9122}, {10100, 10109}};
constexpr MapRange kOtherKindMaps[] = {
    {66, 66}, {1000, 1000}, {1100, 1100}, {1200, 1200}, {1300, 1305}, {1500, 1502}, {1510, 1510},
    {1600, 1602}, {1700, 1700}, {1900, 1901}, {2000, 2000}, {2100, 2102}, {2108, 2108}, {2200, 2201},
    {2203, 2203}, {2300, 2303}, {2400, 2402}, {2449, 2449}, {2500, 2501}, {2800, 2803}, {2806, 2810},
    {3000, 3000}, {3100, 3100}, {3300, 3304}, {3400, 3400}, {3404, 3404}, {3500, 3502}, {3701, 3701},
    {3706, 3706}, {3800, 3800}, {3802, 3802}, {3809, 3809}, {4000, 4000}, {4100, 4100}, {4200, 4200},
    {4300, 4302}, {4500, 4501}, {4600, 4600}, {4802, 4802}, {4901, 4901}, {5000, 5000}, {5100, 5100},
    {5200, 5200}, {5301, 5302}, {6000, 6000}, {6100, 6100}, {6200, 6200}, {6301, 6301}, {6400, 6400},
    {6450, 6450}, {7000, 7000}, {7101, 7102}, {7201, 7202}, {7301, 7301}, {7303, 7303}, {7305, 7305},
    {8000, 8000}, {8100, 8106}, {9000, 9000}, {9121, 9121}, {9123, 9124}, {9501, 9524}, {10200, 10201},
    {10300, 10301}, {10307, 10307}, {10309, 10309}, {10400, 10400}, {10701, 10706}, {21000, 21009},
    {22000, 22007},
};

constexpr int32_t kSway[] = {2, 4, 6, 8, 10};
constexpr int32_t kFall[] = {60, 70, 80, 90, 100};
constexpr int32_t kGroundLines[] = {150, 250, 250, 400, 450};

// Results are used directly as array indexes, as in kSway[Draw(5)], so the code relies on values
// from 0 to n - 1.
int32_t Draw(int32_t n) { return Random().Next(n); }
// With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Without a map control the camera is default-constructed, so callers need no null test of their
// own.
WeatherCamera CurrentCamera() {
    if (!MapCtrl()) return {};
    return {MapCtrl()->CameraLeft, MapCtrl()->CameraTop};
}

bool InStormBattle() {
    BattleService& battle = Context().Battle();
    if (battle.RunningFightKind() != 3) return false;
    const int32_t group = battle.WarMapNumber();
    return group >= 5633 && group <= 5640;
}

bool SineSway(uint8_t kind) { return kind == 1 || kind == 2 || (kind >= 4 && kind <= 6) || kind == 10; }

// Draws how long one fall cycle lasts and how long an element stays on the ground, both in the
// units of TickNow. Kinds 4, 5, 6 and 9 reach the last branch, where the period spreads from 600
// to 4599; that is the only branch whose periods can clearly pass the 3000 tested in Move.
void PeriodsOf(uint8_t kind, uint32_t& period, int32_t& ground) {
    if (kind == 1 || kind == 2) {
        period = 3000 + static_cast<uint32_t>(Draw(500));
        ground = 1000 + Draw(500);
    } else if (kind == 3 || kind == 7 || kind == 8) {
        period = 50 + static_cast<uint32_t>(Draw(150));
        ground = 200 + Draw(300);
    } else if (kind == 10) {
        period = 600 + static_cast<uint32_t>(Draw(1000));
        ground = 1500 + Draw(800);
    } else {
        period = 600 + static_cast<uint32_t>(Draw(4000));
        ground = 1500 + Draw(800);
    }
}

int32_t GroupCount(uint8_t kind) { return kind == 10 ? 7 : 5; }
int32_t FrameCount(uint8_t kind) {
    if (kind <= 3) return 4;
    if (kind <= 6 || kind == 10) return 6;
    return 5;
}

const char* ArchiveOf(uint8_t kind) {
    switch (kind) {
    case 1: case 2: return "pic\\ItemNpc1.mrg";
    case 3: case 4: case 5: case 6: return "pic\\ItemNpc3.mrg";
    case 7: case 8: return "pic\\Twelve2.mrg";
    case 9: return "pic\\Twelve.mrg";
    default: return "pic\\ItemNpc6.mrg";
    }
}

}  // namespace

// The density only matters for kinds 1 to 9: kind 1 at density 3 gives 700 elements, kind 9 at
// density 2 gives 25. Kind 10 needs its fixed 200 because Burst splits them into two halves of
// 100. Anything out of range gives 0, which leaves the weather without elements.
int32_t WeatherElementCount(uint8_t kind, uint8_t density) {
    if (kind == 10) return 200;
    if (kind < 1 || kind > 9 || density < 1 || density > 3) return 0;
    static constexpr int32_t kMany[] = {200, 400, 700}, kFew[] = {8, 25, 50};
    const bool few = (kind >= 4 && kind <= 6) || kind == 9;
    return (few ? kFew : kMany)[density - 1];
}

// Builds the archive entry name from a group g counted from 1 and a frame f counted from 0. For
// kinds 3, 7 and 8 only frame 0 depends on the group: kind 3 gives "rain2" for group 2, frame 0,
// but "rain11" for frame 1 of every group. Kinds 4 to 6 keep the group in all frames, so kind 4,
// group 2, frame 3 is "leaf23".
std::string WeatherPictureName(uint8_t kind, int32_t g, int32_t f) {
    const std::string G = std::to_string(g);
    switch (kind) {
    case 1: case 2: return "snow" + G + "_" + std::to_string(f + 1);
    case 3: return f == 0 ? "rain" + G : "rain" + std::to_string(f + 10);
    case 4: case 5: case 6: {
        const char* stem = kind == 4 ? "leaf" : kind == 5 ? "flower" : "maple";
        return f == 0 ? stem + G : stem + std::to_string(10 * g + f);
    }
    case 7: return f == 0 ? "Ice" + G : "Ice" + std::to_string(f + 10);
    case 8: return f == 0 ? "Flame" + G : "Flame" + std::to_string(f + 10);
    case 9: {
        // Frames 1 and 4 share the offset 34 and so the same picture: group 1 gives "Twelve35" for
        // both.
        static constexpr int32_t kAdd[] = {30, 34, 38, 41, 34};
        return f >= 0 && f < 5 ? "Twelve" + std::to_string(g + kAdd[f]) : std::string();
    }
    // Group 1, frame 0 is "Piece010": the group and the frame follow "Piece0" directly.
    case 10: return "Piece0" + G + std::to_string(f);
    default: return {};
    }
}

bool MapHasWeather(int32_t mapId) { return MapWeatherDensity(mapId) != 0; }

// Returns the density of the first table that holds the map, so a map entered in two tables would
// take the lower one. 0 means that the map has no weather of kind 1.
uint8_t MapWeatherDensity(int32_t mapId) {
    if (InMaps(mapId, kDensity1)) return 1;
    if (InMaps(mapId, kDensity2)) return 2;
    if (InMaps(mapId, kDensity3)) return 3;
    return 0;
}

bool IsWeatherTime(int32_t h) { return h == 0 || h == 1 || h == 5 || h == 6 || h == 7 || h == 11; }

// Kind 2 is limited to the first table, while the other kinds may use both. These tables are
// separate from the density tables: map 3202 allows kind 2 here although its MapWeatherDensity is
// 0.
bool MapAllowsWeather(uint8_t kind, int32_t mapId) {
    if (InMaps(mapId, kKind2Maps)) return true;
    return kind != 2 && InMaps(mapId, kOtherKindMaps);
}

void RefreshMapWeather(int32_t mapId) {
    UpdateSceneWeather(mapId);
    // UpdateSceneWeather may just have destroyed the manager, so the pointer has to be tested
    // again.
    if (SceneWeather()) SceneWeather()->MapAllows = MapHasWeather(mapId);
}

// Has three outcomes. If map, hour and switch all agree, the manager is made when needed and
// rebuilt with kind 1. If the switch is on but the map or hour does not fit, the manager is
// destroyed. If the switch is off or there is no scene, an existing manager stays with kind 0 and
// no elements, and its MapAllows is kept current because UpdateAndDraw uses it to decide on a
// restart.
void UpdateSceneWeather(int32_t mapId) {
    Tqo_SceneCtrl* scene = SceneCtrl();
    const bool on = scene && scene->WeatherOn;
    std::unique_ptr<TB_WeatherManager>& weather = SceneWeather();
    if (MapHasWeather(mapId) && scene && IsWeatherTime(scene->DoubleHour) && on) {
        if (!weather) weather = std::make_unique<TB_WeatherManager>();
        weather->MapAllows = true;
        weather->SetWeather(1, MapWeatherDensity(mapId));
        return;
    }
    if (!weather) return;
    if (on) {
        weather.reset();
        return;
    }
    weather->MapAllows = MapHasWeather(mapId);
    // The density has no effect with kind 0, since SetWeather returns before using it.
    weather->SetWeather(0, 2);
}

// While a scene weather exists, a new map takes the scene weather of its own (kind 1), or
// the server's weather when the current map allows its kind, or none.
void FollowMapWeather(int32_t mapId) {
    std::unique_ptr<TB_WeatherManager>& weather = SceneWeather();
    if (!weather) return;
    if (weather->WeatherKind == 1) {
        RefreshMapWeather(mapId);
        return;
    }
    Tqo_SceneCtrl* scene = SceneCtrl();
    const WeatherSetting& setting = ServerWeather();
    // The test reads the scene's CurrentMapId, not the mapId argument, so that field must already
    // name the new map when this runs.
    if (scene != nullptr && MapAllowsWeather(setting.Kind, scene->CurrentMapId)) {
        weather->SetWeather(setting.Kind, setting.Density);
        if (scene->LightningOn) scene->LightningTick = TickNow();
    } else {
        weather->SetWeather(0, 2);
        if (scene != nullptr) scene->LightningTick = 0;
    }
}

// ---- elements ----------------------------------------------------------------------------

void TB_WeatherElement::GroundStep(const WeatherCamera& camera, uint32_t now) {
    const double d = static_cast<double>(now - StartTick) / std::max(GroundTime, 1);
    if (d >= 1) {
        StartTick = now;
        Landed = false;
        Frame = 0;
        if (WeatherKind == 10) {
            Active = false;
            return;
        }
        // A finished element is reused rather than removed: it re-enters at or up to 199 pixels
        // above the top of the view, so the number of elements stays constant.
        BaseX = camera.left - 200 + Draw(1200);
        BaseY = camera.top - Draw(200);
        PosX = BaseX;
        PosY = BaseY;
        return;
    }
    const int32_t n = Nearest((WeatherKind == 10 ? 11.0 : 10.0) * d);
    Frame = static_cast<uint8_t>(WeatherKind == 10 ? std::min(n / 2, 5) : std::min(n / 3, 3));
}

void TB_WeatherElement::Move(const std::vector<double>& sway, const WeatherCamera& camera, uint32_t now) {
    // The signed difference skips an element whose start lies in the future and still works when
    // the tick counter wraps round.
    if (static_cast<int32_t>(now - StartTick) < 0) return;
    if (Landed) {
        GroundStep(camera, now);
        return;
    }
    if (WeatherKind == 10) {
        // Kind 10 plays its frames while falling, so the ground step runs in the air too and may
        // switch the element off.
        GroundStep(camera, now);
        if (!Active) return;
    }
    // A battle against the map NPC groups 5633-5640 (fight kind 3, the group is the
    // battle's map value) makes the slow weather fall faster.
    if (Period > 3000 && InStormBattle()) Period -= 3000;
    // t is the share of the current fall cycle. For group 2 of a swaying kind, with amplitude 6
    // and fall 80, t = 0.25 reads sway entry 250, which is 1, and puts the element 6 right of and
    // 20 below its base.
    double t = static_cast<double>(now - StartTick) / std::max<uint32_t>(Period, 1);
    if (t > 1) {
        StartTick = now;
        // The next cycle starts from the height last reached; without this the element would jump
        // back up at each new period.
        BaseY = PosY;
        t = 0;
    }
    // Keeps the base inside a band 1200 wide around the view, so weather follows a moving camera:
    // a base at left + 1001 comes back at left - 199. Nothing wraps from below, because elements
    // there land sooner or later and re-enter at the top.
    if (WeatherKind != 10) {
        if (BaseX > camera.left + 1000) BaseX -= 1200;
        if (BaseX < camera.left - 200) BaseX += 1200;
        if (BaseY < camera.top - 200) BaseY += 800;
    }
    // The clamp matches the 1001 entries of the table. With an empty table the factor is 1, a
    // constant shift by the amplitude.
    const size_t at = static_cast<size_t>(std::clamp(Nearest(1000 * t), 0, 1000));
    const double factor = at < sway.size() ? sway[at] : 1.0;
    PosX = BaseX + Nearest(factor * SwayAmplitude);
    PosY = BaseY + Nearest(t * FallDistance);
    if (WeatherKind == 10 && PosY > 600) {
        Active = false;
        return;
    }
    // Groups 5 and 6 exist only for kind 10 and share the last line through the clamp.
    const int32_t groundLine = Density == 1 ? 350 : kGroundLines[std::clamp(Group, 0, 4)];
    // Below its line an element has one chance in 50 per move to land, so elements settle at
    // scattered heights instead of along one edge. StartTick then changes meaning from the start
    // of the fall to the start of the stay on the ground.
    if (!Landed && PosY - camera.top > groundLine && Draw(50) == 0) {
        Landed = true;
        StartTick = now;
    }
}

// ---- the manager -------------------------------------------------------------------------

TB_WeatherManager::TB_WeatherManager() = default;
TB_WeatherManager::~TB_WeatherManager() = default;

// Rebuilds everything even when the kind is unchanged, so positions are drawn anew on each call. A
// kind above 10 throws before any member changes. ArchiveName must be set before BuildElements,
// which loads the pictures from it.
void TB_WeatherManager::SetWeather(uint8_t kind, uint8_t density) {
    if (kind > 10) throw RangeError("weather kind " + std::to_string(kind));
    WeatherKind = kind;
    if (kind == 0) {
        Elements.clear();
        return;
    }
    ArchiveName = ArchiveOf(kind);
    BuildElements(density, kind, CurrentCamera(), TickNow());
}

// Fills every group and frame with a picture object, empty if the archive or entry is absent or
// damaged. UpdateAndDraw can therefore dereference any picture whose indexes are in range.
void TB_WeatherManager::LoadPictures(uint8_t kind) {
    Pictures.clear();
    Pictures.resize(static_cast<size_t>(GroupCount(kind)));
    std::unique_ptr<Tqo_MrgFile> archive;
    try {
        archive = OpenArchiveIfPresent(ArchiveName);
    } catch (const GameError&) {
        archive.reset();  // an unreadable archive: the weather moves unseen
    }
    for (int32_t g = 0; g < GroupCount(kind); ++g) {
        auto& frames = Pictures[static_cast<size_t>(g)];
        for (int32_t f = 0; f < FrameCount(kind); ++f) {
            auto pic = std::make_unique<Tqo_Mem8bit>();
            if (archive) {
                const int32_t index = archive->FindEntry(WeatherPictureName(kind, g + 1, f));
                if (index >= 0) {
                    archive->SeekEntry(index, 0);
                    try {
                        pic->LoadFromArchive(*archive, index);
                    } catch (const GameError&) {
                        pic = std::make_unique<Tqo_Mem8bit>();  // a damaged picture stays empty
                    }
                }
            }
            frames.push_back(std::move(pic));
        }
    }
}

void TB_WeatherManager::BuildElements(uint8_t density, uint8_t kind, const WeatherCamera& camera, uint32_t now) {
    const int32_t count = WeatherElementCount(kind, density);
    Elements.assign(static_cast<size_t>(count), TB_WeatherElement{});
    if (count == 0) return;
    SwayTable.assign(1001, 1.0);
    // One full sine turn: entry 250 is 1 and entry 750 is -1. It starts and ends near 0, so the
    // sideways position does not jump between cycles. The other kinds keep 1.0 and fall straight.
    if (SineSway(kind))
        for (size_t i = 0; i <= 1000; ++i) SwayTable[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / 1000);
    LoadPictures(kind);
    // The one random source of the program: no reseeding here, so a seeded run repeats.
    for (int32_t i = 0; i < count; ++i) {
        TB_WeatherElement& e = Elements[static_cast<size_t>(i)];
        e.WeatherKind = kind;
        e.Density = density;
        e.StartTick = now;
        e.Frame = 0;
        // The group selects picture, sway, fall distance and ground line together. Density 1 uses
        // only groups 0 and 1, which fall 60 or 70 per cycle.
        e.Group = kind == 10 ? Draw(7) : density == 1 ? Draw(2) : Draw(5);
        e.PicGroup = static_cast<uint8_t>(e.Group);
        if (kind == 10) {
            // Kind 10 has seven groups but the tables have five entries, so the sway is drawn
            // separately instead of being indexed by group.
            e.SwayAmplitude = kSway[Draw(5)];
            e.FallDistance = 60;
        } else {
            e.SwayAmplitude = kSway[e.Group];
            e.FallDistance = kFall[e.Group];
        }
        PeriodsOf(kind, e.Period, e.GroundTime);
        if (kind == 10) {
            e.BaseX = (i < 100 ? 149 : 501) + Draw(150);
            e.BaseY = 237 - Draw(70);
            // Inactive elements are neither moved nor drawn; Burst replaces this starting position
            // when it wakes them.
            e.Active = false;
        } else {
            e.BaseX = camera.left - 200 + Draw(1200);
            e.BaseY = camera.top - 200 + Draw(800);
        }
        e.PosX = e.BaseX;
        e.PosY = e.BaseY;
    }
}

void TB_WeatherManager::MoveElements(const WeatherCamera& camera, uint32_t now) {
    for (TB_WeatherElement& e : Elements) {
        if (e.WeatherKind == 10 && !e.Active) continue;
        e.Move(SwayTable, camera, now);
    }
}

// Only kinds 0 and 1 are switched here, and only while WeatherRestore is 0; other kinds run on
// until SetWeather is called. In scene mode 3 a running kind 1 is not stopped either. With a null
// target the elements still move but nothing is drawn.
void TB_WeatherManager::UpdateAndDraw(Tqo_PlainPic* target, const WeatherCamera& camera, uint32_t now) {
    if (Tqo_SceneCtrl* scene = SceneCtrl(); scene && scene->WeatherRestore == 0) {
        const bool time = IsWeatherTime(scene->DoubleHour);
        if (WeatherKind == 1 && (!scene->WeatherOn || !time || !MapAllows)) {
            if (scene->SceneMode != 3) SetWeather(0, 2);
        } else if (WeatherKind == 0) {
            if (!(scene->WeatherOn && time && MapAllows)) return;
            SetWeather(1, MapWeatherDensity(scene->CurrentMapId));
        }
    }
    MoveElements(camera, now);
    if (!target) return;
    for (const TB_WeatherElement& e : Elements) {
        if (e.WeatherKind == 10 && !e.Active) continue;
        if (e.PicGroup >= Pictures.size() || e.Frame >= Pictures[e.PicGroup].size()) continue;
        const Tqo_Mem8bit& pic = *Pictures[e.PicGroup][e.Frame];
        // Kind 10 is placed in screen coordinates, so the camera must not be subtracted; the
        // others are stored in map coordinates.
        if (e.WeatherKind == 10) target->Blit(e.PosX, e.PosY, pic, 1);
        else target->Blit(e.PosX - camera.left, e.PosY - camera.top, pic, 1);
    }
}

// Both managers get the same camera and tick, and the burst is drawn last, over the scene weather.
void Tqo_SceneCtrl::DrawWeather(Tqo_PlainPic& view) {
    const WeatherCamera camera = CurrentCamera();
    const uint32_t now = TickNow();
    if (SceneWeather()) SceneWeather()->UpdateAndDraw(&view, camera, now);
    if (BurstWeather()) BurstWeather()->UpdateAndDraw(&view, camera, now);
}

// Half 1 wakes elements 0 to 99 and half 2 elements 100 to 199, so two bursts can run side by
// side. Waking a half that is still falling restarts it at the new place. A manager of another
// kind ignores the call.
void TB_WeatherManager::Burst(int half, int32_t x, int32_t y, uint32_t now) {
    if (WeatherKind != 10 || (half != 1 && half != 2)) return;
    for (size_t i = static_cast<size_t>(100 * (half - 1)); i < static_cast<size_t>(100 * half) && i < Elements.size(); ++i) {
        TB_WeatherElement& e = Elements[i];
        e.Active = true;
        e.StartTick = now;
        e.Frame = 0;
        e.BaseX = x + Draw(150);
        e.BaseY = y - Draw(70);
    }
}

}  // namespace qc
