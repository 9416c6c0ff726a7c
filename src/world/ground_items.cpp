#include "world/ground_items.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_159_160.h"
#include "net/qo_msgsender.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/world_module.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldGroundItemsInstances {
    Tqo_GdItemManager* GdItemManager = nullptr;
    Tqo_BodyManager* BodyManager = nullptr;
};

Tqo_GdItemManager*& GdItemManager() { return Instance<WorldGroundItemsInstances>().GdItemManager; }
Tqo_BodyManager*& BodyManager() { return Instance<WorldGroundItemsInstances>().BodyManager; }

namespace {

const char kTakenByOthers[] = "物品已被别人捡走";

// The part of the map around the view whose items are drawn: the view grown by `grow`
// pixels (the tile map) or `growScene` (the scene maps and buildings) on every side but
// the bottom, which stops 60 pixels short of the view's; false for the other modes.
struct GroundView {
    int32_t left, top, right, bottom;
};

bool GroundViewOf(int32_t mode, int32_t cx, int32_t cy, int32_t grow, int32_t growScene, GroundView& v) {
    int32_t g = 0;
    if (mode == 0) {
        g = grow;
    } else if (mode == 1 || mode == 6 || mode == 8) {
        g = growScene;
    } else {
        return false;
    }
    v = GroundView{cx - g, cy - g, cx + 800 + g, cy + 540 + g};
    return true;
}

bool Inside(const GroundView& v, int32_t x, int32_t y) {
    return x >= v.left && x <= v.right && y >= v.top && y <= v.bottom;
}

// Lets the cursor go of what it carried from the ground and tells the player.
void DropFromCursor() {
    if (GameCursor()) GameCursor()->SetHolding(false);
    Context().MessageLog().AddNote(ByteString(kTakenByOthers), 0);
}

// An object leaving its table is forgotten by the mouse routing and the cursor first, so
// that neither keeps a freed object.
void ForgetGroundObject(const Tqo_Element* object) {
    if (object == nullptr) return;
    if (MenuHandler()) {
        if (MenuHandler()->Hovered == object) MenuHandler()->Hovered = nullptr;
        if (MenuHandler()->PrevHovered == object) MenuHandler()->PrevHovered = nullptr;
        if (MenuHandler()->HoverCandidate == object) MenuHandler()->HoverCandidate = nullptr;
    }
    if (GameCursor() && GameCursor()->CarriedObject == object) {
        GameCursor()->CarriedObject = nullptr;
        GameCursor()->SetHolding(false);
        GameCursor()->ShowHeldIcon = false;
    }
}

// Puts an object on the cursor with its drag icon, which the cursor shows at the mouse.
void CarryOnCursor(Tqo_Element* object, uint16_t iconItem) {
    GameCursor()->SetHolding(true);
    GameCursor()->CarriedObject = object;
    GameCursor()->ShowHeldIcon = true;
    if (ItemPictureDB()) ItemPictureDB()->SetDragIcon(iconItem);
}

void TakeOffCursor(const Tqo_Element* object) {
    if (!GameCursor() || GameCursor()->CarriedObject != object) return;
    GameCursor()->SetHolding(false);
    GameCursor()->CarriedObject = nullptr;
    GameCursor()->ShowHeldIcon = false;
}

// The map on which every ground item shows as the same item.
constexpr uint16_t kOneLookMap = 6461;
constexpr uint16_t kOneLookItem = 40941;
constexpr uint16_t kWaistPack = 40943;

// The control bar's ground-name switch.
bool GroundNamesShown() {
    WorldModule* world = Context().FindModule<WorldModule>();
    return world != nullptr && world->GroundNames().NamesShown();
}

bool OnOneLookMap() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own && own->MapId == kOneLookMap;
}

// The mouse point the map's objects are hit-tested against (screen pixels).
void GroundMousePoint(int32_t& x, int32_t& y) {
    x = MenuHandler() ? MenuHandler()->MouseX : -1000000;
    y = MenuHandler() ? MenuHandler()->MouseY : -1000000;
}

