#include "world/mav_itemnpc.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/byte_io.h"
#include "base/diag.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/game_set.h"
#include "net/qo_msgsender.h"
#include "net/out_message.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/plain_pic.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

struct WorldItemNpcInstances {
    TMav_ItemNpcManager* Manager = nullptr;
    ~WorldItemNpcInstances() { delete Manager; }
};

// Goods places around a stall sign, by layout row (1 to 6) and goods number (1 to 10).
constexpr int16_t kGoodsLayout[6][10][2] = {
    {{47, 13}, {28, 47}, {87, 21}, {135, 4}, {73, 63}, {127, 44}, {182, 22}, {128, 83}, {176, 63}, {221, 45}},
    {{40, 31}, {87, 14}, {122, 0}, {95, 40}, {134, 19}, {134, 53}, {171, 39}, {140, 75}, {192, 62}, {219, 35}},
    {{21, 34}, {67, 9}, {109, 3}, {151, 3}, {191, 16}, {230, 36}, {188, 57}, {145, 72}, {102, 66}, {61, 54}},
    {{35, 53}, {76, 34}, {118, 24}, {160, 6}, {203, 0}, {106, 74}, {146, 63}, {183, 47}, {222, 37}, {208, 88}},
    {{37, 35}, {81, 19}, {121, 8}, {74, 56}, {118, 46}, {162, 28}, {123, 85}, {164, 67}, {203, 34}, {207, 72}},
    {{89, 0}, {140, 0}, {188, 4}, {228, 28}, {217, 74}, {173, 91}, {125, 94}, {75, 87}, {32, 61}, {42, 15}},
};

// The goods layout row of a stall style; 0 for a style without goods places.
int32_t GoodsRow(uint8_t style) {
    switch (style) {
    case 1: return 1;
    case 2: return 2;
    case 5: return 4;
    case 9: return 5;
    case 10: return 6;
    case 3: case 4: case 6: case 7: case 8: return 3;
    default: return 0;
    }
}

// The roof picture's offset from the sign's picture point; false for a style without roof.
bool RoofOffset(uint8_t style, int32_t& a, int32_t& b) {
    switch (style) {
    case 1: a = 140, b = -42; return true;
    case 2: a = 162, b = -26; return true;
    case 4: case 5: a = 174, b = -50; return true;
    case 6: a = 172, b = -47; return true;
    case 9: a = 150, b = -30; return true;
    case 10: a = 168, b = -57; return true;
    case 3: case 7: case 8: a = 151, b = -46; return true;
    default: return false;
    }
}

// Wide, so that a far-off place from the server clamps instead of overflowing.
uint16_t ToU16(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535)); }

std::unique_ptr<Tqo_Mem8bit> LoadObjectPicture(Tqo_MrgFile& file, const std::string& entry) {
    const int32_t index = file.FindEntry(entry);
    if (index < 0) return nullptr;
    auto picture = std::make_unique<Tqo_Mem8bit>();
    file.SeekEntry(index, 0);
    picture->LoadFromArchive(file, index);
    picture->SetColorKey(0);
    return picture;
}

}  // namespace

TMav_ItemNpc::TMav_ItemNpc(uint8_t kind) : Kind(kind) {
    switch (kind) {
    case item_npc_kind::kCampfire: Interval = 120, FrameCountA = 4, FrameCountB = 6, Stage = 2; break;
    case item_npc_kind::kWishTree: Interval = 150, FrameCountA = 2, FrameCountB = 13; break;
    case item_npc_kind::kSandCastle: Interval = 80, FrameCountA = 13, FrameCountB = 13; break;
    case item_npc_kind::kResourceArea: Interval = 160, FrameCountA = 5; break;
    default: break;
    }
}

