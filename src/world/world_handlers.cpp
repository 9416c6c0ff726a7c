#include "world/children.h"
#include "world/world_handlers.h"

#include <cstdint>
#include <exception>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "engine/util/keys.h"
#include "engine/util/keys_generation.h"
#include "net/msg_registry.h"
#include "base/game_tick.h"
#include "net/qo_comm.h"
#include "world/parties.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

constexpr size_t kAppearanceSize = 90;
constexpr size_t kShortAppearanceSize = 48;
constexpr uint16_t kShipMap = 9857;
constexpr size_t kWalkRecordSize = 12;
constexpr uint16_t kTransformMap = 3345;

// Codes 2 and 48: repeated int32 id, uint16 map id, 90-byte appearance record. A record
// cut short raises before anything of it is applied; the records before it stay. A
// refresh (48) takes the appearance before the map and knows no rule of map 3345.
void ApplyAppearRecords(PayloadReader& r, bool refresh) {
    while (r.Remaining() > 0) {
        const int32_t id = r.Int32();
        const uint16_t map = r.UInt16();
        ByteString record = r.Bytes(kAppearanceSize);
        if (!ManManager()) continue;
        Tqo_Man* man = ManManager()->GetMan(ManManager()->AddMan(id));
        if (!man) continue;
        if (refresh) {
            man->ApplyAppearance(record);
            man->SetMapId(map);
            continue;
        }
        man->SetMapId(map);
        man->ApplyAppearance(record);
        if (map == kTransformMap) {
            man->Transformed = 1;
            man->TransformSprite = 10102;
        }
    }
}

void HandleCharactersAppear(ClientContext&, PayloadReader& r) { ApplyAppearRecords(r, false); }

// The server's probe hidden among walk records: fixed x1 and y1, answered with a fixed
// two-byte message; all three come from keys.ini.
struct WalkProbe {
    uint16_t x1, y1;
    ByteString reply;
};

WalkProbe LoadWalkProbe() {
    const KeySettings& keys = Keys();
    WalkProbe p{static_cast<uint16_t>(keys.Constant("walk_probe_x1", 2)),
                static_cast<uint16_t>(keys.Constant("walk_probe_y1", 2)), keys.Bytes("walk_probe_reply_hex")};
    if (p.reply.size() != 2) throw PlainError("keys.ini: walk_probe_reply_hex must hold two bytes");
    return p;
}

// The probes of this run's settings, read again only when the settings are replaced
// (reading them for every record cost more than the records' handling).
template <class Probe, Probe (*load)()>
struct ProbeOfKeys {
    uint64_t generation = UINT64_MAX;
    Probe probe{};
    static const Probe& Get() {
        ProbeOfKeys& p = Instance<ProbeOfKeys>();
        if (p.generation != KeysGeneration()) {
            p.probe = load();
            p.generation = KeysGeneration();
        }
        return p.probe;
    }
};

// Code 6: repeated 12-byte records int32 id, uint16 x1, y1, x2, y2. A record cut short
// is refused (the records before it stay walked).
void HandleCharactersWalk(ClientContext&, PayloadReader& r) {
    const WalkProbe& probe = ProbeOfKeys<WalkProbe, LoadWalkProbe>::Get();
    while (r.Remaining() > 0) {
        if (!r.Holds({4, 2, 2, 2, 2})) return;
        const int32_t id = r.Int32();
        const uint16_t x1 = r.UInt16(), y1 = r.UInt16(), x2 = r.UInt16(), y2 = r.UInt16();
        if (x1 == probe.x1 && y1 == probe.y1) {
            if (Commute()) Commute()->QueueMessage(probe.reply);
            continue;
        }
        if (!ManManager()) continue;
        const Tqo_Man* own = ManManager()->OwnAvatar();
        if (own && own->Id == id) continue;
        Tqo_Man* man = ManManager()->Find(id);
        if (!man) continue;
        try {
            man->StartWalkTo(x1, y1, x2, y2);
        } catch (const std::exception& e) {
            LogError(std::string("walk of character ") + std::to_string(id) + ": " + e.what());
        }
    }
    static_assert(kWalkRecordSize == 4 + 4 * 2);
}

void HandleCharactersRefresh(ClientContext&, PayloadReader& r) { ApplyAppearRecords(r, true); }

// Carts whose owner stays out of sight for a moment after coming into view.
bool ArrivesHidden(int32_t cartKind) {
    static constexpr std::pair<int32_t, int32_t> kKinds[] = {{43001, 43010}, {47037, 47072}, {47085, 47090},
                                                             {47115, 47138}, {47147, 47160}, {51019, 51054},
                                                             {51204, 51209}, {51283, 51320}};
    for (const auto& [lo, hi] : kKinds) {
        if (cartKind >= lo && cartKind <= hi) return true;
    }
    return false;
}

// A character of a known party joins its leader's team (made with the party's name when
// missing); a leader only makes the team when missing.
void GroupOnAppearance(Tqo_Man& man, int16_t partyId) {
    const Tqo_Party* party = PartyManager() ? PartyManager()->Find(partyId) : nullptr;
    if (!party || party->LeaderId == 0 || !GroupManager()) return;
    if (GroupManager()->IndexOfGroup(party->LeaderId) < 0) GroupManager()->AddGroup(party->LeaderId, party->Name);
    if (man.Id != party->LeaderId) GroupManager()->AddMemberToGroup(party->LeaderId, man);
}

