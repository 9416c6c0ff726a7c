// The cross-server campaign windows: the campaign list (every open campaign, create and
// join) and the campaign lobby (the sixteen seats of the own campaign, their camps and
// confirmations; the host sets the map size and state rule, closes seats, removes
// players and starts). Both only show the stage controller's room table and send
// requests; the server's answers keep the table.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_ScrollButton;

// The list windows' scrolling: the top row between 0 and rows - page, the thumb's top
// mapped linearly onto it and back (integer division).
struct CampaignScroll {
    int32_t Page = 14, Lowest = 42, Highest = 345;
    // The top row for a thumb at `thumbTop`; `top` unchanged when the rows fit one page.
    int32_t TopForThumb(int32_t rows, int32_t thumbTop, int32_t top) const;
    int32_t ThumbForTop(int32_t rows, int32_t top) const;
    // One row up or down within 0..rows - page; false when already at the end.
    static bool Up(int32_t& top);
    bool Down(int32_t rows, int32_t& top) const;
};

// The campaign windows' text: (x, y) on the screen, line height, wrap width, background
// and text colour, style (0 plain, 1 outlined); large for the titles.
void CampaignText(int32_t x, int32_t y, int32_t line, int32_t wrap, uint16_t back, uint16_t colour, int32_t style,
                  const ByteString& text, bool large = false);
ByteString CampaignTrimmed(const ByteString& text);
// Latin letters upper-cased; double-byte characters stay as they are (the word filter's key).
ByteString CampaignUpper(const ByteString& text);
bool CampaignInside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom);

class TUvo_WCGForm : public Tqo_Form {
public:
    TUvo_WCGForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void Refresh();
    void Close();
    void JoinClick();
    void CreateClick();
    void NameEntered(bool ok, const ByteString& text);
    void NameConfirmed(bool ok, const ByteString& name);
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();

    struct Entry {
        ByteString Player, Server, Game;
        int32_t Count = 0, Max = 0, CreatorId = 0;
    };
    std::vector<Entry> Entries;
    int32_t EntryCount = 0, VisibleRows = 0, ScrollTop = 0, Selected = -1;
    CampaignScroll Scroll;
    Tqo_Button *JoinButton = nullptr, *CreateButton = nullptr, *CloseButton = nullptr;
    Tqo_Button *UpButton = nullptr, *DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;

private:
    void DrawRows(int32_t mouseX, int32_t mouseY);
};

class TUvo_WCGSelParty : public Tqo_Form {
public:
    TUvo_WCGSelParty();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void LoadSeats();
    void Close();
    void LeaveClick();
    void StartClick();
    void MapSizeClick();
    void DrawHover(int32_t mouseX, int32_t mouseY);

    struct SeatEntry {
        ByteString Name, Server;
        int32_t Wins = 0, Losses = 0, Rank = 0;
        uint8_t Closed = 0;
    };
    std::array<SeatEntry, 16> Seats{};  // seat j at j - 1
    int32_t CampaignIndex = 0;
    bool IsHost = false;
    uint8_t ModeCopy = 0;
    Tqo_Button *LeaveButton = nullptr, *StartButton = nullptr, *MapSizeButton = nullptr;
};

TUvo_WCGForm*& WCGForm();
TUvo_WCGSelParty*& WCGSelParty();

// Creates and registers the campaign list when missing, then opens it; nothing while a
// list, lobby or rankings window exists.
void OpenCampaignList();
// Creates and registers the lobby when missing.
TUvo_WCGSelParty& CreateCampaignLobby();

// An NPC click on the campaign server's maps in cross-server play: on map 15049 it asks
// the server (49/97); elsewhere, while no list, lobby or rankings window exists, NPC
// 41246 opens the campaign list and NPC 41247 the tournament query (kind 255, 5 lines).
void ClickCrossServerNpc(uint16_t npcId);
// Routes the world's cross-server NPC clicks here.
void InstallCrossServerNpcLinks();

}  // namespace qc
