#!/usr/bin/env python3
"""Battle records of fighters joining, formations, cell objects, map marks and the
battle-wide switches, for the test peer's scripts and the client's tests (Python 3,
standard library only), written from the battle protocol's description, independently of
the client's code. Integers are little-endian; a payload starts after the code byte.

  BattleMapMarks (210): a sub-code byte, then: 1 byte row, byte column; 2 (row, column)
  pairs; 3 (row, column, flag) triples; 4 up to four int32 mark ids; 5 int32 fighter id,
  int32 maximum life.
  BattleFormationProgress (226): entries of 7 bytes: int32 id, byte action (0 cancel,
  1-4 kind), byte step (9 established), byte place.
  BattleFighterPlaced (227): int32 id, byte row, byte column, byte facing.
  BattleCellObjects (228): entries of 4 bytes: byte row, byte column, uint16 item id.
  BattleComboMove (229): int32 id, uint16 art, two bytes.
  BattleObjectPickedUp (232): int32 id, byte row, byte column.
  BattleNpcJoined (233): int32 id, byte camp, byte row, byte column, byte facing, byte
  speed, byte move range, int32 owner id, int32 life.
  BattleFollowerJoined (234): int32 id, byte speed, byte move range, int32 owner id,
  uint16 level, int32 life, byte AI kind.
  BattleNpcHostSwitch (235): byte (1: this client hosts the NPCs).
  BattleFormationValues (236): entries of 8 bytes: int32 id, int32 formation value.
  BattleEchoRequest (237): empty.  BattleEndCountdown (244): byte countdown kind.
  BattleUseRefused (246): byte reason.  BattleEscapeResult (249): byte (1 escaped).

The client's commands of the same codes:
  BattleCommand227 (position report): int32 id, byte row, byte column (the side-2 form:
  each XOR-ed with its battle mask), byte facing, check byte.
  BattleFormationState (236): int32 formation value, check byte.
  BattleCommand237: byte MaxSteps.

Script lines (script_step):
  fightmarks <sub-code> <byte> ...      fightplaced <id> <row> <column> <facing>
  fightformation <id>:<action>:<step>:<place> ...
  fightformvalues <id>:<value> ...      fightobjects <row>:<column>:<item> ...
  fightcombo <id> <art> <b1> <b2>       fightpickup <id> <row> <column>
  fightnpcjoin <id> <camp> <row> <column> <facing> <speed> <range> <owner> <life>
  fightfollowerjoin <id> <speed> <range> <owner> <level> <life> <ai kind>
  fighthost <byte>    fightecho    fightcountdown <kind>    fightrefused <reason>
  fightescape <byte>
"""
import struct
import sys

import record_tool


def map_marks(sub, data):
    return bytes([sub]) + bytes(data)


def formation_progress(entries):
    return b"".join(struct.pack("<iBBB", fid, action, step, place) for fid, action, step, place in entries)


def placed(fid, row, column, facing):
    return struct.pack("<iBBB", fid, row, column, facing)


def cell_objects(entries):
    return b"".join(struct.pack("<BBH", row, column, item) for row, column, item in entries)


def combo(fid, art, b1, b2):
    return struct.pack("<iHBB", fid, art, b1, b2)


def picked_up(fid, row, column):
    return struct.pack("<iBB", fid, row, column)


def npc_joined(fid, camp, row, column, facing, speed, move_range, owner, life):
    return struct.pack("<iBBBBBBii", fid, camp, row, column, facing, speed, move_range, owner, life)


def follower_joined(fid, speed, move_range, owner, level, life, ai_kind):
    return struct.pack("<iBBiHiB", fid, speed, move_range, owner, level, life, ai_kind)


def formation_values(entries):
    return b"".join(struct.pack("<ii", fid, value) for fid, value in entries)


def decode_position_report(body):
    """BattleCommand227 body -> (id, row, column, facing, check byte) as sent, or None."""
    if len(body) != 8:
        return None
    return struct.unpack("<iBBBB", body)


def decode_formation_state(body):
    """BattleFormationState body -> (formation value, check byte), or None."""
    if len(body) != 5:
        return None
    return struct.unpack("<iB", body)


def decode_echo(body):
    """BattleCommand237 body -> MaxSteps, or None."""
    return body[0] if len(body) == 1 else None


def _fields(text):
    return [int(v) for v in text.split(":")]


def script_step(line):
    """A script line of this module as a peer step, or None."""
    a = line.split()
    if not a:
        return None
    op, rest = a[0], a[1:]
    ints = lambda: [int(v) for v in rest]  # noqa: E731
    tuples = lambda: [tuple(_fields(i)) for i in rest]  # noqa: E731
    if op == "fightmarks":
        v = ints()
        return ("send", 210, map_marks(v[0], v[1:]))
    if op == "fightformation":
        return ("send", 226, formation_progress(tuples()))
    if op == "fightplaced":
        return ("send", 227, placed(*ints()[:4]))
    if op == "fightobjects":
        return ("send", 228, cell_objects(tuples()))
    if op == "fightcombo":
        return ("send", 229, combo(*ints()[:4]))
    if op == "fightpickup":
        return ("send", 232, picked_up(*ints()[:3]))
    if op == "fightnpcjoin":
        return ("send", 233, npc_joined(*ints()[:9]))
    if op == "fightfollowerjoin":
        return ("send", 234, follower_joined(*ints()[:7]))
    if op == "fighthost":
        return ("send", 235, bytes([int(rest[0])]))
    if op == "fightformvalues":
        return ("send", 236, formation_values(tuples()))
    if op == "fightecho":
        return ("send", 237, b"")
    if op == "fightcountdown":
        return ("send", 244, bytes([int(rest[0])]))
    if op == "fightrefused":
        return ("send", 246, bytes([int(rest[0])]))
    if op == "fightescape":
        return ("send", 249, bytes([int(rest[0])]))
    return None


def main(argv=None):
    return record_tool.print_step(argv, script_step, __doc__)


if __name__ == "__main__":
    sys.exit(main())
