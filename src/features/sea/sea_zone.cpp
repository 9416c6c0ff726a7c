/*
 * Keeps the sea headquarters' battle objects in step with the server and draws them. The handlers
 * of codes 194 and 188 find an object by its number, where number n sits at index n - 1 of the
 * ship manager's pool. The list of 194 sub-code 1 has to come first, because loading it fills the
 * pool and makes the marker that the fortress damage number is shown on. The handlers change
 * pictures, numbers, bursts and shells, and the next drawing pass shows them. `SeaZone()` holds
 * the shared raw list, marker and beast values, while a gate's passage is kept as blocked cells in
 * the scene grid.
 */
#include "features/sea/sea_zone.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/texts/game_texts.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "base/game_tick.h"
#include "engine/sound/sound_player.h"
#include "features/sea/hoj_feedstbeast.h"
#include "features/sea/hoj_inquiredepot.h"
#include "features/sea/hoj_seazoneedit.h"
#include "features/sea/mav_boat.h"
#include "features/sea/sea_build.h"
#include "net/msg_registry.h"
#include "net/out_code_158.h"
#include "net/qo_msgsender.h"
#include "ui/menu_handler.h"
#include "windows/qo_orgforms.h"
#include "windows/qo_messageform.h"
#include "engine/sprite/brymem8bit.h"
#include "engine/sprite/mainrole.h"
#include "scene/qo_scenectrl.h"
#include "scene/rud_draw.h"
#include "world/qo_mapctrl.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct SeaZoneInstances {
    SeaZoneState Zone;
};

// The highest object number and also the pool's size, so index `kObjects - 1` is the last slot.
// `kFortress` lies outside this range on purpose: it names the headquarters itself, which has no
// slot in the pool.
constexpr int32_t kObjects = 1000;
constexpr int32_t kFortress = 10000;
constexpr int32_t kFortressX = 7368, kFortressY = 3912;
// The two gates stand at different X values, so the loader can tell them apart by X alone.
constexpr int32_t kGateOneX = 5344, kGateTwoX = 4816;

// Answers 0 while there is no own role. `HandleShipSides` compares record ids with this value and
// a click on an object sends it.
int32_t OwnSeaId() { return OwnRole() ? OwnRole()->CharacterId : 0; }

void SeaZoneNote(ClientContext& c, const ByteString& text, uint8_t kind) { c.MessageLog().AddNote(text, kind); }

void SeaZoneBox(const ByteString& text) {
    // The text is dropped when the message form does not exist; it is not kept for later.
    if (MessageForm() != nullptr) MessageForm()->ShowMessageBox(text);
}

// A burst of the scene's projectile manager (the headquarters' own shots and hits).
void ZoneEffect(int32_t kind, int32_t x, int32_t y) { EnsureAmmuManager().SpawnBurst(1, kind, x, y, 0, 0); }

// An object number of the battle messages: 1..1000, or the fortress. Any other number
// stops the message there (the records before it stay applied); a number in range that
// the table does not hold finds no object (`SeaZoneObject` answers null) and touches
// nothing.
int32_t ReadObjectNumber(PayloadReader& r) {
    // With these bounds 1, 1000 and 10000 pass, while 0 and 1001 throw.
    const int32_t n = r.UInt16();
    if (n != kFortress && (n < 1 || n > kObjects)) throw RangeError("sea-zone object number");
    return n;
}

// Map coordinates of the gate outlines, stored at gate number - 1. The corners must follow one
// another around the outline, because `InsideWinding` joins each to the next and the last to the
// first; either direction round works.
constexpr std::array<std::array<TPoint, 4>, 2> kGateOutlines{{
    {{{5008, 5216}, {5648, 5552}, {5648, 5712}, {5520, 5760}}},
    {{{4480, 5584}, {5120, 5920}, {5120, 6096}, {4992, 6144}}},
}};

bool HasNumbers(int32_t kind) { return kind == 20 || kind == 30 || kind == 40; }

TMav_Boat* OwnSeaShip() { return BoatManager() != nullptr ? BoatManager()->OwnShip : nullptr; }

