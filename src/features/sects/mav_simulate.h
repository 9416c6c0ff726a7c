// TMav_Simulate: a small browser over the pages of "dat\Simulate.dat" that explain the
// ranks of a player-founded sect and their rights. The reader follows the entries of the
// pages; an entry without a target closes the browser and shows its text in a message
// box whose OK lets the command panel carry out the command it held back.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

struct SimulatePage {
    ByteString Title;
    std::array<ByteString, 5> Entries;
    std::array<uint8_t, 5> Targets{};  // page index + 1; 0 none
    ByteString Example;
};

// A 4-byte count, then pages of 1,799 bytes; a cut page ends the list.
std::vector<SimulatePage> ReadSimulatePages(const ByteString& file);

class TMav_SimulatePop : public Tqo_PopForm {
public:
    TMav_SimulatePop();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t, int32_t, int32_t) override {}

    std::array<ByteString, 4> ExampleParts;
    std::array<uint8_t, 4> ExampleTop{};
    // Splits the example at its first three "@" and places the four parts.
    void ParseExample(const ByteString& text);
};

class TMav_Simulate : public Tqo_Form {
public:
    explicit TMav_Simulate(uint8_t mode);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open(const std::vector<SimulatePage>& pages);
    void LayoutPage();
    void GoBack();
    void Close();

    uint8_t Mode = 1;
    int16_t Page = 0;
    int32_t ButtonPicture = -1;
    std::vector<SimulatePage> Pages;
    std::array<bool, 5> EntryShown{};
    std::array<int16_t, 5> EntryTop{};
    std::array<uint8_t, 5> EntryLines{};
    TMav_SimulatePop* Example = nullptr;
    std::vector<int16_t> History{0};
};

class TMav_MessageForm : public Tqo_Form {
public:
    TMav_MessageForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Show(const ByteString& text);
    void Close();
    ByteString Text;
};

TMav_Simulate*& SimulateWindow();
TMav_MessageForm*& SimulateMessageBox();
// Reads the pages anew and opens the browser; without pages nothing opens (the browser has
// no close button, so an empty one could never be left) and the waiting command runs.
void OpenSimulateWindow();
// The command panel's remembered master-and-sect command, carried out once the message
// box of the browser is closed: take apprentices, become an apprentice, or open the sect
// command window.
void RunPendingSectCommand();

}  // namespace qc
