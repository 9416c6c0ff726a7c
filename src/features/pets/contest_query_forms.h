// The tournament query windows: the martial-arts tournament's race and past-edition
// windows, the sect contest's race and hero-board windows, and the team tournament's
// window. One design with a table of
// how each member differs: a short query menu, and below it the lines of the last answer.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

enum class ContestBoard : uint8_t { WugonRace, WugonHistory, FactionRace, FactionHistory, NpcRace };

// The lines of a schedule, results or top-eight reply of a race window (query as the
// reply carries it); a reply cut short raises a range error.
std::vector<ByteString> ContestReplyLines(ContestBoard board, uint8_t query, const ByteString& rest);
// The lines of a past-edition reply; the sect board lists seven names for sect 23 and one
// for any other sect.
std::vector<ByteString> ContestEditionLines(ContestBoard board, uint16_t sect, uint16_t held, uint16_t asked,
                                            const ByteString& names);
// The rows a line takes: one per 26 bytes begun, none for an empty line.
int32_t ContestLineRows(const ByteString& line);
// The built-in sect name of a sect id (10 to 41), empty for any other id.
ByteString ContestSectName(uint16_t sect);

class Tqo_ContestQueryForm : public Tqo_Form {
public:
    explicit Tqo_ContestQueryForm(ContestBoard board);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The menu entry under a screen point, -1 for none.
    int32_t EntryAt(int32_t x, int32_t y) const;
    // Runs a menu entry: sends its query or opens the prompt it needs.
    void RunEntry(int32_t entry);
    // The answers of the name and the edition prompts.
    void NameAnswer(int32_t entry, bool ok, const ByteString& name);
    void EditionAnswer(bool ok, int32_t edition);
    void Show();

    ContestBoard Board;
    uint16_t SectId = 0;
    ByteString SectName;
    std::vector<ByteString> Lines;
    uint8_t Division = 1;
};

class Tqo_WugonRaceForm final : public Tqo_ContestQueryForm {
public:
    Tqo_WugonRaceForm() : Tqo_ContestQueryForm(ContestBoard::WugonRace) {}
    void Open(uint8_t division);
};
class Tqo_WugonHistoryForm final : public Tqo_ContestQueryForm {
public:
    Tqo_WugonHistoryForm() : Tqo_ContestQueryForm(ContestBoard::WugonHistory) {}
};
class Tqo_FactionRaceForm final : public Tqo_ContestQueryForm {
public:
    Tqo_FactionRaceForm() : Tqo_ContestQueryForm(ContestBoard::FactionRace) {}
    void Open(uint16_t sect);
};
class Tqo_FactionHistoryForm final : public Tqo_ContestQueryForm {
public:
    Tqo_FactionHistoryForm() : Tqo_ContestQueryForm(ContestBoard::FactionHistory) {}
};
// The team tournament's window: modal while shown; the contest handler writes its lines.
class Tuvo_NpcRaceForm final : public Tqo_ContestQueryForm {
public:
    Tuvo_NpcRaceForm() : Tqo_ContestQueryForm(ContestBoard::NpcRace) {}
    void Open();
};

// The windows' single instances (null until first used).
Tqo_WugonRaceForm*& WugonRaceForm();
Tqo_WugonHistoryForm*& WugonHistoryForm();
Tqo_FactionRaceForm*& FactionRaceForm();
Tqo_FactionHistoryForm*& FactionHistoryForm();
Tuvo_NpcRaceForm*& NpcRaceForm();
// The window of a board, created and registered on first use.
Tqo_ContestQueryForm& ContestQueryWindow(ContestBoard board);
// The window of a board when it exists.
Tqo_ContestQueryForm* ExistingContestQueryWindow(ContestBoard board);

// The replies' side: a reply fills the window when it exists (a sect reply only the
// window of that sect); a past edition creates its window and focuses it.
void FillContestWindow(ContestBoard board, uint16_t sect, uint8_t query, const ByteString& rest);
void ShowContestEditionWindow(ContestBoard board, uint16_t sect, uint16_t held, uint16_t asked,
                              const ByteString& names);

class NpcServiceWindows;
// Registers the windows with the table through which the map events, the contest replies
// and the tournament pop-up reach them:
//   Tqo_WugonRaceForm: "Open" (division), "ShowReply" (query; the rest as text);
//   Tqo_FactionRaceForm: "ShowSect" (sect), "ShowReply" (query, sect; the rest as text);
//   Tqo_WugonHistoryForm: "ShowEdition" (held, asked; the names as text);
//   Tqo_FactionHistoryForm: "ShowEdition" (held, asked, sect; the names as text);
//   Tuvo_NpcRaceForm: "ShowModal", "ShowLines" (the lines);
//   Tqo_PrizeForm: "Offer" (place, then the ids already chosen).
void InstallContestWindowOpeners(NpcServiceWindows& table);

}  // namespace qc
