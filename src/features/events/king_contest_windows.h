// The champion contest's windows: the sign-up window (the 20 team places, founding a team
// with an optional password, joining, leaving, listing the members) and the prize box (the
// items left to claim). Both show the core's contest tables, which the contest messages
// fill, and send requests; the server answers with new tables.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "features/events/campaign_windows.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

class TQV_KingForm : public Tqo_Form {
public:
    TQV_KingForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void Close();
    void FoundTeam();
    // Team number 1-20, or 0 to ask for the captain's name.
    void JoinTeam(int32_t team);
    void LeaveTeam();
    void ShowMembers();
    void FoundPasswordEntered(bool ok, const ByteString& text);
    void FoundPasswordConfirmed(bool ok, const ByteString& password);
    void JoinPasswordEntered(bool ok, const ByteString& text);
    void CaptainEntered(bool ok, const ByteString& name);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void ThumbReleased();

    int32_t EntryCount = 20, VisibleRows = 0, ScrollTop = 0, Selected = -1;
    int32_t TeamCount = 0, PendingTeam = 0;
    CampaignScroll Scroll{14, 42, 345};
    Tqo_Button *CloseButton = nullptr, *UpButton = nullptr, *DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;

private:
    void DrawRows(int32_t mouseX, int32_t mouseY);
};

class TQV_KingBox : public Tqo_Form {
public:
    TQV_KingBox();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open(int32_t count);
    void Close();
    void AmountEntered(bool ok, int32_t number);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void ThumbReleased();

    int32_t EntryCount = 0, VisibleRows = 0, ScrollTop = 0, Selected = -1;
    uint16_t PendingItem = 0;
    CampaignScroll Scroll{10, 42, 264};
    Tqo_Button *CloseButton = nullptr, *UpButton = nullptr, *DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
};

TQV_KingForm*& KingForm();
TQV_KingBox*& KingBox();

// The contest messages' way to the two windows (installed by the events module).
void InstallKingContestLinks();

}  // namespace qc
