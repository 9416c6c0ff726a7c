// Items lying on the map and the remains dead characters leave there. The server sends
// the full lists on entering a map and changes them with small messages; the own
// character's drops and pick-ups are shown at once and settled when the server answers.
// Both tables exist in the game stage only (the scene controller's world creates them).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_element.h"

namespace qc {

class Tqo_MapCtrl;
class Tqo_PlainPic;

// Ground-item states.
namespace ground_state {
constexpr uint8_t kLying = 0;
constexpr uint8_t kPickUpPending = 1;  // the own character asked to pick it up
constexpr uint8_t kOwnDrop = 16;       // the own character dropped it; the server has not answered
constexpr uint8_t kWorldObject = 20;   // 20 + n: shown by a world object, slot n (n >= 1)
}  // namespace ground_state

// (item id, count or variant, item byte): how the server names an item.
struct GroundItemKey {
    uint16_t ItemId = 0;
    uint16_t Count = 0;
    uint8_t ItemByte = 0;
};

// A world object the mouse can rest on (the map drawing makes it the hovered object).
struct Tqo_GroundItem : Tqo_Element {
    uint16_t X = 0, Y = 0;
    uint8_t ItemByte = 0;
    uint8_t State = 0;
    uint8_t OnCursor = 0;
    int32_t OwnerKey = 0;  // for world-object items (state 20 + n)
    uint16_t ItemId = 0;
    uint16_t Count = 0;

    bool Matches(const GroundItemKey& k, uint16_t x, uint16_t y) const {
        return ItemId == k.ItemId && Count == k.Count && ItemByte == k.ItemByte && X == x && Y == y;
    }

    // The press on the hovered item: a world object's item is asked for; a lying item
    // goes onto the cursor.
    void BeginDrag();
    // The release while the cursor carries it: it goes back to the ground, and onto the
    // own avatar (`onOwnAvatar`) it is picked up when the own character can carry it.
    void EndDrag(bool onOwnAvatar);
    // The name of the hovered item over its place, in green (red for a world object's).
    void DrawLabel(int32_t cameraLeft, int32_t cameraTop, platform::Surface& target) const;
};

class Tqo_GdItemManager {
public:
    static constexpr int32_t kPlaces = 10000;

    Tqo_GdItemManager();
    ~Tqo_GdItemManager();
    Tqo_GdItemManager(const Tqo_GdItemManager&) = delete;
    Tqo_GdItemManager& operator=(const Tqo_GdItemManager&) = delete;

    int32_t Count() const { return count_; }
    int32_t Top() const { return top_; }
    // The item at a place, null when the place is empty or out of range.
    Tqo_GroundItem* At(int32_t place);
    const Tqo_GroundItem* At(int32_t place) const;

    // A new item in state 0; the place it went to, -1 when the table is full.
    int32_t AddItem(const GroundItemKey& item, uint16_t x, uint16_t y);
    // Owner key -1: the own drop (state 16, key not stored); any other key keeps `state`.
    int32_t AddOwnedItem(const GroundItemKey& item, uint16_t x, uint16_t y, int32_t ownerKey, uint8_t state);
    // A character put an item down: the own drop waiting with this data becomes lying,
    // otherwise a new lying item is added.
    void AddDroppedItem(int32_t dropperId, const GroundItemKey& item, uint16_t x, uint16_t y);
    // Empties the table before a full list, undoing the own pending pick-ups and drops;
    // world-object items stay while the world objects ask to keep them.
    void ResetForList();
    void RemoveAt(int32_t place);
    // Someone took the item: the lying one, else the one the own character asked for
    // (whose pending bag entry is undone). `gushFallback`: when neither exists the mall's
    // gush-item pool is asked to remove it.
    void RemoveTaken(const GroundItemKey& item, uint16_t x, uint16_t y, bool gushFallback = true);
    void RemoveGone(const GroundItemKey& item, uint16_t x, uint16_t y) { RemoveTaken(item, x, y, false); }
    // The own pick-up was granted (the pending item goes) or refused (it lies again).
    void RemovePickedUp(const GroundItemKey& item, uint16_t x, uint16_t y);
    void UnmarkPicked(const GroundItemKey& item, uint16_t x, uint16_t y);
    // The own character asked to pick this item up: lying -> pending, and the bag gets
    // its pending entry. Other states: nothing.
    void MarkPicked(const Tqo_GroundItem& item);
    // The own drop was undone: the first state-16 item with this data, wherever it lies.
    void RemoveOwnDrop(const GroundItemKey& item);
    // slot -1: every item of the owner; otherwise the owner's item in state slot + 20.
    void RemoveItems(int32_t ownerKey, int32_t slot);
    // A world object's item was clicked: asks the server for it (not for the own items).
    void RequestOwnedItem(int32_t ownerKey, int32_t slot);