// Code 97: repeated int32 id, uint16 map id, 48-byte short appearance record.
void HandleFiguresAppear(ClientContext&, PayloadReader& r) {
    while (r.Remaining() > 0) {
        const int32_t id = r.Int32();
        const uint16_t map = r.UInt16();
        ByteString record = r.Bytes(kShortAppearanceSize);
        if (!ManManager()) continue;
        const bool known = ManManager()->IndexOfId(id) >= 0;
        Tqo_Man* man = ManManager()->GetMan(ManManager()->AddMan(id));
        if (!man) continue;
        man->ApplyShortAppearance(record);
        man->SetMapId(map);
        if (!known && man->EscortCart && ArrivesHidden(man->EscortCart->Kind)) {
            man->HiddenAfterAppear = 1;
            man->HiddenSince = TickNow();
        }
        // A child that follows this player comes into view beside it.
        if (KidManager()) KidManager()->ShowFollowingChild(id, ManManager()->IndexOfId(id));
        const Tqo_Player* player = man->Player();
        if (player && player->PartyId != 0 && !Context().Scene().MapLoading()) GroupOnAppearance(*man, player->PartyId);
        if (map == kTransformMap) {
            man->Transformed = 1;
            man->TransformSprite = 10102;
        }
    }
}

// The server's probe among the placements: a fixed direction byte, answered with a fixed
// two-byte message; both come from keys.ini.
struct PlaceProbe {
    uint8_t direction;
    ByteString reply;
};

PlaceProbe LoadPlaceProbe() {
    const KeySettings& keys = Keys();
    PlaceProbe p{static_cast<uint8_t>(keys.Constant("place_probe_direction", 1)), keys.Bytes("place_probe_reply_hex")};
    if (p.reply.size() != 2) throw PlainError("keys.ini: place_probe_reply_hex must hold two bytes");
    return p;
}

// Code 7: int32 id, uint16 x, uint16 y, byte direction.
void HandleCharacterPlaced(ClientContext& c, PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint16_t x = r.UInt16(), y = r.UInt16();
    const uint8_t direction = r.Byte();
    const PlaceProbe& probe = ProbeOfKeys<PlaceProbe, LoadPlaceProbe>::Get();
    if (direction == probe.direction) {
        if (Commute()) Commute()->QueueMessage(probe.reply);
        return;
    }
    if (!ManManager()) return;
    Tqo_Man* man = ManManager()->Find(id);
    if (!man) return;
    man->PlaceAt(x, y, direction);
    if (c.Scene().CurrentMapId() == kShipMap) c.Sea().PlaceShip(id, x, y);
    // For the own character the camera follows. (No "selected character" is kept to clear:
    // nothing sets or reads one.)
    if (id == c.OwnCharacter().OwnId() && MapCtrl()) MapCtrl()->SetCameraPosition(x, y);
}

// Code 64: repeated int32 player id and a player record (which holds its own lengths). A
// record cut short raises once its fields before the cut are stored; the handler ends.
void HandlePlayerRecords(ClientContext&, PayloadReader& r) {
    // One reader over the records: each starts where the one before it ended.
    const ByteString text = r.Rest();
    PayloadReader in(text);
    while (!in.AtEnd()) {
        const int32_t id = in.Int32();
        const int32_t index = PlayerManager() ? PlayerManager()->IndexOrAdd(id) : -1;
        if (index >= 0) {
            PlayerManager()->ReadRecordAt(index, in);
        } else {
            // No place for the player (full directory or none): the record is still read,
            // so that the next one starts where it should.
            Tqo_Player scratch(id);
            scratch.ReadFromMessage(in);
        }
    }
}

// Code 98: int32 id.
void HandleCharacterLeavesView(ClientContext&, PayloadReader& r) {
    const int32_t id = r.Int32();
    if (!ManManager()) return;
    const Tqo_Man* man = ManManager()->Find(id);
    if (!man) return;
    if (man->IsGroupLeader && GroupManager()) GroupManager()->RemoveGroup(id);
    ManManager()->RemoveMan(id);
}

}  // namespace

void RegisterWorldHandlers(MessageRegistry& m) {
    // Each shape is what the handler reads before it changes anything.
    constexpr RecordShape kAppearShape{0, 4 + 2 + kAppearanceSize};
    m.Register(2, "Tqo_StageCtrl.HandleCharactersAppear", HandleCharactersAppear, kAppearShape);
    m.Register(6, "Tqo_StageCtrl.HandleCharactersWalk", HandleCharactersWalk, RecordShape{0, kWalkRecordSize});
    m.Register(98, "Tqo_StageCtrl.HandleCharacterLeavesView", HandleCharacterLeavesView, RecordShape{4});
    m.Register(48, "Tqo_StageCtrl.HandleCharactersRefresh", HandleCharactersRefresh, kAppearShape);
    m.Register(97, "Tqo_StageCtrl.HandleFiguresAppear", HandleFiguresAppear, RecordShape{0, 4 + 2 + kShortAppearanceSize});
    m.Register(7, "Tqo_StageCtrl.HandleCharacterPlaced", HandleCharacterPlaced, RecordShape{9});
    // The records are of different lengths: the unit is the first one's id, read before the
    // directory takes it.
    m.Register(64, "Tqo_StageCtrl.HandlePlayerRecords", HandlePlayerRecords, RecordShape{0, 4});
}

}  // namespace qc
