// Tqo_HorseForm: the stable. It shows the horses waiting there one at a time (name,
// stamina, claim fee, tameness and the animated figure) and claims the shown one for its
// fee (159/6). A single instance created on first use and kept; not modal.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

// One 22-byte stable record.
struct StableHorse {
    uint8_t Id = 0;
    uint8_t Kind = 0;  // 1-6
    ByteString Name;
    uint16_t Stamina = 0, MaxStamina = 0;
    uint8_t Tameness = 0;
};

class Tqo_HorseForm : public Tqo_Form {
public:
    static constexpr int32_t kRecords = 4, kRecordSize = 22;

    Tqo_HorseForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Whole records of kinds 1-6, at most four; anything else is dropped with a log line.
    void SetList(const ByteString& payload);
    void Open();
    void ShowPrevious();
    void ShowNext();
    void Claim();
    // The figure of the shown horse: the kind's sprite, the ridden variant (+6) for the own
    // figures 6-8 and 132-134.
    int32_t ShownSprite() const;

    int32_t Count = 0;
    std::array<StableHorse, kRecords> Records{};
    std::array<int32_t, kRecords> Fees{};
    uint8_t Lowest = 0, Highest = 0;
    int32_t Shown = 0;
    uint32_t LastFrameTime = 0;
    int32_t Frame = 0;
};

Tqo_HorseForm*& Qo_HorseForm();
// The stable message (172/8 with its records): creates the window when missing, fills and
// opens it.
void OpenHorseStable(const ByteString& records);

}  // namespace qc
