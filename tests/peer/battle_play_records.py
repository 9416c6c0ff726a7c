#!/usr/bin/env python3
"""Records of a battle in play for the test peer's scripts and the client's tests (Python
3, standard library only), written from the battle protocol's description, independently
of the client's code. Integers are little-endian; a payload starts after the code byte.

  BattleFighterCamps (214): entries of 5 bytes: int32 fighter id, byte camp.
  BattleFighterAction (215): int32 id, byte action, byte art phase, int32 art, byte art
  style, byte target row, byte target column, byte area row, byte area column, byte facing.
  BattleFighterLives (216): a byte not read, then entries of 8 bytes: int32 id, int32 life.
  BattleFighterValues (217): a byte not read, then entries of 8 bytes: int32 id, int32 value.
  BattleFighterCondition (222): int32 id, byte condition.  BattleOwnGaugeFull (223): empty.
  BattleFighterScores (224): entries of 8 bytes: int32 id, int32 score.
  BattleFighterStatus (225): entries of 7 bytes: int32 id, byte status number, uint16
  value + 30,000.
  BattleFighterFacings (231): entries of 5 bytes: int32 id, byte facing.
  BattleFighterGroupValues (238): entries of 14 bytes: int32 id, uint16 values 2, 3, 4 and
  11, uint16 group number.
  BattleHitResults (239): entries of 5 bytes: int32 id, byte state.
  BattleTallyHolder (245): int32 id.  BattleNpcAiKind (247): int32 id, byte AI kind.
  BattleFollowerLevels (248): entries of 7 bytes: int32 id, uint16 level, byte AI kind.

The client's result reports: BattleCommand229 and 230: a result-class byte (masked by the
battle's mask), int32 sequence, check byte.

Script lines (script_step):
  fightcamps <id>:<camp> ...          fightlives <id>:<life> ...
  fightaction <id> <action> <phase> <art> <style> <row> <column> <area row> <area column> <facing>
  fightvalues <id>:<value> ...        fightcondition <id> <condition>
  fightgaugefull                      fightscores <id>:<score> ...
  fightstatus <id>:<status>:<value> ...   (value as shown: the record carries value + 30000)
  fightfacings <id>:<facing> ...      fightgroups <id>:<v2>:<v3>:<v4>:<v11>:<group> ...
  fighthits <id>:<state> ...          fighttally <id>
  fightaikind <id> <kind>             fightfollowers <id>:<level>:<kind> ...
"""
import struct
import sys

import record_tool


def camps(entries):
    return b"".join(struct.pack("<iB", fid, camp) for fid, camp in entries)


def action(fid, kind, phase, art, style, row, column, area_row, area_column, facing):
    return struct.pack("<iBBiBBBBBB", fid, kind, phase, art, style, row, column, area_row, area_column, facing)


def lives(entries):
    return b"\x00" + b"".join(struct.pack("<ii", fid, life) for fid, life in entries)


def values(entries):
    return b"\x00" + b"".join(struct.pack("<ii", fid, v) for fid, v in entries)


def condition(fid, value):
    return struct.pack("<iB", fid, value)


def scores(entries):
    return b"".join(struct.pack("<ii", fid, s) for fid, s in entries)


def status(entries):
    return b"".join(struct.pack("<iBH", fid, n, (v + 30000) & 0xFFFF) for fid, n, v in entries)


def facings(entries):
    return b"".join(struct.pack("<iB", fid, f) for fid, f in entries)


def group_values(entries):
    return b"".join(struct.pack("<iHHHHH", *e) for e in entries)


def hits(entries):
    return b"".join(struct.pack("<iB", fid, state) for fid, state in entries)


def tally(fid):
    return struct.pack("<i", fid)


def ai_kind(fid, kind):
    return struct.pack("<iB", fid, kind)


def followers(entries):
    return b"".join(struct.pack("<iHB", fid, level, kind) for fid, level, kind in entries)


def decode_result_report(body):
    """BattleCommand229/230 body -> (masked class byte, sequence, check byte), or None."""
    if len(body) != 6:
        return None
    masked, seq, check = struct.unpack("<BiB", body)
    return masked, seq, check


def _fields(text):
    return [int(v) for v in text.split(":")]


def script_step(line):
    """A script line of this module as a peer step, or None."""
    a = line.split()
    if not a:
        return None
    op, rest = a[0], a[1:]
    pairs = lambda: [tuple(_fields(i)) for i in rest]  # noqa: E731
    if op == "fightcamps":
        return ("send", 214, camps(pairs()))
    if op == "fightaction":
        return ("send", 215, action(*(int(v) for v in rest[:10])))
    if op == "fightlives":
        return ("send", 216, lives(pairs()))
    if op == "fightvalues":
        return ("send", 217, values(pairs()))
    if op == "fightcondition":
        return ("send", 222, condition(int(rest[0]), int(rest[1])))
    if op == "fightgaugefull":
        return ("send", 223, b"")
    if op == "fightscores":
        return ("send", 224, scores(pairs()))
    if op == "fightstatus":
        return ("send", 225, status(pairs()))
    if op == "fightfacings":
        return ("send", 231, facings(pairs()))
    if op == "fightgroups":
        return ("send", 238, group_values(pairs()))
    if op == "fighthits":
        return ("send", 239, hits(pairs()))
    if op == "fighttally":
        return ("send", 245, tally(int(rest[0])))
    if op == "fightaikind":
        return ("send", 247, ai_kind(int(rest[0]), int(rest[1])))
    if op == "fightfollowers":
        return ("send", 248, followers(pairs()))
    return None


def main(argv=None):
    return record_tool.print_step(argv, script_step, __doc__)


if __name__ == "__main__":
    sys.exit(main())
