#include "features/sea/mav_boatmanager.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/byte_io.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/sprite/mainrole.h"
#include "features/sea/mav_ammufire.h"
#include "features/sea/mav_boatfire.h"
#include "features/sea/mav_ammunition.h"
#include "features/sea/mav_ctrlboat.h"
#include "base/game_tick.h"
#include "engine/sound/sound_player.h"
#include "net/out_codes_156_157.h"
#include "net/qo_msgsender.h"
#include "platform/files.h"
#include "scene/qo_scenectrl.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"
#include "world/world_utils.h"
#include <cmath>

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct FeaturesSeaMavBoatmanagerInstances {
    TMav_BoatManager* BoatManager = nullptr;
};

TMav_BoatManager*& BoatManager() { return Instance<FeaturesSeaMavBoatmanagerInstances>().BoatManager; }

TMav_BoatManager& EnsureBoatManager() {
    if (!BoatManager()) Context().Adopt(BoatManager(), new TMav_BoatManager());
    return *BoatManager();
}

namespace {

constexpr size_t kShipItemRecordSize = 54;
constexpr size_t kNpcShipRecordSize = 31;

ByteString ReadSeaDataFile(const char* name, bool& exists) {
    exists = false;
    const auto path = DataPath(name);
    if (!path) return {};
    auto bytes = platform::ReadWholeFile(*path);
    if (!bytes) return {};
    exists = true;
    return ByteString(*bytes);
}

// A name field: a length byte and at most `room` bytes (a longer length is cut to room).
ByteString SeaNameField(const ByteString& record, size_t at, size_t room) {
    const size_t n = std::min<size_t>(static_cast<uint8_t>(record[at]), room);
    return record.substr(at + 1, n);
}

int32_t NpcMaxDurability(int32_t kind) { return kind >= 1 && kind <= 6 ? 500 * kind : 0; }
int32_t NpcGunCount(int32_t kind) { return kind <= 2 ? 1 : (kind <= 4 ? 2 : 3); }
int32_t ManagerOwnCharacterId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

}  // namespace

std::vector<ShipItemRecord> ParseShipItems(const ByteString& file) {
    std::vector<ShipItemRecord> out;
    if (file.size() < 4) return out;
    const int32_t claimed = static_cast<int32_t>(LoadLE32(file.data()));
    // The count is trusted only as far as the file holds whole records.
    const size_t fit = (file.size() - 4) / kShipItemRecordSize;
    const size_t n = claimed <= 0 ? 0 : std::min<size_t>(size_t(claimed), fit);
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const ByteString rec = file.substr(4 + i * kShipItemRecordSize, kShipItemRecordSize);
        ShipItemRecord r;
        r.PartId = static_cast<uint8_t>(rec[0]);
        r.Name = SeaNameField(rec, 1, 20);
        r.Durability = static_cast<uint8_t>(rec[22]);
        for (size_t m = 0; m < 5; ++m) {
            r.Materials[m].ItemId = LoadLE16(rec.data() + 24 + 4 * m);
            r.Materials[m].Count = static_cast<uint8_t>(rec[26 + 4 * m]);
        }
        for (size_t s = 0; s < 3; ++s) {
            r.Skills[s].Number = static_cast<uint8_t>(rec[44 + 2 * s]);
            r.Skills[s].Level = static_cast<uint8_t>(rec[45 + 2 * s]);
        }
        r.Power = static_cast<int8_t>(rec[50]);
        r.PartKind = static_cast<uint8_t>(rec[51]);
        r.Load = static_cast<uint8_t>(rec[52]);
        out.push_back(std::move(r));
    }
    return out;
}

TMav_BoatManager::TMav_BoatManager() {
    LoadShipItems();
    LoadNpcShipTable();
    LoadGlowPictures();
}

void TMav_BoatManager::LoadGlowPictures() {
    const auto path = DataPath("pic\\BWFire.mrg");
    if (!path || !platform::FileExists(*path)) return;
    Tqo_MrgFile archive("pic\\BWFire.mrg");
    static const char* const kNames[6] = {"CFire1", "CFire2", "BFire1", "BFire2", "AFire1", "AFire2"};
    for (size_t i = 0; i < GlowPictures.size(); ++i) {
        const int32_t entry = archive.FindEntry(kNames[i]);
        if (entry < 0) continue;
        // A damaged entry leaves that glow out; the ships sail on.
        try {
            GlowPictures[i].LoadFromArchive(archive, entry);
        } catch (const std::exception& e) {
            GlowPictures[i].SetSize(0, 0);
            LogError(std::string("sea: glow picture ") + kNames[i] + ": " + e.what());
        }
    }
}