// A freed object must not stay the menu handler's hovered element.
void ForgetHovered(const Tqo_Element* e) {
    Tqo_MenuHandler* h = MenuHandler();
    if (h == nullptr) return;
    // All three pointers are checked separately, since the same object can be in more than one of
    // them at once.
    if (h->Hovered == e) h->Hovered = nullptr;
    if (h->PrevHovered == e) h->PrevHovered = nullptr;
    if (h->HoverCandidate == e) h->HoverCandidate = nullptr;
}

// One row of a gate mask: the blocked columns from..to, or none when from > to.
struct GateMaskRow {
    // Both ends are inclusive columns of the 12-column mask. The second pair serves rows with two
    // separate blocked stretches, such as the open gate's rows 4 and 5.
    int8_t from, to, from2, to2;
};
constexpr GateMaskRow kNoCells{1, 0, 1, 0};
// Rows 0-10 of the three states: destroyed (posts), closed, open.
constexpr std::array<std::array<GateMaskRow, 11>, 3> kGateMasks{{
    {{kNoCells, {1, 1, 1, 0}, {0, 2, 1, 0}, {0, 2, 1, 0}, {0, 2, 1, 0}, {1, 2, 1, 0}, kNoCells, {9, 11, 1, 0},
      {9, 11, 1, 0}, {9, 11, 1, 0}, kNoCells}},
    {{{0, 1, 1, 0}, {0, 3, 1, 0}, {0, 3, 1, 0}, {0, 4, 1, 0}, {0, 6, 1, 0}, {2, 10, 1, 0}, {4, 11, 1, 0},
      {6, 11, 1, 0}, {7, 11, 1, 0}, {9, 11, 1, 0}, kNoCells}},
    {{{0, 2, 1, 0}, {0, 4, 1, 0}, {0, 4, 1, 0}, {0, 4, 1, 0}, {0, 4, 10, 11}, {1, 3, 10, 11}, {10, 11, 1, 0},
      {9, 11, 1, 0}, {9, 11, 1, 0}, {9, 11, 1, 0}, kNoCells}},
}};

// ---- code 194 ----------------------------------------------------------------------

void HandleZoneObjects(ClientContext&, PayloadReader& r) {
    // The raw list is kept as well as loaded, because `HandleShipSides` loads it again later and
    // the building and depot windows are opened from it.
    r.Byte();
    SeaZone().StoredObjects = r.Rest();
    LoadSeaZoneObjects(SeaZone().StoredObjects);
}

// 2: the kits of the facilities the guild holds, for the depot window when it is open,
// else for the building window.
void HandleBuildingList(ClientContext&, PayloadReader& r) {
    // The sub-code byte is taken off first, so both windows receive the payload from the first kit
    // on.
    r.Byte();
    if (THoj_InquireDepotForm* depot = InquireDepotForm()) {
        depot->SetRemaining(r.Rest());
        depot->Show();
        return;
    }
    // Called on the class, so no building window has to be at hand.
    TSea_Build::SetKitCounts(r.Rest());
}

void HandleArrangeState(ClientContext&, PayloadReader& r) {
    r.Byte();
    const uint8_t state = r.Byte();
    // The number in state 2 is read inside its case because the other states use no further field.
    // State 1 opens the building window on the list that sub-code 1 last stored.
    switch (state) {
        case 1:
            OpenSeaBuild(SeaZone().StoredObjects);
            break;
        case 2: SeaZoneBox(std::to_string(r.UInt16()) + "正在布置中!"); break;
        case 3: SeaZoneBox("布置总坛失败"); break;
        case 4: SeaZoneBox("布置总坛成功"); break;
        default: break;
    }
}

// The beast's level and value live in two places, the zone state and the guild's beasts. Writing
// both here keeps them equal whichever path of `HandleBeastFeeding` was taken.
void KeepBeastValues(uint8_t level, int32_t value) {
    SeaZone().BeastLevel = level;
    SeaZone().BeastFeeding = value;
    OrgBeasts().SeaBeastValue = value;
    OrgBeasts().SeaBeastLevel = level;
}

