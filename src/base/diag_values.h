// Lines of a flood, made only when they are written. A caller that may log one line per
// received record (a dropped record) gives the line as a pattern and its values: the line
// is `pattern` with each '#' replaced by the next value in decimal (a '#' past the last
// value stays as it is). Its kind is `kind`, taken as it is. The repeat limit of diag.h
// is checked first, so a suppressed line costs its count and a copy of its values, not
// its formatting; the count's line shows the latest one made from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/diag.h"

namespace qc {

// The most values a pattern takes; later ones are not used.
constexpr size_t kLogMaxValues = 6;

void LogErrorValues(std::string_view kind, std::string_view pattern, std::initializer_list<uint64_t> values);

// The line a pattern and its values make.
std::string LogValuesText(std::string_view pattern, const uint64_t* values, size_t count);

}  // namespace qc