// The own character's bag side of a ground change (item byte and value as the server
// names the item).
void SettleDropped(const GroundItemKey& k, bool giveBack) {
    if (OwnRole()) OwnRole()->SettleDroppedItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, giveBack);
}

void SettlePending(const GroundItemKey& k, bool giveBack) {
    if (OwnRole()) OwnRole()->SettlePendingItem(k.ItemId, static_cast<int16_t>(k.Count), k.ItemByte, giveBack);
}

// The place a new entry of a table with holes goes to: `Top` when there are none (then
// Top grows), else the first empty place below it; -1 when the table is full.
template <typename Places>
int32_t TakeFreePlace(const Places& places, int32_t count, int32_t& top, int32_t capacity) {
    if (count == top) return top < capacity ? top++ : -1;
    for (int32_t i = 0; i < top; ++i) {
        if (!places[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

}  // namespace

// ---- ground items ------------------------------------------------------------

Tqo_GdItemManager::Tqo_GdItemManager() = default;
Tqo_GdItemManager::~Tqo_GdItemManager() = default;

Tqo_GroundItem* Tqo_GdItemManager::At(int32_t place) {
    return place >= 0 && place < top_ ? items_[static_cast<size_t>(place)].get() : nullptr;
}

const Tqo_GroundItem* Tqo_GdItemManager::At(int32_t place) const {
    return place >= 0 && place < top_ ? items_[static_cast<size_t>(place)].get() : nullptr;
}

int32_t Tqo_GdItemManager::Add(const Tqo_GroundItem& item) {
    // The first free place, as TakeFreePlace finds it, searched from the lowest place that
    // can be free (a table of 10,000 items with a hole near its top is not read through
    // for every item added).
    int32_t place = -1;
    if (count_ == top_) {
        if (top_ < kPlaces) place = top_++;
    } else {
        for (int32_t i = freeFrom_; i < top_; ++i)
            if (!items_[static_cast<size_t>(i)]) {
                place = i;
                break;
            }
    }
    if (place < 0) return -1;
    freeFrom_ = place + 1;
    items_[static_cast<size_t>(place)] = std::make_unique<Tqo_GroundItem>(item);
    items_[static_cast<size_t>(place)]->OnCursor = 0;
    if (item.OwnerKey != 0) {
        std::vector<int32_t>& places = owned_[item.OwnerKey];
        places.insert(std::lower_bound(places.begin(), places.end(), place), place);
    }
    ++count_;
    return place;
}

int32_t Tqo_GdItemManager::AddItem(const GroundItemKey& item, uint16_t x, uint16_t y) {
    Tqo_GroundItem g;
    g.X = x;
    g.Y = y;
    g.ItemId = item.ItemId;
    g.Count = item.Count;
    g.ItemByte = item.ItemByte;
    g.State = ground_state::kLying;
    return Add(g);
}

int32_t Tqo_GdItemManager::AddOwnedItem(const GroundItemKey& item, uint16_t x, uint16_t y, int32_t ownerKey,
                                        uint8_t state) {
    Tqo_GroundItem g;
    g.X = x;
    g.Y = y;
    g.ItemId = item.ItemId;
    g.Count = item.Count;
    g.ItemByte = item.ItemByte;
    if (ownerKey == -1) {
        g.State = ground_state::kOwnDrop;
    } else {
        g.State = state;
        g.OwnerKey = ownerKey;
    }
    return Add(g);
}

void Tqo_GdItemManager::AddDroppedItem(int32_t dropperId, const GroundItemKey& item, uint16_t x, uint16_t y) {
    if (OwnRole() && dropperId == OwnRole()->CharacterId) {
        const int32_t place = FindItem(item, x, y, ground_state::kOwnDrop);
        if (place >= 0) {
            items_[static_cast<size_t>(place)]->State = ground_state::kLying;
            return;
        }
    }
    AddItem(item, x, y);
}

void Tqo_GdItemManager::Free(int32_t place) {
    Tqo_GroundItem* g = items_[static_cast<size_t>(place)].get();
    ForgetGroundObject(g);
    if (g != nullptr && g->OwnerKey != 0) {
        const auto it = owned_.find(g->OwnerKey);
        if (it != owned_.end()) {
            std::vector<int32_t>& places = it->second;
            const auto at = std::lower_bound(places.begin(), places.end(), place);
            if (at != places.end() && *at == place) places.erase(at);
            if (places.empty()) owned_.erase(it);
        }
    }
    items_[static_cast<size_t>(place)].reset();
    if (draggedPlace_ == place) draggedPlace_ = -1;
    freeFrom_ = std::min(freeFrom_, place);
    --count_;
}

void Tqo_GdItemManager::DropTopHoles() {
    while (top_ > 0 && !items_[static_cast<size_t>(top_ - 1)]) --top_;
}

void Tqo_GdItemManager::ResetForList() {
    const bool keepObjects = Context().CraftingWorld().KeepWorldObjectItems();
    for (int32_t i = 0; i < top_; ++i) {
        Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
        if (!g) continue;
        if (keepObjects && g->State > ground_state::kWorldObject) continue;
        const GroundItemKey k{g->ItemId, g->Count, g->ItemByte};
        if (g->State == ground_state::kPickUpPending) SettleDropped(k, false);
        // A drop still waiting for the server is undone: its bag entry is free again (a
        // later put-down message for it still takes it from the bag).
        if (g->State == ground_state::kOwnDrop) SettlePending(k, true);
        // An item on the cursor is let go of first, so the cursor never carries a freed
        // item (the table is replaced under it).
        if (g->OnCursor && GameCursor()) GameCursor()->SetHolding(false);
        Free(i);
    }
    DropTopHoles();
}

void Tqo_GdItemManager::RemoveAt(int32_t place) {
    Tqo_GroundItem* g = At(place);
    if (!g) return;
    if (g->OnCursor) DropFromCursor();
    Free(place);
    DropTopHoles();
}

void Tqo_GdItemManager::RemoveTaken(const GroundItemKey& item, uint16_t x, uint16_t y, bool gushFallback) {
    int32_t place = FindItem(item, x, y, ground_state::kLying);
    if (place >= 0) {
        RemoveAt(place);
        return;
    }
    place = FindItem(item, x, y, ground_state::kPickUpPending);
    if (place >= 0) {
        SettleDropped(item, false);
        RemoveAt(place);
        return;
    }
    if (gushFallback) Context().Mall().RemoveGushItem(item.ItemId, item.Count, item.ItemByte, x, y);
}

void Tqo_GdItemManager::RemovePickedUp(const GroundItemKey& item, uint16_t x, uint16_t y) {
    const int32_t place = FindItem(item, x, y, ground_state::kPickUpPending);
    if (place >= 0) RemoveAt(place);
}

void Tqo_GdItemManager::UnmarkPicked(const GroundItemKey& item, uint16_t x, uint16_t y) {
    const int32_t place = FindItem(item, x, y, ground_state::kPickUpPending);
    if (place >= 0) items_[static_cast<size_t>(place)]->State = ground_state::kLying;
}

void Tqo_GdItemManager::MarkPicked(const Tqo_GroundItem& item) {
    const int32_t place = IndexOf(item);
    if (place < 0) return;
    Tqo_GroundItem& g = *items_[static_cast<size_t>(place)];
    if (g.State != ground_state::kLying) return;
    g.State = ground_state::kPickUpPending;
    if (OwnRole()) OwnRole()->AddPendingPickUp(g.ItemId, static_cast<int16_t>(g.Count), g.ItemByte);
}

void Tqo_GdItemManager::RemoveOwnDrop(const GroundItemKey& item) {
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
        if (g && g->State == ground_state::kOwnDrop && g->ItemId == item.ItemId && g->Count == item.Count &&
            g->ItemByte == item.ItemByte) {
            // Top stays: the place becomes a hole the next add fills.
            if (g->OnCursor && GameCursor()) GameCursor()->SetHolding(false);
            Free(i);
            return;
        }
    }
}

void Tqo_GdItemManager::RemoveItems(int32_t ownerKey, int32_t slot) {
    if (slot == -1) {
        // Only the owner's places are read (in place order), not the whole table; key 0
        // (no owner) reads them all.
        std::vector<int32_t> places;
        if (ownerKey == 0) {
            for (int32_t i = 0; i < top_; ++i) places.push_back(i);
        } else if (const auto it = owned_.find(ownerKey); it != owned_.end()) {
            places = it->second;
        }
        for (const int32_t i : places) {
            const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
            if (g && g->OwnerKey == ownerKey && g->State > ground_state::kWorldObject) {
                if (g->OnCursor && GameCursor()) GameCursor()->SetHolding(false);
                Free(i);
            }
        }
        DropTopHoles();
        return;
    }
    const int32_t place = FindOwned(ownerKey, slot);
    if (place >= 0) RemoveAt(place);
}

void Tqo_GdItemManager::RequestOwnedItem(int32_t ownerKey, int32_t slot) {
    if (OwnRole() && ownerKey == OwnRole()->CharacterId) return;
    if (slot < 0 || slot > 255) return;
    if (OwnRole()) {
        OwnRole()->ViewedStallOwner = ownerKey;
        OwnRole()->ViewedStallPlace = slot;
    }
    if (!MsgSender()) return;
    ByteString payload;
    const uint32_t k = static_cast<uint32_t>(ownerKey);
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<char>((k >> (8 * i)) & 0xFF));
    payload.push_back(static_cast<char>(slot));
    SendStallRequest(*MsgSender(), 47, payload);
}

int32_t Tqo_GdItemManager::FindItem(const GroundItemKey& item, uint16_t x, uint16_t y, uint8_t state) const {
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
        if (g && g->State == state && g->Matches(item, x, y)) return i;
    }
    return -1;
}

