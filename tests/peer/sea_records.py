#!/usr/bin/env python3
"""Builders of the sea's server records (code 186) for the test peer's scripts (Python 3,
standard library only), written from the records' field tables. All little-endian; the
first payload byte is the sub-code.

  27 movement: int32 ship id, uint16 velocity x + 30000, uint16 velocity y + 30000,
      2 bytes not used, uint16 x, uint16 y, uint16 destination x, uint16 destination y,
      byte heading 0-7
  30 setting sail: int32 ship id, byte kind, byte name length, the name (GBK), then the
      crew data of the control bar (none here)
  25 voyage state (a ship control notice): byte state, 1 the ship departs, else it ends
  31 crew aboard (a ship control notice): int32 ids, each takes a free crew place
  20 posts assigned (a ship control notice): byte result (1 done), then int32 id + byte post
  53 durability: int32 id, uint16 durability
  60 ship list: records of int32 id, byte kind, byte name length, name, uint16 maximum
      durability, uint16 durability, uint16 x, uint16 y
  62 a ship leaves: int32 id;   75 moving state: int32 id, byte flag (1 moving)
  77 sinking: records of int32 id, one byte, byte name length, name, uint16 x, uint16 y,
      one byte
  100 NPC ships: 14-byte records of int32 id, uint16 durability, uint16 x, uint16 y,
      int32 target id;   101 NPC ships by id: int32 ids;   102 NPC target: int32 NPC id,
      int32 target id
  51 a gun fires: int32 shooter id, byte gun, uint16 shot id, uint16 target x, uint16
      target y, byte elevation, byte ammunition kind, byte gun class
  52 a shot lands: uint16 effect id, uint16 x + 30000, uint16 y + 30000, int32 ship hit
      (0: none), byte its kind, byte hit kind (0 hull, 1 sails)

Script lines (peer.py):
  setsail <id> <kind> <name>                  voyage <state>
  crewjoin <id> ...                           crewposts <id:post> ...
  shipplace <id:kind:name:max:cur:x:y> ...
  shipmove <id> <vx> <vy> <x> <y> <dx> <dy> <heading>
  shipdurability <id> <durability>            shipremove <id>
  shipmoving <id> <flag>                      shipsink <id:name:x:y> ...
  npcships <id:durability:x:y:target> ...     npcshipids <id> ...
  npctarget <id> <target>
  shipfire <shooter> <gun> <shot> <x> <y> <elevation> <kind> <class>
  shothit <effect> <x> <y> <ship> <ship kind> <hit kind>

Usage (prints the payload as hex): sea_records.py setsail 4321 3 demo
The client's steering request (156/16) is read by decode_steer; every ship request of the
control bar by decode (sea_records.py decode <hex of the 156 payload> prints JSON), the
fight requests by decode_fight (sea_records.py decodefight <own id> <hex>):
  17 sail: int32 ship id, byte mast group, int16 heading angle
  23 repair: int32 ship id, byte repair room;   30 fire: int32 ship id, byte gun, byte
  ammunition kind;   31 target: int32 ship id, byte gun, int16 x, int16 y, byte angle,
  byte gun class;   33 boarding fight, 43 dock: int32 target ship id
  15 crew posts: int32 id + byte post, repeated;   18 go to sea: byte (1 yes, 2 no)
  13 invite, 29 ask off: int32 id;   46 deck walk: int16 x, int16 y
  21 supply, 26 harbour supply: byte item + int16 amount, repeated;   44 aid: int32 aided
  ship id, then the same entries
  40 anchor: byte (1 weigh, 2 stop);  41 sails: byte (1 set, 2 furl);  42 oars: byte
  (1 row, 2 stop);   52 land: int16 x, int16 y
"""

import json

import struct
import sys


def _name(text):
    raw = text.encode("gbk")
    return bytes([len(raw)]) + raw


def set_sail(ship_id, kind, name):
    return bytes([30]) + struct.pack("<iB", ship_id, kind) + _name(name)


def ship_position(records):
    out = bytes([60])
    for ship_id, kind, name, maximum, current, x, y in records:
        out += struct.pack("<iB", ship_id, kind) + _name(name) + struct.pack("<HHHH", maximum, current, x, y)
    return out


def ship_move(ship_id, vx, vy, x, y, dx, dy, heading):
    return bytes([27]) + struct.pack("<iHHHHHHHB", ship_id, vx + 30000, vy + 30000, 0, x, y, dx, dy, heading)


def ship_durability(ship_id, durability):
    return bytes([53]) + struct.pack("<iH", ship_id, durability)


def ship_remove(ship_id):
    return bytes([62]) + struct.pack("<i", ship_id)


def ship_moving(ship_id, flag):
    return bytes([75]) + struct.pack("<iB", ship_id, flag)