int32_t TMav_ItemNpc::StepBanner(uint32_t now) {
    if (BannerLineCount == 0) return -1;
    if (static_cast<uint32_t>(now - BannerSwitchTime) > 3000) {
        BannerSwitchTime = now;
        BannerCurrent = static_cast<uint8_t>((BannerCurrent + 1) % 5);
        if (BannerLines[BannerCurrent].empty()) {
            bool found = false;
            for (uint8_t i = BannerCurrent; i < 5 && !found; ++i) {
                if (!BannerLines[i].empty()) BannerCurrent = i, found = true;
            }
            for (uint8_t i = 0, limit = BannerCurrent; i <= limit && !found; ++i) {
                if (!BannerLines[i].empty()) BannerCurrent = i, found = true;
            }
        }
    }
    return BannerCurrent;
}

TMav_ItemNpcManager::TMav_ItemNpcManager() : slots_(kSlots), keys_(kSlots, kFreeSlot) {}
TMav_ItemNpcManager::~TMav_ItemNpcManager() = default;

int32_t TMav_ItemNpcManager::FindObject(int32_t id, uint8_t kind) const {
    const int64_t key = SlotKey(id, kind);
    for (int32_t i = 0; i < top_; ++i)
        if (keys_[static_cast<size_t>(i)] == key) return i;
    return -1;
}

TMav_ItemNpc* TMav_ItemNpcManager::GetObject(int32_t slot) const {
    if (slot < 0 || slot >= kSlots) return nullptr;
    return slots_[static_cast<size_t>(slot)].get();
}

int32_t TMav_ItemNpcManager::FirstFreeSlot() const {
    for (int32_t i = 0; i < kSlots; ++i)
        if (keys_[static_cast<size_t>(i)] == kFreeSlot) return i;
    return -1;
}

int32_t TMav_ItemNpcManager::AddObject(int32_t id, uint8_t kind, int32_t x, int32_t y, uint8_t style, uint8_t state) {
    const int32_t slot = FirstFreeSlot();
    if (slot < 0) return -1;
    auto o = std::make_unique<TMav_ItemNpc>(kind);
    o->Id = id;
    o->Style = style;
    o->State = state;
    switch (kind) {
    case item_npc_kind::kCampfire:
        o->X = x - 52, o->Y = y - 76, o->AnchorX = x, o->AnchorY = y;
        o->Stage = state == 1 ? 3 : state == 2 ? 1 : 2;
        break;
    case item_npc_kind::kWishTree:
        o->X = x, o->Y = y, o->AnchorX = x + 110, o->AnchorY = y + 320;
        o->Change = static_cast<int16_t>(style + state);
        break;
    case item_npc_kind::kSandCastle:
        o->X = x - 40, o->Y = y - 146, o->AnchorX = o->X + 52, o->AnchorY = o->Y + 76;
        break;
    case item_npc_kind::kStallSign: {
        o->X = x - 140, o->Y = y - 70, o->AnchorX = o->X, o->AnchorY = o->Y;
        int32_t a = 0, b = 0;
        if (RoofOffset(style, a, b)) o->SecondX = o->X + a, o->SecondY = o->Y + b;
        break;
    }
    default:
        // The other kinds come with their own messages; until then they stand where given.
        o->X = x, o->Y = y, o->AnchorX = x, o->AnchorY = y;
        break;
    }
    slots_[static_cast<size_t>(slot)] = std::move(o);
    keys_[static_cast<size_t>(slot)] = SlotKey(id, kind);
    ++count_;
    if (slot >= top_) top_ = slot + 1;
    return slot;
}

void TMav_ItemNpcManager::RemoveObject(int32_t id, uint8_t kind) {
    const int32_t slot = FindObject(id, kind);
    if (slot < 0) return;
    TMav_ItemNpc* o = slots_[static_cast<size_t>(slot)].get();
    if (o->Kind == item_npc_kind::kSandCastle && o->EffectRunning) return;
    slots_[static_cast<size_t>(slot)].reset();
    keys_[static_cast<size_t>(slot)] = kFreeSlot;
    --count_;
    while (top_ > 0 && !slots_[static_cast<size_t>(top_ - 1)]) --top_;
}

void TMav_ItemNpcManager::Clear() {
    for (auto& s : slots_) s.reset();
    std::fill(keys_.begin(), keys_.end(), kFreeSlot);
    count_ = 0;
    top_ = 0;
    for (auto& p : stallSigns_) p.reset();
    stallRoof_.reset();
    stallPicturesLoaded_ = false;
}