int32_t Tqo_GdItemManager::FindOwned(int32_t ownerKey, int32_t slot) const {
    const int32_t state = slot + ground_state::kWorldObject;
    if (ownerKey != 0) {
        const auto it = owned_.find(ownerKey);
        if (it == owned_.end()) return -1;
        for (const int32_t i : it->second) {
            const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
            if (g && g->OwnerKey == ownerKey && g->State == state) return i;
        }
        return -1;
    }
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
        if (g && g->OwnerKey == ownerKey && g->State == state) return i;
    }
    return -1;
}

int32_t Tqo_GdItemManager::IndexOf(const Tqo_GroundItem& item) const {
    for (int32_t i = 0; i < top_; ++i) {
        if (items_[static_cast<size_t>(i)].get() == &item) return i;
    }
    return -1;
}

void Tqo_GdItemManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const {
    GroundView v{};
    if (!GroundViewOf(sceneMode, camera.CameraLeft, camera.CameraTop, 14, 18, v)) return;
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_GroundItem* g = items_[static_cast<size_t>(i)].get();
        if (!g || g->State == ground_state::kPickUpPending || !Inside(v, g->X, g->Y)) continue;
        camera.AddToDrawList(DrawObjectKind::GroundItem, 0, i, g->X, g->Y);
    }
}