// 4: level, experience, value: for the beast window when it exists, and kept.
void HandleBeastFeeding(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (THoj_FeedStBeast* beast = FeedStBeast()) {
        // The window parses the payload itself, so its `Level` and `Value` may be read for keeping
        // only after this call.
        beast->SetBeastData(r.Rest());
        beast->Show();
        // The window's values are the stage controller's as well.
        return KeepBeastValues(beast->Level, beast->Value);
    }
    const uint8_t level = r.Byte();
    // Steps over the 4 bytes of experience, which are not kept when there is no window; without
    // the skip they would be read as the value.
    r.Skip(4);
    KeepBeastValues(level, r.Int32());
}

void HandleFeedingContribution(ClientContext& c, PayloadReader& r) {
    r.Byte();
    SeaZoneNote(c, "此次贡献喂养值:" + std::to_string(r.Int32()), 2);
}

void HandleSkillPairs(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // The reader is handed on just past the sub-code, and the crafting world reads the pairs from
    // it directly.
    c.CraftingWorld().SetHeadquartersBonusLevels(r);
}

// ---- the fortress battle (188/82-90) -------------------------------------------------

void HandleZoneShots(ClientContext&, PayloadReader& r) {
    r.Byte();
    while (!r.AtEnd()) {
        // The number and both coordinates are read before any branch, so the reader stands at the
        // next record whatever the number turns out to be.
        const int32_t n = ReadObjectNumber(r);
        const int32_t x = r.UInt16();
        const int32_t y = r.UInt16();
        if (n == kFortress) {
            // A shot at the headquarters: the shell flies from the shooter's point to the
            // headquarters' target point, where the hit shows.
            EnsureAmmuManager().SpawnShell(1, 13, 45, x, y, kFortressX, kFortressY, true, false, 5);
            ZoneEffect(1, kFortressX, kFortressY);
            PlaySoundEffect("Ammu09", true);
            continue;
        }
        // Message numbers count from 1 and pool indices from 0. A shot at an empty slot does
        // nothing, as `SeaZoneShot` checks for the object.
        if (BoatManager() != nullptr) BoatManager()->SeaZoneShot(n - 1, x, y);
    }
}

void HandleZoneHits(ClientContext&, PayloadReader& r) {
    r.Byte();
    while (!r.AtEnd()) {
        const int32_t n = ReadObjectNumber(r);
        const int32_t x = r.UInt16();
        const int32_t y = r.UInt16();
        const uint8_t result = r.Byte();
        // Results 1 and 2 both count as a hit; any other value, 0 included, takes the miss burst
        // and the miss sound.
        const bool hit = result == 1 || result == 2;
        if (n == kFortress) {
            // The offsets move the burst up and left of the impact point: a hit at (7368, 3912)
            // places it at (7258, 3752).
            if (hit) ZoneEffect(2, x - 110, y - 160);
            else ZoneEffect(15, x - 55, y - 80);
        } else if (const TZil_SeaZoneEqu* o = SeaZoneObject(n); o && BoatManager()) {
            // Where the object last fired at, not the record's point.
            if (hit) BoatManager()->AttachSeaZoneBurst(n - 1, 2, 1, o->ShooterX - 130, o->ShooterY - 155);
            else BoatManager()->AttachSeaZoneBurst(n - 1, 15, 1, o->ShooterX - 30, o->ShooterY - 65);
        }
        // Sounds for each record, even when its number finds no object.
        PlaySoundEffect(hit ? "Ammu01" : "Ammu02", true);
    }
}

void HandleZoneValues(ClientContext&, PayloadReader& r) {
    r.Byte();
    while (!r.AtEnd()) {
        const int32_t n = ReadObjectNumber(r);
        // A durability below 0 is a destroyed object, as 0 is.
        const int32_t value = r.Int32();
        // The fortress has no object in the pool, so its record is read and passed over here; its
        // damage number comes with sub-code 90.
        TZil_SeaZoneEqu* o = n == kFortress ? nullptr : SeaZoneObject(n);
        if (o == nullptr) continue;
        o->Value = value;
        // State 0 leaves just the posts of the gate blocked, so ships can pass where the closed
        // gate stood.
        if (o->Kind == TZil_SeaZoneEqu::kGateKind && value == 0) SetGateState(0, o->X, o->Y);
        o->ShowNumber(value);
        o->SetPictureByValue(value);
    }
}

