// The numbered server notices: 313 fixed texts (indexes 0 to 312) that the notice
// messages name by number, and the five parameter records a notice message may carry.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"

namespace qc {

inline constexpr int kNoticeCount = 313;

struct TNetSimpleMessage {
    int32_t Value = 0;
    ByteString Text;
};

// Filled once at start-up, before the first server message.
void InitNoticeTable();
// The entry's text; empty above 312 or for an empty entry. Never fails.
ByteString GetNoticeText(uint16_t index);

std::array<TNetSimpleMessage, 5>& NoticeParams();
void ClearNoticeParams();

}  // namespace qc
