// A small pop-up list: a scrollable column of text lines, with an optional second
// column, in one of four fixed layouts chosen by its background picture. A click on a
// line selects it and hands it to the owner that showed the list for a purpose. The
// organisation roster is the same list with a title of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_CloseButton;
class Tqo_ScrollButton;
class NpcServiceWindows;

enum AirLightPurpose : uint8_t { kPickTheme = 0, kPickWish = 1, kPickName = 3, kRoster = 4 };

class Tzv_AirLightList : public Tqo_PopForm {
public:
    // layout: "tnd005", "tnd006", "add007" or "alf001".
    explicit Tzv_AirLightList(const std::string& layout = "alf001");

    void ShowList(uint8_t purpose);
    void HideList();
    void ScrollUp();
    void ScrollDown();
    void ThumbMoved();
    void UpdateThumb();
    void CloseClicked();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // The drawn row whose band holds a screen point, -1 for none.
    int32_t RowAt(int32_t x, int32_t y, bool hover) const;

    int32_t FirstDrawnRow = 0;
    int32_t DrawnRows = 0;
    uint8_t Purpose = 0;
    uint8_t SecondColumn = 0;
    Tqo_CloseButton* CloseButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;
    Tqo_ScrollButton* Thumb = nullptr;
    int32_t TrackPicture = -1;
    std::string Layout;
    std::vector<ByteString> Lines;
    std::vector<ByteString> SecondLines;
    int32_t LineCount = 0;
    int32_t VisibleRows = 0;
    int32_t Selected = 0;
    int32_t FirstShown = 0;
    // The owner's part of a pick (the line's absolute index); purposes 0, 1 and 3 then
    // hide the list.
    std::function<void(int32_t index)> OnPick;
};

class Tzv_OrgMemberForm final : public Tzv_AirLightList {
public:
    Tzv_OrgMemberForm() : Tzv_AirLightList("alf001") {}
    void Draw(Tqo_MenuHandler& handler) override;
};

Tzv_OrgMemberForm*& OrgMemberForm();
// Shows the roster of an organisation's members (one line each), made on first use.
void ShowOrgRoster(std::vector<ByteString> members);
// "ShowRoster" (the lines) for the roster handler.
void InstallOrgRosterOpener(NpcServiceWindows& table);

}  // namespace qc
