// The cross-server rankings window: the ranking board (the first players of the history
// table), the personal-record query (a server from the server list and a player name,
// searched in the history table) and a result list the server sends whole. It only shows
// and searches; it sends nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/events/campaign_windows.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_Editor;
class Tqo_ScrollButton;

class TUvo_WCGHistoryForm : public Tqo_Form {
public:
    TUvo_WCGHistoryForm();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Mode 0 (board, at most `limit` rows) or 1 (query) from the history table.
    void ShowTable(uint8_t mode, int32_t limit);
    // Mode 2: `count` records of 59 bytes from the front of `records` (no more than it holds).
    void ShowRecords(int32_t count, const ByteString& records);
    void SearchClick();
    // False when "server.ini" cannot be read (the query page is then not shown).
    bool LoadServerList();
    void Close();
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void PlaceThumb();

    struct Row {
        ByteString Text, Server;
        int32_t Rank = 0, Wins = 0, Losses = 0;
    };
    uint8_t Mode = 0;
    std::vector<Row> Rows;
    std::vector<ByteString> Servers;
    int32_t EntryCount = 0, VisibleRows = 0, ScrollTop = 0, Selected = -1;
    int32_t SearchResult = -2;  // -2 no search yet, -1 not found, else the row found
    CampaignScroll Scroll{14, 84, 320};
    Tqo_Button *CloseButton = nullptr, *UpButton = nullptr, *DownButton = nullptr, *SearchButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_Editor* NameEditor = nullptr;

private:
    void HideSearch();
    void FinishShow();
};

TUvo_WCGHistoryForm*& WCGHistoryForm();
TUvo_WCGHistoryForm& CreateCampaignHistory();

}  // namespace qc
