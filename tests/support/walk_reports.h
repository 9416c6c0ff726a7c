// Hands the walk legs the world reports to the test, for the length of a scope.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "base/links.h"
#include "world/qo_manmanager.h"

namespace qc::test {

class WalkReportsTo final : public WalkReportLinks {
public:
    explicit WalkReportsTo(std::function<void(int32_t x, int32_t y)> sink) : sink_(std::move(sink)) {}
    void ReportWalk(int32_t x, int32_t y) override { sink_(x, y); }

private:
    std::function<void(int32_t x, int32_t y)> sink_;
    ScopedLinks<WalkReportLinks> scope_{WalkReportSlot(), *this};
};

}  // namespace qc::test