namespace {

// The item's name under the control bar's ground-name switch; the mouse on its box makes
// the item the hovered object.
void DrawGroundName(Tqo_GroundItem& g, int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target) {
    if (!ChineseRenderer() || !GroundNamesShown()) return;
    const bool sceneMap = sceneMode == 1 || sceneMode == 6 || sceneMode == 8;
    if (!(sceneMode == 0 || (sceneMap && !OnOneLookMap()))) return;
    const ByteString name = ItemRecordOfId(g.ItemId).Name.Str();
    const int32_t x = g.X - 12 - cameraX, y = g.Y - 8 - cameraY;
    ChineseRenderer()->DrawTextOnPic(x, y, 1, 0xF800, 0xFFFF, 468, 15, name, target, true);
    // The hit box is 8 pixels a byte wide, whatever the glyphs' widths.
    int32_t mx = 0, my = 0;
    GroundMousePoint(mx, my);
    if (mx >= x && mx < x + 8 * static_cast<int32_t>(name.size()) && my >= y && my < y + 15) SetHoverCandidate(&g);
}

}  // namespace

void Tqo_GdItemManager::DrawItem(int32_t place, int32_t cameraX, int32_t cameraY, int32_t sceneMode,
                                 Tqo_PlainPic& target) {
    Tqo_GroundItem* g = At(place);
    if (!g) return;
    // The name stays at the item's ground place while its picture rides on the cursor.
    DrawGroundName(*g, cameraX, cameraY, sceneMode, target);
    if (!ItemPictureDB()) return;
    const bool sceneMap = sceneMode == 1 || sceneMode == 6 || sceneMode == 8;
    // On the one-look map of the scene maps the item lies where it lies, dragged or not.
    if (g->OnCursor && !(sceneMap && OnOneLookMap())) {
        if (sceneMode == 0 || sceneMap) draggedPlace_ = place;
        return;
    }
    // The item's ground picture centred on its point: the small one on the tile map, the
    // large one in the scene maps (where one map shows every item alike), as the remains
    // are drawn. The mouse on a visible pixel makes the item the hovered object.
    const int32_t x = g->X - 18 - cameraX, y = g->Y - 18 - cameraY;
    int32_t mx = 0, my = 0;
    GroundMousePoint(mx, my);
    bool missed = true;
    if (sceneMode == 0) {
        missed = ItemPictureDB()->DrawGroundPictureOn(target, mx, my, x, y, g->ItemId, true);
    } else if (sceneMap) {
        const uint16_t shown = OnOneLookMap() ? kOneLookItem : g->ItemId;
        missed = ItemPictureDB()->DrawGroundPictureOn(target, mx, my, x, y, shown, false);
    }
    if (!missed) SetHoverCandidate(g);
}

