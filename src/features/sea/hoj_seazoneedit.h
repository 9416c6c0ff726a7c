// The sea headquarters' layout editor (scene mode 12): the facilities a guild places on
// map 9857 before a battle, their 16-pixel occupancy matrix and footprints, the placement
// rules and refusals, removal with refunds, the two sluice gates at their fixed places,
// the cursor preview and the layout sent to the server (166/1 or 166/3).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_PlainPic;

// One placed facility; its first nine bytes are the layout's record.
struct THoj_SZ_Element {
    uint8_t Kind = 0;
    int32_t X = 0, Y = 0;
    int32_t Durability = 0;
    int32_t Sprite = 0;
    uint8_t Mode = 0;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What a facility mode (2-6) is: kind, sprite, rectangle from the placement point, the
// maximum durability and whether it stands on land.
struct SeaZoneMode {
    uint8_t mode, kind;
    int32_t sprite;
    int32_t left, top, right, bottom;  // offsets from (X, Y)
    int32_t maximum;
    bool land;
};
// The mode's row, null for modes outside 2-6.
const SeaZoneMode* SeaZoneModeOf(int32_t mode);
// The footprint of a sprite: rows x columns of 16-pixel cells, 1 = occupied.
struct SeaZoneFootprint {
    int32_t rows = 0, columns = 0;
    std::vector<uint8_t> cells;  // row-major
    bool At(int32_t row, int32_t column) const { return cells[size_t(row * columns + column)] != 0; }
};
const SeaZoneFootprint* FootprintOfSprite(int32_t sprite);

// The kit counts of the building window by list position (0 fort, 1 battery, 2 gate,
// 3 big mine, 4 small mine); the editor takes one per placement and refunds one per
// undamaged removal.
std::array<int32_t, 5>& SeaBuildKits();
// The list position of a place mode, -1 for none.
int32_t KitPositionOfMode(int32_t mode);

class THoj_SeaZoneEdit {
public:
    static constexpr int32_t kMaxElements = 1000;
    static constexpr int32_t kColumns = 801, kRows = 594;
    enum EditMode : uint8_t { kAdd = 0, kRemove = 1, kChoose = 2 };

    THoj_SeaZoneEdit();

    void LoadLayout(const ByteString& payload);
    void MouseDown(int32_t x, int32_t y);
    void SetCursorPoint(int32_t x, int32_t y);
    void ScrollUp();
    void ScrollDown();
    void ScrollLeft();
    void ScrollRight();
    // Places the chosen facility at the press (game-surface point) under the rules.
    void TryPlace(int32_t x, int32_t y);
    bool CanPlace(int32_t x, int32_t y);
    void Place();
    void RemoveHovered();
    void GateAnswered(bool ok);
    // 166/3 unchanged, else 166/1 with the elements and the five kit records.
    void SendLayout(const ByteString& kitRecords);
    // The placed facilities, the cursor preview or the hovered facility.
    void Draw(Tqo_PlainPic& target);

    bool Occupied(int32_t column, int32_t row) const { return occupancy_[size_t(column) * kRows + size_t(row)] != 0; }
    const std::vector<std::unique_ptr<THoj_SZ_Element>>& Elements() const { return elements_; }

    bool Changed = false;
    uint8_t Refusal = 0;
    bool Placing = false;
    uint8_t PlaceMode = 0;
    bool MapClickHeld = false;
    int32_t CursorX = 0, CursorY = 0;
    int32_t WorldX = 0, WorldY = 0;
    int32_t TestLeft = 0, TestTop = 0, TestRight = 0, TestBottom = 0;
    uint8_t Edit = kAdd;
    int32_t Hovered = -1;

private:
    void MarkFootprint(int32_t sprite, int32_t left, int32_t top, uint8_t value);
    void Insert(std::unique_ptr<THoj_SZ_Element> e);
    void RemoveAt(int32_t index);
    void PlaceGateAt(int32_t x, int32_t y);
    int32_t FindByCorner(int32_t right, int32_t bottom) const;
    void NoteRefusal();
    std::vector<std::unique_ptr<THoj_SZ_Element>> elements_;
    std::vector<uint8_t> occupancy_;
};

THoj_SeaZoneEdit*& SeaZoneEdit();
// Opens the editor on the stored layout (creating it when missing) in scene mode 12.
THoj_SeaZoneEdit& OpenSeaZoneEdit(const ByteString& layout);
// Scene mode 1; the editor is freed.
void CloseSeaZoneEdit();
// The building window's hooks: shown again, its selection cleared. Set by the window.
struct SeaBuildHooks {
    void (*showAgain)() = nullptr;
    void (*clearSelection)() = nullptr;
};
SeaBuildHooks& SeaBuildWindowHooks();

}  // namespace qc