const Tqo_PlainPic* TMav_BoatManager::GlowPicture(int32_t sizeClass, int32_t glowFrame) const {
    if (sizeClass < 0 || sizeClass > 2 || glowFrame < 0 || glowFrame > 1) return nullptr;
    const Tqo_PlainPic& p = GlowPictures[size_t(sizeClass * 2 + glowFrame)];
    return p.Width() > 0 && p.Height() > 0 && p.Pixels() ? &p : nullptr;
}

TMav_BoatManager::~TMav_BoatManager() {
    OwnShip = nullptr;
    if (BoatManager() == this) BoatManager() = nullptr;
}

void TMav_BoatManager::LoadShipItems() {
    bool exists = false;
    const ByteString file = ReadSeaDataFile("dat\\ShipItem.dat", exists);
    ShipItems = exists ? ParseShipItems(file) : std::vector<ShipItemRecord>{};
}

void TMav_BoatManager::LoadNpcShipTable() {
    bool exists = false;
    const ByteString file = ReadSeaDataFile("dat\\SerShip.Dat", exists);
    SetNpcShipTable(exists ? file : ByteString());
}

void TMav_BoatManager::SetNpcShipTable(const ByteString& file) {
    NpcTable.fill({});
    // Only whole records, and no more than the table holds.
    NpcTableCount = static_cast<int32_t>(std::min<size_t>(file.size() / kNpcShipRecordSize, kNpcShipTableSize));
    for (int32_t i = 0; i < NpcTableCount; ++i) {
        const ByteString rec = file.substr(size_t(i) * kNpcShipRecordSize, kNpcShipRecordSize);
        NpcShipRecord& r = NpcTable[size_t(i)];
        r.Id = static_cast<int32_t>(LoadLE32(rec.data()));
        r.Name = SeaNameField(rec, 4, 22);
        r.HomeX = LoadLE16(rec.data() + 27);
        r.HomeY = LoadLE16(rec.data() + 29);
    }
}

int32_t TMav_BoatManager::FindShipItem(int32_t partId) const {
    for (size_t i = ShipItems.size(); i-- > 0;)
        if (ShipItems[i].PartId == partId) return static_cast<int32_t>(i);
    return -1;
}

int32_t TMav_BoatManager::FindNpcShipRecord(int32_t id) const {
    for (int32_t i = 0; i < NpcTableCount; ++i)
        if (NpcTable[size_t(i)].Id == id) return i;
    return -1;
}

int32_t TMav_BoatManager::FindBoatById(int32_t id) const {
    for (int32_t i = 0; i < ships_.Mark(); ++i)
        if (const TMav_Boat* s = ships_.At(i); s && s->Id == id) return i;
    return -1;
}

int32_t TMav_BoatManager::FindNpcBoatById(int32_t id) const {
    for (int32_t i = 0; i < npcs_.Mark(); ++i)
        if (const TMav_NpcBoat* s = npcs_.At(i); s && s->Id == id) return i;
    return -1;
}

bool TMav_BoatManager::SetWorkArea() {
    // The area (the own ship's point +-1,000) is the rain box, set while it rains; the rain
    // stops when the own ship leaves it, and the event may then lay it again.
    if (Raining) return false;
    BeginRain();
    return true;
}

bool TMav_BoatManager::IsOwnShipMoving() const { return OwnShip && (OwnShip->VelocityX != 0 || OwnShip->VelocityY != 0); }

bool TMav_BoatManager::IsNearView(int32_t x, int32_t y, int32_t cameraX, int32_t cameraY) const {
    return x >= cameraX - 800 && x < cameraX + 1200 && y >= cameraY - 600 && y < cameraY + 600;
}

int32_t TMav_BoatManager::PlaceShip(int32_t id, int32_t kind, const ByteString& name, int32_t x, int32_t y,
                                    int32_t durability, int32_t maxDurability) {
    auto setCaptainAboard = [id] {
        if (!ManManager()) return;
        if (Tqo_Man* m = ManManager()->Find(id)) m->ShipId = id;
    };
    int32_t slot = FindBoatById(id);
    if (slot < 0) {
        if (kind < 1 || kind > 8) return -1;  // no ship of another kind exists
        auto ship = std::make_unique<TMav_Boat>(kind);
        ship->Id = id;
        ship->Name = name;
        ship->X = ship->PreciseX = x;
        ship->Y = ship->PreciseY = y;
        ship->InScene = 1;
        ship->Durability = static_cast<int16_t>(durability);
        ship->MaxDurability = static_cast<uint16_t>(maxDurability);
        TMav_Boat* raw = ship.get();
        slot = ships_.Add(std::move(ship));
        if (slot < 0) return -1;
        UpdateShipPicture(*raw, static_cast<uint16_t>(durability), static_cast<uint16_t>(maxDurability));
        setCaptainAboard();
        if (id == OwnShipId) OwnShip = raw;
    } else if (id == OwnShipId) {
        TMav_Boat* s = ships_.At(slot);
        OwnShip = s;
        s->Durability = static_cast<int16_t>(durability);
        s->MaxDurability = static_cast<uint16_t>(maxDurability);
    } else {
        setCaptainAboard();
    }
    return slot;
}

