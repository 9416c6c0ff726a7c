// TMav_StudyWugon: the learning window, in which the own character spends learning points
// on martial arts, on the 15 basic skills and on reading. The catalogue of what the
// teacher offers sits on the left, what the own character has learnt on the right; a
// double click asks for one point, a right click and a number prompt for several. The
// server's study result updates the right list and the own character.
//
// Three teachers open it: an NPC (mode 0, a map event), a player master (mode 1) and a
// copy book (mode 2, the server's study-window message). One window at most exists, held
// in Mav_StudyWugon() (windows/mav_drillwugon.h); others test it to learn whether it is open.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "engine/util/stopwatch.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_ScrollButton;

// The command panel's values that learning reads and writes: the quick point-spending
// state with its rate and timers, the learning target (the master's id, picked by the
// command to learn from the own master) and the learning-requested flag; and the main
// window's server-mode flag (set by the server's code 50 sub-code 11), under which
// learning several points waits 60 seconds. The master-list flag is the command panel's
// learn-from-master mode (Tqo_CommandForm), which closing the window clears.
struct StudyPanelState {
    bool QuickSpending = false;
    int32_t SpendingRate = 0;      // points a second while quick spending
    uint32_t QuickSpendStart = 0;  // 0: not set
    uint32_t CountdownStart = 0;   // set by the server's 184/171, 0: none
    int32_t LearningTarget = 0;
    bool LearningRequested = false;
    bool ServerMode = false;
    // The item that began the quick point spending (28165, 28201 or 63555).
    uint16_t QuickSpendItem = 0;
    // The reminder timer of the quick point spending and the doubled proficiency: made
    // anew by the items that start either, it times the message log's reminders.
    TvyTime ReminderTimer;
};
StudyPanelState& StudyPanel();

// Wire ids (the server's and the own character's basic-skill slots) and display ids (the
// window's lists) differ in 8014 and 8015 only.
constexpr int32_t kReadingId = 55555;

class TMav_StudyWugon : public Tqo_Form {
public:
    struct CatalogueLine {
        ByteString Name;
        int32_t Id = 0;  // display id
        int32_t MaxLevel = 0;
    };
    struct LearnedLine {
        ByteString Name;
        int32_t Id = 0;  // display id
        int32_t Level = 0;
        int32_t Proficiency = 0;
    };
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kThumbLowest = 177;
    static constexpr int32_t kThumbHighest = 307;

    // Builds the window; it neither registers nor shows itself.
    TMav_StudyWugon();
    ~TMav_StudyWugon() override;

    // The open window, or a new one made, registered and shown.
    static TMav_StudyWugon& Open();
    // Opens a window for the copy book's arts (mode 2) as the server's message does: the
    // window is made, registered and filled, the open notice goes out. Null when one is
    // open already.
    static TMav_StudyWugon* OpenCopyBook(std::vector<int32_t> wireIds);
    // Opens a window for an NPC teacher (mode 0) as the map's teaching event does: the
    // catalogue from the NPC's table record (the reading teacher offers reading only), the
    // own master's name, the learned list. The caller sends the open notice. Null when one
    // is open already.
    static TMav_StudyWugon* OpenForNpc(int32_t npcId);

    void AddCatalogueLine(ByteString name, int32_t displayId, int32_t maxLevel);
    // Kind 1 sets mode 1. Fills the learned list from the own character, takes the focus
    // and becomes modal.
    void FillSkillList(int32_t kind);
    // "id@level@proficiency@points@jing@" (wire id) from the server's study result.
    void ApplyStudyResult(const ByteString& text);
    // Ignored while a request waits (for 5 s); frees the window at the end of the tick.
    void Close();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void DblClick() override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ScrollCatalogueUp();
    void ScrollCatalogueDown();
    void ScrollLearnedUp();
    void ScrollLearnedDown();
    void CatalogueThumbMoved();
    void LearnedThumbMoved();
    // The number prompt's answer (number -1 when nothing usable was typed).
    void PointsEntered(bool confirmed, int32_t number);
    // Run from Draw: the 60-second timed study and the quick-spending countdown.
    void TimedStudyTick();

    // The jing that one point costs for an attribute value of the own character.
    static int32_t JingPerPoint(int32_t attribute);
    // The combat experience that learning past a level needs: level^4 div 300.
    static int64_t ExperienceForLevel(int64_t level);

    int32_t StartX = 0, StartY = 0, StartMap = 0;
    int16_t CatalogueRows = 0, LearnedRows = 0;
    int16_t SelectedCatalogue = -1, SelectedLearned = -1;
    int32_t CatalogueTop = 0, LearnedTop = 0;
    uint16_t AffordableCount = 0;
    std::vector<CatalogueLine> Catalogue;
    std::vector<LearnedLine> Learned;
    bool CatalogueSelected = false;
    bool PressInCatalogue = false;
    Tqo_Button* CatalogueUp = nullptr;
    Tqo_Button* CatalogueDown = nullptr;
    Tqo_Button* LearnedUp = nullptr;
    Tqo_Button* LearnedDown = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_ScrollButton* CatalogueThumb = nullptr;
    Tqo_ScrollButton* LearnedThumb = nullptr;
    uint32_t LastRequestTime = 0;
    uint32_t TimedStudyStart = 0;
    ByteString SectName;
    int32_t RequestedPoints = 0;
    int32_t QuickSpendDuration = 0;
    uint16_t RequestedArt = 0;
    int32_t DecorationPicture = -1;
    uint8_t Mode = 0;
    int32_t TeacherId = 0;
    bool Ready = true;
    ByteString MasterName;
    // The visible row under the stored mouse point (-1 none), per list.
    int32_t HoverCatalogueRow = -1, HoverLearnedRow = -1;

private:
    bool AtStartPosition() const;
    int32_t IndexOfLearned(int32_t displayId) const;
    bool ArtSlotFree() const;
    int32_t LearnedLevel(int32_t displayId) const;
    // The learning-rule text shown for the id (reading has none); empty when it may be learnt.
    ByteString RuleRefusal(int32_t displayId) const;
    void Note(const ByteString& text) const;
    void PlaceThumb(Tqo_ScrollButton* thumb, int32_t top, int32_t count);
    void DrawRows();
};

}  // namespace qc

namespace qc {

// Installs the outgoing messages' view of the client with the learning window's
// existence, which the study and learn requests test (idempotent).
void InstallStudyOutgoingWorld();

}  // namespace qc
