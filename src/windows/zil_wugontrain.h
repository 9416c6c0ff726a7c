// Tzil_WuGonTrain: the master's teaching window. The master's own arts on the left (basic
// arts or learned arts, by tab), his teaching list on the right: a click on a left row
// adds the art, a click on a right row asks for the level up to which it is taught.
// Confirm sends the changed levels and the self-introduction; closing without confirming
// takes the list back to what was last confirmed. The list itself is the catalogue's
// teaching state (the server fills it), so it outlives the window.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_Memo;
class TMav_ScrollBar;
class Tqo_Button;
class Tqo_TabButton;
struct TeachState;

class Tzil_WuGonTrain : public Tqo_Form {
public:
    static constexpr int32_t kRows = 7;

    Tzil_WuGonTrain();
    ~Tzil_WuGonTrain() override;

    // The open window, or a new one made and registered.
    static Tzil_WuGonTrain& Instance();

    void Open();
    void SelectTab(int32_t tab);
    void OnTeachLevelEntered(bool answered, int32_t number);
    void Confirm();
    void Restore();
    void Close();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    // Entries cannot be removed here.
    void RightMouseDown(uint32_t, int32_t, int32_t) override {}

    // Row texts: the name padded to 28 bytes, the level right-aligned in 3.
    static ByteString RowText(const ByteString& name, int32_t level);

    int32_t Tab = 1;
    int32_t SelectedRow = 0;
    bool Committed = false;
    std::vector<ByteString> LearnedNames;
    std::vector<int32_t> LearnedIds, LearnedLevels;
    TMav_ScrollBar* LeftBar = nullptr;
    TMav_ScrollBar* RightBar = nullptr;
    Tqo_TabButton* BasicTab = nullptr;
    Tqo_TabButton* LearnedTab = nullptr;
    Tqo_Button* ConfirmButton = nullptr;
    Tqo_Button* RestoreButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    TMav_Memo* Memo = nullptr;
    int32_t HoverLeft = -1, HoverRight = -1;

private:
    TeachState* State() const;
    bool WithSect() const;
    void Note(const ByteString& text, int32_t kind) const;
    void AddedAt(int32_t index);
    void DrawLists();
};

Tzil_WuGonTrain*& Zil_WuGonTrain();

// The scroll bar of a teaching list (7 rows) at x, with its buttons and thumb.
TMav_ScrollBar* MakeTeachScrollBar(Tqo_GrBasic* parent, int32_t x, int32_t buttonX, int32_t thumbX);

// The server's teaching list of the own character as a master: the list and its saved
// copies from the pairs (art id, level), names from the catalogue; an open window's right
// list follows the count. Only a `complete` list (the message read to its end) marks the
// teaching data as present; a list cut short keeps its pairs without the mark.
void TakeServerTeachList(const std::vector<std::pair<uint16_t, uint16_t>>& pairs, bool complete);
// The master's self-introduction as the server keeps it.
void TakeServerIntroduction(const ByteString& text);

// The memo's lines joined with CR LF between them, as the introduction goes out.
ByteString JoinIntroductionLines(const std::vector<ByteString>& lines);

}  // namespace qc
