// TMav_StopListen: one window for three lists of player names: the chat-block list
// (kind 1) and the friend list with its chat-partner marks (kind 2), both kept in the own
// character's files under "prlfile" and written when the window closes, and the refuse
// list (kind 3), kept by the server and changed only by its answers to our requests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_ScrollButton;

// One line of a list: a name, the player id as decimal text (kinds 1 and 2) and the mark
// (kind 2: "__" plain, "“" chat partner).
struct StopListLine {
    ByteString Name;
    ByteString Id;
    ByteString Mark;
    bool operator==(const StopListLine&) const = default;
};

// The friend file: a 16-bit count, then 45-byte records (mark as a short string of 2, name
// as a short string of 16, 32-bit id, 21 zero bytes). A file cut short keeps the records
// before the cut.
std::vector<StopListLine> ReadFriendRecords(const ByteString& data);
ByteString FriendListBytes(const std::vector<StopListLine>& lines);
// The old text block list: "id*name" per line; a line without "*" keeps its name with id 0.
std::vector<StopListLine> ReadOldBlockText(const ByteString& text);

class TMav_StopListen : public Tqo_Form {
public:
    static constexpr int32_t kRows = 12;
    static constexpr int32_t kRefuseLimit = 30;
    static constexpr int32_t kThumbLowest = 78;
    static constexpr int32_t kThumbHighest = 300;

    TMav_StopListen();
    ~TMav_StopListen() override;

    // Kind 1 and 2 read their files; kind 3 takes the names (each behind a length byte)
    // from the server's data. Then the view is reset, and the window takes the focus and
    // becomes modal.
    void OpenList(uint8_t kind, const ByteString& data);
    // Kinds 1 and 2 write their files (the old text form goes last, once the new file
    // stands); kind 3 forgets the pending request. Then the window is freed.
    void Close();
    // The server's answer to an add (1) or remove (2) request of the refuse list.
    void ApplyRefuseListResult(const ByteString& payload);

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void NameEntered(bool ok, const ByteString& text);
    void RefuseNameEntered(bool ok, const ByteString& text);
    // The pick of a character on the map (its id; the own character and unknown players
    // are ignored).
    void PlayerPicked(int32_t characterId);
    void RemoveConfirmed(bool ok);
    void RefuseRemoveConfirmed(bool ok);

    void ResetView();
    void ScrollUp();
    void ScrollDown();
    void ScrollToEnd();
    void ThumbMoved();

    uint8_t Kind = 0;
    std::vector<StopListLine> Lines;
    int32_t Selected = -1;
    int32_t Rows = 0;
    int32_t TopLine = 0;
    int32_t HoverRow = -1;
    bool HoverMark = false;
    int32_t HoverButton = 0;  // 1 name button, 2 pick button
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    Tqo_CloseButton* CloseButton = nullptr;
    int32_t TrackPicture = -1;

private:
    int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
    bool Listed(const ByteString& name) const;
    void PlaceThumb();
    void Note(const ByteString& text) const;
    void Remodal();
    void LoadBlockList();
    void LoadFriendList();
    void SaveLists();
};

// The refuse list's pending request (the name sent with an add, the line of a removal).
struct RefuseListPending {
    ByteString Name;
    int32_t Index = -1;
};
RefuseListPending& RefusePending();

TMav_StopListen*& Mav_StopListen();

// The block (1) or friend (2) list from the command panel, when no list window is open.
void OpenPlayerList(uint8_t kind);
// The server's refuse list (190/4) opens kind 3 when no list window exists; its results
// (190/5) go to the window while it exists.
void OpenRefuseList(const ByteString& names);
void RefuseListResult(const ByteString& payload);

}  // namespace qc