void TMav_BoatManager::MoveShip(const MoveRecord& r, uint32_t now) {
    if (r.id <= kNpcIdBase) {
        TMav_Boat* s = ships_.At(FindBoatById(r.id));
        if (!s || s->State == TMav_Boat::kSinking) return;
        s->VelocityX = r.vx;
        s->VelocityY = r.vy;
        s->X = s->PreciseX = r.x;
        s->Y = s->PreciseY = r.y;
        s->DestX = r.destX;
        s->DestY = r.destY;
        s->SetState(TMav_Boat::kMoving);
        s->LastMoveTime = now;
        s->Heading = r.heading & 7;  // 0-7; a larger byte keeps its low bits
        if (s == OwnShip && CtrlBoat()) {
            static constexpr uint8_t kCompass[8] = {1, 8, 7, 6, 5, 4, 3, 2};
            CtrlBoat()->CompassIndex = kCompass[s->Heading];
        }
        if (r.destX != 0 && r.destY != 0)
            s->Bearing = static_cast<uint16_t>(TMav_Boat::BearingTo(r.heading, r.x, r.y, r.destX, r.destY));
    } else {
        TMav_NpcBoat* s = npcs_.At(FindNpcBoatById(r.id));
        if (!s || s->State == TMav_Boat::kSinking) return;
        s->VelocityX = r.vx;
        s->VelocityY = r.vy;
        s->X = r.x;
        s->Y = r.y;
        s->DestX = r.destX;
        s->DestY = r.destY;
        s->State = TMav_Boat::kMoving;
        s->LastMoveTime = now;
        s->Heading = r.heading & 7;
    }
}

void TMav_BoatManager::SetShipMoving(int32_t id, uint8_t flag) {
    if (TMav_Boat* s = ships_.At(FindBoatById(id))) s->SetState(flag == 1 ? TMav_Boat::kMoving : TMav_Boat::kIdle);
}

void TMav_BoatManager::SetShipDurability(int32_t id, uint16_t durability) {
    if (id <= kNpcIdBase) {
        if (TMav_Boat* s = ships_.At(FindBoatById(id))) {
            s->Durability = static_cast<int16_t>(durability);
            UpdateShipPicture(*s, durability, s->MaxDurability);
            if (s == OwnShip && CtrlBoat()) CtrlBoat()->CurrentDurability = durability;
        }
    } else if (TMav_NpcBoat* n = npcs_.At(FindNpcBoatById(id))) {
        n->Durability = durability;
        UpdateNpcShipPicture(*n, durability, static_cast<uint16_t>(n->MaxDurability));
    }
}

void TMav_BoatManager::UpdateShipPicture(TMav_Boat& s, uint16_t durability, uint16_t maxDurability) {
    if (s.Sprite == 41094 || s.Sprite == 41095 || maxDurability == 0) return;
    if (durability == 0xFFFF) {
        s.Heading = s.Frame = s.FrameCount = 0;
        if (s.Kind <= 4 || s.Kind == 8) s.Sprite = 41095;
        else if (s.Kind <= 6) s.Sprite = 41094;
        return;
    }
    const bool whole = static_cast<double>(durability) / maxDurability > 0.3;
    static constexpr int32_t kWhole[9] = {0, 20601, 20602, 20603, 20604, 20605, 20606, 0, 20601};
    static constexpr int32_t kDamaged[9] = {0, 20609, 20609, 20608, 20608, 20607, 20607, 0, 20609};
    if (s.Kind != 7) s.Sprite = whole ? kWhole[s.Kind] : kDamaged[s.Kind];
    if (&s != OwnShip) return;
    if (whole) {
        if (Burning) ClearDeckFires();
        Burning = DeckFiresLit = false;
    } else {
        Burning = true;
    }
}

void TMav_BoatManager::UpdateNpcShipPicture(TMav_NpcBoat& s, uint16_t durability, uint16_t maxDurability) {
    if (s.Sprite == 41094 || s.Sprite == 41095 || maxDurability == 0 || s.Kind < 1 || s.Kind > 6) return;
    if (durability == 0xFFFF) {
        s.Heading = s.Frame = s.FrameCount = 0;
        s.Sprite = s.Kind <= 4 ? 41095 : 41094;
        return;
    }
    const bool whole = static_cast<double>(durability) / maxDurability > 0.3;
    static constexpr int32_t kWhole[7] = {0, 20601, 20602, 20603, 20604, 20605, 20606};
    static constexpr int32_t kDamaged[7] = {0, 20609, 20609, 20608, 20608, 20607, 20607};
    s.Sprite = whole ? kWhole[s.Kind] : kDamaged[s.Kind];
}

