// The matchmaker's confession board as purposes of the shared list pop-up: the menu's
// four services (the ranking, posting a letter, cheering, deleting the own confession),
// the ranking's details panel beside it and the questions before the paid actions. The
// board's tables are the ones the code-189 handler fills (core/confession_board.h).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class NpcServiceWindows;

// The details panel: the rows of one ranking record, 20 pixels apart, with its own
// scroll buttons. Made on first use, registered with the menu handler, and freed with
// this unit's single instances.
class TValentNotePop : public TMav_PopForm {
public:
    TValentNotePop();
    void BuildScrollButtons() override;
    void Draw(Tqo_MenuHandler& handler) override;

    std::vector<ByteString> Rows;
};

// Null until the ranking is first hovered.
TValentNotePop* ValentNotePop();

// The rows of a board text: each the shortest run of whole characters of at least 25
// bytes (a byte with the high bit leads a two-byte character); the rest the last row.
std::vector<ByteString> BreakConfessionRows(const ByteString& text);

// The records shown: the ranking up to its first empty record, the confessors by count.
size_t ConfessionRankingCount();
size_t ConfessionListCount();

// The menu's choice (line 1-4), the ranking's hover (0-based index) and the list's choice.
void ChooseConfessionService(int32_t line);
void ShowConfessionDetails(int32_t index);
void ChooseConfessionToCheer(int32_t line);
void ConfirmCheer(bool ok, int32_t confessorId);
void ConfirmConfessionDelete(bool ok, int32_t tag);

// Registers "TMav_ConfessionBoards": its "Clear" sets both record counts to 0 (the menu
// opening asks the server for both tables again).
void InstallConfessionBoardOpener(NpcServiceWindows& windows);

}  // namespace qc
