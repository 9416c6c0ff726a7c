// TLix_LogoutStudy: the choice of one of the own character's martial arts to practise
// while logged out. A clicked row runs the client's requirement checks (each refusal says
// why in the message log); the study button uses up the study item and sends the choice.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class TLix_Scroll2;

inline constexpr uint16_t kLogoutStudyItem = 37368;

// What the checks read of the own character and the art tables.
struct LogoutStudyFacts {
    bool castrated = false;
    uint8_t category = 0;       // the art's category (1 sect arts, 2 special arts)
    bool artKnown = false;      // the art has an attribute record
    std::vector<int> basicArts; // its basic arts, numbered from 1
    std::array<uint16_t, 15> basicLevels{};
    std::array<int32_t, 15> basicValues{};
    bool holdsBypassItem = false;  // item 40787
    int64_t maxJing = 0, maxQi = 0, maxShen = 0;
    int64_t combatExp = 0, jianghuExp = 0;
    int composure = 0, alertness = 0, sectSkill = 0;
    int sectId = 0;
    std::function<bool(uint16_t item)> carries;
    int32_t onlineCounter = 0;
};

struct LogoutStudyVerdict {
    bool accepted = false;
    std::vector<ByteString> notes;  // in the order they were given
};

// The checks for studying `art` at `level` (the full 16-bit level).
LogoutStudyVerdict CheckLogoutStudy(const LogoutStudyFacts& facts, uint16_t art, uint16_t level);
// The facts as the own character and the art tables give them for `art`.
LogoutStudyFacts OwnLogoutStudyFacts(uint16_t art);

class TLix_LogoutStudy final : public Tqo_Form {
public:
    struct Row {
        ByteString name;
        uint16_t art = 0;
        uint16_t level = 0;
        int32_t proficiency = 0;
    };

    TLix_LogoutStudy();
    ~TLix_LogoutStudy() override;

    void Open();
    void Close();
    void StartStudy();
    // Runs the checks with the notes they give; a refusal clears the selection.
    bool CheckStudy(uint16_t art, uint16_t level);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The first row shown: the scroll position.
    int32_t FirstRow() const;

    // The server's art table (50/23) while the martial-art point window is not open:
    // art id, level and value, entry by entry.
    struct ArtTableEntry {
        uint16_t art = 0, level = 0;
        int32_t value = 0;
    };
    static constexpr size_t kArtTableEntries = 50;
    // Stores the records in entries 0, 1, 2 ...; a 51st record is a range error.
    void FillArtTable(const std::vector<ArtTableEntry>& records);
    std::array<ArtTableEntry, kArtTableEntries> ArtTable{};

    std::vector<Row> Rows;
    int32_t Selected = -1;
    std::unique_ptr<TLix_Scroll2> Scroll;
};

TLix_LogoutStudy*& LogoutStudyWindow();
// Creates the window when none is open, registers it and opens it.
void OpenLogoutStudy();

}  // namespace qc