uint8_t TMav_ItemNpcManager::SandCastleStage(uint8_t progress, uint8_t current) {
    if (progress > 120) return current;
    if (progress >= 100) return 6;
    if (progress == 0) return 1;
    return static_cast<uint8_t>((progress - 1) / 20 + 1);
}

void TMav_ItemNpcManager::AddSandCastles(const ByteString& records) {
    ByteReader r(records);
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const int32_t x = r.UInt16(), y = r.UInt16();
        const uint8_t style = r.Byte(), progress = r.Byte();
        AddSandCastle(id, x, y, style, progress);
    }
}

int32_t TMav_ItemNpcManager::AddSandCastle(int32_t ownerId, int32_t x, int32_t y, uint8_t style, uint8_t progress) {
    if (FindObject(ownerId, item_npc_kind::kSandCastle) >= 0) return -1;
    const int32_t slot = AddObject(ownerId, item_npc_kind::kSandCastle, x, y, style, progress);
    if (slot < 0) return slot;
    TMav_ItemNpc& castle = *slots_[static_cast<size_t>(slot)];
    castle.Stage = SandCastleStage(progress, castle.Stage);
    // The castle shows its builder's organisation.
    if (PlayerManager() != nullptr)
        if (const Tqo_Player* owner = PlayerManager()->Find(ownerId); owner != nullptr && owner->OrgId != 0)
            castle.Name = owner->OrgName;
    return slot;
}

void TMav_ItemNpcManager::UpdateProgress(uint8_t kind, int32_t id, uint8_t threshold, uint8_t value) {
    const int32_t slot = FindObject(id, kind);
    if (slot < 0) return;
    TMav_ItemNpc& o = *slots_[static_cast<size_t>(slot)];
    o.Change = static_cast<int16_t>(value - o.State);
    o.State = value;
    if (kind == item_npc_kind::kSandCastle) o.Stage = SandCastleStage(value, o.Stage);
    if (value < threshold || PlayerManager() == nullptr) return;
    const Tqo_Player* own = PlayerManager()->Find(Context().OwnCharacter().OwnId());
    if (own != nullptr && own->OrgId != 0 && own->OrgName != o.Name) o.EffectRunning = 1;
}

bool TMav_ItemNpcManager::StartFinishingEffect(int32_t ownerId) {
    const int32_t slot = FindObject(ownerId, item_npc_kind::kSandCastle);
    if (slot < 0) return false;
    slots_[static_cast<size_t>(slot)]->EffectRunning = 1;
    return true;
}

int32_t TMav_ItemNpcManager::AddWishTree(uint16_t mapId, int32_t x, int32_t y, uint16_t seconds) {
    // A second tree for the map would be drawn twice and found first by the wishes.
    RemoveObject(mapId, item_npc_kind::kWishTree);
    uint8_t style = 0, state = 0;
    if (seconds == 0) style = 255, state = 46;
    else if (seconds >= 256) style = 255, state = static_cast<uint8_t>(std::min<int32_t>(seconds - 255, 255));
    else style = static_cast<uint8_t>(seconds);
    return AddObject(mapId, item_npc_kind::kWishTree, x - 110, y - 290, style, state);
}

TMav_ItemNpc* TMav_ItemNpcManager::WishTreeOf(int32_t mapId) const {
    return GetObject(FindObject(mapId, item_npc_kind::kWishTree));
}

bool TMav_ItemNpcManager::IsAreaTaken(int32_t px, int32_t py) const {
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o) continue;
        int32_t cx = 0, cy = 0, hw = 0, hh = 0;
        if (o->Kind == item_npc_kind::kSandCastle) {
            cx = o->X + 65, cy = o->Y + 65, hw = 100, hh = 100;
        } else if (o->Kind == item_npc_kind::kResourceArea && o->State == 3) {
            cx = o->X + 30, cy = o->Y + 40, hw = 90, hh = 40;
        } else if (o->Kind == item_npc_kind::kStallSign) {
            // The 250 x 150 rectangle below the point against the sign's own rectangle.
            const bool overlaps = px - 125 < o->X + 265 && o->X + 15 < px + 125 && py < o->Y + 140 && o->Y + 10 < py + 150;
            if (overlaps) return true;
            continue;
        } else {
            continue;
        }
        if (cx - hw <= px && px < cx + hw && cy - hh <= py && py < cy + hh) return true;
    }
    return false;
}

