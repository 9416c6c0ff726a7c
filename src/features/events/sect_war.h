// The sect war ("名门之战"): up to three camps of eight players fight in one of ten bouts.
// The bout chooser opens a new bout or enters an open one (its drop-down lists the ten
// bouts); the camp window shows the camps, the battlefield and the time left, and lets the
// opener start and the others join a camp. The server drives both with event sub-codes 31
// to 37, 40, 41 and 46.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

struct SectWarBout {
    int32_t OpenerId = 0;
    ByteString OpenerName;  // empty: the bout counts as having no opener
    uint8_t MemberCount = 0;
    uint8_t Status = 0;  // 1: its battle has started
};
// What the bout list shows on a bout's line: that it has started, or its member count and
// its opener (empty for a bout without an opener).
ByteString SectWarBoutLabel(const SectWarBout& b);

class Tuvo_SelFamousFight_Num : public Tqo_Form {
public:
    Tuvo_SelFamousFight_Num();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void SetBoutList(PayloadReader& r);
    void OpenBoutPopup();
    void Close();
    const SectWarBout& BoutAt(int32_t n) const;

    std::array<SectWarBout, 10> Bouts{};  // bout n at n - 1
    uint8_t Selected = 1;
    int32_t Background = -1;
    Tqo_Button* DropButton = nullptr;
    Tqo_Button* CloseButton = nullptr;

private:
    int32_t LineHit(int32_t x, int32_t y) const;  // 0, 1 or -1
};

class Tuvo_RankPop : public Tqo_PopForm {
public:
    Tuvo_RankPop();
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    bool TakesEveryPress() const override { return true; }

    int32_t Picture = -1;

private:
    int32_t RowHit(int32_t x, int32_t y) const;  // 1..10, 0 for none
};

class Tuvo_FamousFight : public Tqo_Form {
public:
    struct Member {
        int32_t Id = 0;
        ByteString Name;
    };

    Tuvo_FamousFight();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t, int32_t, int32_t) override {}

    void ShowModal();
    void ChooseCamp(uint8_t camp);
    void Join();
    void Start();
    void ChooseBattlefield(uint16_t mapId);
    void Close();
    static ByteString FormatTimeLeft(int32_t seconds);

    bool IsOpener() const;
    // Puts the player into the first free place of the camp (1..3, else a range error);
    // the place, or null when the camp is full.
    Member* AddMember(int32_t id, uint8_t camp);
    // Keeps only the own camp's button (the join button goes as well).
    void LockToCamp(uint8_t camp);
    // The mouse moved over `button`: with a camp chosen, the camp buttons show the pointer
    // 8 and the chosen camp's button, when it is the one under the mouse, the arrow (0).
    void ButtonHovered(const Tqo_GrBasic* button);

    int32_t OpenerId = 0;
    uint8_t Bout = 0;
    uint8_t Battlefield = 1;
    int32_t SecondsLeft = 0;
    uint32_t LastSecondTick = 0;
    uint8_t ChosenCamp = 0;
    uint32_t BlinkStart = 0;
    std::array<std::array<Member, 8>, 3> Members{};

    Tqo_Button* Marker = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* JoinButton = nullptr;
    Tqo_Button* LeaveButton = nullptr;
    Tqo_Button* StartButton = nullptr;
    std::array<Tqo_Button*, 2> FieldArrows{};
    std::array<Tqo_Button*, 3> CampButtons{};

private:
    int32_t Background = -1, NameFrame = -1;
    std::array<int32_t, 4> Corners{}, Titles{};
    std::array<int32_t, 3> Emblems{};
    std::array<int32_t, 2> FieldPictures{};
};

Tuvo_SelFamousFight_Num*& SectWarChooser();
Tuvo_RankPop*& SectWarBoutPopup();
Tuvo_FamousFight*& SectWarCampWindow();
// Lets the mouse router reach the camp window's button pointers.
void InstallCampButtonCursors();

bool IsSectWarEvent(uint8_t sub);
// One sub-code; `r` stands after the sub-code.
void HandleSectWarEvent(uint8_t sub, PayloadReader& r);

}  // namespace qc