void HandleZoneObjectDestroyed(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t n = ReadObjectNumber(r);
    TZil_SeaZoneEqu* o = n == kFortress ? nullptr : SeaZoneObject(n);
    if (o == nullptr) return;
    // This message changes the picture and adds a burst and a sound. The stored `Value` and the
    // gate's cells are changed by `HandleZoneValues`.
    o->SetPictureByValue(0);
    if (BoatManager()) BoatManager()->AttachSeaZoneBurst(n - 1, 16, 1, o->X - 66, o->Y - 130);
    PlaySoundEffect("Ammu02", true);
}

void HandleShipSides(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (BoatManager() == nullptr) return;
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint8_t side = r.Byte();
        // The side has to be stored before the reload below, which reads the own ship's side to
        // choose between open and closed gates.
        if (TMav_Boat* ship = BoatManager()->GetBoat(BoatManager()->FindBoatById(id))) ship->Side = side;
        // The own side decides whether the gates are passable, so a record for the own ship
        // rebuilds the objects and both gate masks from the stored list.
        if (id == OwnSeaId()) LoadSeaZoneObjects(SeaZone().StoredObjects);
    }
}

void HandleBunkerEntryRefused(ClientContext& c, PayloadReader& r) {
    r.Byte();
    // Answer 2 is the refusal; any other answer leaves the ship's `LastFacility` as the click set
    // it.
    if (r.Byte() != 2) return;
    SeaZoneNote(c, "距离太远或碉堡空间已满无法进入", 0);
    // Takes back the object number that `Clicked` stored when it sent the request.
    if (TMav_Boat* own = OwnSeaShip()) own->LastFacility = 0;
}

void HandleShipsInBunker(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (BoatManager() == nullptr) return;
    while (!r.AtEnd()) {
        const int32_t id = r.Int32();
        const uint8_t state = r.Byte();
        TMav_Boat* ship = BoatManager()->GetBoat(BoatManager()->FindBoatById(id));
        // A ship that is not known here is skipped after its whole record was read, so the
        // following records still apply.
        if (ship == nullptr) continue;
        // State 1 hides the ship and 2 shows it again; other states leave it alone. A hidden own
        // ship also ignores clicks on the zone's objects.
        if (state == 1) ship->Hidden = 1;
        else if (state == 2) ship->Hidden = 0;
    }
}

void HandleFortressHit(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t x = r.UInt16();
    const int32_t y = r.UInt16();
    // Two bursts are started from one point with different offsets, the hit and then the
    // destruction, each with its own sound.
    ZoneEffect(2, x - 100, y - 160);
    PlaySoundEffect("Ammu01", true);
    ZoneEffect(16, x - 60, y - 120);
    PlaySoundEffect("Ammu02", true);
}

void HandleFortressDamage(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t value = r.Int32();
    // The marker is made by `LoadSeaZoneObjects` from a list that is not empty, so a damage number
    // that arrives before such a list raises an error.
    if (!SeaZone().Mark) throw RangeError("sea-zone marker missing");
    SeaZone().Mark->Numbers.Show(static_cast<uint32_t>(value), 7312, 3814);
}

}  // namespace

SeaZoneState& SeaZone() { return Instance<SeaZoneInstances>().Zone; }

void TZil_SeaZoneEqu::SetKind(int32_t kind) {
    struct KindRow {
        int32_t kind;
        const char* name;
        int32_t maximum, picture;
    };
    // Kinds 10 to 60 in order, named by the constant fortress part names.
    static_assert(decltype(FortressPartNames)::size() == 6);
    // Each row holds the kind, its name, its full durability and the picture it starts with. The
    // rows must stay in the order of `FortressPartNames`, as the names are taken by position. Kind
    // 10 starts with picture 0, so no sprite is drawn for it.
    static const std::array<KindRow, 6> kKinds{{{10, FortressPartNames.items[0].data(), 50000, 0},
                                                {20, FortressPartNames.items[1].data(), 10000, 41195},
                                                {30, FortressPartNames.items[2].data(), 5000, 41201},
                                                {40, FortressPartNames.items[3].data(), 2000, 41200},
                                                {50, FortressPartNames.items[4].data(), 0, 41193},
                                                {60, FortressPartNames.items[5].data(), 0, 41194}}};
    Kind = kind;
    // A kind that is not in the table matches no row: `Kind` is set, but name, durability and
    // picture stay as they were.
    for (const KindRow& k : kKinds) {
        if (k.kind != kind) continue;
        Name = k.name;
        MaxDurability = k.maximum;
        Picture = k.picture;
    }
    // Kinds without a number display keep a null pointer here, which `ShowNumber` and `Draw` both
    // test for.
    if (HasNumbers(kind)) Numbers = std::make_unique<THoj_HitNumJump>();
}