def ship_sink(records):
    out = bytes([77])
    for ship_id, name, x, y in records:
        out += struct.pack("<iB", ship_id, 0) + _name(name) + struct.pack("<HHB", x, y, 0)
    return out


def npc_ships(records):
    return bytes([100]) + b"".join(struct.pack("<iHHHi", *r) for r in records)


def npc_ship_ids(ids):
    return bytes([101]) + b"".join(struct.pack("<i", i) for i in ids)


def npc_target(npc_id, target_id):
    return bytes([102]) + struct.pack("<ii", npc_id, target_id)


def ship_fire(shooter, gun, shot, x, y, elevation, kind, gun_class):
    return bytes([51]) + struct.pack("<iBHHHBBB", shooter, gun, shot, x, y, elevation, kind, gun_class)


def shot_hit(effect, x, y, ship, ship_kind, hit_kind):
    return bytes([52]) + struct.pack("<HHHiBB", effect, x + 30000, y + 30000, ship, ship_kind, hit_kind)


def voyage(state):
    return bytes([25, state])


def crew_join(ids):
    return bytes([31]) + b"".join(struct.pack("<i", i) for i in ids)


def crew_posts(pairs):
    return bytes([20, 1]) + b"".join(struct.pack("<iB", i, p) for i, p in pairs)


_REQUESTS = {
    13: ("ShipInvite", "<i", ("id",)),
    29: ("ShipInviteOff", "<i", ("id",)),
    46: ("ShipDeckWalk", "<hh", ("x", "y")),
    17: ("ShipSail", "<iBh", ("ship", "mast", "angle")),
    18: ("ShipSupplySkip", "<B", ("sail",)),
    23: ("ShipRequest23", "<iB", ("ship", "room")),
    30: ("ShipCannonFire", "<iBB", ("ship", "gun", "ammunition")),
    31: ("ShipCannonTarget", "<iBhhBB", ("ship", "gun", "x", "y", "angle", "gunclass")),
    33: ("ShipBoardingFight", "<i", ("target",)),
    40: ("ShipAnchorWeigh", "<B", ("anchor",)),
    41: ("ShipControl41", "<B", ("sails",)),
    42: ("ShipControl42", "<B", ("oars",)),
    43: ("ShipDock", "<i", ("target",)),
    52: ("ShipLand", "<hh", ("x", "y")),
}


def decode(payload):
    """One ship request of the control bar (156 payload): its fields, or {"error": ...}."""
    if not payload:
        return {"error": "empty"}
    sub = payload[0]
    if sub == 15:
        body = payload[1:]
        if not body or len(body) % 5:
            return {"error": "ShipCrewAssign takes 5-byte entries"}
        posts = [list(struct.unpack_from("<iB", body, k)) for k in range(0, len(body), 5)]
        return {"name": "ShipCrewAssign", "posts": posts}
    if sub in (21, 26, 44):
        # Supply orders: byte item + int16 amount, repeated; the aid (44) first names the
        # ship it helps.
        body = payload[1:]
        out = {"name": {21: "ShipSupplyOrder", 26: "ShipHarbourOrder", 44: "ShipAidOrder"}[sub]}
        if sub == 44:
            if len(body) < 4:
                return {"error": "ShipAidOrder starts with the aided id"}
            out["aided"] = struct.unpack_from("<i", body)[0]
            body = body[4:]
        if not body or len(body) % 3:
            return {"error": "%s takes 3-byte entries" % out["name"]}
        out["items"] = [list(struct.unpack_from("<Bh", body, k)) for k in range(0, len(body), 3)]
        return out
    if sub not in _REQUESTS:
        return {"error": "sub-code %d is no control bar request" % sub}
    name, fmt, fields = _REQUESTS[sub]
    if len(payload) - 1 != struct.calcsize(fmt):
        return {"error": "%s takes %d bytes" % (name, struct.calcsize(fmt))}
    out = dict(zip(fields, struct.unpack_from(fmt, payload, 1)))
    out["name"] = name
    return out


def decode_steer(payload):
    """156/16 after the code: (bearing, x, y, direction), or None for another record."""
    if len(payload) != 8 or payload[0] != 16:
        return None
    bearing, x, y = struct.unpack_from("<hhh", payload, 1)
    return bearing, x, y, payload[7]


def _setting(name):
    """A value of config/keys.ini (never printed)."""
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "config", "keys.ini"), encoding="ascii") as f:
        for line in f:
            if "=" in line and not line.lstrip().startswith(("#", ";", "[")):
                k, v = line.split("=", 1)
                if k.strip() == name:
                    return int(v.strip(), 0)
    raise KeyError(name)


def landing_check(own_id):
    """The check byte of a landing report for the reporting character."""
    return ((own_id & 0xFFFFFFFF) ^ (_setting("sea_landing_check") & 0xFFFFFFFF)) % 251