void TMav_BoatManager::SinkShip(int32_t id, int32_t x, int32_t y, uint32_t now) {
    if (TMav_Boat* s = ships_.At(FindBoatById(id))) {
        s->X = s->PreciseX = x;
        s->Y = s->PreciseY = y + 70;
        s->Frame = 0;
        s->FrameCount = 1;
        s->State = TMav_Boat::kSinking;
        s->LastMoveTime = now;
        UpdateShipPicture(*s, 0xFFFF, s->MaxDurability);
        ReleaseNpcTargets(id);
    } else if (TMav_NpcBoat* n = npcs_.At(FindNpcBoatById(id))) {
        n->X = x;
        n->Y = y + 70;
        n->Frame = 0;
        n->FrameCount = 1;
        n->State = TMav_Boat::kSinking;
        n->LastMoveTime = n->SinkTime = now;
        UpdateNpcShipPicture(*n, 0xFFFF, static_cast<uint16_t>(n->MaxDurability));
    }
}

void TMav_BoatManager::RemoveShip(int32_t id) {
    if (const int32_t slot = FindBoatById(id); slot >= 0) {
        ships_.Clear(slot);
        ships_.RecomputeMark(false);
    } else if (const int32_t n = FindNpcBoatById(id); n >= 0) {
        npcs_.Clear(n);
        npcs_.RecomputeMark(false);
    }
}

void TMav_BoatManager::AddNpcShip(int32_t id, uint16_t durability, int32_t x, int32_t y, int32_t targetId) {
    const int32_t kind = id % 10;
    if (kind < 1 || kind > 6 || npcs_.FreeSlot() < 0) return;
    const int32_t record = FindNpcShipRecord(id);
    auto ship = std::make_unique<TMav_NpcBoat>(kind);
    ship->Id = id;
    ship->Name = record >= 0 ? NpcTable[size_t(record)].Name : ByteString();
    ship->X = x;
    ship->Y = y;
    ship->InScene = 1;
    ship->Durability = durability;
    ship->MaxDurability = NpcMaxDurability(kind);
    ship->GunCount = NpcGunCount(kind);
    ship->Sprite = 20600 + kind;
    const int32_t cx = record >= 0 ? NpcTable[size_t(record)].HomeX : x;
    const int32_t cy = record >= 0 ? NpcTable[size_t(record)].HomeY : y;
    ship->EngageBox = ClampSeaBox({cx - 850, cy - 600, cx + 850, cy + 600});
    ship->HomeBox = ClampSeaBox({x - 250, y - 200, x + 250, y + 200});
    ship->BuildZones(ship->HomeBox);
    ship->State = targetId != 0 ? TMav_Boat::kMoving : TMav_Boat::kIdle;
    ship->TargetId = targetId;
    TMav_NpcBoat* raw = ship.get();
    // The free slot was checked above; testing the answer again keeps the pointer
    // provably alive for the compiler.
    if (npcs_.Add(std::move(ship)) < 0) return;
    UpdateNpcShipPicture(*raw, durability, static_cast<uint16_t>(raw->MaxDurability));
}

void TMav_BoatManager::AddNpcShipById(int32_t id) {
    const int32_t record = FindNpcShipRecord(id);
    const int32_t x = record >= 0 ? NpcTable[size_t(record)].HomeX : 0;
    const int32_t y = record >= 0 ? NpcTable[size_t(record)].HomeY : 0;
    AddNpcShip(id, static_cast<uint16_t>(NpcMaxDurability(id % 10)), x, y, 0);
}

void TMav_BoatManager::SetNpcTarget(int32_t id, int32_t targetId) {
    TMav_NpcBoat* s = npcs_.At(FindNpcBoatById(id));
    if (!s || s->State == TMav_Boat::kSinking) return;
    s->TargetId = targetId;
    s->State = TMav_Boat::kMoving;
}

int32_t TMav_BoatManager::AddEffect(int32_t id, int32_t kind, int32_t attachedId, int32_t x, int32_t y) {
    if (effects_.FreeSlot() < 0) return -1;
    auto e = std::make_unique<TMav_AmmuFire>(kind);
    e->Id = id;
    e->X = x;
    e->Y = y;
    if (attachedId != 0) {
        if (attachedId <= kNpcIdBase) {
            if (const int32_t s = FindBoatById(attachedId); s >= 0) {
                e->AttachedSlot = s;
                e->OffsetX = ships_.At(s)->X - x;
                e->OffsetY = ships_.At(s)->Y - y;
            }
        } else if (const int32_t n = FindNpcBoatById(attachedId); n >= 0) {
            e->AttachedSlot = n;
            e->AttachedNpc = true;
            e->OffsetX = npcs_.At(n)->X - x;
            e->OffsetY = npcs_.At(n)->Y - y;
        }
    }
    const int32_t slot = effects_.Add(std::move(e));
    if (slot >= 0) EffectsActive = true;
    return slot;
}

