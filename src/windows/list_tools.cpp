/*
 * Offers groups of tools in exchange for a voucher. One fixed table feeds the hover display, the
 * question's text and the range checks, and its row order must match the order of the list's
 * lines. The group that was chosen travels only in the question's tag, which ConfirmToolGroup
 * sends on unchanged. A separate small menu opens the windows for weapon work.
 */
#include "windows/list_tools.h"

#include <array>

#include "base/byte_io.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_161_199.h"
#include "net/qo_msgsender.h"
#include "scene/scene_npc_services.h"
#include "ui/qo_cursor.h"
#include "ui/qo_element.h"
#include "windows/mav_form.h"

namespace qc {

namespace {

// The tools of each group, at most four, 0 ending a shorter group.
constexpr std::array<std::array<uint16_t, 4>, 27> kGroupTools{{
    {45317, 45318, 45319, 45320}, {45322, 45323, 45324, 0}, {45349, 45350, 0, 0}, {45321, 45328, 0, 0},
    {45321, 45329, 0, 0},         {45321, 45330, 0, 0},     {45351, 45340, 0, 0}, {45352, 45341, 0, 0},
    {45353, 45342, 0, 0},         {45337, 45340, 0, 0},     {45338, 45341, 0, 0}, {45339, 45342, 0, 0},
    {45343, 45340, 0, 0},         {45344, 45341, 0, 0},     {45345, 45342, 0, 0}, {45331, 45334, 0, 0},
    {45332, 45335, 0, 0},         {45333, 45336, 0, 0},     {45325, 45334, 45346, 0}, {45326, 45335, 45347, 0},
    {45327, 45336, 45348, 0},     {45308, 45311, 45312, 0}, {45309, 45311, 45355, 0}, {45310, 45311, 45356, 0},
    {45313, 45316, 45354, 0},     {45314, 45357, 45354, 0}, {45315, 45358, 45354, 0},
}};

constexpr uint16_t kVoucher = 58239;

ByteString ToolName(uint16_t id) { return ItemIndexOfId(id) != 0 ? ByteString(ItemRecordOfId(id).Name.Str()) : ""; }

}  // namespace

ByteString ToolGroupNames(int32_t group) {
    if (group < 1 || group > 27) return {};
    ByteString names;
    for (uint16_t id : kGroupTools[static_cast<size_t>(group - 1)]) {
        if (id == 0) break;
        names += ToolName(id) + ",";
    }
    // Each name is followed by a comma, so "A,B," loses its last byte and becomes "A,B".
    if (!names.empty()) names.pop_back();
    return names;
}

void ChooseToolGroup(int32_t line) {
    if (line < 1 || line > 27) return;
    // The tag is already the option byte of the request: group 1 gives 3 and group 27 gives 29.
    Context().Questions().AskOkCancel(line + 2, "确定要兑换" + ToolGroupNames(line) + "?", ConfirmToolGroup);
}

void ConfirmToolGroup(bool ok, int32_t tag) {
    if (!ok || MsgSender() == nullptr) return;
    // The data is the voucher's id, a zero word, the byte 200 and the option, in this order.
    ByteWriter w;
    w.UInt16(kVoucher);
    w.UInt16(0);
    w.Byte(200);
    w.Byte(static_cast<uint8_t>(tag));
    SendPersonalRequest(*MsgSender(), 18, w.Take());
}

void ShowToolGroupItems(int32_t index) {
    const TMav_Form* f = Mav_Form();
    if (f == nullptr || index < 0 || index > 26) return;
    int32_t k = 0;
    for (uint16_t id : kGroupTools[static_cast<size_t>(index)]) {
        if (id == 0) break;
        // The first tool is at Top + 120, the second at Top + 140; k moves on with each name
        // drawn.
        DrawSizedText(0, f->Left + 220, f->Top + 120 + 20 * k++, 0, 2047, 0, 150, 20, ToolName(id), true);
    }
}

void ChooseTianqinWork(int32_t line) {
    if (line == 1) {
        // The cursor is set back to 0 before the recipe window opens.
        if (GameCursor() != nullptr) GameCursor()->SetCursor(0);
        NpcWindows().Open("life skills", "TRud_ComChooseForm2", {"OpenForItem", {201}, {}, {}});
    }
    if (line == 2) NpcWindows().Open("games", "TLix_Inlay", {"Show", {2}, {}, {}});
}

}  // namespace qc