void TZil_SeaZoneEqu::SetGateRegion(int32_t gate) {
    // Other numbers are ignored, which also keeps the index below within the two outlines.
    if (gate != 1 && gate != 2) return;
    Gate = gate;
    GateOutline = kGateOutlines[static_cast<size_t>(gate - 1)];
}

bool TZil_SeaZoneEqu::InGateRegion(int32_t x, int32_t y) const {
    // Gate 0 marks an object that is no gate; its outline is then not looked at.
    return Gate != 0 && InsideWinding(GateOutline.data(), GateOutline.size(), x, y);
}

void TZil_SeaZoneEqu::ShowNumber(int32_t value) {
    // A negative durability shows as 0 (the display is of unsigned digits).
    if (Numbers) Numbers->Show(static_cast<uint32_t>(std::max(value, 0)), X, Y);
}

void TZil_SeaZoneEqu::Clicked() {
    TMav_Boat* own = OwnSeaShip();
    // The click is ignored without an own ship, and for one that has no durability left, is of
    // kind 8, is on a side above 1 or is hidden.
    if (own == nullptr || own->Durability == 0 || own->Kind == 8 || own->Side > 1 || own->Hidden != 0) return;
    if (Kind != 30 || MsgSender() == nullptr) return;
    ByteWriter w;
    // The request is the own character id in 4 bytes followed by the object number in 2.
    w.Int32(OwnSeaId());
    w.UInt16(static_cast<uint16_t>(Id));
    SendSeaText67(*MsgSender(), w.Buffer());
    // Remembers the requested object until the server refuses; `HandleBunkerEntryRefused` sets it
    // back to 0.
    own->LastFacility = static_cast<uint16_t>(Id);
}