int32_t TMav_BoatManager::AddProjectile(int32_t id, int32_t kind, int32_t gunClass, int32_t startX, int32_t startY,
                                        int32_t targetX, int32_t targetY, int32_t elevation, bool npc, bool report) {
    if (projectiles_.FreeSlot() < 0) return -1;
    return projectiles_.Add(TMav_Ammunition::Make(id, kind, gunClass, startX, startY, targetX, targetY, elevation,
                                                  TMav_Ammunition::kBallistic, report, npc));
}

int32_t TMav_BoatManager::AddDeckFire(int32_t tag, int32_t kind, int32_t x, int32_t y) {
    if (kind < 1 || kind > 2) return -1;
    auto f = std::make_unique<TMav_BoatFire>(kind);
    f->Id = tag;
    f->Kind = kind;
    f->X = x;
    f->Y = y;
    return deckFires_.Add(std::move(f));
}

int32_t TMav_BoatManager::AddRain(std::unique_ptr<SeaObject> rain) { return rain_.Add(std::move(rain)); }
int32_t TMav_BoatManager::AddSeaZoneObject(std::unique_ptr<SeaObject> o) { return seaZone_.Add(std::move(o)); }

void TMav_BoatManager::RemoveProjectile(int32_t id) {
    for (int32_t i = 0; i < projectiles_.Mark(); ++i)
        if (const SeaProjectile* p = projectiles_.At(i); p && p->Id == id) projectiles_.Clear(i);
    projectiles_.RecomputeMark(true);
}

void TMav_BoatManager::TrimEffects() {
    for (int32_t i = 0; i < effects_.Mark(); ++i)
        if (const SeaEffect* e = effects_.At(i); e && e->Finished) effects_.Clear(i);
    effects_.RecomputeMark(true);
}

void TMav_BoatManager::RunFrame(uint32_t now) {
    for (int32_t i = 0; i < ships_.Mark(); ++i) {
        if (TMav_Boat* s = ships_.At(i)) {
            try {
                s->Run(now);
            } catch (const std::exception& e) {
                LogError(std::string("ship run: ") + e.what());
            }
        }
    }
    // Objects that end during their update only mark themselves; they are swept after
    // the loop so that no slot changes under it. A landed shot takes every shot of its id
    // with it; every kind goes, since a landed shot draws nothing and would only hold its
    // slot.
    for (int32_t i = 0; i < projectiles_.Mark(); ++i)
        if (SeaProjectile* p = projectiles_.At(i)) p->Update(now);
    std::vector<int32_t> landed;
    for (int32_t i = 0; i < projectiles_.Mark(); ++i) {
        const SeaProjectile* p = projectiles_.At(i);
        if (p && p->Landed) landed.push_back(p->Id);
    }
    for (const int32_t id : landed) RemoveProjectile(id);
    for (int32_t i = 0; i < projectiles_.Mark(); ++i)
        if (const SeaProjectile* p = projectiles_.At(i); p && p->Finished) projectiles_.Clear(i);
    for (int32_t i = 0; i < npcs_.Mark(); ++i) {
        TMav_NpcBoat* n = npcs_.At(i);
        if (!n || n->RemoveFlag) continue;
        try {
            n->Run(now);
        } catch (const std::exception& e) {
            LogError(std::string("NPC ship run: ") + e.what());
        }
    }
    bool removed = false;
    for (int32_t i = 0; i < npcs_.Mark(); ++i)
        if (const TMav_NpcBoat* n = npcs_.At(i); n && n->RemoveFlag) npcs_.Clear(i), removed = true;
    if (removed) npcs_.RecomputeMark(false);
    for (int32_t i = 0; i < seaZone_.Mark(); ++i)
        if (SeaObject* o = seaZone_.At(i)) o->Update(now);
    if (EffectsActive) {
        for (int32_t i = 0; i < effects_.Mark(); ++i)
            if (const SeaEffect* e = effects_.At(i); e && e->Finished) effects_.Clear(i);
    }
    if (Shaking && now - LastShakeTime > 100) {
        const int32_t dx = Context().Random().Next(100) - 50;
        const int32_t dy = Context().Random().Next(100) - 50;
        if (MapCtrl()) {
            MapCtrl()->CameraLeft += dx;
            MapCtrl()->CameraTop += dy;
        }
        LastShakeTime = now;
        if (++ShakeCount >= 11) {
            ShakeCount = 0;
            Shaking = false;
        }
    }
    UpdateDeckCursor();
    if (now - LastEngagementScan > 4000 && OwnAboardShipId != 0 && OwnShipId != 0 &&
        OwnShipId == ManagerOwnCharacterId() && OwnShip && OwnShip->Kind != 7) {
        ScanNpcEngagement();
        CheckNpcPursuit();
        LastEngagementScan = now;
    }
}