bool TMav_ItemNpcManager::IsTileBlocked(int32_t tx, int32_t ty) const {
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o || o->Kind != item_npc_kind::kResourceArea) continue;
        for (const auto& f : o->Footprints) {
            if (f[0] <= tx && tx < f[0] + 5 && f[1] <= ty && ty < f[1] + 2) return true;
        }
    }
    return false;
}

void TMav_ItemNpcManager::AddCampfires(const ByteString& records) {
    ByteReader r(records);
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const int32_t x = r.UInt16(), y = r.UInt16();
        const uint8_t food = r.Byte(), fire = r.Byte();
        // With every slot taken no record can add a fire (one already shown is skipped
        // either way): the rest are only read, not each searched among 2,500 objects.
        if (count_ >= kSlots) continue;
        if (FindObject(id, item_npc_kind::kCampfire) >= 0) continue;
        AddObject(id, item_npc_kind::kCampfire, x, y, food == 0 ? 255 : food, fire);
    }
}

void TMav_ItemNpcManager::AddCampfire(int32_t id, int32_t x, int32_t y) {
    if (FindObject(id, item_npc_kind::kCampfire) >= 0) return;
    AddObject(id, item_npc_kind::kCampfire, x, y, 255, 0);
}

void TMav_ItemNpcManager::SetCampfireFood(int32_t id, uint8_t food) {
    if (TMav_ItemNpc* o = GetObject(FindObject(id, item_npc_kind::kCampfire))) o->Style = food == 0 ? 255 : food;
}

bool TMav_ItemNpcManager::IsRoastable(uint16_t itemId) {
    return (itemId >= 44051 && itemId <= 44067) || itemId == 44212 || (itemId >= 44252 && itemId <= 44270) ||
           itemId == 44354 || itemId == 44355;
}

void TMav_ItemNpcManager::RoastItem(int32_t campfireId, uint16_t itemId, uint16_t variant, uint8_t itemByte) {
    if (!IsRoastable(itemId)) return Context().MessageLog().AddNote("此物品不能烤", 0);
    if (MsgSender() == nullptr) return;
    OutMessage(152, 20).SignedInt(campfireId).Word(itemId).Word(variant).Byte(itemByte).Queue(*MsgSender());
}

void TMav_ItemNpcManager::SetCampfireFire(int32_t id, uint8_t fire) {
    if (TMav_ItemNpc* o = GetObject(FindObject(id, item_npc_kind::kCampfire))) {
        o->State = fire;
        o->Stage = fire == 1 ? 3 : 1;
    }
}

uint16_t TMav_ItemNpcManager::StallColour(uint8_t style) {
    static constexpr uint16_t kColours[10] = {0xF800, 0x0540, 0x001F, 0xAD60, 0xFC00,
                                              0xF81F, 0xA815, 0x0015, 0xAAA0, 0xA800};
    return style >= 1 && style <= 10 ? kColours[style - 1] : 0xF800;
}

int32_t TMav_ItemNpcManager::AddStallSign(int32_t ownerId, uint8_t value, uint8_t style, int32_t x, int32_t y) {
    const int32_t slot = AddObject(ownerId, item_npc_kind::kStallSign, x, y, style, value);
    TMav_ItemNpc* sign = GetObject(slot);
    if (!sign) return slot;
    const uint8_t lines = std::min<uint8_t>(Staged.LineCount, 5);
    for (size_t i = 0; i < 5; ++i) {
        ByteString line = i < lines ? Staged.Lines[i] : ByteString();
        if (line.size() > 50) line.resize(50);
        sign->BannerLines[i] = std::move(line);
    }
    sign->BannerLineCount = lines;
    sign->StagedByte = Staged.Byte;
    sign->StagedValue = Staged.Value;
    sign->BannerColour = Staged.Colour;
    sign->OwnerName = Staged.OwnerName;
    return slot;
}