void Tqo_GdItemManager::DrawDragged(Tqo_PlainPic& target) {
    const Tqo_GroundItem* g = At(draggedPlace_);
    draggedPlace_ = -1;
    if (g == nullptr || !g->OnCursor || !ItemPictureDB()) return;
    int32_t mx = 0, my = 0;
    GroundMousePoint(mx, my);
    ItemPictureDB()->DrawGroundPictureOn(target, mx, my, mx - 18, my - 18, g->ItemId, false);
}

// ---- a ground item toward the player -------------------------------------------

void Tqo_GroundItem::BeginDrag() {
    if (State > ground_state::kWorldObject) {
        if (GdItemManager()) GdItemManager()->RequestOwnedItem(OwnerKey, State - ground_state::kWorldObject);
        return;
    }
    // Items asked for or dropped by the own character are never taken again.
    if (State != ground_state::kLying || !GameCursor()) return;
    OnCursor = 1;
    CarryOnCursor(this, OnOneLookMap() ? kOneLookItem : ItemId);
}

void Tqo_GroundItem::EndDrag(bool onOwnAvatar) {
    OnCursor = 0;
    TakeOffCursor(this);
    if (!onOwnAvatar) return;
    if (!OwnRole()) return;  // exists with the world that holds the item
    // The waist pack switches the inventory to its layout before the weight is tested, and
    // a refusal leaves it so (the inventory takes the layout from the bags again when it
    // opens, and a pack place takes nothing while no pack is carried).
    if (ItemId == kWaistPack) {
        if (WorldModule* world = Context().FindModule<WorldModule>()) world->Inventory().ArrangePackLayout(true);
    }
    const int32_t weight = ItemRecordOfId(ItemId).Weight;
    const auto carried = Narrow<uint16_t>(OwnRole()->GetCarriedWeight());
    OwnRole()->Attr50 = carried;
    const uint16_t limit = OwnRole()->GetWeightLimit();
    if (int32_t{limit} < int32_t{carried} + weight) {
        Context().MessageLog().AddNote("负重不足", 0);
        return;
    }
    SendGroundItemPickUp(Required(MsgSender()), X, Y, ItemByte, ItemId, Count);
    if (GdItemManager()) GdItemManager()->MarkPicked(*this);
}