void TMav_BoatManager::CollectVisible(int32_t cameraX, int32_t cameraY, std::vector<Visible>& out) const {
    const SeaBox band{cameraX - 150, cameraY, cameraX + 950, cameraY + 740};
    for (int32_t i = 0; i < ships_.Mark(); ++i)
        if (const TMav_Boat* s = ships_.At(i); s && s->InScene && band.Contains(s->X, s->Y))
            out.push_back({i, s->X, s->Y});
    for (int32_t i = 0; i < npcs_.Mark(); ++i)
        if (const TMav_NpcBoat* n = npcs_.At(i); n && band.Contains(n->X, n->Y))
            out.push_back({kPlayerShips + i, n->X, n->Y});
}

void TMav_BoatManager::DrawShip(int32_t slot, int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) const {
    if (slot < kPlayerShips) {
        if (const TMav_Boat* s = ships_.At(slot)) s->Draw(cameraX, cameraY, target);
    } else if (const TMav_NpcBoat* n = npcs_.At(slot - kPlayerShips)) {
        n->Draw(cameraX, cameraY, target);
    }
}

void TMav_BoatManager::DrawShipName(int32_t slot, int32_t cameraX, int32_t cameraY,
                                    platform::Surface& target) const {
    if (slot < kPlayerShips) {
        if (const TMav_Boat* s = ships_.At(slot)) s->DrawName(cameraX, cameraY, target);
    } else if (const TMav_NpcBoat* n = npcs_.At(slot - kPlayerShips)) {
        n->DrawName(cameraX, cameraY, target);
    }
}

bool TMav_BoatManager::ShipCovers(int32_t slot, int32_t mapX, int32_t mapY) const {
    auto inBox = [mapX, mapY](int32_t x, int32_t y, int32_t offsetX, int32_t offsetY, int32_t w, int32_t h) {
        const SeaBox box{x - offsetX, y - offsetY, x - offsetX + w, y - offsetY + h};
        return box.Contains(mapX, mapY);
    };
    if (slot < kPlayerShips) {
        const TMav_Boat* s = ships_.At(slot);
        return s && !s->Hidden && inBox(s->X, s->Y, s->BoxOffsetX, s->BoxOffsetY, s->BoxWidth, s->BoxHeight);
    }
    const TMav_NpcBoat* n = npcs_.At(slot - kPlayerShips);
    if (!n) return false;
    const TMav_Boat::KindRow& k = TMav_Boat::KindOf(n->Kind);
    return inBox(n->X, n->Y, k.boxOffsetX, k.boxOffsetY, k.boxWidth, k.boxHeight);
}

void SeaEffect::Draw(int32_t cameraX, int32_t cameraY, AdditiveLayers& layers) {
    Tqo_PlainPic* target = layers.Target();
    layers.Finish();
    Draw(cameraX, cameraY, target);
    if (target) layers.Start(*target);
}

void TMav_BoatManager::DrawEffects(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    bool any = false;
    // Up to a thousand effect frames, many screens of additive pixels: drawn as one run
    // of layers (the same pixels, far fewer passes over the target).
    if (target) effectLayers_.Start(*target);
    try {
        for (int32_t i = 0; i < effects_.Mark(); ++i) {
            if (SeaEffect* e = effects_.At(i)) {
                if (target) e->Draw(cameraX, cameraY, effectLayers_);
                else e->Draw(cameraX, cameraY, nullptr);
                any = true;
            }
        }
    } catch (...) {
        effectLayers_.Finish();
        throw;
    }
    effectLayers_.Finish();
    if (!any) EffectsActive = false;
}

bool TMav_BoatManager::SteerOwnShip(int32_t x, int32_t y) {
    if (!OwnShip || OnDeck || OwnAboardShipId == 0) return false;
    // Only the captain steers; a crew member's click is taken and changes nothing.
    if (OwnShipId != ManagerOwnCharacterId()) return true;
    OwnShip->SteerTo(x, y);
    // The captain's own click has given the course: nothing is pending.
    if (CtrlBoat()) CtrlBoat()->CoursePending = false;
    if (SailedDistance < 800) {
        const int64_t dx = int64_t{x} - LastSteerX, dy = int64_t{y} - LastSteerY;
        const int64_t sum = dx * dx + dy * dy;
        if (sum <= INT32_MAX) SailedDistance += static_cast<float>(std::sqrt(double(sum)));
        LastSteerX = x;
        LastSteerY = y;
        SailedDistance = std::min(SailedDistance, 800.0f);
    }
    return true;
}

ByteString TMav_BoatManager::ListPlayerShipsNear(int32_t x, int32_t y) const {
    const SeaBox box{x - 500, y - 400, x + 500, y + 400};
    ByteWriter w;
    for (int32_t i = 0; i < ships_.Mark(); ++i)
        if (const TMav_Boat* s = ships_.At(i); s && box.Contains(s->X, s->Y)) w.Int32(s->Id);
    return w.Take();
}

