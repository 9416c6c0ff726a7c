#!/usr/bin/env python3
"""Siege records for the test peer's scripts and the client's tests (Python 3, standard
library only), written from the battle protocol's description, independently of the
client's code.

Server to client (integers little-endian):
  BattleSiegeStructures (240): byte camp, then entries of 5 bytes: int32 structure id,
  byte hit points.
  BattleBesiegedBuilding (241): uint16 number of the besieged building.
  BattleStructureHits (242): entries of 5 bytes: int32 structure id, byte hit points.
  BattleStructureAction (243): int32 structure id, byte action state, byte target row,
  byte target column.
  BattleWarObjectStates (250): entries of 6 bytes: int32 war-object id, byte camp, byte
  life.
  BattleWarObjectDamage (251): entries of 5 bytes: int32 war-object id, byte life.
  A structure or war-object id is 200,000,000 + entry number * 100,000 + piece number.

Client to server (decoded here):
  BattleCommand241: int32 source structure id, int32 sequence, check byte [source,
  sequence], then at most one int32: the fighter hit.
  BattleCommand242: int32 attacker id, int32 sequence, check byte [attacker, sequence],
  then one int32 per structure hit (attack form) or uint16 area column, uint16 area row
  (area form; the decoder cannot tell the forms apart by length when one structure is
  listed, so it answers the ids and leaves the choice to the caller).
  BattleCommand243: int32 structure id, byte action state, byte target row, byte target
  column; or empty.
  BattleCommand246: int32 attacker id, int32 sequence, check byte [attacker, sequence],
  then 1 to 6 int32 war-object ids.

Script lines (script_step):
  siegestructures <camp> <id>:<hp> ...     240
  siegebuilding <number>                   241
  siegehits <id>:<hp> ...                  242
  siegeaction <id> <state> <row> <column>  243
  warobjects <id>:<camp>:<life> ...        250
  warobjectdamage <id>:<life> ...          251
"""
import struct
import sys

import record_tool


def structure_id(entry, piece):
    return 200000000 + entry * 100000 + piece


def structures(camp, entries):
    return struct.pack("<B", camp) + b"".join(struct.pack("<iB", sid, hp) for sid, hp in entries)


def besieged_building(number):
    return struct.pack("<H", number)


def structure_hits(entries):
    return b"".join(struct.pack("<iB", sid, hp) for sid, hp in entries)


def structure_action(sid, state, row, column):
    return struct.pack("<iBBB", sid, state, row, column)


def war_object_states(entries):
    return b"".join(struct.pack("<iBB", oid, camp, life) for oid, camp, life in entries)


def war_object_damage(entries):
    return b"".join(struct.pack("<iB", oid, life) for oid, life in entries)


def decode_hit_report(body):
    """BattleCommand241 body -> (source id, sequence, check byte, fighter id or None), or None."""
    if len(body) not in (9, 13):
        return None
    source, seq, check = struct.unpack("<iiB", body[:9])
    target = struct.unpack("<i", body[9:])[0] if len(body) == 13 else None
    return source, seq, check, target


def decode_structure_hits(body):
    """BattleCommand242 body -> (attacker id, sequence, check byte, [int32 ids]), or None."""
    if len(body) < 9 or (len(body) - 9) % 4 != 0:
        return None
    attacker, seq, check = struct.unpack("<iiB", body[:9])
    ids = [struct.unpack("<i", body[i:i + 4])[0] for i in range(9, len(body), 4)]
    return attacker, seq, check, ids


def decode_structure_action(body):
    """BattleCommand243 body -> (structure id, state, row, column), () when empty, or None."""
    if not body:
        return ()
    if len(body) != 7:
        return None
    return struct.unpack("<iBBB", body)


def decode_war_object_hits(body):
    """BattleCommand246 body -> (attacker id, sequence, check byte, [1..6 ids]), or None."""
    if len(body) < 13 or len(body) > 33 or (len(body) - 9) % 4 != 0:
        return None
    attacker, seq, check = struct.unpack("<iiB", body[:9])
    ids = [struct.unpack("<i", body[i:i + 4])[0] for i in range(9, len(body), 4)]
    return attacker, seq, check, ids


def _fields(text):
    return [int(v) for v in text.split(":")]


def script_step(line):
    """A script line of this module as a peer step, or None."""
    a = line.split()
    if not a:
        return None
    op, rest = a[0], a[1:]
    if op == "siegestructures":
        return ("send", 240, structures(int(rest[0]), [tuple(_fields(i)) for i in rest[1:]]))
    if op == "siegebuilding":
        return ("send", 241, besieged_building(int(rest[0])))
    if op == "siegehits":
        return ("send", 242, structure_hits([tuple(_fields(i)) for i in rest]))
    if op == "siegeaction":
        return ("send", 243, structure_action(*(int(v) for v in rest[:4])))
    if op == "warobjects":
        return ("send", 250, war_object_states([tuple(_fields(i)) for i in rest]))
    if op == "warobjectdamage":
        return ("send", 251, war_object_damage([tuple(_fields(i)) for i in rest]))
    return None


def main(argv=None):
    return record_tool.print_step(argv, script_step, __doc__)


if __name__ == "__main__":
    sys.exit(main())