bool InsideWinding(const TPoint* corners, size_t count, int32_t x, int32_t y) {
    // Non-zero winding number: edges crossing the point's row upward count +1, downward -1.
    int32_t winding = 0;
    for (size_t i = 0; i < count; ++i) {
        const TPoint& a = corners[i];
        const TPoint& b = corners[(i + 1) % count];
        // The sign tells on which side of the edge the point lies. The differences are widened to
        // 64 bits before they are multiplied. For the first gate's edge (5008, 5216) to (5648,
        // 5552) and the point (5400, 5500) it is 640 * 284 - 392 * 336 = 50048, so this upward
        // crossing counts +1; no other edge counts, and the point is inside.
        const int64_t side = int64_t{b.X - a.X} * (y - a.Y) - int64_t{x - a.X} * (b.Y - a.Y);
        // One end is tested with <= and the other with >, so a corner lying exactly on the point's
        // row is not counted twice, and a horizontal edge is not counted at all.
        if (a.Y <= y) {
            if (b.Y > y && side > 0) ++winding;
        } else if (b.Y <= y && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

bool Tzil_SeaZoneMark::Contains(int32_t x, int32_t y) { return InsideWinding(kCorners.data(), kCorners.size(), x, y); }

void TZil_SeaZoneEqu::Update(uint32_t now) {
    // Shells and finished bursts are handled ahead of the frame test, so they advance on every
    // call and not at the slower pace of the picture frames.
    if (Shells) Shells->UpdateThrows(now);
    // Bursts that finished while drawn go after the drawing loop.
    for (std::unique_ptr<TMav_AmmuFire>& b : Bursts)
        if (b && b->Finished) b.reset();
    if (now - LastFrameTime <= kFramePeriod) return;
    // The frames run 0 to 7 and start again at 0.
    Frame = Frame >= 7 ? 0 : static_cast<uint8_t>(Frame + 1);
    LastFrameTime = now;
}

void TZil_SeaZoneEqu::Fire(int32_t index, int32_t shooterX, int32_t shooterY) {
    // Only objects of kind 40 show a shot; for the others the shooter's point is not stored
    // either.
    if (Kind != 40) return;
    // The shell manager is made at the first shot, so objects that never fire carry none.
    if (!Shells) Shells = std::make_unique<TMav_AmmuManager>();
    Shells->SpawnShell(1, 13, 45, shooterX, shooterY, X, Y - 100, true, false, 5);
    // Kept for `HandleZoneHits`, which places its burst by this point and not by the one in the
    // hit record.
    ShooterX = shooterX;
    ShooterY = shooterY;
    if (BoatManager()) BoatManager()->AttachSeaZoneBurst(index, 1, 0, X - 15, Y - 110);
    PlaySoundEffect("Ammu09", true);
}

void TMav_BoatManager::SeaZoneShot(int32_t index, int32_t shooterX, int32_t shooterY) {
    // The cast gives null for an empty slot as well as for an object of another type, so one test
    // covers both.
    if (auto* o = dynamic_cast<TZil_SeaZoneEqu*>(SeaZoneObjects().At(index))) o->Fire(index, shooterX, shooterY);
}

void TMav_BoatManager::AttachSeaZoneBurst(int32_t index, int32_t kind, int32_t slot, int32_t x, int32_t y) {
    auto* o = dynamic_cast<TZil_SeaZoneEqu*>(SeaZoneObjects().At(index));
    // An object has two burst slots: 0 for firing, 1 for hits and destruction.
    if (o == nullptr || slot < 0 || slot > 1) return;
    auto burst = std::make_unique<TMav_AmmuFire>(kind);
    burst->X = x;
    burst->Y = y;
    burst->CharacterId = 0;  // no character
    burst->Id = index;       // its owner
    // Replaces and frees a burst still in the slot, so a destruction burst cuts off the hit burst
    // before it, while the firing burst in slot 0 plays on.
    o->Bursts[size_t(slot)] = std::move(burst);
    EffectsActive = true;
}

void TZil_SeaZoneEqu::Draw(int32_t cameraX, int32_t cameraY, Tqo_PlainPic* target) {
    // Kinds 50 and 60 start with pictures 41193 and 41194, which fall in this range. Such an
    // object is not drawn at all for an own ship on side 2.
    const bool mine = Picture >= 41192 && Picture <= 41194;
    const TMav_Boat* own = BoatManager() != nullptr ? BoatManager()->OwnShip : nullptr;
    if (mine && own != nullptr && own->Side == 2) return;
    if (SceneCtrl() == nullptr || SceneCtrl()->SceneMode != 0 || target == nullptr) return;
    // A battery shot to pieces (sprite 0) still shows the number that broke it.
    if (MainRole() != nullptr && Picture != 0) {
        if (MenuHandler() != nullptr) {
            SpriteHitX() = MenuHandler()->MouseX;
            SpriteHitY() = MenuHandler()->MouseY;
        }
        MainRole()->DrawNpcSprite(X - cameraX, Y - cameraY, this, Picture, mine ? 1 : 3, 0, Frame, *target, 0, 0, 1,
                                  false, 0, 0);
    }
    if (Numbers) Numbers->Draw(cameraX, cameraY, *target, TickNow());
    for (const std::unique_ptr<TMav_AmmuFire>& b : Bursts)
        if (b) b->Draw(cameraX, cameraY, target);
    if (Shells) Shells->DrawThrows(cameraX, cameraY, target);
}

void DrawSeaZoneObjects(int32_t cameraX, int32_t cameraY, Tqo_PlainPic& target) {
    // The pool can still hold objects after the player has left, so the map id decides whether
    // they are drawn.
    if (BoatManager() == nullptr || SceneCtrl() == nullptr || SceneCtrl()->CurrentMapId != 9857) return;
    SeaPool<SeaObject, 1000>& pool = BoatManager()->SeaZoneObjects();
    // `Mark()` bounds the slots to visit; slots below it may be empty, hence the null test.
    for (int32_t i = 0; i < pool.Mark(); ++i)
        if (SeaObject* o = pool.At(i)) o->Draw(cameraX, cameraY, &target);
    // The fortress number is drawn last and so lies over the objects.
    if (SeaZone().Mark) SeaZone().Mark->Numbers.Draw(cameraX, cameraY, target, TickNow());
}

int32_t GateOf(int32_t x, int32_t y) {
    // The position must match exactly: (5344, 5584) is gate 1 and (4816, 5966) is gate 2.
    if (x == kGateOneX && y == 5584) return 1;
    if (x == kGateTwoX && y == 5966) return 2;
    return 0;
}

void ApplyGateMask(int32_t gate, int32_t state) {
    TRud_Draw* grid = RudDraw();
    if (grid == nullptr || state < 0 || state > 2) return;
    // The grid cell of the mask's top left corner. The mask covers 12 columns and 11 rows from
    // there.
    const int32_t originX = gate == 1 ? 105 : 94;
    const int32_t originY = gate == 1 ? 109 : 117;
    // The whole area is freed first, because the states block different cells and those of the
    // previous state would otherwise stay blocked.
    for (int32_t row = 0; row < 11; ++row)
        for (int32_t col = 0; col < 12; ++col) grid->SetSeaCellBlocked(originX + col, originY + row, false);
    for (int32_t row = 0; row < 11; ++row) {
        // Row 4 of the open state is {0, 4, 10, 11}: at gate 1 it blocks cells 105 to 109 and 115
        // to 116 of grid row 113, leaving 110 to 114 free. An empty range such as 1 to 0 runs its
        // loop zero times.
        const GateMaskRow& m = kGateMasks[size_t(state)][size_t(row)];
        for (int32_t col = m.from; col <= m.to; ++col) grid->SetSeaCellBlocked(originX + col, originY + row, true);
        for (int32_t col = m.from2; col <= m.to2; ++col) grid->SetSeaCellBlocked(originX + col, originY + row, true);
    }
}

void SetGateState(int32_t state, int32_t x, int32_t y) { ApplyGateMask(GateOf(x, y), state); }

void TZil_SeaZoneEqu::SetPictureByValue(int32_t value) {
    switch (Kind) {
        // With a full durability of 10000, the value 7000 still shows the whole picture, 6999 the
        // damaged one, and 0 or less the destroyed one.
        case 20: Picture = value >= 7000 ? 41195 : value <= 0 ? 41199 : 41197; break;
        case 30: Picture = value >= 4000 ? 41201 : value <= 0 ? 41203 : 41202; break;
        case 40:
            // This kind has no damaged picture: it keeps its own until the durability is used up,
            // and picture 0 then stops the sprite.
            if (value <= 0) Picture = 0;
            break;
        case 50:
        case 60:
            if (value == 0) Picture = 0;
            break;
        default: break;
    }
}

TZil_SeaZoneEqu* SeaZoneObject(int32_t number) {
    if (BoatManager() == nullptr || number < 1 || number > kObjects) return nullptr;
    // The cast is not checked at run time, so whatever is added to this pool must be a
    // `TZil_SeaZoneEqu`. An empty slot stays null.
    return static_cast<TZil_SeaZoneEqu*>(BoatManager()->SeaZoneObjects().At(number - 1));
}

TZil_SeaZoneEqu* SeaZoneObjectOf(const Tqo_Element* hovered) {
    if (BoatManager() == nullptr || hovered == nullptr) return nullptr;
    SeaPool<SeaObject, 1000>& pool = BoatManager()->SeaZoneObjects();
    for (int32_t i = 0; i < pool.Mark(); ++i) {
        auto* o = dynamic_cast<TZil_SeaZoneEqu*>(pool.At(i));
        // The pointers are compared as the same base type, and `hovered` itself is not
        // dereferenced.
        if (o != nullptr && static_cast<const Tqo_Element*>(o) == hovered) return o;
    }
    return nullptr;
}

void LoadSeaZoneObjects(const ByteString& payload) {
    ByteReader r(payload);
    // A payload too short for the count, such as an empty stored list, changes nothing.
    if (payload.size() < 2) return;
    const int32_t count = r.UInt16();
    TMav_BoatManager* m = BoatManager();
    // An empty list leaves the objects already loaded (and their marker) as they are.
    if (count == 0 || m == nullptr) return;
    SeaPool<SeaObject, 1000>& pool = m->SeaZoneObjects();
    // The hover pointers are released before the pool frees the objects; afterwards there would be
    // nothing left to compare them with.
    for (int32_t i = 0; i < pool.Mark(); ++i)
        if (auto* old = dynamic_cast<TZil_SeaZoneEqu*>(pool.At(i))) ForgetHovered(old);
    pool.ClearAll();
    // Without an own ship the side counts as 0, which gives open gates.
    const uint8_t ownSide = m->OwnShip != nullptr ? m->OwnShip->Side : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (i >= kObjects) throw RangeError("more than 1,000 sea-zone objects");
        auto o = std::make_unique<TZil_SeaZoneEqu>();
        // A record is 9 bytes: kind, X, Y and durability. A list of two objects therefore takes 2
        // + 2 * 9 = 20 bytes.
        o->SetKind(r.Byte());
        o->X = r.UInt16();
        o->Y = r.UInt16();
        o->Value = r.Int32();
        // The id is the number the battle messages use. It agrees with the lookup at number - 1 as
        // long as objects enter the emptied pool in list order.
        o->Id = i + 1;
        if (o->Kind == TZil_SeaZoneEqu::kGateKind && (o->X == kGateOneX || o->X == kGateTwoX)) {
            o->SetGateRegion(o->X == kGateOneX ? 1 : 2);
            // Sides above 1 find the gates closed (1), sides 0 and 1 find them open (2).
            SetGateState(ownSide > 1 ? 1 : 2, o->X, o->Y);
        }
        m->AddSeaZoneObject(std::move(o));
    }
    // A new marker also drops a damage number still shown on the old one.
    SeaZone().Mark = std::make_unique<Tzil_SeaZoneMark>();
    SeaZone().Loaded = true;
}

void RegisterSeaZoneHandlers(MessageRegistry& m) {
    // Sub-codes 0 and 7 to 255 are registered with empty handlers, so the whole range of code 194
    // is taken and these are ignored.
    m.Register(194, 0, 0, "HeadquartersLayoutMessage.None", [](ClientContext&, PayloadReader&) {});
    m.Register(194, 1, 1, "HeadquartersLayoutMessage.ZoneObjects", HandleZoneObjects);
    m.Register(194, 2, 2, "HeadquartersLayoutMessage.BuildingList", HandleBuildingList);
    m.Register(194, 3, 3, "HeadquartersLayoutMessage.ArrangeState", HandleArrangeState, RecordShape{2});
    m.Register(194, 4, 4, "HeadquartersLayoutMessage.BeastFeeding", HandleBeastFeeding);
    m.Register(194, 5, 5, "HeadquartersLayoutMessage.FeedingContribution", HandleFeedingContribution, RecordShape{5});
    m.Register(194, 6, 6, "HeadquartersLayoutMessage.SkillPairs", HandleSkillPairs);
    m.Register(194, 7, 255, "HeadquartersLayoutMessage.None", [](ClientContext&, PayloadReader&) {});

    // The shapes agree with what the handlers read: 1 is the sub-code byte, and 6 is one record of
    // number, X and Y at 2 bytes each. A handler that reads more per record needs its shape
    // changed with it.
    m.Register(188, 82, 82, "LandAndServiceMessage.SeaZoneShots", HandleZoneShots, RecordShape{1, 6});
    m.Register(188, 83, 83, "LandAndServiceMessage.SeaZoneHits", HandleZoneHits, RecordShape{1, 7});
    m.Register(188, 84, 84, "LandAndServiceMessage.SeaZoneObjectValues", HandleZoneValues, RecordShape{1, 6});
    m.Register(188, 85, 85, "LandAndServiceMessage.SeaZoneObjectDestroyed", HandleZoneObjectDestroyed, RecordShape{3});
    m.Register(188, 86, 86, "LandAndServiceMessage.ShipSides", HandleShipSides);
    m.Register(188, 87, 87, "LandAndServiceMessage.BunkerEntryRefused", HandleBunkerEntryRefused, RecordShape{2});
    m.Register(188, 88, 88, "LandAndServiceMessage.ShipsInBunker", HandleShipsInBunker);
    m.Register(188, 89, 89, "LandAndServiceMessage.FortressHit", HandleFortressHit, RecordShape{5});
    m.Register(188, 90, 90, "LandAndServiceMessage.FortressDamageNumber", HandleFortressDamage, RecordShape{5});
}

}  // namespace qc