ByteString TMav_BoatManager::ListShipsNear(int32_t x, int32_t y) const {
    const SeaBox box{x - 500, y - 400, x + 500, y + 400};
    ByteWriter w;
    for (int32_t i = 0; i < ships_.Mark(); ++i)
        if (const TMav_Boat* s = ships_.At(i); s && s->Id != OwnShipId && box.Contains(s->X, s->Y)) w.Int32(s->Id);
    for (int32_t i = 0; i < npcs_.Mark(); ++i)
        if (const TMav_NpcBoat* n = npcs_.At(i); n && box.Contains(n->X, n->Y)) w.Int32(n->Id);
    return w.Take();
}

void TMav_BoatManager::OffsetMuzzle(int32_t kind, int32_t h, int32_t d, int32_t& x, int32_t& y) {
    auto in = [d](int32_t lo, int32_t hi) { return d >= lo && d <= hi; };
    int32_t dx = 0, dy = 0;
    auto set = [&](int32_t a, int32_t b) { dx = a, dy = b; };
    if (kind == 3 || kind == 4) {
        switch (h) {
        case 0: case 4: in(1, 3) ? set(-20, -10) : in(5, 7) ? set(20, -10) : set(0, -10); break;
        case 1: in(1, 4) ? set(-25, 10) : set(-10, -25); break;
        case 2: in(3, 5) ? set(-25, 15) : (d == 0 || d == 1 || d == 7) ? set(-25, -15) : set(-25, 0); break;
        case 3: in(0, 3) ? set(-15, -10) : set(10, 15); break;
        case 5: in(1, 4) ? set(-10, 15) : set(15, -10); break;
        case 6: in(3, 5) ? set(10, 15) : (d == 0 || d == 1 || d == 7) ? set(10, -10) : set(10, 0); break;
        case 7: in(0, 3) ? set(0, -20) : set(25, 0); break;
        default: break;
        }
    } else if (kind == 5 || kind == 6) {
        switch (h) {
        case 0: case 4: in(1, 3) ? set(-30, -10) : in(5, 7) ? set(30, -10) : set(0, -10); break;
        case 1: case 5: in(1, 3) ? set(-20, 15) : in(5, 7) ? set(20, -15) : set(0, -10); break;
        case 2: case 6: (d == 0 || d == 1 || d == 7) ? set(0, -20) : in(3, 5) ? set(0, 20) : set(0, 0); break;
        case 3: case 7: in(1, 3) ? set(-40, -10) : in(5, 7) ? set(20, 15) : set(0, -10); break;
        default: break;
        }
    }
    x += dx;
    y += dy;
}

bool TMav_BoatManager::FireShot(int32_t shooterId, int32_t projectileId, int32_t kind, int32_t gunClass,
                                int32_t targetX, int32_t targetY, int32_t elevation, bool report) {
    int32_t x = 0, y = 0, shipKind = 0, heading = 0;
    bool npc = false;
    if (shooterId <= kNpcIdBase) {
        const TMav_Boat* s = ships_.At(FindBoatById(shooterId));
        if (!s) return false;
        x = s->X, y = s->Y, shipKind = s->Kind, heading = s->Heading;
    } else {
        const TMav_NpcBoat* n = npcs_.At(FindNpcBoatById(shooterId));
        if (!n) return false;
        x = n->X, y = n->Y, shipKind = n->Kind, heading = n->Heading;
        npc = true;
        // The client that steers the NPC ship reports its landings.
        if (n->TargetId != 0 && n->TargetId == ManagerOwnCharacterId()) report = true;
    }
    OffsetMuzzle(shipKind, heading, DirectionTo(x, y, targetX, targetY), x, y);
    if (AddProjectile(projectileId, kind, gunClass, x, y, targetX, targetY, elevation, npc, report) < 0) return false;
    AddEffect(projectileId, 1, 0, x - 32, y - 40);
    return true;
}

void TMav_BoatManager::ShowHit(int32_t effectId, int32_t targetId, int32_t targetKind, int32_t hitKind, int32_t x,
                               int32_t y, bool nearView) {
    // The hit ship's kind is 1-6; another kind shows no effect.
    const bool small = targetKind == 1 || targetKind == 2;
    const bool medium = targetKind == 3 || targetKind == 4, large = targetKind == 5 || targetKind == 6;
    if (hitKind == 1 && (small || medium || large)) AddEffect(effectId, 10, targetId, x - 45, y - 65);
    else if (hitKind == 0 && large) AddEffect(effectId, 9, targetId, x - 55, y - 140);
    else if (hitKind == 0 && medium) AddEffect(effectId, 3, targetId, x - 105, y - 185);
    else if (hitKind == 0 && small) AddEffect(effectId, 2, targetId, x - 105, y - 185);
    if (medium) AddEffect(effectId, 7, targetId, x - 135, y - 170);
    if (large) AddEffect(effectId, 8, targetId, x - 155, y - 170);
    if (nearView && hitKind == 0) PlaySoundEffect("Ammu01");
    if (nearView && hitKind == 1) PlaySoundEffect("Ammu08");
}