    int32_t FindItem(const GroundItemKey& item, uint16_t x, uint16_t y, uint8_t state) const;
    int32_t FindOwned(int32_t ownerKey, int32_t slot) const;
    int32_t IndexOf(const Tqo_GroundItem& item) const;

    // Adds the items inside the view of the scene mode to the camera's draw list.
    void AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const;
    // Draws the item at a place (the draw list's entry).
    // The mouse on its picture makes the item the hovered object.
    void DrawItem(int32_t place, int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target);
    // The item riding on the cursor that this frame's drawing handed over: its 36 x 36
    // ground picture at the mouse point, after every other object of the frame, without a
    // hit test; then it is forgotten.
    void DrawDragged(Tqo_PlainPic& target);

private:
    int32_t Add(const Tqo_GroundItem& item);
    void DropTopHoles();
    void Free(int32_t place);

    std::array<std::unique_ptr<Tqo_GroundItem>, kPlaces> items_;
    int32_t count_ = 0;
    int32_t top_ = 0;
    // No place below this one is free.
    int32_t freeFrom_ = 0;
    // The dragged item handed over by this frame's drawing (the place, -1 for none).
    int32_t draggedPlace_ = -1;
    // The places of the items of each owner key (a world object's items), in place order.
    std::unordered_map<int32_t, std::vector<int32_t>> owned_;
};

struct Tqo_Body : Tqo_Element {
    int32_t OwnerId = 0;
    ByteString Name;
    uint16_t X = 0, Y = 0;
    uint16_t ItemId = 0, Value = 0;
    uint8_t State = 0;  // 0 lying, 1 the own character asked to pick it up
    uint8_t OnCursor = 0;

    // Stores the fields and names the bundle after its owner.
    void Setup(int32_t ownerId, uint16_t itemId, uint16_t value, uint16_t x, uint16_t y);
    // The draw-list entry; nothing while on the cursor or being picked up. The mouse on
    // its picture makes the bundle the hovered object.
    void Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target);
    // The name of the hovered bundle, in green.
    void DrawName(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) const;
    void DrawName(int32_t cameraLeft, int32_t cameraTop, platform::Surface& target) const;
    // The press on the hovered bundle: a lying bundle goes onto the cursor.
    void BeginDrag();
    // The release while the cursor carries it: back to the ground, then DropOn.
    void EndDrag(bool onOwnAvatar);
    // The end of a drag: dropped on the own avatar, the pick-up is asked for.
    void DropOn(bool targetIsOwnAvatar);
};

class Tqo_BodyManager {
public:
    static constexpr int32_t kPlaces = 2800;
    // The picture of every bundle: the ground picture of the remains item.
    static constexpr uint16_t kBundleItem = 40937;

    Tqo_BodyManager();
    ~Tqo_BodyManager();
    Tqo_BodyManager(const Tqo_BodyManager&) = delete;
    Tqo_BodyManager& operator=(const Tqo_BodyManager&) = delete;

    int32_t Count() const { return count_; }
    int32_t Top() const { return top_; }
    Tqo_Body* At(int32_t place);
    const Tqo_Body* At(int32_t place) const;

    void Clear();
    int32_t AddRemains(int32_t ownerId, uint16_t itemId, uint16_t value, uint16_t x, uint16_t y);
    void RemoveAt(int32_t place);
    void RemoveTaken(uint16_t itemId, uint16_t value, uint16_t x, uint16_t y);
    void RemoveGone(uint16_t itemId, uint16_t value, uint16_t x, uint16_t y) { RemoveTaken(itemId, value, x, y); }
    void RefusePickUp(uint16_t itemId, uint16_t value);
    void MarkPicked(const Tqo_Body& body);
    int32_t FindRemains(uint16_t itemId, uint16_t value, uint16_t x, uint16_t y, uint8_t state) const;
    int32_t IndexOf(const Tqo_Body& body) const;

    void AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const;

private:
    std::array<std::unique_ptr<Tqo_Body>, kPlaces> bodies_;
    int32_t count_ = 0;
    int32_t top_ = 0;
};

// The one ground-item table and remains table of the game stage (null outside it).
Tqo_GdItemManager*& GdItemManager();
Tqo_BodyManager*& BodyManager();

}  // namespace qc
