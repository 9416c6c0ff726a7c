// The tool groups that a voucher (item 58239) buys at the tool merchant: hovering a group
// names its tools beside the list, choosing one asks "确定要兑换" with those names and OK
// sends the exchange with the group's option (line + 2).
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

// The names of group 1-27's tools joined by ","; empty outside 1-27.
ByteString ToolGroupNames(int32_t group);
void ChooseToolGroup(int32_t line);
void ConfirmToolGroup(bool ok, int32_t tag);
// Hover procedure (index 0-26): the group's tool names at (Left + 220, Top + 120 + 20k).
void ShowToolGroupItems(int32_t index);
// The Tianqin weapon services: line 1 makes a Tianqin weapon (the recipe window for tool
// item 201), line 2 strengthens one (the inlay window of kind 2).
void ChooseTianqinWork(int32_t line);

}  // namespace qc
