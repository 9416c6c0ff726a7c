// The work kind of a tool: the crafting windows offer the recipes of the kind the
// selected tool works with.
#include "world/qo_role.h"

namespace qc {
namespace {

struct ToolKind {
    uint16_t tool;
    uint8_t kind;
};

constexpr ToolKind kToolKinds[] = {
    {45010, 1},   {45023, 1},   {45035, 1},   {45039, 1},   {45011, 2},   {45012, 2},   {45024, 2},
    {45009, 3},   {45022, 3},   {45006, 4},   {45020, 4},   {45008, 5},   {45007, 6},   {45021, 6},
    {45034, 6},   {45038, 6},   {45013, 7},   {45025, 7},   {45014, 9},   {45015, 9},   {45026, 9},
    {45027, 9},   {45036, 9},   {45040, 9},   {45001, 10},  {45002, 10},  {45018, 10},  {45033, 10},
    {45037, 10},  {45003, 11},  {45004, 11},  {45019, 11},  {45403, 201}, {45423, 201}, {45401, 206},
    {45421, 206}, {45408, 209}, {45428, 209}, {45405, 210}, {45425, 210},
};

}  // namespace

void Tqo_Role::SetWorkSkillFromTool(uint16_t itemId) {
    WorkSkillKind = 0;
    WorkSkillTool = 0;
    for (const ToolKind& t : kToolKinds) {
        if (t.tool != itemId) continue;
        WorkSkillKind = t.kind;
        WorkSkillTool = itemId;
        return;
    }
}

}  // namespace qc
