// The work zone: the kind of work done at its spots (1 chopping, 2 fishing, 3 mining, 4
// farming or seed gathering), which spots can be worked now, and its twenty field plots.
// This is its least form: what the server's work answers write; walking to the spots,
// their pictures and the automatic work that reads it come with the work zone's maps.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>
#include <optional>
#include <utility>

namespace qc {

class TRud_Work {
public:
    static constexpr int32_t kPlots = 20;

    struct Plot {
        int32_t Owner = 0;
        uint16_t Seed = 0;
        uint8_t Stage = 0;  // growth stage, 0 empty
        bool Tended = false;
        uint8_t Value = 0;
        uint16_t Word = 0;
        uint32_t Time = 0;  // the last byte of its values x 1000
    };
    struct WorkResult {
        uint16_t ItemId = 0;
        uint8_t Count = 0;
        int32_t WorkValue = 0;
        uint8_t SkillValue = 0;
        uint8_t SkillNumber = 0;
    };

    uint8_t WorkKind = 0;
    std::array<Plot, kPlots + 1> Plots{};  // plots 1..20
    // The last attempt's result as the server gave it.
    std::optional<WorkResult> LastResult;

    void ApplyWorkResult(uint16_t itemId, uint8_t count, int32_t workValue, uint8_t skillValue, uint8_t skillNumber);
    // Plots outside 1..20 are not the zone's: these do nothing for them.
    void RecordSowing(int32_t player, int32_t plot, uint16_t seed);
    void SetPlotFlag(int32_t player, int32_t plot);
    void SetPlotStage(int32_t plot, uint8_t stage);
    void SetPlotValues(int32_t plot, uint8_t first, uint8_t last, uint16_t value);
    // Stores 1 for any value other than 0.
    void SetSpotAvailability(int32_t kind, int32_t spot, uint32_t value);
    bool SpotAvailable(int32_t kind, int32_t spot) const;
    void StopWork();
    void ClearTarget();

private:
    Plot* PlotAt(int32_t plot);
    // The spots of byte-sized kinds and numbers (all the server's records name) in one flat
    // table, made on first use: a record of thousands of spots costs no searching; others
    // in the map.
    std::vector<uint8_t> byteSpots_;
    std::map<std::pair<int32_t, int32_t>, uint8_t> spots_;
};

}  // namespace qc