void TMav_ItemNpcManager::PlaceStall(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                     uint8_t value, uint8_t style, int32_t y, bool secondForm) {
    // A stall has one sign: a repeated open message moves it.
    RemoveObject(ownerId, item_npc_kind::kStallSign);
    if (GdItemManager()) GdItemManager()->RemoveItems(ownerId, -1);
    const int32_t row = GoodsRow(style);
    const int32_t baseX = ToU16(int64_t{x} + 140), baseY = ToU16(int64_t{y} + 130);
    // A style without goods places shows no goods; only the first ten are laid out.
    for (size_t n = 0; row != 0 && n < goods.size() && n < 10 && GdItemManager(); ++n) {
        const auto& p = kGoodsLayout[row - 1][n];
        GdItemManager()->AddOwnedItem(GroundItemKey{goods[n].ItemId, 0, 200}, ToU16(baseX + p[0] - 255),
                                      ToU16(baseY + p[1] - 105), ownerId, static_cast<uint8_t>(goods[n].Place + 20));
    }
    if (secondForm) {
        AddStallSign(ownerId, value, style, x, y + 60);
    } else {
        AddObject(ownerId, item_npc_kind::kStallSign, x, y + 60, style, value);
    }
    Tqo_Man* man = ManManager() ? ManManager()->Find(ownerId) : nullptr;
    if (man && !(man->StatusFlags & kStallMarkBit)) {
        man->StatusFlags |= kStallMarkBit;
        if (!secondForm) man->Motion = 4;
    }
}

void TMav_ItemNpcManager::OpenStallSign(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                        uint8_t value, uint8_t style, int32_t y) {
    PlaceStall(ownerId, x, goods, value, style, y, false);
}

void TMav_ItemNpcManager::OpenStallSign2(int32_t ownerId, int32_t x, const std::vector<StallGoodsUnit>& goods,
                                         uint8_t value, uint8_t style, int32_t y) {
    PlaceStall(ownerId, x, goods, value, style, y, true);
}

void TMav_ItemNpcManager::RemoveStallSign(int32_t ownerId) {
    RemoveObject(ownerId, item_npc_kind::kStallSign);
    if (GdItemManager()) GdItemManager()->RemoveItems(ownerId, -1);
    Tqo_Man* man = ManManager() ? ManManager()->Find(ownerId) : nullptr;
    if (man) man->StatusFlags = static_cast<uint8_t>(man->StatusFlags & ~kStallMarkBit);
}

// ---- drawing ----------------------------------------------------------------------------

std::unique_ptr<Tqo_Mem8bit> TMav_ItemNpcManager::LoadPicture(const char* archive, const char* entry) {
    const auto path = DataPath(archive);
    if (!path || !platform::FileExists(*path)) return nullptr;
    try {
        Tqo_MrgFile file(archive);
        return LoadObjectPicture(file, entry);
    } catch (const std::exception& e) {
        LogWarning(std::string("world object picture ") + entry + ": " + e.what());
        return nullptr;
    }
}

void TMav_ItemNpcManager::LoadKindPictures(uint8_t kind) {
    if (kind != item_npc_kind::kStallSign || stallPicturesLoaded_) return;
    stallPicturesLoaded_ = true;
    static constexpr const char* kArchive = "pic\\ItemNpc2.mrg";
    const auto path = DataPath(kArchive);
    if (!path || !platform::FileExists(*path)) return;
    try {
        Tqo_MrgFile file(kArchive);
        for (int32_t style = 1; style <= 10; ++style) {
            char name[24];
            std::snprintf(name, sizeof name, "Vendor%.2d", style);
            stallSigns_[static_cast<size_t>(style)] = LoadObjectPicture(file, name);
        }
        stallRoof_ = LoadObjectPicture(file, "Vendor22");
    } catch (const std::exception& e) {
        LogWarning(std::string("stall sign pictures: ") + e.what());
    }
}