void TMav_BoatManager::ScanNpcEngagement() {
    if (!OwnShip || !MsgSender()) return;
    const int32_t own = ManagerOwnCharacterId();
    auto report = [](int32_t npcId, uint8_t what) {
        ByteWriter w;
        w.Int32(npcId);
        w.Byte(what);
        SendShipRequest(*MsgSender(), 63, w.Buffer());
    };
    for (int32_t i = 0; i < npcs_.Mark(); ++i) {
        TMav_NpcBoat* n = npcs_.At(i);
        if (!n || n->TargetId != 0 || !n->EngageBox.Contains(OwnShip->X, OwnShip->Y)) continue;
        report(n->Id, 1);
        n->TargetId = OwnShipId;
    }
    for (int32_t i = 0; i < npcs_.Mark(); ++i) {
        TMav_NpcBoat* n = npcs_.At(i);
        if (!n || n->TargetId == 0 || n->TargetId != own || n->EngageBox.Contains(OwnShip->X, OwnShip->Y)) continue;
        report(n->Id, 2);
        n->TargetId = 0;
    }
}

void TMav_BoatManager::CheckNpcPursuit() {
    for (int32_t i = 0; i < npcs_.Mark(); ++i) {
        TMav_NpcBoat* n = npcs_.At(i);
        if (!n || n->TargetId == 0) continue;
        if (const TMav_Boat* t = ships_.At(FindBoatById(n->TargetId)); t && n->EngageBox.Contains(t->X, t->Y))
            n->Pursuit = true;
    }
}

void TMav_BoatManager::ReleaseNpcTargets(int32_t id) {
    for (int32_t i = 0; i < npcs_.Mark(); ++i) {
        TMav_NpcBoat* n = npcs_.At(i);
        if (!n || n->TargetId != id) continue;
        if (MsgSender()) {
            ByteWriter w;
            w.Int32(n->Id);
            w.Byte(2);
            SendShipRequest(*MsgSender(), 63, w.Buffer());
        }
        n->TargetId = 0;
        return;
    }
}

void TMav_BoatManager::ClearOtherShips() {
    const int32_t spared = OwnAboardShipId != 0 ? FindBoatById(OwnAboardShipId) : -1;
    for (int32_t i = 0; i < ships_.Mark(); ++i)
        if (i != spared) ships_.Clear(i);
    ships_.RecomputeMark(false);
    OwnShip = nullptr;
    if (OwnAboardShipId != 0 && spared >= 0) {
        OwnShip = ships_.At(spared);
        OwnShipId = OwnShip->Id;
        SailedDistance = 0;
        if (OnDeck) LeaveDeck();
    }
    npcs_.ClearAll();
}

void TMav_BoatManager::LeaveSea() {
    if (OnDeck) LeaveDeck();
    AtSea = false;
    CloseCtrlBoat();
    RemoveShip(OwnShipId);
    OwnShipId = 0;
    OwnShip = nullptr;
    OwnAboardShipId = 0;
}

void TMav_BoatManager::DrawProjectiles(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    for (int32_t i = 0; i < projectiles_.Mark(); ++i)
        if (SeaProjectile* p = projectiles_.At(i)) p->Draw(cameraX, cameraY, target);
}

void TMav_BoatManager::DrawOverlays(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    if (EffectsActive) DrawEffects(cameraX, cameraY, target);
    if (Raining) {
        for (int32_t i = 0; i < rain_.Mark(); ++i)
            if (SeaObject* r = rain_.At(i)) r->Draw(cameraX, cameraY, target);
    }
}

void TMav_BoatManager::DrawDeckFires(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    if (!Burning) return;
    for (int32_t i = 0; i < deckFires_.Mark(); ++i)
        if (SeaObject* f = deckFires_.At(i)) f->Draw(cameraX, cameraY, target);
}

void TMav_BoatManager::DrawShots(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    DrawProjectiles(cameraX, cameraY, target);
    DrawOverlays(cameraX, cameraY, target);
    // What the drawing loop made (the splashes of finished wreckage) joins after it.
    std::vector<std::pair<int32_t, int32_t>> splashes;
    for (int32_t i = 0; i < effects_.Mark(); ++i) {
        SeaEffect* e = effects_.At(i);
        if (e && !e->PendingSplashes.empty()) {
            splashes.insert(splashes.end(), e->PendingSplashes.begin(), e->PendingSplashes.end());
            e->PendingSplashes.clear();
        }
    }
    for (const auto& [sx, sy] : splashes) AddEffect(0, 6, 0, sx, sy);
    if (!splashes.empty()) TrimEffects();
}

}  // namespace qc
