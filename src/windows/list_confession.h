// The matchmaker's confession board in the shared list pop-up: the service menu, the
// ranking (whose hovered line shows its letter in the note pop-up beside it), the list of
// confessions to cheer, and the questions before the paid cheer and delete. The server
// sends both tables (the code-189 handler keeps them in the core's board state); the
// client only shows them and sends the chosen action.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class NpcServiceWindows;

// The note pop-up the list pop-up keeps beside it: text rows of 20 pixels with its own
// scroll buttons and thumb.
class TValentNotePop : public TMav_PopForm {
public:
    TValentNotePop();
    void BuildScrollButtons() override;
    void Draw(Tqo_MenuHandler& handler) override;

    std::vector<ByteString> Rows;
};

// A text broken into rows of at least 25 bytes of whole characters (26 when a two-byte
// character starts at byte 25); the rest shorter than that is the last row.
std::vector<ByteString> BreakConfessionText(const ByteString& text);

// The menu's choice (1 ranking, 2 post, 3 cheer, 4 delete).
void ChooseConfessionService(int32_t line);
// The ranking's hover: the letter of record `index` in the note pop-up, hidden outside 0-99.
void ShowConfessionDetails(int32_t index);
// The cheer list's choice and the answers of the two questions.
void ChooseConfessionToCheer(int32_t line);
void ConfirmCheer(bool ok, int32_t confessorId);
void ConfirmConfessionDelete(bool ok);

// The board's window name in the scene's service table ("Clear" empties both tables when
// the menu opens, before the server sends them again).
void InstallConfessionBoard(NpcServiceWindows& windows);

}  // namespace qc