void Tqo_GroundItem::DrawLabel(int32_t cameraLeft, int32_t cameraTop, platform::Surface& target) const {
    // With the ground-name switch on the map drawing has named every item already.
    if (!ChineseRenderer() || GroundNamesShown()) return;
    const ByteString name = ItemRecordOfId(ItemId).Name.Str();
    const int32_t x = X - cameraLeft - 4 * static_cast<int32_t>(name.size());
    const int32_t y = Y - 8 - cameraTop;
    const int32_t colour = State <= ground_state::kWorldObject ? 0x07E0 : 0xF800;
    ChineseRenderer()->DrawText(x, y, 0, colour, 0, 180, 18, name, target, true);
}

// ---- remains -------------------------------------------------------------------

void Tqo_Body::Setup(int32_t ownerId, uint16_t itemId, uint16_t value, uint16_t x, uint16_t y) {
    OwnerId = ownerId;
    ItemId = itemId;
    Value = value;
    X = x;
    Y = y;
    State = 0;
    OnCursor = 0;
    const Tqo_Player* owner = (PlayerManager() && ownerId != 0) ? PlayerManager()->Find(ownerId) : nullptr;
    if (owner) {
        Name = owner->GetName() + ByteString("的遗物");
    } else if (ownerId != 0) {
        Name = ByteString("某人的遗物");
    } else {
        Name = ByteString("无名遗物");
    }
}

void Tqo_Body::Draw(int32_t cameraX, int32_t cameraY, int32_t sceneMode, Tqo_PlainPic& target) {
    if (OnCursor || State == 1 || !ItemPictureDB()) return;
    const int32_t x = X - 18 - cameraX, y = Y - 18 - cameraY;
    int32_t mx = 0, my = 0;
    GroundMousePoint(mx, my);
    bool missed = true;
    if (sceneMode == 0) {
        missed = ItemPictureDB()->DrawGroundPictureOn(target, mx, my, x, y, Tqo_BodyManager::kBundleItem, true);
    } else if (sceneMode == 1 || sceneMode == 6 || sceneMode == 8) {
        missed = ItemPictureDB()->DrawGroundPictureOn(target, mx, my, x, y, Tqo_BodyManager::kBundleItem, false);
    }
    if (!missed) SetHoverCandidate(this);
}

void Tqo_Body::DrawName(int32_t cameraLeft, int32_t cameraTop, Tqo_PlainPic& target) const {
    if (!ChineseRenderer()) return;
    const int32_t x = X - cameraLeft - 4 * static_cast<int32_t>(Name.size());
    const int32_t y = Y - cameraTop - 8;
    ChineseRenderer()->DrawTextOnPic(x, y, 0, 0x07E0, 0, 180, 18, Name, target, true);
}

void Tqo_Body::DrawName(int32_t cameraLeft, int32_t cameraTop, platform::Surface& target) const {
    if (!ChineseRenderer()) return;
    const int32_t x = X - cameraLeft - 4 * static_cast<int32_t>(Name.size());
    const int32_t y = Y - cameraTop - 8;
    ChineseRenderer()->DrawText(x, y, 0, 0x07E0, 0, 180, 18, Name, target, true);
}

void Tqo_Body::BeginDrag() {
    if (State != 0 || !GameCursor()) return;
    OnCursor = 1;
    CarryOnCursor(this, Tqo_BodyManager::kBundleItem);
}

void Tqo_Body::EndDrag(bool onOwnAvatar) {
    OnCursor = 0;
    TakeOffCursor(this);
    DropOn(onOwnAvatar);
}

void Tqo_Body::DropOn(bool targetIsOwnAvatar) {
    if (!targetIsOwnAvatar) return;
    if (MsgSender()) SendGroundItemPickUp(*MsgSender(), X, Y, 0, ItemId, Value);
    if (BodyManager()) BodyManager()->MarkPicked(*this);
}

Tqo_BodyManager::Tqo_BodyManager() = default;
Tqo_BodyManager::~Tqo_BodyManager() = default;

Tqo_Body* Tqo_BodyManager::At(int32_t place) {
    return place >= 0 && place < top_ ? bodies_[static_cast<size_t>(place)].get() : nullptr;
}

const Tqo_Body* Tqo_BodyManager::At(int32_t place) const {
    return place >= 0 && place < top_ ? bodies_[static_cast<size_t>(place)].get() : nullptr;
}

