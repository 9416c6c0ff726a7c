// Weather: a field of small 8-bit pictures drawn over the map each frame (snow, rain,
// leaves, flowers, maple leaves, ice, flames, the twelve set, confetti bursts). They fall
// with a sideways sway, lie on the ground a while and start again at the top. The scene
// weather (kinds 1-9) follows the map, the calendar and the player's option; the burst
// effect (kind 10) is fired by its window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qc {

class Tqo_Mem8bit;
class Tqo_PlainPic;

struct WeatherCamera {
    int32_t left = 0, top = 0;
};

class TB_WeatherManager;

struct TB_WeatherElement {
    uint8_t Density = 0;
    bool Landed = false;
    int32_t GroundTime = 0;
    uint8_t WeatherKind = 0;
    int32_t BaseX = 0, BaseY = 0;  // map pixels (screen pixels for kind 10)
    int32_t PosX = 0, PosY = 0;
    int32_t Group = 0;
    int32_t SwayAmplitude = 0;
    int32_t FallDistance = 0;
    uint8_t PicGroup = 0, Frame = 0;
    uint32_t StartTick = 0;
    uint32_t Period = 1;
    bool Active = false;  // kind 10

    // One frame of movement with the sway table of its manager.
    void Move(const std::vector<double>& sway, const WeatherCamera& camera, uint32_t now);
    void GroundStep(const WeatherCamera& camera, uint32_t now);
};

class TB_WeatherManager {
public:
    TB_WeatherManager();
    ~TB_WeatherManager();
    TB_WeatherManager(const TB_WeatherManager&) = delete;
    TB_WeatherManager& operator=(const TB_WeatherManager&) = delete;

    // Kind 0 empties the elements (the pictures stay); kinds 1-10 build them anew. Kinds
    // past 10 are refused.
    void SetWeather(uint8_t kind, uint8_t density);
    // Once per frame: the automatic scene weather (kinds 0 and 1), movement and drawing.
    // `target` may be null (nothing is drawn).
    void UpdateAndDraw(Tqo_PlainPic* target, const WeatherCamera& camera, uint32_t now);
    // Moves every element one frame (kind 10 only the active ones).
    void MoveElements(const WeatherCamera& camera, uint32_t now);
    // Fires half 1 or 2 of the kind-10 elements at (x, y).
    void Burst(int half, int32_t x, int32_t y, uint32_t now);

    std::string ArchiveName;
    std::vector<TB_WeatherElement> Elements;
    std::vector<std::vector<std::unique_ptr<Tqo_Mem8bit>>> Pictures;
    std::vector<double> SwayTable;
    uint8_t WeatherKind = 0;
    bool MapAllows = false;

private:
    void BuildElements(uint8_t density, uint8_t kind, const WeatherCamera& camera, uint32_t now);
    void LoadPictures(uint8_t kind);
};

// Element count of a kind at a density (0 for a density outside 1-3 of kinds 1-9).
int32_t WeatherElementCount(uint8_t kind, uint8_t density);
// The picture name of group g (from 1) and frame f (from 0) of a kind; empty when none.
std::string WeatherPictureName(uint8_t kind, int32_t group, int32_t frame);
bool MapHasWeather(int32_t mapId);
uint8_t MapWeatherDensity(int32_t mapId);
bool IsWeatherTime(int32_t doubleHour);
bool MapAllowsWeather(uint8_t kind, int32_t mapId);
// Starts or stops the scene weather for a map entered, by the map, the calendar and the
// player's weather option.
void UpdateSceneWeather(int32_t mapId);
// The same, then the manager's map flag from the map (a map the character is on again after
// a ride or a move).
void RefreshMapWeather(int32_t mapId);

// The weather the server set (its kind and density bytes), kept for the run: a move off
// a map where it is allowed brings it back.
struct WeatherSetting {
    uint8_t Kind = 0;
    uint8_t Density = 0;
};
WeatherSetting& ServerWeather();

// On a move or a map entry: the weather the new map takes (see there).
void FollowMapWeather(int32_t mapId);

// The scene weather and the burst effect (null while none).
std::unique_ptr<TB_WeatherManager>& SceneWeather();
std::unique_ptr<TB_WeatherManager>& BurstWeather();

}  // namespace qc