def decode_fight(payload, own_id):
    """The fight requests of the sea (156 payload after the code) and the snowball landing
    (152 payload, sub-code 161): a dict, or {"error": ...}. Landings are checked against
    the reporter's check byte.
      60 NPC course: int32 NPC id, int16 bearing, int16 x, int16 y, byte direction
      62 NPC shot: int32 NPC id, int16 x, int16 y, byte elevation, byte 3
      63 engagement: int32 NPC id, byte 1 (in) / 2 (out)
      160 snowball thrown (152 payload): uint16 x, uint16 y
      32 / 64 shot landed, 161 snowball landed: uint16 id, uint16 x + c, uint16 y + c,
         byte c, then int32 ids (ships near; for 161 the one character hit, 0 for none)"""
    if not payload:
        return {"error": "empty"}
    sub = payload[0]
    body = payload[1:]
    if sub == 60 and len(body) == 11:
        i, b, x, y, d = struct.unpack("<ihhhB", body)
        return {"name": "NpcSail", "id": i, "bearing": b, "x": x, "y": y, "direction": d}
    if sub == 62 and len(body) == 10:
        i, x, y, e, three = struct.unpack("<ihhBB", body)
        if three != 3:
            return {"error": "NpcShot ends with %d" % three}
        return {"name": "NpcShot", "id": i, "x": x, "y": y, "elevation": e}
    if sub == 63 and len(body) == 5:
        i, what = struct.unpack("<iB", body)
        return {"name": "NpcEngagement", "id": i, "state": what}
    if sub == 160 and len(body) == 4:
        x, y = struct.unpack("<HH", body)
        return {"name": "SnowballThrow", "x": x, "y": y}
    if sub in (32, 64, 161) and len(body) >= 7 and (len(body) - 7) % 4 == 0:
        i, x, y, c = struct.unpack_from("<HHHB", body)
        if c != landing_check(own_id):
            return {"error": "landing check byte"}
        ids = [struct.unpack_from("<i", body, 7 + 4 * k)[0] for k in range((len(body) - 7) // 4)]
        if sub == 161 and len(ids) != 1:
            return {"error": "SnowballLanded takes one id"}
        name = {32: "ShipShotLanded", 64: "NpcShotLanded", 161: "SnowballLanded"}[sub]
        return {"name": name, "id": i, "x": x - c, "y": y - c, "ids": ids}
    return {"error": "sub-code %d is no sea fight request" % sub}


def _fields(text, count):
    parts = text.split(":")
    if len(parts) != count:
        raise ValueError("expected %d fields in %s" % (count, text))
    return parts


def _build(words):
    cmd, args = words[0], words[1:]
    if cmd == "setsail":
        return set_sail(int(args[0]), int(args[1]), args[2])
    if cmd == "voyage":
        return voyage(int(args[0]))
    if cmd == "crewjoin":
        return crew_join([int(a) for a in args])
    if cmd == "crewposts":
        return crew_posts([tuple(int(v) for v in _fields(a, 2)) for a in args])
    if cmd == "shipplace":
        recs = []
        for a in args:
            f = _fields(a, 7)
            recs.append((int(f[0]), int(f[1]), f[2]) + tuple(int(v) for v in f[3:]))
        return ship_position(recs)
    if cmd == "shipmove":
        return ship_move(*(int(a) for a in args[:8]))
    if cmd == "shipdurability":
        return ship_durability(int(args[0]), int(args[1]))
    if cmd == "shipremove":
        return ship_remove(int(args[0]))
    if cmd == "shipmoving":
        return ship_moving(int(args[0]), int(args[1]))
    if cmd == "shipsink":
        recs = []
        for a in args:
            f = _fields(a, 4)
            recs.append((int(f[0]), f[1], int(f[2]), int(f[3])))
        return ship_sink(recs)
    if cmd == "npcships":
        return npc_ships([tuple(int(v) for v in _fields(a, 5)) for a in args])
    if cmd == "npcshipids":
        return npc_ship_ids([int(a) for a in args])
    if cmd == "npctarget":
        return npc_target(int(args[0]), int(args[1]))
    if cmd == "shipfire":
        return ship_fire(*(int(a) for a in args[:8]))
    if cmd == "shothit":
        return shot_hit(*(int(a) for a in args[:6]))
    return None


def script_step(line):
    """A peer script line of this module as a ("send", 186, payload) step, else None."""
    words = line.split()
    if not words:
        return None
    built = _build(words)
    if built is None:
        return None
    return ("send", 186, built)


def main(argv):
    if len(argv) == 2 and argv[0] == "decode":
        print(json.dumps(decode(bytes.fromhex(argv[1])), sort_keys=True))
        return 0
    if len(argv) == 3 and argv[0] == "decodefight":
        print(json.dumps(decode_fight(bytes.fromhex(argv[2]), int(argv[1])), sort_keys=True))
        return 0
    built = _build(argv) if argv else None
    if built is None:
        sys.stderr.write(__doc__)
        return 2
    print(built.hex())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
