// The map work: chopping, fishing and mining at the fixed work spots of each map, and
// sowing, tending and harvesting on the twenty field plots of the farm maps (9500-9599).
// It finds the spot under a clicked map point, checks the tool and the character's energy,
// sends the work requests, repeats the work step every 8,000 ms while the player keeps
// working, grows the field plots on the client and keeps the spot and plot state that the
// server reports. It lives as long as the scene controller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace qc {

class TRud_Work {
public:
    static constexpr int32_t kPlots = 20;
    // The last spot of the chop, fish and mine tables.
    static constexpr int32_t kChopSpots = 57, kFishSpots = 53, kMineSpots = 60;
    static constexpr uint32_t kWorkStepMs = 8000;
    static constexpr uint32_t kGrowthStepMs = 4000;

    struct SpotRect {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    struct Plot {
        int32_t Owner = 0;
        uint16_t Seed = 0;    // 0 empty
        uint8_t Stage = 0;    // 0 empty or withered, 1 sown .. 5 ripe
        uint32_t GrowthTime = 0;  // ms into the current stage
    };
    struct WorkResult {
        uint16_t ItemId = 0;
        uint8_t Count = 0;
        int32_t Experience = 0;
        uint8_t Level = 0;
        uint8_t SkillIndex = 0;
    };

    // ---- state ----
    int32_t ZoneWorkType = -1;  // 1 chop, 2 fish, 3 mine, 4 field; -1 none
    int32_t CurrentSpot = 0;    // the spot or plot of the work in progress, 0 none
    uint8_t WorkKind = 0;       // the running work for the failure texts
    uint32_t WorkBase = 0, WorkCarried = 0;
    uint32_t PlotBase = 0, PlotCarried = 0;
    std::array<Plot, kPlots + 1> Plots{};  // plots 1..20
    // Set when a captured work activity resumes after a reconnect: mine spot 59 then does
    // not ask for the level-100 mining skill.
    bool MiningExempt = false;
    // The last result the server gave (the skill values apply even to a failure).
    std::optional<WorkResult> LastResult;

    TRud_Work();
    // The spot rectangle of table 1-3 (chop, fish, mine), null outside the table. The
    // known spots are built in; map data sets the others.
    const SpotRect* SpotRectOf(int32_t table, int32_t spot) const;
    void SetSpotRect(int32_t table, int32_t spot, const SpotRect& rect);
    // The first spot index and the count of spots that map `map` may use in `table`.
    static std::pair<int32_t, int32_t> SpotRange(int32_t map, int32_t table);
    // 1 chop, 2 fish, 3 mine, 4 sow (a seed), 5 tend (a farming tool), 0 any other item.
    static int32_t ToolWorkType(int32_t itemId);

    // Types 1-3: the first spot of the own map's range whose rectangle holds the point, -1
    // none; type 4: the plot under the mouse, or the remembered one while working
    // automatically.
    int32_t FindWorkSpotAt(int32_t x, int32_t y, int32_t workType) const;
    // Starts work at a map point with the tool; true when a request was sent (or the tool
    // starts nothing here).
    bool BeginWorkAt(int32_t x, int32_t y, int32_t toolId, uint16_t variant, uint8_t itemByte);
    // The per-frame repeat while the own character does map work, and the tended plot's
    // growth; the other plots' growth on the farm maps.
    void WorkTick(int32_t toolId, uint16_t variant, uint8_t itemByte);
    void FarmTick(int32_t toolId, uint16_t variant, uint8_t itemByte);
    void Harvest(int32_t toolId, uint16_t variant, uint8_t itemByte);
    void GrowPlots();
    void StopWork();
    void ResetWork();
    static bool HasWorkEnergy();

    // ---- what the server reports ----
    void ApplyWorkResult(uint16_t itemId, uint8_t count, int32_t experience, uint8_t level, uint8_t skillIndex);
    // Plots outside 1..20 are not the zone's: these do nothing for them.
    void RecordSowing(int32_t player, int32_t plot, uint16_t seed);
    void SetPlotFlag(int32_t player, int32_t plot);
    void SetPlotStage(int32_t plot, uint8_t stage);
    // The plot's stage, seed and growth seconds; a sown plot of an owner above 30,000,000
    // keeps what it has.
    void SetPlot(int32_t plot, uint8_t stage, uint16_t seed, uint8_t seconds);
    // Table 1-3 and a spot of it: stores 1 for any value other than 0; 0 also ends the
    // work there (cursor, work state and the ground's work picking).
    void SetSpotFlag(int32_t table, int32_t spot, uint32_t value);
    bool SpotFlag(int32_t table, int32_t spot) const;

    const Plot* PlotAt(int32_t plot) const;

private:
    Plot* MutablePlot(int32_t plot);
    void SendStep(int32_t toolId, uint16_t variant, uint8_t itemByte);
    std::array<SpotRect, kChopSpots + 1> chopRects_{};
    std::array<SpotRect, kFishSpots + 1> fishRects_{};
    std::array<SpotRect, kMineSpots + 1> mineRects_{};
    std::array<uint8_t, kChopSpots + 1> chopFlags_{};
    std::array<uint8_t, kFishSpots + 1> fishFlags_{};
    std::array<uint8_t, kMineSpots + 1> mineFlags_{};
    struct SpotSlot {
        SpotRect* Rect = nullptr;
        uint8_t* Flag = nullptr;
    };
    SpotSlot Slot(int32_t table, int32_t spot);
};

}  // namespace qc