void TMav_ItemNpcManager::AddToDrawList(Tqo_MapCtrl& camera, int32_t sceneMode) const {
    if (sceneMode != 0 && sceneMode != 1) return;
    const int32_t left = camera.CameraLeft, top = camera.CameraTop;
    for (int32_t i = 0; i < top_; ++i) {
        const TMav_ItemNpc* o = slots_[static_cast<size_t>(i)].get();
        if (!o) continue;
        if (o->AnchorX < left - 150 || o->AnchorX > left + 950 || o->AnchorY < top - 150 || o->AnchorY > top + 690)
            continue;
        camera.AddToDrawList(DrawObjectKind::WorldObject, o->Id, i, o->AnchorX, o->AnchorY);
    }
}

void TMav_ItemNpcManager::DrawObject(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    TMav_ItemNpc* o = GetObject(slot);
    if (!o || o->Kind != item_npc_kind::kStallSign) return;
    // Stall signs are drawn plain: they never become the hovered element.
    if (o->Style >= 1 && o->Style <= 10) {
        if (const Tqo_Mem8bit* sign = stallSigns_[o->Style].get()) target.Blit(o->X - cameraX, o->Y - cameraY, *sign, 1);
    }
    if (stallRoof_ && (o->SecondX != 0 || o->SecondY != 0))
        target.Blit(o->SecondX - cameraX, o->SecondY - cameraY, *stallRoof_, 1);
}

void TMav_ItemNpcManager::DrawOverlays(const Tqo_MapCtrl& camera, int32_t sceneMode, platform::Surface& target) {
    if (sceneMode != 0 && sceneMode != 1) return;
    for (int32_t i = 0; i < camera.DrawCount; ++i) {
        const DrawEntry& e = camera.DrawEntries[i];
        if (e.Kind != DrawObjectKind::WorldObject) continue;
        TMav_ItemNpc* o = GetObject(e.Value);
        if (o && o->Kind == item_npc_kind::kStallSign)
            DrawStallBanner(*o, o->X - camera.CameraLeft, o->Y - camera.CameraTop, sceneMode, target);
    }
}

void TMav_ItemNpcManager::DrawStallBanner(TMav_ItemNpc& sign, int32_t sx, int32_t sy, int32_t sceneMode,
                                          platform::Surface& target) {
    Tqo_Chinese* chinese = ChineseRenderer().get();
    if (!chinese) return;
    // The map's name option decides whether owners' names show; the control bar's own
    // name switch is not consulted here.
    if (GameSet() && GameSet()->Options[64] != 0)
        chinese->DrawText(sx + 110, sy - 70, 0, 0xFFE0, 0, 200, 15, sign.OwnerName + " " + "的摊位", target, true);
    if (sign.BannerLineCount == 0 || sx < -200 || sx > 1000 || sy < -120 || sy > 720) return;
    const int32_t bx = sx < 400 ? sx + 15 : sx - 135;
    const int32_t tx = sx < 400 ? sx + 37 : sx - 125;
    const int32_t by = sceneMode == 0 ? sy - 140 : sceneMode == 1 ? sy - 155 : sy;
    const int32_t current = sign.StepBanner(TickNow());
    DrawMenuPicture(MenuPictureIndex(sx < 400 ? "vendor04" : "vendor03"), bx + 125, by, true);
    if (current >= 0 && current < 5)
        chinese->DrawText(tx + 125, by + 15, 0, sign.BannerColour, 0, 100, 25, sign.BannerLines[static_cast<size_t>(current)],
                          target, true);
}

TMav_ItemNpcManager*& ItemNpcManager() { return Instance<WorldItemNpcInstances>().Manager; }

TMav_ItemNpcManager& EnsureItemNpcManager() {
    if (!ItemNpcManager()) ItemNpcManager() = new TMav_ItemNpcManager();
    return *ItemNpcManager();
}

void FreeItemNpcManager() {
    delete ItemNpcManager();
    ItemNpcManager() = nullptr;
}

}  // namespace qc
