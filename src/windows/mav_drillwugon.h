// The martial-art practice window, as far as the window framework and the handlers use it
// so far: its done flag, its four buttons, the art list it shows, the practice it resumes
// and its close; and the globals of the practice and learning windows.
// The practice window's own pages, drawing and messages join it later.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

#include "ui/qo_form.h"
#include "windows/mav_studywugon.h"

namespace qc {

class Tqo_Role;
class Tqo_ScrollButton;

// The practice checks of the own character, apart from the window so that each rule can be
// tried on its own. Each returns the refusal note, or an empty text when the step passes.
ByteString DrillLevelCapNote(int32_t art, int32_t level);
bool IsForbiddenWhenSelfCastrated(int32_t art);
// Category 1: the sect's row of copy books; a sect without a row refuses too.
ByteString DrillSectCopyBookNote(const Tqo_Role& role, int32_t sectId, int32_t art);
// `onlineCounter` is the stage controller's online counter (75 s units).
ByteString DrillRequirementNote(const Tqo_Role& role, int32_t kind, int32_t art, int64_t onlineCounter);
// True when the requirement step's outcome clears the last practised art (all but the
// online-time refusal).
bool DrillRequirementClearsLastArt(const ByteString& note);

// The equipped weapon as the basic-skill rule needs it: item id (0 none), the weapon-skill
// kind (18 for 18000-18999) and the class byte of its item record.
struct DrillWeapon {
    uint16_t ItemId = 0;
    int32_t Kind = 0;
    int32_t Class = 0;
};
struct DrillSkillChoice {
    int32_t Skill = 0;  // basic skill 1-15; 0 with a note, or 0 and no note (nothing to do)
    ByteString Note;
};
// The basic-skill rule for an art of another category: `skills` are the art's listed
// basic skills (1-15), `level` the practised line's level.
DrillSkillChoice ChooseDrillBasicSkill(const Tqo_Role& role, const std::vector<int32_t>& skills, const DrillWeapon& weapon,
                                       int32_t level);

class TMav_DrillWugon : public Tqo_Form {
public:
    TMav_DrillWugon();

    // Shows the art list of the given page.
    void ShowArtList(int32_t page);
    // Ends the practice and closes the window: the global is cleared at once and a
    // registered window is freed at the end of the tick.
    void Close();

    bool Done = false;
    // Close, up and down, then the thumb of the scroll track.
    std::array<Tqo_Button*, 3> Buttons{};
    Tqo_ScrollButton* Thumb = nullptr;
    int32_t TrackPicture = -1;
    int32_t ShownArtList = -1;
    bool Closed = false;
    // The automatic practice and its pause (a lost connection resumes a running practice).
    bool AutoPractice = false;
    bool Paused = false;

    // The practice list and the press that practises a line.
    static constexpr int32_t kRows = 9;
    void FillArtList();
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Paint() override;
    void ScrollUp();
    void ScrollDown();
    // The thumb follows the top line (placed after each scroll and on its release); moving
    // it sets the top line.
    static constexpr int32_t kThumbLowest = 78;
    int32_t ThumbHighest() const { return Height - 50; }
    void PlaceThumb();
    void ThumbMoved();
    // The practice record's resumption: nothing unless `autoRefill`; else refilling on, the
    // saved list top scrolled to and, when both coordinates are non-zero, the saved press.
    void ResumePractice(bool autoRefill, int32_t savedTop, int32_t pressX, int32_t pressY);
    // A press at window-relative coordinates (the resumed practice and tests use it).
    void PressAt(int32_t wx, int32_t wy);
    // Art 2501 is practised with a partner: its checks (`level` the selected line's), then
    // the pick of the partner, whom JointPartnerPicked asks.
    void StartJointPractice(int32_t level);
    void JointPartnerPicked();

    std::vector<ByteString> Names;
    std::vector<int32_t> Ids, Levels, Proficiencies;
    int32_t Selected = -1;
    int32_t TopLine = 0;
    int32_t Rows = 0;
    uint32_t LastRequestTime = 0;
    bool RequestMade = false;  // the 5 s pause counts only after a first request
    int32_t LastPractisedArt = 0;
    int32_t PressX = 0, PressY = 0;
    bool Idle = true;
    bool AutoRefill = false;
    ByteString RefillLabel = "自动补精";
    uint16_t PracticeItem = 0;

private:
    void Practise(int32_t art, int32_t option);
    void Note(const ByteString& text) const;
};

// Creates and registers the practice window when none exists, then shows its list;
// `practiceItem` is the item that opened it (0 for the command panel).
TMav_DrillWugon* OpenPracticeWindow(uint16_t practiceItem = 0);

// The practice window while it exists (created by the code-182 handler when a practice
// is resumed); null otherwise.
TMav_DrillWugon*& Mav_DrillWugon();
// The learning window while it exists; the learn builder sends nothing without it.
TMav_StudyWugon*& Mav_StudyWugon();

}  // namespace qc