void Tqo_BodyManager::Clear() {
    for (int32_t i = 0; i < top_; ++i) {
        // A bundle on the cursor is let go of before the table is replaced under it.
        if (bodies_[static_cast<size_t>(i)] && bodies_[static_cast<size_t>(i)]->OnCursor && GameCursor())
            GameCursor()->SetHolding(false);
        ForgetGroundObject(bodies_[static_cast<size_t>(i)].get());
        bodies_[static_cast<size_t>(i)].reset();
    }
    count_ = top_ = 0;
}

int32_t Tqo_BodyManager::AddRemains(int32_t ownerId, uint16_t itemId, uint16_t value, uint16_t x, uint16_t y) {
    const int32_t place = TakeFreePlace(bodies_, count_, top_, kPlaces);
    if (place < 0) return -1;
    auto body = std::make_unique<Tqo_Body>();
    body->Setup(ownerId, itemId, value, x, y);
    bodies_[static_cast<size_t>(place)] = std::move(body);
    ++count_;
    return place;
}

void Tqo_BodyManager::RemoveAt(int32_t place) {
    Tqo_Body* b = At(place);
    if (!b) return;
    if (b->OnCursor) DropFromCursor();
    ForgetGroundObject(b);
    bodies_[static_cast<size_t>(place)].reset();
    --count_;
    if (place == top_ - 1) {
        while (top_ > 0 && !bodies_[static_cast<size_t>(top_ - 1)]) --top_;
    }
}

void Tqo_BodyManager::RemoveTaken(uint16_t itemId, uint16_t value, uint16_t x, uint16_t y) {
    int32_t place = FindRemains(itemId, value, x, y, 0);
    if (place < 0) place = FindRemains(itemId, value, x, y, 1);
    if (place >= 0) RemoveAt(place);
}

void Tqo_BodyManager::RefusePickUp(uint16_t itemId, uint16_t value) {
    for (int32_t i = 0; i < top_; ++i) {
        Tqo_Body* b = bodies_[static_cast<size_t>(i)].get();
        if (!b || b->ItemId != itemId || b->Value != value) continue;
        if (b->State == 1) b->State = 0;
        const bool own = OwnRole() && b->OwnerId == OwnRole()->CharacterId;
        Context().MessageLog().AddNote(ByteString(own ? "负重不足无法捡取" : "你无权捡取此遗物"), 0);
        return;
    }
}

void Tqo_BodyManager::MarkPicked(const Tqo_Body& body) {
    const int32_t place = IndexOf(body);
    if (place >= 0 && bodies_[static_cast<size_t>(place)]->State == 0) bodies_[static_cast<size_t>(place)]->State = 1;
}

int32_t Tqo_BodyManager::FindRemains(uint16_t itemId, uint16_t value, uint16_t x, uint16_t y, uint8_t state) const {
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_Body* b = bodies_[static_cast<size_t>(i)].get();
        if (b && b->ItemId == itemId && b->Value == value && b->X == x && b->Y == y && b->State == state) return i;
    }
    return -1;
}

int32_t Tqo_BodyManager::IndexOf(const Tqo_Body& body) const {
    for (int32_t i = 0; i < top_; ++i) {
        if (bodies_[static_cast<size_t>(i)].get() == &body) return i;
    }
    return -1;
}

void Tqo_BodyManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const {
    GroundView v{};
    const int32_t cx = camera.CameraLeft, cy = camera.CameraTop;
    if (sceneMode == 0) {
        v = GroundView{cx - 39, cy - 15, cx + 839, cy + 555};
    } else if (sceneMode == 1 || sceneMode == 6 || sceneMode == 8) {
        v = GroundView{cx - 53, cy - 20, cx + 853, cy + 560};
    } else {
        return;
    }
    for (int32_t i = 0; i < top_; ++i) {
        const Tqo_Body* b = bodies_[static_cast<size_t>(i)].get();
        if (!b || b->State == 1 || !Inside(v, b->X, b->Y)) continue;
        camera.AddToDrawList(DrawObjectKind::Remains, 0, i, b->X, b->Y);
    }
}

}  // namespace qc
